// The lists of the real windows, driven by mouse, wheel and keys as a user would: after every
// action the highlighted item is the model's selection, and Load, Delete and the keyword switch
// act on that item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "BoxAnswerer.h"
#include "QtProgramTest.h"
#include "app/Program.h"
#include "platform/qt/QtRuntime.h"
#include "setup/Domain.h"
#include "setup/Keywords.h"
#include "support/SimProgram.h"
#include "workspace/Menu.h"

namespace pv::test {
namespace {

// Milliseconds to wait for BoxAnswerer to finish answering a message box.
constexpr int kDeadline = 10000;

// One action of the user on a list.
struct Action {
  // Passed to SCOPED_TRACE, so a failed expectation names the step it came from.
  const char* what;
  // Works on the widget through QTest events, so the list's own Qt handling runs as it would for a
  // user.
  std::function<void(QListWidget&)> act;
  int row;  // the item selected afterwards; -1 where the page size decides
};

// Scrolls first, because the rect of a row outside the viewport would give a point no mouse event
// can hit; the point is in viewport coordinates, where the events are sent.
QPoint centreOf(QListWidget& l, int row) {
  l.scrollToItem(l.item(row));
  return l.visualItemRect(l.item(row)).center();
}

// Moves over each row in between before releasing, so the list sees a continuous drag; drag(l, 3,
// 1) passes over row 2 and then stops on row 1.
void drag(QListWidget& l, int from, int to) {
  QTest::mousePress(l.viewport(), Qt::LeftButton, {}, centreOf(l, from));
  for (int r = from; r != to;) {
    r += to > from ? 1 : -1;
    QTest::mouseMove(l.viewport(), centreOf(l, r));
  }
  QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, centreOf(l, to));
}

// Clicks 8 pixels below the last item, on empty list space; the assertion makes a list filled to
// its bottom fail instead of sending the click outside the viewport.
void clickBelowTheItems(QListWidget& l) {
  QRect last = l.visualItemRect(l.item(l.count() - 1));
  QPoint below(last.center().x(), last.bottom() + 8);
  ASSERT_TRUE(l.viewport()->rect().contains(below)) << "the list has no room below its items";
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, below);
}

// The expectations require that this leaves the clicked row as the only highlighted row, even when
// that row was already selected.
void ctrlClick(QListWidget& l, int row) {
  QTest::mouseClick(l.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(l, row));
}

// Sends 120 units of angle delta per notch, with the sign flipped, so wheel(l, -2) sends +240 and
// scrolls up; sendEvent delivers it before returning.
void wheel(QListWidget& l, int notches) {
  QPoint at = l.viewport()->rect().center();
  QWheelEvent e(at, l.viewport()->mapToGlobal(at), {}, QPoint(0, -120 * notches), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(l.viewport(), &e);
}

// The one highlighted row; -1 for none, -2 for more than one.
int highlighted(QListWidget& l) {
  // Returning -2 makes a multi-row selection fail the comparison with any real row and with -1.
  QList<QListWidgetItem*> items = l.selectedItems();
  if (items.size() > 1) return -2;
  return items.isEmpty() ? -1 : l.row(items.front());
}

class ListE2ETest : public QtProgramTest {
 protected:
  QListWidget& listOf(const Window& w, const char* name) {
    auto* l = qobject_cast<QListWidget*>(rt.widgetOf(w, name));
    EXPECT_NE(l, nullptr);
    return *l;
  }
  void show(Window& w) {
    rt.dispatch([&] { w.Show(); });
  }
  void click(const Window& w, const char* control) {
    QWidget* q = rt.widgetOf(w, control);
    // A control that is not on screen fails here with its name, rather than letting a click go
    // nowhere.
    ASSERT_TRUE(q && q->isVisible()) << control;
    QTest::mouseClick(q, Qt::LeftButton);
  }

  // Answers message boxes by title as press() sets up, keeping those answered and any that came
  // unasked.
  BoxAnswerer boxes;
};

TEST_F(ListE2ETest, MenuLoadsAndDeletesTheHighlightedProject) {
  for (const char* p : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"})
    makeFolder(folder / p);
  Menu& menu = program->forms.Menu();
  show(menu);
  QListWidget& l = listOf(menu, "List1");
  ASSERT_EQ(l.count(), 7);  // Alpha Beta Delta Epsilon Eta Gamma Zeta
  ASSERT_EQ(highlighted(l), 0);
  Domain& domain = program->forms.Domain();

  // Each action starts where the previous one left the list: after Home the letter g lands on row
  // 5, Gamma, the first name starting with g.
  const Action actions[] = {
      {"drag from Alpha to Delta", [](QListWidget& l) { drag(l, 0, 2); }, 2},
      {"Ctrl+click on the selected item", [](QListWidget& l) { ctrlClick(l, 2); }, 2},
      {"Ctrl+click on another item", [](QListWidget& l) { ctrlClick(l, 1); }, 1},
      {"End", [](QListWidget& l) { QTest::keyClick(&l, Qt::Key_End); }, 6},
      {"Home", [](QListWidget& l) { QTest::keyClick(&l, Qt::Key_Home); }, 0},
      {"the letter g", [](QListWidget& l) { QTest::keyClick(&l, 'g'); }, 5},
      {"the wheel, which scrolls",
       [](QListWidget& l) {
         int before = l.verticalScrollBar()->value();
         wheel(l, -2);
         EXPECT_LT(l.verticalScrollBar()->value(), before);
       },
       5},
      {"Page Up", [](QListWidget& l) { QTest::keyClick(&l, Qt::Key_PageUp); }, -1},
      {"Page Down", [](QListWidget& l) { QTest::keyClick(&l, Qt::Key_PageDown); }, -1},
      {"drag back up", [](QListWidget& l) { drag(l, 3, 1); }, 1},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.what);
    a.act(l);
    // For Page Up and Page Down the model's own index is expected, and the checks are only that it
    // is a row and matches the highlight.
    int row = a.row >= 0 ? a.row : menu.List1.ListIndex();
    EXPECT_GE(row, 0);
    EXPECT_EQ(highlighted(l), row);
    EXPECT_EQ(menu.List1.ListIndex(), row);
    const std::string name = menu.List1.List(row);

    // Delete asks about that project (answered No), and Load opens it.
    if (menu.Command2.enabled()) {
      boxes.press("Delete Project", QMessageBox::No);
      click(menu, "Command2");
      ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.done(); }, kDeadline));
      EXPECT_TRUE(boxes.answered.back().text.endsWith(QString::fromStdString(name)));
    }
    // Image5 must set ProjectName to the highlighted name and show Domain; coming back through
    // Domain's Image4 must leave the same row highlighted.
    click(menu, "Image5");
    EXPECT_EQ(program->module.ProjectName, name);
    ASSERT_TRUE(domain.visible());
    click(domain, "Image4");  // Back to the menu, which keeps its list
    ASSERT_TRUE(menu.visible());
    EXPECT_EQ(highlighted(l), row);
  }

  // Delete answered Yes removes the highlighted project, after a drag onto it.
  drag(l, 0, 3);
  EXPECT_EQ(highlighted(l), 3);
  boxes.press("Delete Project", QMessageBox::Yes);
  click(menu, "Command2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.done(); }, kDeadline));
  EXPECT_FALSE(exists(folder / "epsilon"));
  EXPECT_TRUE(exists(folder / "delta"));
  EXPECT_TRUE(exists(folder / "eta"));
  // No item is selected after a delete.
  EXPECT_EQ(menu.List1.ListIndex(), -1);
  EXPECT_EQ(highlighted(l), -1);
  EXPECT_TRUE(boxes.unexpected.empty());
}

TEST_F(ListE2ETest, TheKeywordSwitchFollowsTheHighlight) {
  makeFolder(folder / "proj");
  program->module.ProjectName = "proj";
  // One keyword file per domain index, a0 to a2, each holding words<d>, so the editor's text shows
  // which domain's file is loaded.
  for (int d = 0; d < 3; ++d)
    writeFile(folder / ("proj/a" + std::to_string(d) + ".dat"),
              "words" + std::to_string(d) + "\r\n");
  Domain& domain = program->forms.Domain();
  // Keywords' List2 lists these domains, which the label check reads back by row.
  rt.dispatch([&] {
    for (const char* d : {"one.com", "two.com", "three.com"}) domain.Domains.AddItem(d);
  });
  Keywords& kw = program->forms.Keywords();
  show(kw);
  QListWidget& l = listOf(kw, "List2");
  auto* label = qobject_cast<QLabel*>(rt.widgetOf(kw, "DLAB"));
  auto* editor = qobject_cast<QPlainTextEdit*>(rt.widgetOf(kw, "KeyBox"));
  ASSERT_TRUE(label && editor);

  // The order matters: the letter t after Home lands on row 1, two.com, the first name starting
  // with t.
  const Action actions[] = {
      {"drag from the first to the third", [](QListWidget& l) { drag(l, 0, 2); }, 2},
      {"a click below the items", [](QListWidget& l) { clickBelowTheItems(l); }, 2},
      {"Ctrl+click on the selected item", [](QListWidget& l) { ctrlClick(l, 2); }, 2},
      {"Home", [](QListWidget& l) { QTest::keyClick(&l, Qt::Key_Home); }, 0},
      {"the letter t", [](QListWidget& l) { QTest::keyClick(&l, 't'); }, 1},
      {"End", [](QListWidget& l) { QTest::keyClick(&l, Qt::Key_End); }, 2},
      {"the wheel", [](QListWidget& l) { wheel(l, -1); }, 2},
      {"press on the selected item, release on the first",
       [](QListWidget& l) {
         // With no moves in between, the row under the release must end up selected.
         QTest::mousePress(l.viewport(), Qt::LeftButton, {}, centreOf(l, 2));
         QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, centreOf(l, 0));
       },
       0},
      {"drag from the third up to the second", [](QListWidget& l) { drag(l, 2, 1); }, 1},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.what);
    a.act(l);
    const std::string d = std::to_string(a.row);
    EXPECT_EQ(highlighted(l), a.row);
    EXPECT_EQ(kw.List2.ListIndex(), a.row);
    // List3 must follow List2 to the same row.
    EXPECT_EQ(kw.List3.ListIndex(), a.row);
    EXPECT_EQ(label->text().toStdString(), "Domain Selected: " + kw.List2.List(a.row));
    EXPECT_EQ(editor->toPlainText().toStdString(), "words" + d);
    // What the user types goes to the file of the domain shown, at the next switch.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, "+" + QString::fromStdString(d));
    // Moving the selection away and back is the switch that saves; row 0 goes down first, since Up
    // on row 0 would not move.
    QTest::keyClick(&l, a.row == 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(&l, a.row == 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(readFile(folder / ("proj/a" + d + ".dat")), "words" + d + "+" + d + "\r\n");
    // Putting words<d> back in the editor lets the next switch write it to a<d>.dat again, so a
    // row visited twice still shows words<d>.
    rt.dispatch([&] { kw.KeyBox.setText("words" + d); });
  }
}

}  // namespace
}  // namespace pv::test
