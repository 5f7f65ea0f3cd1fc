// The keyword editor drawn by the Qt backend with files that are not plain text: every byte
// value, NUL bytes, lone CRs, rich-text markup and a line of 1 MB. What was loaded comes back
// unchanged, and the user's own edit changes nothing but what it types and the line ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/qt/QtRuntime.h"
#include "support/SimProgram.h"

namespace pv::test {
namespace {

class Editor : public Window {
 public:
  explicit Editor(Runtime& rt)
      : Window(rt, WindowDesign{.name = "Editor", .clientWidth = 8385, .clientHeight = 4995}) {}
  RichText KeyBox{*this, "KeyBox", {2400, 1320, 2532, 2796}, true};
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

}  // namespace
}  // namespace pv::test
