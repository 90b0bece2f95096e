// The geometry of picking with the mouse: distances in window pixels from the pointer to a
// projected pipe or point, and the nearest item within the acceptance radius. The programs
// project their own points (WorldToScreen) and offer them here in slot order. Distances are
// doubles, so points far off the screen cannot overflow them.
#pragma once
#include "uilib/view.hpp"

namespace uilib {

// A hit is accepted within 50 pixels.
inline constexpr double kPickRadiusSquared = 2500.0;
// The distance a search starts from.
inline constexpr double kPickStartDistance = 2e20;

// Squared distance from the pointer c to the segment s-e, measured to the foot of the
// perpendicular clamped to the segment (first by x, then by y). `foot` gets that point.
double SegmentPickDistance(Point2D s, Point2D e, Point2D c, Point2D* foot = nullptr);
// Squared distance from c to the line through p and q, the foot clamped by the y range of p
// and q only (a horizontal line is measured to its extension), truncated to a whole number.
double LinePickDistance(Point2D p, Point2D q, Point2D c, Point2D* foot = nullptr);
double SquaredDistance(Point2D a, Point2D b);

// Pipe pick: the nearest pipe and its nearer end, or a point without pipes.
class PipePick {
 public:
  explicit PipePick(Point2D cursor) : cursor_(cursor) {}
  // A pipe from point `p1` (window position s) to point `p2` (window position e). Only a
  // strictly smaller distance replaces the best, so the first of equals stays.
  void OfferPipe(int pipe, int p1, ScreenPoint s, int p2, ScreenPoint e);
  // A point picked by itself (a label on a point that no pipe meets): pipe -1.
  void OfferPoint(int point, ScreenPoint at);
  // The result: -1 for both when nothing lies within 50 pixels.
  void Result(int& pipe, int& point) const;
  double Best() const { return best_; }

 private:
  Point2D cursor_;
  double best_ = kPickStartDistance;
  int pipe_ = -1, point_ = -1;
};

// Point pick: the nearest point, then the nearest of its pipes measured to their lines.
class PointPick {
 public:
  explicit PointPick(Point2D cursor) : cursor_(cursor) {}
  void OfferPoint(int point, ScreenPoint at);
  // -1 while no point was offered.
  int Point() const { return point_; }
  // A pipe of the chosen point: `at` is the chosen point's window position, `other` that of the
  // pipe's other end.
  void OfferPipe(int pipe, ScreenPoint at, ScreenPoint other);
  // The result: -1 for both when the point lies more than 50 pixels away or none was offered.
  void Result(int& pipe, int& point) const;

 private:
  Point2D cursor_;
  double best_point_ = kPickStartDistance, best_pipe_ = kPickStartDistance;
  int pipe_ = -1, point_ = -1;
};

}  // namespace uilib
