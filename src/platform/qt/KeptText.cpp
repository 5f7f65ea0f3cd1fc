#include "platform/qt/KeptText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>

#include "platform/qt/Ansi.h"

namespace pv {

namespace {

class KeptValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    QString kept = Ansi::kept(input);
    if (kept != input) {
      pos = static_cast<int>(Ansi::kept(input.left(pos)).size());
      input = std::move(kept);
    }
    return Acceptable;
  }
};

bool isBreak(QChar c) {
  return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The editor's text as the code page keeps it; its line breaks are no characters of the text.
QString keptLines(const QString& text) {
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !isBreak(text[i])) continue;
    out += Ansi::kept(text.mid(start, i - start));
    if (i < text.size()) out += text[i];
    start = i + 1;
  }
  return out;
}

// The characters [from, from + added) have just come into the editor.
void keepAdded(QPlainTextEdit* edit, int from, int added) {
  QTextDocument* doc = edit->document();
  // The count may take in the document's closing paragraph break.
  const int end = std::min(from + added, doc->characterCount() - 1);
  if (end <= from) return;
  QTextCursor range(doc);
  range.setPosition(from);
  range.setPosition(end, QTextCursor::KeepAnchor);
  const QString text = range.selectedText();
  const QString kept = keptLines(text);
  if (kept == text) return;
  const QTextCursor user = edit->textCursor();
  auto moved = [&](int p) {
    if (p <= from) return p;
    if (p >= end) return p + static_cast<int>(kept.size() - text.size());
    return from + static_cast<int>(keptLines(text.left(p - from)).size());
  };
  const int anchor = moved(user.anchor()), position = moved(user.position());
  // Part of the edit under way: the model hears of the kept text only, once, and an undo takes
  // the edit back whole.
  range.joinPreviousEditBlock();
  range.insertText(kept);
  range.endEditBlock();
  QTextCursor now = edit->textCursor();
  if (now.anchor() != anchor || now.position() != position) {
    now.setPosition(anchor);
    now.setPosition(position, QTextCursor::KeepAnchor);
    edit->setTextCursor(now);
  }
}

}  // namespace

void KeptText::keepIn(QLineEdit* edit) {
  edit->setValidator(new KeptValidator(edit));
}

void KeptText::keepIn(QPlainTextEdit* edit) {
  QObject::connect(edit->document(), &QTextDocument::contentsChange, edit,
                   [edit](int from, int, int added) { keepAdded(edit, from, added); });
}

}  // namespace pv
