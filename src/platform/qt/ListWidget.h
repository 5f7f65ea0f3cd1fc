#pragma once
// A list that tells apart what the user does (a click on an item, a move of the selection by key,
// a double click) from the changes the program makes.

#include <QListWidget>

namespace pv {

class ListWidget : public QListWidget {
  Q_OBJECT
 public:
  explicit ListWidget(QWidget* parent) : QListWidget(parent) {}

 signals:
  void userSelected(int row);
  void userDoubleClicked(int row);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace pv
