// The geometry section: per branch in output order its branch card, projection cards and
// loadcase cards with their units cards, the material values the loadcase cards need, and the
// dummy start branch of the weight/thermal hanger selection input.
#include <cmath>
#include <sstream>

#include "internal.hpp"
#include "libfiles/pipe.hpp"
#include "vormdatagen/writer.hpp"

namespace vormdatagen {

using namespace vormdoc;

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Linear interpolation in the first n points of a table; the value itself at a table point.
template <std::size_t N>
bool Interpolate(const std::array<float, N>& t, const std::array<float, N>& v, std::size_t n, double x, double& out) {
  if (!IsGiven(x)) return false;
  // The table's floats as their decimals, so that a value at a table point keeps its digits.
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double t0 = FloatValue(t[k]), t1 = FloatValue(t[k + 1]);
    const double v0 = FloatValue(v[k]), v1 = FloatValue(v[k + 1]);
    if (t0 <= x && x <= t1) {
      out = x == t0 || t1 == t0 ? v0 : v0 + (x - t0) / (t1 - t0) * (v1 - v0);
      return true;
    }
  }
  if (n >= 1 && x == FloatValue(t[n - 1])) {
    out = FloatValue(v[n - 1]);
    return true;
  }
  return false;
}

}  // namespace

bool TDatagenWriter::InterpolateExpansion(const CMaterial& m, double t, double& value) {
  return Interpolate(m.expansion_temps, m.expansion, libfiles::TableLength(m.expansion), t, value);
}

bool TDatagenWriter::InterpolateModulus(const CMaterial& m, double t, int kind, double& value) {
  switch (kind) {
    case 0: return Interpolate(m.modulus_temps, m.modulus, libfiles::TableLength(m.modulus), t, value);
    case 1: return Interpolate(m.circ_modulus_temps, m.circ_modulus, libfiles::TableLength(m.circ_modulus), t, value);
    default:
      return Interpolate(m.shear_modulus_temps, m.shear_modulus, libfiles::TableLength(m.shear_modulus), t, value);
  }
}

std::string TDatagenWriter::InterpolationText(const std::string& text, const TDatagenBranch& b, double t,
                                              const float* temps, std::size_t n) const {
  const std::string ju = UnitText(kUnitTemperature), mu = MaterialTemperatureUnit(b.material);
  // The table's temperatures in the job's unit where the two units convert, else in the material's.
  const bool convert = IsGiven(ConvertTemperature(0.0, ju, mu));
  auto shown = [&](double x) { return FixedText(convert ? ConvertTemperature(x, ju, mu) : x, 1); };
  std::string out = text + ": branch " + NumberText(b.GetNumber()) + " (" + b.start_label_name + " to " +
                    b.end_label_name + "), material " + Trim(b.material.code.str()) + ", " +
                    (IsGiven(t) ? FixedText(t, 1) + " " + ju : std::string("no temperature")) + " asked, ";
  if (n == 0) return out + "the material's table holds no values";
  return out + "the table holds " + shown(temps[0]) + " to " + shown(temps[n - 1]) + " " + (convert ? ju : mu);
}

void TDatagenWriter::ReportExpansionFailure(const TDatagenBranch& b, double t, int kind) {
  AddMessage(InterpolationText(MessageList::DatagenString(3010), b, t, b.material.expansion_temps.data(),
                               libfiles::TableLength(b.material.expansion)),
             kind);
}

double TDatagenWriter::MaterialModulus(const TDatagenBranch& b, double t, int kind) {
  const CMaterial& m = b.material;
  if (kind != 0 && m.isotropic != 0) return kUnset;
  const double tm = ConvertTemperature(t, MaterialTemperatureUnit(m), UnitText(kUnitTemperature));
  double v = 0.0;
  if (!InterpolateModulus(m, tm, kind, v)) {
    const auto& temps = kind == 0 ? m.modulus_temps : kind == 1 ? m.circ_modulus_temps : m.shear_modulus_temps;
    const std::size_t n = libfiles::TableLength(kind == 0 ? m.modulus : kind == 1 ? m.circ_modulus : m.shear_modulus);
    AddMessage(InterpolationText(kind == 2 ? "Unable to interpolate shear modulus" : MessageList::DatagenString(3011), b,
                                 t, temps.data(), n),
               2);
    return 0.0;
  }
  std::string force, length;
  SplitUnitText(UnitText(kUnitYoungsModulus), force, length, false, true);
  const double lf = Factor(m.units != 0 ? "mm" : "in", length);
  const double value = v * Factor(m.units != 0 ? "kN" : "lb", force) / (lf * lf);
  return m.units != 0 ? value : value * 1000000.0;
}

double TDatagenWriter::ThermalExpansion(const TDatagenBranch& b, double ambient, double t) {
  const CMaterial& m = b.material;
  const std::string mu = MaterialTemperatureUnit(m), ju = UnitText(kUnitTemperature);
  const double ta = ConvertTemperature(ambient, mu, ju), tt = ConvertTemperature(t, mu, ju);
  double aa = 0.0, at = 0.0;
  const bool ambient_found = InterpolateExpansion(m, ta, aa);
  if (!ambient_found || !InterpolateExpansion(m, tt, at)) {
    ReportExpansionFailure(b, ambient_found ? t : ambient, 2);
    // Not given, so the load case card leaves its field empty: a stand-in number such as -999999
    // would reach the card and be analysed as an expansion of a kilometre per metre.
    return kUnset;
  }
  const double tr = m.base_temperature;
  return ((tt - tr) * at + (tr - ta) * aa) / 1000.0;
}

double TDatagenWriter::PressureInBar(double x) const {
  std::string force, length;
  SplitUnitText(UnitText(kUnitPressure), force, length, false, true);
  if (force == "bar") return x;
  const double lf = Factor(length, "m");
  return x * Factor(force, "N") / (lf * lf) / 100000.0;
}

double TDatagenWriter::MaxDiameterRatio(const TDatagenBranch& b) const {
  double best = 0.0;
  std::vector<int> pipes;
  GetBranchPipes(b.index, pipes, 100);
  for (int i : pipes) {
    TPipe p;
    CPipeData pd;
    CPipeSize size;
    if (!doc_.GetPipe(i, p) || !doc_.GetPipeData(p.pipe_data, pd) ||
        !doc_.FindPipeSize(size, pd.nominal.str(), pd.schedule.str()) || !(size.wall > 0))
      continue;
    const double d = libfiles::OutsideDiameter(size);
    best = std::max(best, (d - size.wall) / size.wall);
  }
  return best;
}

// ---- branch by branch

bool TDatagenWriter::WriteGeometry() {
  CInpFile& s = *inp_;
  int position = 0;
  for (int bi : order_) {
    TDatagenBranch* b = OutputBranch(bi);
    if (b == nullptr) continue;
    ++position;
    s << "3,";
    s << b->GetNumber() << ',';
    const bool dummy = dummy_start_label_mode_ && b->start_label_name == start_label_name_;
    s.WriteText(dummy ? "DUMMYLBL" : b->start_label_name);
    s.WriteText(b->end_label_name);
    for (const std::string* name : {&b->start_label_name, &b->end_label_name}) {
      TBranchEndLabel l;
      TVormPoint pt;
      const bool have = doc_.Labels().Get(FindDocLabel(*name), l) && doc_.GetPoint(l.point, pt);
      if (have && doc_.CountPipesAtPoint(l.point) != 2) {
        s.WriteText(FormatLength(pt.x));
        s.WriteText(FormatLength(pt.y));
        s.WriteText(FormatLength(pt.z));
      } else {
        s << ",,,";
      }
    }
    if (Code() == talv::CodeType::AsmeIII) s << b->asme_ints[0] << ',';
    if (asm_) WriteAsmBranchCards(*b, position);
    s.EndCard();
    AddMessage("Branch " + NumberText(b->GetNumber()) + " " + b->start_label_name + " to " + b->end_label_name, 0);
    messages_.SetReplaceLast();
    WriteProjectionCards(*b);
    if (asm_) WriteAsmProjectionCards(*b);
    WriteLoadcaseCards(*b);
    if (asm_) {
      if (!unitsF_written_) {
        std::string f, l;
        SplitUnitText(UnitText(kUnitAllowableStress), f, l);
        *asm_ << "F,UNITS,MM,MM," << f << ',' << l << ',' << f << ',' << l;
        asm_->EndCard();
        unitsF_written_ = true;
      }
      WriteAsmThermalCards(*b);
    }
  }
  return true;
}

void TDatagenWriter::WriteProjectionUnitsCard() {
  CInpFile& s = *inp_;
  std::string a, b;
  s << "4,UNITS,";
  SplitUnitText(UnitText(kUnitProjectionLength), a, b);
  s.WriteText(a);
  SplitUnitText(UnitText(kUnitBendRadius), a, b);
  s.WriteText(a);
  SplitUnitText(UnitText(kUnitDiameterThickness), a, b);
  s.WriteText(a);
  s.WriteText(a);
  SplitUnitText(UnitText(kUnitDensity), a, b);
  const int times = Dynamics() ? 3 : 2;
  for (int k = 0; k < times; ++k) {
    s.WriteText(a);
    s.WriteText(b);
  }
  s.EndCard();
  units4_written_ = true;
}

void TDatagenWriter::WriteProjectionCards(TDatagenBranch& b) {
  int n = 0;
  for (TDatagenProjection* p = b.head; p != nullptr; p = p->next) {
    if (!units4_written_) WriteProjectionUnitsCard();
    if (++n > 20) AddMessageId(3054, 2);
    WriteProjectionCard(*p);
  }
}

void TDatagenWriter::WriteProjectionCard(const TDatagenProjection& p) {
  CInpFile& s = *inp_;
  auto& mem = s.projection_memory;
  s << "4,";
  for (int k = 0; k < 3; ++k) s.WriteText(FormatLength(p.vec[static_cast<std::size_t>(k)]));
  const std::string code = Upper(p.code);
  s.WriteText(code);
  s.WriteGiven(p.bend_radius);
  const bool rs = code == "R" || code == "S";
  if (!rs) {
    const bool force = code == "RD";
    s.WriteIfChanged(p.od, mem[0], false, force);
    s.WriteIfChanged(p.wall, mem[1], false, force);
    s.WriteIfChanged(p.corroded, mem[2], false, force);
    s.WriteIfChanged(p.mass, mem[3]);
    s.WriteIfChanged(p.contents, mem[4]);
    s.WriteIfChanged(p.inertia, mem[5]);
  } else {
    s << ",,,";
    s.WriteGiven(p.mass);
    s.WriteGiven(p.contents);
    s.WriteGiven(p.inertia);
  }
  for (int slot : {12, 11, 2, 1}) s.WriteGiven(p.sif[static_cast<std::size_t>(slot - 1)]);
  if (Code() == talv::CodeType::B31_3) {
    for (int slot = 3; slot <= 8; ++slot) s.WriteGiven(p.sif[static_cast<std::size_t>(slot - 1)]);
  } else {
    s.WriteGiven(p.sif[9]);
    s.WriteGiven(p.sif[8]);
  }
  s.EndCard();
}

void TDatagenWriter::WriteLoadcaseCards(TDatagenBranch& b) {
  CInpFile& s = *inp_;
  if (!units5_written_) {
    std::string f, l;
    s << "5,UNITS,MM,M,";
    for (int q : {kUnitPressure, kUnitYoungsModulus, kUnitAllowableStress}) {
      SplitUnitText(UnitText(q), f, l);
      s.WriteText(f);
      s.WriteText(l);
    }
    SplitUnitText(UnitText(kUnitProjectionLength), f, l);
    s.WriteText(f);
    s.EndCard();
    units5_written_ = true;
  }
  CLoadcaseData data;
  doc_.GetLoadcaseData(b.loadcase_data, data);
  const bool cold = b.first_cold_pull > 0 && b.has_cold_pull;
  auto item = [&](int it, int i) -> double {
    const float v = data.items[static_cast<std::size_t>(it)][static_cast<std::size_t>(i)];
    return libfiles::IsUnset(v) ? kUnset : FloatValue(v);
  };
  const double ambient = analysis_.ambient;
  const int n = static_cast<int>(loadcases_.size());
  std::vector<std::array<double, 14>> values(static_cast<std::size_t>(n));
  bool no_pressure = false, no_allowable = false, no_weight = false, no_contents = false;
  for (int i = 0; i < n; ++i) {
    auto& v = values[static_cast<std::size_t>(i)];
    const double e0 = MaterialModulus(b, ambient, 0);
    double tm = item(1, i);
    if (!IsGiven(tm)) tm = ambient;
    const double e = MaterialModulus(b, tm, 0);
    double shear = kUnset;
    if (Code() == talv::CodeType::BS7159) shear = MaterialModulus(b, tm, 2);
    double te = item(0, i);
    if (!IsGiven(te)) te = ambient;
    if (pressure_effect_) {
      const CMaterial& m = b.material;
      const double tmat = ConvertTemperature(te, MaterialTemperatureUnit(m), UnitText(kUnitTemperature));
      double coefficient = 0.0;
      if (!InterpolateExpansion(m, tmat, coefficient)) {
        AddMessage(InterpolationText("Unable to interpolate exp coeffs when calculating pressure effect", b, te,
                                     m.expansion_temps.data(), libfiles::TableLength(m.expansion)),
                   1);
        coefficient = 0.0;
      }
      double alpha = coefficient / 1000000.0;
      if (m.units == 0) alpha *= 1.8;
      // The modulus in N/mm2 whatever the job's modulus unit: the effect's formula is in N/mm2.
      std::string force, length;
      SplitUnitText(UnitText(kUnitYoungsModulus), force, length, false, true);
      const double lf = Factor(length, "mm");
      const double to_nmm2 = Factor(force, "N") / (lf * lf);
      const double p = PressureInBar(IsGiven(item(2, i)) ? item(2, i) : 0.0);
      const double g = MaxDiameterRatio(b);
      double dt = 0.0;
      if (alpha != 0.0 && e != 0.0) {
        if (m.isotropic != 0) {
          dt = g * p / (alpha * 120 * e * to_nmm2);
        } else {
          const double eh = MaterialModulus(b, tm, 1);
          const double nu = FloatValue(m.circ_poisson);
          if (eh != 0.0) dt = g * p * (0.5 / (e * to_nmm2) - nu / (eh * to_nmm2)) / (alpha * 20);
        }
      }
      te += UnitText(kUnitTemperature) == "deg.F" ? dt * 1.8 : dt;
    }
    const double expansion = ThermalExpansion(b, ambient, te);
    if (!IsGiven(item(2, i))) no_pressure = true;
    if (!IsGiven(item(3, i))) no_allowable = true;
    double dwf = item(4, i), cf = item(5, i);
    if (!IsGiven(dwf)) {
      dwf = 0.0;
      no_weight = true;
    }
    if (!IsGiven(cf)) {
      cf = 0.0;
      no_contents = true;
    }
    const double allow = item(3, i);
    const std::size_t slot = static_cast<std::size_t>(i);
    v = {expansion,
         item(2, i),
         e / 1000000.0,
         IsGiven(allow) ? allow / 1000.0 : kUnset,
         dwf,
         cf,
         cold ? b.cold_pull_record.dx[slot] : kUnset,
         cold ? b.cold_pull_record.dy[slot] : kUnset,
         cold ? b.cold_pull_record.dz[slot] : kUnset,
         IsGiven(shear) ? shear / 1000000.0 : kUnset,
         item(6, i),
         e != 0.0 ? e0 / e : kUnset,
         item(7, i),
         item(8, i)};
  }
  if (no_pressure) AddMessageId(3055, 2);
  if (no_allowable) AddMessageId(3056, 2);
  if (no_weight) AddMessageId(3023, 1);
  if (no_contents) AddMessageId(3024, 1);
  for (int k = 0; k < n; ++k) {
    const int u = loadcase_order_[static_cast<std::size_t>(k)];
    if (u < 0 || !IsLoadcaseIncluded(u)) continue;
    WriteLoadcaseCard(u, loadcases_[static_cast<std::size_t>(u)].name.str(), values[static_cast<std::size_t>(u)]);
  }
  if (b.first_cold_pull > 0) {
    s << "6," << b.first_cold_pull;
    s.EndCard();
  }
}

void TDatagenWriter::WriteLoadcaseCard(int k, const std::string& name, const std::array<double, 14>& v) {
  CInpFile& s = *inp_;
  auto& mem = s.loadcase_memory.at(static_cast<std::size_t>(k));
  // Memory slots: 0..5 fields 2 to 7, 6 field 12, 7 field 13, 8 field 14, 9 field 15.
  bool write = false;
  for (int f = 0; f < 6; ++f)
    if (Differs(v[static_cast<std::size_t>(f)], mem[static_cast<std::size_t>(f)])) write = true;
  for (int f = 6; f < 9; ++f)
    if (IsGiven(v[static_cast<std::size_t>(f)])) write = true;
  if (s.isBS7159 && (IsGiven(v[9]) || Differs(v[10], mem[6]))) write = true;
  if (s.hasExtraCodeData && Differs(v[11], mem[7])) write = true;
  if (s.isEN13480 && (Differs(v[12], mem[8]) || Differs(v[13], mem[9]))) write = true;
  if (!write) return;
  // General notation for the expansion, the modulus and the code factors, fixed point for the rest.
  auto format = [&](bool compact) { s.compact = compact; };
  s << "5,";
  s.WriteText(name);
  format(false);
  s.WriteIfChanged(v[0], mem[0]);
  format(true);
  s.WriteIfChanged(v[1], mem[1]);
  format(false);
  s.WriteIfChanged(v[2], mem[2]);
  format(true);
  s.WriteIfChanged(v[3], mem[3]);
  s.WriteIfChanged(v[4], mem[4], true);
  s.WriteIfChanged(v[5], mem[5], true);
  for (int f = 6; f < 9; ++f) s.WriteGiven(v[static_cast<std::size_t>(f)]);
  format(false);
  if (s.isBS7159) {
    s.WriteGiven(v[9]);
    s.WriteIfChanged(v[10], mem[6]);
  } else {
    s << ",,";
  }
  if (s.hasExtraCodeData)
    s.WriteIfChanged(v[11], mem[7]);
  else
    s << ',';
  if (s.isEN13480) {
    s.WriteIfChanged(v[12], mem[8]);
    s.WriteIfChanged(v[13], mem[9]);
  }
  format(false);
  s.EndCard();
}

void TDatagenWriter::WriteDummyStartBranch() {
  TBranchEndLabel l;
  TVormPoint pt;
  if (!doc_.Labels().Get(FindDocLabel(start_label_name_), l) || l.nozzle == -1 || l.freed_anchor == 0 ||
      !doc_.GetPoint(l.point, pt))
    return;
  CInpFile& s = *inp_;
  for (int k = 1; k <= 6; ++k) {
    s << "2," << k << ",999999";
    s.EndCard();
  }
  s << "2,7,1,1,1,0,0,0,1,0,0,0,1,+";
  s.EndCard();
  s << "3,0," << start_label_name_ << ",DUMMYLBL,";
  s.WriteGiven(pt.x);
  s.WriteGiven(pt.y);
  s.WriteGiven(pt.z);
  s.EndCard();
  WriteProjectionUnitsCard();
  s << "4,,,,S";
  s.EndCard();
  for (int i = 0; i < static_cast<int>(loadcases_.size()); ++i) {
    if (!IsLoadcaseIncluded(i)) continue;
    s << "5," << loadcases_[static_cast<std::size_t>(i)].name.str() << ",,,0.01,0.01";
    s.EndCard();
  }
  dummy_start_label_mode_ = true;
}

}  // namespace vormdatagen
