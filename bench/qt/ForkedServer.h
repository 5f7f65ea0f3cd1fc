#pragma once
// A server on 127.0.0.1 in a process of its own, as a real search engine is: its work is not
// the program's, and its figures come back through shared memory. Make it before any thread of
// this process starts.

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "ProcessTree.h"

namespace pv::bench {

// Shared holds the figures, an std::atomic<int> port among them, which serve() sets once it
// listens; serve() then runs the child's event loop.
template <class Shared>
class ForkedServer {
 public:
  explicit ForkedServer(const std::function<void(Shared&)>& serve) {
    void* m =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::runtime_error("no shared memory for the server");
    shared_ = new (m) Shared{};
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("the server did not start");
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      int argc = 1;
      char name[] = "search-engine";
      char* argv[] = {name, nullptr};
      QCoreApplication app(argc, argv);
      serve(*shared_);
      app.exec();
      _exit(0);
    }
    ProcessTree::leaveOut(pid_);
    while (shared_->port.load() == 0) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_)
        throw std::runtime_error("the server ended before it listened");
      usleep(1000);
    }
  }
  ~ForkedServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    munmap(shared_, sizeof(Shared));
  }
  ForkedServer(const ForkedServer&) = delete;
  ForkedServer& operator=(const ForkedServer&) = delete;

  const Shared& figures() const { return *shared_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(shared_->port.load()) + path;
  }

 private:
  Shared* shared_ = nullptr;
  pid_t pid_ = -1;
};

}  // namespace pv::bench
