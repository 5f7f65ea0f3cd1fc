/*
 * Maps the program's windows and controls to Qt widgets. The maps forms_, widgets_, timers_ and
 * browsers_ are keyed by the model's objects. The model announces loads, shows, property changes
 * and removals, and these calls build, update or release the widgets. Widget signals go back into
 * the model through guard, usually wrapped in dispatch, and guard swallows every exception so none
 * crosses into the event loop. Pauses and boxes run nested event loops and throw ProgramEnded when
 * End ran meanwhile. End stops the timers, quits the pauses, releases browser processes and hides
 * the windows, then either throws to endHook's caller or exits the process.
 */
#include "platform/qt/QtRuntime.h"

#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTime>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/Ansi.h"
#include "platform/qt/BrowserView.h"
#include "platform/qt/ClickLabel.h"
#include "platform/qt/FigureWidget.h"
#include "platform/qt/FormWidget.h"
#include "platform/qt/KeptText.h"
#include "platform/qt/KeyFilter.h"
#include "platform/qt/ListWidget.h"
#include "platform/qt/PictureWidget.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/ProgramFolderScheme.h"
#include "platform/qt/QtBrowser.h"
#include "platform/qt/RendererReaper.h"

namespace pv {

namespace {

// The browser engine's HTTP cache is kept in memory and limited to 32 MiB.
constexpr qint64 kHttpCacheBytes = 32 * 1024 * 1024;

QFont fontOf(const Font& f) {
  // Windows and controls keep the application's font family; only its size and weight come from
  // the model.
  QFont q = QApplication::font();
  q.setPointSizeF(f.points);
  q.setBold(f.bold);
  return q;
}

QColor colorOf(Color c) { return QColor(c.r, c.g, c.b); }

// Editor text uses "\n" between lines; the models keep the files' CR LF.
QString toEditor(const std::string& bytes) {
  QString s = Ansi::toQt(bytes);
  // Each CR LF becomes "\n", while a lone CR is left as it is.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

// The editor's raw text: its plain text would turn every no-break space (0xA0) into a blank.
std::string fromEditor(const QPlainTextEdit* e) {
  QString s = e->document()->toRawText();
  // Separators the document may hold become "\n" before each "\n" turns into CR LF, so "a",
  // paragraph separator, "b" is saved as "a\r\nb".
  s.replace(QChar(QChar::ParagraphSeparator), QChar('\n'));
  s.replace(QChar(QChar::LineSeparator), QChar('\n'));
  s.replace(QChar('\n'), QStringLiteral("\r\n"));
  return Ansi::fromQt(s);
}

// Qt lays out a wrapped line in time that grows with the square of its length (minutes for a
// line of 1 MB): a text with a line longer than this is shown unwrapped.
constexpr std::size_t kLongestWrappedLine = 10000;

bool hasLongLine(const std::string& bytes) {
  std::size_t run = 0;
  for (char c : bytes) {
    // run counts the bytes since the last CR or LF, so 10001 of them in a row switch wrapping off.
    run = (c == '\r' || c == '\n') ? 0 : run + 1;
    if (run > kLongestWrappedLine) return true;
  }
  return false;
}

void setEditorText(QPlainTextEdit* e, const std::string& bytes) {
  QString want = toEditor(bytes);
  // Unchanged text is left alone, because setPlainText would reset the cursor and the undo
  // history.
  if (e->toPlainText() == want) return;
  // The blocker keeps textChanged from reporting the program's own text back through userChanged.
  QSignalBlocker block(e);
  e->setLineWrapMode(hasLongLine(bytes) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  e->setPlainText(want);
}

// The window a box belongs to: the last active one while it is shown. A hidden window may be on its
// way out (an unloaded window goes once the current event returns).
QWidget* boxOwner(const QPointer<FormWidget>& lastActive) {
  return lastActive && lastActive->isVisible() ? lastActive.data() : nullptr;
}

// These kinds never get a widget; a list box or rich text box gets one only while it is visible,
// and controlChanged builds it when it is shown.
bool storeWithoutWidget(const Control& c) {
  switch (c.kind()) {
    case ControlKind::FolderList:
    case ControlKind::FileList:
    case ControlKind::Timer: return true;
    case ControlKind::ListBox:
    case ControlKind::RichText: return !c.visible();
    default: return false;
  }
}

}  // namespace

QtRuntime::QtRuntime() {
  // The logical DPI is read once; without a screen, or with a value of zero, 96 is used.
  if (QScreen* s = QGuiApplication::primaryScreen()) dpi_ = s->logicalDotsPerInch();
  if (dpi_ <= 0) dpi_ = 96;
}

QtRuntime::~QtRuntime() {
  // Timers go first so that none ticks into a half-released runtime; then the browser processes
  // go, then the windows.
  for (auto& [t, slot] : timers_) delete slot.timer;
  timers_.clear();
  releaseBrowsers();
  for (auto& [w, f] : forms_) delete f.data();
}

void QtRuntime::prepareProcess() {
  // When running as root, the engine's sandbox is switched off unless the variable was set
  // already.
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // These flags are added to any the environment already gives.
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // Software drawing: nobody looks at the pool's pages, and a machine without a GPU (a virtual
  // display) then draws the report viewer without errors.
  flags += " --disable-background-networking --disable-component-update --no-first-run"
           " --disable-sync --disable-domain-reliability --disable-gpu";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
  // This attribute must be set before the application object exists, so prepareProcess runs first.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  ProgramFolderScheme::registerScheme();
}

void QtRuntime::guard(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramEnded&) {
  } catch (...) {
  }
}

// ---- clock, pauses, boxes, end ----

double QtRuntime::SecondsSinceMidnight() {
  // The result counts seconds since local midnight, with milliseconds as a fraction.
  return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::string QtRuntime::ShortDate() {
  return Ansi::fromQt(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

double QtRuntime::steadySeconds() {
  // It uses the steady clock since start_, so changes to the wall clock do not shorten or stretch
  // a pause.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void QtRuntime::wait(double seconds) {
  if (ended()) throw ProgramEnded{};
  // The negated test also returns at once for NaN.
  if (!(seconds > 0)) return;
  double deadline = steadySeconds() + seconds;
  // Blocks in the event loop until the timer fires; a pause begun inside this one ends first.
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The pause is registered in waits_ so that End can quit its loop.
  waits_.push_back(&loop);
  // If the loop returns early, the time left is measured again and the timer restarted, so the
  // pause lasts to its deadline unless End comes first.
  for (;;) {
    double left = deadline - steadySeconds();
    if (left <= 0 || ended()) break;
    // Rounding up keeps the timer from firing before the deadline, so 0.0004 s waits 1 ms.
    timer.start(static_cast<int>(std::ceil(left * 1000)));
    loop.exec();
  }
  // The loop is unregistered before any throw, because it is about to go out of scope.
  waits_.erase(std::find(waits_.begin(), waits_.end(), &loop));
  if (ended()) throw ProgramEnded{};
}

MsgResult QtRuntime::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                            const std::string& title, MsgResult defaultButton) {
  if (ended()) throw ProgramEnded{};
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::None: break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Critical: qicon = QMessageBox::Critical; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    case MsgIcon::Exclamation: qicon = QMessageBox::Warning; break;
  }
  QMessageBox::StandardButtons qbuttons = QMessageBox::Ok;
  // fallback is the answer when exec returns no button of the box, as when its close box is used.
  MsgResult fallback = MsgResult::OK;  // the close box of the box
  if (buttons == MsgButtons::YesNo) {
    qbuttons = QMessageBox::Yes | QMessageBox::No;
    fallback = MsgResult::No;
  } else if (buttons == MsgButtons::OKCancel) {
    qbuttons = QMessageBox::Ok | QMessageBox::Cancel;
    fallback = MsgResult::Cancel;
  }
  // On the heap: the owner may be unloaded while the box is open (a timer of its own does it)
  // and takes the box with it; exec() then returns as if the box were closed.
  QPointer<QMessageBox> box =
      new QMessageBox(qicon, Ansi::toQt(title), Ansi::toQt(text), qbuttons, boxOwner(lastActive_));
  box->setTextFormat(Qt::PlainText);
  // Application modality blocks every window, not only the owner.
  box->setWindowModality(Qt::ApplicationModal);
  switch (defaultButton) {
    case MsgResult::OK: box->setDefaultButton(QMessageBox::Ok); break;
    case MsgResult::Cancel: box->setDefaultButton(QMessageBox::Cancel); break;
    case MsgResult::Yes: box->setDefaultButton(QMessageBox::Yes); break;
    case MsgResult::No: box->setDefaultButton(QMessageBox::No); break;
  }
  int r = box->exec();
  // If the owner took the box with it, data() is null and the delete does nothing.
  delete box.data();
  // End may run from a handler while the box is open; the caller then gets ProgramEnded instead of
  // an answer.
  if (ended()) throw ProgramEnded{};
  switch (r) {
    case QMessageBox::Ok: return MsgResult::OK;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return fallback;
  }
}

std::string QtRuntime::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
  if (ended()) throw ProgramEnded{};
  QPointer<QInputDialog> box = new QInputDialog(boxOwner(lastActive_));  // as in MsgBox
  box->setWindowModality(Qt::ApplicationModal);
  box->setInputMode(QInputDialog::TextInput);
  box->setWindowTitle(Ansi::toQt(title));
  box->setLabelText(Ansi::toQt(prompt));
  box->setTextValue(Ansi::toQt(defaultText));
  // Text typed into the prompt is shown as the code page will keep it.
  if (auto* edit = box->findChild<QLineEdit*>()) KeptText::keepIn(edit);
  int r = box->exec();
  // A box deleted along with its owner gives an empty answer, as Cancel does.
  std::string answer =
      box && r == QDialog::Accepted ? Ansi::fromQt(box->textValue()) : std::string();
  delete box.data();
  if (ended()) throw ProgramEnded{};
  return answer;
}

void QtRuntime::releaseBrowsers() {
  // Pages first, then views, then the profile: no browser process outlives the program.
  std::vector<QtBrowser*> all;
  // Every browser's page is released before any view, and both before the profile they run on.
  for (auto& [c, b] : browsers_) all.push_back(b);
  for (QtBrowser* b : all) b->releasePage(true);
  for (QtBrowser* b : all) b->releaseView(true);
  delete profile_;
  profile_ = nullptr;
}

void QtRuntime::End() {
  // A second End while the first is still unwinding throws at once.
  if (ended()) throw ProgramEnded{};
  markEnded();
  for (auto& [t, slot] : timers_)
    if (slot.timer) slot.timer->stop();
  // Quitting the loops lets each pending wait return and throw ProgramEnded.
  for (QEventLoop* loop : waits_) loop->quit();
  releaseBrowsers();
  for (auto& [w, f] : forms_)
    if (f) f->hide();
  // With endHook set, control unwinds to whoever catches ProgramEnded; otherwise stdio is flushed
  // and the process ends without running destructors or exit handlers.
  if (endHook) {
    endHook();
    throw ProgramEnded{};
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

std::string QtRuntime::programFolder() {
  // A folder set in folder_ takes precedence over the executable's directory.
  if (!folder_.empty()) return folder_;
  return QCoreApplication::applicationDirPath().toStdString();
}

// ---- windows ----

int QtRuntime::px(int twips) const { return static_cast<int>(std::lround(twips * dpi_ / 1440.0)); }

// It returns null for a window not loaded or already unloaded.
QWidget* QtRuntime::widgetOf(const Window& w) const {
  auto it = forms_.find(&w);
  return it == forms_.end() ? nullptr : it->second.data();
}

QWidget* QtRuntime::widgetOf(const Control& c) const {
  auto it = widgets_.find(&c);
  return it == widgets_.end() ? nullptr : it->second.data();
}

QWidget* QtRuntime::widgetOf(const Window& w, const std::string& control, int index) const {
  // Controls are found by name and index through a linear scan of the window's controls.
  for (const Control* c : w.controls())
    if (c->name() == control && c->index() == index) return widgetOf(*c);
  return nullptr;
}

void QtRuntime::windowLoaded(Window& w) {
  const WindowDesign& d = w.design();
  auto* f = new FormWidget;
  forms_[&w] = f;
  // Closing does not delete the form; closeRequested lets the model decide through w.close.
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->setWindowTitle(Ansi::toQt(w.caption()));
  f->setWindowIcon(Pictures::icon(QString::fromStdString(d.icon)));
  f->setFont(fontOf(Font{}));
  if (d.background) {
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, colorOf(*d.background));
    f->setPalette(pal);
    f->setAutoFillBackground(true);
  }
  // The toolkit's default frame, with its minimise and maximise boxes: the size is the design's
  // until the user gives it another.
  QSize client(px(d.clientWidth), px(d.clientHeight));
  // The background picture is laid out at the design's client size.
  f->setBackgroundPicture(QString::fromStdString(d.backgroundPicture), client);
  f->resize(client);
  QObject::connect(f, &FormWidget::closeRequested, f,
                   [this, &w] { guard([&] { dispatch([&] { w.close(); }); }); });
  // The last active form becomes the owner of boxes and the reference for CentreOwner.
  QObject::connect(f, &FormWidget::activated, f, [this, f] { lastActive_ = f; });
  QObject::connect(f, &FormWidget::resized, f, [this, &w, f] { reportSize(w, *f); });
  for (Control* c : w.controls()) buildControl(*c);
}

void QtRuntime::reportSize(Window& w, FormWidget& f) {
  // Hidden windows report nothing; windowShown reports once the form is visible.
  if (!f.isVisible()) return;
  QSize outer = f.frameGeometry().size();
  // This reverses px: 96 px at 96 DPI is 1440 twips.
  auto twips = [&](int p) { return static_cast<int>(std::lround(p * 1440.0 / dpi_)); };
  WindowState state = f.isMinimized()   ? WindowState::Minimised
                      : f.isMaximized() ? WindowState::Maximised
                                        : WindowState::Normal;
  int tw = twips(outer.width()), th = twips(outer.height());
  // The model hears only real changes of outer size or state.
  if (tw == w.Width() && th == w.Height() && state == w.windowState()) return;
  guard([&] { w.resized(tw, th, state); });
}

void QtRuntime::placeOnScreen(Window& w, FormWidget& f) {
  // Setting placed first means a form is placed only on its first show; later shows keep wherever
  // the user moved it.
  f.placed = true;
  // The owner is another visible form, never the one being placed.
  QWidget* owner = lastActive_ && lastActive_ != &f && lastActive_->isVisible() ? lastActive_.data()
                                                                                 : nullptr;
  QRect area;
  switch (w.design().placement) {
    case Placement::SystemDefault: return;
    case Placement::CentreOwner:
      if (owner) {
        area = owner->frameGeometry();
        break;
      }
      // Without an owner, CentreOwner centres on the screen.
      [[fallthrough]];
    case Placement::CentreScreen:
      if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
      break;
  }
  // With no screen area the toolkit's own position stays.
  if (area.isEmpty()) return;
  QSize size = f.frameGeometry().size();
  // For a 400 by 300 frame on a 1920 by 1080 area at 0,0, QRect's center is (959, 539), so the
  // frame moves to (759, 389).
  f.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void QtRuntime::windowShown(Window& w) {
  FormWidget* f = forms_[&w];
  if (!f) return;
  if (!f->placed) placeOnScreen(w, *f);
  f->show();
  // The report comes after show because reportSize ignores hidden forms.
  reportSize(w, *f);
}

void QtRuntime::windowToFront(Window& w) {
  FormWidget* f = forms_[&w];
  if (!f) return;
  // A minimised window comes back as it was before, maximised or not.
  if (f->isMinimized()) f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
  // The offscreen platform has no stacking order, and warns at every raise.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) f->raise();
  f->activateWindow();
  // The form counts as active at once, without waiting for the toolkit's activation.
  lastActive_ = f;
}

void QtRuntime::windowHidden(Window& w) {
  if (FormWidget* f = forms_[&w]) f->hide();
}

void QtRuntime::windowCaptionChanged(Window& w) {
  if (FormWidget* f = forms_[&w]) f->setWindowTitle(Ansi::toQt(w.caption()));
}

void QtRuntime::windowUnloaded(Window& w) {
  // Controls go first, while the form they live in still exists.
  for (Control* c : w.controls()) releaseControl(*c);
  auto it = forms_.find(&w);
  if (it == forms_.end()) return;
  if (FormWidget* f = it->second) {
    // Its own close event or a child's click may be under way: delete it once that returns.
    f->disconnect();
    f->hide();
    f->deleteLater();
  }
  forms_.erase(it);
}

// ---- controls ----

void QtRuntime::controlAdded(Control& c) {
  // Before the window is loaded there is no form; windowLoaded builds every control then.
  if (widgetOf(c.window())) buildControl(c);
}

void QtRuntime::controlRemoved(Control& c) { releaseControl(c); }

void QtRuntime::releaseControl(Control& c) {
  // A timer is stopped and disconnected now, so no tick reaches the removed control, though its
  // deletion waits.
  if (auto t = timers_.find(&c); t != timers_.end()) {
    if (t->second.timer) {
      t->second.timer->stop();
      t->second.timer->disconnect();
      t->second.timer->deleteLater();
    }
    timers_.erase(t);
  }
  // Called from the control's destructor too: only its address is used here.
  if (auto b = browsers_.find(&c); b != browsers_.end()) {
    // A browser event may be under way: delete once it returns.
    b->second->releasePage(false);
    b->second->releaseView(false);
  }
  auto it = widgets_.find(&c);
  if (it == widgets_.end()) return;
  if (QWidget* widget = it->second) {
    widget->disconnect();
    // The filter lives until the widget is deleted later; with onKey cleared, keys pass through
    // without reaching the control.
    if (auto* keys = widget->findChild<KeyFilter*>()) keys->onKey = nullptr;
    widget->hide();
    widget->deleteLater();
  }
  widgets_.erase(it);
}

void QtRuntime::buildControl(Control& c) {
  FormWidget* form = forms_[&c.window()];
  // A control is built once, and only when its form exists and its kind has a widget.
  if (!form || widgets_.count(&c) || storeWithoutWidget(c)) return;
  QWidget* widget = nullptr;
  switch (c.kind()) {
    case ControlKind::Label: {
      auto& l = static_cast<Label&>(c);
      auto* q = new ClickLabel(form);
      q->setTextFormat(Qt::PlainText);
      q->setWordWrap(true);
      q->setAlignment((l.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
      q->setFont(fontOf(l.font()));
      // Without a fore colour, a highlighted label takes the palette's highlight colour for its
      // text.
      if (l.foreColor || l.highlightColor) {
        QPalette pal = q->palette();
        pal.setColor(QPalette::WindowText,
                     l.foreColor ? colorOf(*l.foreColor) : pal.color(QPalette::Highlight));
        q->setPalette(pal);
      }
      // The lambda holds a reference to the model's control; releaseControl disconnects the widget
      // before the control can go.
      QObject::connect(q, &ClickLabel::clicked, q, [&l] { guard([&] { l.click(); }); });
      widget = q;
      break;
    }
    case ControlKind::Picture: {
      auto& p = static_cast<Picture&>(c);
      auto* q = new PictureWidget(form);
      QObject::connect(q, &PictureWidget::clicked, q, [&p] { guard([&] { p.click(); }); });
      widget = q;
      break;
    }
    case ControlKind::CommandButton: {
      auto& b = static_cast<CommandButton&>(c);
      auto* q = new QPushButton(Ansi::toQt(b.caption()), form);
      QObject::connect(q, &QPushButton::clicked, q, [&b] { guard([&] { b.click(); }); });
      widget = q;
      break;
    }
    case ControlKind::TextBox: {
      auto& t = static_cast<TextBox&>(c);
      auto* keys = [&]() -> KeyFilter* {
        if (!t.multiLine()) {
          auto* q = new QLineEdit(form);
          KeptText::keepIn(q);
          // textEdited fires only for the user's edits, never for setText, so the program's own
          // text is not reported back.
          QObject::connect(q, &QLineEdit::textEdited, q, [&t](const QString& s) {
            guard([&] { t.userChanged(Ansi::fromQt(s)); });
          });
          widget = q;
        } else {
          auto* q = new QPlainTextEdit(form);
          KeptText::keepIn(q);
          // A multi-line box shows no scroll bars.
          q->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          q->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          // textChanged fires for program changes too; setEditorText blocks it while it sets the
          // text.
          QObject::connect(q, &QPlainTextEdit::textChanged, q, [&t, q] {
            guard([&] { t.userChanged(fromEditor(q)); });
          });
          widget = q;
        }
        // Every text box, single-line or multi-line, gets a KeyFilter that sends typed characters
        // to KeyPress.
        return new KeyFilter(widget);
      }();
      keys->onKey = [this, &t](int code) {
        int key = code;
        guard([&] { dispatch([&] { if (t.KeyPress) t.KeyPress(key); }); });
        // key is returned after KeyPress has run, with the meaning KeyFilter gives it; after End
        // it is 0, so nothing is typed.
        return ended() ? 0 : key;
      };
      widget->setFont(fontOf(t.font));
      break;
    }
    case ControlKind::CheckBox: {
      auto& b = static_cast<CheckBox&>(c);
      auto* q = new QCheckBox(Ansi::toQt(b.caption()), form);
      QObject::connect(q, &QCheckBox::clicked, q, [this, &b, q] {
        guard([&] { b.click(); });
        // Qt has already toggled the box; afterwards it shows the model's value, but only if the
        // click's handler left this widget in place.
        if (widgetOf(b) == q) q->setChecked(b.value() != 0);
      });
      widget = q;
      break;
    }
    case ControlKind::ListBox: {
      auto& l = static_cast<ListBox&>(c);
      auto* q = new ListWidget(form);
      // Whatever the handlers did, the highlight ends on the model's selection.
      QObject::connect(q, &ListWidget::userSelected, q, [this, &l, q](int row) {
        guard([&] { l.select(row); });
        // The handler may have unloaded the control, so the highlight is restored only while this
        // widget still belongs to it.
        if (widgetOf(l) == q) q->showRow(l.ListIndex());
      });
      QObject::connect(q, &ListWidget::userDoubleClicked, q, [this, &l, q](int row) {
        guard([&] {
          // A double click on the row already selected does not select it again.
          if (l.ListIndex() != row) l.select(row);
          // DblClick runs only while the list is reachable after the selection.
          if (l.reachable()) dispatch([&] { if (l.DblClick) l.DblClick(); });
        });
        if (widgetOf(l) == q) q->showRow(l.ListIndex());
      });
      widget = q;
      break;
    }
    case ControlKind::RichText: {
      auto& r = static_cast<RichText&>(c);
      auto* q = new QPlainTextEdit(form);
      KeptText::keepIn(q);
      q->setFont(fontOf(r.font));
      QObject::connect(q, &QPlainTextEdit::textChanged, q, [&r, q] {
        guard([&] { r.userChanged(fromEditor(q)); });
      });
      widget = q;
      break;
    }
    case ControlKind::Line:
    case ControlKind::Shape: widget = new FigureWidget(form); break;
    case ControlKind::WebBrowser: {
      auto& b = static_cast<WebBrowser&>(c);
      // The engine is made on first build and kept by the control across rebuilds.
      if (!b.engine()) b.setEngine(createBrowser(b));
      auto* engine = dynamic_cast<QtBrowser*>(b.engine());
      // A browser whose pages go unseen has no view, so the control gets no widget.
      widget = engine ? engine->view() : nullptr;
      if (!widget) return;
      // The view is made as a child of the window's widget, or of none before the form exists, so
      // it is moved into this form.
      widget->setParent(form);
      break;
    }
    case ControlKind::FolderList:
    case ControlKind::FileList:
    // storeWithoutWidget already turns these away; the cases keep the switch complete.
    case ControlKind::Timer: return;
  }
  widgets_[&c] = widget;
  // Each property is applied once so that the new widget starts out matching the model.
  for (Prop p : {Prop::Geometry, Prop::Caption, Prop::Text, Prop::Value, Prop::Items,
                 Prop::Selection, Prop::Pointer, Prop::Picture, Prop::Enabled, Prop::Visible})
    update(c, widget, p);
}

void QtRuntime::controlChanged(Control& c, Prop p) {
  QWidget* widget = widgetOf(c);
  if (!widget) {
    // A hidden list box or rich text box gets its widget when it becomes visible.
    if (p == Prop::Visible && c.visible()) buildControl(c);
    return;
  }
  update(c, widget, p);
}

void QtRuntime::update(Control& c, QWidget* widget, Prop p) {
  switch (p) {
    case Prop::Visible: widget->setVisible(c.visible()); return;
    case Prop::Enabled: widget->setEnabled(c.enabled()); return;
    case Prop::Pointer:
      switch (c.mousePointer()) {
        case Pointer::Default: widget->unsetCursor(); break;
        case Pointer::Arrow: widget->setCursor(Qt::ArrowCursor); break;
        case Pointer::Hourglass: widget->setCursor(Qt::WaitCursor); break;
      }
      return;
    case Prop::Geometry: {
      if (c.kind() == ControlKind::Line) {
        auto& l = static_cast<Line&>(c);
        QPoint a(px(l.x1), px(l.y1)), b(px(l.x2), px(l.y2));
        // normalized lets the ends come in any order, and the extra pixel gives a straight line
        // some width: (30,5) to (10,5) gives a 22 by 2 box at (10,5), with the line from (20,0) to
        // (0,0).
        QRect box = QRect(a, b).normalized().adjusted(0, 0, 1, 1);
        widget->setGeometry(box);
        static_cast<FigureWidget*>(widget)->setLine(QLineF(a - box.topLeft(), b - box.topLeft()),
                                                    colorOf(l.color));
        return;
      }
      const Rect& r = c.place();
      widget->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
      // The shape's frame is redrawn for its new size.
      if (c.kind() == ControlKind::Shape) static_cast<FigureWidget*>(widget)->setFrame();
      return;
    }
    default: break;
  }
  switch (c.kind()) {
    case ControlKind::Label:
      if (p == Prop::Caption)
        static_cast<QLabel*>(widget)->setText(Ansi::toQt(static_cast<Label&>(c).caption()));
      break;
    case ControlKind::Picture:
      if (p == Prop::Picture)
        static_cast<PictureWidget*>(widget)->setPicture(
            QString::fromStdString(static_cast<Picture&>(c).picture()));
      break;
    case ControlKind::TextBox:
      if (p == Prop::Text) {
        auto& t = static_cast<TextBox&>(c);
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
          QString want = Ansi::toQt(t.text());
          // The text is set only when it differs, so the model echoing what the user typed does
          // not move the cursor.
          if (line->text() != want) line->setText(want);
        } else {
          setEditorText(static_cast<QPlainTextEdit*>(widget), t.text());
        }
      }
      break;
    case ControlKind::RichText:
      if (p == Prop::Text) setEditorText(static_cast<QPlainTextEdit*>(widget), static_cast<RichText&>(c).Text());
      break;
    case ControlKind::CheckBox:
      if (p == Prop::Value) {
        // No signal of the box fires for the program's change.
        QSignalBlocker block(widget);
        static_cast<QCheckBox*>(widget)->setChecked(static_cast<CheckBox&>(c).value() != 0);
      }
      break;
    case ControlKind::ListBox: {
      auto& l = static_cast<ListBox&>(c);
      auto* q = static_cast<ListWidget*>(widget);
      if (p == Prop::Items) {
        QStringList items;
        items.reserve(l.ListCount());
        for (const std::string& item : l.items()) items << Ansi::toQt(item);
        // The rows are replaced and the model's selection is shown, with no userSelected for
        // either.
        q->showItems(items, l.ListIndex());
      } else if (p == Prop::Selection) {
        q->showRow(l.ListIndex());
      }
      break;
    }
    default: break;
  }
}

// ---- timers, browsers ----

void QtRuntime::timerChanged(Timer& t) {
  // A timer runs only when enabled, with a positive interval, on a loaded window, and before End.
  bool run = t.timerEnabled() && t.interval() > 0 && t.window().loaded() && !ended();
  auto it = timers_.find(&t);
  if (!run) {
    // A stopped timer keeps its slot and its connection for a later start.
    if (it != timers_.end() && it->second.timer) it->second.timer->stop();
    return;
  }
  TimerSlot& slot = timers_[&t];
  if (!slot.timer) {
    slot.timer = new QTimer;
    QObject::connect(slot.timer, &QTimer::timeout, slot.timer, [&t] { guard([&] { t.tick(); }); });
  }
  // A running timer restarts only when the generation changed, so a change that leaves the
  // generation alone keeps its phase.
  if (!slot.timer->isActive() || slot.generation != t.generation()) {
    slot.generation = t.generation();
    slot.timer->start(t.interval());
  }
}

QWebEngineProfile* QtRuntime::profile() {
  if (!profile_) {
    // No storage name: off the record, nothing kept between runs.
    profile_ = new QWebEngineProfile();
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setHttpCacheMaximumSize(kHttpCacheBytes);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QObject::connect(profile_, &QWebEngineProfile::downloadRequested, profile_,
                     [](QWebEngineDownloadRequest* d) { d->cancel(); });
    // The report viewer's files, read in the code page.
    auto folder = [this] { return QFile::decodeName(QByteArray::fromStdString(programFolder())); };
    profile_->installUrlSchemeHandler(ProgramFolderScheme::kName,
                                      new ProgramFolderScheme(folder, profile_));
  }
  return profile_;
}

RendererReaper& QtRuntime::reaper() {
  if (!reaper_)
    reaper_ = std::make_unique<RendererReaper>([this](qint64 pid) {
      for (auto& [c, b] : browsers_)
        if (b->page() && b->page()->renderProcessPid() == pid) return true;
      return false;
    });
  return *reaper_;
}

std::unique_ptr<BrowserEngine> QtRuntime::createBrowser(WebBrowser& w) {
  return std::make_unique<QtBrowser>(*this, w);
}

}  // namespace pv
