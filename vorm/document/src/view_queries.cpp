// The document on the program-wide camera: fitting the view to the model, projecting model points
// to window pixels, and lengths as the job's length unit shows them.
#include <iomanip>
#include <sstream>

#include "uilib/extent_fit.hpp"
#include "uilib/camera.hpp"
#include "vormdoc/document.hpp"

namespace vormdoc {

void TDoc::FitModelExtent() const {
  uilib::ExtentFit fit;
  for (int i = 0; i < points_.Count(); ++i) {
    if (!points_.InUse(i)) continue;
    const TVormPoint& p = points_.Slot(i);
    fit.Add(uilib::Vector3D(p.x, p.y, p.z));
  }
  fit.Apply(camera_->extent);
}

void TDoc::WorldToScreen(int& x, int& y, double mx, double my, double mz) const {
  const uilib::Point2D p = uilib::Point2D::FromModel(camera_->viewport, camera_->extent, camera_->orientation, {mx, my, mz});
  x = p.X();
  y = p.Y();
}

void TDoc::FitViewToModel() const {
  FitModelExtent();
  uilib::ViewFit fit(camera_->extent, camera_->orientation);
  auto widen = [&](int point) {
    TVormPoint p;
    if (points_.Get(point, p)) fit.Add(uilib::Vector3D(p.x, p.y, p.z));
  };
  const bool visible_only = VisiblePartOnly();
  for (int i = 0; i < pipes_.Count(); ++i) {
    if (!pipes_.InUse(i) || (visible_only && !IsPipeInVisibleBranches(i))) continue;
    widen(pipes_.Slot(i).start);
    widen(pipes_.Slot(i).end);
  }
  for (int i = 0; i < labels_.Count(); ++i) {
    if (!labels_.InUse(i)) continue;
    const TBranchEndLabel& label = labels_.Slot(i);
    if (visible_only && !IsPointInVisibleBranches(label.point)) continue;
    widen(label.point);
    // Room for its name written right of its point (the text's offset in window pixels).
    fit.KeepRightRoom(uilib::LabelRoomPixels(label.text_angle, label.name.str().size()));
  }
  fit.Apply(camera_->viewport);
}

std::string TDoc::FormatLength(double length) const {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  const bool metres = current_state_.units[kUnitProjectionLength].view() == "m";
  s << std::fixed << std::setprecision(metres ? 4 : 1) << length;
  return s.str();
}

}  // namespace vormdoc
