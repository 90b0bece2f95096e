#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "pde/mol.hpp"
#include "rt/format.hpp"
#include "rt/units.hpp"
#include "thermbin/thermbin.hpp"
#include "tlheat_procs.hpp"

namespace TLHEAT_PROCS_0 {

using namespace TLHEAT_DATA;
using namespace TLHEAT_PROCS_COMMON;

namespace {

constexpr int kWork = 1700;      // values of the work array
constexpr int kWorkSize = 850;   // work size declared to the solver
static_assert(pde::work_size(kMaxPts) <= kWorkSize, "the solver's work array is too short");

double W[kWork];

int card(float v) { return CARD(v); }

// A run whose data the solver cannot take: message, no samples at all, run failed.
void reject(const char* why, int& NERR) {
  rt::write_lines(kLst, rt::format("(' *** ',A,' - RUN NOT SOLVED')", {why}));
  std::cout << " *** " << why << " - RUN NOT SOLVED\n";
  ++LINE;
  LCP.nsteps = 0;
  NERR = 1;
  ANY_FAILURE = true;
}

std::string F(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.6G", v);
  return b;
}

}  // namespace

std::string SOLUTION_FAILURE(int IFAIL, double TS, double AA, double BB) {
  const std::string where = rt::unit_name(kBin) + ", LOAD CASE " + std::to_string(card(LCP.run.i + 0.1f)) +
                            ": THE SOLUTION FAILED AT TIME " + F(TS) + " S: ";
  const std::string fluid = "FLUID CARD " + std::to_string(card(LCP.fluid.i));
  const std::string pipe = "PIPE CARD " + std::to_string(card(LCP.pipe.i));
  double u1 = LCR.u(1);
  std::string what;
  switch (IFAIL) {
    case pde::kBadArgument:
      if (!(AA > 0.0 && AA < BB))
        what = "THE WALL OF " + pipe + " (OUTSIDE DIAMETER " + F(LCP.pipe.diam) + " M, THICKNESS " +
               F(LCP.pipe.thick) + " M) LEAVES NO BORE: THE THICKNESS MUST BE ABOVE 0 AND BELOW THE RADIUS";
      else
        what = "A WALL TEMPERATURE IS NOT A NUMBER";
      break;
    case pde::kStepTooSmall:
    case pde::kTooManySteps:
      what = "THE TIME STEP FELL TO THE SMALLEST THE SOLVER TAKES: THE FILM COEFFICIENTS, CONDUCTIVITY AND DIFFUSIVITY "
             "OF " + pipe + " AND " + fluid + " GIVE A PROBLEM IT CANNOT FOLLOW";
      break;
    case pde::kSingularMatrix:
    case pde::kBoundaryIllPosed:
    case pde::kNotFinite: {
      const double h = FLUID_FILM(TS, u1), tf = FLUID_TEMP(TS);
      if (!std::isfinite(h) && card(LCP.fluid.i) == 0)
        what = "THE FILM COEFFICIENT AT THE INNER SURFACE IS NOT A NUMBER: THE RUN NAMES FLUID CARD " +
               std::to_string(card(LCP.run.flui)) + ", WHICH THE FILE DOES NOT HOLD";
      else if (!std::isfinite(h))
        what = "THE FILM COEFFICIENT AT THE INNER SURFACE IS NOT A NUMBER: " + fluid +
               " GIVES NO FILM COEFFICIENT, AND ITS CONDUCTIVITY, DENSITY, SPECIFIC HEAT AND VISCOSITY DO NOT GIVE ONE";
      else if (!std::isfinite(tf))
        what = "THE FLUID TEMPERATURE IS NOT A NUMBER";
      else if (!(LCP.pipe.conduc > 0.0f) || !(LCP.pipe.diffus > 0.0f))
        what = "THE THERMAL CONDUCTIVITY (" + F(LCP.pipe.conduc) + " W/m/Deg.K) OR DIFFUSIVITY (" +
               F(LCP.pipe.diffus) + " m**2/s) OF " + pipe + " IS 0: NO HEAT PASSES THE WALL";
      else
        what = "THE WALL TEMPERATURES LEFT THE FINITE NUMBERS (THE FILM COEFFICIENT AT THE INNER SURFACE IS " + F(h) +
               " W/m**2/Deg.K)";
      break;
    }
    default:
      what = "FAILURE CODE " + std::to_string(IFAIL) + " OF THE SOLVER";
      break;
  }
  return where + what;
}

void PDE_PDEF(int& /*NPDE*/, double& /*X*/, double& /*T*/, double& /*U*/, double& /*DUX*/, double& F,
              double& G, double& /*C*/) {
  F = 0.0;
  G = LCP.pipe.diffus;
}

void PDE_BNDY(int& /*NPDE*/, double& T, double& U, int& IBND, double& P, double& Q, double& R) {
  if (IBND == 0) {
    // Fluid film on the inner surface: k du/dr = h (u - Tf).
    const double tf = FLUID_TEMP(T);
    P = -FLUID_FILM(T, U);
    Q = LCP.pipe.conduc;
    R = P * tf;
    return;
  }
  switch (LCP.bc) {
    case 2:  // insulation and air, as one film on the pipe's outer surface
      P = LCP.insul.film;
      Q = LCP.pipe.conduc;
      R = static_cast<double>(LCP.insul.t_ambient) * P + LCP.insul.flux;
      break;
    case 1:  // perfect insulation
      P = 0.0;
      Q = 1.0;
      R = 0.0;
      break;
    default:  // held at the outer point's initial temperature
      P = 1.0;
      Q = 0.0;
      R = LCR.uout;
      break;
  }
}

void LCCALC(int /*NR*/, int& NERR) {
  std::fill(std::begin(W), std::end(W), 0.0);
  NERR = 0;
  LCP.npts = card(LCP.pipe.npts);
  const int npts = LCP.npts;
  // A run that names no pipe card has no points at all (the reader refuses a PIPE record beyond them).
  if (npts < thermbin::kMinPoints || npts > thermbin::kMaxPoints) {
    reject("NUMBER OF POINTS ACROSS THE WALL NOT 5 TO 50", NERR);
    return;
  }

  // Time values as the checker allows them (0 to 1E6 s); a damaged TIME record would otherwise
  // have the solver step without end.
  for (float v : {LCP.time.t0, LCP.time.tmax, LCP.time.dt, LCP.time.dt_crit}) {
    if (!(v >= 0.0f && v <= 1E6f)) {
      reject("TIME CARD VALUES NOT 0 TO 1E6", NERR);
      return;
    }
  }
  // A damaged file must not fill the disk either: the checker's limit on printed times holds here.
  if (thermbin::too_many_printed_times(LCP.time.t0, LCP.time.tmax, LCP.time.dt) ||
      thermbin::too_many_printed_times(LCP.time.t0, LCP.time.tmax, LCP.time.dt_crit)) {
    static const std::string why =
        "TIME STEP GIVES MORE THAN " + std::to_string(thermbin::kMaxPrintedTimes) + " PRINTED TIMES";
    reject(why.c_str(), NERR);
    return;
  }

  // An outside held at constant temperature (-1) or perfectly insulated (0) has no INSL card.
  if (card(LCP.run.insl) <= 0) LCP.insul.i = static_cast<float>(card(LCP.run.insl));

  // Initial temperatures.
  if (card(LCP.run.init) != 0) {
    if (LCP.ninit < npts) {
      reject("INITIAL CONDITION HAS FEWER TEMPERATURES THAN POINTS", NERR);
      return;
    }
    for (int k = 1; k <= npts; ++k) LCR.u(k) = LCP.init.u0(k);
  } else {
    double tz = 0.0;
    if (card(LCP.run.flt) != 0) tz = LCP.flt.x(1);
    if (card(LCP.run.aflt) != 0 && LCP.naflt > 0) tz = LCP.aflt.xt(1).x;
    for (int k = 1; k <= npts; ++k) LCR.u(k) = tz;
  }
  LCR.uinit = LCR.u(1);
  LCR.uout = LCR.u(npts);

  double TS = LCP.time.t0;
  const double DT_CRIT = LCP.time.dt_crit, DT = LCP.time.dt, TMAX = LCP.time.tmax;
  double TM1 = DT_CRIT == 0.0 ? 1E8 : TS + DT_CRIT;
  double TM2 = DT == 0.0 ? 1E8 : TS + DT;

  // Insulation layer and its outside film as one film on the pipe's outer surface.
  const double thick = LCP.insul.thick;
  if (thick > 0.0) {
    const double b1 = 1.0 + 2.0 * thick / LCP.pipe.diam;
    const double k_eq = LCP.insul.conduc * (b1 - 1.0) / std::log(b1);
    LCP.insul.conduc = static_cast<float>(k_eq);
    LCP.insul.film = static_cast<float>(1.0 / (1.0 / (LCP.insul.film * b1) + thick / k_eq));
  }

  double AA = LCP.pipe.diam * 0.5 - static_cast<double>(LCP.pipe.thick);
  double BB = LCP.pipe.diam * 0.5;
  int IND = 0;
  const int NLIN = (npts + 19) / 5;

  if (DT != 0.0) {
    TEMPS(TS);
    LINE += NLIN;
  }
  LCP.nsteps = 1;
  CRIT(&LCR.u(1), npts, &LCR.crtv(1, 1));
  double ACCU = 0.0002;
  AIRBC();

  int M = 1, NPTS = npts, IW = kWorkSize, IFAIL = 1;
  double TOUT;
  do {
    TOUT = std::min({TMAX, TM2, TM1});
    if (TOUT <= TS) TOUT = TMAX;  // no sampling time ahead (beyond the 1E8 mark): to the end
    IFAIL = 1;
    pde::MOLPDE(M, AA, BB, TS, TOUT, &LCR.u(1), NPTS, ACCU, W, IW, PDE_PDEF, PDE_BNDY, IND, IFAIL);
    if (IFAIL != 0) {
      NERR = 1;
      ANY_FAILURE = true;
      const std::string code = rt::format("(' ERROR',I3,' IN SOLUTION ROUTINE - CONSULT QRN FOR DETAILS')", {IFAIL})[0];
      const std::string why = " *** " + SOLUTION_FAILURE(IFAIL, TS, AA, BB);
      rt::write_lines(kLst, {code, why});
      std::cout << code << '\n' << why << '\n';
      LINE += 2;
      return;
    }
    if (DT != 0.0 && TOUT + 0.001 >= TM2) {
      TM2 = TOUT + DT;
      if (NLIN + LINE >= 54) HEADER();
      TEMPS(TOUT);
      LINE += NLIN;
    }
    if (DT_CRIT != 0.0 && TOUT + 0.001 >= TM1) {
      TM1 = TOUT + DT_CRIT;
      if (LCP.nsteps >= kMaxSamples) {
        TM1 = 1E8;
      } else {
        ++LCP.nsteps;
        CRIT(&LCR.u(1), npts, &LCR.crtv(1, LCP.nsteps));
      }
    }
  } while (TOUT + 0.001 < TMAX);
}

}  // namespace TLHEAT_PROCS_0
