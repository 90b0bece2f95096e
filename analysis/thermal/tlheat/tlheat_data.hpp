// Run parameters and run results of the through-wall transient solver, and the program's state
// (channels, listing line counter and page number).
#pragma once
#include <cstdint>

#include "rt/array.hpp"
#include "rt/fixed_text.hpp"

namespace TLHEAT_DATA {

inline constexpr int kMaxPts = 51;       // temperatures across the wall
inline constexpr int kMaxSamples = 500;  // critical-variable samples of a run
inline constexpr int kMaxPairs = 50;     // pairs of an AFLT or FLTV table
inline constexpr int kMaxDisc = 30;      // discontinuity pairs

// Channels.
inline constexpr int kBin = 20;  // thermal binary file
inline constexpr int kLst = 21;  // listing
inline constexpr int kTpr = 22;  // run-results scratch file
inline constexpr int kMod = 29;  // known-issues notes of the program folder

struct JOBDAT_TYPE {
  rt::FixedText<16> name;
  std::int32_t apad[2] = {0, 0};
  std::int32_t iunits = 3;  // output unit system: 1 FPS, 2 MKS, 3 SI
};
struct RUN_TYPE {
  float i = 0, pipe = 0, init = 0, insl = 0, flui = 0, flt = 0, fltv = 0, aflt = 0, time = 0;
};
struct TIME_TYPE {
  float i = 0, t0 = 0, tmax = 0, dt = 0, dt_crit = 0, pad = 0;
};
struct INIT_TYPE {
  float i = 0;
  rt::Array<double> u0 = rt::Array<double>(kMaxPts);
};
struct INSUL_TYPE {
  float i = 0, thick = 0, conduc = 0, film = 0, flux = 0, t_ambient = 0;
};
struct PIPE_TYPE {
  float i = 0, diam = 0, thick = 0, npts = 0, conduc = 0, rho = 0, spec_ht = 0, diffus = 0,
        e_mod = 0, expan = 0;
};
struct FLUID_TYPE {
  float i = 0, film = 0, conduc = 0, spec_ht = 0, rho = 0, visc = 0, vel = 0;
  std::int32_t imat = -1;
};
struct FLT_TYPE {
  float i = 0;
  rt::FixedText<4> s;                        // "RAMP" or "STEP"
  rt::Array<float> x = rt::Array<float>(3);  // start temperature, end temperature, ramp duration
};
struct X_T_TYPE {
  float x = 0;  // value
  float t = 0;  // time
};
struct X_T_ARRAY_TYPE {
  float refno = 0;
  rt::Array<X_T_TYPE> xt = rt::Array<X_T_TYPE>(kMaxPairs);
};

struct LCPARAM_TYPE {
  JOBDAT_TYPE job;
  std::int32_t nruns = 0;
  RUN_TYPE run;
  std::int32_t ndisc = 0;
  rt::Array<float, 2> disc = rt::Array<float, 2>(2, kMaxDisc);
  TIME_TYPE time;
  std::int32_t ninit = 0;
  INIT_TYPE init;
  INSUL_TYPE insul;
  PIPE_TYPE pipe;
  FLUID_TYPE fluid;
  FLT_TYPE flt;
  std::int32_t nfltv = 0;
  X_T_ARRAY_TYPE fltv;
  std::int32_t naflt = 0;
  X_T_ARRAY_TYPE aflt;
  std::int32_t npts = 0;
  std::int32_t nsteps = 0;
  std::int32_t bc = 1;  // outside boundary: 0 constant temperature, 1 perfect insulation, 2 insulation
};

struct LCRESULT_TYPE {
  double uinit = 0;  // initial temperature of the first point
  double uout = 0;   // initial temperature of the last point (held by a constant-temperature outside)
  rt::Array<double, 2> crtv = rt::Array<double, 2>(3, kMaxSamples);
  rt::Array<double> u = rt::Array<double>(kMaxPts);
};

inline LCPARAM_TYPE LCP;
inline LCRESULT_TYPE LCR;

// Listing page control.
inline int LINE = 0;  // lines used on the current page
inline int PAGE = 1;  // number of the next page
// Set when a run's solution failed (the program then ends with a non-zero exit code).
inline bool ANY_FAILURE = false;

}  // namespace TLHEAT_DATA
