#include "platform/qt/QtBrowser.h"

#include <QTimer>
#include <QUrl>
#include <stdexcept>

#include "platform/qt/Ansi.h"
#include "platform/qt/QtRuntime.h"
#include "platform/qt/QuietPage.h"

namespace pv {

QtBrowser::QtBrowser(QtRuntime& rt, WebBrowser& control) : rt_(rt), control_(control) {
  rt_.browserMade(control_, this);
}

QtBrowser::~QtBrowser() {
  rt_.browserGone(control_);
  releasePage(true);
  releaseView(true);
}

QWebEngineView* QtBrowser::view() {
  if (released_) return nullptr;
  if (!view_) {
    view_ = new QWebEngineView(rt_.widgetOf(control_.window()));
    view_->setFocusPolicy(Qt::NoFocus);
    newPage();
  }
  return view_;
}

void QtBrowser::newPage() {
  QuietPage* old = page_;
  page_ = new QuietPage(rt_.profile(), this);
  connect(page_, &QWebEnginePage::loadStarted, this, [this] { endReported_ = false; });
  connect(page_, &QWebEnginePage::loadProgress, this, [this](int p) {
    if (endReported_) return;
    QtRuntime::guard([&] { control_.raiseProgressChange(p, 100); });
  });
  connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus: endReported_ = false; break;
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
          [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
            endReported_ = true;
            // The dead renderer's page is replaced once its signal has returned.
            QTimer::singleShot(0, this, [this] {
              if (!released_) newPage();
            });
            QtRuntime::guard([&] { control_.raiseNavigateError(); });
          });
  if (view_) view_->setPage(page_);
  if (old) old->deleteLater();
}

void QtBrowser::loadEnded(bool ok) {
  if (endReported_) return;
  endReported_ = true;
  QtRuntime::guard([&] {
    if (ok)
      control_.raiseDocumentComplete();
    else
      control_.raiseNavigateError();
  });
}

void QtBrowser::navigate(const std::string& address) {
  QString text = Ansi::toQt(address);
  QUrl url;
  if (text.startsWith('/'))
    url = QUrl::fromLocalFile(text);
  else
    url = QUrl(text);
  if (!url.isValid() || url.isRelative()) throw std::invalid_argument("address refused: " + address);
  if (!view()) throw std::runtime_error("browser closed");
  // A load under way is replaced: the engine reports only the end of the new one.
  ++navigations_;
  endReported_ = false;
  page_->load(url);
}

void QtBrowser::releasePage(bool now) {
  released_ = true;
  if (!page_) return;
  page_->disconnect(this);
  if (now)
    delete page_.data();
  else
    page_->deleteLater();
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
