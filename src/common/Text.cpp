#include "common/Text.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace pv {

namespace {

// Length of the longest plain decimal number at s[i...] (sign, digits, point, digits, exponent).
std::size_t numberLength(const std::string& s, std::size_t i) {
  std::size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  std::size_t digits = 0;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++digits;
  if (j < s.size() && s[j] == '.') {
    ++j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++digits;
  }
  if (digits == 0) return 0;
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    std::size_t expDigits = 0;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++expDigits;
    if (expDigits > 0) j = k;
  }
  return j - i;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

double Val(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  std::size_t n = numberLength(text, i);
  if (n == 0) return 0;
  return std::strtod(text.substr(i, n).c_str(), nullptr);
}

std::optional<double> ParseNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  std::size_t n = numberLength(text, i);
  if (n == 0) return std::nullopt;
  std::size_t j = i + n;
  while (j < text.size() && blank(text[j])) ++j;
  if (j != text.size()) return std::nullopt;
  return std::strtod(text.substr(i, n).c_str(), nullptr);
}

double NumberOrFail(const std::string& text) {
  auto v = ParseNumber(text);
  if (!v) throw std::invalid_argument("type mismatch: \"" + text + "\" is not a number");
  return *v;
}

std::string ZeroPad(long long n, int width) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}

}  // namespace pv
