// Jobs built in code for heat's tests: the lumped wall and the steady profile, whose closed
// forms the analysis must reproduce.
#pragma once
#include "heat/heat_job.hpp"

namespace heat::test {

inline PipeDescription SteelPipe(double wall, int points) {
  PipeDescription p;
  p.description = "steel";
  p.outside_diameter = 0.2;
  p.wall_thickness = wall;
  p.points = points;
  p.conductivity = 45;
  p.density = 7800;
  p.specific_heat = 480;
  p.youngs_modulus = 2e11;
  p.expansion = 1.2e-5;
  return p;
}

// One run: the pipe, a fluid of the film coefficient h, a step 20 -> 100 C, the insulation
// reference given, times 0 to `finish` printed at the finish.
inline void OneRunJob(HeatJob& job, const PipeDescription& pipe, double h, std::int32_t insulation, double finish) {
  job.Clear();
  job.calculation = "K";
  job.titles[0] = "Closed-form check";
  job.pipes.push_back(pipe);
  FluidDescription f;
  f.description = "water";
  f.film_coefficient = h;
  job.fluids.push_back(f);
  FluidTransient t;
  t.description = "step";
  t.type = 0;
  t.initial_temperature = 20;
  t.final_temperature = 100;
  job.transients.push_back(t);
  TimeData time;
  time.description = "to the finish";
  time.start = 0;
  time.finish = finish;
  time.profile_step = finish;
  time.critical_step = finish;
  job.times.push_back(time);
  RunData r;
  r.description = "run";
  r.pipe = 0;
  r.insulation = insulation;
  r.fluid = 0;
  r.transient = 0;
  r.time = 0;
  job.runs.push_back(r);
}

// K1: wall 2 mm of steel, h = 10 W/m2K, perfect insulation; time constant
// rho c (b^2 - a^2) / (2 a h) = 7800 * 480 * (0.1^2 - 0.098^2) / (2 * 0.098 * 10) = 756.4 s.
inline constexpr double kLumpedTau = 7800.0 * 480.0 * (0.01 - 0.098 * 0.098) / (2 * 0.098 * 10);
inline void LumpedWallJob(HeatJob& job) { OneRunJob(job, SteelPipe(0.002, 5), 10, -1, 756.4); }

// K2: wall 10 mm, h = 1000, outside held at the initial 20 C, held 300 s (about 36 wall time
// constants t^2/alpha = 8.3 s): inner surface 20 + 80 ln(b/a) / (ln(b/a) + k / (h a)).
inline void SteadyProfileJob(HeatJob& job) { OneRunJob(job, SteelPipe(0.01, 11), 1000, -2, 300); }

}  // namespace heat::test
