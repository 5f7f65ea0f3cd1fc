#include "common/Module1.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "common/Text.h"
#include "platform/Case.h"
#include "platform/Files.h"

namespace pv {

namespace fs = std::filesystem;

Module1::Module1(Runtime& runtime) : rt(runtime), state_(0x9E3779B97F4A7C15ULL) {}

std::string Module1::QueryCountText() const {
  return QueryCount ? std::to_string(*QueryCount) : std::string();
}

void Module1::ShowHelp(const std::string& msg) {
  rt.MsgBox(msg, MsgButtons::OK, MsgIcon::Information, "Help", MsgResult::OK);
}

bool Module1::FileExists(const std::string& path) const {
  // Ordinary files only: folders and hidden files (a name beginning with ".") are not found.
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name[0] == '.') return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode);
}

long long Module1::RandomUpTo(double n) {
  // Mix the clock into the state (no restart of the sequence), then step a splitmix64 generator.
  double clock = rt.SecondsSinceMidnight();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &clock, sizeof bits);
  state_ ^= bits * 0xBF58476D1CE4E5B9ULL;
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  float r = static_cast<float>(z >> 40) * (1.0f / 16777216.0f);  // 0 <= r < 1, single precision
  return static_cast<long long>(std::floor(n * static_cast<double>(r) + 1.0));
}

long long Module1::RandomUpTo(const std::string& n) { return RandomUpTo(Val(n)); }

void Module1::Pause(double seconds) {
  if (!(seconds > 0)) return;
  rt.wait(seconds);
}

void Module1::Pause(const std::string& seconds) { Pause(Val(seconds)); }

void Module1::ConfirmExit(bool& cancel) {
  MsgResult r = rt.MsgBox("Are you wish you wish to exit?", MsgButtons::YesNo, MsgIcon::None,
                          "Exit This Software?", MsgResult::Yes);
  if (r == MsgResult::Yes) {
    rt.End();
    return;
  }
  cancel = true;
}

std::string Module1::ProgramFolder() const { return rt.programFolder(); }

std::string Module1::ProjectFolder() const { return ProjectFolderOf(ProjectName); }

std::string Module1::ProjectFolderOf(const std::string& name) const {
  std::string base = rt.programFolder();
  // Only a plain folder name designates a project folder inside the program folder.
  bool plain = !name.empty() && name != "." && name != ".." &&
               name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
               name.find('\0') == std::string::npos;
  if (!plain) throw std::invalid_argument("not a project name: " + name);
  // The system's names are UTF-8; a folder that an older version named in single bytes keeps
  // them.
  const CodePage& page = CodePage::current();
  const std::string own = page.toFileName(name);
  std::error_code ec;
  for (const std::string& n : {own, name})
    if (fs::is_directory(base + "/" + n, ec)) return base + "/" + n;
  // Else the folder shown by that name (also with '?' for a character the code page lacks), or
  // one shown so ignoring case: the first in byte order.
  std::string exact, ignoringCase;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    std::string shown = page.fromFileName(n);
    if (!EqualsIgnoringCase(shown, name)) continue;
    std::error_code ec2;
    if (!it->is_directory(ec2)) continue;
    std::string& best = shown == name ? exact : ignoringCase;
    if (best.empty() || n < best) best = n;
  }
  if (!exact.empty()) return base + "/" + exact;
  return base + "/" + (ignoringCase.empty() ? own : ignoringCase);
}

std::string Module1::ShownName(const std::string& path) {
  return CodePage::current().fromFileName(fs::path(path).filename().string());
}

std::string Module1::ProjectFile(const std::string& name) const {
  return ProjectFolder() + "/" + name;
}

void Module1::tellAndRethrow(const std::string& path, const char* done,
                             const std::string& reason) {
  rt.MsgBox(ShownName(path) + " could not be " + done + ": " + reason, MsgButtons::OK, MsgIcon::Critical,
            ProgramTitle, MsgResult::OK);
  throw;
}

void Module1::SaveFile(const std::string& path, const std::string& bytes) {
  try {
    Files::WriteWhole(path, bytes);
  } catch (const Files::SaveError& e) {
    tellAndRethrow(path, "saved", e.reason());
  }
}

void Module1::LoadUserFile(RichText& reader, const std::string& path) {
  try {
    reader.LoadFile(path);
  } catch (const Files::ReadError& e) {
    tellAndRethrow(path, "read", e.reason());
  }
}

bool Module1::LoadUserFileIfThere(RichText& reader, const std::string& path) {
  try {
    if (!FileExists(path)) {
      Files::RequireFindable(path);
      return false;
    }
    reader.LoadFile(path);
    return true;
  } catch (const Files::NotAFile&) {
    return false;
  } catch (const Files::ReadError& e) {
    tellAndRethrow(path, "read", e.reason());
  }
}

}  // namespace pv
