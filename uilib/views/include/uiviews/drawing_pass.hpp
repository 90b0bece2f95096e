// What the centre-line views of both programs share in a drawing pass: the part of the painter's
// coordinates that its device shows, to leave out items wholly outside it, and the pipe that draws
// each point's dot.
#pragma once
#include <QPoint>
#include <QRect>
#include <vector>

class QPainter;

namespace uilib {

struct VisibleArea {
  QRect rect;
  bool everything = true;  // no test: the painter's transformation cannot be inverted

  // The device's rectangle in the painter's coordinates.
  static VisibleArea Of(const QPainter& p);
  // True when the rectangle spanned by the two positions, grown by `margin` pixels on every side,
  // meets the area.
  bool Meets(int x1, int y1, int x2, int y2, int margin) const;
  bool Meets(QPoint a, int margin) const { return Meets(a.x(), a.y(), a.x(), a.y(), margin); }
  bool Meets(QPoint a, QPoint b, int margin) const { return Meets(a.x(), a.y(), b.x(), b.y(), margin); }
};

// Every pipe dots its two end points, so a point shared by two pipes was dotted twice. A dot is
// opaque and drawn without antialiasing, so the last one drawn at a point covers every earlier one
// there: dotting each point only from the last pipe (in drawing order) that dots it gives the
// same picture with one dot a point.
class PointDots {
 public:
  // No point dotted yet.
  void Reset() { last_.clear(); }
  // The pipe (drawn in increasing order) dots the point.
  void Offer(int point, int pipe) {
    if (point < 0) return;
    const auto at = static_cast<std::size_t>(point);
    if (at >= last_.size()) last_.resize(at + 1, -1);
    if (pipe > last_[at]) last_[at] = pipe;
  }
  // True when the pipe is the last that dots the point.
  bool DrawsAt(int point, int pipe) const {
    return point >= 0 && static_cast<std::size_t>(point) < last_.size() && last_[static_cast<std::size_t>(point)] == pipe;
  }

 private:
  std::vector<int> last_;
};

}  // namespace uilib
