#pragma once
// One item of the pending queue: a 4-character domain index, a 4-character engine index, then the
// query URL, with no separator. Indexes 0 to 9,999 are plain zero-padded decimals ("0012");
// 10,000 to 35,999 put a letter for the thousands in the first place ("A000" is 10,000, "C767" is
// 32,767), so the URL always starts at the 9th character.

#include <optional>
#include <string>
#include <string_view>

namespace pv {

struct QueryEntry {
  int domain = 0;
  int engine = 0;
  std::string url;

  // Highest index the 4-character field holds.
  static constexpr int kMaxIndex = 35999;

  // The item text; throws std::out_of_range for an index outside 0 to kMaxIndex.
  static std::string Make(int domain, int engine, std::string_view url);
  std::string text() const { return Make(domain, engine, url); }
  // The entry, or nothing when the text is not one.
  static std::optional<QueryEntry> Parse(std::string_view text);

  static std::string IndexField(int index);
  static std::optional<int> ParseIndexField(std::string_view field);
};

}  // namespace pv
