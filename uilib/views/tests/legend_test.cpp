// The colour legends' entries: the names in the text colour of the background, readable on any
// background where the entries' own colours are not, and the sample line before each name.
#include "uiviews/legend.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gui_app.hpp"
#include "uiwidgets/controls.hpp"

using namespace views_test;

namespace {

class Legend : public ::testing::Test, public GuiTest {};

}  // namespace

// White on dark backgrounds, black on light ones, and at least the contrast asked of ordinary
// screen texts (4.5) on every one, where the colour beside it in the case reads worse than the
// least readable contrast (3) on that background.
TEST_F(Legend, TheTextColourReadsOnEveryBackgroundWhereTheCodingColourDoesNot) {
  struct Case {
    QColor background, text, unreadable;
  };
  const Case cases[] = {
      {QColor(0, 0, 0), Qt::white, QColor(80, 80, 80)},           // the screen: dim grey "6IN"
      {QColor(0, 0, 0), Qt::white, QColor(40, 40, 90)},           // navy
      {QColor(255, 255, 255), Qt::black, QColor(255, 255, 0)},    // paper: yellow
      {QColor(255, 255, 255), Qt::black, QColor(160, 255, 160)},  // pale green
      {QColor(0, 0, 128), Qt::white, QColor(128, 0, 0)},          // a dark blue screen: dark red
      {QColor(200, 200, 200), Qt::black, QColor(255, 255, 255)},  // a light grey screen: white
      {QColor(128, 128, 128), Qt::black, QColor(255, 0, 0)},      // mid grey: black reads better
  };
  for (const Case& c : cases) {
    const QColor text = uilib::TextColourOn(c.background);
    EXPECT_EQ(text, c.text) << c.background.name().toStdString();
    EXPECT_GE(uilib::Contrast(text, c.background), 4.5) << c.background.name().toStdString();
    EXPECT_LT(uilib::Contrast(c.unreadable, c.background), uilib::kLeastReadableContrast)
        << c.unreadable.name().toStdString() << " on " << c.background.name().toStdString();
  }
}

// The readable rule that keeps a colour's hue: a colour that reads stays; one that does not is
// mixed with black or white by as little as makes it read (a contrast of at least 3), its
// dominant channel kept, and by less than half the way where that suffices: pure red on a light
// grey (contrast 2.67) a red only a little darker, mid grey on itself (1.0) a dark grey, the
// ramp's blue on a mid grey a darker blue.
TEST_F(Legend, TheShadeThatReadsKeepsTheHue) {
  struct Case {
    QColor colour, background;
    bool kept;
  };
  const Case cases[] = {
      {QColor(255, 0, 0), QColor(0, 0, 0), true},          {QColor(255, 0, 0), QColor(255, 255, 255), true},
      {QColor(255, 0, 0), QColor(0xd3, 0xd3, 0xd3), false}, {QColor(128, 128, 128), QColor(128, 128, 128), false},
      {QColor(0, 114, 178), QColor(128, 128, 128), false},  {QColor(255, 255, 0), QColor(255, 255, 255), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour.name().toStdString() + " on " + c.background.name().toStdString());
    const QColor shade = uilib::ReadableShadeOn(c.colour, c.background);
    EXPECT_GE(uilib::Contrast(shade, c.background), uilib::kLeastReadableContrast);
    EXPECT_EQ(shade == c.colour, c.kept);
    // The order of the channels is kept (a mix with black or white keeps it).
    EXPECT_EQ(shade.red() >= shade.green(), c.colour.red() >= c.colour.green());
    EXPECT_EQ(shade.blue() >= shade.green(), c.colour.blue() >= c.colour.green());
  }
  // Red on the light grey (luminance 0.651): it reads from a luminance of 0.701 / 3 - 0.05 =
  // 0.184 down, 0.2126 lin(r) for a red r: r at most 239 by hand; in fiftieths of the way to
  // black, four of them, 255 - 4 x 255 / 50 = 235.
  EXPECT_EQ(uilib::ReadableShadeOn(QColor(255, 0, 0), QColor(0xd3, 0xd3, 0xd3)), QColor(235, 0, 0));
}

// By hand: from x 10 on a baseline at 40 in lines 15 high, the text's middle 4 above the baseline:
// the sample from 10 to 10 + 2 x 15 = 40 at y 36, the name from 40 + 15 / 2 = 47.5.
TEST_F(Legend, TheSampleTakesTwoLinesAtTheTextsMiddleAndTheNameFollowsHalfALineOn) {
  const uilib::LegendEntryPlace place = uilib::PlaceLegendEntry(10, 40, 15, 4);
  EXPECT_DOUBLE_EQ(place.sampleLeft, 10);
  EXPECT_DOUBLE_EQ(place.sampleRight, 40);
  EXPECT_DOUBLE_EQ(place.sampleY, 36);
  EXPECT_DOUBLE_EQ(place.textLeft, 47.5);
  // Drawn 4 pixels thick with flat ends: rows 34 to 37 and columns 10 to 39 take the colour.
  QImage image(60, 60, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    uilib::DrawLegendSample(p, place, QColor(40, 40, 90), 4);
  }
  int coloured = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) coloured += image.pixelColor(x, y) == QColor(40, 40, 90);
  EXPECT_EQ(coloured, 30 * 4);
  EXPECT_EQ(image.pixelColor(10, 34), QColor(40, 40, 90));
  EXPECT_EQ(image.pixelColor(39, 37), QColor(40, 40, 90));
  EXPECT_EQ(image.pixelColor(40, 36), QColor(Qt::black));
}
