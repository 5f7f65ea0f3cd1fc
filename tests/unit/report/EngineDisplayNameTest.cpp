#include <gtest/gtest.h>

#include "report/EngineDisplayName.h"

namespace pv {
namespace {

TEST(EngineDisplayName, NamesAnEngineByItsHost) {
  struct Case {
    const char *record, *name;
  } cases[] = {
      {"http://www.example.com/search?q=", "Example.com"},
      {"HTTP://WWW.Example.COM/search?q=", "Example.com"},
      {"hTtP://wWw.example.com/", "Example.com"},
      // "www." alone goes only in lower case.
      {"www.example.com/find?", "Example.com"},
      {"WWW.example.com/find?", "Www.example.com"},
      {"http://example.com/q=", "Example.com"},
      {"http://www.www.example.com/", "Example.com"},
      // "http://" alone goes only in lower case: otherwise the name is the scheme.
      {"Http://example.com/q=", "Http:"},
      {"ftp://example.com/q=", "Ftp:"},
      // Secure twins of the above.
      {"https://www.example.com/search?q=", "Example.com"},
      {"HTTPS://WWW.example.com/search?q=", "Example.com"},
      {"https://example.com/search?q=", "Example.com"},
      {"Https://example.com/search?q=", "Https:"},
      {"Https://Www.example.com/", "Example.com"},
      // Letters of the code page re-case too: "école" is "École".
      {"http://www.\xE9" "cole.fr/", "\xC9" "cole.fr"},
      {"http://www.\x9C" "UVRE.FR/?q=", "\x8C" "uvre.fr"},
      // No "/": the whole remainder.
      {"http://www.example.com", "Example.com"},
      {"search.example.org?q=", "Search.example.org?q="},
      {"", ""},
      {"http://www.", ""},
      {"HTTP://WWW./x", ""},
      {"/search", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EngineDisplayName(c.record), c.name) << c.record;
}

}  // namespace
}  // namespace pv
