// The code page a locale names, its bytes and characters, its letters' case, and file names.
#include <gtest/gtest.h>

#include "platform/Case.h"
#include "platform/CodePage.h"
#include "support/UsingCodePage.h"

namespace pv {
namespace {

// The ten page numbers that the round-trip and case-pairing loops run over. 932 is not among them,
// and CodePage(932) throws.
const int kAll[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// The first non-empty of lcAll, lcCtype and lang decides, and an empty string counts as unset:
// {"", "ru_RU.UTF-8", ...} gives 1251. "C" and "POSIX" give 1252 whatever lang says. Unknown or
// unmapped languages also give 1252. A modifier can change the result (sr_RS is 1251, sr_RS@latin
// is 1250), and the language part matches in any case ("RU_ru" is 1251).
TEST(CodePageTest, TheLocaleVariablesNameTheCodePageAsWindowsGivesIt) {
  struct Case {
    // Any of the three may be null, meaning the variable is not set.
    const char *lcAll, *lcCtype, *lang;
    int page;
  } cases[] = {
      {nullptr, nullptr, nullptr, 1252},
      {"", "", "", 1252},
      {"C", nullptr, "ru_RU.UTF-8", 1252},
      {"POSIX", nullptr, nullptr, 1252},
      {nullptr, nullptr, "C.UTF-8", 1252},
      {nullptr, nullptr, "ru_RU.UTF-8", 1251},
      {"pl_PL", "ru_RU.UTF-8", "el_GR.UTF-8", 1250},
      {"", "ru_RU.UTF-8", "el_GR.UTF-8", 1251},
      {nullptr, "", "el_GR.UTF-8", 1253},
      {nullptr, "tr_TR", "de_DE.UTF-8", 1254},
      {nullptr, nullptr, "de_DE@euro", 1252},
      {nullptr, nullptr, "sr_RS.UTF-8", 1251},
      {nullptr, nullptr, "sr_RS@latin", 1250},
      {nullptr, nullptr, "uz_UZ.UTF-8@cyrillic", 1251},
      {nullptr, nullptr, "cs_CZ.ISO-8859-2", 1250},
      {nullptr, nullptr, "uk", 1251},
      {nullptr, nullptr, "he_IL.UTF-8", 1255},
      {nullptr, nullptr, "fa_IR", 1256},
      {nullptr, nullptr, "lt_LT.UTF-8", 1257},
      {nullptr, nullptr, "vi_VN", 1258},
      {nullptr, nullptr, "th_TH.UTF-8", 874},
      {nullptr, nullptr, "ja_JP.UTF-8", 1252},
      {nullptr, nullptr, "xx_YY.UTF-8", 1252},
      {nullptr, nullptr, "RU_ru", 1251},
  };
  for (const Case& c : cases) {
    // A null prints as "-", so a failing case shows which variables it set.
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(CodePage::ForLocale(c.lcAll, c.lcCtype, c.lang), c.page);
  }
  // A page outside kAll is refused, not mapped to 1252.
  EXPECT_THROW(CodePage(932), std::invalid_argument);
}

// Each page must map its 256 bytes onto 256 distinct characters. Only then do encode(decode(x))
// and fromUtf8(toUtf8(x)) give back every byte.
TEST(CodePageTest, EveryByteIsOneCharacterAndComesBackUnchanged) {
  for (int n : kAll) {
    SCOPED_TRACE(n);
    CodePage page(n);
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::u32string chars = page.decode(all);
    std::u32string sorted = chars;
    std::sort(sorted.begin(), sorted.end());
    // Once sorted, any repeated character sits next to its twin, so end() means no two bytes
    // decode alike.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "two bytes, one character";
    EXPECT_EQ(page.encode(chars), all);
    EXPECT_EQ(page.fromUtf8(page.toUtf8(all)), all);
    // Bytes below 0x80 decode to the same code point in every page.
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(page.toChar(static_cast<unsigned char>(b)), static_cast<char32_t>(b));
  }
}

TEST(CodePageTest, EachCodePageHasItsOwnLettersAndTheRestBecomesQuestionMarks) {
  struct Case {
    int page;
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {1251, "москва", "\xEC\xEE\xF1\xEA\xE2\xE0"},
      {1251, "пример.рф", "\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4"},
      {1250, "łódź", "\xB3\xF3\x64\x9F"},
      {1253, "αθήνα", "\xE1\xE8\xDE\xED\xE1"},
      {1252, "café €", "caf\xE9 \x80"},
      {1252, "москва", "??????"},
      {1251, "東京", "??"},
      {1250, "łódź", "\xB3\xF3\x64\x9F"},
      {1252, "łódź", "?\xF3" "d?"},
      {1254, "İstanbul ğ", "\xDDstanbul \xF0"},
      {1255, "שלום", "\xF9\xEC\xE5\xED"},
      {1256, "سلام", "\xD3\xE1\xC7\xE3"},
      {1257, "ąč", "\xE0\xE8"},
      {874, "ไทย", "\xE4\xB7\xC2"},
      // A precomposed letter that the code page keeps as base and tone mark.
      {1258, "ệ", "\xEA\xF2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + c.utf8);
    CodePage page(c.page);
    EXPECT_EQ(page.fromUtf8(c.utf8), c.bytes);
  }
  // Text that is not UTF-8 keeps its bytes: a name an older program wrote in single bytes.
  CodePage cyrillic(1251);
  // fromFileName keeps a name that fails UTF-8 decoding as it stands and encodes a valid one. Both
  // spellings of one name therefore give the same bytes.
  EXPECT_EQ(cyrillic.fromFileName("\xCF\xF0\xEE\xE5\xEA\xF2"), "\xCF\xF0\xEE\xE5\xEA\xF2");
  EXPECT_EQ(cyrillic.fromFileName("Проект"), "\xCF\xF0\xEE\xE5\xEA\xF2");
  EXPECT_EQ(cyrillic.toFileName("\xCF\xF0\xEE\xE5\xEA\xF2"), "Проект");
  CodePage western(1252);
  EXPECT_EQ(western.toFileName("Caf\xE9"), "Café");
  // Characters missing from the page become '?' in file names too, one per character.
  EXPECT_EQ(western.fromFileName("Tōkyō"), "T?ky?");
  // Each of these is rejected by strict UTF-8 decoding, so it passes through byte for byte instead
  // of turning into '?'.
  for (const char* notUtf8 : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "a\x80"})
    EXPECT_EQ(western.fromFileName(notUtf8), notUtf8);
}

// UpperCase, LowerCase and EqualsIgnoringCase take no page argument. They are therefore checked
// under the page that UsingCodePage makes current for each case.
TEST(CodePageTest, LettersOfEachCodePageAreReCasedBothWays) {
  struct Case {
    int page;
    const char *lower, *upper;
  } cases[] = {
      {1251, "проект ёж ї", "ПРОЕКТ ЁЖ Ї"},
      {1250, "łódź żółć ščř", "ŁÓDŹ ŻÓŁĆ ŠČŘ"},
      {1253, "αθήνα", "ΑΘΉΝΑ"},
      {1254, "ğüşöç", "ĞÜŞÖÇ"},
      {1257, "ąčęėįšųūž", "ĄČĘĖĮŠŲŪŽ"},
      {1252, "café œ ÿ", "CAFÉ Œ Ÿ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " " + c.lower);
    UsingCodePage using_(c.page);
    const CodePage& page = CodePage::current();
    std::string lower = page.fromUtf8(c.lower), upper = page.fromUtf8(c.upper);
    // A '?' would stay '?' under both casings and let a missing letter pass unnoticed.
    ASSERT_EQ(lower.find('?'), std::string::npos);
    EXPECT_EQ(UpperCase(lower), upper);
    EXPECT_EQ(LowerCase(upper), lower);
    EXPECT_TRUE(EqualsIgnoringCase(lower, upper));
  }
  {
    UsingCodePage cyrillic(1251);
    // FirstUpperRestLower upper-cases the first letter and lower-cases all the rest, so "пРОЕКТ"
    // becomes "Проект".
    EXPECT_EQ(FirstUpperRestLower(CodePage::current().fromUtf8("пРОЕКТ")), CodePage::current().fromUtf8("Проект"));
  }
  // Letters without a partner of their own stay: ς, ß, µ; and the Turkish dotless and dotted i
  // are not paired with I and i, so that no name ever matches another letter.
  struct Same {
    int page;
    const char* utf8;
  } same[] = {{1253, "ς"}, {1252, "ß"}, {1252, "µ"}, {1254, "ı"}, {1254, "İ"}};
  for (const Same& s : same) {
    SCOPED_TRACE(s.utf8);
    UsingCodePage using_(s.page);
    std::string b = CodePage::current().fromUtf8(s.utf8);
    EXPECT_EQ(UpperCase(b), b);
    EXPECT_EQ(LowerCase(b), b);
  }
  // Every pair goes both ways.
  for (int n : kAll) {
    CodePage page(n);
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(std::to_string(n) + " " + std::to_string(b));
      if (page.upper(b) != b) {
        EXPECT_EQ(page.lower(page.upper(b)), b);
      }
      if (page.lower(b) != b) {
        EXPECT_EQ(page.upper(page.lower(b)), b);
      }
    }
  }
}

}  // namespace
}  // namespace pv
