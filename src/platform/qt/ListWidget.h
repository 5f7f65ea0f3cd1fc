#pragma once
// A single-selection list whose highlight is the model's selection. Every change of the highlight
// that the user makes (press, drag, release, wheel, keys, a typed letter) is reported, the
// program's own changes are not; as in the list box the windows were designed for, once an item
// is selected no action of the user leaves the list without one.

#include <QListWidget>

namespace pv {

class ListWidget : public QListWidget {
  Q_OBJECT
 public:
  explicit ListWidget(QWidget* parent);

  // The program's changes: the items and the selected row (-1 for none).
  void showItems(const QStringList& items, int row);
  void showRow(int row);
  // The highlighted row, -1 for none.
  int selectedRow() const;

 signals:
  // The user selected this row; also for a click on the row already selected.
  void userSelected(int row);
  void userDoubleClicked(int row);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // Runs the list's own handling of one input event, then reports what it changed; true when it
  // reported a new selection (the handlers may have deleted the list meanwhile).
  template <class Base>
  bool userInput(Base&& base);
  void selectionMoved();
  bool settle();

  int shown_ = -1;         // the model's selection
  bool programs_ = false;  // the program is changing the list
  int inInput_ = 0;        // depth of input events under way
  bool moved_ = false;     // the selection moved during them
};

}  // namespace pv
