#include "BoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Typing.h"

namespace pv::test {

BoxAnswerer::BoxAnswerer() {
  connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
  timer_.start(50);
}

void BoxAnswerer::press(const QString& title, QMessageBox::StandardButton button) {
  answers_.push_back({title, button, {}});
}

void BoxAnswerer::type(const QString& title, const QString& text) {
  answers_.push_back({title, QMessageBox::NoButton, text});
}

void BoxAnswerer::poll() {
  QWidget* w = QApplication::activeModalWidget();
  if (!w || !w->isVisible()) return;
  auto* message = qobject_cast<QMessageBox*>(w);
  auto* input = qobject_cast<QInputDialog*>(w);
  Box box{w->windowTitle(), message ? message->text() : input ? input->labelText() : QString(),
          message ? message->icon() : QMessageBox::NoIcon};
  if (answers_.empty() || answers_.front().title != box.title || !(message || input)) {
    unexpected.push_back(box);
    QTest::keyClick(w, Qt::Key_Escape);
    return;
  }
  Answer a = answers_.front();
  answers_.pop_front();
  answered.push_back(box);
  if (onBox) onBox(*w);
  if (message) {
    if (QAbstractButton* b = message->button(a.button))
      QTest::mouseClick(b, Qt::LeftButton);
    else
      QTest::keyClick(w, Qt::Key_Escape);
    return;
  }
  auto* edit = input->findChild<QLineEdit*>();
  auto* buttons = input->findChild<QDialogButtonBox*>();
  if (edit) typeText(edit, a.text);
  if (buttons && buttons->button(QDialogButtonBox::Ok))
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  else
    input->accept();
}

}  // namespace pv::test
