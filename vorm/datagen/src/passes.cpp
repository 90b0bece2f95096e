// The passes over the projection chains: bends at corners, cutting and joining projections,
// BS 7159 thickening, rigid runs, SIF markers, tees at branch ends, welds next to bends, cold
// pull positions and the predicates the model checks ask about a branch.
#include <cmath>
#include <numbers>
#include <sstream>

#include "internal.hpp"
#include "vormdatagen/writer.hpp"

namespace vormdatagen {

using namespace vormdoc;

namespace {

Vec3 Neg(const Vec3& v) { return {-v[0], -v[1], -v[2]}; }

std::string TeeAtNonJunctionMessage(const std::string& label) {
  return "Error - tee found at label " + label +
         ", where fewer than three branches meet. Remove it with Label > Edit label... (Tee: Delete).";
}

}  // namespace

// ---- bends

void TDatagenProjection::SetBend(const CBend& bend) {
  TDatagenWriter& w = Writer();
  code = bend.GetBendCode(w.Code());
  bend_radius = 999999.9;
  switch (bend.radius_kind) {
    case 0: bend_radius = radius2; break;
    case 1: bend_radius = radius1; break;
    case 2: bend_radius = bend.GetRadiusAsMultiple() * radius1; break;
    case 3: bend_radius = bend.GetRadiusAsLength(); break;
    default: break;
  }
  sif = bend.GetFactorBlock();
}

void TDatagenBranch::PlaceBends() {
  if (head != nullptr) head->PlaceBends();
}

void TDatagenProjection::PlaceBends() {
  TDatagenWriter& w = Writer();
  for (TDatagenProjection* p = this; p != nullptr && p->next != nullptr; p = p->next) {
    TDatagenProjection* n = p->next;
    if (p->HasPart() || p->reducer >= 0 || n->HasPart() || n->reducer >= 0) continue;
    if (IsCorner(Angle(p->vec, n->vec))) {
      CBend bend;
      bend.Init();
      w.Doc().FindBend(p->bend_name, bend);
      p->SetBend(bend);
      if (w.Code() == talv::CodeType::AsmeIII) {
        p->item.bend_weld.longitudinal = bend.GetWeldCode1();
        p->item.bend_weld.butt = bend.GetWeldCode2();
        p->item.bend_weld.flag = !p->item.bend_weld.longitudinal.empty();
      }
      if (w.Code() == talv::CodeType::BS7159 && bend.thickening > 1) {
        p->ThickenBendZone(bend.thickening);
        // The pieces cut off the bend zone are not corners of their own: go on with N.
        p = n->prev;
      }
    } else if (!p->bend_name.empty()) {
      p->WarningId(3005);
    }
  }
}

TDatagenProjection* TDatagenProjection::SplitBeforeEnd() {
  TDatagenWriter& w = Writer();
  double k = 0.5;
  bool carries = false;
  const double len = Length();
  if (next != nullptr) {
    const double m = Angle(vec, next->vec);
    if (IsCorner(m)) {
      const double R = bend_radius * Factor(w.UnitText(kUnitBendRadius), w.UnitText(kUnitProjectionLength));
      const double T = R / std::tan((std::numbers::pi - m) / 2);
      k = len > 0 ? (len - T) / len : 0.5;
      carries = true;
    }
  }
  const Vec3 s{start[0] + k * (end[0] - start[0]), start[1] + k * (end[1] - start[1]),
               start[2] + k * (end[2] - start[2])};
  TDatagenProjection* q = SplitOffTail(s);
  if (carries) {
    q->code = code;
    q->bend_radius = bend_radius;
    q->sif = sif;
    code.clear();
    bend_name.clear();
    bend_radius = kUnset;
  }
  return q;
}

TDatagenProjection* TDatagenProjection::SplitOffTail(const Vec3& s) {
  auto* q = new TDatagenProjection(Writer(), *owner, s, end, mass, contents, od, wall, corroded, marker_start,
                                   marker_end, bend_name, reduced);
  q->end_point = end_point;
  q->cold_pull = cold_pull;
  q->nominal = nominal;
  q->schedule = schedule;
  q->radius1 = radius1;
  q->radius2 = radius2;
  q->od_radius_unit = od_radius_unit;
  end_point = -1;
  cold_pull = -1;
  end = s;
  ComputeVector();
  LinkAfter(q);
  return q;
}

TDatagenProjection* TDatagenProjection::SplitAtPoint(const Vec3& s) {
  TDatagenProjection* q = SplitOffTail(s);
  q->code = code;
  q->bend_radius = bend_radius;
  q->sif = sif;
  code.clear();
  bend_name.clear();
  bend_radius = kUnset;
  sif.fill(kUnset);
  return q;
}

TDatagenProjection* TDatagenProjection::SplitAt(const Vec3& s) {
  auto* q = new TDatagenProjection(*this);
  q->start = s;
  q->start_point = -1;
  q->ComputeVector();
  end = s;
  end_point = -1;
  ComputeVector();
  q->next = nullptr;
  q->prev = nullptr;
  LinkAfter(q);
  return q;
}

void TDatagenProjection::MoveEnd(const Vec3& e) {
  end = e;
  ComputeVector();
}

void TDatagenProjection::Thicken(double x) {
  od += 2 * (x - 1) * wall;
  wall *= x;
  if (IsGiven(corroded)) corroded *= x;
  ComputeMassPerLength();
}

void TDatagenProjection::ThickenBendZone(double x) {
  if (next == nullptr) return;
  const double m = Angle(vec, next->vec);
  if (!IsCorner(m)) return;
  TDatagenWriter& w = Writer();
  const double R = bend_radius * Factor(w.UnitText(kUnitBendRadius), w.UnitText(kUnitProjectionLength));
  const double T = R / std::tan((std::numbers::pi - m) / 2);
  TDatagenProjection* n = next;
  const double lp = Length();
  if (lp - T > 0.001) {
    const double k = (lp - T) / lp;
    const Vec3 s{start[0] + k * vec[0], start[1] + k * vec[1], start[2] + k * vec[2]};
    SplitAtPoint(s)->Thicken(x);
  } else {
    Thicken(x);
  }
  const double ln = n->Length();
  if (ln - T > 0.001) {
    const double k = T / ln;
    const Vec3 s{n->start[0] + k * n->vec[0], n->start[1] + k * n->vec[1], n->start[2] + k * n->vec[2]};
    n->SplitAtPoint(s);
  }
  n->Thicken(x);
}

void TDatagenBranch::MergeCollinearRigids() {
  for (TDatagenProjection* p = head; p != nullptr && p->next != nullptr;) {
    TDatagenProjection* n = p->next;
    if (p->code == "R" && n->code == "R") {
      const double lp = p->Length(), ln = n->Length();
      double c = 0;
      if (lp > 0 && ln > 0)
        c = std::fabs((p->vec[0] * n->vec[0] + p->vec[1] * n->vec[1] + p->vec[2] * n->vec[2]) / (lp * ln));
      if (std::acos(std::min(c, 1.0)) < 0.001) {
        n->start = p->start;
        n->start_point = p->start_point;
        n->ComputeVector();
        auto sum = [](double a, double b) { return (IsGiven(a) ? a : 0.0) + (IsGiven(b) ? b : 0.0); };
        n->mass = sum(p->mass, n->mass);
        n->inertia = sum(p->inertia, n->inertia);
        Remove(p);
        p = n;
        continue;
      }
    }
    p = n;
  }
}

void TDatagenBranch::CheckRigidRuns() {
  bool used = false;
  for (TDatagenProjection* p = head; p != nullptr; p = p->next) {
    if (p->code != "R") {
      used = false;
      continue;
    }
    if (p->prev != nullptr && p->prev->code != "R" && !used) {
      used = true;
    } else if (p->next != nullptr && p->next->code != "R") {
      used = true;
    } else {
      Warning("Branch " + NumberText(number) + ": Dynamics may be unable to combine rigid");
      return;
    }
  }
}

// ---- markers, tees, welds

namespace {

void SetMarkerSlots(TDatagenProjection& p, const CSIFMarker& m, talv::CodeType code) {
  p.code = m.code.str();
  p.sif[1] = m.values[0];
  p.sif[0] = m.values[1];
  p.sif[2] = m.values[2];
  p.sif[3] = m.values[3];
  if (code == talv::CodeType::B31_3) {
    p.sif[5] = m.values[4];
    p.sif[4] = m.values[5];
    p.sif[6] = m.values[6];
    p.sif[7] = m.values[7];
  }
}

}  // namespace

void TDatagenBranch::ApplySifMarkers() {
  if (head == nullptr) return;
  const TDoc& doc = Writer().Doc();
  const talv::CodeType code = Writer().Code();
  if (doc.SIFMarkers().InUse(head->marker_end)) {
    TDatagenProjection* q = head->SplitBeforeEnd();
    q->marker_end = head->marker_end;
    head->marker_end = -1;
  }
  bool first = true;
  for (TDatagenProjection* p = head; p != nullptr; p = p->next, first = false) {
    CSIFMarker m;
    if (doc.SIFMarkers().Get(p->marker_start, m)) {
      if (IsItemMarkerCode(m.code.str())) {
        p->item.start = {true, Trim(m.code.str()), m.values[0]};
      } else if (first) {
        SetMarkerSlots(*p, m, code);
      }
    }
    if (doc.SIFMarkers().Get(p->marker_end, m)) {
      if (IsItemMarkerCode(m.code.str())) {
        p->item.end = {true, Trim(m.code.str()), m.values[0]};
      } else if (!first) {
        SetMarkerSlots(*p, m, code);
      }
    }
  }
}

void TDatagenProjection::ApplyTee(const CTee& tee) {
  const talv::CodeType dc = Writer().Code();
  const std::string type = tee.type.str();
  int n = 0;
  {
    std::istringstream s(type);
    char c;
    if (s >> c) {
      if (!(s >> n)) n = 0;
    }
  }
  switch (n) {
    case 1: case 2: case 4: case 5:
      sif[1] = tee.value1;
      sif[0] = tee.value2;
      break;
    case 7:
      sif[1] = tee.value1;
      sif[11] = tee.value2;
      if (dc == talv::CodeType::AsmeIII) {
        sif[0] = tee.transition_slope;
        sif[10] = tee.reinforcement_height;
      }
      break;
    case 8:
      code = "I";
      sif[0] = tee.user_sif1;
      sif[1] = tee.user_sif2;
      if (dc == talv::CodeType::B31_3) {
        sif[2] = tee.torsional_sif;
        sif[3] = tee.axial_sif;
      }
      return;
    case 9:
      code = "I";
      for (int k = 0; k < 4; ++k) sif[static_cast<std::size_t>(k)] = 1.0;
      return;
    default: break;
  }
  code = type;
  if (dc == talv::CodeType::BS806 && n < 8) sif[0] = tee.value2;
}

bool TDatagenBranch::HasNoStraightContinuation(bool at_end) const {
  const TDoc& doc = Writer().Doc();
  TBranchEndLabel l;
  if (!doc.Labels().Get(Writer().FindDocLabel(at_end ? end_label_name : start_label_name), l)) return true;
  std::vector<int> pipes;
  doc.GetPipesAtPoint(l.point, pipes);
  int own = -1;
  for (int p : pipes) {
    TPipe pipe;
    if (doc.GetPipe(p, pipe) && pipe.branch == index) own = p;
  }
  if (own == -1) return true;
  double x0, y0, z0;
  doc.GetPipeVector(own, x0, y0, z0, true, l.point);
  for (int p : pipes) {
    if (p == own) continue;
    double x, y, z;
    doc.GetPipeVector(p, x, y, z, true, l.point);
    const double a = TDatagenProjection::Angle({x0, y0, z0}, {x, y, z});
    if (std::fabs(a - std::numbers::pi) < 0.04363323129985824) return false;
  }
  return true;
}

bool TDatagenBranch::ThickenTeeZone(const CTee& tee, bool at_end) {
  if (Writer().Code() != talv::CodeType::BS7159 || !(tee.thickened_main > 0) || !(tee.thickened_branch > 0) || head == nullptr)
    return false;
  const double L = HasNoStraightContinuation(at_end) ? tee.thickened_branch : tee.thickened_main;
  const double x = tee.thickening;
  TDatagenProjection* part = nullptr;
  if (at_end) {
    TDatagenProjection* t = Last();
    const double len = t->Length();
    const double k = len > 0 ? (len - L) / len : 0.0;
    part = t->SplitAt({t->start[0] + k * t->vec[0], t->start[1] + k * t->vec[1], t->start[2] + k * t->vec[2]});
  } else {
    TDatagenProjection* h = head;
    const double len = h->Length();
    const double k = len > 0 ? L / len : 0.0;
    TDatagenProjection* second =
        h->SplitAt({h->start[0] + k * h->vec[0], h->start[1] + k * h->vec[1], h->start[2] + k * h->vec[2]});
    second->code = h->code;
    second->sif = h->sif;
    h->code.clear();
    h->sif.fill(kUnset);
    part = h;
  }
  part->od += 2 * (x - 1) * part->wall;
  part->wall *= x;
  part->ApplyTee(tee);
  part->ComputeMassPerLength();
  return true;
}

void TDatagenBranch::ApplyTees() {
  TDatagenWriter& w = Writer();
  const TDoc& doc = w.Doc();
  for (bool at_end : {false, true}) {
    if (head == nullptr) return;
    const std::string& name = at_end ? end_label_name : start_label_name;
    TBranchEndLabel l;
    CTee tee;
    if (!doc.Labels().Get(at_end ? end_label : start_label, l) || !doc.Tees().Get(l.tee, tee)) continue;
    const int out = w.FindLabelByName(name);
    if (out >= 0 && w.OutputLabel(out)->tee) continue;
    if (LabelBranchCount(name) <= 2) {
      // A tee where two branches or fewer meet cannot be written: an error that names the label
      // and the way to take the tee off (an Undo that left it, an import, an older job).
      Error(TeeAtNonJunctionMessage(name));
      continue;
    }
    if (ThickenTeeZone(tee, at_end)) continue;
    if (!at_end) {
      TDatagenProjection* h = head;
      if (!h->code.empty() || !h->bend_name.empty() || h->EndsAtJunctionBend()) h->SplitBeforeEnd();
      h->ApplyTee(tee);
    } else {
      TDatagenProjection* t = Last();
      if (t == head) t = t->SplitBeforeEnd();
      t->ApplyTee(tee);
    }
  }
}

bool TDatagenProjection::EndsAtJunctionBend() {
  if (next != nullptr) return false;
  TDatagenWriter& w = Writer();
  const int label = w.FindLabelIndexAtPoint(end_point);
  if (label < 0 || w.OutputLabel(label)->BranchCount() != 2) return false;
  TDatagenProjection *p1, *p2;
  bool l1, l2;
  if (!w.GetJunctionProjections(label, p1, l1, p2, l2)) return false;
  const Vec3 d1 = l1 ? p1->vec : Neg(p1->vec);  // away from the label
  const Vec3 d2 = l2 ? Neg(p2->vec) : p2->vec;  // towards it
  if (p1->HasPart() || p2->HasPart()) return false;
  return IsCorner(Angle(d1, d2));
}

void TDatagenBranch::MarkAttachedWelds() {
  TDatagenWriter& w = Writer();
  auto junction_bend = [&](const std::string& name) {
    const int i = w.FindLabelByName(name);
    return i >= 0 && w.OutputLabel(i)->junction_bend;
  };
  for (TDatagenProjection* p = head; p != nullptr; p = p->next) {
    const std::string& b = p->item.bend_weld.butt;
    if (b.empty()) continue;
    if (!(p == head && junction_bend(start_label_name))) {
      p->item.end = {true, b, kUnset};
    }
    TDatagenProjection* n = p->next;
    if (n != nullptr && !(n->next == nullptr && junction_bend(end_label_name))) n->item.start = {true, b, kUnset};
  }
}

void TDatagenBranch::FindFirstColdPull() {
  first_cold_pull = -1;
  int i = 1;
  for (TDatagenProjection* p = head; p != nullptr; p = p->next, ++i)
    if (p->cold_pull != -1) {
      first_cold_pull = i;
      return;
    }
}

void TDatagenBranch::RemoveZeroLengthProjection() {
  for (TDatagenProjection* p = head; p != nullptr; p = p->next) {
    const double l2 = p->vec[0] * p->vec[0] + p->vec[1] * p->vec[1] + p->vec[2] * p->vec[2];
    if (p->special < 0 && p->rigid < 0 && p->fitting < 0 && p->nozzle < 0 && l2 < 1e-10) {
      Remove(p);
      return;
    }
  }
}

void TDatagenBranch::CheckRigidSandwiches() {
  for (TDatagenProjection* p = head; p != nullptr;) {
    TDatagenProjection* n = p->next;
    if (p->prev != nullptr && n != nullptr && p->prev->code == "R" && n->code == "R") {
      if (p->special >= 0)
        Warning("Special sandwiched by rigids is problematic for Dynamics");
      else if (!p->bend_name.empty())
        Warning("Bend sandwiched by rigids is problematic for Dynamics");
      else
        p->SplitBeforeEnd();
    }
    p = n;
  }
}

bool TDatagenBranch::IsRestrainedEnd(int label_index) const {
  const TDoc& doc = Writer().Doc();
  TBranchEndLabel l;
  if (!doc.Labels().Get(label_index, l)) return false;
  if (l.nozzle != -1) return true;
  CSupport s;
  const bool has_support = doc.Supports().Get(l.support, s);
  if (has_support && s.kind() == talv::SupportKind::Anchor) return true;
  return doc.IsBranchEnd(l.point) && !has_support && l.point_force == -1 && l.selection_point == -1;
}

bool TDatagenBranch::IsFlexible() const {
  if (!IsRestrainedEnd(start_label) || !IsRestrainedEnd(end_label)) return true;
  for (TDatagenProjection* p = head; p != nullptr; p = p->next)
    if (p->code != "R") return true;
  return false;
}

int TDatagenBranch::LabelBranchCount(const std::string& name) const {
  const int i = Writer().FindLabelByName(name);
  return i < 0 ? -1 : Writer().OutputLabel(i)->BranchCount();
}

bool TDatagenBranch::IsTeeLabel(const std::string& name) const {
  const int i = Writer().FindLabelByName(name);
  return i >= 0 && Writer().OutputLabel(i)->tee;
}

}  // namespace vormdatagen
