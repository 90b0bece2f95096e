#include "uiviews/bitmap_file.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "gui_app.hpp"
#include "test_env.hpp"

namespace {

using uilib::BitmapFileBytes;
using uilib::BitmapPixelOffset;
using uilib::BitmapRowBytes;

std::int32_t I4(const std::vector<char>& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::int16_t I2(const std::vector<char>& b, std::size_t at) {
  std::int16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

TEST(BitmapFile, SizesOfAViewSavedAtWidth2500) {
  // 2501 x 1501 pixels. 1 bit: 2501 bits padded to 79 words of 32 bits = 316 bytes a row,
  // 62 + 316 x 1501 = 474,378 bytes. 24 bits: 7503 bytes padded to 7504, 54 + 7504 x 1501.
  EXPECT_EQ(BitmapRowBytes(2501, 1), 316);
  EXPECT_EQ(BitmapPixelOffset(1), 62);
  EXPECT_EQ(BitmapFileBytes(2501, 1501, 1), 474378);
  EXPECT_EQ(BitmapRowBytes(2501, 24), 7504);
  EXPECT_EQ(BitmapPixelOffset(24), 54);
  EXPECT_EQ(BitmapFileBytes(2501, 1501, 24), 11263558);
}

TEST(BitmapFile, TheHeadersOfA24BitFile) {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 0));
  image.setPixel(0, 0, qRgb(10, 20, 30));  // top left
  image.setPixel(2, 1, qRgb(200, 100, 50));  // bottom right
  const std::vector<char> b = uilib::EncodeBitmapFile(image, false, qRgb(0, 0, 0));
  ASSERT_EQ(b.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(I4(b, 2), 78);
  EXPECT_EQ(I4(b, 10), 54);
  EXPECT_EQ(I4(b, 14), 40);
  EXPECT_EQ(I4(b, 18), 3);
  EXPECT_EQ(I4(b, 22), 2);
  EXPECT_EQ(I2(b, 26), 1);
  EXPECT_EQ(I2(b, 28), 24);
  EXPECT_EQ(I4(b, 30), 0);
  EXPECT_EQ(I4(b, 34), 24);
  // Rows run bottom-up, pixels blue, green, red.
  EXPECT_EQ(static_cast<unsigned char>(b[54 + 6]), 50);
  EXPECT_EQ(static_cast<unsigned char>(b[54 + 7]), 100);
  EXPECT_EQ(static_cast<unsigned char>(b[54 + 8]), 200);
  EXPECT_EQ(static_cast<unsigned char>(b[54 + 12]), 30);
  EXPECT_EQ(static_cast<unsigned char>(b[54 + 14]), 10);
}

TEST(BitmapFile, MonochromeMakesTheBackgroundWhiteAndTheDrawingBlack) {
  QImage image(10, 1, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 0));
  image.setPixel(1, 0, qRgb(255, 255, 0));
  image.setPixel(9, 0, qRgb(255, 255, 255));
  const std::vector<char> b = uilib::EncodeBitmapFile(image, true, qRgb(0, 0, 0));
  ASSERT_EQ(b.size(), 62u + 4);
  EXPECT_EQ(I2(b, 28), 1);
  EXPECT_EQ(I4(b, 10), 62);
  // Colour table: 0 black, 1 white.
  EXPECT_EQ(static_cast<unsigned char>(b[54]), 0);
  EXPECT_EQ(static_cast<unsigned char>(b[58]), 255);
  EXPECT_EQ(static_cast<unsigned char>(b[62]), 0xBF);  // 1011 1111: pixel 1 drawn
  EXPECT_EQ(static_cast<unsigned char>(b[63]), 0x80);  // pixel 8 paper, pixel 9 drawn
}

TEST(BitmapFile, AFileThatCannotBeWrittenIsReportedByName) {
  views_test::GuiApp();
  views_test::Surroundings env;
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::white);
  const std::string path = env.folder.path() + "/no such folder/view.bmp";
  std::string reason;
  EXPECT_FALSE(uilib::WriteBitmapFile(path, image, false, qRgb(0, 0, 0), &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(uilib::SaveBitmapFile(path, image, false, qRgb(0, 0, 0)));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_NE(env.ui.shown()[0].text.find(path), std::string::npos);

  const std::string good = env.folder.path() + "/view.bmp";
  EXPECT_TRUE(uilib::SaveBitmapFile(good, image, true, qRgb(255, 255, 255)));
  struct stat st {};
  ASSERT_EQ(stat(good.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 62 + 4 * 4);
}

}  // namespace
