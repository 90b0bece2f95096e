// The fit of the program-wide model extent to a model's points: the centre of their bounding
// box and 1.4 times its largest span. The editor's document and the views' drawing interface
// both fit through it.
#pragma once
#include <algorithm>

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

}  // namespace uilib
