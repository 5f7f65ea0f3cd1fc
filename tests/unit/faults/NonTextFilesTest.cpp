// Files that are not plain text: every byte value, NUL bytes, rich-text markup, a line of 1 MB and
// a keyword file of 50 MB, through the domain list, the keyword editor, the engine databases and
// the generator. Bytes are text to every reader; a file loaded and saved back keeps its bytes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Operating.h"
#include "unit/setup/SetupFixture.h"

namespace pv::test {
namespace {

using Items = std::vector<std::string>;

// Lines with no CR inside; each is one item for every splitter.
Items oddLines() {
  std::string everyByte;
  for (int b = 0; b < 256; ++b)
    if (b != '\r') everyByte.push_back(static_cast<char>(b));
  return {everyByte, std::string(5, '\0'),
          R"({\rtf1\ansi\deff0{\fonttbl{\f0 Times New Roman;}}\pard Hello {\b world}\par})",
          "\xff\xfe" "k\0w" "\x81\x9d", std::string(1 << 20, 'k')};
}

std::string asFile(const Items& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Whether text is 2 to 4 of the lines joined by "+".
bool isPhrase(std::string_view text, const Items& lines, int words = 0) {
  for (const auto& l : lines) {
    if (!text.starts_with(l)) continue;
    std::string_view rest = text.substr(l.size());
    if (rest.empty() && words + 1 >= 2) return true;
    if (words + 1 < 4 && rest.starts_with('+') && isPhrase(rest.substr(1), lines, words + 1))
      return true;
  }
  return false;
}

class NonTextFilesTest : public SetupFixture {
 protected:
  Operating& engineWindow() {
    engines().Show();
    engines().Image3.click();
    EXPECT_TRUE(forms().Operating().visible());
    return forms().Operating();
  }
  void refill() { run([&] { forms().Operating().Timer2_Timer(); }); }
};

TEST_F(NonTextFilesTest, OddBytesAreLinesToEveryReaderAndSaveBackUnchanged) {
  const Items lines = oddLines();
  const std::string file = asFile(lines);

  // The domain list: read, then written back by Continue.
  writeFile(inProject("dom.dat"), file);
  run([&] { domain().LoadDomainList(); });
  EXPECT_EQ(domain().Domains.items(), lines);
  show(domain());
  for (std::size_t i = 0; i < lines.size(); ++i)
    writeFile(inProject("a" + std::to_string(i) + ".dat"), file);
  domain().Image3.click();
  ASSERT_TRUE(keywords().visible());
  EXPECT_EQ(readFile(inProject("dom.dat")), file);

  // The keyword editor: loaded less the last line end; a switch and Continue save the same bytes.
  EXPECT_EQ(keywords().KeyBox.Text(), file.substr(0, file.size() - 2));
  keywords().List2.select(1);
  keywords().Image3.click();
  ASSERT_TRUE(engines().visible());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(readFile(inProject("a" + std::to_string(i) + ".dat")), file) << i;

  // A database: one engine per line.
  writeFile(inProgram("odd.db0"), file);
  Operating& op = engineWindow();
  EXPECT_EQ(engines().List1.items(), lines);
  EXPECT_TRUE(failures.empty());

  // The generator: the lines as keywords, in URLs built of the bytes as they stand.
  refill();
  EXPECT_EQ(op.GrabBox.items(), lines);
  ASSERT_EQ(op.PendingURLs.ListCount(), 61);
  for (const auto& entry : op.PendingURLs.items()) {
    const int d = std::stoi(entry.substr(0, 4)), e = std::stoi(entry.substr(4, 4));
    ASSERT_LT(d, int(lines.size()));
    ASSERT_LT(e, int(lines.size()));
    std::string_view url(entry);
    url.remove_prefix(8);
    ASSERT_TRUE(url.starts_with(lines[e]));
    ASSERT_TRUE(url.ends_with("+" + lines[d]));
    url.remove_prefix(lines[e].size());
    url.remove_suffix(lines[d].size() + 1);
    EXPECT_TRUE(isPhrase(url, lines)) << "entry of " << entry.size() << " bytes";
  }
}

// 50 MB of keywords: the refill takes its 10,001 lines in one pass over the text; the editor
// loads the whole file and saves it back unchanged.
TEST_F(NonTextFilesTest, FiftyMegabyteKeywordFile) {
  std::string big;
  big.reserve(50u << 20);
  for (int i = 0; big.size() < (50u << 20); ++i) big += "keyword" + std::to_string(i) + "\r\n";
  writeFile(inProject("dom.dat"), "a.example\r\n");
  writeFile(inProject("a0.dat"), big);
  run([&] { domain().LoadDomainList(); });
  show(domain());
  domain().Image3.click();
  ASSERT_TRUE(keywords().visible());
  EXPECT_EQ(keywords().KeyBox.Text().size(), big.size() - 2);
  keywords().Image3.click();
  ASSERT_TRUE(engines().visible());
  EXPECT_TRUE(readFile(inProject("a0.dat")) == big);

  writeFile(inProgram("e.db0"), "http://e/?q=\r\n");
  Operating& op = engineWindow();
  for (int round = 0; round < 3; ++round) {
    op.PendingURLs.Clear();
    refill();
    ASSERT_EQ(op.GrabBox.ListCount(), 10001);
    EXPECT_EQ(op.GrabBox.List(10000), "keyword10000");
    EXPECT_EQ(op.PendingURLs.ListCount(), 61);
  }
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace pv::test
