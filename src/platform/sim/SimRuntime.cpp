/*
 * Runs the program headlessly on a virtual clock: after() and timerChanged queue due items, and
 * runUntil keeps taking the earliest one and moving now_ to it. wait, advance and every box go
 * through runUntil, so timers and events fire during pauses and while a box is open. Boxes draw
 * their scripted answers from one shared queue.
 */
#include "platform/sim/SimRuntime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pv {

namespace {
const char* resultName(MsgResult r) {
  switch (r) {
    case MsgResult::OK: return "OK";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
  }
  return "?";
}
}  // namespace

SimRuntime::SimRuntime(std::string programFolder, double startSecondsSinceMidnight)
    : folder_(std::move(programFolder)), start_(startSecondsSinceMidnight) {}

SimRuntime::~SimRuntime() = default;

// Wraps at midnight: a start of 36000 s plus 50400 s of run time gives 0.
double SimRuntime::SecondsSinceMidnight() { return std::fmod(start_ + now_, 86400.0); }

void SimRuntime::after(double ms, std::function<void()> action) {
  // seq_ makes each key unique and orders events due at the same time by when they were queued.
  events_.emplace(std::make_pair(now_ + ms / 1000.0, seq_++), std::move(action));
}

void SimRuntime::advance(double ms) {
  try {
    runUntil(now_ + ms / 1000.0);
  } catch (const ProgramEnded&) {
  }
}

void SimRuntime::runUntil(double deadline) {
  constexpr double eps = 1e-9;
  while (!ended()) {
    // The earliest due item: a timer tick or a scheduled event; ties go to the earlier one queued.
    Timer* timer = nullptr;
    double timerAt = 0;
    std::uint64_t timerSeq = 0;
    for (auto& [t, due] : timers_)
      if (!timer || due.at < timerAt - eps || (due.at <= timerAt + eps && due.seq < timerSeq)) {
        timer = t;
        timerAt = due.at;
        timerSeq = due.seq;
      }
    bool haveEvent = !events_.empty();
    double eventAt = haveEvent ? events_.begin()->first.first : 0;
    // A timer due at the same time as the earliest event, within eps, runs before it.
    bool takeTimer = timer && (!haveEvent || timerAt <= eventAt + eps);
    double at = takeTimer ? timerAt : eventAt;
    if ((!timer && !haveEvent) || at > deadline + eps) break;
    // The clock never moves back: an item already overdue runs at the current time.
    if (at > now_) now_ = at;
    if (takeTimer) {
      Due& due = timers_[timer];
      // The next tick is stepped from the old due time, not from now_, so ticks keep their
      // spacing; the fresh seq puts it behind items already queued for that time.
      due.at += timer->interval() / 1000.0;
      due.seq = seq_++;
      timer->tick();
    } else {
      // Taken out before it runs, so the action can queue events or End can clear the map without
      // touching this entry.
      auto action = std::move(events_.begin()->second);
      events_.erase(events_.begin());
      dispatch(action);
    }
  }
  // Ending during the run throws ProgramEnded out of wait or the box, so the waiting handler stops
  // there; advance catches it.
  if (ended()) throw ProgramEnded{};
  // With nothing left due, the clock lands exactly on the deadline.
  if (deadline > now_) now_ = deadline;
}

void SimRuntime::wait(double seconds) {
  if (ended()) throw ProgramEnded{};
  if (seconds <= 0) return;
  runUntil(now_ + seconds);
}

void SimRuntime::holdBoxOpen() {
  // With the default of 0 the box is answered at once and nothing runs meanwhile.
  if (boxOpenMs > 0) runUntil(now_ + boxOpenMs / 1000.0);
}

void SimRuntime::answer(MsgResult r) { answers_.push_back(resultName(r)); }
// Input answers carry a leading marker byte, which is how both box kinds tell the two apart in the
// one queue.
void SimRuntime::answerInput(std::string text) { answers_.push_back("\x01" + text); }

MsgResult SimRuntime::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                             const std::string& title, MsgResult defaultButton) {
  if (ended()) throw ProgramEnded{};
  BoxRecord rec{text, title, buttons, icon, defaultButton, false, {}, true};
  MsgResult result = defaultButton;
  // A next answer of the other kind is left queued; this box takes its default and is marked
  // unexpected.
  if (answers_.empty() || answers_.front().rfind("\x01", 0) == 0) {
    rec.expected = false;
    rec.answer = resultName(defaultButton);
  } else {
    rec.answer = answers_.front();
    answers_.pop_front();
    for (MsgResult r : {MsgResult::OK, MsgResult::Cancel, MsgResult::Yes, MsgResult::No})
      if (rec.answer == resultName(r)) result = r;
  }
  boxes.push_back(rec);
  if (!rec.expected && onUnexpectedBox) onUnexpectedBox(rec);
  holdBoxOpen();
  return result;
}

std::string SimRuntime::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
  if (ended()) throw ProgramEnded{};
  BoxRecord rec{prompt, title, MsgButtons::OKCancel, MsgIcon::None, MsgResult::OK, true, {}, true};
  std::string result;
  if (answers_.empty() || answers_.front().rfind("\x01", 0) != 0) {
    rec.expected = false;
    result = defaultText;
  } else {
    result = answers_.front().substr(1);
    answers_.pop_front();
  }
  rec.answer = result;
  boxes.push_back(rec);
  if (!rec.expected && onUnexpectedBox) onUnexpectedBox(rec);
  holdBoxOpen();
  return result;
}

void SimRuntime::End() {
  endCalled = true;
  markEnded();
  timers_.clear();
  events_.clear();
  throw ProgramEnded{};
}

void SimRuntime::activate(const Window& w) {
  if (w.visible()) raise(w);
}

void SimRuntime::raise(const Window& w) {
  drop(w);
  stacking_.push_back(&w);
}

void SimRuntime::drop(const Window& w) {
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), &w), stacking_.end());
}

void SimRuntime::windowToFront(Window& w) { raise(w); }
void SimRuntime::windowHidden(Window& w) { drop(w); }

void SimRuntime::windowUnloaded(Window& w) {
  drop(w);
  // Its timers lose their due entries, so no later tick reaches them.
  for (Control* c : w.controls())
    if (c->kind() == ControlKind::Timer) timers_.erase(static_cast<Timer*>(c));
}

void SimRuntime::timerChanged(Timer& t) {
  if (t.timerEnabled() && t.interval() > 0 && t.window().loaded()) {
    auto it = timers_.find(&t);
    // An unchanged generation keeps the due time; a new one restarts it: interval 1000 at now_ 2.5
    // gives a first tick at 3.5.
    if (it == timers_.end() || it->second.generation != t.generation())
      timers_[&t] = Due{t.generation(), now_ + t.interval() / 1000.0, seq_++};
  } else {
    timers_.erase(&t);
  }
}

std::unique_ptr<BrowserEngine> SimRuntime::createBrowser(WebBrowser& w) {
  return std::make_unique<SimBrowser>(*this, w);
}

void SimRuntime::forget(SimBrowser* b) {
  browsers_.erase(std::remove(browsers_.begin(), browsers_.end(), b), browsers_.end());
}

SimBrowser::SimBrowser(SimRuntime& rt, WebBrowser& control) : rt_(rt), control_(control) {
  rt_.browsers_.push_back(this);
}

SimBrowser::~SimBrowser() { rt_.forget(this); }

namespace {

// What the browser engine rejects in any address: a host name with a blank or a control
// character in it.
bool hostIsMalformed(const std::string& url) {
  std::size_t start = url.find("://");
  if (start == std::string::npos) return false;
  start += 3;
  std::size_t end = url.find_first_of("/?#", start);
  for (std::size_t i = start; i < std::min(end, url.size()); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c <= ' ' || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

void SimBrowser::navigate(const std::string& url) {
  if (hostIsMalformed(url) || (rt_.refuses && rt_.refuses(url))) throw AddressRefused(url);
  if (rt_.fails && rt_.fails(url)) throw std::runtime_error("cannot load now: " + url);
  urls.push_back(url);
  rt_.navigations.emplace_back(control_.index(), url);
  if (rt_.responder) rt_.responder(*this, url);
}

}  // namespace pv
