#pragma once
// What a text box shows is what the code page keeps: a character typed or pasted that the code
// page has no byte for shows at once as '?' (or as what the code page composes it of), so the box
// always shows what will be saved and sent.

class QLineEdit;
class QPlainTextEdit;

namespace pv {

class KeptText {
 public:
  static void keepIn(QLineEdit* edit);
  // Only the range that changed is replaced; the cursor stays where the user left it, and an
  // undo takes the edit and its replacement back together.
  static void keepIn(QPlainTextEdit* edit);
};

}  // namespace pv
