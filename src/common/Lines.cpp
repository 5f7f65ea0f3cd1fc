/*
 * Cuts lines at each CR in one pass, calling take as it goes.
 */
#include "common/Lines.h"

namespace pv {

void SplitLines(std::string_view text, long long limit, bool keepEmpty,
                const std::function<void(std::string_view line)>& take) {
  long long taken = 0;
  std::size_t p = 0;
  while (taken < limit && p < text.size()) {
    std::size_t cr = text.find('\r', p);
    if (cr == std::string_view::npos) return;
    if (cr > p || keepEmpty) {
      take(text.substr(p, cr - p));
      ++taken;
    }
    // Skipping CR plus one byte ends the loop when a lone CR closes the text, since p then passes
    // its size.
    p = cr + 2;
  }
}

}  // namespace pv
