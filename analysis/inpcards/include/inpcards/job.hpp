// An analysis input file as read: every section with the values its cards give, blank fields
// filled from the values remembered for them. Each card is read in the units of the "UNITS"
// card in force where it stands; the values of the pieces and load cases are held in the model
// file's units of their branch (`Branch::proj_units`, `case_units`: per quantity the first unit
// the file gives), to which a card under another units card is scaled, so that a remembered
// value keeps the value it was read as.
// Numbers that were not given are kUnset; texts that were not given are empty.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inpcards/cards.hpp"

namespace inpcards {

using Vec3 = std::array<double, 3>;
inline constexpr Vec3 kUnset3{kUnset, kUnset, kUnset};

// ---- Section 1: titles, options, units, weight directions.

struct DynamicsOptions {
  bool on = false;
  int masters = -1;            // field 2; -1 not given
  int frequencies = -1;        // field 3 as written (mode and verbose offsets included)
  bool spectra = false;        // field 4
  std::string method;          // field 5: "", "TEN%", "GROUP", "ABS", "ABSTEN%", "ABSGROUP"
  bool time_history = false;   // field 6
  double start = kUnset, stop = kUnset, step = kUnset, beta = kUnset;  // fields 7 to 10
  bool summary = false;        // field 11
  double zpa = kUnset;         // field 12
  bool live_mass = false;      // field 13 ("998")
  int line = 0;
};

struct WeightDirection {
  std::string loadcase;        // empty: all load cases
  std::string text;            // "-Y" and the like, or empty
  Vec3 c = kUnset3;            // components, when given
  int line = 0;
};

struct Header {
  std::string calc_id;
  std::array<std::string, 5> comments;
  std::array<int, 5> comment_lines{};   // their cards' lines; 0 for a title card not given
  bool statics = false;
  std::string code;            // "31.1", "31.3", "31.4", "ASM3", "BS806", "BS7159", "BS3351", "8010", "13480" or ""
  std::string edition;         // the edition's year as written, or ""
  bool self_weight = false, second_load = false, hanger = false;
  int iterations = 0;          // field 7 of the options card; 0 not given
  DynamicsOptions dyn;
  std::string output_units;    // "KGM", "NM" or "LBFT"
  double poisson = kUnset;
  std::vector<WeightDirection> weight, live;
  int options_line = 0, units_line = 0;
};

// ---- Section 2: special parts and flexible nozzles.

struct SpecialGroup {
  int line = 0;                // line of its first card
  std::string flex_length, flex_force;  // "2,UNITS" tokens in force
  std::array<double, 21> terms;         // upper triangle, row by row, as written
  int branch = 0, position = 0;         // branch sequence number and projection position
  std::array<double, 9> axes;
  char sense = '+';
  SpecialGroup() { terms.fill(kUnset); axes.fill(kUnset); }
};

// ---- Sections 3 to 6: geometry.

// "4,UNITS": projection length, bend radius, diameter, thickness, then the weight per length
// pairs (force, length) of the mass, the contents mass and (dynamics) the rotary inertia.
using ProjectionUnits = std::array<std::string, 10>;
// "5,UNITS": expansion length and per-length, pressure pair, modulus pair, stress pair, cold pull.
using LoadcaseUnits = std::array<std::string, 9>;

// Fields 12 to 21 of a projection card as written (SIFs and flexibility factors).
using SifValues = std::array<double, 10>;

struct Projection {
  int line = 0;
  // Index of the card's fields 12 to 21 in Job::sifs; 0 (a set of values not given) when the
  // card writes none of them, as most do.
  std::uint32_t sif = 0;
  Vec3 v{0, 0, 0};
  std::string code;            // end code, upper case
  double bend_radius = kUnset;
  // Section and masses in force for this projection (blank fields take the remembered values).
  double od = kUnset, thick = kUnset, corroded = kUnset;
  double mass = kUnset, contents = kUnset, rotary = kUnset;
};

// Values of one load case on one branch, fields 2 to 15 of its "5" card (blank fields with a
// memory take the value last written for the load case; the others are kUnset).
struct LoadcaseValues {
  std::string name;
  int line = 0;                // the card's line; 0 when the branch has no card for the case
  std::array<double, 14> v;    // [0] expansion ... [13] field 15
  LoadcaseValues() { v.fill(kUnset); }
};

// Index of each field in LoadcaseValues::v.
enum LoadcaseField {
  kExpansion = 0, kPressure, kModulus, kAllowable, kWeightFactor, kContentsFactor,
  kColdX, kColdY, kColdZ, kShear, kField12, kRatio, kField14, kField15
};

// Branches share what most of them have alike: the units in force (one set until the next
// "UNITS" card) and the load case values (the same for every branch between two "5" cards).
template <class T>
using Shared = std::shared_ptr<const T>;
const Shared<ProjectionUnits>& no_projection_units();
const Shared<LoadcaseUnits>& no_loadcase_units();
const Shared<std::vector<LoadcaseValues>>& no_loadcases();

struct Branch {
  int line = 0;
  int number = 0;
  std::string start, end;
  Vec3 g1 = kUnset3, g2 = kUnset3;    // co-ordinates when given, in the branch's projection length unit
  int asme_class = -1;
  std::vector<Projection> pieces;
  // The units of the branch's values: the model file's as they stand at its first projection
  // (load case) card; blank before the first units card of the kind.
  Shared<ProjectionUnits> proj_units = no_projection_units();
  Shared<LoadcaseUnits> case_units = no_loadcase_units();
  // One per load case of the job, in job order (after reading; never null).
  Shared<std::vector<LoadcaseValues>> cases = no_loadcases();
  int cold_pull = 0;                  // "6" card; 0 none
  int cold_pull_line = 0;
};

// ---- Sections 7, 8, 9.

struct PointValues {           // "7" anchor movement or "8" point force
  int line = 0;
  int units = -1;              // the units card in force (index into its kind's list); -1 none
  std::string label, loadcase;
  std::array<double, 6> v;
  PointValues() { v.fill(kUnset); }
};

struct ConstraintCase {
  std::string loadcase;        // empty: every load case
  double flex = kUnset, defl = kUnset, third = kUnset;  // fields 9, 10 and 11 as written
  int line = 0;
  int units = -1;              // the "9,UNITS" card in force (index into Job::constraint_units)
};

struct Constraint {
  int line = 0;
  std::string label;
  std::string type;            // "T", "R", "U", "RU", "L", "RL"
  std::string direction;       // "X", "Y", "Z", "-X", "-Y", "-Z" or empty
  Vec3 ratios = kUnset3;
  std::vector<ConstraintCase> cases;
};

struct PointGroupUnits { std::array<std::string, 3> t; int line = 0; };

// ---- Dynamics.

struct SrsCase {
  int line = 0;
  std::string kind;            // "USER", "NEWMARK", "HOUSNER" or ""
  std::string direction;
  Vec3 ratios = kUnset3;
  double acceleration = kUnset, soil = kUnset, damping = kUnset;
  int spectrum = -1;
};

struct PointTable {            // user or multiple-response spectrum, damping function
  int line = 0;
  int number = 0, kind = 0, count = 0;
  std::string unit;
  bool log1 = false, log2 = false;
  std::vector<std::array<double, 2>> points;
};

struct Raft {
  int line = 0;
  int number = 0;
  std::array<double, 6> axes;
  std::vector<std::string> labels;
  Raft() { axes.fill(kUnset); }
};

struct Earthquake {
  int line = 0;
  int number = 0, raft = 0;
  std::array<int, 3> spectra{0, 0, 0};
  Vec3 factors = kUnset3, movements = kUnset3;
};

struct TimeHistoryLoad {
  int line = 0;
  std::string label;
  int function = 0;
  bool moment = false;
  double shift = kUnset, scale = kUnset;
  std::string direction;
  Vec3 cosines = kUnset3;
};

struct TrigFunction {
  int line = 0;
  int number = 0;
  struct Term { bool sine = true; double amplitude = 0, frequency = 0, phase = 0; };
  std::vector<Term> terms;
};

struct Dynamics {
  std::vector<SrsCase> cases;
  std::vector<PointTable> spectra;        // "C" user spectra and "C0" spectra
  std::vector<std::array<int, 3>> combinations;
  std::string raft_unit;                  // "B2,UNITS"
  std::vector<Raft> rafts;
  std::vector<Earthquake> earthquakes;
  std::vector<TimeHistoryLoad> loads;
  std::vector<TrigFunction> trig;
  std::vector<PointTable> pointwise;      // "G" functions
  std::array<std::string, 3> force_units;   // "F,UNITS" / "G,UNITS"
  PointTable damping;                     // "H"; line 0 when absent
};

// ---- Code compliance.

struct B31Combination {        // "S" and "O" cards
  int line = 0;
  char tag = 'S';
  std::string sus, occ, therm, move;
  double scale = kUnset, cyclic = kUnset, sifmul = kUnset;
  int dynamic = 0;
};

struct En13480Combination {    // "U" cards
  int line = 0;
  double reduction = kUnset;
  struct Item { char type = '?'; std::string loadcase; int dynamic = 0; double k = kUnset; };
  std::vector<Item> items;
  bool full_sifs = false;
};

struct Class1Loading {         // "Q" cards
  int line = 0;
  int cycles = 0;
  char level = ' ';
  std::vector<std::pair<char, std::string>> loadsets;
};

struct Class23Combination {    // "R" cards
  int line = 0;
  std::string sus, occ, therm, move;
  int dynamic = 0;
  char level = ' ';
};

struct Bs806Data {             // "M" and "N,S" cards
  bool present = false;
  int line = 0;
  bool have_params = false, sectionalised = false;
  std::string sus, nidw;
  std::vector<std::string> stress_ranges, hot_stresses;
  struct Occasional {
    int line = 0;
    std::string sus;
    double factor = kUnset;
    std::vector<std::string> loads;   // static occasional load cases
    std::vector<int> dynamic;         // dynamic case numbers
  };
  std::vector<Occasional> occasional;
};

struct CodeData {
  std::vector<B31Combination> b31;
  std::vector<En13480Combination> en13480;
  std::vector<Class1Loading> class1;
  std::vector<Class23Combination> class23;
  Bs806Data bs806;
};

// ---- The whole file.

struct Job {
  Header header;
  std::vector<SpecialGroup> specials;
  std::vector<Branch> branches;
  std::vector<SifValues> sifs{SifValues{kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset}};  // Projection::sif
  std::vector<std::string> loadcases;       // names in order of first appearance on "5" cards
  // The units cards of the sections 7, 8 and 9, each in file order (a card with a blank token
  // keeps the one before it); each card is read in the units in force where it stands.
  std::vector<PointGroupUnits> movement_units;    // "7,UNITS"
  std::vector<PointValues> movements;
  std::vector<PointGroupUnits> force_units;       // "8,UNITS"
  std::vector<PointValues> forces;
  std::vector<PointGroupUnits> constraint_units;  // "9,UNITS"
  std::vector<Constraint> constraints;
  Dynamics dynamics;
  CodeData code;
  bool closed = false;                      // the closing "*" was read
  int closing_line = 0;                     // its line
  int lines = 0;
};

}  // namespace inpcards
