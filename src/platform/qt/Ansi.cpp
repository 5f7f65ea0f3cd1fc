#include "platform/qt/Ansi.h"

#include <QList>

#include "platform/CodePage.h"

namespace pv {

QChar Ansi::toChar(unsigned char byte) {
  return QChar(static_cast<char16_t>(CodePage::current().toChar(byte)));
}

char Ansi::toByte(char32_t c) {
  int b = CodePage::current().byteOf(c);
  return b < 0 ? '?' : static_cast<char>(b);
}

QString Ansi::toQt(const std::string& bytes) {
  const CodePage& page = CodePage::current();
  QString s;
  s.reserve(static_cast<qsizetype>(bytes.size()));
  for (char b : bytes) s.append(QChar(static_cast<char16_t>(page.toChar(static_cast<unsigned char>(b)))));
  return s;
}

std::string Ansi::fromQt(const QString& text) {
  QList<uint> chars = text.toUcs4();
  return CodePage::current().encode(
      std::u32string_view(reinterpret_cast<const char32_t*>(chars.constData()), chars.size()));
}

}  // namespace pv
