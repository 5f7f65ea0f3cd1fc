/*
 * Reads named SVG pictures from the resources and draws them into rectangles. renderer caches one
 * parsed picture per name, and a missing or invalid file is cached as null. draw turns a rectangle
 * into device pixels and takes the raster from a second cache keyed by name and pixel size. When
 * there is no renderer it draws a grey placeholder labelled with the name, and icon builds its
 * icon sizes through draw.
 */
#include "platform/qt/Pictures.h"

#include <QFile>
#include <QPaintDevice>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <tuple>

namespace pv {

namespace {

QSvgRenderer* renderer(const QString& name) {
  // Names whose file is missing are cached as null too, so the resources are checked only once per
  // name.
  static std::map<QString, std::unique_ptr<QSvgRenderer>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    QString path = QStringLiteral(":/assets/%1.svg").arg(name);
    std::unique_ptr<QSvgRenderer> r;
    if (QFile::exists(path)) r = std::make_unique<QSvgRenderer>(path);
    // A file that does not parse is treated like a missing one and gets the placeholder.
    if (r && !r->isValid()) r.reset();
    it = cache.emplace(name, std::move(r)).first;
  }
  return it->second.get();
}

// The picture drawn once per size: a label changing over a background picture would otherwise
// render the whole picture again for each repaint.
const QPixmap& rendered(QSvgRenderer& svg, const QString& name, QSize pixels) {
  static std::map<std::tuple<QString, int, int>, QPixmap> cache;
  const auto key = std::make_tuple(name, pixels.width(), pixels.height());
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // At 64 entries the whole cache is dropped, and pictures are rendered again on their next draw.
  if (cache.size() >= 64) cache.clear();  // sizes come from fixed designs; this never grows far
  QPixmap pm(pixels);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  svg.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
  p.end();
  return cache.emplace(key, std::move(pm)).first->second;
}

// Its state is saved and restored, so the caller's pen and brush survive.
void placeholder(QPainter& p, const QRectF& r, const QString& name) {
  p.save();
  p.setPen(QColor(150, 150, 150));
  p.setBrush(QColor(225, 225, 225));
  // Shrinking by one pixel keeps the outline's right and bottom edges inside r.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setPen(QColor(90, 90, 90));
  p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, name);
  p.restore();
}

}  // namespace

bool Pictures::exists(const QString& name) { return !name.isEmpty() && renderer(name); }

void Pictures::draw(QPainter& p, const QRectF& r, const QString& name) {
  if (name.isEmpty()) return;
  QSvgRenderer* svg = renderer(name);
  if (!svg) {
    placeholder(p, r, name);
    return;
  }
  // The raster is made at device resolution, so a 100 by 50 rectangle at ratio 2 gets a 200 by 100
  // pixmap drawn into it.
  const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  const QSize pixels = (r.size() * ratio).toSize();
  // A rectangle that rounds to no pixels draws nothing.
  if (pixels.isEmpty()) return;
  p.drawPixmap(r, rendered(*svg, name, pixels), QRectF(QPointF(0, 0), QSizeF(pixels)));
}

QIcon Pictures::icon(const QString& name) {
  QIcon icon;
  // A missing picture yields an empty icon instead of three placeholders.
  if (!exists(name)) return icon;
  for (int size : {16, 32, 48}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(0, 0, size, size), name);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace pv
