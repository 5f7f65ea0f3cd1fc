// The skin's pictures as the program and the report page use them, and the tool that renders
// the report's pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <ostream>

// Readable sizes in failure messages.
void PrintTo(const QSize& s, std::ostream* os) {
  *os << s.width() << "x" << s.height();
}

namespace {

// An asset name with its expected pixel size. In kReportImages a width of 0 means only that the
// size is not empty.
struct Sized {
  const char* name;
  int width, height;
};

// The windows place every picture by name at these pixel sizes (15 twips a pixel).
constexpr Sized kPictures[] = {
    {"icon", 64, 64},
    {"tos_icon", 64, 64},
    {"title", 224, 63},
    {"welcome_background", 559, 333},
    {"background", 559, 333},
    {"btn_continue", 143, 46},
    {"btn_back", 91, 41},
    {"btn_load", 91, 41},
    {"btn_start", 147, 46},
    {"btn_stop", 147, 46},
    {"btn_report", 147, 46},
    {"btn_mainmenu", 246, 30},
    {"btn_enter", 217, 93},
    {"book", 48, 48},
    {"help", 16, 16},
    {"deco_welcome", 48, 48},
    {"deco_keywords", 48, 48},
    {"deco_engines", 48, 48},
    {"deco_operating", 48, 48},
    {"deco_small", 16, 16},
    {"operating_status", 184, 16},
    {"report_icon", 48, 48},
    {"report_wait", 267, 50},
};

// The report page writes these sizes into its image tags; the background only tiles.
constexpr Sized kReportImages[] = {
    {"rep_back", 0, 0}, {"rep_l", 217, 59}, {"stats", 102, 20},
    {"rep_d", 102, 20}, {"rep_3", 109, 20}, {"rep_2", 114, 20},
};

// Filled by Collect, which main installs. Each picture clears it before rendering, so any message
// left afterwards belongs to that picture.
QStringList warnings;

// Keeps warnings, critical and fatal messages. Debug and info messages are dropped.
void Collect(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type != QtDebugMsg && type != QtInfoMsg) warnings << msg;
}

// PV_SOURCE_DIR is a string literal, so it joins with "/" at compile time.
QString Source(const QString& rel) {
  return QStringLiteral(PV_SOURCE_DIR "/") + rel;
}

// What the toolkit's SVG reader skips without a word, or what a resource file cannot reach.
void ExpectSelfContained(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  const QString text = QString::fromUtf8(f.readAll());
  // The first line lists elements and attributes. The last alternatives catch any href or url(
  // that does not start with '#'. For example, href="#g" passes, while href="a.png" or url(pic)
  // matches.
  static const QRegularExpression forbidden(
      R"((<image|<filter|<mask|<style|<foreignObject|\bfilter=|\bmask=|\bclass=|@font-face|)"
      R"(href="[^#]|url\([^#]))");
  const auto m = forbidden.match(text);
  // captured() holds the first offending text, so the failure names it.
  EXPECT_FALSE(m.hasMatch()) << path.toStdString() << " uses " << m.captured().toStdString();
}

TEST(Skin, EveryPictureIsDrawnWholeAtItsPlaceSize) {
  for (const Sized& p : kPictures) {
    SCOPED_TRACE(p.name);
    const QString path = Source(QStringLiteral("assets/%1.svg").arg(p.name));
    ExpectSelfContained(path);
    warnings.clear();
    QSvgRenderer svg(path);
    ASSERT_TRUE(svg.isValid());
    // The viewBox must equal the place size, so the picture is drawn 1:1 with no scaling.
    EXPECT_EQ(svg.viewBox().size(), QSize(p.width, p.height));
    QImage image(p.width, p.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Without a target rectangle, the whole picture is drawn into the painter's 64x64 (or other)
    // device.
    svg.render(&painter);
    // Ending the painter finishes drawing before the warnings are read.
    painter.end();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  }
}

TEST(Skin, ReportImagesAreJpegsOfTheirPageSizes) {
  for (const Sized& p : kReportImages) {
    SCOPED_TRACE(p.name);
    ExpectSelfContained(Source(QStringLiteral("assets/report/%1.svg").arg(p.name)));
    // Each report image is checked as the built JPEG in the program folder, not as its SVG.
    QImageReader reader(QStringLiteral(PV_PROGRAM_DIR "/%1.jpg").arg(p.name));
    EXPECT_EQ(reader.format(), "jpeg");
    const QSize size = reader.size();
    if (p.width > 0)
      EXPECT_EQ(size, QSize(p.width, p.height));
    else
      EXPECT_FALSE(size.isEmpty());
  }
}

// Runs the built tool as a separate process. dir is a fresh temporary folder for each test.
class MakeImages : public ::testing::Test {
 protected:
  QTemporaryDir dir;

  QString Write(const char* name, const char* svg) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(svg);
    return path;
  }

  // Returns the tool's exit code, or -1 if it crashed. The wait is capped at 30 s.
  int Run(QStringList args) {
    QProcess p;
    p.start(QStringLiteral(PV_MAKE_IMAGES), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
};

// Left half red, right half transparent.
constexpr char kHalf[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
    R"(<rect width="5" height="10" fill="#FF0000"/></svg>)";

// At 40x20 the red half covers x 0-19, so (5,10) is red and (35,10) shows the default cream
// 244,242,230. The tolerances allow for JPEG loss.
TEST_F(MakeImages, ScalesToTheAskedSizeOnCream) {
  const QString in = Write("half.svg", kHalf), out = dir.filePath("half.jpg");
  ASSERT_EQ(Run({"--size", "40x20", in, out}), 0);
  QImageReader reader(out);
  EXPECT_EQ(reader.format(), "jpeg");
  const QImage img = reader.read();
  ASSERT_EQ(img.size(), QSize(40, 20));
  const QColor red = img.pixelColor(5, 10), cream = img.pixelColor(35, 10);
  EXPECT_NEAR(red.red(), 255, 8);
  EXPECT_NEAR(red.green(), 0, 8);
  EXPECT_NEAR(cream.red(), 244, 4);
  EXPECT_NEAR(cream.green(), 242, 4);
  EXPECT_NEAR(cream.blue(), 230, 4);
}

// The viewBox of 10x10 times 2 gives 20x20. The right half stays at alpha 0, and PNG keeps the red
// exact at (5,10).
TEST_F(MakeImages, PngKeepsTransparencyWhenAskedAndTheViewBoxSizeByDefault) {
  const QString in = Write("half.svg", kHalf), out = dir.filePath("half.png");
  ASSERT_EQ(Run({"--scale", "2", "--background", "none", in, out}), 0);
  const QImage img(out);
  ASSERT_EQ(img.size(), QSize(20, 20));
  EXPECT_EQ(img.pixelColor(15, 10).alpha(), 0);
  EXPECT_EQ(img.pixelColor(5, 10), QColor(255, 0, 0));
}

TEST_F(MakeImages, RefusesWhatItCannotDrawAndWritesNothing) {
  const QString broken =
      Write("broken.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
            R"svg(<rect width="5" height="10" fill="url(#missing)"/></svg>)svg");
  const QString half = Write("half.svg", kHalf);
  // The cases fail at different points in the tool: the warning count from url(#missing), an
  // invalid renderer, the opaque-JPEG check, the extension check, and the size parse that rejects
  // a width of 0.
  const struct {
    const char* what;
    QStringList args;
  } cases[] = {
      {"an unresolved reference", {broken, dir.filePath("out.jpg")}},
      {"a file that is no picture", {dir.filePath("none.svg"), dir.filePath("out.jpg")}},
      {"a transparent JPEG", {"--background", "none", half, dir.filePath("out.jpg")}},
      {"an unknown format", {half, dir.filePath("out.bmp")}},
      {"a bad size", {"--size", "0x5", half, dir.filePath("out.jpg")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(Run(c.args), 0);
    // Every case writes to the same paths, so a file left by any case would show up here.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.jpg")));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.bmp")));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is used unless another one is set, so no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Installed after the application is built, so the toolkit's start-up messages never reach the
  // warnings list.
  qInstallMessageHandler(Collect);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
