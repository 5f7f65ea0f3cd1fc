#include "platform/qt/QtBrowser.h"

#include <sys/wait.h>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWebEngineHttpRequest>
#include <csignal>
#include <stdexcept>

#include "platform/qt/Ansi.h"
#include "platform/qt/BrowserView.h"
#include "platform/qt/ProgramFolderScheme.h"
#include "platform/qt/QtRuntime.h"
#include "platform/qt/QuietPage.h"
#include "platform/qt/RendererReaper.h"

namespace pv {

namespace {

// Qt passes on the renderer's wait status. The browser engine ends a renderer that runs out of
// memory itself, with a trap; it does the same when a check of its own fails, which a page of
// plain markup does not bring about.
RendererEnd endOf(QWebEnginePage::RenderProcessTerminationStatus status, int waitStatus) {
  const int signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
  switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
      return {signal == SIGTRAP ? RendererEnd::Cause::OutOfMemory : RendererEnd::Cause::Crashed,
              signal};
    case QWebEnginePage::KilledTerminationStatus: return {RendererEnd::Cause::Killed, signal};
    case QWebEnginePage::NormalTerminationStatus:
    case QWebEnginePage::AbnormalTerminationStatus: break;
  }
  return {RendererEnd::Cause::Exited, WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 0};
}

}  // namespace

QtBrowser::QtBrowser(QtRuntime& rt, WebBrowser& control) : rt_(rt), control_(control) {
  rt_.browserMade(control_, this);
}

QtBrowser::~QtBrowser() {
  rt_.browserGone(control_);
  releasePage(true);
  releaseView(true);
}

bool QtBrowser::pagesUnseen() const {
  return control_.releasesFinishedPages && !rt_.keepFinishedPages;
}

BrowserView* QtBrowser::view() {
  if (released_ || pagesUnseen()) return nullptr;
  if (!view_) {
    view_ = new BrowserView(rt_.widgetOf(control_.window()));
    view_->setFocusPolicy(Qt::NoFocus);
    newPage();
  }
  return view_;
}

QWebEnginePage* QtBrowser::page() const {
  return page_;
}

void QtBrowser::newPage() {
  QuietPage* old = page_;
  if (old) old->disconnect(this);
  retired_ = false;
  page_ = new QuietPage(rt_.profile(), this);
  connect(page_, &QWebEnginePage::loadProgress, this, [this](int p) {
    if (endReported_) return;
    QtRuntime::guard([&] { control_.raiseProgressChange(p, 100); });
  });
  connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
      // Only navigate() opens an end to report: a load the page starts itself reports nothing.
      case QWebEngineLoadingInfo::LoadStartedStatus: break;
      case QWebEngineLoadingInfo::LoadSucceededStatus: loadEnded(true); break;
      case QWebEngineLoadingInfo::LoadStoppedStatus:
      case QWebEngineLoadingInfo::LoadFailedStatus: loadEnded(false); break;
    }
  });
  // The fallback for a load whose end comes without its status.
  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    QTimer::singleShot(0, this, [this, ok, n = navigations_] {
      if (n == navigations_) loadEnded(ok);
    });
  });
  connect(page_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int waitStatus) {
            // The end of a navigation already reported is not reported again.
            const bool underWay = !endReported_;
            endReported_ = true;
            const bool shown = !pagesUnseen();
            if (shown)
              retirePage();
            else
              givePageBack();
            if (underWay) QtRuntime::guard([&] { control_.raiseNavigateError(); });
            if (shown) tellRendererEnded(endOf(status, waitStatus));
          });
  if (view_) {
    if (rt_.keepFinishedPages)
      view_->setPage(page_);
    else
      view_->setWaitingPage(page_);
  }
  if (old) old->deleteLater();
}

void QtBrowser::givePageBack(bool underWay) {
  QuietPage* page = page_;
  if (!page) return;
  page_ = nullptr;
  page->disconnect(this);
  // Deleted once the signal under way has returned; its renderer should end with it. One whose
  // load is given up has nothing left to do: it ends now, script or no script.
  rt_.reaper().pageGone(page->renderers(), underWay ? 0 : RendererReaper::kGraceMs);
  page->deleteLater();
}

void QtBrowser::retirePage() {
  if (!page_ || retired_) return;
  retired_ = true;
  page_->disconnect(this);
  QTimer::singleShot(0, this, [this] {
    if (retired_ && !released_) newPage();
  });
}

void QtBrowser::tellRendererEnded(RendererEnd end) {
  // Told from the event loop, not from inside the browser engine's call nor as an event of this
  // browser: the handler may open a box, or unload the window and this browser with it.
  // A navigation made meanwhile shows a page of its own.
  QTimer::singleShot(0, QCoreApplication::instance(),
                     [self = QPointer<QtBrowser>(this), end, n = navigations_] {
                       if (self && !self->released_ && self->navigations_ == n)
                         QtRuntime::guard([&] { self->control_.raiseRendererEnded(end); });
                     });
}

void QtBrowser::loadEnded(bool ok) {
  if (endReported_) return;
  endReported_ = true;
  // Before the report: a navigation from the event's handler gets a fresh page.
  if (pagesUnseen()) givePageBack();
  QtRuntime::guard([&] {
    if (ok)
      control_.raiseDocumentComplete();
    else
      control_.raiseNavigateError();
  });
}

void QtBrowser::navigate(const std::string& address) {
  // A plain path is a local file for the report viewer only: a name of the file system.
  const bool local = !control_.webAddressesOnly && address.starts_with('/');
  const QUrl url =
      local ? ProgramFolderScheme::pageUrlOf(QFile::decodeName(QByteArray::fromStdString(address)))
            : QUrl(Ansi::toQt(address));
  if (!url.isValid() || url.isRelative()) throw AddressRefused(address);
  // The model has checked the text; this is what the browser engine would load.
  if (control_.webAddressesOnly &&
      ((url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()))
    throw NotAWebAddress(address);
  if (released_) throw std::runtime_error("browser closed");
  if (pagesUnseen()) {
    // A load under way goes with its page, unreported: nothing of it waits for the new one.
    givePageBack(!endReported_);
    newPage();
  } else {
    if (!view()) throw std::runtime_error("browser closed");
    if (!page_ || retired_) newPage();
    view_->loadStarts();
  }
  // A load under way is replaced: the engine reports only the end of the new one.
  ++navigations_;
  endReported_ = false;
  // Asked for afresh, never answered from the cache: the same query sent twice reaches its server
  // twice, at once. What the page itself loads may still come from the cache.
  QWebEngineHttpRequest request(url);
  request.setHeader("Cache-Control", "no-cache");
  request.setHeader("Pragma", "no-cache");
  page_->load(request);
}

void QtBrowser::stop() {
  if (endReported_) return;
  endReported_ = true;  // given up: its end is never reported
  if (pagesUnseen())
    givePageBack(true);
  else if (page_)
    page_->triggerAction(QWebEnginePage::Stop);
}

void QtBrowser::releasePage(bool now) {
  released_ = true;
  // The current page and any given back and not yet deleted.
  for (QuietPage* p : findChildren<QuietPage*>(Qt::FindDirectChildrenOnly)) {
    p->disconnect(this);
    if (now)
      delete p;
    else
      p->deleteLater();
  }
}

void QtBrowser::releaseView(bool now) {
  released_ = true;
  if (!view_) return;
  view_->hide();
  if (now)
    delete view_.data();
  else
    view_->deleteLater();
}

}  // namespace pv
