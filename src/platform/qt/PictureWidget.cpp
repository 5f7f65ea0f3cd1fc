/*
 * Paints the picture named by setPicture over the whole widget through Pictures::draw. It emits
 * clicked only for a left press followed by a left release inside the widget's rectangle.
 */
#include "platform/qt/PictureWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/Pictures.h"

namespace pv {

void PictureWidget::setPicture(const QString& name) {
  picture_ = name;
  update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Pictures::draw(p, QRectF(rect()), picture_);
}

void PictureWidget::mousePressEvent(QMouseEvent* e) {
  pressed_ = e->button() == Qt::LeftButton;
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* e) {
  // Releasing the button outside the widget cancels the click, as a push button does.
  bool inside = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (inside) emit clicked();
}

}  // namespace pv
