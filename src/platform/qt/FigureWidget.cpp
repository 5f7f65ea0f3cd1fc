/*
 * Paints either a one-pixel line or a one-pixel frame. Each setter switches the mode and schedules
 * a repaint, and the frame keeps the last colour.
 */
#include "platform/qt/FigureWidget.h"

#include <QPainter>

namespace pv {

FigureWidget::FigureWidget(QWidget* parent) : QWidget(parent) {
  // Mouse clicks pass through to the widgets beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FigureWidget::setLine(QLineF line, QColor color) {
  frame_ = false;
  line_ = line;
  color_ = color;
  update();
}

void FigureWidget::setFrame() {
  frame_ = true;
  update();
}

void FigureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(color_, 1));
  // The rectangle shrinks by one so the pen's right and bottom edges stay inside the widget.
  if (frame_)
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  else
    p.drawLine(line_);
}

}  // namespace pv
