#include "report/EngineDisplayName.h"

#include "platform/Case.h"

namespace pv {

namespace {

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
  MakeFirstUpperRestLower(name);
}

std::string EngineDisplayName(std::string_view record) {
  std::string name;
  EngineDisplayName(record, name);
  return name;
}

}  // namespace pv
