#pragma once
// The single-byte code page that all of the program's text is in: file contents, what the windows
// show and take, the re-casing of names. It is the one Windows gives the user's language, named by
// the locale (LC_ALL, else LC_CTYPE, else LANG); 1252 where none is named or the language has no
// single-byte one. Every byte is one character and back unchanged: a byte the code page leaves
// undefined stands for the control character of the same value.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class CodePage {
 public:
  // 874, 1250 ... 1258; throws std::invalid_argument for any other number.
  explicit CodePage(int number);

  // The code page a locale's language gets, from the three variables as the C library reads
  // them (an empty or missing one does not count). Works from the names alone.
  static int ForLocale(const char* lcAll, const char* lcCtype, const char* lang);
  static int FromEnvironment();

  // The code page in use: the user's, chosen at first use. use() puts another in place (start-up
  // and tests); the previous one stays valid until the next use().
  static const CodePage& current() { return inUse_ ? *inUse_ : chooseFromEnvironment(); }
  static void use(int number);

  int number() const { return number_; }
  // The name that web content and converters know it by: "windows-1252", "windows-874".
  std::string charsetName() const;

  char32_t toChar(unsigned char byte) const { return chars_[byte]; }
  // The character's byte, or -1 when the code page has none.
  int byteOf(char32_t c) const;
  // The bytes of a text of characters: those the code page lacks become what the converter
  // composes them of (a Vietnamese letter as its base and its tone mark), else '?'.
  std::string encode(std::u32string_view text) const;
  std::u32string decode(std::string_view bytes) const;

  // Text in the code page to UTF-8 and back; a character of UTF-8 the code page lacks is '?'.
  std::string toUtf8(std::string_view bytes) const;
  std::string fromUtf8(std::string_view utf8) const;

  // A name of the file system (UTF-8, or single bytes where an older program made it) as the
  // program shows it, and the name that a text of the code page is given there.
  std::string fromFileName(std::string_view name) const { return fromUtf8(name); }
  std::string toFileName(std::string_view text) const { return toUtf8(text); }

  unsigned char upper(unsigned char b) const { return upper_[b]; }
  unsigned char lower(unsigned char b) const { return lower_[b]; }
  const std::array<unsigned char, 256>& upperTable() const { return upper_; }
  const std::array<unsigned char, 256>& lowerTable() const { return lower_; }

 private:
  static const CodePage& chooseFromEnvironment();
  std::string composed(char32_t c) const;

  static inline const CodePage* inUse_ = nullptr;

  int number_;
  std::array<char32_t, 256> chars_{};
  // The byte of each character of the Basic Multilingual Plane, kNone where there is none: every
  // character of every code page lies there.
  static constexpr std::uint16_t kNone = 0x100;
  std::vector<std::uint16_t> bytes_;
  std::array<unsigned char, 256> upper_{};
  std::array<unsigned char, 256> lower_{};
};

}  // namespace pv
