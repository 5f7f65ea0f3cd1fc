#include "platform/qt/KeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/qt/Ansi.h"

namespace pv {

namespace {

// The character code of a key press, -1 for a key that types nothing (arrows, Tab, Delete ...).
int codeOf(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return -1;
    default: break;
  }
  QList<uint> chars = e.text().toUcs4();
  if (chars.size() != 1) return -1;
  return static_cast<unsigned char>(Ansi::toByte(chars[0]));
}

}  // namespace

KeyFilter::KeyFilter(QObject* editor) : QObject(editor) { editor->installEventFilter(this); }

bool KeyFilter::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !onKey) return false;
  int code = codeOf(*static_cast<QKeyEvent*>(e));
  if (code < 0) return false;
  int key = onKey(code);
  if (key == code) return false;
  if (key == 0) return true;
  // The handler asked for another character: type that one instead.
  QString text(Ansi::toChar(static_cast<unsigned char>(key)));
  if (auto* line = qobject_cast<QLineEdit*>(watched))
    line->insert(text);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
    plain->insertPlainText(text);
  return true;
}

}  // namespace pv
