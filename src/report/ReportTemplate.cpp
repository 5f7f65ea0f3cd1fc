#include "report/ReportTemplate.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace pv {

// The markup file as the build embedded it, with CR LF line ends.
extern const std::string_view kReportTemplateText;

namespace {

// A line "<!--@ what goes in here -->" marks a cut; the line itself belongs to no piece.
constexpr std::string_view kCutOpen = "<!--@";
constexpr std::string_view kCutClose = "-->\r\n";

std::array<std::string, ReportTemplate::Count> Cut(std::string_view text) {
  std::array<std::string, ReportTemplate::Count> pieces;
  int k = 0;
  std::size_t start = 0, line = 0;
  while (line < text.size()) {
    std::size_t end = text.find("\r\n", line);
    end = end == std::string_view::npos ? text.size() : end + 2;
    std::string_view l = text.substr(line, end - line);
    if (l.starts_with(kCutOpen) && l.ends_with(kCutClose)) {
      if (k == ReportTemplate::Count - 1)
        throw std::logic_error("report template: too many pieces");
      pieces[k++] = text.substr(start, line - start);
      start = end;
    }
    line = end;
  }
  if (k != ReportTemplate::Count - 1) throw std::logic_error("report template: too few pieces");
  pieces[k] = text.substr(start);
  return pieces;
}

}  // namespace

const std::string& ReportTemplate::Piece(int k) {
  static const std::array<std::string, Count> pieces = Cut(kReportTemplateText);
  return pieces.at(static_cast<std::size_t>(k));
}

}  // namespace pv
