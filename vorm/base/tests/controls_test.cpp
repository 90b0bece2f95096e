#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QPainter>

#include "uiwidgets/dialog_testing.hpp"
#include "vormbase/controls.hpp"

using namespace vormshell;
using uilib::Kind;
namespace dt = uilib::dlgtest;

namespace {

QImage RedSquare(int n) {
  QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(255, 0, 0));
  return img;
}

// Bounding box of the red pixels of the image.
QRect RedArea(const QImage& img) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(255, 0, 0)) r |= QRect(x, y, 1, 1);
  return r;
}

struct RotateDlg : uilib::CTableDialog {
  RotateDlg()
      : CTableDialog(uilib::DialogTemplate{257, "Rotate Group", {{1100, Kind::Button, "X axis"},
                                                                  {1101, Kind::Button, ""},
                                                                  {uilib::kIdOk, Kind::DialogButton, "OK"}}},
                     nullptr) {
    MapCommand(1100, [this] { ++x_clicks; });
  }
  int x_clicks = 0;
};

}  // namespace

TEST(SButton, PictureCentredAboveTheText) {
  dt::DialogTestEnv env;
  RotateDlg dlg;
  auto* b = new SButton;
  ASSERT_TRUE(b->Setup(1100, dlg, RedSquare(10)));
  EXPECT_EQ(dlg.Control(1100), b);
  b->resize(60, 50);
  b->BuildFace();
  const int th = b->fontMetrics().height();
  const QRect red = RedArea(b->Face());
  EXPECT_EQ(red.size(), QSize(10, 10));
  EXPECT_EQ(red.left(), (60 - 10) / 2);
  EXPECT_EQ(red.top(), (50 - th) / 2 - 10 / 2);
  EXPECT_EQ(b->text(), "X axis");
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dt::Click(dlg, 1100));
  EXPECT_EQ(dlg.x_clicks, 1);
}

TEST(SButton, WithoutTextThePictureIsCentredInTheWholeButton) {
  dt::DialogTestEnv env;
  RotateDlg dlg;
  auto* b = new SButton;
  ASSERT_TRUE(b->Setup(1101, dlg, RedSquare(8)));
  b->resize(40, 30);
  b->BuildFace();
  EXPECT_EQ(RedArea(b->Face()), QRect(16, 11, 8, 8));
  SButton spare;
  EXPECT_FALSE(spare.Setup(4711, dlg, RedSquare(8)));
}

TEST(SComboBox, ItemsInTheirOwnColours) {
  dt::App();
  SComboBox box;
  box.AddEntry("Lisega", QColor(0, 128, 0));
  box.AddEntry("Pipe Supports", QColor(200, 0, 0));
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(1), "Pipe Supports");
  EXPECT_EQ(box.ItemColour(0, false), QColor(0, 128, 0));
  EXPECT_EQ(box.ItemColour(1, true), QColor(200, 0, 0));  // selection field without the focus
  EXPECT_FALSE(box.ItemColour(2, false).isValid());
  EXPECT_FALSE(box.ItemColour(-1, false).isValid());
  const QSize item = box.view()->itemDelegate()->sizeHint(QStyleOptionViewItem(), box.model()->index(0, 0));
  EXPECT_EQ(item.height(), SComboBox::kItemHeight);
  box.ClearEntries();
  EXPECT_EQ(box.count(), 0);
  EXPECT_TRUE(box.Entries().empty());
}

TEST(SComboBox, ListItemsAreDrawnInTheEntryColour) {
  dt::App();
  SComboBox box;
  box.resize(120, 24);
  box.AddEntry("WWWWWWWW", QColor(0, 0, 255));
  QImage img(120, SComboBox::kItemHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  QStyleOptionViewItem opt;
  opt.rect = img.rect();
  opt.palette = box.palette();
  box.view()->itemDelegate()->paint(&p, opt, box.model()->index(0, 0));
  p.end();
  int blueish = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.blue() > 150 && c.red() < 100 && c.green() < 100) ++blueish;
    }
  EXPECT_GT(blueish, 0);
}
