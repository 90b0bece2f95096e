// The fits of the program-wide camera to a model's points. ExtentFit: the model extent, the centre
// of their bounding box and 1.4 times its largest span. ViewFit: the viewport, so that the points
// fill the window with a margin. The editor's document, the views' drawing interface and the
// results program all fit through them.
#pragma once
#include <algorithm>
#include <cmath>

#include "uilib/geometry.hpp"
#include "uilib/view.hpp"

namespace uilib {

class ExtentFit {
 public:
  void Add(const Vector3D& p) {
    lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y), std::min(lo_.z, p.z)};
    hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y), std::max(hi_.z, p.z)};
    any_ = true;
  }
  bool Empty() const { return !any_; }
  // Without a point the extent is reset: no centre and size 1.
  void Apply(ModelExtent& extent) const {
    extent.Reset();
    if (!any_) return;
    extent = ModelExtent(0.5 * (lo_ + hi_));
    extent.SetSize(1.4 * std::max({hi_.x - lo_.x, hi_.y - lo_.y, hi_.z - lo_.z}));
  }

 private:
  Vector3D lo_{999999999.0, 999999999.0, 999999999.0};
  Vector3D hi_{-999999999.0, -999999999.0, -999999999.0};
  bool any_ = false;
};

// The room a label's text takes right of its point on the screen, its offset and its characters
// at 9 pixels each (more than any character of the views' 9-point label font takes), a few more.
inline int LabelRoomPixels(int offset, std::size_t characters) {
  return std::max(0, offset) + 9 * static_cast<int>(std::min<std::size_t>(characters, 64)) + 4;
}

// The viewport's fit to points as the extent and orientation show them: the middle of their box
// on the view plane comes to the window's middle, and the zoom makes the box fill 1/Margin of the
// window's width or height, whichever it reaches first. In a narrow or low window the box keeps
// at least LeastSide pixels from each side (the symbols about a point), and the room asked for
// the labels written right of their points (KeepRightRoom) on the right, the box moved as little
// as keeps them; it never takes less than half of its share for that. The box is taken in view
// units, not in pixels at the zoom in force: a model seen as a few pixels, or far beyond the
// window, fits the same as one seen whole.
class ViewFit {
 public:
  static constexpr double Margin = 1.2;
  static constexpr int LeastSide = 32;

  ViewFit(const ModelExtent& extent, const ViewOrientation& orientation)
      : extent_(extent), orientation_(orientation) {}
  void Add(const Vector3D& p) {
    const Vector3D v = ModelToView(extent_, orientation_, p);
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
    if (!any_) lo_ = hi_ = v;
    lo_ = {std::min(lo_.x, v.x), std::min(lo_.y, v.y), 0.0};
    hi_ = {std::max(hi_.x, v.x), std::max(hi_.y, v.y), 0.0};
    any_ = true;
  }
  // At least `pixels` right of the box (the widest label, LabelRoomPixels).
  void KeepRightRoom(int pixels) { right_ = std::max(right_, pixels); }
  // Without a point the view plane's origin (the extent's centre) is centred; without a point or
  // a span (one point), or in a window of no size, the zoom is 1. A box of `cornerWidth` by
  // `cornerHeight` pixels at the window's upper right (a legend) is kept clear: the points fit
  // the window beside it or below it, whichever shows them larger, centred in what is left.
  void Apply(Viewport& vp, int cornerWidth = 0, int cornerHeight = 0) const {
    const int W = vp.GetWidth(), H = vp.GetHeight();
    int right = 0, top = 0;
    if (cornerWidth > 0 && cornerHeight > 0) {
      right = std::min(cornerWidth, std::max(0, W - 1));
      top = std::min(cornerHeight, std::max(0, H - 1));
      if (Zoom(vp, W - right, H) >= Zoom(vp, W, H - top))
        top = 0;
      else
        right = 0;
    }
    const double zoom = Zoom(vp, W - right, H - top);
    vp.SetZoom(zoom);
    // The box's middle half the strip left of (or below) the window's middle; across, moved
    // from the middle of what is left as little as keeps the least margins on both sides (to
    // the middle between them where both cannot be kept).
    const double perUnit = vp.GetScale() / ViewUnits;
    const double u = perUnit > 0.0 ? 1.0 / (perUnit * zoom) : 0.0;  // view units a pixel
    const double m = u > 0.0 ? 0.5 * ((W - right) - (hi_.x - lo_.x) / u) : 0.0;  // each side, centred
    const double from = LeastSide - m, to = m - right_;
    const double shift = from <= to ? std::clamp(0.0, from, to) : (LeastSide - right_) / 2.0;
    vp.SetCentre(any_ ? 0.5 * (lo_.x + hi_.x) + (0.5 * right - shift) * u : 0.0,
                 any_ ? 0.5 * (lo_.y + hi_.y) + 0.5 * top * u : 0.0);
  }

 private:
  // The pixels of `pixels` the box may take between margins of at least `before` and `after`.
  static double Room(int pixels, int before, int after) {
    return std::min(pixels / Margin, std::max(pixels / (2.0 * Margin), pixels - static_cast<double>(before + after)));
  }
  // The zoom that makes the points' box fill the room of a w by h area (1 as above).
  double Zoom(const Viewport& vp, int w, int h) const {
    // Window pixels per view unit at zoom 1 (Point2D::FromView).
    const double perUnit = vp.GetScale() / ViewUnits;
    if (!any_ || w < 1 || h < 1 || !(perUnit > 0.0)) return 1.0;
    const double f =
        perUnit * std::max((hi_.x - lo_.x) / Room(w, LeastSide, right_), (hi_.y - lo_.y) / Room(h, LeastSide, LeastSide));
    return f > 0.0 && std::isfinite(f) ? 1.0 / f : 1.0;
  }

  const ModelExtent& extent_;
  const ViewOrientation& orientation_;
  Vector3D lo_{}, hi_{};
  bool any_ = false;
  int right_ = LeastSide;
};

}  // namespace uilib
