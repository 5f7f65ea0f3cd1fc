#pragma once
// What the windows share: the three module variables and the shared procedures.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime.h"

namespace pv {

class Module1 {
 public:
  explicit Module1(Runtime& rt);

  // The current project's name: the name of its folder under the program folder (empty: none).
  std::string ProjectName;
  // The caption of every window, set once at start.
  std::string ProgramTitle;
  // Queries moved to the ready queue in this run; nothing until the first one.
  std::optional<std::int64_t> QueryCount;
  // QueryCount as decimal text, empty while it holds nothing.
  std::string QueryCountText() const;

  // An information box titled "Help" with one OK button.
  void ShowHelp(const std::string& msg);
  // True when an ordinary, not hidden file exists at the path; false for anything else.
  bool FileExists(const std::string& path) const;
  // A pseudo-random whole number from 1 to n (see the rules for 0, texts and negatives).
  long long RandomUpTo(double n);
  long long RandomUpTo(const std::string& n);
  // Waits that many seconds while events keep running; 0 or less returns at once.
  void Pause(double seconds);
  void Pause(const std::string& seconds);
  // The close handler of the six main windows: asks, and ends the program on Yes.
  void ConfirmExit(bool& cancel);

  // The program folder, and the folder of the current project inside it: the subfolder whose
  // name equals ProjectName ignoring case (an exact match first), or the name as it stands.
  std::string ProgramFolder() const;
  std::string ProjectFolder() const;
  // The folder that a project name designates, by the same rule; throws for a name that is not
  // one plain folder name.
  std::string ProjectFolderOf(const std::string& name) const;
  // The last name of a path as the windows show it: the system's UTF-8 in the code page.
  static std::string ShownName(const std::string& path);
  // A file of the current project ("dom.dat", "a3.dat").
  std::string ProjectFile(const std::string& name) const;
  // Writes one of the user's files whole. A failure is shown in a box that names the file and
  // the system's reason, then raised on, so that the handler stops where it is.
  void SaveFile(const std::string& path, const std::string& bytes);
  // Loads one of the user's files into a reader, failing as SaveFile does ("could not be read").
  void LoadUserFile(RichText& reader, const std::string& path);
  // Loads one of the user's files into a reader when a plain file stands there, and answers
  // whether one did. Anything else there (nothing, a folder, a pipe, a device, also one that
  // took the file's place meanwhile) is no file: the reader stays as it was, and nothing waits
  // on it. A file that is there but cannot be read, or whose presence cannot be found out (its
  // folder may not be entered), fails as LoadUserFile does.
  bool LoadUserFileIfThere(RichText& reader, const std::string& path);

  Runtime& rt;

 private:
  // Tells a failed read or write of a user's file, then raises it on.
  [[noreturn]] void tellAndRethrow(const std::string& path, const char* done,
                                   const std::string& reason);
  std::uint64_t state_;
};

}  // namespace pv
