/*
 * Converts between single-byte text in the current code page and Qt strings. Inward, every byte
 * becomes one character. Outward, characters the page lacks go through the code page's encode.
 */
#include "platform/qt/Ansi.h"

#include "platform/CodePage.h"

namespace pv {

QChar Ansi::toChar(unsigned char byte) {
  return QChar(static_cast<char16_t>(CodePage::current().toChar(byte)));
}

char Ansi::toByte(char32_t c) {
  int b = CodePage::current().byteOf(c);
  // A negative byteOf means the code page has no byte for the character.
  return b < 0 ? '?' : static_cast<char>(b);
}

QString Ansi::toQt(const std::string& bytes) {
  const CodePage& page = CodePage::current();
  // One byte gives exactly one UTF-16 unit, so the string is sized once and filled in place.
  QString s(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = s.data();
  for (char b : bytes) *out++ = QChar(static_cast<char16_t>(page.toChar(static_cast<unsigned char>(b))));
  return s;
}

std::string Ansi::fromQt(const QString& text) {
  const CodePage& page = CodePage::current();
  const QChar* c = text.constData();
  const QChar* end = c + text.size();
  // Every character has a byte of its own, as a rule: written in place until one has none.
  std::string out(static_cast<std::size_t>(text.size()), '\0');
  std::size_t n = 0;
  for (int b; c < end && (b = page.byteOf(c->unicode())) >= 0; ++c) out[n++] = static_cast<char>(b);
  out.resize(n);
  // The fast loop stopped at the first character without a byte, and everything from there is
  // handled one at a time.
  for (; c < end; ++c) {
    char32_t one = c->unicode();
    // A high surrogate followed by a low one is joined into one code point, and both units are
    // consumed. A lone surrogate is looked up as it is.
    if (c->isHighSurrogate() && c + 1 < end && c[1].isLowSurrogate()) one = QChar::surrogateToUcs4(c[0], c[1]), ++c;
    // A character without a byte of its own is left to the code page's encode.
    int b = page.byteOf(one);
    if (b >= 0)
      out.push_back(static_cast<char>(b));
    else
      out += page.encode(std::u32string_view(&one, 1));
  }
  return out;
}

}  // namespace pv
