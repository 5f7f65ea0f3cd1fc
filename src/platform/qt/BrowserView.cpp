#include "platform/qt/BrowserView.h"

namespace pv {

void BrowserView::setWaitingPage(QWebEnginePage* page) {
  waiting_ = true;
  setPage(page);
  // Setting a page on a shown view asks for the blank page; a hidden page is not made.
  page->setVisible(false);
}

void BrowserView::loadStarts() {
  if (!waiting_) return;
  waiting_ = false;
  page()->setVisible(isVisible());
}

// The view's own handling would make a default page when it has none.
void BrowserView::showEvent(QShowEvent* event) {
  if (waiting_)
    QWidget::showEvent(event);  // a waiting page stays hidden until it loads
  else
    QWebEngineView::showEvent(event);
}

}  // namespace pv
