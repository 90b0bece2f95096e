// Loads, loadcases, dynamics data and notes of the model: cold pulls, point forces and anchor
// displacements, earthquake cases, notes, loadcases and their per-branch data, thermal data,
// forcing functions, spectra, spectrum cases, time-history definitions, hanger selection points,
// substructures, groups and seismic rafts. Per-loadcase tables have 100 entries.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vormdoc/fitting_records.hpp"
#include "vormdoc/record_io.hpp"

namespace vormdoc {

inline constexpr int kMaxLoadcases = 100;

// The cold pull at a point (2,820 bytes): axial with one magnitude, or general per loadcase.
struct CColdPull {
  static constexpr std::size_t kSize = 2820;
  std::int32_t axial = 1;     // non-zero axial, 0 general
  std::int32_t pull = 1;      // axial: non-zero pull, 0 push
  std::int32_t reversed = 0;  // toggled when the branch is reversed
  double magnitude = UnsetValue;
  std::array<std::int32_t, kMaxLoadcases> applied{};
  std::array<double, kMaxLoadcases> dx = Filled<kMaxLoadcases>(UnsetValue);
  std::array<double, kMaxLoadcases> dy = Filled<kMaxLoadcases>(UnsetValue);
  std::array<double, kMaxLoadcases> dz = Filled<kMaxLoadcases>(UnsetValue);

  template <class F>
  void fields(F& f) {
    f(axial), f(pull), f(reversed), f(magnitude), f(applied), f(dx), f(dy), f(dz);
  }
};

// Six values per loadcase slot after a leading word (4,804 bytes): the layout of both the
// point force at a label (leading word: active / free-end flag) and the prescribed anchor or
// nozzle displacement (leading word carried; translations X, Y, Z, rotations X, Y, Z in degrees).
struct TLoadcaseVectors {
  static constexpr std::size_t kSize = 4804;
  std::int32_t flag = 0;
  std::array<std::array<double, 6>, kMaxLoadcases> values = Filled<kMaxLoadcases>(Filled<6>(UnsetValue));

  template <class F>
  void fields(F& f) {
    f(flag), f(values);
  }
};
using CPointForce = TLoadcaseVectors;
using CAnchorDisp = TLoadcaseVectors;

// One raft of an earthquake case (64 bytes).
struct TMRSRaftEntry {
  std::int32_t raft = -1;
  struct Axis {
    std::int32_t spectrum = 0;
    double scale = UnsetValue;
    double movement = UnsetValue;
    template <class F>
    void fields(F& f) {
      f(spectrum), f(scale), f(movement);
    }
  };
  std::array<Axis, 3> axes{};  // local X, Y, Z

  template <class F>
  void fields(F& f) {
    f(raft), f(axes);
  }
};

// One earthquake of a multiple response spectra analysis (1,968 bytes).
struct CMRSCase {
  static constexpr std::size_t kSize = 1968;
  std::int32_t number = -1;
  CText<40> description;
  std::int32_t count = 0;  // entries in use, first
  std::array<TMRSRaftEntry, 30> entries{};

  template <class F>
  void fields(F& f) {
    f(number), f(description), f(count), f(entries);
  }
};

// A note at a point: its text only, stored as its length and characters.
struct CNote {
  std::string text;
  bool operator==(const CNote&) const = default;
};

// The direction of dead or live weight of a loadcase (36 bytes).
struct TWeightDirection {
  std::int32_t override_ = 0;  // 1: the loadcase has a direction of its own
  CText<8> axis;               // such as "-Y"; when given, the cosines are not
  double x = UnsetValue, y = UnsetValue, z = UnsetValue;

  template <class F>
  void fields(F& f) {
    f(override_), f(axis), f(x), f(y), f(z);
  }
};

struct COldLoadcase;
struct TOldLoadcase;
struct COldLoadcaseData;
struct TOldLoadcaseData;
struct TOldLoadcaseData1;

// A static loadcase (100 bytes). The older layouts and their conversions: loadcase_layouts.hpp.
struct CLoadcase {
  static constexpr std::size_t kSize = 100;
  CText<12> name;          // at most 8 characters
  std::int32_t type = 8;   // 1 SUS, 2 NIDW, 3 OCC, 4 TH, 5 hot stress, 6 OPE, 7 hydro-test, 8 none yet, 9 support movement
  std::int32_t order = 0;  // the key by which loadcases are listed
  std::int32_t modulus_mode = 0;  // 0 ambient, 1 at the expansion temperature, 2 specified
  TWeightDirection live;
  TWeightDirection dead;
  std::int32_t included = 1;

  CLoadcase() = default;
  // The name is cut to its first 8 characters.
  CLoadcase(std::string_view name_, std::int32_t type_, std::int32_t order_, std::int32_t mode_)
      : type(type_), order(order_), modulus_mode(mode_) {
    name.assign_field(name_.substr(0, 8));
  }
  explicit CLoadcase(const COldLoadcase& old);
  explicit CLoadcase(const TOldLoadcase& old);

  // The list colour as a Windows colour value (red in the low byte): green for modulus mode 0,
  // red for mode 1, black otherwise.
  std::uint32_t DisplayColour() const;

  template <class F>
  void fields(F& f) {
    f(name), f(type), f(order), f(modulus_mode), f(live), f(dead), f(included);
  }
};

// Per-loadcase data of a branch (5,200 bytes): 13 items of 100 floats, item-major; value j of an
// item belongs to the j-th loadcase in use.
struct CLoadcaseData {
  static constexpr std::size_t kSize = 5200;
  static constexpr int kItems = 13;
  std::array<std::array<float, kMaxLoadcases>, kItems> items = Filled<kItems>(Filled<kMaxLoadcases>(UnsetFloat));

  CLoadcaseData() = default;
  explicit CLoadcaseData(const TOldLoadcaseData1& old);
  explicit CLoadcaseData(const TOldLoadcaseData& old);
  explicit CLoadcaseData(const COldLoadcaseData& old);

  template <class F>
  void fields(F& f) {
    f(items);
  }
};

// Thermal data of a branch (2,800 bytes): five tables of 100 floats per loadcase position
// (delta T1, delta T2, discontinuity stresses at start and end, thermal yield strength), then
// 200 further floats.
struct CThermalData {
  static constexpr std::size_t kSize = 2800;
  std::array<std::array<float, kMaxLoadcases>, 5> tables = Filled<5>(Filled<kMaxLoadcases>(UnsetFloat));
  std::array<float, 200> further{};

  template <class F>
  void fields(F& f) {
    f(tables), f(further);
  }
};

// A trigonometric forcing function (320 bytes): two terms of sine flag, amplitude, frequency
// (Hz) and phase (radians), and a moment flag.
struct CTrig {
  static constexpr std::size_t kSize = 320;
  std::int32_t number = -1;
  CText<256> text;
  std::int32_t moment = 0;
  std::int32_t sine1 = 1;
  double amplitude1 = UnsetValue, frequency1 = UnsetValue, phase1 = UnsetValue;
  std::int32_t sine2 = 1;
  double amplitude2 = UnsetValue, frequency2 = UnsetValue, phase2 = UnsetValue;

  template <class F>
  void fields(F& f) {
    f(number), f(text), f(moment), f(sine1), f(amplitude1), f(frequency1), f(phase1), f(sine2), f(amplitude2),
        f(frequency2), f(phase2);
  }
};

// A point table (8,072 bytes): a response spectrum, or in slot 0 the time-history damping function.
struct TResponseSpectra {
  static constexpr std::size_t kSize = 8072;
  static constexpr int kPoints = 500;
  std::int32_t number = -1;
  CText<12> text;
  CText<40> description;
  std::int32_t type = 0;
  std::int32_t log_values = 0;   // 1 logarithmic interpolation of the spectral values
  std::int32_t log_periods = 0;  // 1 logarithmic interpolation of the periods or frequencies
  std::int32_t count = 0;        // 0 to 500
  std::array<double, kPoints> values = Filled<kPoints>(UnsetValue);
  std::array<double, kPoints> periods = Filled<kPoints>(UnsetValue);

  template <class F>
  void fields(F& f) {
    f(number), f(text), f(description), f(type), f(log_values), f(log_periods), f(count), f(values), f(periods);
  }
};

// A spectrum case of a response spectra analysis (60 bytes; the spectrum number at 32).
struct TSRSCase {
  static constexpr std::size_t kSize = 60;
  std::int32_t kind = 0;  // 0 user spectrum, 1 Newmark, 2 Housner
  CText<4> direction;     // "X", "-Y", ... or empty
  std::array<double, 3> ratios = Filled<3>(UnsetValue);
  std::int32_t spectrum = -1;
  double acceleration = UnsetValue;  // per cent of g
  double soil_factor = UnsetValue;
  double damping = UnsetValue;       // per cent

  template <class F>
  void fields(F& f) {
    f(kind), f(direction), f(ratios), f(spectrum), f(acceleration), f(soil_factor), f(damping);
  }
};

// A combination of spectrum cases: three earthquake numbers (12 bytes).
struct TSRSComb {
  static constexpr std::size_t kSize = 12;
  std::array<std::int32_t, 3> earthquakes{};

  template <class F>
  void fields(F& f) {
    f(earthquakes);
  }
};

// A time-history load definition at a label (64 bytes).
struct TTimeHistDef {
  static constexpr std::size_t kSize = 64;
  CText<12> label;            // up to 8 characters used
  std::int32_t function = -1;
  std::int32_t pointwise = 0;  // 1 pointwise, 0 trigonometric
  double time_shift = UnsetValue;
  double scale = UnsetValue;
  CText<4> direction;
  std::array<double, 3> cosines = Filled<3>(UnsetValue);

  template <class F>
  void fields(F& f) {
    f(label), f(function), f(pointwise), f(time_shift), f(scale), f(direction), f(cosines);
  }
};

// A hanger selection point (114 bytes).
struct TSelectionPoint {
  static constexpr std::size_t kSize = 114;
  std::int32_t lead = -1;
  std::uint8_t rigid_allowed = 0;
  double deflection_limit = UnsetValue;
  std::uint8_t spring_allowed = 0;
  double load_variation = UnsetValue;  // percent
  CText<40> spring_manufacturer;
  std::int32_t multiple_springs = 0;   // 0 not allowed, 1 allowed, 2 forced
  std::int32_t forced_number = 0;
  std::int32_t maximum_number = 0;
  CText<40> constant_manufacturer;

  template <class F>
  void fields(F& f) {
    f(lead), f(rigid_allowed), f(deflection_limit), f(spring_allowed), f(load_variation), f(spring_manufacturer),
        f(multiple_springs), f(forced_number), f(maximum_number), f(constant_manufacturer);
  }
};

// A substructure: branches chosen by one varying-data item (224 bytes).
struct AdaptingGroup {
  static constexpr std::size_t kSize = 224;
  AdaptingGroup() = default;
  // A new rule of that name: no item chosen, empty value and loadcase, all pipes must match.
  explicit AdaptingGroup(std::string_view group_name) { name = group_name; }
  CText<40> name;
  std::int32_t item = 26;  // varying-data item 0..25; 26 none chosen
  CText<160> text;
  CText<16> loadcase;
  std::int32_t any_pipe = 0;  // 0 a branch when all its pipes match, non-zero when any does

  template <class F>
  void fields(F& f) {
    f(name), f(item), f(text), f(loadcase), f(any_pipe);
  }
};

// A named group of branches for collective editing (a fixed substructure).
struct TGroup {
  TGroup() = default;
  // In use, that name, no branches.
  explicit TGroup(std::string_view group_name) { name = group_name; }
  std::int32_t deleted = 0;
  CText<40> name;
  std::vector<std::int32_t> members;  // branch indices

  // A group in use with an empty name and no members (the member list keeps its storage).
  void Reset() {
    deleted = 0;
    name.data()[0] = '\0';
    members.clear();
  }
};

using TSubstructure = TGroup;

// A pointwise time-history forcing function.
struct TForcingFunction {
  std::int32_t deleted = 0;
  CText<128> description;
  std::int32_t number = -1;  // the key by which functions are found and listed
  std::int32_t second = 0;  // 1: the values are moments, 0: forces
  std::vector<std::pair<double, double>> points;  // (value, time), as the job file stores them
};

// A seismic raft and the labels on it.
struct TSeismicRaft {
  std::uint8_t deleted = 0;  // non-zero when deleted
  std::int32_t number = 0;
  CText<48> description;
  std::array<double, 6> axes = Filled<6>(UnsetValue);  // local x and local y direction ratios
  std::vector<std::int32_t> labels;
};

}  // namespace vormdoc
