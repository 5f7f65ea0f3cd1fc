#pragma once
// The name the report gives a search engine: the host part of its search URL, re-cased.

#include <string>
#include <string_view>

namespace pv {

// "http://www.Example.com/search?q=" gives "Example.com". A leading "http://www." or
// "https://www." goes in any case; then a leading "www." and then "http://" or "https://" go
// only in lower case; then what stands before the first "/" is kept, first letter upper case and
// the rest lower case. An empty record gives an empty name.
std::string EngineDisplayName(std::string_view record);
// The same into a buffer that the caller keeps, so that a long run of names allocates nothing.
void EngineDisplayName(std::string_view record, std::string& name);

}  // namespace pv
