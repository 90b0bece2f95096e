#include "vormrules/support_rules.hpp"

#include <cmath>
#include <memory>

#include "libfiles/common.hpp"
#include "uilib/text.hpp"

namespace fittingdlgs {

using vormdoc::CSupport;
using vormdoc::TUserSupport;
using vormdoc::TUserSupportLine;

namespace {

bool Given(double v) { return !libfiles::IsUnset(v); }

void AxisOf(const std::string& vertical, double& x, double& y, double& z) {
  x = vertical == "X" ? 1.0 : 0.0;
  y = vertical == "Y" ? 1.0 : 0.0;
  z = vertical == "Z" ? 1.0 : 0.0;
}

// Whether some pipe at the point is (vertical) or is not (!vertical) parallel to the axis.
bool AnyPipe(const vormdoc::TDoc& doc, int point, const std::string& axis, bool vertical) {
  std::vector<int> pipes;
  doc.GetPipesAtPoint(point, pipes);
  double ax, ay, az;
  AxisOf(axis, ax, ay, az);
  for (int p : pipes) {
    vormdoc::TPipe rec;
    if (!doc.GetPipe(p, rec)) continue;
    double x = 0, y = 0, z = 0;
    doc.GetPipeVector(p, x, y, z, true, point);
    const bool parallel = std::fabs(x * ax + y * ay + z * az) > 0.99;
    if (parallel == vertical) return true;
  }
  return false;
}

TUserSupportLine Line(talv::ConstraintType kind, const std::string& direction) {
  TUserSupportLine l;
  l.type = std::string(talv::card_letters(kind));
  l.direction = direction;
  return l;
}
TUserSupportLine Translation(const std::string& direction) { return Line(talv::ConstraintType::Translation, direction); }
TUserSupportLine Rotation(const std::string& direction) { return Line(talv::ConstraintType::Rotation, direction); }

// A direction vector into the line: one axis letter (signed) when only one component counts,
// else the three normalised components as ratios.
void WriteDirection(TUserSupportLine& l, double x, double y, double z) {
  const double n = std::sqrt(x * x + y * y + z * z);
  if (n > 0) x /= n, y /= n, z /= n;
  const double c[3] = {x, y, z};
  int count = 0, axis = -1;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(c[k]) >= 1e-5) ++count, axis = k;
  if (count == 1) {
    l.direction = std::string(c[axis] < 0 ? "-" : "") + "XYZ"[axis];
    l.ratios = {libfiles::UnsetValue, libfiles::UnsetValue, libfiles::UnsetValue};
  } else {
    l.direction = std::string();
    l.ratios = {x, y, z};
  }
}

// The line-stop (along) or guide (across) line of the first pipe; 45 at a direction change.
int PipeLine(const vormdoc::TDoc& doc, int point, const std::string& vertical, TUserSupport& s, bool across) {
  ClearUserSupport(s);
  s.count = 1;
  if (doc.IsDirectionChange(point)) return 45;
  double x = 0, y = 0, z = 0;
  doc.GetPipeVector(doc.GetFirstPipeAtPoint(point), x, y, z, true, point);
  if (across) {
    const double px = x, py = y, pz = z;
    if (vertical == "X") x = 0, y = pz, z = -py;
    else if (vertical == "Y") x = pz, y = 0, z = -px;
    else x = -py, y = px, z = 0;
  }
  s.lines[0] = Translation("");
  WriteDirection(s.lines[0], x, y, z);
  return 0;
}

void SpringLines(const vormdoc::TDoc& doc, const std::string& vertical, const CSupport& record, double rate,
                 TUserSupport& s) {
  ClearUserSupport(s);
  const int slots = std::min(doc.GetLoadcaseCount(), vormdoc::kMaxUserSupportLines);
  s.count = slots;
  CSupport resolved = record;
  resolved.d1 = rate;
  const double deflection = doc.ResolveRateValue(resolved);
  bool first = true;
  for (int i = 0; i < slots; ++i) {
    vormdoc::CLoadcase lc;
    if (!doc.GetLoadcase(i, lc)) continue;
    TUserSupportLine& l = s.lines[static_cast<std::size_t>(i)];
    if (first) l = Translation(vertical), first = false;
    l.loadcase = lc.name.str();
    // A rate that is not given (or 0) gives no stiffness rather than a figure made from the marker.
    if (lc.type != 7 && Given(rate) && rate != 0.0) {
      l.flexibility = 1.0 / rate;
      if (lc.type == 1 || lc.type == 2 || lc.type == 5 || lc.type == 6) l.positive = deflection;
    }
  }
}

std::string Number(double v) { return Given(v) ? uilib::DoubleToString(v) : std::string(); }

}  // namespace

std::string SupportLabelPrefix(SupportKind kind) {
  static const char* const kPrefixes[16] = {"ERROR", "H",  "S",  "ANC", "LS",    "S",   "G",  "C",
                                            "US",    "GS", "SS", "DG",  "TS", "ERROR", "DGS", "TA"};
  const int w = talv::word(kind);
  return w >= 0 && w <= 15 ? kPrefixes[w] : "ERROR";
}

bool HasVerticalPipeAt(const vormdoc::TDoc& doc, int point, const std::string& vertical) {
  return AnyPipe(doc, point, vertical, true);
}
bool HasNonVerticalPipeAt(const vormdoc::TDoc& doc, int point, const std::string& vertical) {
  return AnyPipe(doc, point, vertical, false);
}

PointFacts FactsAtPoint(const vormdoc::TDoc& doc, int point, const std::string& vertical) {
  return {doc.IsDirectionChange(point), HasVerticalPipeAt(doc, point, vertical),
          HasNonVerticalPipeAt(doc, point, vertical)};
}

std::vector<SupportKind> OfferedSupportKinds(const PointFacts& f) {
  std::vector<SupportKind> kinds;
  for (int w = 1; w <= 15; ++w) {
    const SupportKind k = talv::support_kind(w);
    bool offered = true;
    if (k == SupportKind::LineStop) offered = !f.direction_change;
    else if (k == SupportKind::Guide || k == SupportKind::GuidedSupport || k == SupportKind::StoppedSupport) offered = !f.direction_change && f.some_not_vertical;
    else if (k == SupportKind::DoubleGuide || k == SupportKind::DoubleGuidedSupport) offered = f.some_vertical;
    if (offered) kinds.push_back(k);
  }
  return kinds;
}

CSupport ResetSupport() {
  CSupport s;
  s.set_kind(SupportKind::NoSupport);
  s.i1 = 0;
  s.i2 = 0;
  s.d1 = s.d2 = libfiles::UnsetValue;
  s.d34 = {libfiles::UnsetValue, libfiles::UnsetValue};
  s.further = {libfiles::UnsetValue, libfiles::UnsetValue};
  s.manufacturer = std::string();
  s.catalogue_type = std::string();
  s.catalogue_size = std::string();
  return s;
}

void ClearUserSupport(TUserSupport& s) {
  s.count = 0;
  for (TUserSupportLine& l : s.lines) l = TUserSupportLine();
}

void MakeOneWayRest(TUserSupport& s, const std::string& vertical) {
  ClearUserSupport(s);
  s.count = 1;
  s.lines[0].type = "U";
  s.lines[0].direction = "-" + vertical;
}

bool IsOneWayRest(const TUserSupport& s, const std::string& vertical) {
  if (s.count != 1) return false;
  const TUserSupportLine& l = s.lines[0];
  return l.type.str() == "U" && l.direction.str() == "-" + vertical && l.loadcase.str().empty();
}

SupportKind DrawnSupportKind(const vormdoc::TDoc& doc, const CSupport& support, const std::string& vertical) {
  const SupportKind kind = support.kind();
  if (kind != SupportKind::Definable) return kind;
  auto lines = std::make_unique<TUserSupport>();
  return doc.GetUserSupport(support.i1, *lines) && IsOneWayRest(*lines, vertical) ? SupportKind::Support : kind;
}

int ConvertSupport(const vormdoc::TDoc& doc, int point, const std::string& vertical, CSupport& record,
                   TUserSupport& s) {
  const auto lines = [&](std::initializer_list<TUserSupportLine> list) {
    ClearUserSupport(s);
    for (const TUserSupportLine& l : list) s.lines[static_cast<std::size_t>(s.count++)] = l;
  };
  std::string h1 = "Y", h2 = "Z";
  if (vertical == "Y") h1 = "X", h2 = "Z";
  else if (vertical == "Z") h1 = "X", h2 = "Y";
  int result = 0;
  switch (record.kind()) {
    case SupportKind::Hanger: case SupportKind::Support: lines({Translation(vertical)}); break;
    case SupportKind::Anchor:
      lines({Translation("X"), Translation("Y"), Translation("Z"), Rotation("X"), Rotation("Y"), Rotation("Z")});
      break;
    case SupportKind::LineStop: result = PipeLine(doc, point, vertical, s, false); break;
    case SupportKind::Guide: result = PipeLine(doc, point, vertical, s, true); break;
    case SupportKind::GuidedSupport: case SupportKind::StoppedSupport:
      result = PipeLine(doc, point, vertical, s, record.kind() == SupportKind::GuidedSupport);
      if (result == 0) s.lines[static_cast<std::size_t>(s.count++)] = Translation(vertical);
      break;
    case SupportKind::DoubleGuide: lines({Translation(h1), Translation(h2)}); break;
    case SupportKind::Spring: SpringLines(doc, vertical, record, record.d1, s); break;
    case SupportKind::TwinSpring:
      SpringLines(doc, vertical, record, record.i1 == 0 && Given(record.d1) ? 2.0 * record.d1 : record.d1, s);
      break;
    case SupportKind::DoubleGuidedSupport: case SupportKind::TranslationalAnchor:
      lines({Translation("X"), Translation("Y"), Translation("Z")});
      break;
    case SupportKind::ConstantEffort:
      record.set_kind(SupportKind::None);
      return 46;
    default: return 0;  // None, Definable, No support
  }
  if (result != 0) return result;
  for (int i = 0; i < s.count; ++i) {
    TUserSupportLine& l = s.lines[static_cast<std::size_t>(i)];
    const std::string d = l.direction.str();
    if (!d.empty() && d[0] == '-') l.direction = d.substr(1, 1);
  }
  record = ResetSupport();
  record.set_kind(SupportKind::Definable);
  return 0;
}

bool IsLineEmpty(const ConstraintLine& l) {
  return l.kind.empty() && l.direction.empty() && l.loadcase.empty() && !Given(l.ratios[0]) && !Given(l.ratios[1]) &&
         !Given(l.ratios[2]) && !Given(l.stiffness) && !Given(l.plus) && !Given(l.minus);
}

LineFault ValidateLine(const ConstraintLine& l, const std::vector<std::string>& loadcases) {
  static const char* const kDirections[] = {"X", "Y", "Z", "-X", "-Y", "-Z"};
  const auto in = [](const std::string& s, const auto& list) {
    for (const char* x : list)
      if (s == x) return true;
    return false;
  };
  const bool anyRatio = Given(l.ratios[0]) || Given(l.ratios[1]) || Given(l.ratios[2]);
  const bool kind = !l.kind.empty(), direction = !l.direction.empty();
  if (kind && talv::constraint_type_of_letters(l.kind) == talv::ConstraintType::None) return {227, 0};
  if (kind && direction && !in(l.direction, kDirections)) return {228, 1};
  if (kind && !direction && !anyRatio) return {230, 1};
  if (kind && direction && anyRatio) return {229, 1};
  if (!l.loadcase.empty()) {
    bool known = false;
    for (const std::string& n : loadcases) known = known || n == l.loadcase;
    if (!known) return {231, 5};
  }
  if (l.loadcase.empty() && !kind) return {231, 5};
  const bool limit = talv::has_limit_stops(talv::constraint_type_of_letters(l.kind));
  if (limit && Given(l.plus) && l.plus < 0) return {232, 7};
  if (limit && Given(l.minus) && l.minus < 0) return {232, 8};
  return {};
}

TUserSupportLine StoredLine(const ConstraintLine& l) {
  TUserSupportLine out;
  out.type = l.kind.substr(0, 7);
  out.direction = l.direction.substr(0, 7);
  out.ratios = {l.ratios[0], l.ratios[1], l.ratios[2]};
  out.loadcase = l.loadcase.substr(0, 11);
  if (Given(l.stiffness)) out.flexibility = l.stiffness != 0.0 ? 1.0 / l.stiffness : 0.0;
  out.positive = l.plus;
  out.negative = l.minus;
  return out;
}

std::vector<std::string> DefinableListItems(const TUserSupport& s) {
  std::vector<std::string> items;
  for (int i = 0; i < s.count && i < vormdoc::kMaxUserSupportLines; ++i) {
    const TUserSupportLine& l = s.lines[static_cast<std::size_t>(i)];
    std::string direction = l.direction.str();
    if (direction.empty() && (Given(l.ratios[0]) || Given(l.ratios[1]) || Given(l.ratios[2]))) direction = "skew";
    std::string stiffness;
    if (Given(l.flexibility))
      stiffness = uilib::DoubleToString(std::fabs(l.flexibility) > 1e-10 ? 1.0 / l.flexibility : l.flexibility);
    items.push_back(l.type.str() + "\t" + direction + "\t" + l.loadcase.str() + "\t" + stiffness + "\t" +
                    Number(l.positive) + "\t" + Number(l.negative));
  }
  return items;
}

const std::vector<std::string>& DefinableListSamples() {
  static const std::vector<std::string> s{"XX", "WWWW", "WWWWWWW", "WWWWWW", "WWWWWW", "WWWWWW"};
  return s;
}

bool SpringOrderLess(const SpringRecord& a, const SpringRecord& b) {
  const std::string ma = a.support.manufacturer.str(), mb = b.support.manufacturer.str();
  if (ma != mb) return ma < mb;
  return a.label < b.label;
}

}  // namespace fittingdlgs
