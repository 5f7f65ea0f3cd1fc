#include <gtest/gtest.h>

#include <vector>

#include "common/Lines.h"

namespace pv {
namespace {

std::vector<std::string> split(const std::string& t, long long limit, bool keepEmpty) {
  std::vector<std::string> out;
  SplitLines(t, limit, keepEmpty, [&](std::string_view l) { out.emplace_back(l); });
  return out;
}

TEST(LinesTest, Cases) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string text;
    bool keepEmpty;
    V lines;
  } cases[] = {
      {"two lines", "a\r\nb\r\n", true, {"a", "b"}},
      {"last line without CR", "a\r\nb", true, {"a"}},
      {"two empty records", "\r\n\r\n", true, {"", ""}},
      {"empty skipped", "\r\n\r\na\r\n\r\nb\r\n", false, {"a", "b"}},
      {"LF only", "a\nb\n", true, {}},
      {"CR then another character", "a\rb\r\n", true, {"a", ""}},
      {"CR only lines lose first character", "ab\rcd\ref\r", true, {"ab", "d", "f"}},
      {"final lone CR", "a\r\nb\r", false, {"a", "b"}},
      {"empty text", "", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split(c.text, 20001, c.keepEmpty), c.lines);
  }
}

TEST(LinesTest, LimitCountsTakenLinesOnly) {
  std::string t;
  for (int i = 0; i < 20002; ++i) t += "\r\nx\r\n";
  EXPECT_EQ(split(t, 20001, false).size(), 20001u);  // the empty lines do not count
  EXPECT_EQ(split(t, 20001, true).size(), 20001u);
  EXPECT_EQ(split(t, 20001, true)[1], "x");
}

}  // namespace
}  // namespace pv
