#pragma once
// Splitting a text read whole into lines: a line ends at CR, and the one character after the CR
// is skipped whatever it is (the LF of CR LF); a last line without CR is not taken. One pass by
// index, linear in the size of the text.

#include <functional>
#include <string>
#include <string_view>

namespace pv {

// Calls take(line) for each line, at most `limit` lines taken. With keepEmpty false, empty lines
// are skipped and do not count toward the limit.
void SplitLines(std::string_view text, long long limit, bool keepEmpty,
                const std::function<void(std::string_view line)>& take);

}  // namespace pv
