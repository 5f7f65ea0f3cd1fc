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

void BrowserView::showEvent(QShowEvent* event) {
  if (waiting_)
    QWidget::showEvent(event);  // the page stays hidden until it loads
  else
    QWebEngineView::showEvent(event);
}

}  // namespace pv
