// The drawing interface's answers from the current document, and picking on the job.
#include "vormviews/gfx_interface.hpp"

#include <sstream>

#include "editops/editops.hpp"
#include "uiviews/picking.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormviews/view_host.hpp"

namespace vormviews {

namespace {

ViewHost*& HostSlot() {
  static ViewHost* host = nullptr;
  return host;
}

const vormdoc::TDoc* Doc() { return editops::CurrentDocument(); }

}  // namespace

ViewHost::~ViewHost() = default;

bool ViewHost::MayChangeCurrentPosition() {
  if (const vormdoc::TDoc* d = Doc()) {
    vormdoc::TCurrentState st;
    d->GetCurrentState(st);
    if (st.point >= 0 && d->IsBranchEnd(st.point) && !d->HasLabelAtPoint(st.point)) {
      vormshell::ShowCatalogueMessage(MainWindow(), 146, "VORM");
      return false;
    }
  }
  return !IsLabelDialogDisabled();
}

ViewHost* SetViewHost(ViewHost* host) {
  ViewHost* old = HostSlot();
  HostSlot() = host;
  return old;
}

ViewHost* GetViewHost() { return HostSlot(); }

GfxInterface::GfxInterface() : Base_Gfx("VORM") {}

GfxInterface& GetGfxInterface() {
  static GfxInterface instance;
  return instance;
}

int GfxInterface::GetCurrentPoint() const {
  const vormdoc::TDoc* d = Doc();
  if (!d) return -1;
  vormdoc::TCurrentState st;
  d->GetCurrentState(st);
  return st.point;
}

int GfxInterface::GetPointCount() const {
  const vormdoc::TDoc* d = Doc();
  return d ? d->GetPointCount() : 0;
}

uilib::Vector3D GfxInterface::GetPointCoordinates(int index) const {
  vormdoc::TVormPoint p;
  if (!GetPoint(index, p)) throw InvalidIndex();
  return {p.x, p.y, p.z};
}

std::string GfxInterface::GetCalculationId() const { return Doc() ? editops::GetCalculationId() : std::string(); }

std::string GfxInterface::GetModelName() const { return Doc() ? editops::GetModelName() : std::string(); }

std::string GfxInterface::GetCaption() const {
  const vormdoc::TDoc* d = Doc();
  if (!d) return "";
  if (editops::IsGroupEditing()) return "SUBSTRUCTURE: " + editops::GetSubstructureName();
  std::ostringstream s;
  s.imbue(std::locale::classic());
  vormdoc::TCurrentState st;
  d->GetCurrentState(st);
  vormdoc::TBranchEndLabel label;
  if (d->GetLabel(d->FindLabelAtPoint(st.point), label)) s << "Label " << label.name.str() << "   ";
  vormdoc::CBranch branch;
  d->GetBranch(st.branch, branch);
  s << "Branch " << static_cast<double>(branch.number) << "   ";
  return s.str();
}

uilib::ColourRef GfxInterface::GetColour(int index) const {
  ViewHost* host = GetViewHost();
  uilib::ColourMapList* maps = host ? host->ColourMaps() : nullptr;
  return maps ? maps->GetColour(index) : uilib::MakeRgb(255, 255, 255);
}

void GfxInterface::FitModelToView() {
  if (const vormdoc::TDoc* d = Doc())
    d->FitModelExtent();
  else
    Base_Gfx::FitModelToView();
}

uilib::ScreenPoint GfxInterface::Window(const vormdoc::TVormPoint& p) const {
  return uilib::WorldToScreen(p.x, p.y, p.z);
}

void GfxInterface::HitTest(int mode, int x, int y, int& pipe, int& point) const {
  pipe = point = -1;
  const vormdoc::TDoc* d = Doc();
  if (!d) return;
  const uilib::Point2D cursor(x, y);
  vormdoc::TVormPoint a, b;
  if (mode == 0) {
    uilib::PipePick pick(cursor);
    for (int i = 0; i < d->GetPipeCount(); ++i) {
      vormdoc::TPipe p;
      // A pipe whose end is no point in use does not occur in a consistent job: it is skipped.
      if (!d->GetPipe(i, p) || !d->GetPoint(p.start, a) || !d->GetPoint(p.end, b)) continue;
      pick.OfferPipe(i, p.start, Window(a), p.end, Window(b));
    }
    for (int i = 0; i < d->Labels().Count(); ++i) {
      vormdoc::TBranchEndLabel label;
      if (!d->GetLabel(i, label) || !d->GetPoint(label.point, a)) continue;
      bool hasPipe = false;
      for (std::int32_t s : a.pipes) hasPipe = hasPipe || s != -1;
      if (!hasPipe) pick.OfferPoint(label.point, Window(a));
    }
    pick.Result(pipe, point);
  } else if (mode == 1) {
    uilib::PointPick pick(cursor);
    for (int i = 0; i < d->GetPointCount(); ++i)
      if (d->GetPoint(i, a)) pick.OfferPoint(i, Window(a));
    const int chosen = pick.Point();
    if (chosen < 0) return;
    d->GetPoint(chosen, a);
    const uilib::ScreenPoint at = Window(a);
    for (std::int32_t s : a.pipes) {
      vormdoc::TPipe p;
      if (s == -1 || !d->GetPipe(s, p)) continue;
      const int other = p.start == chosen ? p.end : p.start;
      if (!d->GetPoint(other, b)) continue;
      pick.OfferPipe(s, at, Window(b));
    }
    pick.Result(pipe, point);
  }
}

bool GfxInterface::SelectHit(int pipe, int point, bool extend) {
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return false;
  ViewHost* host = GetViewHost();
  if (host && !host->MayChangeCurrentPosition()) return false;
  if (host && editops::IsGroupEditing()) host->SetPreviousPoint(GetCurrentPoint());
  if (!d->SetCurrentPoint(point, pipe)) return false;
  if (host) host->CurrentPositionChanged(extend);
  return true;
}

void GfxInterface::MoveLabelText(int label, int dx, int dy) {
  vormdoc::TDoc* d = editops::CurrentDocument();
  vormdoc::TBranchEndLabel rec;
  if (!d || !d->GetLabel(label, rec)) return;
  // The record's two text placement values are the x and the y offset in pixels.
  rec.text_angle += dx;
  rec.text_offset += dy;
  d->SetModified();
  d->Labels().Set(label, rec);
}

}  // namespace vormviews
