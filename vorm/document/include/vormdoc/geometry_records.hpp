// The pipework records: points, pipes, branches, labels, branch data and pipe data. Records
// refer to each other by container index, -1 for none; reals not entered hold UnsetValue.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "vormdoc/record_io.hpp"

namespace vormdoc {

// A point of the model where pipes meet (68 bytes).
struct TVormPoint {
  static constexpr std::size_t kSize = 68;
  double x = 0.0, y = 0.0, z = 0.0;
  std::array<std::int32_t, 4> pipes{-1, -1, -1, -1};  // pipes ending here; -1 a free slot
  CText<16> bend;                                      // bend definition name; empty: no bend
  std::int32_t cold_pull = -1;
  std::int32_t sif_marker = -1;
  std::int32_t note = -1;

  TVormPoint() = default;
  TVormPoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  // At most 15 characters; an empty text: no bend at the point.
  void SetBendName(std::string_view text) { bend.assign(text); }

  template <class F>
  void fields(F& f) {
    f(x), f(y), f(z), f(pipes), f(bend), f(cold_pull), f(sif_marker), f(note);
  }
};

// Whether a pipe along (dx, dy, dz) has a length: pipes shorter than this count as of no length
// (the model check's measure, in the job's projection unit).
inline constexpr double kShortestPipe = 5e-5;
bool HasLength(double dx, double dy, double dz);

// A straight pipe between two points with the four fitting slots (32 bytes).
struct TPipe {
  static constexpr std::size_t kSize = 32;
  std::int32_t start = -1;
  std::int32_t end = -1;
  std::int32_t pipe_data = -1;
  std::int32_t fitting = -1;       // flange or valve (TFittingKey)
  std::int32_t reducer = -1;
  std::int32_t special = -1;       // special-part data (CSpecialData)
  std::int32_t rigid = -1;
  std::int32_t branch = -1;

  TPipe() = default;
  TPipe(std::int32_t s, std::int32_t e) : start(s), end(e) {}

  template <class F>
  void fields(F& f) {
    f(start), f(end), f(pipe_data), f(fitting), f(reducer), f(special), f(rigid), f(branch);
  }
};

// A branch: a chain of pipes between two end points (56 bytes).
struct CBranch {
  static constexpr std::size_t kSize = 56;
  std::int32_t start = -1;
  std::int32_t end = -1;
  std::int32_t branch_data = -1;
  std::int32_t loadcase_data = -1;
  std::int32_t thermal_data = -1;
  std::int32_t number = -1;  // the number shown to the user
  std::array<std::int32_t, 8> reserved = Filled<8>(std::int32_t{-1});

  template <class F>
  void fields(F& f) {
    f(start), f(end), f(branch_data), f(loadcase_data), f(thermal_data), f(number), f(reserved);
  }
};

// A named label at a point with the point attachments (61 bytes; the name at 4, the support at 13).
struct TBranchEndLabel {
  static constexpr std::size_t kSize = 61;
  std::int32_t point = -1;
  CText<9> name;  // at most 8 characters
  std::int32_t support = -1;
  std::int32_t tee = -1;
  std::int32_t nozzle = -1;
  std::int32_t point_force = -1;
  std::int32_t anchor_disp = -1;
  std::int32_t selection_point = -1;
  std::int32_t freed_anchor = 0;  // 1: freed for automatic hanger selection
  std::int32_t text_angle = 30;   // text position of the label, degrees
  std::int32_t text_offset = 0;   // text position of the label, second value
  std::array<std::int32_t, 3> reserved{-1, -1, -1};

  // Puts the text position back to its defaults.
  void ResetTextPosition() {
    text_angle = 30;
    text_offset = 0;
  }

  template <class F>
  void fields(F& f) {
    f(point), f(name), f(support), f(tee), f(nozzle), f(point_force), f(anchor_disp), f(selection_point),
        f(freed_anchor), f(text_angle), f(text_offset), f(reserved);
  }
};

// Material and coverings of a branch's pipes, and the ASME III branch values (172 bytes).
struct CBranchData {
  static constexpr std::size_t kSize = 172;
  CText<12> material;
  double contents_density = UnsetValue;
  double cladding_thickness = UnsetValue;
  double cladding_density = UnsetValue;
  double insulation_thickness = UnsetValue;
  double insulation_density = UnsetValue;
  double liner_thickness = UnsetValue;
  double liner_density = UnsetValue;
  double yield_stress = UnsetValue;
  double tensile_strength = UnsetValue;
  double allowable_intensity = UnsetValue;
  std::array<double, 5> reserved_values = Filled<5>(UnsetValue);
  std::int32_t asme3_class = 0;  // 1 NB, 2 NC, 3 ND; 0 under other codes
  std::int32_t ovality = -1;     // 1 criterion "A", 2 criterion "B"
  std::array<std::int32_t, 8> reserved = Filled<8>(std::int32_t{-1});

  template <class F>
  void fields(F& f) {
    f(material), f(contents_density), f(cladding_thickness), f(cladding_density), f(insulation_thickness),
        f(insulation_density), f(liner_thickness), f(liner_density), f(yield_stress), f(tensile_strength),
        f(allowable_intensity), f(reserved_values), f(asme3_class), f(ovality), f(reserved);
  }
};

// Pipe size and fabrication values of a run of pipes (112 bytes). The three texts take up to 16
// characters each; a 16-character text fills its field without a terminator.
struct CPipeData {
  static constexpr std::size_t kSize = 112;
  CText<16> nominal;
  CText<16> schedule;
  CText<16> rating;
  double corrosion = UnsetValue;
  double reserved_value = UnsetValue;
  double tolerance = UnsetValue;  // manufacturer's tolerance, percent
  double out_of_round = UnsetValue;
  std::array<double, 4> reserved = Filled<4>(UnsetValue);

  CPipeData() = default;
  CPipeData(std::string_view nominal_, std::string_view schedule_, std::string_view rating_, double corrosion_,
            double tolerance_, double out_of_round_)
      : corrosion(corrosion_), tolerance(tolerance_), out_of_round(out_of_round_) {
    nominal.assign_field(nominal_);
    schedule.assign_field(schedule_);
    rating.assign_field(rating_);
  }

  template <class F>
  void fields(F& f) {
    f(nominal), f(schedule), f(rating), f(corrosion), f(reserved_value), f(tolerance), f(out_of_round), f(reserved);
  }
};

}  // namespace vormdoc
