#pragma once
// Typing as a keyboard of any language does: one key press per character, carrying its text
// (QTest::keyClicks takes Latin-1 only).

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace pv::test {

inline void typeText(QWidget* w, const QString& text) {
  for (char32_t c : text.toUcs4()) {
    const QString one = QString::fromUcs4(&c, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
}

}  // namespace pv::test
