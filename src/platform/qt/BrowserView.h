#pragma once
// A browser view that keeps a page it has not yet loaded unmade: the engine would otherwise make
// a blank page for it as soon as the view is shown, with a renderer process of its own.

#include <QWebEngineView>

namespace pv {

class BrowserView : public QWebEngineView {
  Q_OBJECT
 public:
  using QWebEngineView::QWebEngineView;
  // Shows this page, which stays unmade until loadStarts().
  void setWaitingPage(QWebEnginePage* page);
  // Before the page's first load: from now on it is shown and hidden with the view.
  void loadStarts();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool waiting_ = false;
};

}  // namespace pv
