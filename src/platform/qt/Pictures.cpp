#include "platform/qt/Pictures.h"

#include <QFile>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>
#include <memory>

namespace pv {

namespace {

QSvgRenderer* renderer(const QString& name) {
  static std::map<QString, std::unique_ptr<QSvgRenderer>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    QString path = QStringLiteral(":/assets/%1.svg").arg(name);
    std::unique_ptr<QSvgRenderer> r;
    if (QFile::exists(path)) r = std::make_unique<QSvgRenderer>(path);
    if (r && !r->isValid()) r.reset();
    it = cache.emplace(name, std::move(r)).first;
  }
  return it->second.get();
}

void placeholder(QPainter& p, const QRectF& r, const QString& name) {
  p.save();
  p.setPen(QColor(150, 150, 150));
  p.setBrush(QColor(225, 225, 225));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setPen(QColor(90, 90, 90));
  p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, name);
  p.restore();
}

}  // namespace

bool Pictures::exists(const QString& name) { return !name.isEmpty() && renderer(name); }

void Pictures::draw(QPainter& p, const QRectF& r, const QString& name) {
  if (name.isEmpty()) return;
  if (QSvgRenderer* svg = renderer(name))
    svg->render(&p, r);
  else
    placeholder(p, r, name);
}

QIcon Pictures::icon(const QString& name) {
  QIcon icon;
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
