// pv_screens: shows windows of the program by name and saves a picture of each.
//   pv_screens [--folder DIR] [--out DIR] [--wait MS] Window...
// The program runs on a temporary program folder holding the files (not the projects) of the
// build's program folder, or on DIR as it stands. A message box that comes up is saved too,
// then answered with its escape button (No, Cancel or OK).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>

#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/qt/QtRuntime.h"
#include "report/Report.h"
#include "report/ReportView.h"
#include "setup/Domain.h"
#include "setup/Keywords.h"
#include "setup/SearchEngines.h"
#include "workspace/Menu.h"
#include "workspace/Splash.h"
#include "workspace/TOS.h"
#include "workspace/Welcome.h"

namespace {

std::map<QString, std::function<pv::Window&(pv::Forms&)>> windows() {
  return {
      {"Welcome", [](pv::Forms& f) -> pv::Window& { return f.Welcome(); }},
      {"Splash", [](pv::Forms& f) -> pv::Window& { return f.Splash(); }},
      {"Menu", [](pv::Forms& f) -> pv::Window& { return f.Menu(); }},
      {"TOS", [](pv::Forms& f) -> pv::Window& { return f.TOS(); }},
      {"Domain", [](pv::Forms& f) -> pv::Window& { return f.Domain(); }},
      {"Keywords", [](pv::Forms& f) -> pv::Window& { return f.Keywords(); }},
      {"SearchEngines", [](pv::Forms& f) -> pv::Window& { return f.SearchEngines(); }},
      {"Operating", [](pv::Forms& f) -> pv::Window& { return f.Operating(); }},
      {"Report", [](pv::Forms& f) -> pv::Window& { return f.Report(); }},
      {"ReportView", [](pv::Forms& f) -> pv::Window& { return f.ReportView(); }},
  };
}

int usage() {
  std::fprintf(stderr,
               "usage: pv_screens [--folder DIR] [--out DIR] [--wait MS] Window...\n"
               "windows: Welcome Splash Menu TOS Domain Keywords SearchEngines Operating Report "
               "ReportView\n");
  return 2;
}

void copyFiles(const QString& from, const QString& to) {
  for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
    QFile::copy(f.filePath(), to + "/" + f.fileName());
}

}  // namespace

int main(int argc, char** argv) {
  pv::QtRuntime::prepareProcess();
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString folder, out = "screens";
  int waitMs = 500;
  QStringList names;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if ((a == "--folder" || a == "--out" || a == "--wait") && i + 1 < args.size()) {
      QString v = args[++i];
      if (a == "--folder")
        folder = v;
      else if (a == "--out")
        out = v;
      else
        waitMs = v.toInt();
    } else if (a.startsWith("-")) {
      return usage();
    } else {
      names << a;
    }
  }
  auto known = windows();
  if (names.isEmpty()) return usage();
  for (const QString& n : names)
    if (!known.count(n)) {
      std::fprintf(stderr, "no such window: %s\n", qPrintable(n));
      return usage();
    }

  QTemporaryDir temp;
  if (folder.isEmpty()) {
    folder = temp.path();
    copyFiles(PV_PROGRAM_DIR, folder);
  }
  QDir().mkpath(out);

  pv::QtRuntime rt;
  rt.setProgramFolder(QDir(folder).absolutePath().toStdString());
  rt.endHook = [] { std::fprintf(stderr, "the program ended\n"); };
  {
    pv::Program program(rt);
    QString current;
    int boxes = 0;
    // Boxes are modal: save each, then close it with its escape button.
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        QString file = QStringLiteral("%1/%2-box%3.png").arg(out, current).arg(++boxes);
        box->grab().save(file);
        std::printf("%s\n", qPrintable(file));
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    boxWatch.start(200);
    for (const QString& n : names) {
      current = n;
      pv::Window& w = known[n](program.forms);
      rt.dispatch([&] { w.Show(); });
      if (rt.ended()) break;
      QTest::qWait(waitMs);
      QWidget* widget = rt.widgetOf(w);
      if (!widget) {
        std::fprintf(stderr, "%s has no window (unloaded)\n", qPrintable(n));
        continue;
      }
      QString file = QStringLiteral("%1/%2.png").arg(out, n);
      widget->grab().save(file);
      std::printf("%s\n", qPrintable(file));
    }
  }
  return 0;
}
