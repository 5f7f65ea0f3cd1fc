#pragma once
// Upper and lower case of single-byte Windows-1252 text: the one place where the program re-cases
// or compares ignoring case. The letters pair as A-Z/a-z, À-Þ/à-þ (except × and ÷), Š/š, Œ/œ,
// Ž/ž and Ÿ/ÿ; ß and µ have no capital in the code page and stay as they are.

#include <array>
#include <string>
#include <string_view>

namespace pv {

namespace casetables {

constexpr std::array<unsigned char, 256> MakeLower() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c + 0x20);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) t[c] = static_cast<unsigned char>(c + 0x20);
  t[0x8A] = 0x9A;
  t[0x8C] = 0x9C;
  t[0x8E] = 0x9E;
  t[0x9F] = 0xFF;
  return t;
}

constexpr std::array<unsigned char, 256> MakeUpper() {
  constexpr auto lower = MakeLower();
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
  for (int c = 0; c < 256; ++c)
    if (lower[c] != c) t[lower[c]] = static_cast<unsigned char>(c);
  return t;
}

inline constexpr auto kLower = MakeLower();
inline constexpr auto kUpper = MakeUpper();

}  // namespace casetables

inline char LowerChar(char c) {
  return static_cast<char>(casetables::kLower[static_cast<unsigned char>(c)]);
}
inline char UpperChar(char c) {
  return static_cast<char>(casetables::kUpper[static_cast<unsigned char>(c)]);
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
