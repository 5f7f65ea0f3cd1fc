// Renders an SVG picture into a JPEG or PNG file of a given pixel size.
//
//   make_images [--size WxH] [--scale F] [--quality Q] [--background #RRGGBB|none] in.svg out
//
// The size defaults to the picture's own size (its viewBox); --scale multiplies it. Transparent
// parts are laid on the background colour (the skin's cream unless told otherwise; "none" keeps
// them transparent, for PNG only). The output format follows the file name's extension. Any
// warning of the SVG reader counts as a failure: a picture that Qt cannot draw whole is broken.
#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

namespace {

// Counted only while the picture is read and drawn; start-up chatter of the toolkit is not ours.
bool watching = false;
int warnings = 0;

void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  const bool serious = type != QtDebugMsg && type != QtInfoMsg;
  if (watching && serious) ++warnings;
  if (watching || type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(msg));
}

int Fail(const QString& msg) {
  std::fprintf(stderr, "make_images: %s\n", qPrintable(msg));
  return 1;
}

int Usage() {
  return Fail(
      "usage: make_images [--size WxH] [--scale F] [--quality Q] [--background #RRGGBB|none] "
      "in.svg out.(jpg|png)");
}

}  // namespace

int main(int argc, char** argv) {
  // Text needs a font database, hence a GUI application; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(CountWarnings);
  QGuiApplication app(argc, argv);

  QStringList args = app.arguments().mid(1);
  QSize size;
  double scale = 1.0;
  int quality = 92;
  QColor background(244, 242, 230);
  QStringList files;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--size" && hasValue) {
      const QStringList wh = args[++i].split('x');
      bool okW = false, okH = false;
      if (wh.size() == 2) size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
      if (!okW || !okH || size.width() <= 0 || size.height() <= 0) return Usage();
    } else if (a == "--scale" && hasValue) {
      bool ok = false;
      scale = args[++i].toDouble(&ok);
      if (!ok || scale <= 0) return Usage();
    } else if (a == "--quality" && hasValue) {
      bool ok = false;
      quality = args[++i].toInt(&ok);
      if (!ok || quality < 0 || quality > 100) return Usage();
    } else if (a == "--background" && hasValue) {
      const QString c = args[++i];
      background = c == "none" ? QColor(Qt::transparent) : QColor::fromString(c);
      if (!background.isValid()) return Usage();
    } else if (a.startsWith("--")) {
      return Usage();
    } else {
      files << a;
    }
  }
  if (files.size() != 2) return Usage();
  const QString in = files[0], out = files[1];

  const QByteArray format = QFileInfo(out).suffix().toLower().toLatin1();
  const bool jpeg = format == "jpg" || format == "jpeg";
  if (!jpeg && format != "png") return Fail("unknown output format: " + out);
  if (jpeg && background.alpha() != 255) return Fail("a JPEG needs an opaque background");

  watching = true;
  QSvgRenderer svg(in);
  if (!svg.isValid()) return Fail("cannot read " + in);
  if (size.isEmpty()) size = svg.viewBox().size();
  size = QSize(qRound(size.width() * scale), qRound(size.height() * scale));
  if (size.isEmpty()) return Fail(in + " has no size");

  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  {
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    svg.render(&p, QRectF(QPointF(0, 0), size));
  }
  watching = false;
  if (warnings > 0) return Fail(in + " uses what the SVG renderer cannot draw");

  QImageWriter writer(out, format);
  writer.setQuality(quality);
  if (jpeg) image = image.convertToFormat(QImage::Format_RGB32);
  if (!writer.write(image)) return Fail("cannot write " + out + ": " + writer.errorString());
  return 0;
}
