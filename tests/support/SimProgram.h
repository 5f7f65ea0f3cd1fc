#pragma once
// Fixture: a program folder in a fresh temporary folder, a sim runtime on it and a program.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Program.h"
#include "platform/sim/SimRuntime.h"

namespace pv::test {

// A fresh temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool exists(const std::string& path);
void makeFolder(const std::string& path);
// Sets or clears the immutable flag of a file or folder: nothing in it can be changed, created,
// replaced or removed, also by root. False when this file system or user cannot.
bool setImmutable(const std::string& path, bool on);
// A folder in which nothing can be created or replaced, also by root: immutable, or read-only
// for an ordinary user. False when the file system allows neither.
bool setUnwritable(const std::string& path, bool on);
// The system's reason for a write that such a folder stops.
const char* unwritableReason();

class SimProgram : public ::testing::Test {
 protected:
  SimProgram();
  ~SimProgram() override;

  // A file in the program folder.
  std::string inProgram(const std::string& name) const { return folder / name; }
  // Answers the next boxes.
  void answer(MsgResult r) { sim->answer(r); }
  void answerInput(const std::string& text) { sim->answerInput(text); }
  // The last box shown; fails when none was.
  const BoxRecord& lastBox() const;
  void advance(double ms) { sim->advance(ms); }
  // Runs a piece of code as a handler (through the dispatch point), as an event would.
  void run(const std::function<void()>& f) { sim->dispatch(f); }

  TempFolder folder;
  std::unique_ptr<SimRuntime> sim;
  std::unique_ptr<Program> program;
  Module1& m() { return program->module; }
  Forms& forms() { return program->forms; }
  std::vector<std::string> failures;  // what handlers raised
};

}  // namespace pv::test
