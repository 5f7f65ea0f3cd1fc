#pragma once
// The headless backend for tests: a virtual clock, scripted message and input boxes with a record
// of every box shown, and recorded browsers.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace pv {

class SimBrowser;

struct BoxRecord {
  std::string text, title;
  MsgButtons buttons = MsgButtons::OK;
  MsgIcon icon = MsgIcon::None;
  MsgResult defaultButton = MsgResult::OK;
  bool input = false;      // an input box
  std::string answer;      // what was answered ("Yes", "No", "OK", "Cancel" or the typed text)
  bool expected = true;    // false when the script held no answer for it
};

class SimRuntime : public Runtime {
 public:
  // The virtual clock starts at this time of day (seconds since midnight).
  explicit SimRuntime(std::string programFolder, double startSecondsSinceMidnight = 10 * 3600.0);
  ~SimRuntime() override;

  // ---- virtual time ----
  double now() const { return now_; }  // seconds since the start of the run
  // Runs every due timer tick and scheduled event in time order for ms milliseconds.
  void advance(double ms);
  // Schedules an action (dispatched like a user's event) ms milliseconds from now.
  void after(double ms, std::function<void()> action);

  // ---- boxes ----
  // Answers for the next boxes, in order; a box with no answer left is recorded as unexpected.
  void answer(MsgResult r);
  void answerInput(std::string text);  // an input box: the typed text ("" is Cancel)
  std::vector<BoxRecord> boxes;
  std::size_t pendingAnswers() const { return answers_.size(); }
  std::function<void(const BoxRecord&)> onUnexpectedBox;
  // How long each box stays open before it is answered, in virtual milliseconds: timers and
  // events run meanwhile, as they do under a modal box.
  double boxOpenMs = 0;

  // ---- windows ----
  // The visible windows from the back to the front; the front one is the active window.
  const std::vector<const Window*>& stacking() const { return stacking_; }
  const Window* front() const { return stacking_.empty() ? nullptr : stacking_.back(); }
  // User input: a click on a window's frame brings it to the front.
  void activate(const Window& w);

  // ---- browsers ----
  const std::vector<SimBrowser*>& browsers() const { return browsers_; }
  // Called at every navigation; may schedule the browser's events (e.g. complete after 200 ms).
  std::function<void(SimBrowser&, const std::string& url)> responder;
  // Addresses refused at once for good (the call fails), besides those the browser engine
  // refuses by itself: a host that holds a blank or a control character.
  std::function<bool(const std::string& url)> refuses;
  // Addresses that the browser cannot take at the moment (the call fails; another try may not).
  std::function<bool(const std::string& url)> fails;
  std::vector<std::pair<int, std::string>> navigations;  // (browser index, url) in order

  // ---- Runtime ----
  double SecondsSinceMidnight() override;
  std::string ShortDate() override { return shortDate; }
  double steadySeconds() override { return now_; }
  void wait(double seconds) override;
  MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                   const std::string& title, MsgResult defaultButton) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  void End() override;
  std::string programFolder() override { return folder_; }
  void windowToFront(Window&) override;
  void windowHidden(Window&) override;
  void windowUnloaded(Window&) override;
  void timerChanged(Timer&) override;
  std::unique_ptr<BrowserEngine> createBrowser(WebBrowser&) override;

  std::string shortDate = "12/15/2026";
  bool endCalled = false;

 private:
  friend class SimBrowser;
  struct Due {
    std::uint64_t generation;
    double at;
    std::uint64_t seq;
  };
  void runUntil(double deadline);
  void holdBoxOpen();
  void raise(const Window& w);
  void drop(const Window& w);
  void forget(SimBrowser* b);

  std::string folder_;
  double start_;
  double now_ = 0;
  std::deque<std::string> answers_;
  std::map<Timer*, Due> timers_;
  std::multimap<std::pair<double, std::uint64_t>, std::function<void()>> events_;
  std::uint64_t seq_ = 0;
  std::vector<SimBrowser*> browsers_;
  std::vector<const Window*> stacking_;
};

// A recorded browser: keeps its navigations; the test raises its events.
class SimBrowser : public BrowserEngine {
 public:
  SimBrowser(SimRuntime& rt, WebBrowser& control);
  ~SimBrowser() override;
  void navigate(const std::string& url) override;
  void stop() override { ++stops; }
  WebBrowser& control() { return control_; }
  int index() const { return control_.index(); }
  std::vector<std::string> urls;
  int stops = 0;
  void complete() { control_.raiseDocumentComplete(); }
  void error() { control_.raiseNavigateError(); }
  void progress(int p, int max) { control_.raiseProgressChange(p, max); }
  // The renderer of the page on show ended (a browser whose pages are seen).
  void rendererEnded(RendererEnd end) { control_.raiseRendererEnded(end); }

 private:
  SimRuntime& rt_;
  WebBrowser& control_;
};

}  // namespace pv
