#pragma once
// Text of the code page in use <-> QString at the widget boundary. Every byte maps to one
// character and back unchanged; a character outside the code page becomes '?' (or what the code
// page composes it of).

#include <QString>
#include <string>

namespace pv {

class Ansi {
 public:
  static QChar toChar(unsigned char byte);
  // The byte of a character, '?' when the code page has none.
  static char toByte(char32_t c);
  static QString toQt(const std::string& bytes);
  static std::string fromQt(const QString& text);
  // The text as the code page keeps it: what a widget shows once its text has been taken.
  static QString kept(const QString& text) { return toQt(fromQt(text)); }
};

}  // namespace pv
