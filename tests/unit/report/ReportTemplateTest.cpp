/*
 * Checks the fixed HTML page that ReportTemplate hands out as numbered pieces, which the report
 * builder joins with values placed in between. The helpers rebuild the whole page from the pieces
 * in index order. They also pull out start tags and their double-quoted attributes with regular
 * expressions. With these the tests check byte sizes, CR LF line endings, where each value cell
 * opens and closes, and the exact attributes of the tables, images, body and font tag.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "report/ReportTemplate.h"

namespace pv {
namespace {

// Joins pieces 0 to Count - 1 in index order. The size test below expects this to come to 3433
// bytes.
std::string WholeTemplate() {
  std::string all;
  for (int k = 0; k < ReportTemplate::Count; ++k) all += ReportTemplate::Piece(k);
  return all;
}

// The attributes of a start tag, by name (lower case as written).
std::map<std::string, std::string> Attributes(const std::string& tag) {
  std::map<std::string, std::string> attrs;
  // Only lower-case or hyphenated names with double-quoted values match, so an unquoted or
  // single-quoted attribute would be missing from the map and a whole-map compare would fail. If a
  // name is written twice, the later value wins.
  static const std::regex attr(R"re(([a-z-]+)="([^"]*)")re");
  for (std::sregex_iterator it(tag.begin(), tag.end(), attr), end; it != end; ++it)
    attrs[(*it)[1]] = (*it)[2];
  return attrs;
}

std::vector<std::string> StartTags(const std::string& text, const std::string& name) {
  std::vector<std::string> tags;
  // The optional group demands whitespace right after the name, so "font" does not match a longer
  // tag such as "fontx". The tag ends at its first '>'. The name goes into the pattern unescaped,
  // so it must be a plain tag name.
  std::regex tag("<" + name + R"re((\s[^>]*)?>)re");
  for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it)
    tags.push_back(it->str());
  return tags;
}

TEST(ReportTemplate, PiecesHaveTheirSizesAndTheWholeIsPlainAsciiWithCrLfLines) {
  // One byte count per piece in index order. They add up to 3433 (1166 + 144 + 137 + ... + 179 +
  // 56), the size checked for the joined page below.
  const int sizes[ReportTemplate::Count] = {1166, 144, 137, 212, 662, 652, 63, 52, 24, 86, 179, 56};
  for (int k = 0; k < ReportTemplate::Count; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    const std::string& p = ReportTemplate::Piece(k);
    EXPECT_EQ(static_cast<int>(p.size()), sizes[k]);
    EXPECT_TRUE(p.ends_with("\r\n"));
  }
  // Besides ending with CR LF like every piece, piece 6 must also begin with one.
  EXPECT_TRUE(ReportTemplate::Piece(6).starts_with("\r\n"));

  std::string all = WholeTemplate();
  EXPECT_EQ(all.size(), 3433u);
  // Each byte must be printable ASCII or one half of a CR LF pair. Checking the neighbour of every
  // CR and LF catches a lone one anywhere. ASSERT stops at the first bad byte, so the message
  // names just that byte's value and offset.
  for (std::size_t i = 0; i < all.size(); ++i) {
    auto c = static_cast<unsigned char>(all[i]);
    ASSERT_TRUE((c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n')
        << "byte " << int(c) << " at " << i;
    if (c == '\r') {
      ASSERT_EQ(all[i + 1], '\n') << "bare CR at " << i;
    }
    if (c == '\n') {
      ASSERT_EQ(all[i - 1], '\r') << "bare LF at " << i;
    }
  }
  // The page must hold no HTML comment at all, so no cut marker can reach a written report.
  EXPECT_EQ(all.find("<!--"), std::string::npos) << "a cut marker was left in the page";
}

TEST(ReportTemplate, ValueCellsAreOpenAtTheEndOfTheirPieces) {
  // Each value begins a line, and the markup that closes its cell follows it on the same line.
  struct Case {
    int piece;
    const char* ends;
  } cases[] = {
      {0, "Queries Placed:</td>\r\n                  <td width=\"50%\">\r\n"},
      {1, "Search Engines:</td>\r\n                  <td width=\"50%\">\r\n"},
      {2, "Domains:</td>\r\n                  <td width=\"50%\">\r\n"},
      {3, "<p align=\"center\">\r\n"},
      {4, "<td width=\"50%\">\r\n"},
      {6, "<td width=\"50%\" align=\"center\">\r\n"},
      {7, "<td width=\"50%\" align=\"center\">\r\n"},
      {10, "<font size=\"1\">\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("piece " + std::to_string(c.piece));
    // Each listed piece must end by opening the cell or paragraph that the next value fills. For
    // piece 0 that is the cell after "Queries Placed:".
    EXPECT_TRUE(ReportTemplate::Piece(c.piece).ends_with(c.ends));
  }
  // Pieces 1, 2, 3, 5, 7 and 8 open by closing the value cell just before them. Piece 4 closes a
  // paragraph, and piece 11 closes the font tag that piece 10 leaves open.
  for (int k : {1, 2, 3, 5, 7, 8}) EXPECT_TRUE(ReportTemplate::Piece(k).starts_with("</td>")) << k;
  EXPECT_TRUE(ReportTemplate::Piece(4).starts_with("</p>"));
  EXPECT_TRUE(ReportTemplate::Piece(11).starts_with("</font></p>"));
  EXPECT_TRUE(ReportTemplate::Piece(11).ends_with("</body>\r\n</html>\r\n"));
}

TEST(ReportTemplate, TablesCarryTheirAttributes) {
  struct Expected {
    const char *id, *border, *cellspacing, *bordercolor, *width, *bgcolor;
  } tables[] = {
      {"AutoNumber4", "1", "0", "#111111", "40%", "#F4F2E6"},
      {"AutoNumber5", "1", "0", "#D6D6D6", "85%", "#E9E6D6"},
      {"AutoNumber8", "0", "0", "#111111", "90%", nullptr},
      {"AutoNumber7", "1", "0", "#D6D6D6", "85%", "#E9E6D6"},
      {"AutoNumber9", "0", "0", "#111111", "100%", nullptr},
      {"AutoNumber6", "2", nullptr, "#D6D6D6", "85%", nullptr},
  };
  // Table tags are found by id rather than by position, so the test fixes how many tables there
  // are and each table's attribute set, but not their order.
  std::vector<std::string> tags = StartTags(WholeTemplate(), "table");
  ASSERT_EQ(tags.size(), std::size(tables));
  for (const Expected& e : tables) {
    SCOPED_TRACE(e.id);
    auto it = std::find_if(tags.begin(), tags.end(),
                           [&](const std::string& t) { return Attributes(t)["id"] == e.id; });
    ASSERT_NE(it, tags.end());
    auto a = Attributes(*it);
    // Every table shares cellpadding 0 and collapsed borders. A null cellspacing or bgcolor above
    // means the tag must not carry that attribute at all, because the maps are compared whole.
    std::map<std::string, std::string> want{{"id", e.id},
                                            {"border", e.border},
                                            {"cellpadding", "0"},
                                            {"style", "border-collapse: collapse"},
                                            {"bordercolor", e.bordercolor},
                                            {"width", e.width}};
    if (e.cellspacing) want["cellspacing"] = e.cellspacing;
    if (e.bgcolor) want["bgcolor"] = e.bgcolor;
    EXPECT_EQ(a, want);
  }
}

TEST(ReportTemplate, ImagesBodyAndFooter) {
  std::string all = WholeTemplate();
  std::map<std::string, std::pair<std::string, std::string>> sizes{{"rep_l.jpg", {"217", "59"}},
                                                                   {"stats.jpg", {"102", "20"}},
                                                                   {"rep_d.jpg", {"102", "20"}},
                                                                   {"rep_3.jpg", {"109", "20"}},
                                                                   {"rep_2.jpg", {"114", "20"}}};
  std::vector<std::string> imgs = StartTags(all, "img");
  // The count check plus the lookup by src allow only images from this list, five tags in all,
  // each with border 0 and its listed width and height.
  ASSERT_EQ(imgs.size(), sizes.size());
  for (const std::string& tag : imgs) {
    auto a = Attributes(tag);
    SCOPED_TRACE(a["src"]);
    ASSERT_TRUE(sizes.count(a["src"]));
    EXPECT_EQ(a["border"], "0");
    EXPECT_EQ(a["width"], sizes[a["src"]].first);
    EXPECT_EQ(a["height"], sizes[a["src"]].second);
  }
  // rep_d.jpg stands in the domain block, once per domain.
  EXPECT_NE(ReportTemplate::Piece(4).find("rep_d.jpg"), std::string::npos);

  auto body = StartTags(all, "body");
  ASSERT_EQ(body.size(), 1u);
  // The body tag must carry exactly these two attributes and nothing else.
  EXPECT_EQ(Attributes(body[0]), (std::map<std::string, std::string>{
                                     {"bgcolor", "#F9F8F0"}, {"background", "rep_back.jpg"}}));
  EXPECT_NE(all.find("<head>\r\n<title>Report</title>\r\n</head>"), std::string::npos);
  auto fonts = StartTags(all, "font");
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(Attributes(fonts[0]), (std::map<std::string, std::string>{{"size", "1"}}));
  // These are plain substring searches. The leading space in " color=" keeps bgcolor and
  // bordercolor from counting as a text colour.
  EXPECT_EQ(all.find("charset"), std::string::npos);
  EXPECT_EQ(all.find(" color="), std::string::npos) << "no text colour";
  EXPECT_EQ(all.find("face="), std::string::npos) << "no font face";
}

}  // namespace
}  // namespace pv
