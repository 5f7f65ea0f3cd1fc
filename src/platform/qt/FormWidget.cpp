#include "platform/qt/FormWidget.h"

#include <QCloseEvent>
#include <QPainter>

#include "platform/qt/Pictures.h"

namespace pv {

FormWidget::FormWidget() : QWidget(nullptr) {}

void FormWidget::setBackgroundPicture(const QString& name, QSize designed) {
  picture_ = name;
  designed_ = designed;
  update();
}

void FormWidget::paintEvent(QPaintEvent*) {
  if (picture_.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF area(QPointF(0, 0), designed_);
  p.setClipRect(area);  // a picture may draw beyond its own frame
  Pictures::draw(p, area, picture_);
}

void FormWidget::closeEvent(QCloseEvent* e) {
  // The window's own close handler decides; the widget goes when the model unloads.
  e->ignore();
  emit closeRequested();
}

void FormWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  emit resized();
}

void FormWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) emit resized();
}

bool FormWidget::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) emit activated();
  return QWidget::event(e);
}

}  // namespace pv
