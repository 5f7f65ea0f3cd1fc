/*
 * Keeps a window's controls and their state in memory and reports each change to the Runtime only
 * while the owning window is loaded. Setters called by the program raise their events directly.
 * Actions that stand for the user (click, type, select) first check that the control is reachable
 * and then run their handlers through runtime().dispatch. Window's Load, Show, Hide and Unload
 * tell the runtime about the window and its timers, in that order, before or after the form's
 * handlers as each method requires. Folder and file lists read the disk through std::filesystem,
 * filtered and sorted by name without regard to case.
 */
#include "platform/forms.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Case.h"
#include "platform/Files.h"
#include "platform/runtime.h"

namespace pv {

namespace fs = std::filesystem;

namespace {

// Frame of a default window in twips (borders and title bar), until the backend tells better.
constexpr int kFrameWidth = 120;
// The outer size is the client size plus this frame: a 4800 x 3600 client area starts at 4920 x
// 4065.
constexpr int kFrameHeight = 465;

void checkIndex(int i, std::size_t count) {
  // Rejects negative indexes and an index equal to the count, so List(0) on an empty list throws.
  if (i < 0 || static_cast<std::size_t>(i) >= count)
    throw std::out_of_range("invalid list index " + std::to_string(i));
}

}  // namespace

// ---- Control ----

Control::Control(Window& owner, std::string name, ControlKind kind, Rect place)
    : owner_(owner), name_(std::move(name)), kind_(kind), place_(place) {
  // Only adds the control to the owner's list; the runtime hears of a new control through
  // Window::controlMade.
  owner_.addControl(*this);
}

Control::~Control() { owner_.removeControl(*this); }

Runtime& Control::runtime() const { return owner_.runtime(); }

void Control::changed(Prop p) {
  // Before the window is loaded nothing is reported, and a setter only changes the field.
  if (owner_.loaded()) owner_.runtime().controlChanged(*this, p);
}

void Control::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  changed(Prop::Visible);
}

void Control::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  changed(Prop::Enabled);
}

// Unlike most setters, the geometry setters report even when the value is unchanged.
void Control::setPlace(Rect r) {
  place_ = r;
  changed(Prop::Geometry);
}

void Control::setWidth(int w) {
  place_.width = w;
  changed(Prop::Geometry);
}

void Control::setHeight(int h) {
  place_.height = h;
  changed(Prop::Geometry);
}

void Control::setMousePointer(Pointer p) {
  if (pointer_ == p) return;
  pointer_ = p;
  changed(Prop::Pointer);
}

// A user action needs the window to be visible and the control to be both visible and enabled;
// otherwise it is ignored.
bool Control::reachable() const { return owner_.visible() && visible_ && enabled_; }

// ---- Label, Picture, CommandButton ----

Label::Label(Window& w, std::string name, Rect place, std::string caption, Font font)
    : Control(w, std::move(name), ControlKind::Label, place),
      caption_(std::move(caption)),
      font_(font) {}

void Label::setCaption(std::string c) {
  if (caption_ == c) return;
  caption_ = std::move(c);
  changed(Prop::Caption);
}

void Label::click() {
  // Click is tested inside the dispatch, so a handler that is set or cleared before the dispatch
  // runs is the one that counts.
  if (reachable()) runtime().dispatch([this] { if (Click) Click(); });
}

Picture::Picture(Window& w, std::string name, Rect place, std::string picture)
    : Control(w, std::move(name), ControlKind::Picture, place), picture_(std::move(picture)) {}

void Picture::setPicture(std::string p) {
  picture_ = std::move(p);
  changed(Prop::Picture);
}

void Picture::click() {
  if (reachable()) runtime().dispatch([this] { if (Click) Click(); });
}

CommandButton::CommandButton(Window& w, std::string name, Rect place, std::string caption)
    : Control(w, std::move(name), ControlKind::CommandButton, place), caption_(std::move(caption)) {}

void CommandButton::click() {
  if (reachable()) runtime().dispatch([this] { if (Click) Click(); });
}

// ---- TextBox ----

TextBox::TextBox(Window& w, std::string name, Rect place, std::string text, bool multiLine)
    : Control(w, std::move(name), ControlKind::TextBox, place),
      text_(std::move(text)),
      multiLine_(multiLine) {}

void TextBox::setText(std::string t) {
  if (text_ == t) return;
  text_ = std::move(t);
  changed(Prop::Text);
  // A programmatic change raises Change directly, not through dispatch as edit and userChanged do.
  if (Change) Change();
}

void TextBox::type(const std::string& chars) {
  for (char ch : chars) {
    // Checked again for every character, because a KeyPress or Change handler may hide or disable
    // the box, or end the program.
    if (!reachable() || runtime().ended()) return;
    int key = static_cast<unsigned char>(ch);
    // key is captured by reference, so a handler may replace the key or set it to 0 to swallow it.
    runtime().dispatch([&] { if (KeyPress) KeyPress(key); });
    if (key == 0 || runtime().ended()) continue;
    std::string next = text_;
    // Typing "ab", then 8, into an empty box gives "a", "ab", then "a", raising Change three
    // times. In a single-line box 13 changes nothing.
    if (key == 13) {
      if (!multiLine_) continue;
      next += "\r\n";
    } else if (key == 8) {
      if (next.empty()) continue;
      next.pop_back();
    } else {
      next += static_cast<char>(key);
    }
    text_ = std::move(next);
    changed(Prop::Text);
    runtime().dispatch([this] { if (Change) Change(); });
  }
}

void TextBox::edit(std::string t) {
  if (!reachable() || t == text_) return;
  text_ = std::move(t);
  changed(Prop::Text);
  runtime().dispatch([this] { if (Change) Change(); });
}

void TextBox::userChanged(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  // The backend already shows this text, so no property change is reported back to it; only Change
  // is raised.
  runtime().dispatch([this] { if (Change) Change(); });
}

// ---- CheckBox ----

CheckBox::CheckBox(Window& w, std::string name, Rect place, std::string caption, int value)
    : Control(w, std::move(name), ControlKind::CheckBox, place),
      caption_(std::move(caption)),
      value_(value) {}

void CheckBox::setValue(int v) {
  if (value_ == v) return;
  value_ = v;
  changed(Prop::Value);
  // A programmatic set raises Click too, whenever the value actually changes.
  if (Click) Click();
}

void CheckBox::click() {
  // Any nonzero value, 2 included, becomes 0, and 0 becomes 1.
  if (reachable()) runtime().dispatch([this] { setValue(value_ ? 0 : 1); });
}

// ---- ListBox ----

ListBox::ListBox(Window& w, std::string name, Rect place, bool visible)
    : Control(w, std::move(name), ControlKind::ListBox, place) {
  if (!visible) setVisible(false);
}

const std::string& ListBox::List(int i) const {
  checkIndex(i, items_.size());
  return items_[i];
}

void ListBox::setList(int i, std::string s) {
  checkIndex(i, items_.size());
  items_[i] = std::move(s);
  changed(Prop::Items);
}

void ListBox::AddItem(std::string s) {
  items_.push_back(std::move(s));
  changed(Prop::Items);
}

void ListBox::AddItems(std::vector<std::string> items) {
  if (items_.empty())
    items_ = std::move(items);
  else
    items_.insert(items_.end(), std::make_move_iterator(items.begin()),
                  std::make_move_iterator(items.end()));
  changed(Prop::Items);
}

void ListBox::RemoveItem(int i) {
  checkIndex(i, items_.size());
  items_.erase(items_.begin() + i);
  // With index 3 selected, removing item 1 makes the index 2, and removing item 3 clears the
  // selection to -1.
  if (index_ == i)
    index_ = -1;
  else if (index_ > i)
    --index_;
  changed(Prop::Items);
}

void ListBox::Clear() {
  items_.clear();
  index_ = -1;
  changed(Prop::Items);
}

void ListBox::setListIndex(int i) {
  // -1 clears the selection without raising Click; any other index must exist.
  if (i != -1) checkIndex(i, items_.size());
  if (i == index_) return;
  index_ = i;
  changed(Prop::Selection);
  if (i >= 0 && Click) Click();
}

void ListBox::select(int i) {
  if (!reachable() || i < 0 || static_cast<std::size_t>(i) >= items_.size()) return;
  // Unlike setListIndex, this sets the index and raises Click even if that item is already
  // selected.
  runtime().dispatch([this, i] {
    index_ = i;
    changed(Prop::Selection);
    if (Click) Click();
  });
}

void ListBox::doubleClick(int i) {
  if (!reachable() || i < 0 || static_cast<std::size_t>(i) >= items_.size()) return;
  select(i);
  // reachable is checked again because the Click handler raised by select may have hidden or
  // disabled the list.
  if (reachable()) runtime().dispatch([this] { if (DblClick) DblClick(); });
}

// ---- FolderList, FileList ----

namespace {

bool lessByName(const std::string& a, const std::string& b) {
  std::string la = LowerCase(a), lb = LowerCase(b);
  // Compares lower-cased first, so "b" sorts after "A". Names that differ only in case fall back
  // to byte order, so "A" comes before "a".
  return la != lb ? la < lb : a < b;
}

// Names of the entries of a folder that pass the filter, by name. Throws when it cannot be read.
std::vector<std::string> listFolder(const std::string& path,
                                    const std::function<bool(const fs::directory_entry&)>& keep) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  // A folder that cannot be opened, an empty path included, throws.
  if (ec) throw std::runtime_error("path not found: " + path);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) throw std::runtime_error("cannot read folder: " + path);
    std::string name = it->path().filename().string();
    if (keep(*it)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), lessByName);
  return names;
}

}  // namespace

FolderList::FolderList(Window& w, std::string name)
    : Control(w, std::move(name), ControlKind::FolderList, {}) {
  setVisible(false);
}

void FolderList::setPath(std::string p) {
  path_ = std::move(p);
  Refresh();
}

void FolderList::Refresh() {
  items_.clear();
  auto names = listFolder(path_, [](const fs::directory_entry& e) {
    std::error_code ec;
    return e.is_directory(ec);
  });
  // Folder items are full paths built from path_, while file items are bare names.
  for (auto& n : names) items_.push_back(path_ + "/" + n);
}

const std::string& FolderList::List(int i) const {
  checkIndex(i, items_.size());
  return items_[i];
}

FileList::FileList(Window& w, std::string name)
    : Control(w, std::move(name), ControlKind::FileList, {}) {
  setVisible(false);
}

void FileList::setPath(std::string p) {
  path_ = std::move(p);
  Refresh();
}

void FileList::setPattern(std::string p) {
  pattern_ = std::move(p);
  // With no path set yet, listing would throw, so the pattern is only stored.
  if (!path_.empty()) Refresh();
}

void FileList::Refresh() {
  // Hidden files (names beginning with ".") are not listed.
  items_ = listFolder(path_, [this](const fs::directory_entry& e) {
    std::error_code ec;
    std::string name = e.path().filename().string();
    return name[0] != '.' && e.is_regular_file(ec) && Files::MatchesPattern(name, pattern_);
  });
}

const std::string& FileList::List(int i) const {
  checkIndex(i, items_.size());
  return items_[i];
}

// ---- Timer ----

Timer::Timer(Window& w, std::string name, int intervalMs, bool enabled)
    : Control(w, std::move(name), ControlKind::Timer, {}), interval_(intervalMs), timerEnabled_(enabled) {
  setVisible(false);
}

void Timer::setInterval(int ms) {
  interval_ = ms;
  // The count goes up even when the interval is unchanged.
  ++generation_;
  if (window().loaded()) runtime().timerChanged(*this);
}

void Timer::setTimerEnabled(bool e) {
  if (timerEnabled_ == e) return;
  timerEnabled_ = e;
  ++generation_;
  if (window().loaded()) runtime().timerChanged(*this);
}

void Timer::tick() {
  // running_ stops an OnTimer handler that lets a further tick through from running the handler
  // again while the first run is still going.
  if (!timerEnabled_ || running_ || !window().loaded() || runtime().ended()) return;
  // The flag is reset inside the handler's dispatch: once the outermost dispatch returns, a
  // window unloaded meanwhile (this timer with it) may already be freed.
  runtime().dispatch([this] {
    running_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{running_};
    if (OnTimer) OnTimer();
  });
}

// ---- RichText ----

RichText::RichText(Window& w, std::string name, Rect place, bool visible)
    : Control(w, std::move(name), ControlKind::RichText, place) {
  if (!visible) setVisible(false);
}

void RichText::LoadFile(const std::string& path) {
  text_ = Files::ReadWhole(path);
  changed(Prop::Text);
}

void RichText::setText(std::string t) {
  text_ = std::move(t);
  changed(Prop::Text);
}

void RichText::type(const std::string& chars) {
  // Checked once for the whole string, and no events are raised.
  if (!reachable()) return;
  for (char ch : chars) {
    if (ch == '\r')
      text_ += "\r\n";
    else if (ch == '\b') {
      if (!text_.empty()) text_.pop_back();
    } else
      text_ += ch;
  }
  changed(Prop::Text);
}

void RichText::userChanged(std::string t) { text_ = std::move(t); }

// ---- WebBrowser ----

WebBrowser::WebBrowser(Window& w, std::string name, Rect place, bool visible)
    : Control(w, std::move(name), ControlKind::WebBrowser, place) {
  if (!visible) setVisible(false);
}

// The engine goes before the base class tells the backend, which must not reach a dead engine.
WebBrowser::~WebBrowser() { engine_.reset(); }

namespace {

// An address that starts with http:// or https://, in any case, with nothing before it.
bool IsWebAddress(std::string_view url) {
  return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
}

}  // namespace

void WebBrowser::Navigate2(const std::string& url) {
  // A rejected address throws before any engine exists, and location_ stays as it was.
  if (webAddressesOnly && !IsWebAddress(url)) throw NotAWebAddress(url);
  // The engine is made on the first navigation only.
  if (!engine_) engine_ = runtime().createBrowser(*this);
  engine_->navigate(url);
  // location_ is set only after navigate returns, so a throwing navigate leaves the old location
  // in place.
  location_ = url;
}

void WebBrowser::Stop() {
  if (engine_) engine_->stop();
}

void WebBrowser::setEngine(std::unique_ptr<BrowserEngine> e) { engine_ = std::move(e); }

void WebBrowser::raiseDocumentComplete() {
  runtime().dispatch([this] { if (DocumentComplete) DocumentComplete(index()); });
}

void WebBrowser::raiseNavigateError() {
  runtime().dispatch([this] { if (NavigateError) NavigateError(index()); });
}

void WebBrowser::raiseProgressChange(int progress, int progressMax) {
  // progress and progressMax are copied into the handler, since it may run after this call has
  // returned.
  runtime().dispatch([=, this] {
    if (ProgressChange) ProgressChange(index(), progress, progressMax);
  });
}

void WebBrowser::raiseRendererEnded(RendererEnd end) {
  runtime().dispatch([this, end] { if (RendererEnded) RendererEnded(end); });
}

// ---- Line, Shape ----

Line::Line(Window& w, std::string name, int x1_, int y1_, int x2_, int y2_, Color c)
    : Control(w, std::move(name), ControlKind::Line,
              {std::min(x1_, x2_), std::min(y1_, y2_), std::abs(x2_ - x1_), std::abs(y2_ - y1_)}),
      x1(x1_), y1(y1_), x2(x2_), y2(y2_), color(c) {}

Shape::Shape(Window& w, std::string name, Rect place)
    : Control(w, std::move(name), ControlKind::Shape, place) {}

// ---- Window ----

Window::Window(Runtime& rt, WindowDesign design)
    : rt_(rt),
      design_(std::move(design)),
      outerWidth_(design_.clientWidth + kFrameWidth),
      outerHeight_(design_.clientHeight + kFrameHeight) {}

Window::~Window() {
  if (loaded_) {
    loaded_ = false;
    // Destruction tells the runtime about the unload but never raises Form_Unload.
    rt_.windowUnloaded(*this);
  }
}

void Window::addControl(Control& c) { controls_.push_back(&c); }

void Window::controlMade(Control& c) {
  if (loaded_) rt_.controlAdded(c);
}

void Window::removeControl(Control& c) {
  // The search starts from the back, where the most recently made control sits.
  auto it = std::find(controls_.rbegin(), controls_.rend(), &c);
  if (it == controls_.rend()) return;
  controls_.erase(std::next(it).base());
  if (loaded_) rt_.controlRemoved(c);
}

void Window::Load() {
  if (loaded_) return;
  loaded_ = true;
  rt_.windowLoaded(*this);
  for (Control* c : controls_)
    if (c->kind() == ControlKind::Timer) rt_.timerChanged(static_cast<Timer&>(*c));
  if (Form_Load) Form_Load();
}

void Window::Show() {
  bool first = !loaded_;
  Load();
  // Form_Load may have unloaded the window again; then there is nothing to show.
  if (!loaded_) return;
  if (!visible_) {
    visible_ = true;
    rt_.windowShown(*this);
    // Form_Resize runs only when the Show also loaded the window.
    if (first && Form_Resize) Form_Resize();
  }
  // Runs on every Show, even for a window that is already visible.
  rt_.windowToFront(*this);
  if (Activate) Activate();
}

void Window::Hide() {
  if (!visible_) return;
  visible_ = false;
  rt_.windowHidden(*this);
}

bool Window::Unload() {
  if (!loaded_) return true;
  bool cancel = false;
  if (Form_Unload) Form_Unload(cancel);
  // If the handler cancels, the window stays loaded and false is returned. If the handler itself
  // unloaded the window through a nested Unload, true is returned without a second unload.
  if (cancel || !loaded_) return !loaded_;
  visible_ = false;
  loaded_ = false;
  unloadedOnce_ = true;
  // Timers are reported after loaded_ is cleared, so the runtime sees them as belonging to an
  // unloaded window.
  for (Control* c : controls_)
    if (c->kind() == ControlKind::Timer) rt_.timerChanged(static_cast<Timer&>(*c));
  rt_.windowUnloaded(*this);
  return true;
}

void Window::setCaption(std::string c) {
  caption_ = std::move(c);
  if (loaded_) rt_.windowCaptionChanged(*this);
}

void Window::resized(int outerWidth, int outerHeight, WindowState state) {
  outerWidth_ = outerWidth;
  outerHeight_ = outerHeight;
  state_ = state;
  // The sizes are stored even while the window is unloaded, but Form_Resize is dispatched only
  // while it is loaded.
  if (loaded_) rt_.dispatch([this] { if (Form_Resize) Form_Resize(); });
}

}  // namespace pv
