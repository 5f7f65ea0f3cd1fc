#include "platform/Case.h"

namespace pv {

namespace {

void mapEach(std::string& s, const std::array<unsigned char, 256>& table) {
  for (char& c : s) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

}  // namespace

std::string LowerCase(std::string s) {
  mapEach(s, CodePage::current().lowerTable());
  return s;
}

std::string UpperCase(std::string s) {
  mapEach(s, CodePage::current().upperTable());
  return s;
}

void MakeFirstUpperRestLower(std::string& s) {
  mapEach(s, CodePage::current().lowerTable());
  if (!s.empty()) s[0] = UpperChar(s[0]);
}

std::string FirstUpperRestLower(std::string s) {
  MakeFirstUpperRestLower(s);
  return s;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  const auto& lower = CodePage::current().lowerTable();
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower[static_cast<unsigned char>(s[i])] != lower[static_cast<unsigned char>(prefix[i])])
      return false;
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

}  // namespace pv
