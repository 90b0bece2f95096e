// The conversion driver and the converter's model of the input: built from the card reader's job,
// the reading that the validator checks, so that what `free` takes as one model converts as one.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "free/validate.hpp"
#include "inpcards/reader.hpp"
#include "inpcards/units.hpp"
#include "rt/system.hpp"
#include "textconv/converter.hpp"
#include "uilib/text.hpp"

namespace textconv {

ConverterHost::~ConverterHost() = default;

namespace {

// Leading digits with an optional sign; none give 0.
int IntValue(const std::string& s) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > 2147483647LL) v = 2147483647LL;
  }
  return static_cast<int>(neg ? -v : v);
}

bool Given(double v) { return inpcards::is_given(v); }
double Scaled(double v, double f) { return Given(v) ? v * f : kUnset; }

bool IsBendType(const std::string& s) {
  return s == "E" || s == "E1" || s == "E2" || s == "M" || s == "M1" || s == "M2" || s == "IB";
}
bool IsMitre(const std::string& s) { return s == "M" || s == "M1" || s == "M2"; }

// Half a unit of the last digit of a number as written ("28.264" 0.0005, "2.8E+01" 0.5).
double HalfLastDigit(const std::string& s) {
  const std::size_t e = s.find_first_of("eE");
  const std::string mantissa = s.substr(0, e);
  const std::size_t point = mantissa.find('.');
  int decimals = 0;
  if (point != std::string::npos)
    for (std::size_t i = point + 1; i < mantissa.size() && mantissa[i] >= '0' && mantissa[i] <= '9'; ++i) ++decimals;
  const int exponent = e == std::string::npos ? 0 : IntValue(s.substr(e + 1));
  return 0.5 * std::pow(10.0, exponent - decimals);
}

// "18.64 kg/m" of a value and its unit words (either may be empty).
std::string WithUnit(const std::string& value, const std::string& unit, const std::string& per) {
  std::string u = unit;
  if (!per.empty()) u += (u.empty() ? "per " : "/") + per;
  return u.empty() ? value : value + " " + u;
}

// A slot's unit as the notes name it: the keyword file's unit, or the card's word for a multiple
// of it ("cm").
std::string Shown(const UnitSlot& s) { return s.scale == 1 ? s.current : s.word; }

// A number the reader read, in the keyword file's form: as given (12 digits) or scaled by a
// unit factor (7 digits); empty when not given.
std::string Number(double v, double factor) {
  if (!Given(v)) return {};
  return factor == 1 ? cnv::Real12(v) : cnv::Real7(v * factor);
}

// A service level as the import reads it (the reader's capital; empty when not given).
std::string Level(char level) { return level == ' ' ? std::string() : std::string(1, level); }

// A load case name as the validator holds it in the model file.
std::string CaseName(const std::string& name) { return freeval::model_loadcase_name(name); }

}  // namespace

CFreeFormatConverter::CFreeFormatConverter(ConverterHost& host, const TextconvOptions& options)
    : host_(host), options_(options) {}

std::string CFreeFormatConverter::AtLine() const {
  return line_no_ > 0 ? " (line " + std::to_string(line_no_) + ")" : std::string();
}

void CFreeFormatConverter::Note(const std::string& text) { host_.AddLine(text + AtLine()); }

void CFreeFormatConverter::Error(const std::string& text) {
  failed_ = true;
  host_.AddLine("ERROR: " + text + AtLine());
}

bool CFreeFormatConverter::Convert(const std::string& input, const std::string& output) {
  LoadLibraries();
  host_.AddLine("Converting " + input + "...");
  const auto found = rt::find_file(input);
  std::ifstream in;
  if (found) in.open(*found, std::ios::binary);
  // A failed conversion leaves the output as it was: an old keyword file stays.
  if (!found || !in) {
    host_.AddLine("ERROR: Unable to open input file " + input + ": " + std::strerror(found ? errno : ENOENT));
    host_.AddLine("ERROR: No keyword file written");
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An input that ends before its closing card was cut: what it holds of its last branch is not
  // the model, however well the cards read.
  const inpcards::ReadResult cards = inpcards::read_input_text(text);
  if (!cards.job.closed) {
    host_.AddLine("ERROR: The input " + input + " ends at line " + std::to_string(cards.lines()) +
                  " without its closing \"*\" card: it is not complete");
    host_.AddLine("ERROR: No keyword file written");
    return false;
  }
  // Nor is any input that the validator refuses: its checks (the placement of the labels among
  // them) run on the same cards and give the same findings, in its words and first.
  const freeval::Outcome checked = freeval::validate(cards);
  if (checked.findings.errors() > 0) {
    for (const inpcards::Finding& f : checked.findings.list()) {
      if (f.severity != inpcards::Severity::Error) continue;
      std::string at;
      if (f.line >= 1 && static_cast<std::size_t>(f.line) <= cards.lines())
        at = " at line " + std::to_string(f.line) + " (\"" + std::string(cards.line(static_cast<std::size_t>(f.line))) + "\")";
      host_.AddLine("ERROR: The input " + input + " is refused" + at + ": " + f.text);
    }
    host_.AddLine("ERROR: No keyword file written");
    return false;
  }
  if (checked.asme3) {
    // The ASME III checks ask for each branch's strengths, which no card gives; an extra data
    // file beside the input holds them, but is not converted.
    const std::string extra = std::filesystem::path(input).stem().string() + ".ASM";
    const auto beside = rt::find_file((std::filesystem::path(input).parent_path() / extra).string());
    Lost(cards.job.header.options_line,
         std::string("the ASME III checks' material data: enter each branch's Yield stress, Ultimate tensile strength and "
                     "Allowable stress intensity under Branch Data (ASME III) before the run") +
             (beside ? "; the job's extra data file " + extra + ", which gives them, is not converted" : ""));
  }
  out_.Line("DEFBEND", "0");
  TakeJob(cards);
  Finish();
  // A model without labels (a cut input) cannot be imported either: the conversion has failed.
  if (failed_ || labels_.empty()) {
    host_.AddLine("ERROR: No keyword file written");
    return false;
  }
  // What the keyword file cannot carry goes beside it, for the import to name. The two files are
  // written as one, only when the conversion has succeeded (nothing new stands there while the
  // material matching waits for the user), and a failure of either leaves both as they were.
  // The keyword file counts the notes, so that the import refuses it without them; notes
  // without lines say that nothing was lost.
  const std::vector<std::string> lost = LostValues();
  std::string notes_text;
  for (const auto& l : lost) notes_text += l + "\n";
  if (!lost.empty()) out_.Line("NOTES", std::to_string(lost.size()));
  const std::string notes = output + ".notes";
  std::string failed_file;
  if (const std::string why = cnv::WriteKeywordFiles(output, out_.Text(), notes, notes_text, &failed_file); !why.empty()) {
    const bool created = why.rfind("cannot create", 0) != 0;
    host_.AddLine(std::string("ERROR: Unable to ") + (created ? "write" : "create") + " output file " +
                  (failed_file.empty() ? output : failed_file) + " (" + why + ")");
    host_.AddLine("ERROR: No keyword file written");
    return false;
  }
  for (const auto& l : lost) {
    // "|line|what|card" reads as "line N ("card"): what"; "start|end|kind|values" as the
    // branch's values of the kind.
    std::string shown = l;
    const std::size_t a = l.find('|', 1), b = a == std::string::npos ? a : l.find('|', a + 1);
    const std::size_t c = b == std::string::npos ? b : l.find('|', b + 1);
    if (!l.empty() && l[0] == '|' && b != std::string::npos) {
      shown = "line " + l.substr(1, a - 1) + " (\"" + l.substr(b + 1) + "\"): " + l.substr(a + 1, b - a - 1);
    } else if (c != std::string::npos) {
      const bool contents = l.compare(b + 1, c - b - 1, "contents") == 0;
      shown = "branch " + l.substr(0, a) + " to " + l.substr(a + 1, b - a - 1) + ": the " +
              (contents ? "contents mass " : "corroded wall ") + l.substr(c + 1) + " of its pipe pieces (field " +
              (contents ? "10" : "8") + ")";
    }
    host_.AddLine("Not carried: " + shown);
  }
  host_.AddLine("Finished converting.");
  return true;
}

std::string CFreeFormatConverter::ConvertText(const std::string& input_text) {
  LoadLibraries();
  out_.Line("DEFBEND", "0");
  TakeJob(inpcards::read_input_text(input_text));
  Finish();
  return failed_ ? std::string() : out_.Text();
}

// ---- the model from the job

inpcards::Card CFreeFormatConverter::CardAt(int line) const {
  return inpcards::split_card(read_ != nullptr ? read_->line(static_cast<std::size_t>(line)) : std::string_view(), line);
}

std::string CFreeFormatConverter::FieldText(int line, std::size_t n) const { return std::string(CardAt(line).field(n)); }

void CFreeFormatConverter::TakeJob(const inpcards::ReadResult& r) {
  read_ = &r;
  input_lines_.clear();
  for (std::size_t n = 1; n <= r.lines(); ++n) input_lines_.emplace_back(r.line(n));
  TakeHeader(r.job);
  TakeSpecials(r.job);
  TakeBranches(r.job);
  TakeLabelItems(r.job);
  TakeDynamics(r.job);
  TakeCodeCards(r.job);
  read_ = nullptr;
  line_no_ = 0;
}

void CFreeFormatConverter::TakeHeader(const inpcards::Job& j) {
  const inpcards::Header& h = j.header;
  line_no_ = 1;
  out_.Line("CALC", h.calc_id);
  for (std::size_t k = 0; k < h.comments.size(); ++k) {
    const std::string t = inpcards::trim(h.comments[k]);
    out_.Line("TITLE", t);
    if (t.size() > cnv::kTitleLength)
      Lost(h.comment_lines[k], "the title's characters after its first " + std::to_string(cnv::kTitleLength) + " (\"" +
                                        t.substr(cnv::kTitleLength) + "\"), which the editor does not hold");
  }
  if (h.options_line > 0) {
    line_no_ = h.options_line;
    // What the editor's runs decide for themselves: the weights are always taken, and the
    // iteration count of one-way supports is its own.
    if (!h.self_weight) Lost(line_no_, "the self weight switched off (field 4): the editor's runs always take the weight");
    if (!h.second_load) Lost(line_no_, "the second load switched off (field 5): the editor's runs always take the contents");
    if (h.iterations != 0 && h.iterations != 20)
      Lost(line_no_, "the iteration count " + FieldText(line_no_, 7) + " of the one-way supports (field 7): the editor writes 20");
    const std::string statics = inpcards::upper(FieldText(line_no_, 1));
    if (statics == "Y" || statics == "N") out_.Line("STATICS", h.statics ? "Y" : "N");
    std::string design;
    // The editor has no classical check: such a job comes without a design code, and is named.
    if (h.code == "CLAS")
      Lost(line_no_, "the classical check (design code CLAS), which the editor does not hold: the job comes without "
                     "a design code; run the check step by step (free, statics, TALVC1) on an input with CLAS");
    else if (!h.code.empty()) {
      design = "DESIGNCODE=" + h.code;
      if (!h.edition.empty()) {
        const int y = IntValue(h.edition);
        edition_year_ = y < 70 ? 2000 + y : y < 100 ? 1900 + y : y;
        design += y < 70 ? ",20" + h.edition : y < 100 ? ",19" + h.edition : "," + h.edition;
      }
    }
    design_code_ = h.code;
    out_.Raw(design);
  }
  if (h.dyn.line > 0) {
    line_no_ = h.dyn.line;
    dyn_wanted_ = h.dyn.on;
    dyn_int1_ = h.dyn.masters;
    dyn_int2_ = h.dyn.frequencies;
    dyn_comb_ = h.dyn.method;
    if (h.dyn.time_history) dyn_type_ = "TH";
    if (Given(h.dyn.zpa)) dyn_real_ = h.dyn.zpa;
  }
  if (h.units_line > 0) {
    line_no_ = h.units_line;
    if (!h.output_units.empty()) {
      out_.Line("OUTPUT", h.output_units);
      SetOutputUnits(h.output_units);
    }
    // The keyword file holds no Poisson's ratio: the editor's own (0.3 unless changed) is taken.
    if (Given(h.poisson) && std::abs(h.poisson - 0.3) > 5e-4)
      Lost(line_no_, "Poisson's ratio " + FieldText(line_no_, 2) +
                         " (enter it under Edit > Analysis parameters; the editor takes 0.3)");
  }
  // A direction by its axis, or by its three components.
  auto direction = [&](const inpcards::WeightDirection& d) {
    return !d.text.empty() ? d.text : Number(d.c[0], 1) + "," + Number(d.c[1], 1) + "," + Number(d.c[2], 1);
  };
  // The weight and contents cards in their order in the file.
  std::vector<std::pair<int, bool>> order;
  for (std::size_t i = 0; i < h.weight.size(); ++i) order.emplace_back(h.weight[i].line, true);
  for (std::size_t i = 0; i < h.live.size(); ++i) order.emplace_back(h.live[i].line, false);
  std::sort(order.begin(), order.end());
  std::size_t wi = 0, li = 0;
  for (const auto& [line, weight] : order) {
    const inpcards::WeightDirection& d = weight ? h.weight[wi++] : h.live[li++];
    line_no_ = d.line;
    const std::string dir = direction(d);
    if (weight) {
      if (d.loadcase.empty() && dir.size() >= 2 && dir[0] == '-' && !d.text.empty()) out_.Line("VERTICAL", dir.substr(1));
      else if (d.loadcase.empty()) Lost(d.line, "the dead-weight direction " + dir + " (the keyword file's vertical axis points up)");
      weight_dirs_.push_back({CaseName(d.loadcase), dir, d.line});
    } else {
      if (!d.loadcase.empty()) loadcases_.push_back({CaseName(d.loadcase), d.text});
      udl_dirs_.push_back({CaseName(d.loadcase), dir, d.line});
      if (!d.loadcase.empty() && d.text.empty()) Lost(d.line, "the direction " + dir + " of load case " + d.loadcase + " by its components");
    }
  }
  // The load cases in the order of their first "5" card.
  for (const std::string& name : j.loadcases)
    if (std::none_of(loadcases_.begin(), loadcases_.end(), [&](const CConvLoadcase& c) { return c.name == CaseName(name); }))
      loadcases_.push_back({CaseName(name), ""});
}

void CFreeFormatConverter::TakeSpecials(const inpcards::Job& j) {
  // The validator holds one flexibility unit for all special parts (it refuses groups in other
  // units): the first group's units declare the keyword file's, a word that is a multiple of a
  // keyword-file unit ("KN", "CM") scaling every term by its dimension.
  double fl = 1, ff = 1;
  for (const inpcards::SpecialGroup& g : j.specials) {
    line_no_ = g.line;
    if (!g.flex_length.empty() && !g.flex_force.empty() && Slot('2', 2).open) {
      SetUnit('2', 2, g.flex_length, true, false);
      SetUnit('2', 1, g.flex_force, false, false);
      Slot('2', 1).declared = Slot('2', 1).current;
      Slot('2', 2).declared = Slot('2', 2).current;
      WriteInputUnit("SPECIAL_FLEX", '2', 1, 2);
      fl = F('2', 2);
      ff = F('2', 1);
    }
    Slot('2', 1).open = false;
    Slot('2', 2).open = false;
    CConvSpecial sp;
    std::size_t k = 0;
    for (int row = 1; row <= 6; ++row)
      for (int col = row; col <= 6; ++col, ++k)
        sp.k[static_cast<std::size_t>((row - 1) * 6 + col - 1)] =
            Scaled(g.terms[k], inpcards::flexibility_term_factor(row, col, fl, ff));
    specials_.push_back(sp);
    CConvSpecialUse u;
    u.special = static_cast<int>(specials_.size()) - 1;
    u.branch = g.branch - 1;
    u.piece = g.position - 1;
    for (std::size_t i = 0; i < 9; ++i) u.dir[i] = Given(g.axes[i]) ? g.axes[i] : 0.0;
    u.sense = g.sense;
    u.line = g.line;
    uses_.push_back(u);
  }
}

void CFreeFormatConverter::ProjectionUnits(const inpcards::ProjectionUnits& u) {
  // Four lengths, then force and length pairs (weight, contents).
  for (int k = 1; k <= 9; ++k)
    if (const std::string& word = u[static_cast<std::size_t>(k - 1)]; !word.empty()) SetUnit('4', k, word, k <= 4 || k % 2 == 0, k <= 6);
  WriteInputUnit("PROJ_LENGTH", '4', 1);
  WriteInputUnit("BEND_RADIUS", '4', 2);
  WriteInputUnit("OD_THICKNESS", '4', 3);
  WriteInputUnit("OD_THICKNESS", '4', 4);
}

void CFreeFormatConverter::LoadcaseUnits(const inpcards::LoadcaseUnits& u) {
  for (int k = 1; k <= 9; ++k) {
    const std::string& word = u[static_cast<std::size_t>(k - 1)];
    if (word.empty()) continue;
    if (k == 3 && word.rfind("BA", 0) == 0) {
      // Pressure in bar: kept as N/m2 and scaled by 100000.
      Slot('5', 3).current = "N";
      Slot('5', 4).current = "m";
      Slot('5', 3).scale = Slot('5', 4).scale = 1;
      Slot('5', 3).word = word;
      Slot('5', 4).word.clear();
      if (Slot('5', 3).open) {
        Slot('5', 3).declared = "N";
        Slot('5', 4).declared = "m";
      }
      bar_ = true;
    } else {
      if (k == 3) bar_ = false;
      // Two lengths, three force and length pairs (pressure, modulus, allowable), a length.
      SetUnit('5', k, word, k <= 2 || k % 2 == 0 || k == 9, true);
    }
    // The stresses are declared at the first word read: the output units' when the units card
    // gives them, else the card's own.
    WriteInputUnit("PRESSURE", '5', 3, 4);
    WriteInputUnit("YOUNGS_MOD", '5', 5, 6);
    WriteInputUnit("ALLOWABLE", '5', 7, 8);
  }
}

void CFreeFormatConverter::TakeBranches(const inpcards::Job& j) {
  const inpcards::ProjectionUnits* proj = nullptr;
  const inpcards::LoadcaseUnits* cases = nullptr;
  // The rounding of the pipe weight last written (an empty field repeats the value before it).
  double weight_step = 0;
  // The cards that last gave a load case's expansion, modulus and modulus ratio.
  std::map<std::string, std::array<int, 3>> given_at;
  for (std::size_t bi = 0; bi < j.branches.size(); ++bi) {
    const inpcards::Branch& jb = j.branches[bi];
    line_no_ = jb.line;
    if (jb.proj_units.get() != proj) ProjectionUnits(*(proj = jb.proj_units.get()));
    WriteInputUnit("PROJ_LENGTH", '4', 1);
    CConvBranch b;
    b.start = FindOrAddLabel(jb.start);
    b.end = FindOrAddLabel(jb.end);
    // Co-ordinates count only where they are given: a label placed before keeps its place.
    const double f = F('4', 1);
    for (const auto& [label, g] : {std::pair{b.start, &jb.g1}, std::pair{b.end, &jb.g2}}) {
      if (!Given((*g)[0]) || !Given((*g)[1]) || !Given((*g)[2])) continue;
      CConvLabel& l = labels_[static_cast<std::size_t>(label)];
      l.x = (*g)[0] * f;
      l.y = (*g)[1] * f;
      l.z = (*g)[2] * f;
      l.placed = true;
    }
    if (jb.asme_class >= 0) b.asme_class = std::to_string(jb.asme_class);
    b.coldPull = jb.cold_pull;
    branches_.push_back(std::move(b));
    const int bn = static_cast<int>(bi);
    for (std::size_t t = 0; t < jb.pieces.size(); ++t) {
      const inpcards::Projection& q = jb.pieces[t];
      line_no_ = q.line;
      TakePiece(j, bn, static_cast<int>(t), t + 1 == jb.pieces.size(), q, weight_step);
    }
    // The load case cards of the branch; a branch without one takes the data before it.
    if (jb.case_units.get() != cases) LoadcaseUnits(*(cases = jb.case_units.get()));
    for (const inpcards::LoadcaseValues& lv : *jb.cases)
      if (lv.line > 0) TakeLoadcaseCard(bn, lv, given_at);
  }
}

namespace {

bool IsTee(const std::string& code) { return code.size() == 2 && code[0] == 'T' && code[1] >= '1' && code[1] <= '8'; }
// The marks of a weld or joint at a junction (the SIF markers of the end codes), which the
// keyword file has no line for.
bool IsJunctionMarker(const std::string& code) {
  static const char* const kMarkers[] = {"I", "55", "18", "27", "BR", "F3", "TT", "TJ", "F1", "F2", "FL", "LJ", "BT"};
  return std::any_of(std::begin(kMarkers), std::end(kMarkers), [&](const char* m) { return code == m; });
}
bool IsMitreCode(const std::string& s) { return IsMitre(s) || s == "C" || s == "C2" || s == "C3"; }

// Half a unit of the last digit of the number a field holds as written, in the unit its value
// is held in: `value` is the field's value as the reader holds it.
double Rounding(const std::string& text, double value) {
  const double written = std::strtod(text.c_str(), nullptr);
  return written != 0 && Given(value) ? HalfLastDigit(text) * std::fabs(value / written) : HalfLastDigit(text);
}

}  // namespace

void CFreeFormatConverter::TakePiece(const inpcards::Job& j, int b, int piece, bool last, const inpcards::Projection& q,
                                     double& weight_step) {
  CConvBranch& br = branches_[static_cast<std::size_t>(b)];
  CConvProjection p;
  p.line = q.line;
  const double f = F('4', 1);
  p.dx = q.v[0] * f;
  p.dy = q.v[1] * f;
  p.dz = q.v[2] * f;
  const std::string& type = q.code;
  const bool own = type == "R" || type == "S";  // a rigid or special part: its values are its own
  const inpcards::SifValues& sif = j.sifs[q.sif < j.sifs.size() ? q.sif : 0];
  // A junction code on a branch's first piece marks its start, on a later one the piece's end.
  const std::string& start = labels_[static_cast<std::size_t>(br.start)].name;
  const std::string& end = labels_[static_cast<std::size_t>(br.end)].name;
  const std::string where =
      piece == 0 ? "the branch's start " + start : last ? "the branch's end " + end : "the end of this piece";
  bool radius = false;
  std::array<bool, 10> carried{};
  if (type == "R") {
    p.special = true;
    rigids_.push_back({b, piece, 'R'});
  } else if (type == "S") {
    p.special = true;
  } else if (IsTee(type)) {
    // A tee's field 14 goes with the tee; a label holds one tee.
    carried[2] = true;
    if (piece == 0 || last) {
      const std::string& name = piece == 0 ? start : end;
      const std::string text = type + "," + (Given(sif[2]) ? cnv::Real12(sif[2]) : std::string());
      const auto held = std::find_if(tees_.begin(), tees_.end(), [&](const CConvTee& e) { return e.label == name; });
      if (held == tees_.end())
        tees_.push_back({name, text, q.line});
      else if (held->text.substr(0, 2) != type)
        Lost(q.line, "the tee " + type + " at " + name + ", which line " + std::to_string(held->line) + " makes a tee " +
                         held->text.substr(0, 2) + ": the keyword file holds one tee at a label");
    } else {
      Lost(q.line,
           "the tee marker " + type + " at the end of this piece, inside the branch: the keyword file holds tees at labels");
    }
  } else if (IsJunctionMarker(type)) {
    Lost(q.line, "the SIF marker " + type + " at " + where +
                     ", which the keyword file has no line for: enter it under Point > SIF/Marker...");
  }
  // Fields 12 to 21: the flexibility factors and SIFs. A mitre's count of joints (field 14) and a
  // user bend's one SIF for both planes (fields 14 and 15 alike) have their places in the keyword
  // file's bend.
  if (Given(q.bend_radius) && q.bend_radius > 0) {
    radius = true;
    CConvBend bend{b, piece, "BEND" + std::to_string(bends_.size() + 1), IsBendType(type) ? type : "E",
                   q.bend_radius * F('4', 2), {}, {}};
    if (IsMitre(type) && Given(sif[2])) {
      bend.joints = std::to_string(std::lround(sif[2]));
      carried[2] = true;
    }
    if (type == "IB" && Given(sif[2]) && Given(sif[3]) && sif[2] == sif[3]) {
      bend.factor = cnv::Real7(sif[2]);
      carried[2] = carried[3] = true;
    }
    bends_.push_back(bend);
  }
  if (IsMitreCode(type) && Given(sif[2]) && !carried[2]) {
    Lost(q.line, "the mitre's joint count " + cnv::Real12(sif[2]) + " (field 14), which the keyword file's " +
                     (radius ? "plain bend (E)" : "piece without a bend radius") + " has no place for");
    carried[2] = true;
  }
  std::string sifs;
  for (std::size_t k = 0; k < 10; ++k)
    if (Given(sif[k]) && !carried[k])
      sifs += (sifs.empty() ? "" : ", ") + std::string("field ") + std::to_string(12 + k) + " " + cnv::Real12(sif[k]);
  if (!sifs.empty())
    Lost(q.line, std::string("the flexibility factors and SIFs of the ") + (radius ? "bend" : "piece") + " (" + sifs +
                     "): the keyword file's pieces take the design code's; enter them in a user bend (IB) of the library");
  p.od = Scaled(q.od, F('4', 3));
  p.thickness = Scaled(q.thick, F('4', 4));
  p.value3 = Scaled(q.corroded, F('4', 4));
  p.value2 = Given(q.rotary) ? q.rotary : 0.0;
  p.weight = q.mass;
  const std::string weight_text(CardAt(q.line).field(9));
  if (own) {
    p.weight_step = weight_text.empty() ? 0.0 : Rounding(weight_text, q.mass);
    // A rigid or special part's contents are a total of its own, which its keyword line has no
    // place for.
    if (Given(q.contents) && q.contents != 0)
      Lost(q.line, std::string("the contents mass ") + WithUnit(cnv::Real7(q.contents), Shown(Slot('4', 7)), "") + " of the " +
                       (type == "R" ? "rigid" : "special") + " part (field 10): add it to the part's weight");
  } else {
    if (!weight_text.empty()) weight_step = Rounding(weight_text, q.mass);
    p.weight_step = weight_step;
    // Pipe pieces repeat the last contents and corroded wall given.
    if (Given(q.corroded)) p.corroded_text = WithUnit(cnv::Real7(q.corroded), Shown(Slot('4', 4)), "");
    if (Given(q.contents) && q.contents != 0)
      p.contents_text = WithUnit(cnv::Real7(q.contents), Shown(Slot('4', 7)), Shown(Slot('4', 8)));
    if (Given(q.contents) && q.contents != 0) contents_given_ = true;
  }
  // The keyword file holds rigid and special parts, tees and the bend types above.
  if (!type.empty() && type != "NM" && !IsBendType(type) && !own && !IsTee(type) && !IsJunctionMarker(type))
    Lost(q.line, radius ? "the bend type " + type + " (a plain bend, E, in the keyword file)"
                        : "the piece code " + type + " (a plain pipe piece in the keyword file)");
  br.pieces.push_back(std::move(p));
}

void CFreeFormatConverter::TakeLoadcaseCard(int b, const inpcards::LoadcaseValues& lv,
                                            std::map<std::string, std::array<int, 3>>& given_at) {
  line_no_ = lv.line;
  const inpcards::Card c = CardAt(lv.line);
  // Stresses are forces per area: their length factor counts twice.
  auto stress = [&](int force, int length) {
    const double l = F('5', length);
    return F('5', force) / (l * l);
  };
  const auto& v = lv.v;
  CConvLoadcaseData r;
  r.branch = b;
  r.texts[0] = CaseName(lv.name);
  // A name the model file cuts, in the validator's words, at the case's first card.
  if (const std::string cut = freeval::loadcase_name_cut(lv.name); !cut.empty() && !given_at.count(lv.name))
    Lost(lv.line, cut + ": the keyword file gives it so");
  auto& [expansion_line, modulus_line, ratio_line] = given_at[lv.name];
  if (!c.empty_field(2)) expansion_line = lv.line;
  if (!c.empty_field(4)) modulus_line = lv.line;
  // A ratio never given is the case's first card's (the validator takes 1).
  if (!c.empty_field(13) || ratio_line == 0) ratio_line = lv.line;
  if (Given(v[inpcards::kExpansion])) {
    r.expansion = v[inpcards::kExpansion] * F('5', 1) / F('5', 2);
    r.expansion_line = expansion_line;
  }
  WriteInputUnit("PRESSURE", '5', 3, 4);
  if (Given(v[inpcards::kPressure])) r.texts[1] = cnv::Real7(v[inpcards::kPressure] * (bar_ ? 100000.0 : 1.0) * stress(3, 4));
  if (Given(v[inpcards::kModulus])) {
    r.modulus = v[inpcards::kModulus] * 1000000.0 * stress(5, 6);
    r.modulus_line = modulus_line;
  }
  WriteInputUnit("ALLOWABLE", '5', 7, 8);
  if (Given(v[inpcards::kAllowable])) r.texts[2] = cnv::Real7(v[inpcards::kAllowable] * 1000.0 * stress(7, 8));
  if (Given(v[inpcards::kWeightFactor])) r.texts[3] = cnv::Real7(v[inpcards::kWeightFactor]);
  if (Given(v[inpcards::kContentsFactor])) r.texts[4] = cnv::Real7(v[inpcards::kContentsFactor]);
  const double cold = Slot('5', 9).scale * Factor(Slot('5', 9).current, Slot('4', 1).declared);
  r.length1 = Scaled(v[inpcards::kColdX], cold);
  r.length2 = Scaled(v[inpcards::kColdY], cold);
  r.length3 = Scaled(v[inpcards::kColdZ], cold);
  // The editor keeps field 12 as it stands; for the others it has no place or its own value
  // (the modulus ratio from the material's moduli).
  if (Given(v[inpcards::kField12])) r.field12 = cnv::Real7(v[inpcards::kField12]);
  if (!c.empty_field(11)) Lost(lv.line, "the shear modulus (field 11) of load case " + lv.name);
  // The modulus ratio: of the codes whose checks take it, compared after the matching with the
  // editor's own; of the others named when the card gives one.
  r.ratio = v[inpcards::kRatio];
  r.ratio_line = ratio_line;
  if (!RatioWritten() && !c.empty_field(13))
    Lost(lv.line, "the modulus ratio (field 13) of load case " + lv.name + " (the editor works out its own from the material)");
  if (!c.empty_field(14)) Lost(lv.line, "the second allowable stress (field 14) of load case " + lv.name);
  if (!c.empty_field(15)) Lost(lv.line, "the third allowable stress (field 15) of load case " + lv.name);
  lcdata_.push_back(r);
}

void CFreeFormatConverter::PointUnits(char kind, const inpcards::PointGroupUnits& u) {
  // The units cards of the anchor movements (length), point forces (force, then a moment's force
  // and length) and supports (a flexibility's length and force, then the movements' length): the
  // first declares the keyword file's unit, later ones scale to it.
  const int n = kind == '7' ? 1 : 3;
  for (int k = 1; k <= n; ++k)
    if (const std::string& word = u.t[static_cast<std::size_t>(k - 1)]; !word.empty())
      SetUnit(kind, k, word, kind == '7' || (kind == '8' ? k == 3 : k != 2), true);
  if (kind == '9') {
    // The editor holds a spring rate's unit (force per length) and takes the line's flexibility in
    // its inverse.
    WriteInputUnit("SUPPORT_STIFFNESS", kind, 2, 1);
    WriteInputUnit("SUPPORT_DISP", kind, 3);
  } else {
    WriteInputUnit(kind == '7' ? "ANCHOR_DISP" : "POINT_FORCE", kind, 1);
  }
}

void CFreeFormatConverter::TakeLabelItems(const inpcards::Job& j) {
  for (const char kind : {'7', '8'}) {
    const auto& list = kind == '7' ? j.movements : j.forces;
    const auto& units = kind == '7' ? j.movement_units : j.force_units;
    int in_force = -1;
    for (const inpcards::PointValues& p : list) {
      line_no_ = p.line;
      if (p.units != in_force && p.units >= 0 && static_cast<std::size_t>(p.units) < units.size())
        PointUnits(kind, units[static_cast<std::size_t>(in_force = p.units)]);
      // Translations (forces) in the declared unit; rotations as they stand, moments in the
      // editor's force times metre (pound-force times foot).
      const double first = F(kind, 1);
      double second = 1;
      const UnitSlot& mf = Slot('8', 2);
      const UnitSlot& arm = Slot('8', 3);
      if (kind == '8' && mf.current != "ERROR" && arm.current != "ERROR") {
        const std::string& force = Slot('8', 1).declared;
        const bool pounds = force == "lb";
        second = mf.scale * Factor(mf.current, force) * arm.scale * Factor(arm.current, pounds ? "in" : "m") /
                 (pounds ? 12 : 1);
      }
      std::vector<std::string> v{CaseName(p.loadcase)};
      for (std::size_t k = 0; k < 6; ++k) v.push_back(Number(p.v[k], k < 3 ? first : second));
      (kind == '7' ? anchors_ : forces_).push_back({p.label, cnv::JoinValues(v), p.line});
    }
  }
  int in_force = -1;
  for (const inpcards::Constraint& k : j.constraints)
    for (std::size_t ci = 0; ci < k.cases.size(); ++ci) {
      const inpcards::ConstraintCase& cc = k.cases[ci];
      line_no_ = cc.line;
      if (cc.units != in_force && cc.units >= 0 && static_cast<std::size_t>(cc.units) < j.constraint_units.size())
        PointUnits('9', j.constraint_units[static_cast<std::size_t>(in_force = cc.units)]);
      // The type, direction and ratios on the constraint's own card; the flexibility (length per
      // force) and the two movements in the declared units.
      const bool head = ci == 0;
      std::vector<std::string> s{head ? k.type : "", head ? k.direction : ""};
      for (std::size_t i = 0; i < 3; ++i) s.push_back(head ? Number(k.ratios[i], 1) : "");
      s.push_back(CaseName(cc.loadcase));
      const double flexibility = F('9', 1) / F('9', 2), movement = F('9', 3);
      s.push_back(Given(cc.flex) ? cnv::Real7(cc.flex / 1000 * flexibility) : "");
      s.push_back(Number(cc.defl, movement));
      s.push_back(Given(cc.third) ? cnv::Real7(-cc.third * movement) : "");
      s.emplace_back();
      supports_.push_back({k.label, cnv::JoinValues(s), cc.line});
    }
}

void CFreeFormatConverter::TakeDynamics(const inpcards::Job& j) {
  const inpcards::Dynamics& d = j.dynamics;
  auto interpolation = [](bool log) { return std::string(log ? "LOG" : "LIN"); };
  for (const inpcards::PointTable& t : d.spectra) {
    line_no_ = t.line;
    const bool multiple = CardAt(t.line).key == "C0";
    if (!dynamics_written_) {
      dyn_type_ = multiple ? "MRS" : "SRS";
      WriteDynamics();
    }
    ++spectrum_count_;
    // The editor reads a single spectrum's number in the second position.
    std::string h = std::to_string(t.number) + "," + (multiple ? "" : std::to_string(spectrum_count_) + ",") +
                    std::to_string(t.kind) + "," + interpolation(t.log1) + "," + interpolation(t.log2);
    out_.Line("SPECTRUM", h);
    for (const auto& pt : t.points)
      out_.Line("SPECTRUM", cnv::Real12(pt[0]) + "," + cnv::Real12(pt[1]) + (multiple ? "" : ","));
    out_.Line("ENDSPECTRUM");
  }
  if (d.damping.line > 0) {
    line_no_ = d.damping.line;
    const int kind = d.damping.kind == 2 ? 2 : 1;
    out_.Line("DAMPING", cnv::PadPositions(std::to_string(kind) + "," + interpolation(d.damping.log1) + "," +
                                               interpolation(d.damping.log2), 3));
    for (const auto& pt : d.damping.points) out_.Line("DAMPING", cnv::Real12(pt[0]) + "," + cnv::Real12(pt[1]));
    out_.Line("ENDDAMPING");
  }
  // The editor's import refuses point-wise tables: they are left out, and the list says so.
  if (!d.pointwise.empty()) {
    line_no_ = d.pointwise.front().line;
    Note("Point-wise tables (cards G) are not converted");
  }
  // The dynamics cards the keyword file has no lines for, each named.
  const std::size_t last = j.closed ? static_cast<std::size_t>(j.closing_line) : input_lines_.size();
  for (std::size_t n = 1; n <= last && read_ != nullptr; ++n) {
    const inpcards::Card c = CardAt(static_cast<int>(n));
    static const char* const kDropped[] = {"B", "B10", "B11", "B2", "D", "E", "F"};
    if (std::any_of(std::begin(kDropped), std::end(kDropped), [&](const char* k) { return c.key == k; }))
      Lost(static_cast<int>(n), "the dynamics card " + c.key + " (enter the dynamics data)");
    else if (c.key == "U")
      Lost(static_cast<int>(n), "the design-code card U (enter the code compliance data before the run)");
  }
}

void CFreeFormatConverter::TakeCodeCards(const inpcards::Job& j) {
  const inpcards::CodeData& d = j.code;
  // S: sustained, occasional and thermal cases, stress scale, reduction factor, dynamic case, SIF
  // multiplier, support movement. O, as the import reads its 1980 rows: the three cases, the
  // stress scale and, after a position it does not read, the dynamic case.
  const auto dynamic_case = [](int n) { return n > 0 ? std::to_string(n) : std::string(); };
  for (const inpcards::B31Combination& b : d.b31) {
    line_no_ = b.line;
    std::vector<std::string> v{CaseName(b.sus), CaseName(b.occ), CaseName(b.therm), Number(b.scale, 1)};
    if (b.tag == 'S') {
      for (const std::string& x : {Number(b.cyclic, 1), dynamic_case(b.dynamic), Number(b.sifmul, 1), CaseName(b.move)})
        v.push_back(x);
    } else {
      v.emplace_back();
      v.push_back(dynamic_case(b.dynamic));
    }
    while (!v.empty() && v.back().empty()) v.pop_back();
    (b.tag == 'O' ? items_o_ : items_s_).push_back(cnv::PadPositions(cnv::JoinValues(v), b.tag == 'O' ? 4 : 5));
  }
  // Cards of another code's family (the validator ignores them in a job without statics).
  const bool asme = design_code_ == "ASM3", bs806 = design_code_ == "BS806" || design_code_ == "BS7159";
  auto other_family = [&](int line, char kind) {
    Lost(line, std::string("the design-code card ") + kind + ", which is not of the job's design code");
  };
  for (const inpcards::Class1Loading& q : d.class1) {
    line_no_ = q.line;
    if (!asme) {
      other_family(q.line, 'Q');
      continue;
    }
    // Cycles, service level, then loadsets by kind and load case; the import knows W, M, T, D, Z.
    std::string v = (q.cycles != 0 ? std::to_string(q.cycles) : std::string()) + "," + Level(q.level);
    for (const auto& [kind, name] : q.loadsets) {
      if (std::string("WMTDZ").find(kind) == std::string::npos)
        Lost(q.line, std::string("the loadset ") + kind + " " + name + " of the ASME III Class 1 loading (enter it with the code compliance data)");
      else
        v += std::string(",") + kind + ":" + CaseName(name);
    }
    class1_.push_back(v);
  }
  for (const inpcards::Class23Combination& r : d.class23) {
    line_no_ = r.line;
    if (!asme) {
      other_family(r.line, 'R');
      continue;
    }
    // Sustained, occasional and thermal cases, dynamic case, service level, support movement.
    dcode_.push_back("R," + CaseName(r.sus) + "," + CaseName(r.occ) + "," + CaseName(r.therm) + ",,," + dynamic_case(r.dynamic) +
                     "," + Level(r.level));
    if (!r.move.empty())
      Lost(r.line, "the support movement case " + r.move + " of the ASME III combination (enter it with the code compliance data)");
  }
  const inpcards::Bs806Data& m = d.bs806;
  if (m.present) {
    line_no_ = m.line;
    if (!bs806) {
      other_family(m.line, 'M');
      return;
    }
    // The parameters (sectionalised or not, sustained and non-intensified dead-weight cases),
    // the lists of the stress range and of the hot stresses, the occasional combinations.
    if (m.have_params) bs806_sec_ = std::string(m.sectionalised ? "Y" : "N") + "," + CaseName(m.sus) + "," + CaseName(m.nidw);
    for (std::size_t i = 0; i < 2; ++i)
      for (const std::string& name : i == 0 ? m.stress_ranges : m.hot_stresses) {
        if (bs806_lists_[i].size() < 50)
          bs806_lists_[i].push_back(CaseName(name));
        else
          Lost(m.line, "the load case " + name + " beyond the 50 of a BS 806 list");
      }
    for (const auto& o : m.occasional) {
      line_no_ = o.line;
      std::string items = ",S:" + CaseName(o.sus);
      int loads = 0;
      auto add = [&](const std::string& kind, const std::string& name) {
        if (++loads <= 9)
          items += "," + kind + ":" + name;
        else
          Lost(o.line, "the occasional case " + kind + " " + name + " beyond the 9 the keyword file holds for one combination");
      };
      for (const std::string& name : o.loads) add("O", CaseName(name));
      for (int n : o.dynamic) add("D", std::to_string(n));
      bs806_occ_.push_back((Given(o.factor) ? cnv::Real12(o.factor) : std::string()) + items);
    }
  }
}

void CFreeFormatConverter::Lost(int line, const std::string& what) {
  const std::pair<int, std::string> note{line, what};
  if (std::find(lost_.begin(), lost_.end(), note) == lost_.end()) lost_.push_back(note);
}

void CFreeFormatConverter::WriteDynamics() {
  std::string v = dyn_wanted_ ? "Y" : "N";
  v += "," + (dyn_int1_ > 0 ? std::to_string(dyn_int1_) : std::string());
  v += "," + (dyn_int2_ > 0 ? std::to_string(dyn_int2_) : std::string());
  v += "," + dyn_type_ + "," + dyn_comb_ + "," + cnv::Given12(dyn_real_);
  out_.Line("DYNAMICS", v);
  dynamics_written_ = true;
}

int CFreeFormatConverter::FindOrAddLabel(const std::string& name) {
  for (std::size_t i = 0; i < labels_.size(); ++i)
    if (labels_[i].name == name) return static_cast<int>(i);
  labels_.push_back({name});
  labels_.back().line = line_no_;
  return static_cast<int>(labels_.size()) - 1;
}

std::vector<std::string> CFreeFormatConverter::LostValues() const {
  std::vector<std::string> out;
  for (const CConvBranch& b : branches_) {
    const std::string ends = labels_[static_cast<std::size_t>(b.start)].name + "|" +
                             labels_[static_cast<std::size_t>(b.end)].name + "|";
    for (const auto& [kind, member] : {std::pair{"contents", &CConvProjection::contents_text},
                                       std::pair{"corroded", &CConvProjection::corroded_text}}) {
      std::vector<std::string> values;
      for (const CConvProjection& p : b.pieces) {
        const std::string& v = p.*member;
        if (!v.empty() && std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
      }
      if (values.empty()) continue;
      std::string line = ends + kind + "|";
      for (std::size_t i = 0; i < values.size(); ++i) line += (i ? ", " : "") + values[i];
      out.push_back(line);
    }
  }
  std::vector<std::pair<int, std::string>> cards = lost_;
  std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, what] : cards) {
    const std::string text =
        line >= 1 && static_cast<std::size_t>(line) <= input_lines_.size() ? input_lines_[static_cast<std::size_t>(line - 1)] : "";
    out.push_back("|" + std::to_string(line) + "|" + what + "|" + text);
  }
  return out;
}

// ---- units

UnitSlot& CFreeFormatConverter::Slot(char kind, int k) { return slots_[{kind, k}]; }

void CFreeFormatConverter::SetUnit(char kind, int k, const std::string& word, bool length, bool follow) {
  auto set = [&](int at, const UnitWord& u, const std::string& as_written) {
    UnitSlot& s = Slot(kind, at);
    s.current = u.unit;
    s.scale = u.scale;
    s.word = as_written;
    if (follow && s.open) s.declared = s.current;
  };
  if (const auto u = length ? LengthWord(word) : ForceWord(word)) {
    set(k, *u, word);
  } else if (const auto p = length ? std::nullopt : StressWord(word)) {
    set(k, p->first, word);
    set(k + 1, p->second, std::string());
  } else {
    UnitSlot& s = Slot(kind, k);
    s.current = "ERROR";
    Error("Unit " + word + " of card " + kind + " not known");
  }
}

void CFreeFormatConverter::SetOutputUnits(const std::string& code) {
  std::string l, fc, s;
  if (code == "LBFT") {
    l = "ft", fc = "lb", s = "in";
  } else if (code == "NM") {
    l = "m", fc = "N", s = "mm";
  } else if (code == "KGM") {
    l = "m", fc = "kg", s = "mm";
  } else {
    return;
  }
  Slot('2', 1).declared = fc;
  Slot('2', 2).declared = l;
  Slot('4', 1).declared = l;
  Slot('4', 2).declared = l;
  Slot('5', 3).declared = fc;
  Slot('5', 4).declared = s;
  Slot('5', 5).declared = fc;
  Slot('5', 6).declared = s;
  Slot('5', 7).declared = fc;
  Slot('5', 8).declared = s;
  Slot('5', 9).declared = l;
}

void CFreeFormatConverter::WriteInputUnit(const char* quantity, char kind, int a, int b) {
  UnitSlot& sa = Slot(kind, a);
  if (!sa.open || sa.declared.empty()) return;
  auto unit = [](const std::string& u) { return u == "ft" ? std::string("in") : u; };
  std::string v = std::string(quantity) + "," + unit(sa.declared);
  if (b) {
    UnitSlot& sb = Slot(kind, b);
    if (!sb.open || sb.declared.empty()) return;
    // The card 5 pairs are stresses (pressure, Young's modulus, allowable stress): force per area.
    v += "/" + unit(sb.declared) + (kind == '5' ? "2" : "");
    sb.open = false;
  }
  sa.open = false;
  out_.Line("INPUTUNIT", v);
}

double CFreeFormatConverter::Factor(const std::string& from, const std::string& to) {
  if (to.empty()) return 1.0;
  if (auto f = UnitFactor(from, to)) return *f;
  if (!factor_reported_.count(line_no_)) {
    factor_reported_.insert(line_no_);
    Error("No factor from the unit " + from + " to " + to);
  }
  return 1.0;
}

double CFreeFormatConverter::Held(char kind, int k, const std::string& to) {
  const std::string& d = Slot(kind, k).declared;
  return Factor(d == "ft" ? std::string("in") : d, to);
}

double CFreeFormatConverter::F(char kind, int k) {
  UnitSlot& s = Slot(kind, k);
  if (s.current == "ERROR") {
    failed_ = true;  // reported at its units card
    return 1.0;
  }
  return s.scale * Factor(s.current, s.declared);
}

}  // namespace textconv
