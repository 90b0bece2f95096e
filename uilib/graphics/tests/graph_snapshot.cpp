// Draws a sample curve (a damped response against frequency) into a PNG: graph_snapshot <file>.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "uigraphics/graph.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: graph_snapshot <file.png>\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  uilib::GraphData data;
  for (int i = 0; i <= 40; ++i) {
    const double f = i * 0.25;  // Hz
    const double r = f / 4.0, zeta = 0.1;
    data.points.push_back({f, 1.0 / std::sqrt((1 - r * r) * (1 - r * r) + (2 * zeta * r) * (2 * zeta * r))});
  }
  uilib::GraphSettings settings;
  settings.title = u"Dynamic amplification";
  settings.horizontal_title = u"Frequency (Hz)";
  settings.vertical_title = u"Amplification factor";
  if (!uilib::AutoScaleGraph(data, settings)) return 1;
  QImage img(900, 640, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(img.rect().adjusted(0, 0, -1, -1));
  uilib::DrawGraph(p, img.rect(), data, settings, false);
  p.end();
  return img.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
