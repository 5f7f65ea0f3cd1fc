// Upper and lower case of Windows-1252 text, and the callers that re-case or compare with it.
#include <gtest/gtest.h>

#include "platform/Case.h"
#include "platform/Files.h"

namespace pv {
namespace {

TEST(CaseTest, LettersOfTheCodePagePairBothWaysAndNothingElseChanges) {
  struct Pair {
    const char* what;
    unsigned char upper, lower;
  } pairs[] = {
      {"A/a", 'A', 'a'},   {"Z/z", 'Z', 'z'},   {"M/m", 'M', 'm'},   {"A grave", 0xC0, 0xE0},
      {"E acute", 0xC9, 0xE9}, {"O stroke", 0xD8, 0xF8}, {"thorn", 0xDE, 0xFE}, {"S caron", 0x8A, 0x9A},
      {"OE", 0x8C, 0x9C},  {"Z caron", 0x8E, 0x9E}, {"Y diaeresis", 0x9F, 0xFF},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(LowerChar(static_cast<char>(p.upper)), static_cast<char>(p.lower));
    EXPECT_EQ(UpperChar(static_cast<char>(p.lower)), static_cast<char>(p.upper));
    EXPECT_EQ(LowerChar(static_cast<char>(p.lower)), static_cast<char>(p.lower));
    EXPECT_EQ(UpperChar(static_cast<char>(p.upper)), static_cast<char>(p.upper));
  }
  struct Same {
    const char* what;
    unsigned char c;
  } same[] = {
      {"sharp s", 0xDF}, {"micro", 0xB5}, {"times", 0xD7}, {"divide", 0xF7}, {"@", '@'},
      {"[", '['},        {"`", '`'},      {"{", '{'},      {"euro", 0x80},   {"ordinal a", 0xAA},
      {"ordinal o", 0xBA}, {"digit", '7'}, {"NUL", 0x00},
  };
  for (const Same& s : same) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(LowerChar(static_cast<char>(s.c)), static_cast<char>(s.c));
    EXPECT_EQ(UpperChar(static_cast<char>(s.c)), static_cast<char>(s.c));
  }
  // 26 + 30 + 4 pairs, each mapping one way only: no other byte is touched.
  int lowered = 0, raised = 0;
  // Every byte changed by either direction must map back to itself, so the 60 upper and 60 lower
  // letters pair one to one and no byte lands outside a pair.
  for (int c = 0; c < 256; ++c) {
    char b = static_cast<char>(c);
    if (LowerChar(b) != b) {
      ++lowered;
      EXPECT_EQ(UpperChar(LowerChar(b)), b) << c;
    }
    if (UpperChar(b) != b) {
      ++raised;
      EXPECT_EQ(LowerChar(UpperChar(b)), b) << c;
    }
  }
  // 0xC0 to 0xDE is 31 bytes, less 0xD7, giving the 30; with 26 ASCII letters and 4 more pairs,
  // that makes 60.
  EXPECT_EQ(lowered, 60);
  EXPECT_EQ(raised, 60);
}

TEST(CaseTest, TextsAreReCasedAndComparedLetterByLetter) {
  // caf\xE9 is "café"; \xC9 is "É", \x9A/\x8A "š/Š", \x9C/\x8C "œ/Œ", \xFF/\x9F "ÿ/Ÿ".
  EXPECT_EQ(UpperCase("caf\xE9"), "CAF\xC9");
  EXPECT_EQ(LowerCase("CAF\xC9 \x8A\x8C\x8E\x9F"), "caf\xE9 \x9A\x9C\x9E\xFF");
  // Sharp s, micro, times and divide have no upper form, so upper-casing leaves them and keeps the
  // text's length.
  EXPECT_EQ(UpperCase("stra\xDF" "e \xB5m 2\xD7" "3 6\xF7" "2"), "STRA\xDF" "E \xB5M 2\xD7" "3 6\xF7" "2");
  struct Case {
    const char *text, *recased;
  } cases[] = {
      {"gamma SITE", "Gamma site"}, {"x", "X"},         {"", ""},
      {"\xE9" "COLE", "\xC9" "cole"}, {"\xFF" "VES", "\x9F" "ves"}, {"\xDF" "A", "\xDF" "a"},
      {".site", ".site"},
  };
  // Only the first byte is raised and the rest lowered; a first byte with no upper form, such as
  // sharp s or '.', stays as it is.
  for (const Case& c : cases) EXPECT_EQ(FirstUpperRestLower(c.text), c.recased) << c.text;

  EXPECT_TRUE(EqualsIgnoringCase("\xC9" "cole", "\xE9" "COLE"));
  EXPECT_TRUE(EqualsIgnoringCase("\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"));
  // Times and divide differ by 0x20 like a case pair, but they are not letters, so they compare
  // unequal.
  EXPECT_FALSE(EqualsIgnoringCase("\xD7", "\xF7"));
  EXPECT_FALSE(EqualsIgnoringCase("ab", "abc"));
  EXPECT_TRUE(StartsWithIgnoringCase("HTTP://www.x", "http://WWW."));
  // A prefix longer than the text never matches, even where the shorter part agrees.
  EXPECT_FALSE(StartsWithIgnoringCase("http:", "http://"));
  // File names and their extensions are matched the same way.
  EXPECT_TRUE(Files::MatchesPattern("CAF\xC9.DB0", "caf\xE9.db?"));
  EXPECT_TRUE(Files::MatchesPattern("\xC9T\xC9.Db1", "*.DB1"));
  EXPECT_FALSE(Files::MatchesPattern("a.db\xD7", "*.db\xF7"));
}

}  // namespace
}  // namespace pv
