#pragma once
// A picture scaled to its rectangle that takes clicks.

#include <QWidget>

namespace pv {

class PictureWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PictureWidget(QWidget* parent) : QWidget(parent) {}
  void setPicture(const QString& name);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QString picture_;
  bool pressed_ = false;
};

}  // namespace pv
