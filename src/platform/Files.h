#pragma once
// Whole-file reading and writing. A write goes to the target's temporary file beside it, which is
// then renamed over it: a write that fails, or a program killed while writing, leaves the
// previous file whole. The temporary file has one name per target, so a save cut short leaves at
// most that one file, and the next save of the same target takes it over.

#include <functional>
#include <string>

namespace pv::Files {

// The file's bytes; throws std::runtime_error when it cannot be read.
std::string ReadWhole(const std::string& path);

// Replaces the file by these bytes; throws std::runtime_error when it cannot be written.
void WriteWhole(const std::string& path, const std::string& bytes);

// The name of the temporary file of a target: "a0.dat" has "a0.dat.tmp". Not hidden, so that
// whatever removes a project's files removes it too.
std::string TemporaryFileOf(const std::string& path);

// A file-name pattern with * and ?, matched ignoring case.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// Tests only: a write to a path for which this answers true fails as a full disk would.
void setWriteFailure(std::function<bool(const std::string& path)> fails);

}  // namespace pv::Files
