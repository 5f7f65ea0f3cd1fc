// Saves and reads that fail on the Qt backend: the box comes up once, names the file and the
// reason, and the program goes on from where the handler stopped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "BoxAnswerer.h"
#include "QtProgramTest.h"
#include "platform/Files.h"
#include "setup/Domain.h"
#include "setup/Keywords.h"
#include "support/SimProgram.h"

namespace pv::test {
namespace {

const QString kTitle = "Pellorvane SEO Professional Edition";

class SaveFailureE2ETest : public QtProgramTest {
 protected:
  SaveFailureE2ETest() {
    program->module.ProgramTitle = kTitle.toStdString();
    program->module.ProjectName = "proj";
    makeFolder(folder / "proj");
  }
  std::string inProject(const std::string& name) { return folder / ("proj/" + name); }
  void click(const Window& w, const char* control) {
    QWidget* q = rt.widgetOf(w, control);
    ASSERT_TRUE(q && q->isVisible()) << control;
    QTest::mouseClick(q, Qt::LeftButton);
  }
  void clickItem(const Window& w, const char* control, int row) {
    auto* l = qobject_cast<QListWidget*>(rt.widgetOf(w, control));
    ASSERT_TRUE(l && row < l->count()) << control;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
  }
  int selectedRow(const Window& w) {
    auto* l = qobject_cast<QListWidget*>(rt.widgetOf(w, "List2"));
    if (!l || l->selectedItems().size() != 1) return -1;
    return l->row(l->selectedItems().first());
  }
  // The one box answered since the last call: a failed save's or read's, with the critical icon.
  void expectOneFileBox(const QString& text) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.done(); }, 10000));
    ASSERT_EQ(boxes.answered.size(), 1u);
    EXPECT_EQ(boxes.answered[0].text, text);
    EXPECT_EQ(boxes.answered[0].icon, QMessageBox::Critical);
    boxes.answered.clear();
    EXPECT_TRUE(boxes.unexpected.empty());
  }

  BoxAnswerer boxes;
};

TEST_F(SaveFailureE2ETest, TheDomainContinueAndTheKeywordSwitchShowTheirFailedSave) {
  writeFile(inProject("a0.dat"), "old\r\n");
  Domain& domain = program->forms.Domain();
  rt.dispatch([&] { domain.Show(); });
  auto* entry = qobject_cast<QLineEdit*>(rt.widgetOf(domain, "Text1"));
  ASSERT_NE(entry, nullptr);
  for (const char* d : {"a.example", "b.example"}) {
    QTest::keyClicks(entry, d);
    QTest::keyClick(entry, Qt::Key_Return);
  }

  // A folder with a file in it where dom.dat's temporary file goes: Continue stops.
  makeFolder(inProject("dom.dat.tmp"));
  writeFile(inProject("dom.dat.tmp/inside"), "");
  boxes.press(kTitle, QMessageBox::Ok);
  click(domain, "Image3");
  expectOneFileBox("dom.dat could not be saved: Directory not empty");
  EXPECT_TRUE(rt.widgetOf(domain)->isVisible());
  EXPECT_FALSE(program->forms.isLoaded("Keywords"));
  EXPECT_FALSE(exists(inProject("dom.dat")));

  std::filesystem::remove_all(inProject("dom.dat.tmp"));
  click(domain, "Image3");
  Keywords& keywords = program->forms.Keywords();
  ASSERT_TRUE(keywords.visible());
  EXPECT_EQ(readFile(inProject("dom.dat")), "a.example\r\nb.example\r\n");

  // Another program holds a0.dat's temporary file: the switch waits 2 s at most, then stops.
  auto* editor = qobject_cast<QPlainTextEdit*>(rt.widgetOf(keywords, "KeyBox"));
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(editor, "+typed");
  int other = ::open(Files::TemporaryFileOf(inProject("a0.dat")).c_str(),
                     O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  boxes.press(kTitle, QMessageBox::Ok);
  QElapsedTimer clock;
  clock.start();
  clickItem(keywords, "List2", 1);
  expectOneFileBox("a0.dat could not be saved: in use by another program");
  EXPECT_LT(clock.elapsed(), 2500 + 1000);  // the wait, and the box answered within a second
  // The window names the domain whose text the editor still holds.
  auto* label = qobject_cast<QLabel*>(rt.widgetOf(keywords, "DLAB"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Domain Selected: a.example");
  EXPECT_EQ(selectedRow(keywords), 0);
  EXPECT_EQ(editor->toPlainText(), "old+typed");
  EXPECT_EQ(readFile(inProject("a0.dat")), "old\r\n");

  // The other program lets go: the next switch saves, and Continue moves on.
  ::close(other);
  clickItem(keywords, "List2", 0);
  clickItem(keywords, "List2", 1);
  EXPECT_EQ(readFile(inProject("a0.dat")), "old+typed\r\n");
  click(keywords, "Image3");
  EXPECT_TRUE(program->forms.isLoaded("SearchEngines"));
  EXPECT_FALSE(rt.widgetOf(keywords)->isVisible());
  EXPECT_TRUE(boxes.answered.empty());
  EXPECT_TRUE(boxes.unexpected.empty());
}

TEST_F(SaveFailureE2ETest, AKeywordSwitchThatCannotLoadStaysOnTheDomainTheEditorHolds) {
  writeFile(inProject("dom.dat"), "a.example\r\nb.example\r\n");
  writeFile(inProject("a0.dat"), "old\r\n");
  writeFile(inProject("a1.dat"), "b+kw\r\n");
  // Another user's file, or for root, whom modes do not stop, one whose reading fails.
  std::string reason = "Permission denied";
  ::chmod(inProject("a1.dat").c_str(), 0);
  if (::access(inProject("a1.dat").c_str(), R_OK) == 0) {
    std::filesystem::remove(inProject("a1.dat"));
    std::filesystem::create_symlink("/proc/self/mem", inProject("a1.dat"));
    reason = "Input/output error";
  }
  Domain& domain = program->forms.Domain();
  rt.dispatch([&] {
    domain.LoadDomainList();
    domain.Show();
  });
  click(domain, "Image3");
  Keywords& keywords = program->forms.Keywords();
  ASSERT_TRUE(keywords.visible());
  auto* editor = qobject_cast<QPlainTextEdit*>(rt.widgetOf(keywords, "KeyBox"));
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(editor, "+typed");

  boxes.press(kTitle, QMessageBox::Ok);
  clickItem(keywords, "List2", 1);
  expectOneFileBox("a1.dat could not be read: " + QString::fromStdString(reason));
  auto* label = qobject_cast<QLabel*>(rt.widgetOf(keywords, "DLAB"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Domain Selected: a.example");
  EXPECT_EQ(selectedRow(keywords), 0);
  EXPECT_EQ(editor->toPlainText(), "old+typed");

  // Continue writes the editor to the domain it holds; the unreadable file stays as it was.
  click(keywords, "Image3");
  EXPECT_EQ(readFile(inProject("a0.dat")), "old+typed\r\n");
  EXPECT_TRUE(program->forms.isLoaded("SearchEngines"));
  struct stat st {};
  ASSERT_EQ(::lstat(inProject("a1.dat").c_str(), &st), 0);
  if (reason == "Permission denied")
    EXPECT_EQ(st.st_mode & 07777, 0u);
  else
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(boxes.answered.empty());
  EXPECT_TRUE(boxes.unexpected.empty());
  ::chmod(inProject("a1.dat").c_str(), 0644);
}

}  // namespace
}  // namespace pv::test
