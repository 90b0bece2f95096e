// The fixed blocks that the job file stores whole: the current editing state, the analysis and
// dynamics parameters, the hanger design block, the code-compliance records that the code data
// block holds, the time-history import settings and the support friction parameters.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "vormdoc/fitting_records.hpp"
#include "vormdoc/record_io.hpp"

namespace vormdoc {

// Input quantities of the current state's unit texts, in stored order.
enum InputQuantity {
  kUnitTemperature, kUnitSpecialFlexibility, kUnitProjectionLength, kUnitBendRadius, kUnitDiameterThickness,
  kUnitWeight, kUnitYoungsModulus, kUnitAllowableStress, kUnitAnchorDisplacement, kUnitPointForce,
  kUnitSupportSpringRate, kUnitSupportDisplacement, kUnitPressure, kUnitDensity, kUnitTimeHistoryForce,
  kUnitTimeHistoryMoment, kUnitRaftMovement, kUnitResponseSpectra, kInputQuantities
};

// The current editing position and the input units of the job (808 bytes).
struct TCurrentState {
  static constexpr std::size_t kSize = 808;
  std::int32_t point = -1;
  std::int32_t pipe = -1;
  std::int32_t branch = -1;
  std::int32_t near_end = -1;
  std::int32_t far_end = -1;
  std::array<double, 3> current{UnsetValue, UnsetValue, UnsetValue};
  std::array<double, 3> previous{UnsetValue, UnsetValue, UnsetValue};
  std::int32_t branch_data = -1;
  std::int32_t pipe_data = -1;  // new pipes take it
  std::int32_t loadcase_data = -1;
  std::array<CText<12>, kInputQuantities> units{};
  Carried<24> reserved1;
  std::int32_t value = 1;
  Carried<4> reserved2;
  CText<40> last_flange;  // description last chosen in a flange or valve dialog
  CText<40> last_valve;
  double split_length = 0.0;
  std::int32_t thermal_data = -1;
  std::array<std::int32_t, 97> reserved = Filled<97>(std::int32_t{-1});

  template <class F>
  void fields(F& f) {
    f(point), f(pipe), f(branch), f(near_end), f(far_end), f(current), f(previous), f(branch_data), f(pipe_data),
        f(loadcase_data), f(units), f(reserved1), f(value), f(reserved2), f(last_flange), f(last_valve),
        f(split_length), f(thermal_data), f(reserved);
  }
};

// What the analysis input file's option cards carry (2,209 bytes).
struct TAnalysisParams {
  static constexpr std::size_t kSize = 2209;
  std::int32_t statics = 1;
  std::int32_t dynamics = 0;
  std::int32_t reserved0 = 0;
  std::int32_t appendix_h = 0;  // BS 806 Appendix H at tees
  std::int32_t design_code = 0;
  std::int32_t code_year = -1;  // edition slot
  std::int32_t output_units = -1;
  double ambient = UnsetValue;
  CText<500> model_name;
  CText<32> calculation_id;
  std::array<CText<73>, 5> comments{};
  CText<252> text;
  double poisson = 0.3;
  std::int32_t value = 0;  // non-zero enables the support friction command
  std::int32_t contents_for_fittings = 0;
  std::array<std::int32_t, 252> reserved{};

  template <class F>
  void fields(F& f) {
    f(statics), f(dynamics), f(reserved0), f(appendix_h), f(design_code), f(code_year), f(output_units), f(ambient),
        f(model_name), f(calculation_id), f(comments), f(text), f(poisson), f(value), f(contents_for_fittings),
        f(reserved);
  }
};

// The dynamic analysis parameters (105 bytes).
struct TDynamicsParams {
  static constexpr std::size_t kSize = 105;
  CText<9> loadcase;  // whose pressure, modulus and constraints the dynamic analysis uses
  std::int32_t type = 0;  // 0 none, 1 response spectra, 2 multiple response spectra, 3 time history
  std::int32_t masters_given = 0;
  std::int32_t masters = 0;
  std::int32_t frequency_limit = 0;  // 1 number of frequencies, 2 upper limit in Hz
  std::int32_t frequency_value = 0;
  std::int32_t modal_output = 0;
  std::int32_t combine_rigids = 1;
  std::int32_t mode_combination = 2;  // 0 ten percent, 1 grouping, 2 SRSS
  double zpa_cutoff = 33.0;           // Hz
  std::int32_t directional_combination = 1;  // 0 absolute sum, 1 SRSS
  double start_time = UnsetValue;
  double stop_time = UnsetValue;
  double time_step = UnsetValue;
  std::int32_t summary_only = 0;
  double newmark_beta = UnsetValue;
  std::int32_t live_mass = 1;
  Carried<12> reserved;

  template <class F>
  void fields(F& f) {
    f(loadcase), f(type), f(masters_given), f(masters), f(frequency_limit), f(frequency_value), f(modal_output),
        f(combine_rigids), f(mode_combination), f(zpa_cutoff), f(directional_combination), f(start_time),
        f(stop_time), f(time_step), f(summary_only), f(newmark_beta), f(live_mass), f(reserved);
  }
};

// The loadcase roles for automatic hanger selection (412 bytes): 0 "Not Used", 1 "Weight",
// 2 "Thermal", 3 "Operational".
struct THangerDesign {
  static constexpr std::size_t kSize = 412;
  std::int32_t defined = 0;
  Carried<4> reserved1;
  std::array<std::int32_t, 100> roles{};
  Carried<4> reserved2;

  template <class F>
  void fields(F& f) {
    f(defined), f(reserved1), f(roles), f(reserved2);
  }
};

inline constexpr std::size_t kCodeDataSize = 32768;
using CodeDataBlock = std::array<unsigned char, kCodeDataSize>;

// One loadcase combination of the B31 family and BS 3351 (76 bytes).
struct TLoadcaseCombination {
  CText<12> sustained;
  CText<12> occasional;
  CText<12> thermal;
  CText<12> support_movement;
  double stress_scale = UnsetValue;
  double reduction_f = UnsetValue;
  std::int32_t dynamic_occasional = 0;
  double sif_multiplier = UnsetValue;

  template <class F>
  void fields(F& f) {
    f(sustained), f(occasional), f(thermal), f(support_movement), f(stress_scale), f(reduction_f),
        f(dynamic_occasional), f(sif_multiplier);
  }
};

// ASME B31.3 para. 302.3.6 (a): the sustained and occasional stresses together are allowed 1.33 Sh.
// The B31.3 combination window shows the factor on every row that combines a sustained case with
// an occasional static or dynamic case, and the input carries it for such a row; it is not stored.
inline constexpr double kB313OccasionalStressFactor = 1.33;
inline bool B313TakesOccasionalFactor(bool sustained, bool occasional_static, bool dynamic) {
  return sustained && (occasional_static || dynamic);
}
inline bool B313TakesOccasionalFactor(const TLoadcaseCombination& c) {
  return B313TakesOccasionalFactor(!c.sustained.empty(), !c.occasional.empty(), c.dynamic_occasional >= 1);
}

// The code data of ASME B31.1, B31.3, B31.4 and BS 3351 (7,604 bytes).
struct TLoadcaseCombinations {
  static constexpr std::size_t kSize = 7604;
  std::int32_t count = 0;
  std::array<TLoadcaseCombination, 100> entries{};

  template <class F>
  void fields(F& f) {
    f(count), f(entries);
  }
};

// An ASME III Class 1 line (168 bytes).
struct TClass1Line {
  std::int32_t cycles = 0;
  std::int32_t level = 0;
  std::array<std::int32_t, 10> conditions = Filled<10>(std::int32_t{-1});  // -1 row not in use
  std::array<CText<12>, 10> loadcases{};

  template <class F>
  void fields(F& f) {
    f(cycles), f(level), f(conditions), f(loadcases);
  }
};

// An ASME III Class 2/3 combination (56 bytes).
struct TClass23Combination {
  CText<12> sustained;
  CText<12> occasional;
  CText<12> thermal;
  CText<12> support_movement;
  std::int32_t dynamic_occasional = 0;
  std::int32_t service_level = 0;  // 0 A .. 3 D; -1 not given

  template <class F>
  void fields(F& f) {
    f(sustained), f(occasional), f(thermal), f(support_movement), f(dynamic_occasional), f(service_level);
  }
};

// The code data of ASME Section III (11,208 bytes).
struct TAsme3Data {
  static constexpr std::size_t kSize = 11208;
  std::int32_t class1_count = 0;
  std::array<TClass1Line, 50> class1{};
  std::int32_t class23_count = 0;
  std::array<TClass23Combination, 50> class23{};

  template <class F>
  void fields(F& f) {
    f(class1_count), f(class1), f(class23_count), f(class23);
  }
};

// One load of an EN 13480 combination (32 bytes). Kinds: 0 none, 1 sustained, 2 thermal,
// 3 dynamic alternating, 4 dynamic occasional, 5 static occasional, 6 support movement.
struct TEN13480Load {
  CText<16> loadcase;
  std::int32_t dynamic_case = 0;
  std::int32_t kind = 0;
  double stress_scale = UnsetValue;

  template <class F>
  void fields(F& f) {
    f(loadcase), f(dynamic_case), f(kind), f(stress_scale);
  }
};

// One EN 13480 combination (332 bytes).
struct TEN13480Data {
  static constexpr std::size_t kSize = 332;
  double reduction = 0.0;
  std::int32_t count = 0;
  std::array<TEN13480Load, 10> loads{};

  template <class F>
  void fields(F& f) {
    f(reduction), f(count), f(loads);
  }
};

// The code data of BS EN 13480 (16,612 bytes; the full-SIFs flag at 16,608).
struct TEN13480Block {
  static constexpr std::size_t kSize = 16612;
  std::int32_t count = 0;
  std::array<TEN13480Data, 50> combinations{};
  std::int32_t pressure_as_expansion = 1;
  std::int32_t full_sifs = 0;  // "Use full SIFs as sustained stress indices"

  template <class F>
  void fields(F& f) {
    f(count), f(combinations), f(pressure_as_expansion), f(full_sifs);
  }
};

// An occasional loading combination of BS 806 (140 bytes); a row is free when its name is empty.
struct TBS806Occasional {
  CText<12> sustained;
  double stress_factor = UnsetValue;
  std::array<CText<12>, 10> loads{};  // static occasional loadcases and "Dyn " loads

  template <class F>
  void fields(F& f) {
    f(sustained), f(stress_factor), f(loads);
  }
};

// The code data of BS 806 (8,236 bytes): names in 12-character slots, empty when free.
struct TBS806Table {
  static constexpr std::size_t kSize = 8236;
  static constexpr int kRanges = 50;
  static constexpr int kOccasional = 50;
  std::int32_t sectionalised = 0;  // 1 yes, 0 no
  CText<12> sustained;
  CText<12> non_intensified;
  std::array<CText<12>, kRanges> max_range{};
  std::array<CText<12>, kRanges> hot_stress{};
  Carried<4> reserved;
  std::int32_t occasional_count = 0;
  std::array<TBS806Occasional, kOccasional> occasional{};

  TBS806Table() { Clear(); }
  // Empties every name and occasional row and sets the row count to 0; the sectionalised switch
  // and the reserved word stay.
  void Clear();

  template <class F>
  void fields(F& f) {
    f(sectionalised), f(sustained), f(non_intensified), f(max_range), f(hot_stress), f(reserved),
        f(occasional_count), f(occasional);
  }
};

// Settings of the time-history function import.
struct TTimeHistoryImport {
  std::string folder = "Undefined";
  std::int32_t single_file = 1;        // 1: all functions from "FUNCTIONS.CSV"
  std::int32_t add_definitions = 1;    // add load definitions if not present
  std::int32_t delete_functions = 0;   // delete existing forcing functions
  std::int32_t delete_definitions = 0; // delete load definitions unless referenced

  // The text's length plus one, the text and a NUL, the four flags.
  void Write(rt::ByteWriter& w) const;
  // The same back: a length outside 1 to the bytes left, or a text without its NUL, throws
  // rt::FormatError (a damaged job file); the folder is the text up to the NUL.
  void Read(rt::ByteReader& r);
  bool operator==(const TTimeHistoryImport&) const = default;
};
// The record under the name of the time history file management's settings.
using TTimeHistoryFileSettings = TTimeHistoryImport;

// The support friction parameters (4,413 bytes); the first byte says the block was stored.
struct TFrictionParams {
  static constexpr std::size_t kSize = 4413;
  std::uint8_t stored = 0;
  std::int32_t variation = 10;  // allowable variation for convergence, percent
  std::int32_t reserved = 0;
  std::int32_t approach = 1;    // 0 switch fully, 1 new magnitude and mid-point direction, 2 means
  std::array<std::int32_t, 100> statuses{};
  Carried<4000> further;

  template <class F>
  void fields(F& f) {
    f(stored), f(variation), f(reserved), f(approach), f(statuses), f(further);
  }
};

}  // namespace vormdoc
