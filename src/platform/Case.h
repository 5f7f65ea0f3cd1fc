#pragma once
// Upper and lower case of text in the code page in use: the one place where the program re-cases
// or compares ignoring case. Letters pair both ways only (in Windows-1252 A-Z/a-z, À-Þ/à-þ but
// × and ÷, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ; ß and µ have no capital there and stay as they are).

#include <string>
#include <string_view>

#include "platform/CodePage.h"

namespace pv {

inline char LowerChar(char c) {
  return static_cast<char>(CodePage::current().lower(static_cast<unsigned char>(c)));
}
inline char UpperChar(char c) {
  return static_cast<char>(CodePage::current().upper(static_cast<unsigned char>(c)));
}

std::string LowerCase(std::string s);
std::string UpperCase(std::string s);
// First character upper case, every other lower case.
std::string FirstUpperRestLower(std::string s);
// The same in place, for callers that keep a buffer.
void MakeFirstUpperRestLower(std::string& s);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix);

}  // namespace pv
