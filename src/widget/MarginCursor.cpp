#include "MarginCursor.h"

#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QPolygon>

namespace zrv::qt {

QCursor MarginCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    // Hard edges: a cursor is drawn at one size, and a blurred outline only looks smudged.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // The head is a right triangle with its tip in the top-right corner and its base across
    // the diagonal; the shaft runs from the middle of the base toward the lower left.
    const QPolygon arrow({
        QPoint(31, 0),   // tip
        QPoint(31, 14),  // lower barb
        QPoint(26, 9),   // shaft, lower edge
        QPoint(13, 22),  // shaft end
        QPoint(9, 18),   //
        QPoint(22, 5),   // shaft, upper edge
        QPoint(17, 0),   // upper barb
    });
    painter.drawPolygon(arrow);
  }
  return QCursor(pixmap, 31, 0);
}

}  // namespace zrv::qt
