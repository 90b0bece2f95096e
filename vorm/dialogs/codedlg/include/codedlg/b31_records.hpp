// The combination record of the B31.1 1980 edition and the row rules of the B31 family and
// BS 3351, as pure functions over one entry.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vormdoc/b31_1980.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/record_io.hpp"

namespace codedlg {

using vormdoc::TB31180Combination;
using vormdoc::TB31180Combinations;
// The 1980 record's default: 2,404 zero bytes.
TB31180Combinations B31180Defaults();

// A failed row check: the catalogue message (or, with message 0, the text) and the column of the
// cell to select. No fault when both are empty.
struct RowFault {
  int message = 0;
  int column = 0;
  std::string text;
  explicit operator bool() const { return message != 0 || !text.empty(); }
};

// The cyclic stress reduction factor bounds: B31.1 and BS 3351 (lowest 0.15 from 2007, else 0.5;
// highest 1.0) and B31.3 (0.5 to 1.0 before 1990, 0.3 to 1.0 to 2003, 0.15 to 1.2 from 2004).
double B311MinCyclicFactor(int year);
double B311MaxCyclicFactor(int year);
double B313MinCyclicFactor(int year);
double B313MaxCyclicFactor(int year);
// The refusal of an f outside the bounds lo to hi (B31.3 also when f is not given).
std::string CyclicFactorRangeText(double lo, double hi);

// The stress scale factors of the occasional check that the window offers: B31.1 1.15 (occasional
// loads up to 10% of any 24 hours) and 1.2 (up to 1%), BS 3351 1.0, 1.2 and 1.33.
const std::vector<std::string>& StressScaleFactorChoices(bool bs3351);
// A factor given that is none of those (one kept from the other code, whose data the two share),
// refused with the choices; no fault for one of them or none.
RowFault CheckStressScaleFactor(double k, bool bs3351, int column);

// The checks after the names were read, in the order the codes ask for them.
RowFault CheckB31180Entry(const TB31180Combination& e);
RowFault CheckB311Entry(const vormdoc::TLoadcaseCombination& e, bool support_movement_column, int year);
// `f_given` and `sif_given`: the f and SIF multiplier cells were not empty.
RowFault CheckB313Entry(const vormdoc::TLoadcaseCombination& e, bool f_given, bool sif_given, int year);
RowFault CheckB314Entry(const vormdoc::TLoadcaseCombination& e);
// "1.33" when a sustained case is combined with an occasional static case or a dynamic case.
std::string B313SusOccFactorText(bool sustained, bool occasional, bool dynamic);

}  // namespace codedlg
