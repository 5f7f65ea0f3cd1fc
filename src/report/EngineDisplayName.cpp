#include "report/EngineDisplayName.h"

#include <cctype>

namespace pv {

namespace {

bool StartsWithIgnoringCase(std::string_view s, std::string_view lowerPrefix) {
  if (s.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != lowerPrefix[i]) return false;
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

std::string EngineDisplayName(std::string_view record) {
  std::string name(HostPart(record));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace pv
