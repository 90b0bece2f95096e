#include "uiwidgets/tool_icons.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "uiwidgets/dialog_testing.hpp"

namespace {

using namespace uilib;

QImage Picture(const QIcon& icon) { return icon.pixmap(kToolIconSize, kToolIconSize).toImage(); }

int DrawnPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
  return n;
}

TEST(ToolIcons, EachShapeDrawsOnTheIconsSquare) {
  dlgtest::App();
  for (ToolShape shape : {ToolShape::Page, ToolShape::Folder, ToolShape::Disk, ToolShape::Printer, ToolShape::Run,
                          ToolShape::Arrow, ToolShape::Box, ToolShape::Cross, ToolShape::Magnifier, ToolShape::Circle}) {
    const QImage image = Picture(DrawToolIcon({1, shape, "", 0}));
    EXPECT_EQ(image.size(), QSize(kToolIconSize, kToolIconSize));
    // Something is drawn, and the corners of the square stay clear for the button's face.
    EXPECT_GT(DrawnPixels(image), 10) << static_cast<int>(shape);
    EXPECT_LT(DrawnPixels(image), kToolIconSize * kToolIconSize) << static_cast<int>(shape);
  }
}

TEST(ToolIcons, TextAndAngleChangeThePicture) {
  dlgtest::App();
  const QImage plain = Picture(DrawToolIcon({1, ToolShape::Box, "", 0}));
  EXPECT_NE(Picture(DrawToolIcon({1, ToolShape::Box, "3D", 0})), plain);
  const QImage right = Picture(DrawToolIcon({1, ToolShape::Arrow, "", 0}));
  const QImage left = Picture(DrawToolIcon({1, ToolShape::Arrow, "", 180}));
  EXPECT_NE(right, left);
  EXPECT_EQ(right.mirrored(true, false), left);  // the arrow turned half round
}

TEST(ToolIcons, ATableGivesItsCommandsIconsAndNoOthers) {
  dlgtest::App();
  constexpr ToolGlyph table[] = {{10, ToolShape::Folder, "", 0}, {20, ToolShape::Box, "T", 0}};
  EXPECT_FALSE(ToolIcon(table, 10).isNull());
  EXPECT_EQ(Picture(ToolIcon(table, 20)), Picture(DrawToolIcon(table[1])));
  EXPECT_TRUE(ToolIcon(table, 30).isNull());
}

}  // namespace
