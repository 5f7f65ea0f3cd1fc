#pragma once
// The window and control models that every window of the program is written against.
// A model holds the state; a backend (Qt or sim) draws it and feeds user input back.
// Geometry is in twips (1/1440 inch). Text is bytes (single-byte ANSI).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pv {

class Runtime;
class Window;
class BrowserEngine;

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

inline constexpr Color kSkinBackground{244, 242, 230};

enum class Pointer { Default, Arrow, Hourglass };

// Fonts of the windows: the toolkit maps them to the system's sans-serif at this size.
struct Font {
  double points = 8.25;
  bool bold = false;
};

enum class ControlKind {
  Label,
  Picture,
  CommandButton,
  TextBox,
  CheckBox,
  ListBox,
  FolderList,
  FileList,
  Timer,
  RichText,
  WebBrowser,
  Line,
  Shape
};

// What changed on a control, for the backend.
enum class Prop { Visible, Enabled, Geometry, Caption, Text, Value, Items, Selection, Pointer, Picture };

class Control {
 public:
  Control(Window& owner, std::string name, ControlKind kind, Rect place);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Window& window() const { return owner_; }
  Runtime& runtime() const;
  const std::string& name() const { return name_; }
  ControlKind kind() const { return kind_; }
  // Element index in a control array, -1 for a plain control.
  int index() const { return index_; }
  void setIndex(int i) { index_ = i; }

  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  const Rect& place() const { return place_; }
  void setPlace(Rect r);
  int Width() const { return place_.width; }
  int Height() const { return place_.height; }
  void setWidth(int w);
  void setHeight(int h);
  Pointer mousePointer() const { return pointer_; }
  void setMousePointer(Pointer p);

  // True when a user could reach the control: window shown, control shown and enabled.
  bool reachable() const;

 protected:
  void changed(Prop p);

 private:
  Window& owner_;
  std::string name_;
  ControlKind kind_;
  int index_ = -1;
  Rect place_;
  bool visible_ = true;
  bool enabled_ = true;
  Pointer pointer_ = Pointer::Default;
};

class Label : public Control {
 public:
  Label(Window& w, std::string name, Rect place, std::string caption, Font font = {});
  const std::string& caption() const { return caption_; }
  void setCaption(std::string c);
  const Font& font() const { return font_; }
  std::optional<Color> foreColor;  // unset: the toolkit's text colour
  bool highlightColor = false;      // the system's highlight colour
  bool centred = false;
  std::function<void()> Click;
  void click();  // user input

 private:
  std::string caption_;
  Font font_;
};

class Picture : public Control {
 public:
  Picture(Window& w, std::string name, Rect place, std::string picture);
  const std::string& picture() const { return picture_; }
  void setPicture(std::string p);
  std::function<void()> Click;
  void click();  // user input

 private:
  std::string picture_;
};

class CommandButton : public Control {
 public:
  CommandButton(Window& w, std::string name, Rect place, std::string caption);
  const std::string& caption() const { return caption_; }
  std::function<void()> Click;
  void click();  // user input

 private:
  std::string caption_;
};

class TextBox : public Control {
 public:
  TextBox(Window& w, std::string name, Rect place, std::string text = {}, bool multiLine = false);
  const std::string& text() const { return text_; }
  // Setting the text from code raises Change, as the toolkit does.
  void setText(std::string t);
  bool multiLine() const { return multiLine_; }
  Font font;
  // KeyPress gets the character code; setting it to 0 swallows the key.
  std::function<void(int& key)> KeyPress;
  std::function<void()> Change;
  // User input: each character through KeyPress, then into the text, then Change.
  void type(const std::string& chars);
  void pressEnter() { type("\r"); }
  // User input: the whole text replaced (a paste over a selection, a deletion), then Change.
  void edit(std::string t);
  // Backend: the widget's text changed by the user.
  void userChanged(std::string t);

 private:
  std::string text_;
  bool multiLine_;
};

class CheckBox : public Control {
 public:
  CheckBox(Window& w, std::string name, Rect place, std::string caption, int value);
  const std::string& caption() const { return caption_; }
  int value() const { return value_; }
  // Any change of value raises Click, from code or from the user.
  void setValue(int v);
  std::function<void()> Click;
  void click();  // user input: toggles

 private:
  std::string caption_;
  int value_;
};

class ListBox : public Control {
 public:
  ListBox(Window& w, std::string name, Rect place, bool visible = true);
  int ListCount() const { return static_cast<int>(items_.size()); }
  // Item i; throws std::out_of_range for a position that does not exist.
  const std::string& List(int i) const;
  void setList(int i, std::string s);
  void AddItem(std::string s);
  // Appends all of them with one change for the backend (a list read from a file).
  void AddItems(std::vector<std::string> items);
  void RemoveItem(int i);
  void Clear();
  int ListIndex() const { return index_; }
  // Setting the selection from code raises Click when it changes; -1 clears it.
  void setListIndex(int i);
  const std::vector<std::string>& items() const { return items_; }
  std::function<void()> Click;
  std::function<void()> DblClick;
  void select(int i);       // user input: click on item i (Click even when already selected)
  void doubleClick(int i);  // user input: selects, then DblClick

 private:
  std::vector<std::string> items_;
  int index_ = -1;
};

// Every subfolder of a folder (names beginning with "." too), as full paths, by name.
class FolderList : public Control {
 public:
  FolderList(Window& w, std::string name);
  const std::string& Path() const { return path_; }
  void setPath(std::string p);  // reads the folder
  void Refresh();               // reads it afresh
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int i) const;

 private:
  std::string path_;
  std::vector<std::string> items_;
};

// Files of a folder matching a pattern, by name; hidden files and folders not listed.
class FileList : public Control {
 public:
  FileList(Window& w, std::string name);
  const std::string& Path() const { return path_; }
  void setPath(std::string p);
  const std::string& Pattern() const { return pattern_; }
  void setPattern(std::string p);
  void Refresh();
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int i) const;

 private:
  std::string path_;
  std::string pattern_ = "*.*";
  std::vector<std::string> items_;
};

class Timer : public Control {
 public:
  Timer(Window& w, std::string name, int intervalMs, bool enabled);
  int interval() const { return interval_; }
  void setInterval(int ms);
  bool timerEnabled() const { return timerEnabled_; }
  void setTimerEnabled(bool e);
  std::function<void()> OnTimer;
  bool running() const { return running_; }
  // Backend: a tick fell due. Starts nothing while an earlier run of the handler is under way.
  void tick();
  // Restarts when the interval or the enabled state changes; the backend reads it.
  std::uint64_t generation() const { return generation_; }

 private:
  int interval_;
  bool timerEnabled_;
  bool running_ = false;
  std::uint64_t generation_ = 0;
};

// Rich-text control used as a plain-text reader and editor: text is the file's bytes.
class RichText : public Control {
 public:
  RichText(Window& w, std::string name, Rect place, bool visible);
  // Replaces the text by the file's bytes; throws when the file cannot be read.
  void LoadFile(const std::string& path);
  const std::string& Text() const { return text_; }
  void setText(std::string t);
  Font font;
  void type(const std::string& chars);  // user input, appended at the end
  void userChanged(std::string t);      // backend

 private:
  std::string text_;
};

// An address that the browser refuses at once for what it is (malformed, or a host that no host
// name can be): nothing is loaded, and trying it again would load nothing either.
class AddressRefused : public std::invalid_argument {
 public:
  explicit AddressRefused(const std::string& url, const std::string& why = "address refused")
      : std::invalid_argument(why + ": " + url) {}
};

// The refusal of an address that is not http:// or https://, by a browser that loads only those.
class NotAWebAddress : public AddressRefused {
 public:
  explicit NotAWebAddress(const std::string& url) : AddressRefused(url, "not a web address") {}
};

// How the renderer process of a shown page ended, as far as the browser engine tells it.
struct RendererEnd {
  enum class Cause { OutOfMemory, Crashed, Killed, Exited };
  Cause cause = Cause::Crashed;
  int code = 0;  // the signal (Crashed, Killed) or the exit status (Exited)
  bool operator==(const RendererEnd&) const = default;
};

class WebBrowser : public Control {
 public:
  WebBrowser(Window& w, std::string name, Rect place, bool visible = true);
  ~WebBrowser() override;
  // Starts loading and returns; throws AddressRefused when the address is refused at once for
  // good, anything else when the browser cannot take a load now.
  void Navigate2(const std::string& url);
  // Gives up the navigation under way: it reports no end, and nothing of its page goes on.
  void Stop();
  const std::string& locationURL() const { return location_; }
  std::function<void(int index)> DocumentComplete;
  std::function<void(int index)> NavigateError;
  std::function<void(int index, int progress, int progressMax)> ProgressChange;
  // The renderer of the page on show ended: the browser stays blank until its next Navigate2.
  // Raised once per page, after the end of its navigation (if under way) was reported, unless a
  // Navigate2 came first; never for browsers whose pages go unseen.
  std::function<void(const RendererEnd& end)> RendererEnded;
  // Backend: raise the events (through the runtime's dispatch point).
  void raiseDocumentComplete();
  void raiseNavigateError();
  void raiseProgressChange(int progress, int progressMax);
  void raiseRendererEnded(RendererEnd end);
  BrowserEngine* engine() const { return engine_.get(); }
  void setEngine(std::unique_ptr<BrowserEngine> e);
  // Once the end of a navigation has been reported, the page goes: nothing of it stays or runs
  // on, and the next Navigate2 loads into a fresh page. For browsers whose pages nobody reads.
  bool releasesFinishedPages = false;
  // Navigate2 refuses every address but a web address with NotAWebAddress, before anything is
  // loaded. For browsers whose addresses come from files of any origin.
  bool webAddressesOnly = false;

 private:
  std::string location_;
  std::unique_ptr<BrowserEngine> engine_;
};

class Line : public Control {
 public:
  Line(Window& w, std::string name, int x1, int y1, int x2, int y2, Color color);
  int x1, y1, x2, y2;
  Color color;
};

class Shape : public Control {
 public:
  Shape(Window& w, std::string name, Rect place);
};

// A control array: element 0 is designed, the others are created at run time with its place.
template <class T>
class ControlArray {
 public:
  explicit ControlArray(std::unique_ptr<T> first) { elems_.push_back(std::move(first)); elems_[0]->setIndex(0); }
  // Elements go in reverse order of their making, so each leaves its window's list from the end.
  ~ControlArray() {
    while (!elems_.empty()) elems_.pop_back();
  }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;
  bool exists(int k) const { return k >= 0 && k < static_cast<int>(elems_.size()) && elems_[k]; }
  T& operator()(int k) const {
    if (!exists(k)) throw std::out_of_range("control array element " + std::to_string(k));
    return *elems_[k];
  }
  // Creates element k; the maker builds it from element 0.
  T& Load(int k, const std::function<std::unique_ptr<T>(const T& first, int k)>& make) {
    if (k < 0) throw std::out_of_range("control array element " + std::to_string(k));
    if (exists(k)) throw std::logic_error("control array element already loaded");
    if (k >= static_cast<int>(elems_.size())) elems_.resize(k + 1);
    elems_[k] = make(*elems_[0], k);
    elems_[k]->setIndex(k);
    elems_[k]->window().controlMade(*elems_[k]);
    return *elems_[k];
  }
  // Highest index + 1.
  int UBoundPlusOne() const { return static_cast<int>(elems_.size()); }

 private:
  std::vector<std::unique_ptr<T>> elems_;
};

enum class Placement { CentreScreen, CentreOwner, SystemDefault };
enum class WindowState { Normal, Minimised, Maximised };

struct WindowDesign {
  std::string name;
  int clientWidth = 0, clientHeight = 0;  // twips
  Placement placement = Placement::CentreScreen;
  std::optional<Color> background;  // unset: the toolkit's default
  std::string backgroundPicture;    // empty: none
  std::string icon = "icon";
};

class Window {
 public:
  Window(Runtime& rt, WindowDesign design);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Runtime& runtime() const { return rt_; }
  const WindowDesign& design() const { return design_; }
  const std::string& name() const { return design_.name; }

  // Creates the window without showing it (its load handler runs).
  void Load();
  // Creates it when it is not loaded, shows it and brings it to the front, also when it is
  // visible already (Activate runs at every showing).
  void Show();
  void Hide();
  // Asks to unload, from code: Unload may refuse. Returns true when the window was unloaded.
  bool Unload();
  // The user's close box: the same request.
  bool close() { return Unload(); }

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  // True once the window was unloaded: the registry then makes a new one from the design.
  bool unloadedOnce() const { return unloadedOnce_; }
  const std::string& caption() const { return caption_; }
  void setCaption(std::string c);

  // Outer size in twips (title bar and borders included), as the backend last reported it.
  int Width() const { return outerWidth_; }
  int Height() const { return outerHeight_; }
  WindowState windowState() const { return state_; }
  // Backend or test: the window got another size or state (Resize runs).
  void resized(int outerWidth, int outerHeight, WindowState state);

  std::function<void()> Form_Load;
  std::function<void(bool& cancel)> Form_Unload;
  std::function<void()> Form_Resize;
  std::function<void()> Activate;

  const std::vector<Control*>& controls() const { return controls_; }
  // A control joins the window's list while it is being made; the backend hears of a control
  // made at run time only once it is whole (controlMade), never from its base's constructor.
  void addControl(Control& c);
  void controlMade(Control& c);
  void removeControl(Control& c);

 private:
  Runtime& rt_;
  WindowDesign design_;
  std::vector<Control*> controls_;
  bool loaded_ = false;
  bool visible_ = false;
  bool unloadedOnce_ = false;
  std::string caption_;
  int outerWidth_ = 0, outerHeight_ = 0;
  WindowState state_ = WindowState::Normal;
};

}  // namespace pv
