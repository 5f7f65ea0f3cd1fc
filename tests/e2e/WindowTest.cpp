// Windows drawn by the Qt backend: real mouse and key input reaches the models, text keeps its
// bytes, and pauses and the end of the program behave in the real event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "platform/qt/Ansi.h"
#include "platform/qt/QtRuntime.h"

namespace pv::test {
namespace {

// A window with one control of each kind, laid out in design units that rt.px turns into pixels,
// so the tests below have real widgets to click and type into.
class Probe : public Window {
 public:
  explicit Probe(Runtime& rt)
      : Window(rt, WindowDesign{.name = "Probe",
                                .clientWidth = 6000,
                                .clientHeight = 4500,
                                .background = kSkinBackground,
                                .backgroundPicture = "background"}) {}
  Label label{*this, "Label1", {120, 120, 2400, 300}, "Create New Project"};
  TextBox text{*this, "Text1", {120, 600, 2400, 315}};
  ListBox list{*this, "List1", {120, 1100, 2400, 1500}};
  Picture picture{*this, "Image1", {3000, 120, 1500, 600}, "btn_continue"};
  // Starts disabled; a timer gets no widget of its own, as the first test checks.
  Timer timer{*this, "Timer1", 50, false};
};

class WindowTest : public ::testing::Test {
 protected:
  // The end hook only counts its runs, so the last test can check that End runs it exactly once;
  // Show is called first so every control has its widget before a test looks it up.
  WindowTest() {
    rt.endHook = [this] { ++endHookRuns; };
    w.Show();
  }
  template <class T>
  T* widget(const char* name) {
    // qobject_cast gives null both when no widget has that name and when it is of another class,
    // so callers check for null before use.
    return qobject_cast<T*>(rt.widgetOf(w, name));
  }

  // Types each character as a key press that carries it (keys beyond ASCII included).
  static void typeText(QWidget* into, const QString& text) {
    // Only presses are sent, one per QChar; each QChar is one UTF-16 unit, which is enough for the
    // characters typed below, all inside the basic plane.
    for (QChar ch : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(into, &press);
    }
  }

  QtRuntime rt;
  Probe w{rt};
  int endHookRuns = 0;
};

TEST_F(WindowTest, ClicksAndKeysReachTheHandlers) {
  int labelClicks = 0, pictureClicks = 0, listClicks = 0, changes = 0;
  w.label.Click = [&] { ++labelClicks; };
  w.picture.Click = [&] { ++pictureClicks; };
  w.list.Click = [&] { ++listClicks; };
  w.text.Change = [&] { ++changes; };
  // Digits only; Enter is seen by the handler too, and swallowed.
  std::vector<int> keys;
  // Every key is recorded, then any key but a digit is set to 0, which swallows it: typing "4a2"
  // and Enter records 4, a, 2 and 13, but the box keeps "42" and Change runs twice.
  w.text.KeyPress = [&](int& k) {
    keys.push_back(k);
    if (k < '0' || k > '9') k = 0;
  };
  for (const char* item : {"alpha", "beta", "gamma"}) w.list.AddItem(item);

  QWidget* form = rt.widgetOf(w);
  ASSERT_NE(form, nullptr);
  // The form's size is the design size in pixels, through the same rt.px used for each control.
  EXPECT_EQ(form->size(), QSize(rt.px(6000), rt.px(4500)));
  EXPECT_EQ(rt.widgetOf(w.timer), nullptr);

  QTest::mouseClick(widget<QLabel>("Label1"), Qt::LeftButton);
  QTest::mouseClick(rt.widgetOf(w, "Image1"), Qt::LeftButton);
  EXPECT_EQ(labelClicks, 1);
  EXPECT_EQ(pictureClicks, 1);

  auto* edit = widget<QLineEdit>("Text1");
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "4a2");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(w.text.text(), "42");
  EXPECT_EQ(edit->text(), "42");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(keys, (std::vector<int>{'4', 'a', '2', 13}));

  auto* list = widget<QListWidget>("List1");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  // Clicking row 1 and then pressing Down each raise Click, and so does the program's own
  // setListIndex(0) further on, which gives the counts 2 and then 3.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(w.list.ListIndex(), 1);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(w.list.ListIndex(), 2);
  EXPECT_EQ(listClicks, 2);
  // The program's own change of the selection follows into the widget.
  w.list.setListIndex(0);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(listClicks, 3);

  w.label.setVisible(false);
  EXPECT_TRUE(widget<QLabel>("Label1")->isHidden());
}

TEST_F(WindowTest, EveryByteSurvivesTheTextBox) {
  std::string all;
  // Every byte value from 0 to 255, once each; the line edit holds one character per byte, and
  // Ansi::fromQt turns them back into the same bytes.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  w.text.setText(all);
  auto* edit = widget<QLineEdit>("Text1");
  EXPECT_EQ(edit->text().size(), 256);
  EXPECT_EQ(Ansi::fromQt(edit->text()), all);
  // The user's edit comes back as the same bytes, plus what was typed (the euro sign is 0x80).
  w.text.KeyPress = [](int&) {};
  // Moves the cursor to the end without selecting, so the typed text is appended after the 256
  // bytes.
  edit->end(false);
  typeText(edit, QString::fromUtf8("\xE2\x82\xAC\xC3\xA9"));
  EXPECT_EQ(w.text.text(), all + "\x80\xE9");
  // Outside the code page: a question mark.
  typeText(edit, QString::fromUtf8("\xE2\x88\x9E"));
  EXPECT_EQ(w.text.text().back(), '?');
}

TEST_F(WindowTest, CloseBoxAsksTheWindowAndARefusalKeepsIt) {
  bool refuse = true;
  int asked = 0;
  // The handler sets cancel from refuse: the first close is refused and the window stays loaded
  // and shown; the second is let through, and the window loses its widget.
  w.Form_Unload = [&](bool& cancel) {
    ++asked;
    cancel = refuse;
  };
  rt.widgetOf(w)->close();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(w.loaded());
  ASSERT_NE(rt.widgetOf(w), nullptr);
  EXPECT_TRUE(rt.widgetOf(w)->isVisible());
  refuse = false;
  rt.widgetOf(w)->close();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(w.loaded());
  EXPECT_EQ(rt.widgetOf(w), nullptr);
}

TEST_F(WindowTest, WindowHasTheDefaultFrameAndANewSizeLeavesItsControlsInPlace) {
  QWidget* f = rt.widgetOf(w);
  EXPECT_EQ(f->size(), QSize(rt.px(6000), rt.px(4500)));
  EXPECT_TRUE(f->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
  EXPECT_LT(f->minimumSize().width(), f->size().width());
  EXPECT_GT(f->maximumSize().height(), f->size().height());
  int resizes = 0;
  w.Form_Resize = [&] { ++resizes; };
  QWidget* list = rt.widgetOf(w, "List1");
  const QRect listPlace = list->geometry();
  // A strip of the background without controls: the picture stays as designed.
  const QRect strip(rt.px(4600), 0, rt.px(1400), rt.px(4500));
  const QImage designed = f->grab(strip).toImage();

  f->resize(rt.px(9000), rt.px(3000));
  // The model's Width follows the resize only after the event loop delivers it, hence the wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.Width() >= 9000; }, 5000));
  EXPECT_LT(w.Height(), 4500);
  EXPECT_EQ(w.windowState(), WindowState::Normal);
  f->showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowState() == WindowState::Maximised; }, 5000));
  EXPECT_GE(resizes, 2);
  // After the resize and the maximise, each control that has a widget still sits exactly at its
  // designed place, neither moved nor scaled.
  for (const Control* c : w.controls()) {
    if (QWidget* q = rt.widgetOf(*c)) {
      SCOPED_TRACE(c->name());
      const Rect& r = c->place();
      EXPECT_EQ(q->geometry(), QRect(rt.px(r.left), rt.px(r.top), rt.px(r.width), rt.px(r.height)));
    }
  }
  EXPECT_EQ(list->geometry(), listPlace);
  EXPECT_EQ(f->grab(strip).toImage(), designed);
  // Beyond the designed width, the background colour alone.
  const QImage beyond = f->grab(QRect(rt.px(6000), 0, rt.px(1500), rt.px(4500))).toImage();
  int other = 0;
  for (int y = 0; y < beyond.height(); ++y)
    for (int x = 0; x < beyond.width(); ++x)
      other += beyond.pixelColor(x, y) != QColor(244, 242, 230);
  EXPECT_EQ(other, 0);
  f->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowState() == WindowState::Normal; }, 5000));
}

TEST_F(WindowTest, ShowingAVisibleWindowBringsItToTheFront) {
  Window other(rt, WindowDesign{.name = "Other", .clientWidth = 2000, .clientHeight = 1500});
  other.Show();
  QWidget* mine = rt.widgetOf(w);
  // Showing the second window makes it the active one; Show on the first, already visible, must
  // take activation back.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return QApplication::activeWindow() == rt.widgetOf(other); }, 5000));
  w.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mine; }, 5000));
  // Minimised, it comes back.
  mine->showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.windowState() == WindowState::Minimised; }, 5000));
  other.Show();
  w.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mine; }, 5000));
  EXPECT_FALSE(mine->isMinimized());
  EXPECT_EQ(w.windowState(), WindowState::Normal);
}

TEST_F(WindowTest, WindowOpensCentredOnTheWindowThatOpensIt) {
  QWidget* owner = rt.widgetOf(w);
  owner->move(40, 30);
  Window child(rt, WindowDesign{.name = "Child",
                                .clientWidth = 2000,
                                .clientHeight = 1500,
                                .placement = Placement::CentreOwner});
  child.Show();
  QWidget* c = rt.widgetOf(child);
  EXPECT_EQ(c->size(), QSize(rt.px(2000), rt.px(1500)));
  // Centres are compared within 4 pixels, which leaves room for rounding when the sizes are
  // halved.
  EXPECT_LE((c->frameGeometry().center() - owner->frameGeometry().center()).manhattanLength(), 4);
}

TEST_F(WindowTest, PausesNestLikeAStackAndEndUnwindsThem) {
  std::vector<std::string> order;
  double start = rt.steadySeconds();
  // The handler disables the timer first, so the timer cannot fire again during its own 0.6 s
  // wait.
  w.timer.OnTimer = [&] {
    w.timer.setTimerEnabled(false);
    order.push_back("inner start");
    rt.wait(0.6);
    order.push_back("inner end");
  };
  // The outer 0.2 s wait runs the event loop, so the timer fires inside it, and the outer wait
  // returns only once the inner one has ended; that is why the total time is at least 0.6 s.
  rt.dispatch([&] {
    w.timer.setTimerEnabled(true);
    rt.wait(0.2);
    order.push_back("outer end");
  });
  EXPECT_EQ(order, (std::vector<std::string>{"inner start", "inner end", "outer end"}));
  EXPECT_GE(rt.steadySeconds() - start, 0.6);

  // The end of the program, during a long pause, stops every handler under way at once.
  bool after = false;
  // End is now called from inside the timer's handler while a 30 s wait is under way; dispatch
  // returns long before that wait would, the line after the wait never runs, and the end hook runs
  // once.
  w.timer.OnTimer = [&] { rt.End(); };
  start = rt.steadySeconds();
  rt.dispatch([&] {
    w.timer.setTimerEnabled(true);
    rt.wait(30);
    after = true;
  });
  EXPECT_LT(rt.steadySeconds() - start, 10);
  EXPECT_FALSE(after);
  EXPECT_EQ(endHookRuns, 1);
  EXPECT_TRUE(rt.ended());
}

}  // namespace
}  // namespace pv::test
