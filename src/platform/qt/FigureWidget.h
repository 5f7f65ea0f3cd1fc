#pragma once
// A line between two points of its rectangle, or a frame around it.

#include <QColor>
#include <QLineF>
#include <QWidget>

namespace pv {

class FigureWidget : public QWidget {
 public:
  explicit FigureWidget(QWidget* parent);
  void setLine(QLineF line, QColor color);  // in the widget's coordinates
  void setFrame();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool frame_ = false;
  QLineF line_;
  QColor color_ = Qt::black;
};

}  // namespace pv
