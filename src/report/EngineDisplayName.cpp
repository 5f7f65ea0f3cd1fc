#include "report/EngineDisplayName.h"

namespace pv {

namespace {

// ASCII letters only, as the program's case helpers re-case them; inline, as this runs for
// every row of a report.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view lowerPrefix) {
  if (s.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (Lower(s[i]) != lowerPrefix[i]) return false;
  return true;
}

std::string_view HostPart(std::string_view r) {
  // Search URLs of today begin with "https://": they are treated like their "http://" twins.
  if (StartsWithIgnoringCase(r, "http://www."))
    r.remove_prefix(11);
  else if (StartsWithIgnoringCase(r, "https://www."))
    r.remove_prefix(12);
  if (r.starts_with("www.")) r.remove_prefix(4);
  if (r.starts_with("http://"))
    r.remove_prefix(7);
  else if (r.starts_with("https://"))
    r.remove_prefix(8);
  return r.substr(0, r.find('/'));
}

}  // namespace

void EngineDisplayName(std::string_view record, std::string& name) {
  name.assign(HostPart(record));
  for (char& c : name) c = Lower(c);
  if (!name.empty()) name[0] = Upper(name[0]);
}

std::string EngineDisplayName(std::string_view record) {
  std::string name;
  EngineDisplayName(record, name);
  return name;
}

}  // namespace pv
