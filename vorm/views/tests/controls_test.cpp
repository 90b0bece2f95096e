#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "uiwidgets/dialog_testing.hpp"
#include "vormviews/addable_item.hpp"
#include "vormviews/defaulting_grid.hpp"
#include "vormviews/rep_button.hpp"

using namespace vormviews;
namespace dt = uilib::dlgtest;

namespace {

QRect Paint(CAddableItem& item) {
  QImage img(item.size(), QImage::Format_RGB32);
  QPainter p(&img);
  item.Paint(p);
  return img.rect();
}

}  // namespace

TEST(AddableItem, Defaults) {
  dt::App();
  CAddableItem item;
  EXPECT_EQ(item.Title(), "Title");
  EXPECT_EQ(item.Lines(), std::vector<std::string>{"Text"});
  ASSERT_EQ(item.Commands().size(), 1u);
  EXPECT_EQ(item.Commands()[0].caption, "Error");
  EXPECT_EQ(item.Commands()[0].commandId, 0);
  EXPECT_TRUE(item.Commands()[0].hitRect.isNull());
  EXPECT_FALSE(item.IsHovered());
}

TEST(AddableItem, CommandsFollowTheLastLineSeparatedByTheirHeight) {
  dt::App();
  CAddableItem item;
  item.resize(400, 80);
  item.SetTitle("Support");
  item.SetTextLines({"Anchor", "Rigid"});
  item.SetCommands({CAddableCommand("Add", 101), CAddableCommand("Edit", 102)});
  Paint(item);
  const QFontMetrics title(CAddableItem::TitleFont(false)), line(CAddableItem::LineFont()),
      command(CAddableItem::CommandFont());
  const int first = title.height() * 6 / 5 + 2;
  const int last = first + line.height() * 6 / 5;
  const QRect add = item.Commands()[0].hitRect, edit = item.Commands()[1].hitRect;
  EXPECT_EQ(add.topLeft(), QPoint(line.horizontalAdvance("Rigid") + line.height(), last));
  EXPECT_EQ(add.size(), QSize(command.horizontalAdvance("Add"), command.height()));
  EXPECT_EQ(edit.left(), add.left() + add.width() + command.height());
  EXPECT_EQ(edit.top(), last);
}

// Without text lines the commands start at x = 3 on the row below the title, inside the height
// the item asks for, so that the link is not painted over the title.
TEST(AddableItem, WithoutLinesTheCommandsStartAtThreeBelowTheTitle) {
  dt::App();
  CAddableItem item;
  item.SetTitle("Support/Constraint");
  item.SetTextLines({});
  item.SetCommands({CAddableCommand("Add", 7)});
  item.resize(item.sizeHint());
  Paint(item);
  const QRect add = item.Commands()[0].hitRect;
  EXPECT_EQ(add.left(), 3);
  EXPECT_GE(add.top(), QFontMetrics(CAddableItem::TitleFont(true)).height());
  EXPECT_LE(add.bottom(), item.height());
}

TEST(AddableItem, AClickOnACommandNamesTheBlockAndTheCommand) {
  dt::App();
  QWidget parent;
  auto* item = new CAddableItem(&parent);
  item->SetControlId(1280);
  item->resize(400, 80);
  item->SetCommands({CAddableCommand("Add", 101), CAddableCommand("Delete", 103)});
  parent.resize(400, 80);
  parent.show();
  Paint(*item);
  QSignalSpy clicks(item, &CAddableItem::commandClicked);
  QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->Commands()[1].hitRect.center());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 1280);
  EXPECT_EQ(clicks[0][1].toInt(), 103);
  QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(2, 70));  // beside the commands
  EXPECT_EQ(clicks.count(), 1);
}

TEST(AddableItem, ADisabledBlockHasNoCommands) {
  dt::App();
  QWidget parent;
  auto* item = new CAddableItem(&parent);
  item->resize(400, 80);
  item->SetCommands({CAddableCommand("Add", 101)});
  parent.show();
  Paint(*item);
  const QPoint on_add = item->Commands()[0].hitRect.center();
  item->setEnabled(false);
  Paint(*item);
  EXPECT_TRUE(item->Commands()[0].hitRect.isNull());
  QSignalSpy clicks(item, &CAddableItem::commandClicked);
  QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, on_add);
  EXPECT_EQ(clicks.count(), 0);
  // The title is drawn grey.
  QImage img(item->size(), QImage::Format_RGB32);
  QPainter p(&img);
  item->Paint(p);
  p.end();
  bool grey = false, blue = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      grey |= c == QColor(82, 82, 82);
      blue |= c == QColor(0, 51, 153);
    }
  EXPECT_TRUE(grey);
  EXPECT_FALSE(blue);
}

namespace {

struct RepFixture : ::testing::Test {
  void SetUp() override {
    dt::App();
    button.SetControlId(4012);
    button.SetRepeatDelay(500);
    button.SetClock([this] { return now; });
    button.resize(30, 30);
    button.show();
  }
  // Ticks every 100 ms up to the time given, as the timer would.
  void RunUntil(std::int64_t end) {
    while (now + CRepButton::kTickMs <= end) {
      now += CRepButton::kTickMs;
      button.Tick();
    }
  }
  std::int64_t now = 1000000;
  QApplication& app = dt::App();  // before the button
  CRepButton button;
};

}  // namespace

TEST_F(RepFixture, AClickShorterThanTheDelaySendsOnlyTheClick) {
  QSignalSpy repeats(&button, &CRepButton::commandRepeated);
  QSignalSpy clicks(&button, &QPushButton::clicked);
  QTest::mousePress(&button, Qt::LeftButton);
  EXPECT_TRUE(button.IsHeld());
  EXPECT_TRUE(button.IsTimerRunning());
  RunUntil(now + 400);
  QTest::mouseRelease(&button, Qt::LeftButton);
  EXPECT_FALSE(button.IsHeld());
  EXPECT_FALSE(button.IsTimerRunning());
  EXPECT_EQ(repeats.count(), 0);
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(RepFixture, HoldingForTheDelayPlusOneSecondRepeatsTenTimes) {
  QSignalSpy repeats(&button, &CRepButton::commandRepeated);
  QSignalSpy clicks(&button, &QPushButton::clicked);
  const std::int64_t pressed = now;
  QTest::mousePress(&button, Qt::LeftButton);
  RunUntil(pressed + 500 + 1000);
  QTest::mouseRelease(&button, Qt::LeftButton);
  // Ticks at 600 ... 1500 ms are past the delay of 500 ms (the tick at exactly 500 is not).
  EXPECT_EQ(repeats.count(), 10);
  EXPECT_EQ(repeats[0][0].toInt(), 4012);
  EXPECT_EQ(clicks.count(), 1);
  // After the release the ticks send nothing.
  RunUntil(now + 1000);
  EXPECT_EQ(repeats.count(), 10);
}

TEST(DefaultingGrid, EmptyCellsAskTheOwnerAndShowGreen) {
  dt::App();
  DefaultingGrid grid;
  uilib::ColumnDescription d;
  d.width = 60;
  grid.Setup(4, 3, 40, 18, {"1", "2", "3"}, {d, d, d, d, d});
  grid.SetCellText(1, 0, "Y", false);
  grid.SetCellColours(1, 0, uilib::Rgb(0, 0, 255), uilib::SysColour::Window);
  std::vector<int> asked;
  grid.SetDefaultProvider([&](int cell, std::string& text) {
    asked.push_back(cell);
    EXPECT_EQ(text, "");
    if (cell == 2 * 256 + 3) text = "-Y";
  });
  uilib::Colour colour = uilib::Rgb(0, 0, 255);
  EXPECT_EQ(grid.GetDisplayText(1, 0, colour), "Y");
  EXPECT_EQ(colour, uilib::Rgb(0, 0, 255));
  EXPECT_TRUE(asked.empty());
  colour = uilib::SysColour::WindowText;
  EXPECT_EQ(grid.GetDisplayText(3, 2, colour), "-Y");
  EXPECT_EQ(asked, std::vector<int>{515});
  EXPECT_EQ(colour, uilib::Rgb(0, 180, 0));
  colour = uilib::SysColour::WindowText;
  EXPECT_EQ(grid.GetDisplayText(0, 1, colour), "");
  EXPECT_EQ(colour, uilib::Rgb(0, 180, 0));
  EXPECT_EQ(asked.back(), 256);
}

TEST(DefaultingGrid, TheDefaultIsPaintedGreen) {
  dt::App();
  DefaultingGrid grid;
  uilib::ColumnDescription d;
  d.width = 80;
  grid.Setup(4, 3, 40, 18, {"1", "2", "3"}, {d, d, d, d, d});
  grid.SetDefaultProvider([](int cell, std::string& text) {
    if (cell == 515) text = "WWWW";
  });
  grid.resize(500, 200);
  QImage img(500, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  grid.PaintGrid(p, 0, 0);
  p.end();
  const uilib::GridRect cell = grid.GetCellRect(3, 2, 0, 0);
  int green = 0, elsewhere = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.green() > 120 && c.red() < 100 && c.blue() < 100) {
        (cell.Contains(x, y) ? green : elsewhere)++;
      }
    }
  EXPECT_GT(green, 0);
  EXPECT_EQ(elsewhere, 0);
}
