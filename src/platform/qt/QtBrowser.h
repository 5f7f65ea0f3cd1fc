#pragma once
// One browser of a WebBrowser control: a view with a quiet page on the runtime's shared profile.
// Its load events become the control's DocumentComplete, NavigateError and ProgressChange: one
// end for each navigate(), none for a load that the page starts on its own.

#include <QObject>
#include <QPointer>
#include <QWebEngineLoadingInfo>

#include "platform/runtime.h"

class QWebEnginePage;

namespace pv {

class BrowserView;
class QtRuntime;
class QuietPage;

class QtBrowser : public QObject, public BrowserEngine {
  Q_OBJECT
 public:
  QtBrowser(QtRuntime& rt, WebBrowser& control);
  ~QtBrowser() override;

  void navigate(const std::string& url) override;
  // The view, made on first use; a child of the window's widget once that exists.
  BrowserView* view();
  // Delete the page, then the view: now, or once the events under way have returned.
  void releasePage(bool now);
  void releaseView(bool now);
  WebBrowser& control() { return control_; }
  // The page of the navigation under way or last made; none between navigations of a pool browser.
  QWebEnginePage* page() const;

 private:
  // Pool pages: made per navigation, shown nowhere, given back at its end.
  bool pagesUnseen() const;
  void newPage();
  // The page is done with: none of its signals reaches the control any more. Once the signal
  // under way has returned it goes, and a fresh page takes its place (a pool browser's is made
  // by the next navigate()).
  void retirePage();
  void loadEnded(bool ok);

  QtRuntime& rt_;
  WebBrowser& control_;
  QPointer<BrowserView> view_;
  QPointer<QuietPage> page_;
  bool released_ = false;
  bool retired_ = false;
  bool endReported_ = true;
  std::uint64_t navigations_ = 0;
};

}  // namespace pv
