// The report in the real program: built by the report window, written beside its pictures and
// shown by the viewer's browser engine, then looked at as a user sees it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <optional>
#include <set>

#include "BoxAnswerer.h"
#include "LoopbackServer.h"
#include "app/Program.h"
#include "engine/Operating.h"
#include "platform/CodePage.h"
#include "platform/qt/QtRuntime.h"
#include "report/Report.h"
#include "report/ReportTemplate.h"
#include "report/ReportView.h"
#include "setup/Domain.h"
#include "setup/SearchEngines.h"
#include "support/SimProgram.h"
#include "support/UsingCodePage.h"

namespace pv::test {
namespace {

// Each wait gives up after thirty seconds.
constexpr int kTimeoutMs = 30000;

// The mean colour of an image, converted to RGB32 first so every pixel reads the same way.
QColor Average(const QImage& image) {
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  double r = 0, g = 0, b = 0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      QRgb p = rgb.pixel(x, y);
      r += qRed(p);
      g += qGreen(p);
      b += qBlue(p);
    }
  // Clamping to 1 keeps a 0×0 image from dividing by zero; such an image averages to black.
  double n = std::max(1, rgb.width() * rgb.height());
  return QColor(int(r / n), int(g / n), int(b / n));
}

class ReportE2ETest : public ::testing::Test {
 protected:
  ReportE2ETest() {
    rt.endHook = [] {};
    rt.setProgramFolder(folder.path());
    // The page's pictures, as the build makes them into the program folder.
    QDir made(QCoreApplication::applicationDirPath() + "/program");
    // QFile::copy's result is not checked: a picture missing from the build folder shows up later
    // as an image that did not load.
    for (const char* jpg :
         {"rep_back.jpg", "rep_l.jpg", "stats.jpg", "rep_d.jpg", "rep_3.jpg", "rep_2.jpg"})
      QFile::copy(made.filePath(jpg), QString::fromStdString(folder / jpg));
    // This title is what the report window shows, and what the last test's message box is looked
    // up by.
    program->module.ProgramTitle = "Pellorvane SEO Professional Edition";
  }
  // The program is released first, before the runtime and the folder it uses.
  ~ReportE2ETest() override { program.reset(); }

  Forms& forms() { return program->forms; }

  // Runs a script in the viewer's page and gives back its JSON result.
  QJsonValue evaluate(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    // JSON.stringify makes any result come back as a string of JSON, whatever its type in the
    // page.
    page->runJavaScript("JSON.stringify(" + script + ")", [&](const QVariant& v) {
      result = v;
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kTimeoutMs));
    // QJsonDocument parses only an object or an array, so the text is wrapped: "true" becomes
    // "[true]" and element 0 is true; on a timeout "[]" gives an undefined value.
    return QJsonDocument::fromJson("[" + result.toString().toUtf8() + "]").array().at(0);
  }

  TempFolder folder;
  QtRuntime rt;
  // Declared after `rt`, so it is built after the runtime it is given.
  std::unique_ptr<Program> program = std::make_unique<Program>(rt);
};

TEST_F(ReportE2ETest, TheViewerShowsTheBoxTablesAndPictures) {
  // The second domain holds <, > and &, so the page must escape them to show the name as typed.
  std::vector<std::string> domains{"alpha-example.com", "b<e>ta&co.org"};
  // The engines differ in case and scheme; the text check expects them shown as "Search.com",
  // "Find.example.net" and "Other.com".
  std::vector<std::string> engines{"http://www.search.com/q?",
                                   "https://find.example.net/s?q=", "HTTP://WWW.Other.COM/x"};
  for (const auto& d : domains) forms().Domain().Domains.AddItem(d);
  for (const auto& e : engines) forms().SearchEngines().List1.AddItem(e);
  auto& track = forms().Operating().TrackBox;
  for (int d = 0; d < 2; ++d) {
    // Track boxes past the first are made like the first: same window, name and place.
    if (!track.exists(d))
      track.Load(d, [](const ListBox& first, int) {
        return std::make_unique<ListBox>(first.window(), first.name(), first.place(), false);
      });
    // Domain d gets counters 100·d to 100·d+2, so domain 1's last counter, "102", must appear in
    // the page text.
    for (int e = 0; e < 3; ++e) track(d).AddItem(std::to_string(100 * d + e));
  }
  // 1234 is expected after "Queries Placed:" in the summary.
  program->module.QueryCount = 1234;

  QElapsedTimer clock;
  clock.start();
  rt.dispatch([&] { forms().Report().Show(); });
  // While it waits, the report window shows its pictures and nothing of its template.
  QWidget* waiting = rt.widgetOf(forms().Report());
  ASSERT_NE(waiting, nullptr);
  // The waiting window's size is 7290 by 3030 in the form's units, converted by rt.px.
  EXPECT_EQ(waiting->size(), QSize(rt.px(7290), rt.px(3030)));
  EXPECT_EQ(waiting->windowTitle(), "Pellorvane SEO Professional Edition");
  for (const char* picture : {"Image1", "Image2", "Image3"}) {
    QWidget* w = rt.widgetOf(forms().Report(), picture);
    EXPECT_TRUE(w && w->isVisible()) << picture;
  }
  // None of the twelve ReportData controls may be visible; one that does not exist counts as
  // hidden.
  for (int k = 0; k < 12; ++k) {
    QWidget* w = rt.widgetOf(forms().Report(), "ReportData", k);
    EXPECT_TRUE(!w || !w->isVisible()) << k;
  }
  QTest::qWait(200);
  waiting->grab().save(QCoreApplication::applicationDirPath() + "/report_wait.png");

  ASSERT_TRUE(QTest::qWaitFor([&] { return forms().isLoaded("ReportView"); }, kTimeoutMs));
  // A second to the first tick, a tenth per domain, a second before the hand-over.
  EXPECT_GE(clock.elapsed(), 2150);
  // Once the viewer is loaded, the report window must already be unloaded.
  EXPECT_FALSE(forms().isLoaded("Report"));

  ReportView& viewer = forms().ReportView();
  auto* view = qobject_cast<QWebEngineView*>(rt.widgetOf(viewer, "Web"));
  ASSERT_NE(view, nullptr);
  // The browser sits at (120, 120) and is 500 narrower and 1200 lower than its window.
  EXPECT_EQ(view->geometry().topLeft(), QPoint(rt.px(120), rt.px(120)));
  EXPECT_EQ(view->width(), rt.px(viewer.Width() - 500));
  EXPECT_EQ(view->height(), rt.px(viewer.Height() - 1200));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // Both the address and the loaded images are waited for, so the checks below never run
        // against a page still loading.
        return view->url().path() == QString::fromStdString(folder / "report.htm") &&
               evaluate(view->page(),
                        "document.readyState === 'complete' && "
                        "[...document.images].every(i => i.complete)")
                   .toBool();
      },
      kTimeoutMs));
  QWebEnginePage* page = view->page();

  // The user makes the window larger: the browser follows by the rule.
  QWidget* window = rt.widgetOf(viewer);
  window->resize(rt.px(18000), rt.px(12000));
  // Waiting until the width passes 15000 shows the resize was handled before the rule is checked
  // again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->width() > rt.px(15000); }, kTimeoutMs));
  EXPECT_EQ(view->width(), rt.px(viewer.Width() - 500));
  EXPECT_EQ(view->height(), rt.px(viewer.Height() - 1200));
  QTest::qWait(300);

  // Every picture came from beside the page and is drawn at its size.
  QJsonArray images = evaluate(page,
                               "[...document.images].map(i => [i.getAttribute('src'), "
                               "i.naturalWidth > 0, i.width, i.height])")
                          .toArray();
  std::map<QString, QSize> sizes{{"rep_l.jpg", {217, 59}},
                                 {"stats.jpg", {102, 20}},
                                 {"rep_d.jpg", {102, 20}},
                                 {"rep_3.jpg", {109, 20}},
                                 {"rep_2.jpg", {114, 20}}};
  // Eight images in all; a src missing from `sizes` maps to the default QSize, which no drawn size
  // can equal.
  ASSERT_EQ(images.size(), 1 + 1 + 3 * 2);
  for (const QJsonValue& v : images) {
    QJsonArray i = v.toArray();
    SCOPED_TRACE(i[0].toString().toStdString());
    EXPECT_TRUE(i[1].toBool()) << "not loaded";
    EXPECT_EQ(QSize(i[2].toInt(), i[3].toInt()), sizes[i[0].toString()]);
  }
  // Only the body's computed background is checked; it must name rep_back.jpg.
  QJsonArray background = evaluate(page,
                                   "(() => { const i = new Image(); i.src = 'rep_back.jpg';"
                                   " return [getComputedStyle(document.body).backgroundImage,"
                                   " i.complete && i.naturalWidth > 0]; })()")
                              .toArray();
  EXPECT_TRUE(background[0].toString().endsWith("rep_back.jpg\")"))
      << background[0].toString().toStdString();

  // The box: 40% of the page wide, centred; the summary, the domain blocks and the footer.
  QJsonArray box = evaluate(page,
                            "(() => { const t = document.getElementById('AutoNumber4');"
                            " const r = t.getBoundingClientRect(), c = t.parentElement"
                            ".getBoundingClientRect(); return [r.left - c.left, r.width,"
                            " c.width]; })()")
                       .toArray();
  double left = box[0].toDouble(), width = box[1].toDouble(), page_width = box[2].toDouble();
  EXPECT_NEAR(width, 0.4 * page_width, 2);
  EXPECT_NEAR(left, (page_width - width) / 2, 10);

  QString text = evaluate(page, "document.body.innerText").toString();
  for (const char* seen :
       {"Queries Placed:", "1234", "Search Engines:", "Domains:", "alpha-example.com",
        "b<e>ta&co.org", "Search.com", "Find.example.net", "Other.com", "102"})
    EXPECT_TRUE(text.contains(seen)) << seen << " not in\n" << text.toStdString();
  // Two domains with four rows each give eight rows in AutoNumber6.
  EXPECT_EQ(evaluate(page, "document.querySelectorAll('#AutoNumber6 tr').length").toInt(), 2 * 4);
  QString footer =
      evaluate(page, "document.querySelector('font[size=\"1\"]').innerText").toString().trimmed();
  EXPECT_EQ(footer.toStdString(), "Generated On: " + rt.ShortDate());
  // A digit, a colon and a digit would be a time of day; the footer must hold the short date
  // alone.
  EXPECT_FALSE(footer.contains(QRegularExpression("\\d:\\d"))) << "a time of day";

  // A picture of what the user sees, kept beside the test for a look.
  QTest::qWait(300);
  QImage shot = window->grab().toImage();
  shot.save(QCoreApplication::applicationDirPath() + "/report_view.png");
  ASSERT_FALSE(shot.isNull());
  // Each picture is drawn where the page places it: the colours there are the picture's own.
  QJsonArray rects = evaluate(page,
                              "[...document.images].map(i => { const r = "
                              "i.getBoundingClientRect(); return [i.getAttribute('src'), "
                              "r.left, r.top, r.width, r.height]; })")
                         .toArray();
  // Image rectangles are in the page's coordinates, so the view's offset in the window moves them
  // into the grabbed picture.
  QPoint origin = view->mapTo(window, QPoint(0, 0));
  for (const QJsonValue& v : rects) {
    QJsonArray r = v.toArray();
    SCOPED_TRACE(QJsonDocument(r).toJson(QJsonDocument::Compact).toStdString());
    QImage picture(QString::fromStdString(folder / r[0].toString().toStdString()));
    QRect at(origin.x() + qRound(r[1].toDouble()), origin.y() + qRound(r[2].toDouble()),
             qRound(r[3].toDouble()), qRound(r[4].toDouble()));
    // A rectangle outside the grab would make copy() pad it and skew the average.
    ASSERT_TRUE(shot.rect().contains(at));
    QColor drawn = Average(shot.copy(at)), own = Average(picture);
    // Each channel may differ by 12 from the file's own average, which allows for scaling and
    // colour handling.
    EXPECT_NEAR(drawn.red(), own.red(), 12);
    EXPECT_NEAR(drawn.green(), own.green(), 12);
    EXPECT_NEAR(drawn.blue(), own.blue(), 12);
  }
  // Beside the box the page shows its background picture, not a plain colour.
  std::set<QRgb> colours;
  // A 60×60 patch 20 pixels in from the left and 200 down; more than one colour there means the
  // background picture was drawn.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      colours.insert(shot.pixel(origin.x() + 20 + x, origin.y() + 200 + y));
  EXPECT_GT(colours.size(), 1u);
}

// What the viewer's page shows as text, once it shows the footer.
QString ShownText(QWebEngineView* view) {
  // The callback can run after ShownText has returned, so text and flag live in shared storage the
  // lambda keeps alive.
  auto text = std::make_shared<QString>();
  auto asking = std::make_shared<bool>(false);
  // The caller checks what came: an empty text fails its expectations.
  (void)QTest::qWaitFor(
      [&] {
        // Only one request is in flight at a time; the next is made after the previous answer,
        // until the footer shows.
        if (!*asking) {
          *asking = true;
          view->page()->toPlainText([text, asking](const QString& s) {
            *text = s;
            *asking = false;
          });
        }
        return text->contains("Generated On:");
      },
      kTimeoutMs);
  return *text;
}

TEST_F(ReportE2ETest, TheViewerShowsTheNamesAsTheyWereTyped) {
  // Read by their bytes, these pages show other letters: "naïve" as "naīve", "юг" as "告".
  struct Case {
    int codePage;
    std::vector<const char*> typed;
    std::vector<const char*> shown;
  } cases[] = {
      {1252, {"münchen.localhost", "naïve.localhost"}, {"münchen.localhost", "naïve.localhost"}},
      {1251, {"ёж.localhost", "ґанок.localhost", "Іван.localhost"},
       {"ёж.localhost", "ґанок.localhost", "Іван.localhost"}},
      {1251, {"юг.localhost", "münchen.localhost"}, {"юг.localhost", "m?nchen.localhost"}},
      {1251, {"plain.localhost"}, {"plain.localhost"}},
  };
  forms().SearchEngines().List1.AddItem("http://www.search.com/q?");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    UsingCodePage page(c.codePage);
    Domain& domain = forms().Domain();
    // Domains and counters are cleared in each case, so a report lists only this case's names,
    // each with a counter of 7.
    domain.Domains.Clear();
    auto& track = forms().Operating().TrackBox;
    for (std::size_t d = 0; d < c.typed.size(); ++d) {
      domain.Domains.AddItem(CodePage::current().fromUtf8(c.typed[d]));
      if (!track.exists(int(d)))
        track.Load(int(d), [](const ListBox& first, int) {
          return std::make_unique<ListBox>(first.window(), first.name(), first.place(), false);
        });
      track(int(d)).Clear();
      track(int(d)).AddItem("7");
    }
    // An earlier viewer's page is replaced by the new one.
    if (forms().isLoaded("ReportView"))
      if (auto* shown = qobject_cast<QWebEngineView*>(rt.widgetOf(forms().ReportView(), "Web")))
        shown->page()->setHtml("<html></html>");
    rt.dispatch([&] { forms().Report().Show(); });
    // The report window unloading marks the hand-over to the viewer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !forms().isLoaded("Report"); }, kTimeoutMs));
    auto* view = qobject_cast<QWebEngineView*>(rt.widgetOf(forms().ReportView(), "Web"));
    ASSERT_NE(view, nullptr);
    const QString text = ShownText(view);
    // A page of ASCII alone reads the same in every code page: it is loaded as a plain file.
    const bool ascii = std::all_of(c.typed.begin(), c.typed.end(), [](std::string_view n) {
      // A byte with its top bit set is outside ASCII, so "plain.localhost" alone loads as a file
      // address.
      return std::all_of(n.begin(), n.end(), [](char b) { return (b & 0x80) == 0; });
    });
    EXPECT_EQ(view->url().scheme(), ascii ? "file" : "local");
    for (const char* name : c.shown)
      EXPECT_TRUE(text.contains(QString::fromUtf8(name)))
          << name << " not in\n" << text.toStdString();
  }
}

// The rows of a report.htm: each domain block's name and the counters of its engine rows.
std::vector<std::pair<std::string, std::vector<long long>>> RowsOf(const std::string& page) {
  auto piece = [](int k) -> const std::string& { return ReportTemplate::Piece(k); };
  // What stands between the next a and the b after it, from `at` on; moves `at` past b.
  auto between = [&](std::size_t& at, std::size_t end, int a, int b) -> std::optional<std::string> {
    std::size_t from = page.find(piece(a), at);
    if (from == std::string::npos || from >= end) return std::nullopt;
    from += piece(a).size();
    std::size_t to = page.find(piece(b), from);
    at = to + piece(b).size();
    return page.substr(from, to - from);
  };
  std::vector<std::pair<std::string, std::vector<long long>>> rows;
  std::size_t at = 0;
  // Piece 4 to piece 5 holds a block's name; the block then runs up to the next piece 9.
  while (auto name = between(at, page.size(), 4, 5)) {
    const std::size_t end = page.find(piece(9), at);
    std::vector<long long> counts;
    while (auto counter = between(at, end, 7, 8)) counts.push_back(std::stoll(*counter));
    rows.emplace_back(*name, counts);
    // The next name is looked for only after this block's end.
    at = end;
  }
  return rows;
}

TEST_F(ReportE2ETest, ADomainRemovedWhileTheReportBuildsLeavesItInTheReport) {
  // Answers that come after the test: once every browser holds a request the dispatcher waits
  // for a reply, and no send's pause lies under the report's pauses.
  LoopbackServer server;
  // The third field holds each answer for ten minutes, so requests stay open for the whole test.
  server.route("/search", {200, "<html></html>", 10 * 60 * 1000});
  BoxAnswerer boxes;
  const int n = 10;
  makeFolder(folder / "shop");
  std::string list;
  std::vector<std::string> domains;
  for (int d = 0; d < n; ++d) {
    domains.push_back("d" + std::to_string(d) + ".test");
    list += domains.back() + "\r\n";
    // Six keywords for each of the ten domains.
    writeFile(folder / ("shop/a" + std::to_string(d) + ".dat"),
              "red\r\nshoes\r\nboots\r\nhats\r\ncoats\r\nsocks\r\n");
  }
  writeFile(folder / "shop/dom.dat", list);
  // One engine, pointing at the loopback server.
  writeFile(folder / "loop.db0", server.url("/search?q=").toStdString() + "\r\n");
  program->module.ProjectName = "shop";
  Domain& domain = forms().Domain();
  rt.dispatch([&] { domain.Show(); });
  SearchEngines& engines = forms().SearchEngines();
  rt.dispatch([&] { engines.Show(); });
  QTest::mouseClick(rt.widgetOf(engines, "Image3"), Qt::LeftButton);  // Continue
  Operating& op = forms().Operating();
  ASSERT_TRUE(op.visible());
  QTest::mouseClick(rt.widgetOf(op, "Image3"), Qt::LeftButton);  // Start
  // The run counts as busy once no entry of IdleOnes reads "0".
  auto allBusy = [&] {
    const auto& idle = op.IdleOnes.items();
    return std::none_of(idle.begin(), idle.end(), [](const std::string& s) { return s == "0"; });
  };
  ASSERT_TRUE(QTest::qWaitFor(allBusy, 20000));

  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(rt.widgetOf(op, "Image5"), Qt::LeftButton);  // See Report
  // Half a second into the domains the user removes the first one in the domain window and
  // brings the engine window forward, which takes the shortened list.
  bool removed = false;
  QTimer::singleShot(1500, [&] {
    auto* l = qobject_cast<QListWidget*>(rt.widgetOf(domain, "Domains"));
    ASSERT_NE(l, nullptr);
    // Double-clicking the first item removes "d0.test" from the domain window.
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    rt.dispatch([&] { op.Show(); });
    // The check passes only if showing the engine window picked up the shortened list, so
    // "d1.test" comes first.
    removed = op.listsInUse().domains.front() == "d1.test";
  });
  const std::string path = folder / "report.htm";
  // With ten domains, build is 1 + 0.1·10 = 2 s, so the file is due by 3 s and the viewer by 4 s.
  const double build = 1 + 0.1 * n;  // to the write; the viewer comes a second later
  ASSERT_TRUE(QTest::qWaitFor([&] { return exists(path); }, int(1000 * (build + 1))));
  const qint64 written = clock.elapsed();
  std::map<std::string, long long> received;
  for (const QString& r : server.requests)
    for (const std::string& d : domains)
      received[d] += r.endsWith(QString::fromStdString("+" + d));
  ASSERT_TRUE(QTest::qWaitFor([&] { return forms().isLoaded("ReportView"); },
                              int(1000 * (build + 2)) - int(clock.elapsed())));
  // The viewer may not come before 3000 ms, less 50 ms of slack.
  EXPECT_GE(clock.elapsed(), qint64(1000 * (build + 1)) - 50);
  EXPECT_GE(written, qint64(1000 * build) - 50);
  EXPECT_TRUE(removed);

  // Every domain has a row in the written page, d0 too, though it was removed while the report
  // built.
  auto rows = RowsOf(readFile(path));
  ASSERT_EQ(rows.size(), domains.size());
  long long served = 0;
  for (int d = 0; d < n; ++d) {
    SCOPED_TRACE(domains[d]);
    EXPECT_EQ(rows[d].first, domains[d]);
    ASSERT_EQ(rows[d].second.size(), 1u);
    // A counter may be ahead of the server's tally taken when the file appeared, never behind it.
    EXPECT_GE(rows[d].second[0], received[domains[d]]);
    served += received[domains[d]];
  }
  // At least one query must have reached the server, or the counter checks prove nothing.
  EXPECT_GT(served, 0);
  // Image4 stops the engine.
  op.Image4.click();  // Stop
  EXPECT_TRUE(boxes.unexpected.empty());
}

TEST_F(ReportE2ETest, AViewerWhosePageEndsClosesAndSaysWhereTheReportIsWhileTheEngineGoesOn) {
  LoopbackServer server;
  server.route("/search", {200, "<html><body>results</body></html>"});
  makeFolder(folder / "shop");
  writeFile(folder / "shop/a0.dat", "red\r\nshoes\r\nboots\r\n");
  program->module.ProjectName = "shop";
  forms().Domain().Domains.AddItem("shop.test");
  forms().SearchEngines().List1.AddItem(server.url("/search?q=").toStdString());
  Operating& op = forms().Operating();
  rt.dispatch([&] { op.Show(); });
  int watchdogTicks = 0;
  // The original watchdog is captured by value and still called, so counting ticks does not change
  // what the timer does.
  op.Timer3.OnTimer = [&, watchdog = op.Timer3.OnTimer] {
    ++watchdogTicks;
    watchdog();
  };
  QTest::mouseClick(rt.widgetOf(op, "Image3"), Qt::LeftButton);  // Start
  // A first request shows the engine is running before the report is asked for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.empty(); }, kTimeoutMs));

  QTest::mouseClick(rt.widgetOf(op, "Image5"), Qt::LeftButton);  // See Report
  ASSERT_TRUE(QTest::qWaitFor([&] { return forms().isLoaded("ReportView"); }, kTimeoutMs));
  auto* view = qobject_cast<QWebEngineView*>(rt.widgetOf(forms().ReportView(), "Web"));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // A pid above 0 means the page has a render process to kill.
        return view->page()->renderProcessPid() > 0 &&
               evaluate(view->page(), "document.readyState === 'complete'").toBool();
      },
      kTimeoutMs));
  // The file is read before the crash, to show later that the crash leaves it alone.
  const std::string page = readFile(folder / "report.htm");

  // While the box is up the engine's timers go on; once it is answered, so do its queries.
  BoxAnswerer boxes;
  // The box is recognised by the program's title, and OK is pressed on it.
  boxes.press("Pellorvane SEO Professional Edition", QMessageBox::Ok);
  int ticksUnderTheBox = 0;
  bool viewerGone = false;
  // Runs while the box is up: the viewer must already be gone, and the watchdog must tick at least
  // twice in the 2.5 s the box is held.
  boxes.onBox = [&](QWidget&) {
    viewerGone = !forms().isLoaded("ReportView");
    const int before = watchdogTicks;
    QTest::qWait(2500);
    ticksUnderTheBox = watchdogTicks - before;
  };
  ::kill(static_cast<pid_t>(view->page()->renderProcessPid()), SIGKILL);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.done(); }, kTimeoutMs));
  // The tallies are taken once the box is answered, so the wait below sees only queries made after
  // it.
  const auto sent = server.requests.size();
  const auto counted = program->module.QueryCount.value_or(0);

  ASSERT_EQ(boxes.answered.size(), 1u);
  const BoxAnswerer::Box& box = boxes.answered[0];
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.text.toStdString(),
            "report.htm could not be shown: the browser engine's page process was killed (by the "
            "system when memory runs out, or by another program). The report is saved as " +
                folder / "report.htm" + ".");
  EXPECT_TRUE(viewerGone) << "the box stands over a blank viewer";
  EXPECT_GE(ticksUnderTheBox, 2);
  // No visible top-level window may still hold a web view.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible() && w->findChild<QWebEngineView*>()) << "a viewer is left";
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return server.requests.size() > sent && program->module.QueryCount.value_or(0) > counted;
      },
      kTimeoutMs));
  // A further second with no second box rules out a repeated message.
  QTest::qWait(1000);
  EXPECT_EQ(boxes.answered.size(), 1u);
  EXPECT_TRUE(boxes.unexpected.empty());
  // The saved report is byte for byte the page read before the crash.
  EXPECT_EQ(readFile(folder / "report.htm"), page);
  op.Image4.click();  // Stop
}

}  // namespace
}  // namespace pv::test
