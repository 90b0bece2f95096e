#include "fittingdlgs/pictures.hpp"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace fittingdlgs {

namespace {

constexpr int kSize = 48;

QPixmap Draw(const std::function<void(QPainter&)>& draw) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  draw(p);
  p.end();
  return QPixmap::fromImage(image);
}

// The pipe across the picture, with the support's point in its middle.
void Pipe(QPainter& p, bool vertical = false) {
  p.setPen(QPen(QColor(0, 0, 160), 6));
  if (vertical) p.drawLine(24, 4, 24, 44);
  else p.drawLine(4, 18, 44, 18);
  p.setPen(QPen(Qt::black, 2));
}

void Arrow(QPainter& p, int x1, int y1, int x2, int y2) {
  p.drawLine(x1, y1, x2, y2);
  const QLineF line(x2, y2, x1, y1);
  QLineF a = line, b = line;
  a.setLength(6);
  b.setLength(6);
  a.setAngle(line.angle() + 30);
  b.setAngle(line.angle() - 30);
  p.drawLine(a);
  p.drawLine(b);
}

void Spring(QPainter& p, int x, int top, int bottom) {
  QPainterPath path(QPointF(x, top));
  const int turns = 5;
  const double step = double(bottom - top) / (2 * turns);
  for (int i = 0; i < 2 * turns; ++i) path.lineTo(x + (i % 2 ? -6 : 6), top + step * (i + 1));
  p.drawPath(path);
}

void Ground(QPainter& p, int y) {
  p.drawLine(8, y, 40, y);
  for (int x = 10; x <= 38; x += 6) p.drawLine(x, y, x - 4, y + 4);
}

QPixmap Support(int kind) {
  return Draw([kind](QPainter& p) {
    switch (kind) {
      case 1:  // hanger: a rod from above
        Pipe(p);
        p.drawLine(24, 2, 24, 15);
        Ground(p, 2);
        break;
      case 2:  // support: a stand below
        Pipe(p);
        p.drawLine(24, 21, 24, 38);
        Ground(p, 38);
        break;
      case 3:  // anchor: a block
        Pipe(p);
        p.fillRect(16, 10, 16, 16, Qt::black);
        break;
      case 4:  // line stop: arrows along the pipe
        Pipe(p);
        Arrow(p, 4, 32, 20, 32);
        Arrow(p, 44, 32, 28, 32);
        break;
      case 5: case 12:  // spring, twin spring
        Pipe(p);
        Spring(p, kind == 5 ? 24 : 16, 21, 40);
        if (kind == 12) Spring(p, 32, 21, 40);
        Ground(p, 42);
        break;
      case 6: case 9: case 10:  // guide, guided support, stopped support
        Pipe(p);
        Arrow(p, 24, 44, 24, 28);
        if (kind == 9) p.drawLine(10, 24, 10, 40);
        if (kind == 10) Arrow(p, 4, 32, 14, 32);
        break;
      case 7:  // constant effort: a box with a load arrow
        Pipe(p);
        p.drawRect(14, 26, 20, 14);
        Arrow(p, 24, 26, 24, 21);
        break;
      case 8:  // definable: the axes
        Pipe(p);
        Arrow(p, 10, 40, 30, 40);
        Arrow(p, 10, 40, 10, 24);
        Arrow(p, 10, 40, 20, 30);
        break;
      case 11: case 14:  // double guides on a vertical pipe
        Pipe(p, true);
        Arrow(p, 4, 24, 16, 24);
        Arrow(p, 44, 24, 32, 24);
        if (kind == 14) Ground(p, 44);
        break;
      case 15:  // translational anchor: an open block
        Pipe(p);
        p.drawRect(16, 10, 16, 16);
        break;
      default:  // no support: the pipe alone, crossed out
        Pipe(p);
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(12, 30, 36, 42);
        p.drawLine(36, 30, 12, 42);
        break;
    }
  });
}

QPixmap TeeType(int index) {
  return Draw([index](QPainter& p) {
    p.setPen(QPen(QColor(0, 0, 160), 8));
    p.drawLine(2, 30, 46, 30);
    p.drawLine(24, 30, 24, 4);
    p.setPen(QPen(Qt::black, 2));
    switch (index) {
      case 0: p.drawArc(12, 18, 24, 24, 0, 180 * 16); break;               // welding tee
      case 1: p.drawRect(14, 24, 20, 6); break;                              // pad
      case 2: p.drawLine(19, 26, 29, 26); break;                             // plain cut
      case 3: p.drawArc(14, 20, 20, 20, 0, 180 * 16); break;                 // extruded
      case 4: p.drawEllipse(16, 22, 16, 16); break;                          // contour insert
      case 5: p.drawRect(18, 16, 12, 10); break;                             // welded-on fitting
      case 6: p.drawLine(18, 28, 18, 10), p.drawLine(30, 28, 30, 10); break; // branch connection
      case 7: p.drawText(QRect(28, 2, 20, 20), Qt::AlignCenter, "?"); break; // definable
      default: p.setPen(QPen(Qt::red, 2)), p.drawLine(30, 4, 44, 20); break; // no marker
    }
  });
}

}  // namespace

std::vector<QPixmap> SupportPictures() {
  std::vector<QPixmap> list;
  for (int k = 0; k <= 15; ++k) list.push_back(Support(k == 0 ? 13 : k));
  return list;
}

std::vector<QPixmap> TeePictures() {
  std::vector<QPixmap> list;
  for (int i = 0; i < 9; ++i) list.push_back(TeeType(i));
  const QColor face(240, 240, 240);
  for (int i = 0; i < 9; ++i) {
    QImage image = list[static_cast<std::size_t>(i)].toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == qRgb(255, 255, 255)) image.setPixel(x, y, face.rgb());
    list.push_back(QPixmap::fromImage(image));
  }
  return list;
}

}  // namespace fittingdlgs
