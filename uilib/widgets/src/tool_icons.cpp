#include "uiwidgets/tool_icons.hpp"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <cstring>

namespace uilib {

namespace {

void DrawArrow(QPainter& p, int angle) {
  p.save();
  p.translate(10, 10);
  p.rotate(-angle);
  p.drawLine(-6, 0, 5, 0);
  p.drawPolygon(QPolygon({QPoint(6, 0), QPoint(1, -4), QPoint(1, 4)}));
  p.restore();
}

}  // namespace

QIcon DrawToolIcon(const ToolGlyph& g) {
  QPixmap pm(kToolIconSize, kToolIconSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 60, 120), 1.5));
  p.setBrush(QColor(200, 220, 245));
  switch (g.shape) {
    case ToolShape::Page: p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(12, 2), QPoint(16, 6), QPoint(16, 18), QPoint(5, 18)})); break;
    case ToolShape::Folder: p.drawPolygon(QPolygon({QPoint(2, 6), QPoint(8, 6), QPoint(10, 8), QPoint(18, 8), QPoint(18, 17), QPoint(2, 17)})); break;
    case ToolShape::Disk: p.drawRect(3, 3, 14, 14); p.drawRect(6, 3, 8, 5); break;
    case ToolShape::Printer: p.drawRect(3, 8, 14, 7); p.drawRect(6, 3, 8, 5); p.drawRect(6, 13, 8, 5); break;
    case ToolShape::Run: p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(17, 10), QPoint(5, 17)})); break;
    case ToolShape::Arrow: {
      // Under a text the arrow is light, so that the text reads over it.
      const QColor colour = g.text && *g.text ? QColor(130, 170, 225) : QColor(30, 60, 120);
      p.setPen(QPen(colour, 1.5));
      p.setBrush(colour);
      DrawArrow(p, g.angle);
      break;
    }
    case ToolShape::Box: p.drawRoundedRect(2, 2, 16, 16, 3, 3); break;
    case ToolShape::Cross: p.drawLine(10, 2, 10, 18); p.drawLine(2, 10, 18, 10); break;
    case ToolShape::Magnifier: p.drawEllipse(2, 2, 12, 12); p.drawLine(12, 12, 18, 18); break;
    case ToolShape::Circle: p.drawEllipse(4, 4, 12, 12); p.drawPoint(10, 10); break;
  }
  if (g.text && *g.text) {
    QFont f = p.font();
    f.setPixelSize(std::strlen(g.text) > 1 ? 8 : 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(10, 20, 60));
    const QRect box = g.shape == ToolShape::Magnifier ? QRect(2, 2, 12, 12) : QRect(0, 0, kToolIconSize, kToolIconSize);
    p.drawText(box, Qt::AlignCenter, QString::fromLatin1(g.text));
  }
  return QIcon(pm);
}

QIcon ToolIcon(std::span<const ToolGlyph> glyphs, int command) {
  for (const ToolGlyph& g : glyphs)
    if (g.command == command) return DrawToolIcon(g);
  return {};
}

}  // namespace uilib
