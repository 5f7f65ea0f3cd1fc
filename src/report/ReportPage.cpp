/*
 * Builds the report page in one string. Begin, then AppendDomain once per domain, then End must be
 * called in that order, each appending template pieces in sequence with the values between them.
 * Names pass through AppendHtmlText; counters, counts and the date go in as they are.
 */
#include "report/ReportPage.h"

#include <stdexcept>

#include "report/EngineDisplayName.h"

namespace pv {

namespace {

// Only these four characters get a reference; a null result keeps the character as it is.
const char* Reference(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return nullptr;
  }
}

}  // namespace

ReportPage::ReportPage(std::array<const std::string*, 12> pieces) : pieces_(pieces) {}

void ReportPage::AppendHtmlText(std::string& out, std::string_view name) {
  // Plain runs go in whole; names rarely hold a character that needs a reference.
  std::size_t run = 0;
  // For "a&b" this appends "a", then "&amp;", then the remaining "b" after the loop.
  for (std::size_t i = 0; i < name.size(); ++i)
    if (const char* ref = Reference(name[i])) {
      out.append(name, run, i - run);
      out += ref;
      run = i + 1;
    }
  out.append(name, run);
}

void ReportPage::Begin(const std::string& queryCount, int engineCount, int domainCount) {
  // Room for the whole page at a typical name length, so that a large page is not copied over
  // and over while it grows.
  std::size_t row = piece(6).size() + piece(7).size() + piece(8).size() + 40;
  std::size_t block = piece(4).size() + piece(5).size() + piece(9).size() + 80;
  // Negative counts size as zero; the estimate only reserves room and never limits the text.
  std::size_t engines = engineCount > 0 ? static_cast<std::size_t>(engineCount) : 0;
  std::size_t domains = domainCount > 0 ? static_cast<std::size_t>(domainCount) : 0;
  text_.reserve(4096 + domains * (block + engines * row));

  text_ += piece(0);
  text_ += queryCount;
  text_ += piece(1);
  text_ += std::to_string(engineCount);
  text_ += piece(2);
  text_ += std::to_string(domainCount);
  text_ += piece(3);
}

void ReportPage::AppendDomain(std::string_view name, const std::vector<std::string>& engines,
                              const std::vector<std::string>& counters, int engineCount) {
  text_ += piece(4);
  AppendHtmlText(text_, name);
  text_ += piece(5);
  for (int j = 0; j < engineCount; ++j) {
    // at() throws std::out_of_range when engineCount exceeds either list, after this domain's
    // heading is already in the text.
    const std::string& record = engines.at(static_cast<std::size_t>(j));
    const std::string& counter = counters.at(static_cast<std::size_t>(j));
    text_ += piece(6);
    // name_ is reused for every row, so its capacity carries over instead of being allocated per
    // engine.
    EngineDisplayName(record, name_);
    AppendHtmlText(text_, name_);
    text_ += piece(7);
    text_ += counter;
    text_ += piece(8);
  }
  text_ += piece(9);
}

void ReportPage::End(const std::string& date) {
  text_ += piece(10);
  text_ += "Generated On: ";
  text_ += date;
  text_ += piece(11);
}

}  // namespace pv
