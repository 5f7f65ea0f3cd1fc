#include "platform/qt/ListWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pv {

void ListWidget::mousePressEvent(QMouseEvent* e) {
  QListWidget::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  QModelIndex at = indexAt(e->position().toPoint());
  if (at.isValid()) emit userSelected(at.row());
}

void ListWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  QListWidget::mouseDoubleClickEvent(e);
  if (e->button() != Qt::LeftButton) return;
  QModelIndex at = indexAt(e->position().toPoint());
  if (at.isValid()) emit userDoubleClicked(at.row());
}

void ListWidget::keyPressEvent(QKeyEvent* e) {
  int before = currentRow();
  QListWidget::keyPressEvent(e);
  int after = currentRow();
  if (after >= 0 && after != before) emit userSelected(after);
}

}  // namespace pv
