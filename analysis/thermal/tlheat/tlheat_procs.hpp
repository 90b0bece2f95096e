// Routines of the transient solver: reading the thermal binary file, the physical routines, the
// critical thermal variables, the listing output and the discontinuity stresses.
#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tlheat_data.hpp"

namespace TLHEAT_CHAN {
// Opens the binary file (20), the listing (21, appended) and the scratch file (22). False when the
// binary file cannot be opened (nothing else is opened then).
bool OPFILE();
// Closes the binary file and the listing; deletes the scratch file.
void CLFILE();
// The known-issues notes of the program folder, or the warning that they are missing.
void STATUS();
}  // namespace TLHEAT_CHAN

namespace TLHEAT_PROCS_COMMON {

bool EQUAL(double a, double b);

// A card number or count of the binary file truncated toward zero. Values beyond the integer
// range (a damaged word) are held at its ends and a NaN reads as the lowest, so no conversion
// leaves the range.
inline int CARD(float v) {
  if (!(v > -2147483520.0f)) return std::numeric_limits<int>::min();
  if (!(v < 2147483520.0f)) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// Starts a new listing page (page header with the job name); the line counter becomes 4.
void HEADER();
// Writes lines to the listing and counts them on the page.
void PUT(const std::vector<std::string>& lines);
void PUT(std::string_view line);

// Reads the whole binary file through its END record, every value against what its quantity can
// be. Throws rt::FormatError for a file that is cut, breaks its layout or holds such a value, so
// that it is refused before anything of it is listed.
void CHECK_FILE();
// Reads the whole binary file: job record, title page, run count, discontinuity pairs.
// Throws rt::FormatError for a file that breaks its layout.
void RDNUM();
// Loads the cards of run K (1-based) into LCP. Throws rt::FormatError for a broken file.
void IDTFIN(int K);
// Zeroes the card blocks of LCP before a run.
void ZBLOCK();

// Physical routines.
double INTER(const TLHEAT_DATA::X_T_ARRAY_TYPE& table, int n, double T);
double FLUID_TEMP(double T);
double FLUID_VEL(double T);
double FILM(double V, double n);
double FLUID_FILM(double T, double TW);
void AIRBC();

// Critical thermal variables of N temperatures U(1..N) into CRTV(1..3).
void CRIT(const double* U, int N, double* CRTV);
// Average over the wall of N equally spaced values (N >= 4).
double INTGRT(const double* Y, int N);

// Listing blocks of a run.
void RPRINT();
void TEMPS(double T);
// The critical-variable table of run NR and its scratch record.
void LCOUT(int NR, int NERR);
// Discontinuity pair N (1-based).
void DSCALC(int N);

}  // namespace TLHEAT_PROCS_COMMON

namespace TLHEAT_PROCS_0 {
// Solves run NR; NERR = 1 when the solution failed.
void LCCALC(int NR, int& NERR);
// What failed, for the listing and the console, after the solver returned IFAIL at time TS on the
// wall from radius AA to BB: the binary file, the load case, the time and the cause as far as the
// run's data show it.
std::string SOLUTION_FAILURE(int IFAIL, double TS, double AA, double BB);
void PDE_PDEF(int& NPDE, double& X, double& T, double& U, double& DUX, double& F, double& G,
              double& C);
void PDE_BNDY(int& NPDE, double& T, double& U, int& IBND, double& P, double& Q, double& R);
}  // namespace TLHEAT_PROCS_0
