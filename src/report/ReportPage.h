#pragma once
// The report page assembled in memory from the template pieces and the values. It neither waits
// nor writes: the report window paces the domains and writes the file.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class ReportPage {
 public:
  // The twelve template pieces, in order; they must outlive the page.
  explicit ReportPage(std::array<const std::string*, 12> pieces);

  // The head, the summary (total, engine count, domain count) and the opening of the domains.
  void Begin(const std::string& queryCount, int engineCount, int domainCount);
  // One domain block: its heading and a row for each engine position 0 .. engineCount - 1, with
  // the engine's name and the domain's counter of that engine. A position missing from either
  // list throws std::out_of_range.
  void AppendDomain(std::string_view name, const std::vector<std::string>& engines,
                    const std::vector<std::string>& counters, int engineCount);
  // The end of the domains and the footer with the date.
  void End(const std::string& date);

  std::string& text() { return text_; }

  // A name as HTML text: & < > " as their named character references, nothing else encoded.
  static void AppendHtmlText(std::string& out, std::string_view name);

 private:
  const std::string& piece(int k) const { return *pieces_[k]; }

  std::array<const std::string*, 12> pieces_;
  std::string text_;
  std::string name_;  // the engine name of the row being appended
};

}  // namespace pv
