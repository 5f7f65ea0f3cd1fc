// The text boxes drawn by the Qt backend. The keyword editor with files that are not plain text:
// every byte value, NUL bytes, lone CRs, rich-text markup and a line of 1 MB; what was loaded comes
// back unchanged, and the user's own edit changes nothing but what it types and the line ends.
// Every box shows what is typed or pasted as the code page keeps it, at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "Typing.h"
#include "platform/CodePage.h"
#include "platform/qt/QtRuntime.h"
#include "support/SimProgram.h"
#include "support/UsingCodePage.h"

namespace pv::test {
namespace {

class Editor : public Window {
 public:
  explicit Editor(Runtime& rt)
      : Window(rt, WindowDesign{.name = "Editor", .clientWidth = 8385, .clientHeight = 4995}) {
    Line.Change = [this] { ++lineChanges; };
  }
  RichText KeyBox{*this, "KeyBox", {2400, 1320, 2532, 2796}, true};
  TextBox Line{*this, "Line", {255, 3600, 3735, 285}};
  TextBox Lines{*this, "Lines", {4440, 1320, 3735, 2000}, "", true};
  int lineChanges = 0;
};

// An editor knows lines, not line-end bytes: lone CRs and LFs may come back as other line ends.
std::string withoutLineEnds(std::string bytes) {
  std::erase_if(bytes, [](char c) { return c == '\r' || c == '\n'; });
  return bytes;
}

TEST(EditorBytesTest, OddFilesLoadUnchangedAndTheUsersEditKeepsTheRest) {
  TempFolder folder;
  QtRuntime rt;
  rt.endHook = [] {};
  Editor w(rt);
  w.Show();
  auto* edit = qobject_cast<QPlainTextEdit*>(rt.widgetOf(w, "KeyBox"));
  ASSERT_NE(edit, nullptr);

  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"every byte", everyByte + "\r\n" + everyByte},
      {"NUL bytes and lone CRs", std::string("a\0b\rc\r\r\nd\0", 10)},
      {"rich-text markup",
       R"({\rtf1\ansi{\fonttbl\f0\fswiss Helvetica;}\f0\pard Hello {\b world}\par})"},
      // Wrapped, this line alone took Qt minutes to lay out.
      {"a line of 1 MB", std::string(1 << 20, 'k') + "\r\nnext"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(folder / "a0.dat", c.bytes);
    w.KeyBox.LoadFile(folder / "a0.dat");
    QApplication::processEvents();
    EXPECT_TRUE(w.KeyBox.Text() == c.bytes);
    edit->moveCursor(QTextCursor::End);
    for (auto [key, text] :
         {std::pair{Qt::Key_unknown, "z"}, {Qt::Key_Return, "\r"}, {Qt::Key_unknown, "y"}}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
      QApplication::sendEvent(edit, &press);
    }
    // The line the user ends comes back with one CR LF.
    EXPECT_TRUE(w.KeyBox.Text().ends_with("z\r\ny"))
        << w.KeyBox.Text().substr(w.KeyBox.Text().size() - 4);
    const std::string want = withoutLineEnds(c.bytes) + "zy",
                      got = withoutLineEnds(w.KeyBox.Text());
    EXPECT_TRUE(got == want)
        << "first difference at "
        << std::mismatch(want.begin(), want.end(), got.begin(), got.end()).first - want.begin();
  }
}

// What a box shows, in UTF-8.
std::string shownIn(QWidget* w) {
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text().toStdString();
  return qobject_cast<QPlainTextEdit*>(w)->toPlainText().toStdString();
}

// The text of the code page that a text typed in UTF-8 is kept as.
std::string keptBytes(const char* utf8) {
  return CodePage::current().fromUtf8(utf8);
}

TEST(EditorBytesTest, WhatIsTypedOrPastedShowsAtOnceAsTheCodePageKeepsIt) {
  QtRuntime rt;
  rt.endHook = [] {};
  Editor w(rt);
  w.Show();
  struct Box {
    const char* name;
    QWidget* widget;
    std::function<std::string()> model;
    std::function<void()> empty;
  } boxes[] = {
      {"a text box", rt.widgetOf(w, "Line"), [&] { return w.Line.text(); },
       [&] { w.Line.setText(""); }},
      {"a text box of many lines", rt.widgetOf(w, "Lines"), [&] { return w.Lines.text(); },
       [&] { w.Lines.setText(""); }},
      {"the keyword editor", rt.widgetOf(w, "KeyBox"), [&] { return w.KeyBox.Text(); },
       [&] { w.KeyBox.setText(""); }},
  };
  // A character the code page lacks is '?', or what the code page composes it of.
  struct Case {
    int codePage;
    const char* typed;
    const char* shown;
  } cases[] = {
      {1252, "café €5", "café €5"},         {1252, "łódź", "?ód?"},
      {1252, "москва", "??????"},           {1252, "αθήνα 東京", "????? ??"},
      {1251, "москва café", "москва caf?"}, {1250, "łódź", "łódź"},
      {1258, "Việt", "Viê\u0323t"},
  };
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    ASSERT_NE(box.widget, nullptr);
    box.widget->setFocus();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.codePage));
      UsingCodePage page(c.codePage);
      const std::string shown = c.shown;
      box.empty();
      w.lineChanges = 0;
      typeText(box.widget, QString::fromUtf8(c.typed));
      EXPECT_EQ(shownIn(box.widget), shown);
      EXPECT_TRUE(box.model() == keptBytes(c.shown));
      if (box.widget == rt.widgetOf(w, "Line")) {
        EXPECT_EQ(w.lineChanges, QString::fromUtf8(c.typed).toUcs4().size()) << "one change a key";
      }

      // Pasted between two typed letters, with a character beyond the basic plane.
      box.empty();
      QTest::keyClicks(box.widget, "<>");
      QTest::keyClick(box.widget, Qt::Key_Left);
      QApplication::clipboard()->setText(QString::fromUtf8(c.typed) + "\U0001F600");
      QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier);
      QTest::keyClicks(box.widget, "!");
      EXPECT_EQ(shownIn(box.widget), "<" + shown + "?!>");
      EXPECT_TRUE(box.model() == "<" + keptBytes(c.shown) + "?!>");
    }
  }

  // An undo takes the paste back with its replacement, and it stays undone.
  auto* editor = qobject_cast<QPlainTextEdit*>(rt.widgetOf(w, "KeyBox"));
  UsingCodePage page(1252);
  w.KeyBox.setText("one");
  editor->moveCursor(QTextCursor::End);
  QApplication::clipboard()->setText(QString::fromUtf8(" два"));
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(shownIn(editor), "one ???");
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(shownIn(editor), "one");
  EXPECT_TRUE(w.KeyBox.Text() == "one");
}

TEST(EditorBytesTest, TheInputBoxShowsWhatIsTypedAsTheCodePageKeepsIt) {
  QtRuntime rt;
  rt.endHook = [] {};
  for (auto [codePage, shown] : {std::pair{1252, "?????? café"}, {1251, "Проект caf?"}}) {
    SCOPED_TRACE(codePage);
    UsingCodePage page(codePage);
    std::string seen;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      auto* edit = box->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      typeText(edit, QString::fromUtf8("Проект café"));
      seen = shownIn(edit);
      QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                        Qt::LeftButton);
    });
    const std::string answer = rt.InputBox("Project name?", "New Project", "");
    EXPECT_EQ(seen, shown);
    EXPECT_TRUE(answer == keptBytes(shown));
  }
}

}  // namespace
}  // namespace pv::test
