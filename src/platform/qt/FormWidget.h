#pragma once
// The top-level widget of a window: its background colour and picture, and the close box,
// resizes and activation reported as signals.

#include <QWidget>

namespace pv {

class FormWidget : public QWidget {
  Q_OBJECT
 public:
  FormWidget();
  // The picture covers the designed client area; a larger window shows the colour beyond it.
  void setBackgroundPicture(const QString& name, QSize designed);
  bool placed = false;  // placed on the screen at its first showing

 signals:
  void closeRequested();
  void resized();
  void activated();

 protected:
  void paintEvent(QPaintEvent*) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QString picture_;
  QSize designed_;
};

}  // namespace pv
