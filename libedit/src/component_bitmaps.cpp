// The pictures of the fitting and pipe library trees, drawn in the colours of the support
// catalogue pictures: system entries blue-grey, user entries green, selected ones on a frame.
#include <QPainter>

#include "libedit_dlg.hpp"

namespace libedit {

namespace {

QColor Colour(bool user) { return user ? QColor(0, 140, 40) : QColor(60, 80, 150); }

void Frame(QPainter& p, bool selected) {
  if (!selected) return;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 230, 120));
  p.drawRect(0, 0, 13, 13);
}

// A pipe end: the nominal size.
void Ring(QPainter& p, QColor c) {
  p.setPen(QPen(c, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(2, 2, 9, 9);
}

// A wall cut: the schedule.
void Wall(QPainter& p, QColor c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawRect(1, 3, 11, 2);
  p.drawRect(1, 8, 11, 2);
}

// A pressure gauge: the rating.
void Gauge(QPainter& p, QColor c) {
  p.setPen(QPen(c, 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(1, 1, 10, 10);
  p.drawLine(6, 6, 9, 3);
}

// A valve body (two triangles) or a flange (a plate on a pipe): the roots.
void DrawRoot(QPainter& p, int number) {
  p.setPen(QPen(QColor(90, 60, 20), 1));
  p.setBrush(QColor(200, 150, 70));
  if (number == 165) {
    const QPoint left[] = {{1, 2}, {6, 6}, {1, 10}};
    const QPoint right[] = {{11, 2}, {6, 6}, {11, 10}};
    p.drawPolygon(left, 3);
    p.drawPolygon(right, 3);
  } else if (number == 164) {
    p.drawRect(5, 1, 2, 10);
    p.drawRect(1, 4, 10, 4);
  } else {
    p.drawEllipse(1, 1, 10, 10);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(4, 4, 4, 4);
  }
}

}  // namespace

bool ComponentBitmap(int number, QPixmap& out) {
  const bool known = number == 148 || number == 164 || number == 165 || (number >= 141 && number <= 144) ||
                     (number >= 149 && number <= 152) || (number >= 160 && number <= 163);
  if (!known) return false;
  out = QPixmap(13, 13);
  out.fill(Qt::transparent);
  QPainter p(&out);
  if (number == 148 || number == 164 || number == 165) {
    DrawRoot(p, number);
    return true;
  }
  const int k = number >= 160 ? number - 160 : (number >= 149 ? number - 149 : number - 141);
  const bool user = number >= 160 ? k >= 2 : number >= 149;
  const bool selected = k % 2 == 1;
  Frame(p, selected);
  if (number >= 160) Gauge(p, Colour(user));
  else if (k < 2) Ring(p, Colour(user));
  else Wall(p, Colour(user));
  return true;
}

}  // namespace libedit
