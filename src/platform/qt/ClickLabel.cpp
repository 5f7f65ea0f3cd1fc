/*
 * Emits clicked for a left press that is released inside the label.
 */
#include "platform/qt/ClickLabel.h"

#include <QMouseEvent>

namespace pv {

void ClickLabel::mousePressEvent(QMouseEvent* e) { pressed_ = e->button() == Qt::LeftButton; }

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  // Dragging off the label before releasing cancels the click.
  bool inside = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressed_ = false;
  if (inside) emit clicked();
}

}  // namespace pv
