/*
 * Runs each handler at one point: nesting depth lets ProgramEnded unwind every level, other
 * failures reach onFailure, and idle hooks follow the outermost return unless ended.
 */
#include "platform/runtime.h"

#include <exception>

namespace pv {

Runtime::~Runtime() = default;

void Runtime::dispatch(const std::function<void()>& handler) {
  if (ended_) {
    // Nested calls after End() throw, so the outer handlers stop too.
    if (depth_ > 0) throw ProgramEnded{};
    return;
  }
  ++depth_;
  struct Depth {
    int& d;
    ~Depth() { --d; }
  };
  {
    Depth guard{depth_};
    try {
      handler();
    } catch (const ProgramEnded&) {
      // Unwinds every handler under way; the outermost dispatch swallows it.
      if (depth_ > 1) throw;
    } catch (const std::exception& e) {
      if (onFailure) onFailure(e.what());
    } catch (...) {
      if (onFailure) onFailure("unknown failure");
    }
  }
  if (depth_ == 0 && !ended_)
    for (auto& hook : idleHooks) hook();
}

}  // namespace pv
