#pragma once
// Text helpers shared by the windows: numeric value of a text, digits.

#include <optional>
#include <string>

namespace pv {

// The numeric value of a text: the number at its start (blanks before it skipped), 0 when it does
// not begin with one. "12abc" is 12, "abc" is 0, " -3.5" is -3.5.
double Val(const std::string& text);

// A text that is a number as a whole (blanks around it allowed), or nothing: "7.9", "-4", " 20 ".
// Empty text, letters, "1e", "5x" are not numbers.
std::optional<double> ParseNumber(const std::string& text);

// The same, failing as a run-time failure (std::invalid_argument) when the text is not a number.
double NumberOrFail(const std::string& text);

// Decimal digits padded on the left with zeros to the width ("0000" pattern); wider numbers keep
// all their digits.
std::string ZeroPad(long long n, int width);

}  // namespace pv
