#pragma once
// One browser of a WebBrowser control: a quiet page on the runtime's shared profile, shown in a
// view unless the control's pages go unseen. Its load events become the control's
// DocumentComplete, NavigateError and ProgressChange: one end for each navigate(), none for a load
// that the page starts on its own or for a navigation given up.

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
  void stop() override;
  // The view, made on first use; a child of the window's widget once that exists. None for a
  // browser whose pages go unseen: nothing of it is on screen.
  BrowserView* view();
  // Delete the page, then the view: now, or once the events under way have returned.
  void releasePage(bool now);
  void releaseView(bool now);
  WebBrowser& control() { return control_; }
  // The page of the navigation under way or last made; none between navigations of a pool browser.
  QWebEnginePage* page() const;

 private:
  // Pool pages: made per navigation, shown nowhere, given back at its end or when it is given up.
  bool pagesUnseen() const;
  void newPage();
  // None of the page's signals reaches the control any more, and it goes with its connections
  // and its renderer; the next navigate() makes a fresh one. underWay: its load is given up.
  void givePageBack(bool underWay = false);
  // A shown page whose renderer died: once the signal under way has returned, a fresh page takes
  // its place.
  void retirePage();
  // Raises RendererEnded once the signal under way has returned.
  void tellRendererEnded(RendererEnd end);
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
