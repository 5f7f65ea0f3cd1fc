#include "platform/Case.h"

namespace pv {

std::string LowerCase(std::string s) {
  for (char& c : s) c = LowerChar(c);
  return s;
}

std::string UpperCase(std::string s) {
  for (char& c : s) c = UpperChar(c);
  return s;
}

void MakeFirstUpperRestLower(std::string& s) {
  for (char& c : s) c = LowerChar(c);
  if (!s.empty()) s[0] = UpperChar(s[0]);
}

std::string FirstUpperRestLower(std::string s) {
  MakeFirstUpperRestLower(s);
  return s;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (LowerChar(s[i]) != LowerChar(prefix[i])) return false;
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

}  // namespace pv
