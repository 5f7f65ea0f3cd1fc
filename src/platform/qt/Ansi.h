#pragma once
// Windows-1252 bytes <-> QString at the widget boundary. Every byte maps to one character and
// back unchanged; the five bytes that code page leaves undefined map to the C1 controls of the
// same value. A character outside the code page becomes '?'.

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
};

}  // namespace pv
