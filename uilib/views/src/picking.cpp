#include "uiviews/picking.hpp"

#include <algorithm>
#include <cmath>

namespace uilib {

namespace {

Point2D At(double x, double y) {
  Point2D p;
  p.x = x;
  p.y = y;
  return p;
}

}  // namespace

double SquaredDistance(Point2D a, Point2D b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

double SegmentPickDistance(Point2D s, Point2D e, Point2D c, Point2D* foot) {
  Point2D f;
  if (std::fabs(s.x - e.x) < 1e-5) {
    f = std::fabs(s.y - e.y) < 1e-5 ? s : At(s.x, c.y);
  } else {
    const double m = (e.y - s.y) / (e.x - s.x);
    if (std::fabs(m) < 1e-5) {
      f = At(c.x, s.y);
    } else {
      const double b = s.y - m * s.x;
      f.x = ((c.y + c.x / m) - b) / (m + 1.0 / m);
      f.y = m * f.x + b;
    }
  }
  // Clamp to the segment, by x and then by y.
  if (f.x < std::min(s.x, e.x)) f = s.x < e.x ? s : e;
  else if (f.x > std::max(s.x, e.x)) f = s.x > e.x ? s : e;
  if (f.y < std::min(s.y, e.y)) f = s.y < e.y ? s : e;
  else if (f.y > std::max(s.y, e.y)) f = s.y > e.y ? s : e;
  if (foot) *foot = f;
  return SquaredDistance(f, c);
}

double LinePickDistance(Point2D p, Point2D q, Point2D c, Point2D* foot) {
  Point2D f;
  if (q.x - p.x == 0.0) {
    f = At(p.x, c.y);
  } else {
    const double m = (q.y - p.y) / (q.x - p.x);
    f.x = ((c.y - p.y) * m + c.x + m * m * p.x) / (m * m + 1.0);
    f.y = m == 0.0 ? p.y : c.y - (f.x - c.x) / m;
  }
  if (f.y < std::min(p.y, q.y)) f = p.y < q.y ? p : q;
  else if (f.y > std::max(p.y, q.y)) f = p.y > q.y ? p : q;
  if (foot) *foot = f;
  return std::trunc(SquaredDistance(f, c));
}

void PipePick::OfferPipe(int pipe, int p1, ScreenPoint s, int p2, ScreenPoint e) {
  const Point2D a(s), b(e);
  const double d = SegmentPickDistance(a, b, cursor_);
  if (!(d < best_)) return;
  best_ = d;
  pipe_ = pipe;
  point_ = SquaredDistance(b, cursor_) < SquaredDistance(a, cursor_) ? p2 : p1;
}

void PipePick::OfferPoint(int point, ScreenPoint at) {
  const double d = SquaredDistance(Point2D(at), cursor_);
  if (!(d < best_)) return;
  best_ = d;
  pipe_ = -1;
  point_ = point;
}

void PipePick::Result(int& pipe, int& point) const {
  const bool hit = best_ <= kPickRadiusSquared;
  pipe = hit ? pipe_ : -1;
  point = hit ? point_ : -1;
}

void PointPick::OfferPoint(int point, ScreenPoint at) {
  const double d = SquaredDistance(Point2D(at), cursor_);
  if (!(d < best_point_)) return;
  best_point_ = d;
  point_ = point;
}

void PointPick::OfferPipe(int pipe, ScreenPoint at, ScreenPoint other) {
  const double d = LinePickDistance(Point2D(at), Point2D(other), cursor_);
  if (!(d < best_pipe_)) return;
  best_pipe_ = d;
  pipe_ = pipe;
}

void PointPick::Result(int& pipe, int& point) const {
  const bool hit = point_ >= 0 && best_point_ <= kPickRadiusSquared;
  pipe = hit ? pipe_ : -1;
  point = hit ? point_ : -1;
}

}  // namespace uilib
