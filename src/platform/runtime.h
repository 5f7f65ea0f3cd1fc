#pragma once
// The runtime: clock, the one dispatch point of every handler, timers, message and input boxes,
// ending the program, the program folder, and the backend's view of windows and controls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"

namespace pv {

enum class MsgButtons { OK, YesNo, OKCancel };
enum class MsgIcon { None, Information, Critical, Question, Exclamation };
enum class MsgResult { OK, Cancel, Yes, No };

// Thrown through the handlers once the program has ended, so that nothing after End() runs.
struct ProgramEnded {};

// One browser instance behind a WebBrowser control.
class BrowserEngine {
 public:
  virtual ~BrowserEngine() = default;
  // Starts loading; throws AddressRefused when the address is refused at once for what it is,
  // anything else when this browser cannot take a load now.
  virtual void navigate(const std::string& url) = 0;
  // Gives up the navigation under way, if any: nothing more of it is reported or goes on.
  virtual void stop() {}
  virtual void placeChanged() {}
  virtual void visibilityChanged() {}
};

class Runtime {
 public:
  virtual ~Runtime();

  // Clock. Seconds since midnight (with fractions), like the toolkit's Timer function.
  virtual double SecondsSinceMidnight() = 0;
  // The current date in the system's short-date form.
  virtual std::string ShortDate() = 0;
  // A steady clock in seconds, for pauses.
  virtual double steadySeconds() = 0;

  // The one dispatch point: runs a handler, contains its failure, drops everything after End().
  void dispatch(const std::function<void()>& handler);
  bool ended() const { return ended_; }
  int dispatchDepth() const { return depth_; }
  // Called with the message of every failure a handler raised (none by default: there is no log).
  std::function<void(const std::string&)> onFailure;
  // Run whenever the outermost handler has returned (windows retired meanwhile are freed then).
  std::vector<std::function<void()>> idleHooks;

  // Waits while events keep running; returns once the time has elapsed. Never spins.
  virtual void wait(double seconds) = 0;

  virtual MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                           const std::string& title, MsgResult defaultButton) = 0;
  // Returns the answer; Cancel gives the empty text.
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText) = 0;

  // Ends the program at once: no handler runs after it.
  virtual void End() = 0;

  // The program's own folder (no trailing separator).
  virtual std::string programFolder() = 0;

  // Backend view of the models.
  virtual void windowLoaded(Window&) {}
  virtual void windowShown(Window&) {}
  // At every showing, after windowShown for a window that was hidden: on top, and active.
  virtual void windowToFront(Window&) {}
  virtual void windowHidden(Window&) {}
  virtual void windowUnloaded(Window&) {}
  virtual void windowCaptionChanged(Window&) {}
  virtual void controlAdded(Control&) {}
  virtual void controlRemoved(Control&) {}
  virtual void controlChanged(Control&, Prop) {}
  virtual void timerChanged(Timer&) {}
  virtual std::unique_ptr<BrowserEngine> createBrowser(WebBrowser&) = 0;

 protected:
  void markEnded() { ended_ = true; }

 private:
  bool ended_ = false;
  int depth_ = 0;
};

}  // namespace pv
