#pragma once
// Whole-file reading and writing. A write goes to a temporary file beside the target, which is
// then renamed over it: a write that fails leaves the previous file whole.

#include <functional>
#include <string>

namespace pv::Files {

// The file's bytes; throws std::runtime_error when it cannot be read.
std::string ReadWhole(const std::string& path);

// Replaces the file by these bytes; throws std::runtime_error when it cannot be written.
void WriteWhole(const std::string& path, const std::string& bytes);

// A file-name pattern with * and ?, matched ignoring case.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// Tests only: a write to a path for which this answers true fails as a full disk would.
void setWriteFailure(std::function<bool(const std::string& path)> fails);

}  // namespace pv::Files
