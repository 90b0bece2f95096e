// The "2," section: special part groups (flexibility matrix and axes) and flexible nozzle
// groups (shell flexibilities and local axes), branch by branch in output order.
#include <cmath>
#include <sstream>

#include "internal.hpp"
#include "vormdatagen/writer.hpp"
#include "vormdoc/nozzle_flex.hpp"

namespace vormdatagen {

using namespace vormdoc;

void TDatagenBranch::AddNozzleProjections() {
  TDatagenWriter& w = Writer();
  const TDoc& doc = w.Doc();
  if (head == nullptr) return;
  for (const bool at_end : {false, true}) {
    const int point = at_end ? end_point : start_point;
    if (!doc.IsNozzlePoint(point)) continue;
    TBranchEndLabel l;
    TNozzle n;
    if (!doc.Labels().Get(w.FindDocLabelAtPoint(point), l) || !doc.Nozzles().Get(l.nozzle, n) ||
        n.vessel.flexible == 0)
      continue;
    TDatagenProjection* ref = at_end ? Last() : head;
    const Vec3 at = at_end ? ref->end : ref->start;
    auto* q = new TDatagenProjection(w, *this, at, at, kUnset, kUnset, ref->od, ref->wall, kUnset, -1, -1, "",
                                     at_end ? ref->reduced : kUnset);
    q->nozzle = w.AddNozzleEntry(n, l.name.str());
    q->code = "S";
    q->start_point = q->end_point = point;
    if (w.Dynamics()) q->inertia = q->mass = 0.0001;
    if (!at_end) {
      q->next = head;
      head->prev = q;
      head = q;
    } else {
      ref->next = q;
      q->prev = ref;
    }
  }
}

void TDatagenBranch::WriteSpecialAndNozzleCards(int sequence) {
  TDatagenWriter& w = Writer();
  AddNozzleProjections();
  auto units = [&]() {
    if (w.SpecialUnitsWritten()) return;
    std::string a, b;
    SplitUnitText(w.UnitText(kUnitSpecialFlexibility), a, b);
    *w.Input() << "2,UNITS," << a << ',' << b << ',';
    w.Input()->EndCard();
    w.SpecialUnitsWritten() = true;
  };
  int position = 1;
  for (TDatagenProjection* p = head; p != nullptr; p = p->next, ++position) {
    if (p->special != -1) {
      units();
      WriteSpecialCards(p->special, position, sequence, *p);
    }
    if (p->nozzle != -1) {
      units();
      WriteNozzleCards(p->nozzle, position, sequence);
    }
  }
}

void TDatagenBranch::WriteNozzleCards(int entry, int position, int sequence) {
  TDatagenWriter& w = Writer();
  const NozzleEntry& e = w.NozzleList().at(static_cast<std::size_t>(entry));
  const TNozzle& n = e.nozzle;
  CPipeSize size;
  if (!w.Doc().FindPipeSize(size, n.nominal.str(), n.schedule.str())) {
    // Without the nozzle's own size the calculation and its check have nothing to work on.
    Error("Branch " + NumberText(number) + ", nozzle pipe size " + n.nominal.str() + "/" + n.schedule.str() +
          " not found at " + e.label);
    return;
  }
  const NozzleSection section = NozzleSectionFromPipeSize(size);
  const TVesselGeometry g(n.vessel, w.UnitText(kUnitDiameterThickness), w.UnitText(kUnitYoungsModulus),
                          w.UnitText(kUnitProjectionLength));
  NozzleMessages messages;
  double R = 0.0, C = 0.0, L = 0.0;
  ComputeNozzleFlexibility(g, section.d, section.t, messages, R, C, L);
  bool errors = false, warnings = false;
  for (const auto& m : messages) {
    errors = errors || m.code == kNozzleError;
    warnings = warnings || m.code == kNozzleWarning;
  }
  if (errors) {
    Error("Errors and warnings at " + e.label + " nozzle flexibility");
    for (const auto& m : messages) m.code == kNozzleError ? Error(m.text) : Warning(m.text);
  } else if (warnings) {
    Warning("Warnings at " + e.label + " nozzle flexibility");
    for (const auto& m : messages) Warning(m.text);
    Warning("Treat results with caution.");
  }
  ScaleNozzleFlexibilities(R, L, C, n.vessel.reduction_given == 1, n.vessel.reduction,
                           w.UnitText(kUnitSpecialFlexibility));
  if (NozzleFlexibilityDiffers(R, n.vessel.radial) || NozzleFlexibilityDiffers(L, n.vessel.longitudinal) ||
      NozzleFlexibilityDiffers(C, n.vessel.circumferential))
    Error("Nozzle flexibilities at " + e.label + " do NOT match calculated values!");
  CInpFile& s = *w.Input();
  s.compact = false;
  s << "2,1,";
  s.WriteNumber(R * 1000);
  s.EndCard();
  for (int k = 2; k <= 4; ++k) {
    s << "2," << k;
    s.EndCard();
  }
  // Local axes (card 2,7): x the nozzle, y the vessel axis, z = x cross y. The longitudinal
  // moment acts in the plane of the vessel axis and the nozzle (a shear along y at the nozzle
  // gives it), so it turns the nozzle about z; the circumferential moment (from a shear along z)
  // turns it about y. Row 5 is the rotation about y, row 6 the rotation about z.
  s << "2,5,";
  s.WriteNumber(C * 1000000);
  s.EndCard();
  s << "2,6,";
  s.WriteNumber(L * 1000000);
  s.EndCard();
  const Vec3 nd{n.direction[0], n.direction[1], n.direction[2]};
  Vec3 t;
  if (n.vessel.shape == 2) {
    if (std::fabs(nd[1]) < 1e-6) {
      t = {0, 1, 0};
    } else {
      t = {1, -nd[0] / nd[1], 0};
      const double l = std::sqrt(t[0] * t[0] + t[1] * t[1]);
      t = {t[0] / l, t[1] / l, 0};
    }
  } else {
    t = {n.vessel.axis[0], n.vessel.axis[1], n.vessel.axis[2]};
    const double ln = std::sqrt(nd[0] * nd[0] + nd[1] * nd[1] + nd[2] * nd[2]);
    const double lt = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    if (ln > 0 && lt > 0 && (nd[0] * t[0] + nd[1] * t[1] + nd[2] * t[2]) / (ln * lt) > 0.05)
      Error("Barrel nozzle is not radial");
  }
  const Vec3 wv{nd[1] * t[2] - nd[2] * t[1], nd[2] * t[0] - nd[0] * t[2], nd[0] * t[1] - nd[1] * t[0]};
  s.compact = false;
  s << "2,7," << sequence << ',' << position << ',';
  for (const Vec3* v : std::array<const Vec3*, 3>{&nd, &t, &wv})
    for (double x : *v) {
      s.WriteNumber(x);
      s << ',';
    }
  s << '+';
  s.EndCard();
}

void TDatagenBranch::WriteSpecialCards(int special_index, int position, int sequence, const TDatagenProjection& p) {
  TDatagenWriter& w = Writer();
  const TDoc& doc = w.Doc();
  CSpecialData sd;
  TSpecial def;
  if (!doc.SpecialDataRecords().Get(special_index, sd) || !doc.Specials().Get(doc.FindSpecial(sd.drawing_code.str()), def)) {
    ErrorId(3025);
    return;
  }
  CInpFile& s = *w.Input();
  int t = 0;
  for (int r = 1; r <= 6; ++r) {
    s << "2," << r << ',';
    for (int c = r; c <= 6; ++c, ++t) {
      double term = def.terms[static_cast<std::size_t>(t)];
      if (def.stiffness != 0 && term != kUnset) {
        if (std::fabs(term) < 1e-10)
          Error("Ambiguous zero stiffness term in special part");
        else
          term = 1 / term;
      }
      if (term != kUnset) term *= c <= 3 ? 1000.0 : 1000000.0;
      if (IsGiven(term)) s << GeneralText(term);
      s << ',';
    }
    s.EndCard();
  }
  s << "2,7," << sequence << ',' << position << ',';
  for (double a : sd.axes) s.WriteGiven(a);
  std::string sign = "+";
  if (sd.built_in_point == p.end_point && p.end_point != -1)
    sign = "-";
  else if (sd.built_in_point != p.start_point || p.start_point == -1) {
    w.AddMessage("Special in branch " + NumberText(number) + " has invalid sense, + used", 1);
  }
  s << sign;
  s.EndCard();
}

}  // namespace vormdatagen
