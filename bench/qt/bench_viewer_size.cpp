// A large report in the viewer, in the Qt backend with the engine window shown and stopped: how
// long the viewer takes to lay the page out, and the peak memory of its renderer and of the whole
// program (this process and every browser process under it) until then.
//   bench_viewer_size --domains D --engines E [--limit-s S]
// The page counts as laid out once it has loaded (the whole file parsed, its pictures in) and a
// script that asks where the footer lies, which makes the browser engine lay out the whole page,
// has answered. A viewer whose renderer ends first is told in a box: the run then prints how it
// ended, answers the box and stops. Memory is sampled every 250 ms (Pss every second).
#include <sys/wait.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ChildRuns.h"
#include "ProcessTree.h"
#include "ReportProgram.h"
#include "report/ReportView.h"

namespace {

using pv::bench::figure;
using pv::bench::ProcessTree;

const char* option(int argc, char** argv, const char* name, const char* fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], name)) return argv[i + 1];
  return fallback;
}

// Rss every sample, from the kernel's counters; Pss, which walks the page tables of a renderer
// of gigabytes and holds it up meanwhile, every 4th sample only.
struct Peaks {
  long rendererRssKb = 0, rendererPssKb = 0, programRssKb = 0, programPssKb = 0;
  int samples = 0;
  void sample(qint64 renderer) {
    programRssKb = std::max(programRssKb, ProcessTree::rssKb());
    if (renderer > 0) rendererRssKb = std::max(rendererRssKb, ProcessTree::rssKbOf(renderer));
    if (samples++ % 4) return;
    programPssKb = std::max(programPssKb, ProcessTree::memory().pssKb);
    if (renderer > 0) rendererPssKb = std::max(rendererPssKb, ProcessTree::pssKbOf(renderer));
  }
};

int run(int domains, int engines, double limit) {
  QTemporaryDir folder;
  // The page's pictures, beside it as in the program folder.
  QDir made(QCoreApplication::applicationDirPath() + "/program");
  for (const QString& jpg : made.entryList({"*.jpg"}, QDir::Files))
    QFile::copy(made.filePath(jpg), folder.filePath(jpg));

  pv::bench::ReportProgram report(folder.path().toStdString(), domains, engines);
  pv::QtRuntime& rt = report.rt;
  pv::Forms& forms = report.forms;
  const ProcessTree::Memory before = ProcessTree::memory();

  QElapsedTimer clock;
  double shown = -1, loaded = -1, laidOut = -1, ended = -1, boxAt = -1;
  int status = -1, waitStatus = 0;
  QString box;
  QPointer<QWebEnginePage> page;
  qint64 renderer = 0;
  Peaks peaks;
  bool asking = false;

  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const double now = clock.nsecsElapsed() / 1e9;
    if (page && page->renderProcessPid() > 0) renderer = page->renderProcessPid();
    peaks.sample(ended < 0 ? renderer : 0);
    // The box that tells of a renderer that ended: read, then answered as a user would.
    if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (boxAt < 0) {
        boxAt = now;
        box = b->text();
        if (QAbstractButton* ok = b->button(QMessageBox::Ok)) ok->click();
      }
      return;
    }
    if (!page && forms.isLoaded("ReportView") && forms.ReportView().visible()) {
      shown = now;
      auto* view = qobject_cast<QWebEngineView*>(rt.widgetOf(forms.ReportView(), "Web"));
      page = view ? view->page() : nullptr;
      if (!page) return;
      QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) {
        if (ok && loaded < 0) loaded = clock.nsecsElapsed() / 1e9;
      });
      QObject::connect(page, &QWebEnginePage::renderProcessTerminated,
                       [&](QWebEnginePage::RenderProcessTerminationStatus s, int code) {
                         ended = clock.nsecsElapsed() / 1e9;
                         status = int(s);
                         waitStatus = code;
                       });
    }
    if (page && loaded >= 0 && laidOut < 0 && !asking) {
      asking = true;
      page->runJavaScript(
          "(() => { const f = document.querySelector('font[size=\"1\"]');"
          " return document.readyState === 'complete' && f ?"
          " f.getBoundingClientRect().bottom + scrollY : -1; })()",
          [&](const QVariant& v) {
            asking = false;
            if (v.toDouble() > 0) laidOut = clock.nsecsElapsed() / 1e9;
          });
    }
  });

  clock.start();
  sampler.start(250);
  report.op.Image5.click();  // See Report
  // Until the page is laid out and a few seconds more, or the box about its end has been answered.
  for (;;) {
    const double now = clock.nsecsElapsed() / 1e9;
    if (laidOut >= 0 && now > laidOut + 3) break;
    if (boxAt >= 0 && now > boxAt + 2) break;
    if (now > limit) break;
    pv::bench::wait(0.05);
  }
  sampler.stop();

  const QFileInfo file(folder.filePath("report.htm"));
  std::printf("%d domains x %d engines: report.htm %.1f MB\n", domains, engines,
              file.size() / 1e6);
  figure("report_mb", file.size() / 1e6);
  figure("program_before_rss_mb", before.rssKb / 1024.0);
  figure("viewer_shown_s", shown);
  figure("page_loaded_s", loaded);
  figure("laid_out_s", laidOut);
  figure("renderer_peak_rss_mb", peaks.rendererRssKb / 1024.0);
  figure("renderer_peak_pss_mb", peaks.rendererPssKb / 1024.0);
  figure("program_peak_rss_mb", peaks.programRssKb / 1024.0);
  figure("program_peak_pss_mb", peaks.programPssKb / 1024.0);
  if (ended >= 0) {
    std::printf("the viewer's renderer ended after %.1f s: status %d, wait status %d (%s %d)\n",
                ended, status, waitStatus, WIFSIGNALED(waitStatus) ? "signal" : "exit",
                WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus));
    figure("renderer_ended_s", ended);
  }
  if (boxAt >= 0) {
    std::printf("box after %.1f s: %s\n", boxAt, box.toStdString().c_str());
    figure("box_s", boxAt);
  }
  if (forms.isLoaded("ReportView")) forms.ReportView().Unload();
  return laidOut >= 0 || boxAt >= 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);
  return run(std::atoi(option(argc, argv, "--domains", "20")),
             std::atoi(option(argc, argv, "--engines", "2000")),
             std::atof(option(argc, argv, "--limit-s", "400")));
}
