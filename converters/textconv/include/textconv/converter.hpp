// The free-format converter: builds from the card reader's reading of a free-format analysis input
// file (".INP", the job that the validator checks) a model of labels, branches, pipe pieces,
// fittings, special parts, load cases and label items,
// matches pipe sizes and materials against the component libraries, and writes the keyword file
// (".CNV") that the model editor imports. No Qt widgets: progress lines and the choice of
// materials reach the program through ConverterHost.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "libfiles/material.hpp"
#include "libfiles/pipe.hpp"
#include "textconv/keyword_file.hpp"
#include "textconv/options.hpp"

namespace inpcards {
struct Card;
struct Job;
struct Projection;
struct LoadcaseValues;
struct PointGroupUnits;
struct ReadResult;
}  // namespace inpcards

namespace textconv {

using cnv::kUnset;

class CFreeFormatConverter;

// What the conversion needs of the program around it.
class ConverterHost {
 public:
  virtual ~ConverterHost();
  // One progress or error line for the list.
  virtual void AddLine(const std::string& line) = 0;
  // Shows the choice of a library material for each density of the converter's candidate
  // table. True on OK with `chosen` holding a code (empty: none) for each density.
  virtual bool ChooseMaterials(const CFreeFormatConverter& converter, std::map<double, std::string>& chosen) = 0;
};

struct CConvLabel {
  std::string name;
  double x = kUnset, y = kUnset, z = kUnset;
  bool placed = false;
  int line = 0;  // the card that named it first
};

inline constexpr const char* kNotAssigned = "@@@@@@@@";

struct CConvProjection {
  double dx = 0, dy = 0, dz = 0;
  double weight = kUnset;   // weight per length as on the card
  double weight_step = 0;   // half a unit of the weight's last digit as written (its rounding)
  double value2 = 0;
  double od = kUnset;
  double thickness = kUnset;
  double value3 = kUnset;
  std::string pipeName = kNotAssigned;
  std::string schedule;
  bool special = false;
  int line = 0;  // its card
  // Values of the card that no keyword carries, as the reader reads them, with their units
  // (empty: none).
  std::string contents_text;   // contents mass per length (field 10), when not 0
  std::string corroded_text;   // corroded wall (field 8)
};

struct CConvBranch {
  int start = 0;
  int end = 0;
  std::vector<CConvProjection> pieces;
  int coldPull = 0;  // 1-based piece after which the cold pull lies; 0 none
  double density = kUnset;
  std::string material;
  std::string asme_class;  // the branch card's ASME III class as on the card (empty: none)
};

struct CConvRigid {
  int branch = 0, piece = 0;
  char kind = 'R';
  double length = 0, weight = 0, value2 = 0;
};

struct CConvBend {
  int branch = 0, piece = 0;
  std::string name, type;
  double radius = 0;
  std::string joints;  // a mitre's count of joints (card field 14); empty: not given
  std::string factor;  // a user bend's SIF of both planes (fields 14 and 15 alike); empty: none
};

struct CConvTee {
  std::string label, text;
  int line = 0;  // the card that gave it
};

struct CConvSpecial {
  CConvSpecial() { k.fill(kUnset); }
  std::array<double, 36> k;  // 6 x 6, row by row; the upper triangle is used
  double length = 0, weight = 0, value2 = 0;
};

struct CConvSpecialUse {
  int branch = 0, piece = 0, special = 0;
  std::array<double, 9> dir{};
  char sense = '+';
  int line = 0;  // the card that placed it
};

struct CConvLoadcase {
  std::string name, description;
};

struct CConvLoadcaseData {
  int branch = -1;
  // 0 name, 1 pressure, 2 allowable, 3 and 4 as on the card, 5 temperature from expansion,
  // 6 temperature from Young's modulus.
  std::array<std::string, 7> texts;
  double length1 = kUnset, length2 = kUnset, length3 = kUnset;
  double expansion = kUnset;
  double modulus = kUnset;
  int expansion_line = 0, modulus_line = 0;  // the cards that gave them
  std::string field12;  // card field 12 as on the card (LCDATA position 9)
  double ratio = kUnset;  // the modulus ratio (field 13) in force
  int ratio_line = 0;
  bool repeated = false;  // gives the case what the data before it has: no LCDATA line
};

struct CConvLabelItem {
  std::string label, values;
  int line = 0;
};

struct CConvUserPipe {
  double od = 0;
  std::string name;
  std::vector<std::pair<std::string, double>> schedules;  // name, thickness
};

// A unit slot of the "UNITS" cards of kinds 2, 4 and 5.
struct UnitSlot {
  std::string current;   // the keyword file's unit of the latest word
  double scale = 1;      // how many `current` make one of the word's (CM: 10 mm)
  std::string word;      // the word as on the card
  std::string declared;
  bool open = true;
};

// A unit word of a "UNITS" card, read with the validator's words and factors: the keyword file's
// unit ("mm", "m", "in", "ft", "N", "kg", "lb") and how many of it make one of the word's ("CM"
// 10 mm, "10" 100 ft, "KN" 1000 N, "KIP" 1000 lb); lower case as upper. Nothing for a word the
// validator does not know.
struct UnitWord {
  std::string unit;
  double scale = 1;
};
std::optional<UnitWord> LengthWord(const std::string& word);
std::optional<UnitWord> ForceWord(const std::string& word);
// A stress unit of its own ("BAR", "MPA", "PSI", "KSI", ...): force and length of the area.
std::optional<std::pair<UnitWord, UnitWord>> StressWord(const std::string& word);

// The unit factor table: how many of `to` make one `from` (an empty source takes the target, a
// target "ft" becomes "in", equal units give 1); nothing for a pair outside the table.
std::optional<double> UnitFactor(std::string from, std::string to);
// (inch kind 0 | mm kind 1 | other 2, the number before the unit).
std::pair<int, double> ParseNominalSize(const std::string& text);
// Linear interpolation in the first interval xs[i] <= x <= xs[i+1]; nothing outside.
std::optional<double> Interpolate(const float* xs, const float* ys, double x, int n);
// "deg.C" <-> "deg.F"; nothing for any other pair.
std::optional<double> ConvertTemperature(double x, const std::string& to, const std::string& from);
// The temperature unit of a material's tables: "deg.C" (metric) or "deg.F".
std::string TemperatureUnit(const libfiles::CMaterial& m);
// Mean thermal strain from the ambient (in deg.C) to T (material units); -999999 outside.
double ExpansionStrain(const libfiles::CMaterial& m, double ambient, double t);
// Young's modulus at T in N/mm2; -999999 outside the table.
double ModulusAt(const libfiles::CMaterial& m, double t);

// The process-wide table of library materials, refilled by each conversion.
std::vector<libfiles::CMaterial>& MaterialTable();

class CFreeFormatConverter {
 public:
  // One conversion per object.
  CFreeFormatConverter(ConverterHost& host, const TextconvOptions& options);

  // Converts the input file into the keyword file. The keyword file is written only at the end
  // and only when the conversion found labels and no error that would make the editor refuse or
  // misread it; otherwise the list ends with "ERROR:" lines and no file of the output's name is
  // left. True when the keyword file was written.
  bool Convert(const std::string& input, const std::string& output);
  // The cards of a text in memory, read by the card reader without the validator's checks; the
  // keyword text (empty after an error; a text without labels gives the lines it has).
  std::string ConvertText(const std::string& input_text);

  // Candidate table of the material choice: density (kg/m3) -> library material codes.
  const std::map<double, std::vector<std::string>>& Candidates() const { return candidates_; }

  // The model, for tests.
  const std::vector<CConvLabel>& Labels() const { return labels_; }
  const std::vector<CConvBranch>& Branches() const { return branches_; }
  const std::vector<CConvLoadcaseData>& LoadcaseData() const { return lcdata_; }
  const std::vector<CConvUserPipe>& UserPipes() const { return user_pipes_; }
  bool Failed() const { return failed_; }
  // The input's values that the keyword file cannot carry, one line per branch and kind:
  // start label, end label, "contents" or "corroded", and the values as the reader reads them with
  // their units (distinct ones joined by ", "), separated by "|"; then one line per card that gives other values no
  // keyword carries: an empty field, the card's line number, what is not carried, and the card
  // as it stands in the input ("|12|the dead-weight direction Z of load case SEIS|1,WEIGHT,SEIS,Z").
  // Convert writes them to the output's name + ".notes".
  std::vector<std::string> LostValues() const;

  // The density of a pipe piece from its weight per length and its size (kg/m3).
  double ProjectionDensity(const CConvProjection& p);
  // How far the density may lie from the piece's for the weight as written: half a unit of the
  // weight's last digit over the steel area, never less than 0.1 kg/m3.
  double DensityTolerance(const CConvProjection& p);
  std::optional<double> TemperatureFromExpansion(double value, const std::string& code);
  std::optional<double> TemperatureFromModulus(double value, const std::string& code);

 private:
  void Finish();  // after the input: closing lines, completion and writing
  void LoadLibraries();
  // The model from the card reader's job, section by section; the reading's text gives the cards
  // as they stand, for the notes.
  void TakeJob(const inpcards::ReadResult& r);
  void TakeHeader(const inpcards::Job& j);
  void TakeSpecials(const inpcards::Job& j);
  void TakeBranches(const inpcards::Job& j);
  // Piece `piece` of branch `branch`; `last` for its last piece. `weight_step` is the rounding
  // of the pipe weight last written.
  void TakePiece(const inpcards::Job& j, int branch, int piece, bool last, const inpcards::Projection& q, double& weight_step);
  void TakeLoadcaseCard(int branch, const inpcards::LoadcaseValues& lv, std::map<std::string, std::array<int, 3>>& given_at);
  void TakeLabelItems(const inpcards::Job& j);
  void TakeDynamics(const inpcards::Job& j);
  // The design-code cards that the import reads in the keyword file: S and O (DCODES, DCODEO),
  // Q (CLASS1), R (DCODE) and the BS 806 cards M and N (DCODE806_SEC, _MSR, _MHS, _OCC).
  void TakeCodeCards(const inpcards::Job& j);
  void ProjectionUnits(const std::array<std::string, 10>& tokens);
  void LoadcaseUnits(const std::array<std::string, 9>& tokens);
  void PointUnits(char kind, const inpcards::PointGroupUnits& u);
  // The card of a line as the reader splits it and its field n as written, for the notes, which
  // quote a card as it stands.
  inpcards::Card CardAt(int line) const;
  std::string FieldText(int line, std::size_t n) const;
  void WriteDynamics();

  // Units.
  UnitSlot& Slot(char kind, int k);
  // Slot (kind, k) from a word of its units card, a length or a force; a stress word in a force
  // slot sets the length slot after it too. Declared units follow while open, when `follow`.
  void SetUnit(char kind, int k, const std::string& word, bool length, bool follow);
  void SetOutputUnits(const std::string& code);
  void WriteInputUnit(const char* quantity, char kind, int a, int b = 0);
  double F(char kind, int k);  // factor current -> declared; reports a pair outside the table
  double Factor(const std::string& from, const std::string& to);
  // Factor to `to` from the unit in which a slot's values are held once scaled (its declared
  // unit; feet are held as inches, as the keyword file declares them).
  double Held(char kind, int k, const std::string& to);

  // Completion, matching and writing.
  bool HasLabels();
  int FindOrAddLabel(const std::string& name);
  void ComputeLabelCoordinates();
  void CopySharedSpecials();
  void NormaliseTees();
  void WriteRigidFittings();
  void WriteBendFittings();
  void WriteSpecials();
  void TakeDeadWeightDirections();  // before the loadcases are written
  void WriteLoadcases();
  void WriteLabels();
  void WriteLabelItems(const std::string& label, const std::vector<CConvLabelItem>& items, const char* keyword,
                       bool close);
  void AssignPipeSizes();
  bool MatchPipeSize(CConvProjection& p);
  void AddUserPipe(double od, double thickness);
  void AssignUserPipeName(CConvProjection& p);
  void AssignMaterials();
  // The library materials whose density lies within `tolerance` of `density`, the closest first.
  std::vector<std::string> CandidateMaterials(double density, double tolerance);
  void DeduceTemperatures();
  // The LCDATA values of a record; the records that repeat the data in force marked.
  static std::string LcdataValues(const CConvLoadcaseData& r);
  void MarkRepeatedLoadcaseData();
  void WriteBranches();
  void WriteDesignCodeItems();

  void Note(const std::string& text);   // a line naming the current card
  void Lost(int line, const std::string& what);  // a value of card `line` that no keyword carries
  void NameLostLoadcaseValues();  // after the matching: expansions, moduli, weight directions
  void Error(const std::string& text);  // an error: no keyword file
  std::string AtLine() const;

  ConverterHost& host_;
  const TextconvOptions& options_;
  cnv::KeywordWriter out_;
  bool failed_ = false;
  int line_no_ = 0;
  const inpcards::ReadResult* read_ = nullptr;  // while the job is taken
  std::set<int> factor_reported_;

  // The input's lines, for the notes; what they give that no keyword carries.
  std::vector<std::string> input_lines_;
  std::vector<std::pair<int, std::string>> lost_;
  // The dead weight's and the contents' directions: the cards "1,WEIGHT" and "1,2UDL" per load
  // case (name, direction, line; an empty name for the job's default).
  struct Direction {
    std::string loadcase, direction;
    int line = 0;
  };
  std::vector<Direction> weight_dirs_, udl_dirs_;
  // A case's own dead-weight direction that its LOADCASE line can carry: given by its axis, with
  // no contents direction of its own, in a job with no contents, whose direction then acts on
  // nothing.
  bool CarriesDeadWeightDirection(const Direction* weight, const Direction* contents) const;
  bool contents_given_ = false;  // a piece card gives a contents mass other than 0

  // Dynamics and design-code state.
  bool spectrum_open_ = false, pointwise_open_ = false, damping_open_ = false, dynamics_written_ = false;
  int spectrum_count_ = 0;
  bool dyn_wanted_ = false;
  int dyn_int1_ = -1, dyn_int2_ = -1;
  std::string dyn_type_, dyn_comb_;
  double dyn_real_ = kUnset;
  std::vector<std::string> items_o_, items_s_;
  std::vector<std::string> class1_, dcode_, bs806_occ_;
  std::string bs806_sec_;
  std::string design_code_;  // as the options card gives it
  int edition_year_ = 0;     // its edition's year, 0 when not given
  // The design codes whose checks take the load cases' modulus ratio, which the editor writes
  // itself: the material's modulus at the ambient over that at the case's temperature.
  bool RatioWritten() const { return design_code_ == "13480" || (design_code_ == "31.3" && edition_year_ > 1998); }
  std::array<std::vector<std::string>, 2> bs806_lists_;  // stress ranges, hot stresses

  // Model.
  std::vector<CConvLabel> labels_;
  std::vector<CConvBranch> branches_;
  std::vector<CConvRigid> rigids_;
  std::vector<CConvBend> bends_;
  std::vector<CConvTee> tees_;
  std::vector<CConvSpecial> specials_;
  std::vector<CConvSpecialUse> uses_;
  std::vector<CConvLoadcase> loadcases_;
  std::vector<CConvLoadcaseData> lcdata_;
  std::vector<CConvLabelItem> anchors_, forces_, supports_;

  // Units and libraries.
  std::map<std::pair<char, int>, UnitSlot> slots_;
  bool bar_ = false;
  libfiles::PipeSizeTable user_sizes_, system_sizes_;
  std::vector<CConvUserPipe> user_pipes_;
  std::map<double, std::vector<std::string>> candidates_;
};

}  // namespace textconv
