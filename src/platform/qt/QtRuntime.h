#pragma once
// The Qt backend: every window model drawn as a top-level widget with its controls as children,
// timers as QTimers, boxes as Qt dialogs, browsers as Qt WebEngine views on one private profile.
// Destroy the program (its windows) before the runtime.

#include <QPointer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime.h"

class QEventLoop;
class QTimer;
class QWidget;
class QWebEngineProfile;

namespace pv {

class FormWidget;
class QtBrowser;
class RendererReaper;

class QtRuntime : public Runtime {
 public:
  QtRuntime();
  ~QtRuntime() override;

  // Before the QApplication is made: the browser engine's flags (no connections of its own)
  // and, when running as root, its sandbox switched off.
  static void prepareProcess();
  // Runs a call from a Qt signal into the models: the end of the program stops there.
  static void guard(const std::function<void()>& f);

  double SecondsSinceMidnight() override;
  std::string ShortDate() override;
  double steadySeconds() override;
  void wait(double seconds) override;
  MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                   const std::string& title, MsgResult defaultButton) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  void End() override;
  std::string programFolder() override;
  void setProgramFolder(std::string folder) { folder_ = std::move(folder); }
  // Runs at End() in place of leaving the process (tests, tools); End() then unwinds the handlers.
  std::function<void()> endHook;
  // For benchmarks that compare with the browsers as they were: every page is made as soon as its
  // view is shown, and no page is given back after its end.
  bool keepFinishedPages = false;

  // The widgets of the models, for grabs and tests (null when there is none).
  QWidget* widgetOf(const Window& w) const;
  QWidget* widgetOf(const Control& c) const;
  QWidget* widgetOf(const Window& w, const std::string& control, int index = -1) const;
  // Twips to pixels at the screen's logical dpi.
  int px(int twips) const;

  void windowLoaded(Window&) override;
  void windowShown(Window&) override;
  void windowToFront(Window&) override;
  void windowHidden(Window&) override;
  void windowUnloaded(Window&) override;
  void windowCaptionChanged(Window&) override;
  void controlAdded(Control&) override;
  void controlRemoved(Control&) override;
  void controlChanged(Control&, Prop) override;
  void timerChanged(Timer&) override;
  std::unique_ptr<BrowserEngine> createBrowser(WebBrowser&) override;

  // For the browsers.
  QWebEngineProfile* profile();
  RendererReaper& reaper();
  void browserMade(const Control& c, QtBrowser* b) { browsers_[&c] = b; }
  void browserGone(const Control& c) { browsers_.erase(&c); }

 private:
  struct TimerSlot {
    QTimer* timer = nullptr;
    std::uint64_t generation = 0;
  };
  void buildControl(Control& c);
  void update(Control& c, QWidget* widget, Prop p);
  void releaseControl(Control& c);
  void placeOnScreen(Window& w, FormWidget& f);
  void reportSize(Window& w, FormWidget& f);
  void releaseBrowsers();

  std::string folder_;
  double dpi_ = 96;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::map<const Window*, QPointer<FormWidget>> forms_;
  std::map<const Control*, QPointer<QWidget>> widgets_;
  std::map<const Control*, TimerSlot> timers_;
  std::map<const Control*, QtBrowser*> browsers_;
  std::vector<QEventLoop*> waits_;
  QPointer<FormWidget> lastActive_;
  QWebEngineProfile* profile_ = nullptr;
  std::unique_ptr<RendererReaper> reaper_;
};

}  // namespace pv
