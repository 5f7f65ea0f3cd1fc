/*
 * Turns every selection change the user makes through mouse, wheel or keys into one userSelected
 * signal, while changes the program makes through showItems and showRow stay silent. Program
 * changes set programs_ around the calls, so selectionMoved ignores the selection signals they
 * cause. Each overridden input handler goes through userInput, which counts nested events in
 * inInput_ and leaves the report to the outermost one. settle then compares the selection with
 * shown_, the row last shown or reported. It emits only when that row differs, and it brings the
 * highlight back when the selection was emptied.
 */
#include "platform/qt/ListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace pv {

ListWidget::ListWidget(QWidget* parent) : QListWidget(parent) {
  // With single selection, selectedRow only needs the first selected index.
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ListWidget::selectionMoved);
}

void ListWidget::showItems(const QStringList& items, int row) {
  // The clear and addItems calls move the selection; programs_ keeps those moves from being taken
  // as the user's.
  programs_ = true;
  clear();
  addItems(items);
  programs_ = false;
  showRow(row);
}

void ListWidget::showRow(int row) {
  shown_ = row;
  // Nothing to do when both the selection and the current row already match, so calling showRow(2)
  // twice touches the view once.
  if (row == selectedRow() && row == currentRow()) return;
  programs_ = true;
  if (row < 0) {
    // Both are cleared so that -1 leaves neither a highlight nor a keyboard position behind.
    clearSelection();
    setCurrentRow(-1);
  } else {
    // ClearAndSelect makes the current row and the selection the same row.
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
  programs_ = false;
}

int ListWidget::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListWidget::selectionMoved() {
  if (programs_) return;
  // Inside an input event the move is only noted, so the report waits until Qt's handling returns;
  // outside one it is settled at once.
  if (inInput_ > 0)
    moved_ = true;
  else
    settle();
}

// The handlers behind userSelected run once Qt's own handling of the event has returned, so none
// of them runs inside it.
template <class Base>
bool ListWidget::userInput(Base&& base) {
  // Only the outermost event, the one that brings inInput_ back to zero, goes on to settle.
  ++inInput_;
  base();
  --inInput_;
  // A nested call, or an event that moved nothing, reports nothing.
  if (inInput_ > 0 || !moved_) return false;
  moved_ = false;
  return settle();
}

bool ListWidget::settle() {
  int row = selectedRow();
  // A selection the user emptied gets the shown row back, but only when a row was shown; with
  // shown_ at -1 it stays empty.
  if (row < 0) {
    // Nothing the user does empties the selection: the highlight comes back.
    if (shown_ >= 0) showRow(shown_);
    return false;
  }
  // Keys go on from the highlighted row.
  if (row != currentRow()) {
    programs_ = true;
    // NoUpdate moves the keyboard's current row without touching the selection.
    setCurrentRow(row, QItemSelectionModel::NoUpdate);
    programs_ = false;
  }
  // When the same row is settled again nothing is emitted, so a drag over one row reports once.
  if (row == shown_) return false;
  shown_ = row;
  emit userSelected(row);
  return true;
}

void ListWidget::mousePressEvent(QMouseEvent* e) {
  // Handlers behind userSelected may delete the list, and the QPointer turns null when they do.
  QPointer<ListWidget> self(this);
  bool reported = userInput([&] { QListWidget::mousePressEvent(e); });
  // When a new row was reported, the press needs no second signal.
  if (!self || reported || e->button() != Qt::LeftButton) return;
  // A click on the selected item raises the click again.
  QModelIndex at = indexAt(e->position().toPoint());
  // A click on the row already shown reports it once more, so the model hears about repeated
  // clicks.
  if (at.isValid() && at.row() == shown_) emit userSelected(at.row());
}

void ListWidget::mouseMoveEvent(QMouseEvent* e) {
  userInput([&] { QListWidget::mouseMoveEvent(e); });
}

void ListWidget::mouseReleaseEvent(QMouseEvent* e) {
  userInput([&] { QListWidget::mouseReleaseEvent(e); });
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  QPointer<ListWidget> self(this);
  userInput([&] { QListWidget::mouseDoubleClickEvent(e); });
  // The double click is reported after any selection change the same event made.
  if (!self || e->button() != Qt::LeftButton) return;
  QModelIndex at = indexAt(e->position().toPoint());
  if (at.isValid()) emit userDoubleClicked(at.row());
}

void ListWidget::keyPressEvent(QKeyEvent* e) {
  userInput([&] { QListWidget::keyPressEvent(e); });
}

void ListWidget::wheelEvent(QWheelEvent* e) {
  userInput([&] { QListWidget::wheelEvent(e); });
}

}  // namespace pv
