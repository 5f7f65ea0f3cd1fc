#pragma once
// The windows' pictures, by name, from the resources (":/assets/<name>.svg"). A picture that is
// not there is drawn as a neutral placeholder that shows its name.

#include <QIcon>
#include <QPainter>
#include <QRect>
#include <QString>

namespace pv {

class Pictures {
 public:
  // Draws the picture scaled to the rectangle.
  static void draw(QPainter& p, const QRectF& r, const QString& name);
  static QIcon icon(const QString& name);
  static bool exists(const QString& name);
};

}  // namespace pv
