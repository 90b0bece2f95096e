#include "uiviews/picking.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using uilib::LinePickDistance;
using uilib::PipePick;
using uilib::Point2D;
using uilib::PointPick;
using uilib::ScreenPoint;
using uilib::SegmentPickDistance;

TEST(Picking, AHorizontalPipeIsHitWithinFiftyPixels) {
  // Pipe 0 from point 4 at (100, 200) to point 9 at (300, 200).
  {
    PipePick pick(Point2D(200, 205));
    pick.OfferPipe(0, 4, {100, 200}, 9, {300, 200});
    int pipe, point;
    pick.Result(pipe, point);
    EXPECT_EQ(pick.Best(), 25.0);
    EXPECT_EQ(pipe, 0);
    EXPECT_EQ(point, 4);  // equally near both ends: the start
  }
  {
    PipePick pick(Point2D(200, 251));
    pick.OfferPipe(0, 4, {100, 200}, 9, {300, 200});
    int pipe, point;
    pick.Result(pipe, point);
    EXPECT_EQ(pick.Best(), 2601.0);
    EXPECT_EQ(pipe, -1);
    EXPECT_EQ(point, -1);
  }
}

TEST(Picking, TheFootOfThePerpendicularOnASlantedPipe) {
  // (0, 0) to (100, 100), click (60, 40): foot (50, 50), 10^2 + 10^2 = 200.
  Point2D foot;
  EXPECT_DOUBLE_EQ(SegmentPickDistance(Point2D(0, 0), Point2D(100, 100), Point2D(60, 40), &foot), 200.0);
  EXPECT_DOUBLE_EQ(foot.x, 50.0);
  EXPECT_DOUBLE_EQ(foot.y, 50.0);
  // Click (100, 0): foot (50, 50) again, 50^2 + 50^2 = 5000, outside the radius.
  PipePick pick(Point2D(100, 0));
  pick.OfferPipe(3, 0, {0, 0}, 1, {100, 100});
  int pipe, point;
  pick.Result(pipe, point);
  EXPECT_EQ(pick.Best(), 5000.0);
  EXPECT_EQ(pipe, -1);
}

TEST(Picking, BeyondTheEndTheDistanceIsToTheEnd) {
  // Pointer (340, 230) beyond the end (300, 200): 40^2 + 30^2 = 2500, still accepted.
  PipePick pick(Point2D(340, 230));
  pick.OfferPipe(0, 4, {100, 200}, 9, {300, 200});
  int pipe, point;
  pick.Result(pipe, point);
  EXPECT_EQ(pick.Best(), 2500.0);
  EXPECT_EQ(pipe, 0);
  EXPECT_EQ(point, 9);
  // A vertical pipe and a pipe of zero length.
  EXPECT_DOUBLE_EQ(SegmentPickDistance(Point2D(10, 0), Point2D(10, 100), Point2D(13, 150)), 9.0 + 2500.0);
  EXPECT_DOUBLE_EQ(SegmentPickDistance(Point2D(10, 10), Point2D(10, 10), Point2D(13, 14)), 25.0);
}

TEST(Picking, AtEqualDistancesTheLowerSlotWins) {
  PipePick pick(Point2D(200, 200));
  pick.OfferPipe(2, 0, {100, 190}, 1, {300, 190});
  pick.OfferPipe(5, 2, {100, 210}, 3, {300, 210});
  int pipe, point;
  pick.Result(pipe, point);
  EXPECT_EQ(pipe, 2);
}

TEST(Picking, AFreeLabelPointIsPickedWithoutAPipe) {
  PipePick pick(Point2D(200, 200));
  pick.OfferPipe(0, 0, {100, 230}, 1, {300, 230});  // 900
  pick.OfferPoint(7, {210, 210});                   // 200
  int pipe, point;
  pick.Result(pipe, point);
  EXPECT_EQ(pipe, -1);
  EXPECT_EQ(point, 7);
}

TEST(Picking, FarPointsDoNotOverflowTheDistance) {
  // Window positions at the ends of the int range: their squares overflow 32 bits.
  const int big = std::numeric_limits<int>::max();
  PointPick pick(Point2D(0, 0));
  pick.OfferPoint(0, {big, big});
  pick.OfferPoint(1, {-big, 65536});
  int pipe, point;
  pick.Result(pipe, point);
  EXPECT_EQ(point, -1);
  PipePick pipes(Point2D(0, 0));
  pipes.OfferPipe(0, 0, {big, big}, 1, {big, big - 1});
  pipes.Result(pipe, point);
  EXPECT_EQ(pipe, -1);
}

TEST(Picking, ThePointPickMeasuresPipesToTheirLines) {
  // A horizontal pipe is measured to its extension: (400, 203) lies 9 from the line y = 200.
  EXPECT_EQ(LinePickDistance(Point2D(100, 200), Point2D(300, 200), Point2D(400, 203)), 9.0);
  // A slanted line y = x through (0, 0): foot of (60, 40) is (50, 50); the y clamp holds it.
  Point2D foot;
  EXPECT_EQ(LinePickDistance(Point2D(0, 0), Point2D(100, 100), Point2D(60, 40), &foot), 200.0);
  EXPECT_DOUBLE_EQ(foot.x, 50.0);
  // A vertical line, beyond its end: the foot becomes the end.
  EXPECT_EQ(LinePickDistance(Point2D(10, 0), Point2D(10, 100), Point2D(12, 120), &foot), 404.0);
  EXPECT_EQ(foot.y, 100.0);

  PointPick pick(Point2D(105, 203));
  pick.OfferPoint(0, {100, 200});
  pick.OfferPoint(1, {300, 200});
  ASSERT_EQ(pick.Point(), 0);
  pick.OfferPipe(4, {100, 200}, {100, 400});  // 25
  pick.OfferPipe(6, {100, 200}, {300, 200});  // 9
  int pipe, point;
  pick.Result(pipe, point);
  EXPECT_EQ(point, 0);
  EXPECT_EQ(pipe, 6);
}

TEST(Picking, APointPickWithoutPointsOrTooFarFindsNothing) {
  int pipe = 0, point = 0;
  PointPick(Point2D(0, 0)).Result(pipe, point);
  EXPECT_EQ(pipe, -1);
  EXPECT_EQ(point, -1);
  PointPick far(Point2D(0, 0));
  far.OfferPoint(3, {40, 31});  // 2561
  far.OfferPipe(1, {40, 31}, {0, 0});
  far.Result(pipe, point);
  EXPECT_EQ(point, -1);
  EXPECT_EQ(pipe, -1);
}

}  // namespace
