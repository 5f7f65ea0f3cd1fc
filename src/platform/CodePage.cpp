/*
 * Maps each of the 256 bytes of one Windows single-byte code page to one character, by asking the
 * C library's iconv for each byte alone, and keeps the inverse table over the Basic Multilingual
 * Plane. Bytes that iconv leaves undefined get characters of their own, so each character has at
 * most one byte. Case tables pair a letter with its other case only when that pairing holds both
 * ways. Text then moves between bytes, UTF-32 characters and UTF-8 through these tables, and iconv
 * is used again only for characters the table lacks. Pages are cached per number, and the page in
 * use comes from the locale variables unless use() sets another.
 */
#include "platform/CodePage.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace pv {

namespace {

// Accepts 874 and 1250 through 1258, which are the numbers forLanguage can return; 437 or 1259
// fail.
bool knownNumber(int n) { return n == 874 || (n >= 1250 && n <= 1258); }

// One conversion of the C library's, closed with its owner.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // iconv_open signals failure with (iconv_t)-1 rather than a null handle; the throw means that
    // a Converter always holds an open descriptor.
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  // Copying is barred so that only one object ever closes the descriptor.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The whole input converted, with the converter's state flushed; false on any failure.
  bool convert(std::string_view in, std::string& out) {
    // Resets the shift state first, so that what an earlier, failed conversion left behind does
    // not leak into this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    char buffer[64];
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    // Output goes through a 64-byte buffer: while input remains, E2BIG means the buffer filled, so
    // the loop goes round with an empty one. Once the input is used up, calls with null input
    // write any closing shift sequence.
    for (bool flushing = false;;) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t r = flushing ? iconv(cd_, nullptr, nullptr, &dst, &dstLeft)
                               : iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, dst - buffer);
      // Any other error, such as an invalid or incomplete sequence, fails the whole conversion,
      // even though out already holds what came before it.
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
      if (r != static_cast<std::size_t>(-1)) {
        if (flushing) return true;
        flushing = true;
      }
    }
  }

 private:
  iconv_t cd_;
};

std::string iconvName(int number) { return "CP" + std::to_string(number); }

std::u32string fromUtf32(const std::string& le) {
  std::u32string s;
  // Reads four bytes per character, least significant first, and drops a trailing group shorter
  // than four: 41 00 00 00 gives U+0041.
  for (std::size_t i = 0; i + 4 <= le.size(); i += 4) {
    auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(le[i + k])); };
    s.push_back(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
  }
  return s;
}

std::string toUtf32(char32_t c) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[k] = static_cast<char>((c >> (8 * k)) & 0xFF);
  return s;
}

// Case of any character, the same on every system: the C library's UTF-8 locale of no language.
locale_t caseLocale() {
  // Made once, on first use. If neither spelling of the locale exists it stays null, and case
  // falls back to ASCII letters only.
  static locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

char32_t upperOf(char32_t c) {
  if (locale_t l = caseLocale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
  return c >= 'a' && c <= 'z' ? c - 0x20 : c;
}
char32_t lowerOf(char32_t c) {
  if (locale_t l = caseLocale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
  return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
}

// The language of a locale name: "ru" of "ru_RU.UTF-8", with its modifier ("latin" of
// "sr_RS@latin").
void splitLocale(std::string_view name, std::string& language, std::string& modifier) {
  // The language runs up to the first of _ . or @ and is lower-cased: "sr_RS@latin" gives "sr" and
  // "latin", while "C" gives "c", which has no entry and so gets 1252.
  std::size_t end = name.find_first_of("_.@");
  language.assign(name.substr(0, end));
  for (char& c : language) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  std::size_t at = name.find('@');
  modifier.assign(at == std::string_view::npos ? std::string_view() : name.substr(at + 1));
}

int forLanguage(const std::string& language, const std::string& modifier) {
  static const std::map<std::string, int> table = {
      {"pl", 1250}, {"cs", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250},
      {"ro", 1250}, {"sq", 1250}, {"bs", 1250},
      {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"sr", 1251}, {"mk", 1251},
      {"kk", 1251}, {"ky", 1251}, {"tt", 1251}, {"mn", 1251}, {"ba", 1251}, {"tg", 1251},
      {"el", 1253},
      {"tr", 1254}, {"az", 1254}, {"uz", 1254},
      {"he", 1255}, {"iw", 1255}, {"yi", 1255},
      {"ar", 1256}, {"fa", 1256}, {"ur", 1256},
      {"et", 1257}, {"lv", 1257}, {"lt", 1257},
      {"vi", 1258},
      {"th", 874},
  };
  // Languages written in either script follow the locale's modifier.
  if (modifier == "latin" && (language == "sr" || language == "bs")) return 1250;
  if (modifier == "cyrillic" && (language == "az" || language == "uz" || language == "bs"))
    return 1251;
  auto it = table.find(language);
  // A language that is not listed, English included, gets 1252.
  return it == table.end() ? 1252 : it->second;
}

// UTF-8 to characters; false when the bytes are not valid UTF-8 (overlong forms, surrogates and
// values past U+10FFFF included).
bool decodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto u = static_cast<unsigned char>(s[i]);
    // The lead byte sets the count of continuation bytes; a stray continuation byte or a byte from
    // F8 to FF gives -1 and fails.
    int extra = u < 0x80 ? 0 : (u & 0xE0) == 0xC0 ? 1 : (u & 0xF0) == 0xE0 ? 2 : (u & 0xF8) == 0xF0 ? 3 : -1;
    // Fails when fewer bytes remain than the sequence needs, so a truncated tail counts as invalid
    // and nothing is read past the end.
    if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return false;
    char32_t c = extra == 0 ? u : extra == 1 ? (u & 0x1F) : extra == 2 ? (u & 0x0F) : (u & 0x07);
    for (int k = 1; k <= extra; ++k) {
      auto v = static_cast<unsigned char>(s[i + k]);
      if ((v & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
      c = c << 6 | (v & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast holds the smallest value each length may carry, so C0 80, an overlong NUL, is
    // refused.
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out.push_back(c);
    i += extra + 1;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Every code page made, kept for the program's life: re-casing holds on to the one in use.
CodePage& pageFor(int number) {
  // The unique_ptr keeps each CodePage at a fixed address while the map grows, so returned
  // references and inUse_ stay valid.
  static std::map<int, std::unique_ptr<CodePage>> pages;
  auto& p = pages[number];
  if (!p) p = std::make_unique<CodePage>(number);
  return *p;
}

}  // namespace

CodePage::CodePage(int number) : number_(number) {
  if (!knownNumber(number)) throw std::invalid_argument("no such code page: " + std::to_string(number));
  Converter decoder("UTF-32LE", iconvName(number).c_str());
  std::array<bool, 256> defined{};
  std::string out;
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    // A byte that iconv rejects on its own is left undefined.
    if (!decoder.convert(std::string_view(&byte, 1), out)) continue;
    std::u32string c = fromUtf32(out);
    // A byte that decodes to no character, or to more than one, is left undefined too.
    if (c.size() != 1) continue;
    chars_[b] = c[0];
    defined[b] = true;
  }
  // An undefined byte stands for the character of its own value, or, where the code page has
  // that one elsewhere, for a private one: never two bytes for one character.
  auto taken = [&](char32_t c) {
    for (int b = 0; b < 256; ++b)
      if (defined[b] && chars_[b] == c) return true;
    return false;
  };
  for (int b = 0; b < 256; ++b)
    if (!defined[b]) chars_[b] = taken(static_cast<char32_t>(b)) ? 0xF700 + b : b;
  bytes_.assign(0x10000, kNone);
  // Where two bytes share a character, the higher byte wins because it is written last.
  for (int b = 0; b < 256; ++b) bytes_[chars_[b]] = static_cast<std::uint16_t>(b);

  // Letters pair only both ways, so that re-casing never turns a letter into another one.
  for (int b = 0; b < 256; ++b) upper_[b] = lower_[b] = static_cast<unsigned char>(b);
  for (int b = 0; b < 256; ++b) {
    char32_t c = chars_[b];
    int u = byteOf(upperOf(c));
    if (u >= 0 && u != b && lowerOf(chars_[u]) == c) {
      upper_[b] = static_cast<unsigned char>(u);
      lower_[u] = static_cast<unsigned char>(b);
    }
  }
}

int CodePage::ForLocale(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* name = nullptr;
  // The first non-empty variable wins, so LC_ALL="" falls through to LC_CTYPE.
  for (const char* v : {lcAll, lcCtype, lang})
    if (v && *v) {
      name = v;
      break;
    }
  if (!name) return 1252;
  std::string language, modifier;
  splitLocale(name, language, modifier);
  return forLanguage(language, modifier);
}

int CodePage::FromEnvironment() {
  return ForLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

const CodePage& CodePage::chooseFromEnvironment() {
  inUse_ = &pageFor(FromEnvironment());
  return *inUse_;
}

void CodePage::use(int number) { inUse_ = &pageFor(number); }

std::string CodePage::charsetName() const { return "windows-" + std::to_string(number_); }

int CodePage::byteOf(char32_t c) const {
  // A character past the BMP would index beyond the table, so it gets -1 without a lookup.
  if (c >= bytes_.size() || bytes_[c] == kNone) return -1;
  return bytes_[c];
}

std::string CodePage::composed(char32_t c) const {
  // Keeps one encoder per code page and per thread, since an iconv descriptor carries state that
  // convert() resets and then changes.
  thread_local std::map<int, std::unique_ptr<Converter>> encoders;
  auto& e = encoders[number_];
  if (!e) e = std::make_unique<Converter>(iconvName(number_).c_str(), "UTF-32LE");
  std::string bytes;
  // A character that iconv cannot encode, or that encodes to no bytes, becomes "?".
  if (!e->convert(toUtf32(c), bytes) || bytes.empty()) return "?";
  return bytes;
}

std::string CodePage::encode(std::u32string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    int b = byteOf(c);
    if (b >= 0)
      out.push_back(static_cast<char>(b));
    else
      out += composed(c);
  }
  return out;
}

std::u32string CodePage::decode(std::string_view bytes) const {
  std::u32string out;
  out.reserve(bytes.size());
  for (char b : bytes) out.push_back(chars_[static_cast<unsigned char>(b)]);
  return out;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) appendUtf8(out, chars_[static_cast<unsigned char>(b)]);
  return out;
}

std::string CodePage::fromUtf8(std::string_view utf8) const {
  std::u32string chars;
  // One bad sequence anywhere keeps the whole input as it is, not just the bad part.
  if (!decodeUtf8(utf8, chars)) {
    // Whatever is not UTF-8 keeps its bytes.
    return std::string(utf8);
  }
  return encode(chars);
}

}  // namespace pv
