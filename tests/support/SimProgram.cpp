#include "support/SimProgram.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Files.h"

namespace pv::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string tmpl = (fs::temp_directory_path() / "pvtest-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

void makeFolder(const std::string& path) { fs::create_directories(path); }

bool setImmutable(const std::string& path, bool on) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

bool setUnwritable(const std::string& path, bool on) {
  if (::geteuid() != 0) return ::chmod(path.c_str(), on ? 0555 : 0755) == 0;
  return setImmutable(path, on);
}

const char* unwritableReason() {
  return ::geteuid() == 0 ? "Operation not permitted" : "Permission denied";
}

SimProgram::SimProgram() {
  sim = std::make_unique<SimRuntime>(folder.path());
  sim->onUnexpectedBox = [](const BoxRecord& b) {
    ADD_FAILURE() << "unexpected box \"" << b.title << "\": " << b.text;
  };
  sim->onFailure = [this](const std::string& what) { failures.push_back(what); };
  program = std::make_unique<Program>(*sim);
}

SimProgram::~SimProgram() {
  Files::setWriteFailure(nullptr);
  Files::setReadFailure(nullptr);
  program.reset();
  EXPECT_EQ(sim->pendingAnswers(), 0u) << "answers prepared for boxes that never came";
}

const BoxRecord& SimProgram::lastBox() const {
  if (sim->boxes.empty()) throw std::runtime_error("no box was shown");
  return sim->boxes.back();
}

}  // namespace pv::test
