// The whole road through the real windows, by mouse and keyboard on the widgets: splash, menu,
// a new project, its domains and keywords, the databases, the engine against a search engine on
// 127.0.0.1, the report and its viewer, back to the menu, the same project loaded again and the
// road once more, and the exit. Each window is grabbed as a picture as the road passes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

#include "BoxAnswerer.h"
#include "LoopbackServer.h"
#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/qt/QtRuntime.h"
#include "report/Report.h"
#include "report/ReportView.h"
#include "setup/Domain.h"
#include "setup/Keywords.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"
#include "workspace/Menu.h"
#include "workspace/Splash.h"
#include "workspace/TOS.h"
#include "workspace/Welcome.h"

namespace pv::test {
namespace {

const QString kShots = QStringLiteral("/tmp/pv-road-shots");
constexpr int kDeadline = 30000;

bool shown(QWidget* w) {
  return w && w->isVisible();
}

// The values that the report page puts at the start of a line: the total, the number of engines
// and of domains, then per domain its name and per engine its name and counter, then the footer.
std::vector<std::string> reportValues(const std::string& page) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < page.size()) {
    std::size_t end = page.find("\r\n", at);
    if (end == std::string::npos) end = page.size();
    std::string line = page.substr(at, end - at);
    if (!line.empty() && line[0] != ' ' && line[0] != '<' && !line.starts_with("&nbsp;"))
      out.push_back(line.substr(0, line.find('<')));
    at = end + 2;
  }
  return out;
}

class RoadE2ETest : public ::testing::Test {
 protected:
  RoadE2ETest() {
    rt.endHook = [this] { ended = true; };
    rt.setProgramFolder(folder.path());
    QDir().mkpath(kShots);
    boxes.onBox = [this](QWidget& box) { shot(&box, "box-" + box.windowTitle()); };
  }
  ~RoadE2ETest() override { program.reset(); }

  // The report pictures beside report.htm, as the build makes them for the program folder.
  void copyReportPictures() {
    QDir made(QCoreApplication::applicationDirPath() + "/program");
    for (const QString& name : made.entryList({"*.jpg"}, QDir::Files))
      QFile::copy(made.filePath(name), QString::fromStdString(folder / name.toStdString()));
  }

  void shot(QWidget* w, const QString& name) {
    if (!w) return;
    QString safe = name;
    safe.replace(QRegularExpression("[^A-Za-z0-9_-]+"), "_");
    w->grab().save(
        QStringLiteral("%1/%2-%3.png").arg(kShots).arg(++shots_, 2, 10, QChar('0')).arg(safe));
  }

  QWidget* widget(const Window& w, const char* control, int index = -1) {
    QWidget* q = rt.widgetOf(w, control, index);
    EXPECT_NE(q, nullptr) << control;
    return q;
  }
  void click(const Window& w, const char* control) {
    QWidget* q = widget(w, control);
    if (!q) return;
    EXPECT_TRUE(q->isVisible()) << control;
    QTest::mouseClick(q, Qt::LeftButton);
  }
  QString text(const Window& w, const char* control) {
    QWidget* q = widget(w, control);
    if (auto* l = qobject_cast<QLabel*>(q)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(q)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(q)) return p->toPlainText();
    return {};
  }
  QStringList items(const Window& w, const char* control) {
    QStringList out;
    if (auto* l = qobject_cast<QListWidget*>(widget(w, control)))
      for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  void clickItem(const Window& w, const char* control, int row) {
    auto* l = qobject_cast<QListWidget*>(widget(w, control));
    ASSERT_TRUE(l && row < l->count()) << control;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
  }
  void clickBox(const Window& w, const char* control) {
    auto* box = qobject_cast<QCheckBox*>(widget(w, control));
    ASSERT_NE(box, nullptr);
    QStyleOptionButton opt;
    opt.initFrom(box);
    QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, mark.center());
  }
  // Waits until every queued answer was given.
  void waitForBoxes() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.done(); }, kDeadline));
  }

  // The keyword window shows the domains; each is selected in turn and its lines typed.
  void typeKeywords(Keywords& kw, const std::vector<QStringList>& lines) {
    auto* editor = qobject_cast<QPlainTextEdit*>(widget(kw, "KeyBox"));
    ASSERT_NE(editor, nullptr);
    for (std::size_t d = 0; d < lines.size(); ++d) {
      clickItem(kw, "List2", int(d));
      EXPECT_EQ(text(kw, "KeyBox"), "");
      for (int i = 0; i < lines[d].size(); ++i) {
        if (i) QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, lines[d][i]);
      }
    }
  }

  long long counterSum(Operating& op) {
    long long sum = 0;
    for (int d = 0; d < 2; ++d)
      for (const auto& c : op.TrackBox(d).items()) sum += std::stoll(c);
    return sum;
  }
  std::vector<QString> searches() const {
    std::vector<QString> out;
    for (const auto& r : server.requests)
      if (r.startsWith("/search?") || r.startsWith("/find?")) out.push_back(r);
    return out;
  }

  TempFolder folder;
  LoopbackServer server;
  QtRuntime rt;
  std::unique_ptr<Program> program;
  BoxAnswerer boxes;
  bool ended = false;
  int shots_ = 0;
};

TEST_F(RoadE2ETest, FromTheSplashThroughAReportAndBackIntoTheSameProjectToTheExit) {
  const QByteArray page = "<html><body><p>results</p></body></html>";
  server.route("/search", {200, page});
  server.route("/find", {200, page});
  writeFile(folder / "loop.db0",
            (server.url("/search?q=") + "\r\n" + server.url("/find?q=") + "\r\n").toStdString());
  // A kind that stays unticked: none of its engines may be asked.
  writeFile(folder / "more.db1", (server.url("/tier2?q=") + "\r\n").toStdString());
  // An older project, deleted on the way so that the menu lists the new one.
  makeFolder(folder / "Zeta");
  writeFile(folder / "Zeta/dom.dat", "old.test\r\n");
  copyReportPictures();

  program = std::make_unique<Program>(rt);
  Forms& forms = program->forms;
  program->Start();
  shot(rt.widgetOf(forms.Splash()), "splash");
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown(rt.widgetOf(forms.Menu())); }, 10000));
  Menu& menu = forms.Menu();
  EXPECT_FALSE(shown(rt.widgetOf(forms.Splash())));
  EXPECT_EQ(rt.widgetOf(menu)->windowTitle(), "Pellorvane SEO Professional Edition");
  EXPECT_EQ(items(menu, "List1"), QStringList{"Zeta"});
  shot(rt.widgetOf(menu), "menu");

  // A detour: the start window and back, the terms and closed again.
  click(menu, "Image4");
  Welcome& welcome = forms.Welcome();
  ASSERT_TRUE(shown(rt.widgetOf(welcome)));
  EXPECT_FALSE(shown(rt.widgetOf(menu)));
  shot(rt.widgetOf(welcome), "welcome");
  click(welcome, "Image4");
  ASSERT_TRUE(shown(rt.widgetOf(menu)));
  click(menu, "Command1");
  ASSERT_TRUE(forms.isLoaded("TOS"));
  shot(rt.widgetOf(forms.TOS()), "tos");
  click(forms.TOS(), "Command1");
  EXPECT_FALSE(forms.isLoaded("TOS"));

  // ---- a new project ----
  boxes.type("Name Your Project", "GardenShop");
  click(menu, "Label1");
  waitForBoxes();
  ASSERT_EQ(boxes.answered.size(), 1u);
  EXPECT_TRUE(boxes.answered[0].text.startsWith("Please enter a name for this project: "));
  EXPECT_TRUE(exists(folder / "GardenShop"));
  Domain& domain = forms.Domain();
  ASSERT_TRUE(shown(rt.widgetOf(domain)));
  EXPECT_FALSE(shown(rt.widgetOf(menu)));

  // Domains by Enter; an address with "www." is refused and stays in the box.
  auto* entry = qobject_cast<QLineEdit*>(widget(domain, "Text1"));
  ASSERT_NE(entry, nullptr);
  boxes.press("Domain Format", QMessageBox::Ok);
  QTest::keyClicks(entry, "www.alpha.test");
  QTest::keyClick(entry, Qt::Key_Return);
  waitForBoxes();
  EXPECT_EQ(entry->text(), "www.alpha.test");
  EXPECT_TRUE(items(domain, "Domains").isEmpty());
  entry->selectAll();
  QTest::keyClick(entry, Qt::Key_Backspace);
  for (const char* d : {"alpha.test", "beta.test/shop"}) {
    QTest::keyClicks(entry, d);
    QTest::keyClick(entry, Qt::Key_Return);
  }
  EXPECT_EQ(items(domain, "Domains"), (QStringList{"alpha.test", "beta.test/shop"}));
  EXPECT_EQ(text(domain, "Domaincount"), "Domain(s): 2");
  EXPECT_EQ(entry->text(), "");
  shot(rt.widgetOf(domain), "domain");
  click(domain, "Image3");
  const std::string dom = "alpha.test\r\nbeta.test/shop\r\n";
  EXPECT_EQ(readFile(folder / "GardenShop/dom.dat"), dom);

  // Keywords per domain, typed into the editor.
  Keywords& keywords = forms.Keywords();
  ASSERT_TRUE(shown(rt.widgetOf(keywords)));
  EXPECT_FALSE(shown(rt.widgetOf(domain)));
  EXPECT_EQ(items(keywords, "List2"), (QStringList{"alpha.test", "beta.test/shop"}));
  typeKeywords(keywords, {{"red+shoes", "boots"}, {"blue", "hats", "caps"}});
  EXPECT_EQ(text(keywords, "DLAB"), "Domain Selected: beta.test/shop");
  shot(rt.widgetOf(keywords), "keywords");
  click(keywords, "Image3");
  const std::string a0 = "red+shoes\r\nboots\r\n", a1 = "blue\r\nhats\r\ncaps\r\n";
  EXPECT_EQ(readFile(folder / "GardenShop/a0.dat"), a0);
  EXPECT_EQ(readFile(folder / "GardenShop/a1.dat"), a1);

  // The databases: the second kind unticked, the two kinds without files left ticked.
  SearchEngines& engines = forms.SearchEngines();
  ASSERT_TRUE(shown(rt.widgetOf(engines)));
  clickBox(engines, "Check2");
  EXPECT_EQ(engines.Check2.value(), 0);
  shot(rt.widgetOf(engines), "searchengines");
  click(engines, "Image3");

  // ---- the engine ----
  Operating& op = forms.Operating();
  ASSERT_TRUE(shown(rt.widgetOf(op)));
  EXPECT_FALSE(shown(rt.widgetOf(engines)));
  EXPECT_EQ(text(op, "Label2"), "Project Name: GARDENSHOP");
  EXPECT_EQ(text(op, "Label3"), "Domains: 2");
  EXPECT_EQ(text(op, "Label5"), "Search Engines: 2");
  click(op, "Image3");  // Start
  ASSERT_TRUE(QTest::qWaitFor([&] { return searches().size() >= 3; }, kDeadline));
  EXPECT_TRUE(text(op, "QUStatus").startsWith("Queries: "));
  shot(rt.widgetOf(op), "operating-running");
  click(op, "Image4");  // Stop
  ASSERT_TRUE(QTest::qWaitFor([&] { return !op.MainRun.running(); }, kDeadline));
  EXPECT_TRUE(shown(widget(op, "Image3")));

  // Each request: the engine's prefix, two to four keyword lines of one domain joined by "+",
  // then "+" and that domain.
  const QRegularExpression query(
      "^/(search|find)\\?q=((red\\+shoes|boots)(\\+(red\\+shoes|boots)){1,3}\\+alpha\\.test|"
      "(blue|hats|caps)(\\+(blue|hats|caps)){1,3}\\+beta\\.test/shop)$");
  for (const QString& r : searches()) EXPECT_TRUE(query.match(r).hasMatch()) << r.toStdString();
  for (const QString& r : server.requests) EXPECT_FALSE(r.startsWith("/tier2")) << r.toStdString();
  ASSERT_TRUE(program->module.QueryCount);
  const long long total = *program->module.QueryCount;
  EXPECT_GE(total, static_cast<long long>(searches().size()));
  EXPECT_EQ(counterSum(op), total);
  EXPECT_EQ(text(op, "QUStatus"), QString("Queries: %1").arg(total));

  // ---- the report ----
  click(op, "Image5");
  ASSERT_TRUE(forms.isLoaded("Report"));
  shot(rt.widgetOf(forms.Report()), "report");
  ASSERT_TRUE(QTest::qWaitFor([&] { return forms.isLoaded("ReportView"); }, kDeadline));
  ReportView& viewer = forms.ReportView();
  auto* view = qobject_cast<QWebEngineView*>(widget(viewer, "Web"));
  ASSERT_NE(view, nullptr);
  auto shown_text = std::make_shared<QString>();
  auto asking = std::make_shared<bool>(false);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (!*asking) {
          *asking = true;
          view->page()->toPlainText([shown_text, asking](const QString& s) {
            *shown_text = s;
            *asking = false;
          });
        }
        return shown_text->contains("Generated On:");
      },
      kDeadline));
  EXPECT_FALSE(forms.isLoaded("Report"));
  EXPECT_TRUE(shown(rt.widgetOf(op)));
  EXPECT_EQ(view->url().path(), QString::fromStdString(folder / "report.htm"));
  QTest::qWait(300);  // the pictures of the page
  shot(rt.widgetOf(viewer), "reportview");

  const std::string html = readFile(folder / "report.htm");
  ASSERT_TRUE(html.ends_with("</html>\r\n\r\n"));
  const std::vector<std::string> values = reportValues(html);
  const std::string host = QUrl(server.url("/")).authority().toStdString();
  ASSERT_EQ(values.size(), 3u + 2 * (1 + 2 * 2) + 1) << html;
  EXPECT_EQ(values[0], std::to_string(total));
  EXPECT_EQ(values[1], "2");
  EXPECT_EQ(values[2], "2");
  long long reported = 0;
  for (int d = 0; d < 2; ++d) {
    std::size_t at = 3 + d * 5;
    EXPECT_EQ(values[at], d == 0 ? "alpha.test" : "beta.test/shop");
    for (int e = 0; e < 2; ++e) {
      EXPECT_EQ(values[at + 1 + 2 * e], host);
      EXPECT_EQ(values[at + 2 + 2 * e], op.TrackBox(d).List(e));
      reported += std::stoll(values[at + 2 + 2 * e]);
    }
  }
  EXPECT_EQ(reported, total);
  EXPECT_TRUE(values.back().starts_with("Generated On: ")) << values.back();
  EXPECT_TRUE(shown_text->contains("Queries Placed:")) << shown_text->toStdString();
  EXPECT_TRUE(shown_text->contains(QString::number(total)));

  // ---- back to the menu, answered No: both windows stay ----
  boxes.press("Exit This Software?", QMessageBox::No);
  click(op, "Image13");
  waitForBoxes();
  EXPECT_EQ(boxes.answered.back().text, "Are you wish you wish to exit?");
  EXPECT_FALSE(ended);
  EXPECT_TRUE(shown(rt.widgetOf(menu)));
  EXPECT_TRUE(shown(rt.widgetOf(op)));
  EXPECT_TRUE(forms.isLoaded("Operating"));

  // The menu lists the new project once a delete has read the folder again.
  EXPECT_EQ(items(menu, "List1"), QStringList{"Zeta"});
  boxes.press("Delete Project", QMessageBox::Yes);
  click(menu, "Command2");
  waitForBoxes();
  EXPECT_TRUE(boxes.answered.back().text.endsWith("Project Name: Zeta"));
  EXPECT_FALSE(exists(folder / "Zeta"));
  ASSERT_EQ(items(menu, "List1"), QStringList{"Gardenshop"});
  clickItem(menu, "List1", 0);
  click(menu, "Image5");  // Load

  // ---- the road again, into the same engine window ----
  ASSERT_TRUE(shown(rt.widgetOf(domain)));
  EXPECT_FALSE(shown(rt.widgetOf(menu)));
  EXPECT_EQ(program->module.ProjectName, "Gardenshop");
  EXPECT_EQ(items(domain, "Domains"), (QStringList{"alpha.test", "beta.test/shop"}));
  EXPECT_EQ(text(domain, "Domaincount"), "Domain(s): 2");
  click(domain, "Image3");
  ASSERT_TRUE(shown(rt.widgetOf(keywords)));
  EXPECT_EQ(text(keywords, "DLAB"), "Domain Selected: alpha.test");
  EXPECT_EQ(text(keywords, "KeyBox"), "red+shoes\nboots");
  click(keywords, "Image3");
  ASSERT_TRUE(shown(rt.widgetOf(engines)));
  EXPECT_EQ(engines.Check2.value(), 0);
  click(engines, "Image3");
  ASSERT_TRUE(shown(rt.widgetOf(op)));
  EXPECT_EQ(&forms.Operating(), &op);
  EXPECT_EQ(text(op, "Label2"), "Project Name: GARDENSHOP");
  EXPECT_EQ(text(op, "Label5"), "Search Engines: 2");
  EXPECT_EQ(counterSum(op), total);
  // The files read back as they were written.
  EXPECT_EQ(readFile(folder / "GardenShop/dom.dat"), dom);
  EXPECT_EQ(readFile(folder / "GardenShop/a0.dat"), a0);
  EXPECT_EQ(readFile(folder / "GardenShop/a1.dat"), a1);
  shot(rt.widgetOf(op), "operating-again");

  // ---- the exit, by the engine window's close box ----
  boxes.press("Exit This Software?", QMessageBox::Yes);
  rt.widgetOf(op)->close();
  waitForBoxes();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(shown(rt.widgetOf(op)));
  EXPECT_FALSE(shown(rt.widgetOf(viewer)));
  EXPECT_TRUE(boxes.unexpected.empty()) << boxes.unexpected.front().title.toStdString();
}

}  // namespace
}  // namespace pv::test
