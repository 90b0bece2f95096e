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

// The viewport's fit to points as the extent and orientation show them: the middle of their box
// on the view plane comes to the window's middle, and the zoom makes the box fill 1/Margin of the
// window's width or height, whichever it reaches first. The box is taken in view units, not in
// pixels at the zoom in force: a model seen as a few pixels, or far beyond the window, fits the
// same as one seen whole.
class ViewFit {
 public:
  static constexpr double Margin = 1.2;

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
  // Without a point the view plane's origin (the extent's centre) is centred; without a point or
  // a span (one point), or in a window of no size, the zoom is 1.
  void Apply(Viewport& vp) const {
    vp.SetCentre(any_ ? 0.5 * (lo_.x + hi_.x) : 0.0, any_ ? 0.5 * (lo_.y + hi_.y) : 0.0);
    // Window pixels per view unit at zoom 1 (Point2D::FromView).
    const double perUnit = vp.GetScale() / ViewUnits;
    const int w = vp.GetWidth(), h = vp.GetHeight();
    double zoom = 1.0;
    if (any_ && w >= 1 && h >= 1 && perUnit > 0.0) {
      const double f = perUnit * std::max((hi_.x - lo_.x) / w, (hi_.y - lo_.y) / h);
      if (f > 0.0 && std::isfinite(f)) zoom = 1.0 / (f * Margin);
    }
    vp.SetZoom(zoom);
  }

 private:
  const ModelExtent& extent_;
  const ViewOrientation& orientation_;
  Vector3D lo_{}, hi_{};
  bool any_ = false;
};

}  // namespace uilib
