#include "codedlg/b31_records.hpp"

#include <cmath>

#include "codedlg/code_dlg.hpp"
#include "uilib/text.hpp"

namespace codedlg {

static_assert(sizeof(double) == 8);

TB31180Combinations B31180Defaults() {
  TB31180Combinations r;
  for (auto& e : r.entries) e.stress_scale = 0.0;
  return r;
}

double B311MinCyclicFactor(int year) { return year >= 2007 ? 0.15 : 0.5; }
double B311MaxCyclicFactor(int) { return 1.0; }

double B313MinCyclicFactor(int year) {
  if (year >= 2004) return 0.15;
  if (year >= 1990) return 0.3;
  return 0.5;
}

double B313MaxCyclicFactor(int year) { return year >= 2004 ? 1.2 : 1.0; }

std::string CyclicFactorRangeText(double lo, double hi) {
  return "Cyclic stress reduction factor f required if sustained and thermal cases specified, where " +
         uilib::DoubleToString(lo) + " <= f <= " + uilib::DoubleToString(hi);
}

const std::vector<std::string>& StressScaleFactorChoices(bool bs3351) {
  static const std::vector<std::string> b311{"1.15", "1.2"}, bs{"1.0", "1.2", "1.33"};
  return bs3351 ? bs : b311;
}

RowFault CheckStressScaleFactor(double k, bool bs3351, int column) {
  if (IsNotGiven(k)) return {};
  std::string listed;
  for (const std::string& choice : StressScaleFactorChoices(bs3351)) {
    if (std::fabs(k - uilib::TextToDouble(choice.c_str())) < 1e-6) return {};
    listed += (listed.empty() ? "" : ", ") + choice;
  }
  return {0, column, "Stress scale factor " + uilib::DoubleToString(k) + " is not one of this code's: " + listed + "."};
}

RowFault CheckB31180Entry(const TB31180Combination& e) {
  if (e.sustained.empty() && e.thermal.empty()) return {11, 0, {}};
  if (!e.occasional.empty() && IsNotGiven(e.stress_scale)) return {12, 4, {}};
  return {};
}

RowFault CheckB311Entry(const vormdoc::TLoadcaseCombination& e, bool support_movement_column, int year) {
  const bool sus = !e.sustained.empty(), th = !e.thermal.empty(), occ = !e.occasional.empty();
  const bool sm = !e.support_movement.empty();
  const bool f_given = !IsNotGiven(e.reduction_f), factor_given = !IsNotGiven(e.stress_scale);
  if (f_given && (!sus || !th)) return {13, sus ? 3 : 0, {}};
  if (support_movement_column) {
    if (!sus && !th && !sm) return {250, 0, {}};
  } else if (!sus && !th) {
    return {11, 0, {}};
  }
  if (occ && !factor_given) return {12, 4, {}};
  if (sus && th) {
    // A factor not given is asked for; one given outside the edition's bounds is told them.
    const double lo = B311MinCyclicFactor(year), hi = B311MaxCyclicFactor(year);
    if (!f_given) return {14, 5, {}};
    if (e.reduction_f < lo || e.reduction_f > hi) return {0, 5, CyclicFactorRangeText(lo, hi)};
  }
  // The kept name of an entry without the column takes part too: such data came from a later
  // edition and cannot be analysed with other loads either.
  if (sm && (sus || occ || th || factor_given || f_given)) return {251, 0, {}};
  return {};
}

RowFault CheckB313Entry(const vormdoc::TLoadcaseCombination& e, bool f_given, bool sif_given, int year) {
  const bool sus = !e.sustained.empty(), th = !e.thermal.empty();
  if (f_given) {
    if (!sus || !th) return {13, sus ? 3 : 0, {}};
  } else if (!sus && !th) {
    return {11, 0, {}};
  }
  if (sus && th) {
    const double lo = B313MinCyclicFactor(year), hi = B313MaxCyclicFactor(year);
    if (!f_given || e.reduction_f < lo || e.reduction_f > hi)
      return {0, 4, CyclicFactorRangeText(lo, hi)};
  }
  if (sif_given && !sus) return {15, 0, {}};
  return {};
}

RowFault CheckB314Entry(const vormdoc::TLoadcaseCombination& e) {
  if (e.sustained.empty() && e.thermal.empty()) return {11, 0, {}};
  return {};
}

std::string B313SusOccFactorText(bool sustained, bool occasional, bool dynamic) {
  return vormdoc::B313TakesOccasionalFactor(sustained, occasional, dynamic)
             ? uilib::DoubleToString(vormdoc::kB313OccasionalStressFactor)
             : "";
}

}  // namespace codedlg
