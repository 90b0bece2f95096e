// The shared parts of a centre-line drawing pass: texts laid out once draw as QPainter::drawText
// draws them, the cache stays within its bound, the visible area follows the painter's
// transformation, and each point is dotted by the last pipe that dots it.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "gui_app.hpp"
#include "uiviews/drawing_pass.hpp"
#include "uiviews/text_layout_cache.hpp"

using namespace views_test;

namespace {

class DrawingPass : public ::testing::Test, public GuiTest {};

QFont Font(const char* family, double points, bool bold, bool italic) {
  QFont f{QString(family)};
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// Each text at a few baselines, drawn by `draw` into a white image in black.
template <class Draw>
QImage Texts(const QFont& font, const std::vector<QString>& texts, Draw draw) {
  QImage image(420, 60 + 40 * static_cast<int>(texts.size()), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  int y = 30;
  for (const QString& t : texts) {
    draw(p, 7, y, t);
    draw(p, 213, y + 3, t);  // drawn twice where the two overlap in a long text
    y += 40;
  }
  return image;
}

}  // namespace

TEST_F(DrawingPass, CachedTextsDrawAndMeasureAsDrawTextDoes) {
  const std::vector<QString> texts = {"A10", "LR ELBOW", "REDUCER", "gjpqy_|", "Wide WWW 1234567890", " spaced ",
                                      "<b>not rich</b>", QString()};
  const QFont fonts[] = {Font("Arial", 9.0, false, false), Font("Arial", 14.0, true, false),
                         Font("Times New Roman", 11.5, false, true), Font("Courier", 7.0, false, false)};
  uilib::TextLayoutCache cache;
  for (const QFont& font : fonts) {
    const QImage direct = Texts(font, texts, [](QPainter& p, int x, int y, const QString& t) { p.drawText(x, y, t); });
    // Twice through the cache: laid out, then from the kept layout.
    for (int round = 0; round < 2; ++round) {
      const QImage cached =
          Texts(font, texts, [&](QPainter& p, int x, int y, const QString& t) { cache.DrawText(p, x, y, t); });
      EXPECT_EQ(cached, direct) << font.family().toStdString() << " round " << round;
    }
    QImage device(10, 10, QImage::Format_RGB32);
    QPainter p(&device);
    p.setFont(font);
    const QFontMetrics m(p.font(), p.device());
    for (const QString& t : texts) EXPECT_EQ(cache.Advance(p, t), m.horizontalAdvance(t)) << t.toStdString();
    const uilib::TextLayoutCache::Metrics& c = cache.FontMetrics(p);
    EXPECT_EQ(c.ascent, m.ascent());
    EXPECT_EQ(c.descent, m.descent());
    EXPECT_EQ(c.height, m.height());
    EXPECT_EQ(c.leading, m.leading());
  }
  EXPECT_EQ(cache.Size(), texts.size() * std::size(fonts));
}

TEST_F(DrawingPass, TextsLaidOutForTheScreenMeasureAsQFontMetricsFAndDrawAtFractionalBaselinesAsDrawTextDoes) {
  // The 3D views' texts: measured without a device, drawn at fractional baselines.
  const std::vector<QString> texts = {"A10", "LR ELBOW", "gjpqy_|", "Wide WWW 1234567890", QString()};
  const QFont fonts[] = {Font("Arial", 9.0, false, false), Font("Times New Roman", 11.5, true, true)};
  uilib::TextLayoutCache cache;
  for (const QFont& font : fonts) {
    const QImage direct = Texts(font, texts, [](QPainter& p, int x, int y, const QString& t) {
      p.drawText(QPointF(x + 0.25, y + 0.5), t);
    });
    for (int round = 0; round < 2; ++round) {
      const QImage cached = Texts(font, texts, [&](QPainter& p, int x, int y, const QString& t) {
        cache.DrawText(p, nullptr, QPointF(x + 0.25, y + 0.5), t);
      });
      EXPECT_EQ(cached, direct) << font.family().toStdString() << " round " << round;
    }
    const QFontMetricsF m(font);
    for (const QString& t : texts) EXPECT_EQ(cache.ExactAdvance(font, nullptr, t), m.horizontalAdvance(t)) << t.toStdString();
  }
  EXPECT_EQ(cache.Size(), texts.size() * std::size(fonts));
}

TEST_F(DrawingPass, TheCacheStaysWithinItsBoundAndDrawsTheSame) {
  uilib::TextLayoutCache cache(3);
  const std::vector<QString> texts = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "ONE"};
  const QFont font = Font("Arial", 10.0, false, false);
  const QImage direct = Texts(font, texts, [](QPainter& p, int x, int y, const QString& t) { p.drawText(x, y, t); });
  const QImage cached = Texts(font, texts, [&](QPainter& p, int x, int y, const QString& t) {
    cache.DrawText(p, x, y, t);
    EXPECT_LE(cache.Size(), 3u);
  });
  EXPECT_EQ(cached, direct);
  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
}

TEST_F(DrawingPass, TheVisibleAreaIsTheDeviceInThePaintersCoordinates) {
  QImage image(200, 100, QImage::Format_RGB32);
  QPainter p(&image);
  struct Case {
    const char* what;
    QPoint a, b;
    int margin;
    bool meets;
  };
  const Case plain[] = {
      {"inside", {10, 10}, {20, 20}, 0, true},
      {"a line across the window", {-500, 50}, {700, 50}, 0, true},
      {"partly in at the right", {190, 50}, {400, 50}, 0, true},
      {"wholly left", {-50, 10}, {-5, 90}, 0, false},
      {"wholly left, within the margin", {-50, 10}, {-5, 90}, 5, true},
      {"wholly below", {10, 101}, {190, 300}, 0, false},
      {"the last pixel column", {199, 99}, {199, 99}, 0, true},
      {"one past it", {200, 50}, {260, 50}, 0, false},
      {"far beyond int range when grown", {2147483600, 0}, {2147483640, 0}, 100, false},
  };
  const uilib::VisibleArea area = uilib::VisibleArea::Of(p);
  EXPECT_FALSE(area.everything);
  for (const Case& c : plain) EXPECT_EQ(area.Meets(c.a, c.b, c.margin), c.meets) << c.what;
  // Translated by (100, 50) and scaled by 2: the device shows (-50, -25) to (50, 25).
  p.translate(100, 50);
  p.scale(2, 2);
  const uilib::VisibleArea moved = uilib::VisibleArea::Of(p);
  EXPECT_TRUE(moved.Meets(QPoint(-49, -24), 0));
  EXPECT_TRUE(moved.Meets(QPoint(49, 24), 0));
  EXPECT_FALSE(moved.Meets(QPoint(-60, 0), 0));
  EXPECT_FALSE(moved.Meets(QPoint(0, 40), 0));
  // A transformation that cannot be inverted tests nothing.
  p.scale(0, 0);
  EXPECT_TRUE(uilib::VisibleArea::Of(p).Meets(QPoint(100000, 100000), 0));
}

TEST_F(DrawingPass, EachPointIsDottedByTheLastPipeThatDotsIt) {
  uilib::PointDots dots;
  // Pipes 0 (points 0-1), 1 (1-2), 3 (2-5); pipe 2 dots nothing; a point number below zero is none.
  dots.Offer(0, 0);
  dots.Offer(1, 0);
  dots.Offer(1, 1);
  dots.Offer(2, 1);
  dots.Offer(2, 3);
  dots.Offer(5, 3);
  dots.Offer(-1, 3);
  EXPECT_TRUE(dots.DrawsAt(0, 0));
  EXPECT_FALSE(dots.DrawsAt(1, 0));
  EXPECT_TRUE(dots.DrawsAt(1, 1));
  EXPECT_FALSE(dots.DrawsAt(2, 1));
  EXPECT_TRUE(dots.DrawsAt(2, 3));
  EXPECT_TRUE(dots.DrawsAt(5, 3));
  EXPECT_FALSE(dots.DrawsAt(3, 3));
  EXPECT_FALSE(dots.DrawsAt(-1, 3));
  EXPECT_FALSE(dots.DrawsAt(99, 3));
  dots.Reset();
  EXPECT_FALSE(dots.DrawsAt(5, 3));
}
