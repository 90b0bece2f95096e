// Fitting keywords: flanges and valves of the libraries, bends, reducers and special parts
// defined in the file, the waiting lists that hold them until the next pipe exists, the job's
// default bend and its own pipe sizes.
#include <cmath>
#include <istream>

#include "uilib/text.hpp"
#include "units/units.hpp"
#include "unit_factor.hpp"
#include "text_fields.hpp"
#include "vormimport/importer.hpp"

namespace vormimport {

using namespace vormdoc;
using uilib::IsUnset;

namespace {

// A number at the start of the text and the text after it ("1.5D" gives 1.5 and "D"); a text
// that does not start with a number gives 0.
double LeadingNumber(const std::string& text, std::string& rest) {
  std::size_t used = 0;
  double v = 0.0;
  try {
    v = std::stod(text, &used);
  } catch (...) {
    used = 0;
    v = 0.0;
  }
  rest = text.substr(used);
  return v;
}

constexpr double kSpecialUnset = -325381818.0;

// A length that a fitting can take of a pipe: given, finite and positive. Others are not
// placed, so no pipe is cut behind its start or at a point that is no number.
bool Placeable(double length) { return !IsUnset(length) && std::isfinite(length) && length > 0.0; }

// A special part may also have no length: a vessel nozzle's flexibility sits at a point, on a
// pipe of length 0 (or on one cut off at the start of the pipe it is placed on).
bool PlaceableSpecial(double length) { return !IsUnset(length) && std::isfinite(length) && length >= 0.0; }

}  // namespace

bool TCnvImporter::AddWaiting(std::vector<TWaitingFitting>& list, const TWaitingFitting& w) {
  if (static_cast<int>(list.size()) >= kWaitingFittings)
    return Error("At most " + std::to_string(kWaitingFittings) + " fittings can wait for one pipe");
  list.push_back(w);
  return true;
}

bool TCnvImporter::ForBacFit(const Fields& f, bool forward) {
  const std::string code = Cut(f[0], 8), nominal = Cut(f[1], 8), name = Cut(f[2], 8), rating = Cut(f[3], 8);
  std::vector<TWaitingFitting>& list = forward ? forward_ : backward_;
  TWaitingFitting w;
  CFitting found;
  found.code.assign(code);
  found.nominal.assign(nominal);
  found.rating.assign(rating);
  if (doc_.FindFitting(found, false)) {
    w.kind = 0;
    w.key.code.assign(code);
    w.key.kind.assign(Cut(found.kind.str(), 2));
    w.key.nominal.assign(nominal);
    w.key.nominal2.assign(name);
    w.key.rating.assign(rating);
    w.key.rating2.assign(rating);
    return AddWaiting(list, w);
  }
  for (std::size_t i = 0; i < imported_bends_.size(); ++i)
    if (imported_bends_[i].name == code) {
      w.kind = 3;
      w.index = static_cast<int>(i);
      return AddWaiting(list, w);
    }
  for (std::size_t i = 0; i < user_fittings_.size(); ++i) {
    const TUserFitting& u = user_fittings_[i];
    if (u.code == code && u.name2 == nominal && u.name3 == name && u.name4 == rating) {
      w.kind = 4;
      w.index = static_cast<int>(i);
      return AddWaiting(list, w);
    }
  }
  if (forward) return Error(14);
  Warning("Fitting " + code + " not recognised");
  return true;
}

bool TCnvImporter::SpecForBacFit(const Fields& f, bool forward) {
  const std::string name = Cut(f[0], 8);
  if (doc_.FindSpecial(name) == -1 && doc_.FindSpecialByName(name) == -1) return false;
  std::vector<TWaitingFitting>& list = forward ? forward_ : backward_;
  if (static_cast<int>(list.size()) >= kWaitingFittings) return AddWaiting(list, {});
  CSpecialData d;
  d.drawing_code.assign(name);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      d.axes[static_cast<std::size_t>(3 * r + c)] = ReadReal(f[static_cast<std::size_t>(1 + 3 * c + r)]);
  d.user_axes = 1;
  // The sense travels with the waiting entry; the record names its point only once placed.
  d.built_in_point = -1;
  TWaitingFitting w;
  w.kind = 2;
  w.index = doc_.AddSpecialData(d);
  w.plus = f[10] == "+";
  return AddWaiting(list, w);
}

void TCnvImporter::PlaceList(const std::vector<TWaitingFitting>& list, int point, bool backward) {
  for (const TWaitingFitting& w : list) {
    switch (w.kind) {
      case 0: {
        const int key = doc_.AddFittingKey(w.key);
        CFitting f;
        f.code = w.key.code.view();
        f.nominal = w.key.nominal.view();
        f.rating = w.key.rating.view();
        if (doc_.FindFitting(f, false) && Placeable(f.length * doc_.FittingLengthFactor(f))) {
          doc_.InsertFittingOnCurrentPipe(f.length * doc_.FittingLengthFactor(f), key, false);
          doc_.SelectNextPipeAtPoint();
        }
        break;
      }
      case 2: {
        CSpecialData d;
        if (!doc_.SpecialDataRecords().Get(w.index, d)) break;
        int s = doc_.FindSpecial(d.drawing_code.str());
        if (s == -1) s = doc_.FindSpecialByName(d.drawing_code.str());
        TSpecial special;
        if (!doc_.GetSpecial(s, special)) break;
        if (!PlaceableSpecial(special.length_weight_inertia[0])) {
          Warning("Special part " + d.drawing_code.str() + " has no length that it can take of its pipe: not placed");
          break;
        }
        // The special's piece runs from the point it is placed from to the point reached, which
        // is current after the insert. "+" puts the built-in end where the pipe's run enters
        // the piece, as the input writer reads it back: at the pipe's start for a forward part,
        // at the point reached for a backward one.
        const int from = State().point;
        doc_.InsertSpecialOnCurrentPipe(special.length_weight_inertia[0], w.index, false);
        const int reached = State().point;
        doc_.SelectNextPipeAtPoint();
        const bool plus = w.plus;
        d.built_in_point = backward ? (plus ? reached : from) : (plus ? from : reached);
        doc_.SpecialDataRecords().Set(w.index, d);
        doc_.SetModified(true);
        break;
      }
      case 3: {
        if (w.index < 0 || w.index >= static_cast<int>(imported_bends_.size())) break;
        const CBend& bend = imported_bends_[static_cast<std::size_t>(w.index)];
        doc_.AddJobBend(bend);
        TVormPoint p;
        if (doc_.GetPoint(point, p)) {
          p.SetBendName(bend.name.view());
          doc_.SetPoint(point, p);
        }
        break;
      }
      case 4: {
        if (w.index < 0 || w.index >= static_cast<int>(user_fittings_.size())) break;
        TUserFitting& u = user_fittings_[static_cast<std::size_t>(w.index)];
        u.description = "Reducer";
        u.kind = "RD";
        const CReducer r = CReducer::FromOld(u.name2, u.name3, u.name4, u.name4, u.length, u.weight);
        const int index = doc_.AddReducer(r);
        if (!Placeable(r.length)) break;
        doc_.InsertReducerOnCurrentPipe(r.length, index, false);
        doc_.SelectNextPipeAtPoint();
        break;
      }
      default:
        break;
    }
  }
}

void TCnvImporter::PlaceWaitingFittings(int start_point, int end_point, int pipe) {
  if (forward_.empty() && backward_.empty()) return;
  TCurrentState s = State();
  s.point = end_point;
  s.pipe = pipe;
  doc_.SetCurrentState(s);
  PlaceList(backward_, end_point, true);
  s = State();
  s.point = start_point;
  if (TVormPoint p; doc_.GetPoint(start_point, p)) s.current = {p.x, p.y, p.z};
  doc_.SetCurrentState(s);
  PlaceList(forward_, start_point, false);
  s = State();
  s.point = end_point;
  s.pipe = pipe;
  if (TVormPoint p; doc_.GetPoint(end_point, p)) s.current = {p.x, p.y, p.z};
  doc_.SetCurrentState(s);
  forward_.clear();
  backward_.clear();
}

bool TCnvImporter::UserFit(const Fields& f) {
  const std::string code = Cut(f[0], 11), description = Cut(f[0], 39), kind = Cut(f[1], 3);
  const std::string n2 = Cut(f[2], 11), n3 = Cut(f[3], 11), n4 = Cut(f[4], 11);
  const double length = ReadReal(f[5]), weight = ReadReal(f[6]), third = ReadReal(f[7]);
  if (kind == "F" || kind == "V" || kind == "R") {
    std::string mass_unit, length_unit;
    int mass_power = 0, length_power = 0;
    units::ParseUnitExpression(Unit(kUnitDensity), mass_unit, length_unit, mass_power, length_power);
    const double mass = UnitFactor(mass_unit, "kg");
    const double per_length = UnitFactor(length_unit, "m");
    CFitting fit;
    fit.kind.assign(kind);
    fit.code.assign(code);
    fit.description.assign(description);
    fit.units = 1;
    fit.user = 2;
    fit.nominal.assign(n2);
    fit.rating.assign(n4);
    fit.length = IsUnset(length) ? length : length * UnitFactor(Unit(kUnitProjectionLength), "mm");
    fit.weight = IsUnset(weight) ? weight : weight * mass;
    fit.inertia = IsUnset(third) ? third : third * mass / (per_length * per_length);
    CFitting lib = fit;
    if (!doc_.FindLibraryFitting(lib, false)) {
      doc_.AddJobFitting(fit);
      return true;
    }
    // The library's values in its own units, compared in millimetres and kilograms.
    const double lf = lib.units != 0 ? 1.0 : 25.4;
    const double wf = lib.units != 0 ? 1.0 : UnitFactor("lb", "kg");
    const double jf = lib.units != 0 ? 1.0 : UnitFactor("lb", "kg") * 0.3048 * 0.3048;
    const auto metric = [](double v, double factor) { return IsUnset(v) ? v : v * factor; };
    const auto differs = [](double a, double b) { return !(std::fabs(a - b) < 1e-5); };
    bool bad = differs(metric(lib.length, lf), fit.length) || differs(metric(lib.weight, wf), fit.weight);
    if (doc_.GetAnalysisParams().dynamics != 0) bad = bad || differs(metric(lib.inertia, jf), fit.inertia);
    if (bad) inconsistent_.insert(code + "," + n2 + "/" + n4);
    return true;
  }
  if (kind == "CR") {
    TUserFitting u;
    u.code = code;
    u.kind = kind;
    u.description = description;
    u.name2 = n2;
    u.name3 = n3;
    u.name4 = n4;
    u.integer = ReadInt(f[9]);
    u.length = length;
    u.weight = weight;
    u.third = third;
    user_fittings_.push_back(u);
    return true;
  }
  const unsigned char type = libfiles::BendTypeFromCode(kind);
  if (type == 255) {
    Warning("Unknown user fitting type: " + kind);
    return true;
  }
  CBend b;
  b.Init();
  b.SetBendType(type);
  b.name.assign(f[0]);
  if (f[8] == "LR") {
    b.SetRadius(0, UnsetValue);
  } else if (f[8] == "SR") {
    b.SetRadius(1, UnsetValue);
  } else {
    std::string rest;
    const double v = LeadingNumber(f[8], rest);
    b.SetRadius(rest == "D" || rest == "d" ? 2 : 3, v);
  }
  if (type >= 3 && type <= 5) b.cuts = ReadInt(f[9]);
  if (type == 7) {
    std::array<double, 12> block = Filled<12>(UnsetValue);
    block[0] = block[1] = ReadReal(f[10]);
    b.SetUserFactors(block);
  }
  CBend existing;
  if (doc_.FindBend(b.name.str(), existing)) b.name.assign(doc_.NextUnusedBendName());
  imported_bends_.push_back(b);
  return true;
}

bool TCnvImporter::Special(const Fields& f) {
  TSpecial s;
  s.name.assign(Cut(f[0], 39));
  s.drawing_code.assign(Cut(f[0], 11));
  s.stiffness = 0;
  for (int k = 0; k < 3; ++k) s.length_weight_inertia[static_cast<std::size_t>(k)] = ReadReal(f[static_cast<std::size_t>(k + 1)]);
  std::string line;
  for (int row = 0; row < 3 && in_ && std::getline(*in_, line); ++row) {
    if (line.size() > 999) line.resize(999);
    const Fields values = SplitFields(line, 7);
    for (int k = 0; k < 7; ++k) {
      double v = ReadReal(values[static_cast<std::size_t>(k)]);
      if (std::fabs((v - kSpecialUnset) / kSpecialUnset) < 1e-5) v = UnsetValue;
      s.terms[static_cast<std::size_t>(7 * row + k)] = v;
    }
  }
  doc_.AddSpecial(s);
  return true;
}

bool TCnvImporter::DefBend(const std::string& v) {
  if (merge_) return true;
  const std::string text = WithoutSpaces(v);
  CBend b;
  b.Init();
  b.name.assign("");
  std::string shown;
  if (text == "0") {
    b.SetBendType(6);
    shown = "zero";
  } else if (text == "LR" || text == "SR") {
    b.SetBendType(0);
    b.SetRadius(text == "LR" ? 0 : 1, UnsetValue);
    shown = text;
  } else {
    std::string rest;
    const double number = LeadingNumber(text, rest);
    b.SetBendType(0);
    if (rest == "D" || rest == "d") {
      b.SetRadius(2, number);
      shown = uilib::DoubleToString(number) + "D";
    } else {
      b.SetRadius(3, number);
      shown = uilib::DoubleToString(number);
    }
  }
  doc_.AddJobBend(b);
  default_bend_text_ = shown;
  return true;
}

bool TCnvImporter::UserPipe(const Fields& f) {
  CPipeSize p;
  p.nominal.assign(Cut(f[0], 8));
  p.schedule.assign(Cut(f[1], 8));
  p.units = f[2] == "M" ? 1 : 0;
  p.diameter = ReadReal(f[3]);
  p.wall = ReadReal(f[4]);
  p.short_radius = UnsetValue;
  p.long_radius = UnsetValue;
  p.nominal_user = 1;
  p.schedule_user = 1;
  p.od_flag = 1;
  doc_.AddJobPipeSize(p, true);
  return true;
}

}  // namespace vormimport
