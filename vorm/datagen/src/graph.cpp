// The output graph: construction of labels, branches and projections from the document, the
// orientation of each chain and what each projection takes from the libraries (pipe section,
// masses, fittings, reducers, special and rigid parts, cold pull).
#include <cmath>
#include <numbers>
#include <sstream>

#include "internal.hpp"
#include "libfiles/pipe.hpp"
#include "vormdatagen/writer.hpp"

namespace vormdatagen {

using namespace vormdoc;

// ---- messages

void TDatagenBase::Error(const std::string& text) { writer_->AddMessage(text, 2); }
void TDatagenBase::ErrorId(int id) { Error(MessageList::DatagenString(id)); }
void TDatagenBase::Warning(const std::string& text) { writer_->AddMessage(text, 1); }
void TDatagenBase::WarningId(int id) { Warning(MessageList::DatagenString(id)); }

void TDatagenProjection::Error(const std::string& text) {
  TDatagenBase::Error("Branch " + NumberText(owner->GetNumber()) + ": " + text);
}
void TDatagenProjection::Warning(const std::string& text) {
  TDatagenBase::Warning("Branch " + NumberText(owner->GetNumber()) + ": " + text);
}

// ---- labels

TDatagenLabel::TDatagenLabel(const TBranchEndLabel& label, TDatagenWriter& w)
    : TDatagenBase(w), point_(label.point), name_(label.name.str()) {}

void TDatagenLabel::AddBranch(int branch) {
  if (count_ >= 6) throw std::string("Too many branches in TDatagenLabel");
  branches_[static_cast<std::size_t>(count_++)] = branch;
}

int TDatagenLabel::GetBranch(int i) const {
  if (i < 0 || i >= count_) throw std::string("Bounds exception in TDatagenLabel");
  return branches_[static_cast<std::size_t>(i)];
}

// ---- branches

TDatagenBranch::TDatagenBranch(const CBranch& branch, TDatagenWriter& w, int index_)
    : TDatagenBase(w), index(index_) {
  const TDoc& doc = w.Doc();
  start_point = branch.start;
  end_point = branch.end;
  number = branch.number;
  loadcase_data = branch.loadcase_data;
  thermal_data = branch.thermal_data;
  start_label = w.FindDocLabelAtPoint(start_point);
  end_label = w.FindDocLabelAtPoint(end_point);
  TBranchEndLabel l;
  if (doc.Labels().Get(start_label, l)) start_label_name = l.name.str();
  if (doc.Labels().Get(end_label, l)) end_label_name = l.name.str();

  CBranchData bd;
  bool have_data = doc.GetBranchData(branch.branch_data, bd);
  if (!have_data) {
    Error("Branch " + NumberText(number) + ", no branch data in TDatagenBranch ");
    bd = CBranchData();
    bd.material = "";
  }
  material_code = bd.material.str();
  material_found = doc.FindMaterial(material, material_code);
  if (!material_found) Error("Branch " + NumberText(number) + ", unknown material code " + material_code);
  if (material_found && IsGiven(material.density))
    density = material.density *
              units::UnitExpressionFactor(w.UnitText(kUnitDensity), material.units != 0 ? "kg/m3" : "lb/ft3");
  contents_density = bd.contents_density;
  cladding_density = bd.cladding_density;
  cladding_thickness = bd.cladding_thickness;
  insulation_density = bd.insulation_density;
  insulation_thickness = bd.insulation_thickness;
  lining_density = bd.liner_density;
  lining_thickness = bd.liner_thickness;
  asme_ints = {bd.asme3_class, bd.ovality};
  asme_values = {bd.yield_stress, bd.tensile_strength, bd.allowable_intensity};

  std::vector<int> pipes;
  w.GetBranchPipes(index, pipes, 100);
  if (pipes.empty()) {
    Error("Branch " + NumberText(number) + ", no projections in TDatagenBranch ");
    return;
  }
  TPipe first;
  doc.GetPipe(pipes.front(), first);
  if (first.start != start_point && first.end != start_point) std::reverse(pipes.begin(), pipes.end());
  TDatagenProjection* last = nullptr;
  for (int p : pipes) {
    TPipe pipe;
    doc.GetPipe(p, pipe);
    auto* q = new TDatagenProjection(w, *this, pipe);
    if (last == nullptr)
      head = q;
    else {
      last->next = q;
      q->prev = last;
    }
    last = q;
  }
  head->OrientChain(start_point);
}

TDatagenBranch::~TDatagenBranch() {
  for (TDatagenProjection* p = head; p != nullptr;) {
    TDatagenProjection* n = p->next;
    delete p;
    p = n;
  }
}

TDatagenProjection* TDatagenBranch::Last() const {
  TDatagenProjection* p = head;
  while (p != nullptr && p->next != nullptr) p = p->next;
  return p;
}

int TDatagenBranch::ProjectionCount() const {
  int n = 0;
  for (auto* p = head; p != nullptr; p = p->next) ++n;
  return n;
}

void TDatagenBranch::Remove(TDatagenProjection* p) {
  if (p->prev != nullptr) p->prev->next = p->next;
  if (p->next != nullptr) p->next->prev = p->prev;
  if (head == p) head = p->next;
  delete p;
}

// ---- projections

TDatagenProjection::TDatagenProjection(TDatagenWriter& w, TDatagenBranch& owner_, const TPipe& pipe)
    : TDatagenBase(w), owner(&owner_) {
  sif.fill(kUnset);
  start_point = pipe.start;
  end_point = pipe.end;
  fitting = pipe.fitting;
  reducer = pipe.reducer;
  special = pipe.special;
  rigid = pipe.rigid;
  CPipeData pd;
  if (w.Doc().GetPipeData(pipe.pipe_data, pd)) {
    nominal = pd.nominal.str();
    schedule = pd.schedule.str();
    tolerance = pd.tolerance;
    corrosion = pd.corrosion;
  }
}

TDatagenProjection::TDatagenProjection(TDatagenWriter& w, TDatagenBranch& owner_, const Vec3& s, const Vec3& e,
                                       double mass_, double contents_, double od_, double wall_, double corroded_,
                                       int marker_start_, int marker_end_, const std::string& bend,
                                       double reduced_)
    : TDatagenBase(w),
      od(od_), wall(wall_), corroded(corroded_), reduced(reduced_), mass(mass_), contents(contents_),
      bend_name(bend), marker_start(marker_start_), marker_end(marker_end_), start(s), end(e), owner(&owner_) {
  sif.fill(kUnset);
  ComputeVector();
}

double TDatagenProjection::Length() const { return std::sqrt(vec[0] * vec[0] + vec[1] * vec[1] + vec[2] * vec[2]); }

void TDatagenProjection::ComputeVector() {
  for (int k = 0; k < 3; ++k) vec[static_cast<std::size_t>(k)] = end[static_cast<std::size_t>(k)] - start[static_cast<std::size_t>(k)];
}

double TDatagenProjection::Angle(const Vec3& a, const Vec3& b) {
  const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  if (!(la > 0.0) || !(lb > 0.0)) return 0.0;
  double c = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
  c = std::clamp(c, -1.0, 1.0);
  return std::acos(c);
}

bool TDatagenProjection::IsCorner(double a) { return a > 0.04363323129985824 && a < 3.097959422289935; }

void TDatagenProjection::LinkAfter(TDatagenProjection* q) {
  q->next = next;
  q->prev = this;
  if (next != nullptr) next->prev = q;
  next = q;
}

void TDatagenProjection::OrientChain(int from) {
  // Iterative over the chain: orientation goes from the head, the filling from the tail.
  std::vector<TDatagenProjection*> chain;
  for (TDatagenProjection* p = this; p != nullptr; p = p->next) {
    if (from != -1 && p->start_point != from) {
      std::swap(p->start_point, p->end_point);
      if (p->start_point != from) p->Error("Connectivity failure in TDatagenProjection");
    }
    from = p->end_point;
    chain.push_back(p);
  }
  const TDoc& doc = Writer().Doc();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    TDatagenProjection* p = *it;
    TVormPoint sp, ep;
    doc.GetPoint(p->start_point, sp);
    doc.GetPoint(p->end_point, ep);
    p->start = {sp.x, sp.y, sp.z};
    p->end = {ep.x, ep.y, ep.z};
    p->marker_start = doc.Points().InUse(p->start_point) ? sp.sif_marker : -1;
    p->marker_end = doc.Points().InUse(p->end_point) ? ep.sif_marker : -1;
    p->bend_name = doc.Points().InUse(p->end_point) ? ep.bend.str() : "";
    p->cold_pull = doc.Points().InUse(p->end_point) ? ep.cold_pull : -1;
    p->ComputeVector();
    p->ApplyPipeSize();
    p->code.clear();
    if (p->fitting != -1) p->ApplyFitting(p->fitting);
    if (p->reducer != -1) p->ApplyReducer(p->reducer);
    if (p->special != -1) p->ApplySpecial(p->special);
    if (p->rigid != -1) p->ApplyRigid(p->rigid);
    if (p->cold_pull != -1) p->ApplyColdPull(p->cold_pull);
  }
}

namespace {

// Outside diameter and wall of a size in the diameter unit.
void SizeSection(const CPipeSize& s, const std::string& unit, double& od, double& wall) {
  const double f = Factor(s.units != 0 ? "mm" : "in", unit);
  od = libfiles::OutsideDiameter(s) * f;
  wall = s.wall * f;
}

}  // namespace

void TDatagenProjection::ApplyPipeSize() {
  TDatagenWriter& w = Writer();
  CPipeSize size;
  if (!w.Doc().FindPipeSize(size, nominal, schedule)) {
    Error("Pipe size " + nominal + "/" + schedule + " not found");
    od = wall = corroded = inertia = mass = contents = bend_radius = kUnset;
    radius1 = radius2 = kUnset;
    return;
  }
  const std::string& dunit = w.UnitText(kUnitDiameterThickness);
  const std::string& runit = w.UnitText(kUnitBendRadius);
  SizeSection(size, dunit, od, wall);
  const double rf = Factor(size.units != 0 ? "mm" : "in", runit);
  radius1 = size.short_radius * rf;
  radius2 = size.long_radius * rf;
  od_radius_unit = od * Factor(dunit, runit);
  corroded = CorrodedThickness(wall, corrosion, tolerance);
  inertia = kUnset;
  ComputeMassPerLength();
  bend_radius = kUnset;
}

double TDatagenProjection::CorrodedThickness(double t, double c, double m) const {
  using talv::CodeType;
  const CodeType code = Writer().Code();
  if (code != CodeType::B31_3 && code != CodeType::B31_4 && code != CodeType::BS3351 && code != CodeType::EN13480)
    return kUnset;
  if (m == kUnset) m = 0.0;
  if (c == kUnset) c = 0.0;
  return (1 - m / 100) * t - c;
}

void TDatagenProjection::ComputeMassPerLength() {
  const TDatagenBranch& b = *owner;
  std::string mass_unit, length_unit;
  DensityUnits(Writer().UnitText(kUnitDensity), mass_unit, length_unit);
  const double e = Factor(Writer().UnitText(kUnitDiameterThickness), length_unit);
  constexpr double pi = std::numbers::pi;
  const double r0 = e * od / 2;
  double ri = r0 - e * wall;
  mass = (r0 * r0 - ri * ri) * pi * b.density;
  double r1 = r0;
  if (IsGiven(b.insulation_thickness)) {
    r1 = r0 + e * b.insulation_thickness;
    mass += (r1 * r1 - r0 * r0) * pi * b.insulation_density;
  }
  if (IsGiven(b.cladding_thickness)) {
    const double r2 = r1 + e * b.cladding_thickness;
    mass += (r2 * r2 - r1 * r1) * pi * b.cladding_density;
  }
  if (IsGiven(b.lining_thickness)) {
    const double rl = ri - e * b.lining_thickness;
    mass += (ri * ri - rl * rl) * pi * b.lining_density;
    ri = rl;
  }
  contents = IsGiven(b.contents_density) ? b.contents_density * pi * ri * ri : 0.0;
}

void TDatagenProjection::SetFittingContents(double x) {
  // A part without a length holds no contents that could be reckoned.
  if (!Writer().ContentsForFittings() || !IsGiven(x)) {
    contents = kUnset;
    return;
  }
  std::string mass_unit, length_unit;
  DensityUnits(Writer().UnitText(kUnitDensity), mass_unit, length_unit);
  contents = x * contents * Factor(Writer().UnitText(kUnitProjectionLength), length_unit);
}

namespace {

// A weight in the job's mass unit; a weight not given stays not given, never a converted number.
double MassInJobUnit(const TDatagenWriter& w, double weight, const std::string& unit) {
  if (!IsGiven(weight)) return kUnset;
  std::string mass_unit, length_unit;
  DensityUnits(w.UnitText(kUnitDensity), mass_unit, length_unit);
  return weight * Factor(unit, mass_unit);
}

}  // namespace

std::string NoFittingWeightText(const CFitting& f, double length, const std::string& length_unit, bool contents) {
  std::string over = "its length";
  if (IsGiven(length)) {
    std::ostringstream l;
    l.precision(6);
    l << length << " " << length_unit;
    over = "its " + l.str();
  }
  const std::string menu = f.kind == "V" ? "Valves" : f.kind == "F" ? "Flanges" : "Rigid parts";
  return "Fitting " + f.code.str() + " " + f.nominal.str() + " " + f.rating.str() +
         " has no weight: its rigid piece is written without mass, so the loads miss the fitting's own weight and "
         "the pipe over " + over + " (its contents are " + (contents ? "carried" : "not carried either") +
         "). Enter the weight as a local entry under Libraries > " + menu + ", or in the user library (libedit)";
}

double TDatagenProjection::FittingWeight(const CFitting& f) const {
  return MassInJobUnit(Writer(), f.weight, f.units != 0 ? "kg" : "lb");
}

double TDatagenProjection::FittingInertia(const CFitting& f) const {
  std::string mass_unit, length_unit;
  DensityUnits(Writer().UnitText(kUnitDensity), mass_unit, length_unit);
  const double l = Factor(f.units != 0 ? "m" : "ft", length_unit);
  return f.inertia * Factor(f.units != 0 ? "kg" : "lb", mass_unit) * l * l;
}

void TDatagenProjection::ApplyFitting(int key_index) {
  TDatagenWriter& w = Writer();
  TFittingKey key;
  CFitting f;
  bool found = w.Doc().GetFittingKey(key_index, key);
  if (found) {
    f.code = key.code.str();
    f.nominal = key.nominal.str();
    f.rating = key.rating.str();
    found = w.Doc().FindFitting(f, false);
  }
  if (!found) {
    ErrorId(3015);
    return;
  }
  code = "R";
  const double length = IsGiven(f.length) ? f.length * w.Doc().FittingLengthFactor(f) : kUnset;
  if (IsGiven(length) && length > 0.001 && length > Length() + 1.1) ErrorId(3017);
  mass = FittingWeight(f);
  if (!IsGiven(mass)) Warning(NoFittingWeightText(f, length, w.UnitText(kUnitProjectionLength), w.ContentsForFittings()));
  if (w.Dynamics()) {
    if (!IsGiven(f.inertia)) {
      inertia = 0.0;
      ErrorId(3053);
    } else {
      inertia = FittingInertia(f);
      if (inertia < 1e-10) {
        Error("Rotary inertia required for dynamic analysis.");
        return;
      }
    }
  }
  SetFittingContents(length);
  corroded = kUnset;
}

void TDatagenProjection::ApplyRigid(int rigid_index) {
  TDatagenWriter& w = Writer();
  CRigid r;
  if (!w.Doc().Rigids().Get(rigid_index, r)) {
    ErrorId(3015);
    return;
  }
  code = "R";
  const double L = r.length;
  if (L > 1e-5 && (Length() - L) / L < -0.01) ErrorId(3017);
  mass = MassInJobUnit(w, r.weight, w.UnitText(kUnitWeight));
  if (!IsGiven(mass)) Warning("Rigid part has no weight: its rigid piece is written without mass");
  SetFittingContents(L);
  corroded = kUnset;
  if (w.Dynamics()) {
    if (!IsGiven(r.inertia)) {
      inertia = 0.0;
      ErrorId(3053);
    } else {
      inertia = r.inertia;
      if (inertia < 1e-10) Error("Rotary inertia required for dynamic analysis.");
    }
  }
}

void TDatagenProjection::ApplySpecial(int special_index) {
  TDatagenWriter& w = Writer();
  CSpecialData sd;
  TSpecial def;
  if (!w.Doc().SpecialDataRecords().Get(special_index, sd) ||
      !w.Doc().Specials().Get(w.Doc().FindSpecial(sd.drawing_code.str()), def)) {
    ErrorId(3025);
    return;
  }
  const double L = def.length_weight_inertia[0];
  if (L < 0)
    ErrorId(3026);
  else if (L > 0 && (Length() - L) / L < -0.01)
    ErrorId(3017);
  mass = MassInJobUnit(w, def.length_weight_inertia[1], w.UnitText(kUnitWeight));
  if (!IsGiven(mass))
    Warning("Special part " + sd.drawing_code.str() + " has no weight: its piece is written without mass");
  SetFittingContents(L);
  if (w.Dynamics()) {
    const double in = def.length_weight_inertia[2];
    if (in == kUnset) {
      inertia = 0.0;
      ErrorId(3053);
    } else {
      inertia = in;
      if (inertia < 1e-10) {
        Error("Rotary inertia required for dynamic analysis.");
        return;
      }
    }
  }
  code = "S";
  corroded = kUnset;
}

void TDatagenProjection::MatchReducerEnds(const CReducer& r, std::string& sn, std::string& ss, std::string& en,
                                          std::string& es) const {
  const TDoc& doc = Writer().Doc();
  auto other_pipe_names = [&](int point, std::string& n, std::string& s) {
    std::vector<int> pipes;
    doc.GetPipesAtPoint(point, pipes);
    for (int i : pipes) {
      TPipe p;
      if (!doc.GetPipe(i, p)) continue;
      const bool same = (p.start == start_point && p.end == end_point) || (p.start == end_point && p.end == start_point);
      CPipeData pd;
      if (!same && doc.GetPipeData(p.pipe_data, pd)) {
        n = pd.nominal.str();
        s = pd.schedule.str();
        return;
      }
    }
  };
  std::string pn, ps, nn, ns;
  if (prev != nullptr) {
    pn = prev->nominal;
    ps = prev->schedule;
  } else {
    other_pipe_names(start_point, pn, ps);
  }
  if (next != nullptr) {
    nn = next->nominal;
    ns = next->schedule;
  } else {
    other_pipe_names(end_point, nn, ns);
  }
  const std::string n1 = r.nominal1.str(), n2 = r.nominal2.str(), s1 = r.schedule1.str(), s2 = r.schedule2.str();
  bool forward = true;
  if (pn == n1 && ps == s1)
    forward = true;
  else if (nn == n2 && ns == s2)
    forward = true;
  else if (pn == n2 && ps == s2)
    forward = false;
  else if (nn == n1 && ns == s1)
    forward = false;
  else
    const_cast<TDatagenProjection*>(this)->Warning("Cannot match reducer --- using arbitrary orientation");
  sn = forward ? n1 : n2;
  ss = forward ? s1 : s2;
  en = forward ? n2 : n1;
  es = forward ? s2 : s1;
}

void TDatagenProjection::ApplyReducer(int reducer_index) {
  TDatagenWriter& w = Writer();
  CReducer r;
  if (!w.Doc().GetReducer(reducer_index, r)) {
    ErrorId(3012);
    return;
  }
  std::string sn, ss, en, es;
  MatchReducerEnds(r, sn, ss, en, es);
  // The section at one end of the reducer; false (reported) when its size is not found.
  auto section = [&](const std::string& n, const std::string& sc, double& o, double& t, double& c) {
    CPipeSize size;
    if (!w.Doc().FindPipeSize(size, n, sc)) {
      Error("Cannot find pipe size " + n + "/" + sc);
      return false;
    }
    SizeSection(size, w.UnitText(kUnitDiameterThickness), o, t);
    c = CorrodedThickness(t, corrosion, tolerance);
    return true;
  };
  double od0, wall0, cor0, od2, wall2, cor2;
  if (!section(sn, ss, od0, wall0, cor0) || !section(en, es, od2, wall2, cor2)) return;

  const double a = 6.0 * Factor("mm", w.UnitText(kUnitProjectionLength));
  const double len = Length();
  // A pipe too short for the two end pieces has no middle piece of positive length.
  if (len < 2 * a) {
    ErrorId(3014);
    return;
  }
  const Vec3 u{vec[0] / len, vec[1] / len, vec[2] / len};
  const Vec3 e0 = end;
  const Vec3 p1{start[0] + a * u[0], start[1] + a * u[1], start[2] + a * u[2]};
  const Vec3 p2{start[0] + (len - a) * u[0], start[1] + (len - a) * u[1], start[2] + (len - a) * u[2]};
  auto larger = [](double x, double y) {
    if (!IsGiven(x)) return y;
    if (!IsGiven(y)) return x;
    return std::max(x, y);
  };
  auto* piece1 = new TDatagenProjection(w, *owner, p1, p2, kUnset, kUnset, larger(od0, od2), larger(wall0, wall2),
                                        larger(cor0, cor2), -1, -1, "", kUnset);
  auto* piece2 = new TDatagenProjection(w, *owner, p2, e0, kUnset, kUnset, od2, wall2, cor2, -1, -1, "", kUnset);
  end = p1;
  ComputeVector();
  od = od0;
  wall = wall0;
  corroded = cor0;
  piece1->nominal = nominal;
  piece1->schedule = schedule;
  piece2->nominal = en;
  piece2->schedule = es;
  // Piece 2 takes what lies at the former end.
  piece2->end_point = end_point;
  piece2->bend_name = bend_name;
  piece2->marker_end = marker_end;
  piece2->cold_pull = cold_pull;
  piece2->radius1 = radius1;
  piece2->radius2 = radius2;
  piece2->od_radius_unit = od_radius_unit;
  end_point = -1;
  bend_name.clear();
  marker_end = -1;
  cold_pull = -1;
  LinkAfter(piece1);
  piece1->LinkAfter(piece2);
  for (TDatagenProjection* p : {this, piece1, piece2}) {
    p->ComputeMassPerLength();
    p->sif.fill(kUnset);
  }
  const std::string f = r.sif_code.str(), weld = r.weld.str();
  const double s = r.user_sif;
  for (TDatagenProjection* p : {piece1, this}) {
    if (p == this && f != "I") continue;
    if (f == "I")
      for (int k = 0; k < 4; ++k) p->sif[static_cast<std::size_t>(k)] = s;
    if (w.Code() == talv::CodeType::AsmeIII) {
      p->code = "RD";
      p->item.reducer.flag = true;
      p->item.reducer.text = f + weld;
      p->item.reducer.values = {r.transition_radius1, r.transition_radius2, r.shoulder1, r.shoulder2, r.cone_angle};
    } else {
      p->code = f + weld;
      if (f == "RD") p->sif[1] = s;
    }
  }
}

void TDatagenProjection::ApplyColdPull(int index) {
  TDatagenWriter& w = Writer();
  CColdPull cp;
  if (!w.Doc().ColdPulls().Get(index, cp)) return;
  owner->cold_pull_record = cp;
  owner->has_cold_pull = true;
  CColdPull& r = owner->cold_pull_record;
  if (cp.axial != 0) {
    const double len = Length();
    Vec3 u{0, 0, 0};
    if (len > 0) u = {vec[0] / len, vec[1] / len, vec[2] / len};
    if (cp.pull == 0) u = {-u[0], -u[1], -u[2]};
    for (std::size_t k = 0; k < r.applied.size(); ++k) {
      if (cp.applied[k] != 0) {
        r.dx[k] = u[0] * cp.magnitude;
        r.dy[k] = u[1] * cp.magnitude;
        r.dz[k] = u[2] * cp.magnitude;
      } else {
        r.dx[k] = r.dy[k] = r.dz[k] = kUnset;
      }
    }
  } else {
    for (std::size_t k = 0; k < r.applied.size(); ++k)
      for (double* v : {&r.dx[k], &r.dy[k], &r.dz[k]})
        if (IsGiven(*v)) *v = -*v;
  }
}

bool IsItemMarkerCode(const std::string& text) {
  const auto b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const std::string t = text.substr(b, text.find_last_not_of(' ') - b + 1);
  return t == "TF" || t == "3T" || t == "3F" || t == "B2" || t == "L1" || t == "L2";
}

}  // namespace vormdatagen
