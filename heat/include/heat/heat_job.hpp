// The thermal job that heat holds: calculation name, five titles, output units and the ten
// record lists. Each record lists its fields once, in file order, in a static `fields`
// template; the job file's reader and writer and the record sizes all come from that list.
// Real fields that hold no value hold UnsetValue (tested with IsUnset, never exactly).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "uilib/filename.hpp"
#include "uilib/geometry.hpp"  // UnsetValue, IsUnset

namespace heat {

using uilib::IsUnset;
using uilib::UnsetValue;

// Descriptions are NUL-terminated in 80 bytes: at most 79 bytes of text.
inline constexpr std::size_t kDescriptionBytes = 80;
inline constexpr std::size_t kDescriptionMax = 79;
// Tables and profiles hold at most 50 entries.
inline constexpr int kMaxPoints = 50;
using PointArray = std::array<double, kMaxPoints>;

// The first `limit` bytes of a UTF-8 text, never cutting a character in two.
std::string CutUtf8(const std::string& text, std::size_t limit);

inline PointArray UnsetPoints() {
  PointArray a;
  a.fill(UnsetValue);
  return a;
}

struct PipeDescription {
  std::int32_t number = -1;
  std::string description;
  double outside_diameter = UnsetValue;
  double wall_thickness = UnsetValue;
  double conductivity = UnsetValue;
  double density = UnsetValue;
  double specific_heat = UnsetValue;
  double diffusivity = UnsetValue;
  double youngs_modulus = UnsetValue;
  double expansion = UnsetValue;
  std::int32_t points = 0;  // through the wall; 0 = not given
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.i4(r.number); f.text(r.description);
    f.r8(r.outside_diameter); f.r8(r.wall_thickness); f.r8(r.conductivity); f.r8(r.density);
    f.r8(r.specific_heat); f.r8(r.diffusivity); f.r8(r.youngs_modulus); f.r8(r.expansion);
    f.i4(r.points);
  }
};

struct FluidDescription {
  std::int32_t number = -1;
  std::string description;
  double film_coefficient = UnsetValue;
  double conductivity = UnsetValue;
  double specific_heat = UnsetValue;
  double density = UnsetValue;
  double viscosity = UnsetValue;
  double velocity = UnsetValue;
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.i4(r.number); f.text(r.description);
    f.r8(r.film_coefficient); f.r8(r.conductivity); f.r8(r.specific_heat); f.r8(r.density);
    f.r8(r.viscosity); f.r8(r.velocity);
  }
};

struct FluidTransient {
  std::int32_t number = -1;
  std::string description;
  std::int32_t type = 0;  // 0 STEP, 1 RAMP (any value but 0 is written as RAMP)
  double initial_temperature = UnsetValue;
  double final_temperature = UnsetValue;
  double rise_time = UnsetValue;
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.i4(r.number); f.text(r.description);
    f.i4(r.type); f.r8(r.initial_temperature); f.r8(r.final_temperature); f.r8(r.rise_time);
  }
};

// Pairs of (value, time): fluid temperature (AFLT) or fluid velocity (FLTV).
struct ArbitraryTable {
  std::int32_t number = -1;
  std::string description;
  std::int32_t count = 0;
  PointArray times = UnsetPoints();
  PointArray values = UnsetPoints();
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.i4(r.number); f.text(r.description);
    f.i4(r.count); f.points(r.times); f.points(r.values);
  }
};

struct InsulationData {
  std::int32_t number = -1;
  std::string description;
  double thickness = UnsetValue;
  double conductivity = UnsetValue;
  double film_coefficient = UnsetValue;
  double heat_flux = UnsetValue;
  double ambient_temperature = UnsetValue;
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.i4(r.number); f.text(r.description);
    f.r8(r.thickness); f.r8(r.conductivity); f.r8(r.film_coefficient); f.r8(r.heat_flux);
    f.r8(r.ambient_temperature);
  }
};

struct InitialTempProfile {
  std::int32_t number = -1;
  std::string description;
  std::int32_t count = 0;
  PointArray temperatures = UnsetPoints();  // inside to outside
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.i4(r.number); f.text(r.description);
    f.i4(r.count); f.points(r.temperatures);
  }
};

struct TimeData {
  std::int32_t number = -1;
  std::string description;
  double start = UnsetValue;
  double finish = UnsetValue;
  double profile_step = UnsetValue;
  double critical_step = UnsetValue;
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.i4(r.number); f.text(r.description);
    f.r8(r.start); f.r8(r.finish); f.r8(r.profile_step); f.r8(r.critical_step);
  }
};

// Positions in the other lists; -1 none. Insulation: -1 perfect insulation, -2 outside held at
// the initial temperature. Initial profile -1: uniform at the initial fluid temperature.
struct RunData {
  std::int32_t number = -1;
  std::string description;
  std::int32_t pipe = -1;
  std::int32_t initial_profile = -1;
  std::int32_t insulation = -1;
  std::int32_t fluid = -1;
  std::int32_t transient = -1;
  std::int32_t velocity_table = -1;
  std::int32_t arbitrary_transient = -1;
  std::int32_t time = -1;
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.i4(r.number); f.text(r.description);
    f.i4(r.pipe); f.i4(r.initial_profile); f.i4(r.insulation); f.i4(r.fluid); f.i4(r.transient);
    f.i4(r.velocity_table); f.i4(r.arbitrary_transient); f.i4(r.time);
  }
};

// Two runs (positions in the run list, -1 none); no number field.
struct DiscontinuityPair {
  std::string description;
  std::int32_t first_run = -1;
  std::int32_t second_run = -1;
  template <class R, class F>
  static void fields(R& r, F& f) {
    f.text(r.description); f.i4(r.first_run); f.i4(r.second_run);
  }
};

// Stored size of a record type (152, 132, 112, 888, 124, 488, 116, 116, 88 bytes).
template <class R>
std::size_t RecordSize() {
  struct Counter {
    std::size_t n = 0;
    void i4(const std::int32_t&) { n += 4; }
    void r8(const double&) { n += 8; }
    void text(const std::string&) { n += kDescriptionBytes; }
    void points(const PointArray&) { n += 8 * kMaxPoints; }
  } c;
  R r;
  R::fields(r, c);
  return c.n;
}

enum class ListKind {
  Pipes, Fluids, Transients, ArbitraryTransients, ArbitraryVelocities, Insulations, Profiles,
  Times, Runs, Pairs
};

struct HeatJob {
  bool modified = false;
  uilib::FileName path;
  std::string calculation;
  std::array<std::string, 5> titles;
  std::string units = "SI";
  std::vector<PipeDescription> pipes;
  std::vector<FluidDescription> fluids;
  std::vector<FluidTransient> transients;
  std::vector<ArbitraryTable> arbitrary_transients;
  std::vector<ArbitraryTable> arbitrary_velocities;
  std::vector<InsulationData> insulations;
  std::vector<InitialTempProfile> profiles;
  std::vector<TimeData> times;
  std::vector<RunData> runs;
  std::vector<DiscontinuityPair> pairs;

  void Clear();

  // Calls f(list) for each of the ten lists in their fixed order.
  template <class F>
  void ForEachList(F&& f) {
    f(pipes); f(fluids); f(transients); f(arbitrary_transients); f(arbitrary_velocities);
    f(insulations); f(profiles); f(times); f(runs); f(pairs);
  }
  template <class F>
  void ForEachList(F&& f) const {
    f(pipes); f(fluids); f(transients); f(arbitrary_transients); f(arbitrary_velocities);
    f(insulations); f(profiles); f(times); f(runs); f(pairs);
  }

  // Removes record `position` of a list and moves the run (or pair) references to the records
  // behind it down by one, so that they keep naming the same records.
  void EraseRecord(ListKind list, int position);
};

// The one job of the program.
HeatJob& Job();

// The run reference field of a kind of list (nullptr for the runs and pairs lists).
std::int32_t* RunReference(RunData& run, ListKind list);

// "Error" box with the error icon over the application's main window.
void ShowError(const std::string& text);

}  // namespace heat
