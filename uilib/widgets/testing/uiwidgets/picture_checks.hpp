// Checks of a view's picture for tests: how much of the window the drawing covers and how many
// colours it uses beside the background, and how many pixels two pictures differ in.
#pragma once
#include <QColor>
#include <QImage>
#include <algorithm>
#include <map>

namespace uilib::dlgtest {

// A colour map for pictures in tests, the shipped maps aside: each of the 21 view colour indices a
// colour of its own (0x00BBGGRR), white beyond them.
inline unsigned DistinctColour(int index) {
  static const unsigned colours[] = {0x00FFFF, 0xFF8000, 0x0080FF, 0xFF00FF, 0x80FF80, 0x8080FF, 0xFFFF00,
                                     0x00C0FF, 0xFFFFFF, 0x4080C0, 0x00C000, 0xC000C0, 0x0000FF, 0x00FF00,
                                     0xFF0000, 0x808000, 0x008080, 0x800080, 0x40C040, 0xC04040, 0x4040C0};
  return index >= 0 && index < static_cast<int>(sizeof colours / sizeof colours[0]) ? colours[index] : 0xFFFFFFu;
}

struct PictureSummary {
  double coveredShare = 0.0;  // the drawn pixels' bounding box over the picture's area
  double widthShare = 0.0, heightShare = 0.0;
  int colours = 0;            // distinct colours beside the background, each on at least `minPixels`
};

// The background is the colour of the top right corner. Colours are counted on 4-bit channels,
// so that anti-aliased edges do not count as colours of their own.
inline PictureSummary SummarisePicture(const QImage& picture, int minPixels = 20) {
  PictureSummary s;
  if (picture.isNull()) return s;
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb background = image.pixel(image.width() - 1, 0);
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  std::map<int, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if ((c & 0xFFFFFFu) == (background & 0xFFFFFFu)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
      ++counts[(qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4)];
    }
  const int key = (qRed(background) >> 4) << 8 | (qGreen(background) >> 4) << 4 | (qBlue(background) >> 4);
  for (const auto& [colour, n] : counts)
    if (colour != key && n >= minPixels) ++s.colours;
  if (right >= left) {
    s.widthShare = static_cast<double>(right - left + 1) / image.width();
    s.heightShare = static_cast<double>(bottom - top + 1) / image.height();
    s.coveredShare = s.widthShare * s.heightShare;
  }
  return s;
}

// Pixels that differ between two pictures of the same size (all of them when the sizes differ).
inline int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i)
      if ((x.pixel(i, j) & 0xFFFFFFu) != (y.pixel(i, j) & 0xFFFFFFu)) ++n;
  return n;
}

}  // namespace uilib::dlgtest
