#include "free/validate.hpp"

#include "chain_checks.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "inpcards/cards.hpp"
#include "inpcards/geometry.hpp"
#include "inpcards/units.hpp"
#include "ranges.hpp"
#include "rt/binio.hpp"
#include "talv/design_codes.hpp"
#include "talv/kinds.hpp"
#include "valueranges/value_ranges.hpp"

namespace freeval {

using namespace inpcards;
using binmodel::i32;

namespace {

std::string q(std::string_view s) { return inpcards::quoted(s); }
double or0(double v) { return is_given(v) ? v : 0.0; }

// Piece codes of the model file by the end code of a projection card.
// The piece codes of a special ("S") and of a rigid piece ("R"): pieces with no section of their own.
constexpr int kSpecialCode = 2, kRigidCode = 3;
bool stiff_code(int code) { return code == kSpecialCode || code == kRigidCode; }

int piece_code(const std::string& code) {
  if (code.empty()) return 1;   // a plain pipe piece, as nearly all are
  static const std::map<std::string, int> t = {
      {"", 1},    {"NM", 1},  {"S", kSpecialCode},   {"R", kRigidCode},   {"RD", 4},  {"55", 5},  {"C", 6},   {"C2", 7},
      {"C3", 8},  {"I", 9},   {"B2", 10}, {"IB", 11}, {"E1", 12}, {"E2", 13}, {"B3", 14}, {"M", 15},
      {"M1", 16}, {"M2", 17}, {"18", 18}, {"T1", 19}, {"T2", 20}, {"T3", 21}, {"T4", 22}, {"T5", 23},
      {"T6", 24}, {"T7", 25}, {"T8", 26}, {"27", 27}, {"BR", 28}, {"F3", 29}, {"TT", 30}, {"TJ", 31},
      {"F1", 32}, {"F2", 33}, {"FL", 34}, {"LJ", 35}, {"BT", 36}};
  const auto it = t.find(code);
  if (it != t.end()) return it->second;
  // A reducer's code carries its longitudinal weld text after "RD".
  if (code.size() > 2 && code.compare(0, 2, "RD") == 0) return 4;
  return 0;
}

const std::map<std::string, std::string>& code_mnemonics() {
  static const std::map<std::string, std::string> m = {
      {"31.1", "31.1"}, {"31.3", "31.3"}, {"31.4", "31.4"},  {"ASM3", "ASM3"}, {"BS806", "BS80"},
      {"BS7159", "BS71"}, {"BS3351", "BS33"}, {"8010", "8010"}, {"13480", "1348"}, {"CLAS", "CLAS"}};
  return m;
}

talv::CodeType ctype_of(int row) { return talv::code_type(DESIGN_CODES::TABLE(row).codetype_int); }

struct Units {
  double factor = 1.0;
  std::string name;
};

// What the model file takes from a set of units, made once per set: the branches share one set
// until the next units card, so it is made again only when the set changes.
template <class Set, class Made>
class PerUnitSet {
 public:
  template <class Make>
  const Made& get(const inpcards::Shared<Set>& set, Make make) {
    if (of_ != set.get()) {
      made_ = make(*set);
      of_ = set.get();
    }
    return made_;
  }

 private:
  const Set* of_ = nullptr;
  Made made_;
};

class Builder {
 public:
  // With `release`, the job read (the same as in.job) gives back each branch's pieces once its
  // records are built.
  Builder(const ReadResult& in, Job* release) : job_(in.job), release_(release) { out_.findings = in.findings; }

  Outcome run() {
    header();
    loadcases();
    labels_and_walk();
    coordinates();
    default_tees();   // before the pieces are built (and given back)
    check_value_ranges(job_, out_.findings);   // so too
    pieces_and_specials();
    point_groups();
    constraints();
    dynamics();
    code_groups();
    blank_allowable_findings(blank_allowables_, refused_allowables_, out_.findings);
    weights();
    if (out_.findings.errors() == 0) finish_model();
    return std::move(out_);
  }

 private:
  const Job& job_;
  Job* release_;
  Outcome out_;
  binmodel::Model m_;
  int row_ = 1;
  std::map<std::string, int> lvec_;            // load-case name -> load vector
  std::vector<std::string> labels_;            // in order of first appearance
  std::map<std::string, std::vector<int>> ends_;
  // Co-ordinates in metres by label: each branch's start and end label as an index into xyz_.
  LabelIndex labels_at_;
  std::vector<std::optional<Point>> xyz_;
  std::set<std::string> loaded_;               // labels with a point force or constraint

  void error(int line, const std::string& t) { out_.findings.error(line, t); }
  std::set<std::pair<int, int>> allowable_missing_;   // (load case, field) already reported
  std::vector<BlankAllowable> blank_allowables_;      // branches with blank allowables (field 5)
  std::set<int> refused_allowables_;                  // load vectors refused for a blank field 5
  void warning(int line, const std::string& t) { out_.findings.warning(line, t); }

  // Values go into the model file after their unit factors, as 4-byte reals (doubles for
  // coordinates and special flexibilities) of at most 1E30 in size, the most the solver reads:
  // a larger one is an error of the card whose values are being converted (line_; 0 for the
  // input as a whole), once per card.
  int line_ = 0;
  std::set<int> too_large_;
  void too_large() {
    if (too_large_.insert(line_).second)
      error(line_, "A VALUE IS TOO LARGE: THE MODEL FILE HOLDS NUMBERS UP TO 1E+30 IN ITS UNITS");
  }
  double f8(double v) {
    if (std::fabs(v) <= binmodel::kMaxMagnitude) return v;   // not for NaN
    too_large();
    return 0.0;
  }
  float f4(double v) { return static_cast<float>(f8(v)); }

  int lvec(const std::string& name, int line, const std::string& what) {
    const auto it = lvec_.find(name);
    if (it != lvec_.end()) return it->second;
    error(line, what + " NAMES LOAD CASE " + q(name) + ", WHICH HAS NO LOAD CASE CARD");
    return 0;
  }
  int lvec_or0(const std::string& name, int line, const std::string& what) {
    return name.empty() ? 0 : lvec(name, line, what);
  }
  bool label_known(const std::string& l) const { return ends_.count(l) != 0; }
  void need_label(const std::string& l, int line, const std::string& what) {
    if (!l.empty() && !label_known(l)) error(line, what + " AT LABEL " + q(l) + ", WHICH ENDS NO BRANCH");
  }

  // ---- Header records.

  void header() {
    const Header& h = job_.header;
    m_.h1.ncalc = h.calc_id;
    // The model file holds 16 characters, and the later programs tell a job's files from another's
    // by them: a longer name cut to 16 would make two names that begin alike (two revisions of one
    // job) one.
    if (h.calc_id.size() > 16)
      error(1, "CALCULATION NAME " + q(h.calc_id) +
                   (h.calc_id.size() <= 60 ? " (" + std::to_string(h.calc_id.size()) + " CHARACTERS)" : "") +
                   " IS LONGER THAN THE MODEL FILE HOLDS: AT MOST 16 CHARACTERS, SO THAT NO TWO NAMES ARE TAKEN FOR ONE");
    for (std::size_t k = 0; k < 5; ++k) {
      m_.h3.title[k] = h.comments[k];
      // The model file holds 80 characters of a title; the rest is cut, with a word.
      if (const std::size_t n = h.comments[k].size(); n > 80)
        warning(h.comment_lines[k], "TITLE " + std::to_string(k + 1) + " HAS " + std::to_string(n) +
                                        " CHARACTERS: THE MODEL FILE HOLDS 80, THE LISTINGS SHOW IT CUT AFTER " +
                                        q(h.comments[k].substr(72, 8)));
    }
    m_.h2.istat = h.statics ? 2 : 1;
    m_.h2.isdy = h.dyn.on ? 2 : 1;
    if (h.statics) {
      row_ = design_code_row(h.code, h.edition);
      design_code_findings(h, row_, out_.findings);
      if (row_ == 0) row_ = 1;
    }
    out_.summary.design_code = row_;
    out_.asme3 = ctype_of(row_) == talv::CodeType::AsmeIII;
    auto& h4 = m_.h4;
    h4.iscm = row_;
    h4.isw = h.self_weight ? 2 : 1;
    h4.iswin = h.second_load ? 2 : 1;
    h4.ihng = h.hanger ? 2 : 1;
    if (h.iterations > binmodel::kMaxIterations)
      error(h.options_line, "ITERATION LIMIT " + std::to_string(h.iterations) + " IS ABOVE " +
                                std::to_string(binmodel::kMaxIterations) + ", THE MOST THE SOLVER COUNTS");
    line_ = h.units_line;
    h4.fmu = f4(or0(h.poisson));
    h4.imin = 0;
    h4.iord = 0;
    h4.iuno = h.output_units == "LBFT" ? 1 : h.output_units == "KGM" ? 3 : 2;
    // Dynamics switches, carried for the dynamics program.
    const DynamicsOptions& d = h.dyn;
    auto& h7 = m_.h7;
    if (d.on) {
      h7.nmas = std::max(d.masters, 0);
      h7.nfreq = std::max(d.frequencies, 0);
      const std::string& mth = d.method;
      h7.ibac = (mth.find("TEN%") != std::string::npos ? 1 : mth.find("GROUP") != std::string::npos ? 2 : 0) +
                (mth.compare(0, 3, "ABS") == 0 ? 10 : 0);
      h7.mrs = d.spectra && mth.compare(0, 3, "ABS") == 0 ? 1 : 0;
      h7.ith = d.time_history ? 1 : 0;
      h7.dyn_nostic = d.live_mass ? 998 : 0;
      h7.iestms = d.summary ? 1 : 0;
    }
  }

  // ---- Load cases and their names.

  void loadcases() {
    if (job_.loadcases.empty()) {
      error(0, "THE INPUT HOLDS NO LOAD CASE CARD (\"5\"): THE MODEL HAS NO LOAD CASE");
      return;
    }
    if (job_.loadcases.size() > static_cast<std::size_t>(binmodel::kMaxLoadCases))
      error(0, "MORE THAN " + std::to_string(binmodel::kMaxLoadCases) + " LOAD CASES");
    std::map<std::string, std::string> cut;
    int k = 0;
    for (const std::string& n : job_.loadcases) {
      lvec_[n] = ++k;
      const std::string s = model_loadcase_name(n);
      if (const std::string cut = loadcase_name_cut(n); !cut.empty()) warning(0, cut);
      const auto [it, fresh] = cut.emplace(s, n);
      if (!fresh) error(0, "LOAD CASES " + q(it->second) + " AND " + q(n) + " BOTH BECOME " + q(s) + " IN THE MODEL FILE");
      m_.h8.names.push_back(binmodel::Label(s));
      out_.summary.loadcase_names.push_back(s);
    }
    out_.summary.loadcases = k;
  }

  // Weight and second-load directions per load vector (header record 11).
  void weights() {
    const Header& h = job_.header;
    auto check = [&](const std::vector<WeightDirection>& list, const char* what) {
      for (const auto& w : list)
        if (!w.loadcase.empty()) lvec(w.loadcase, w.line, what);
    };
    check(h.weight, "WEIGHT CARD");
    check(h.live, "2UDL CARD");
    if (h.weight.empty() && h.self_weight) error(h.options_line, "SELF WEIGHT IS ASKED FOR BUT NO WEIGHT CARD GIVES ITS DIRECTION");
    if (h.live.empty() && h.second_load) error(h.options_line, "THE SECOND LOAD IS ASKED FOR BUT NO 2UDL CARD GIVES ITS DIRECTION");
    // Vertical axis from the first weight direction: the axis it names, else its largest
    // component; Y without a weight card.
    talv::VerticalAxis vertical = talv::VerticalAxis::Y;
    if (!h.weight.empty()) {
      const WeightDirection& w = h.weight.front();
      if (!w.text.empty()) vertical = talv::vertical_from_letter(std::string_view(w.text).substr(w.text.size() - 1));
      else {
        int best = 0;
        for (int i = 1; i < 3; ++i)
          if (std::fabs(w.c[static_cast<std::size_t>(i)]) > std::fabs(w.c[static_cast<std::size_t>(best)])) best = i;
        vertical = talv::vertical_from_word(best);
      }
    }
    m_.h2.vertical = talv::file_word(vertical);
    if (!h.self_weight && !h.second_load) return;
    const std::string down = "-" + std::string(1, talv::letter(vertical));
    auto find = [&](const std::vector<WeightDirection>& list, const std::string& lc) -> const WeightDirection* {
      for (const auto& w : list)
        if (w.loadcase == lc) return &w;
      for (const auto& w : list)
        if (w.loadcase.empty()) return &w;
      return nullptr;
    };
    auto put = [&](const WeightDirection* w, binmodel::UnitName& text, std::array<float, 3>& c) {
      c = {0, 0, 0};
      if (!w) {
        text = down;
        return;
      }
      text = w->text;
      line_ = w->line;
      if (w->text.empty()) {
        const double n = std::sqrt(or0(w->c[0]) * or0(w->c[0]) + or0(w->c[1]) * or0(w->c[1]) + or0(w->c[2]) * or0(w->c[2]));
        for (std::size_t i = 0; i < 3; ++i) c[i] = n > 0 ? f4(or0(w->c[i]) / n) : 0.0f;
      }
    };
    for (const std::string& n : job_.loadcases) {
      binmodel::DirectionItem it;
      it.lcase = lvec_[n];
      const WeightDirection* w = find(h.weight, n);
      const WeightDirection* l = find(h.live, n);
      if (h.self_weight && !w && !h.weight.empty())
        warning(h.weight.front().line, "NO WEIGHT CARD FOR LOAD CASE " + q(n) + ": WEIGHT ACTS ALONG " + down);
      put(w, it.wdir, it.wcos);
      put(l, it.sdir, it.scos);
      m_.h11.items.push_back(it);
    }
  }

  // ---- Connectivity and the branch walk.

  // Every label text (an empty one too) gets an index, in order of first appearance; each
  // branch's start and end label as indices.
  std::size_t index_labels() {
    labels_at_ = inpcards::index_labels(job_);
    return labels_at_.count;
  }

  void labels_and_walk() {
    const auto& B = job_.branches;
    if (B.empty()) {
      error(0, "THE INPUT HOLDS NO BRANCH CARD (\"3\")");
      return;
    }
    const std::size_t nlabels = index_labels();
    // The branch ends at each label: +b branch b starts there, -b branch b ends there.
    std::vector<std::vector<int>> at(nlabels);
    std::map<int, int> numbers;
    for (std::size_t i = 0; i < B.size(); ++i) {
      const Branch& b = B[i];
      const int pos = static_cast<int>(i) + 1;
      const auto [it, fresh] = numbers.emplace(b.number, b.line);
      if (!fresh) error(b.line, "BRANCH NUMBER " + std::to_string(b.number) + " IS USED AGAIN (FIRST AT LINE " + std::to_string(it->second) + ")");
      for (int e = 0; e < 2; ++e) {
        const std::string& l = e == 0 ? b.start : b.end;
        if (l.empty()) continue;
        auto& list = at[e == 0 ? labels_at_.ends[i].first : labels_at_.ends[i].second];
        if (list.empty()) labels_.push_back(l);
        list.push_back(e == 0 ? pos : -pos);
      }
      if (b.start == b.end && !b.start.empty()) error(b.line, "BRANCH " + std::to_string(b.number) + " STARTS AND ENDS AT THE SAME LABEL");
    }
    for (std::size_t i = 0; i < B.size(); ++i) {
      if (!at[labels_at_.ends[i].first].empty()) ends_.emplace(B[i].start, at[labels_at_.ends[i].first]);
      if (!at[labels_at_.ends[i].second].empty()) ends_.emplace(B[i].end, at[labels_at_.ends[i].second]);
    }
    for (const auto& [l, e] : ends_)
      if (e.size() > static_cast<std::size_t>(binmodel::kMaxEndsAtLabel))
        error(0, "MORE THAN " + std::to_string(binmodel::kMaxEndsAtLabel) + " BRANCH ENDS MEET AT LABEL " + q(l));
    out_.summary.branches = static_cast<int>(B.size());
    out_.summary.labels = static_cast<int>(labels_.size());

    // The walk starts at a branch end that no other branch meets: the start of the first such
    // branch in card order, else the end of one (walked backwards).
    int root = 0;
    for (std::size_t i = 0; i < B.size() && root == 0; ++i)
      if (at[labels_at_.ends[i].first].size() == 1) root = static_cast<int>(i) + 1;
    for (std::size_t i = 0; i < B.size() && root == 0; ++i)
      if (at[labels_at_.ends[i].second].size() == 1) root = -(static_cast<int>(i) + 1);
    if (root == 0) {
      error(B[0].line, "NO BRANCH END IS FREE OF OTHER BRANCHES: THE WALK OF THE MODEL HAS NO START");
      return;
    }
    std::vector<bool> used(B.size() + 1, false);
    std::vector<bool> seen(nlabels, false);
    std::deque<std::size_t> todo;
    auto far_end = [&](int signed_pos) {
      const auto& e = labels_at_.ends[static_cast<std::size_t>(std::abs(signed_pos) - 1)];
      return signed_pos > 0 ? e.second : e.first;
    };
    auto take = [&](int signed_pos) {
      used[static_cast<std::size_t>(std::abs(signed_pos))] = true;
      out_.summary.walk.push_back(signed_pos);
      const std::size_t e = far_end(signed_pos);
      if (seen[e]) {
        ++out_.summary.loops;
      } else {
        seen[e] = true;
        todo.push_back(e);
      }
    };
    seen[root > 0 ? labels_at_.ends[static_cast<std::size_t>(root - 1)].first : labels_at_.ends[static_cast<std::size_t>(-root - 1)].second] = true;
    take(root);
    std::vector<int> here;
    while (!todo.empty()) {
      const std::size_t l = todo.front();
      todo.pop_front();
      here = at[l];
      std::sort(here.begin(), here.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
      for (int e : here)
        if (!used[static_cast<std::size_t>(std::abs(e))]) take(e);   // +b starts here, -b ends here
    }
    for (std::size_t i = 0; i < B.size(); ++i)
      if (!used[i + 1])
        error(B[i].line, "BRANCH " + std::to_string(B[i].number) + " (" + B[i].start + " TO " + B[i].end +
                             ") IS NOT CONNECTED TO THE REST OF THE MODEL (DISJOINT SYSTEM)");
    for (const auto& [l, e] : ends_) out_.summary.tees += std::max<int>(0, static_cast<int>(e.size()) - 2);
  }

  // Co-ordinates of the labels from those given and the projections; a branch whose projections
  // do not reach its end label is an error of the input (the converter refuses it too).
  void coordinates() {
    if (job_.branches.empty()) return;
    if (labels_at_.ends.size() != job_.branches.size()) index_labels();   // indexed by the walk
    xyz_ = place_labels(job_, labels_at_, out_.findings);
  }

  // ---- Branches, pieces, load-case records, specials.

  static std::string length_name(const std::string& tok, double& f) {
    const auto u = length_unit(tok);
    f = u ? u->factor : 1.0;
    return u ? u->name : std::string();
  }

  // The model file's unit names of a branch's pieces and the factors on their values.
  struct PieceUnits {
    binmodel::BranchUnits names;
    double fp = 1, fr = 1, fd = 1, ft = 1;
    double md = 1, mt = 1;   // metres per unit of the diameter and of the wall, as given
    double fw[2] = {1, 1}, fwf[2] = {1, 1};
  };
  PerUnitSet<ProjectionUnits, PieceUnits> piece_units_;
  const PieceUnits& piece_units(const Branch& b) {
    return piece_units_.get(b.proj_units, [](const ProjectionUnits& u) {
      PieceUnits pu;
      pu.names.proj = length_name(u[0], pu.fp);
      pu.names.bendr = length_name(u[1], pu.fr);
      pu.names.od = length_name(u[2], pu.fd);
      pu.names.thick = length_name(u[3], pu.ft);
      pu.md = inpcards::metres_per(u[2]).value_or(1.0);
      pu.mt = inpcards::metres_per(u[3]).value_or(1.0);
      for (int k = 0; k < 2; ++k) {
        const auto pr = pair_unit(u[static_cast<std::size_t>(4 + 2 * k)], u[static_cast<std::size_t>(5 + 2 * k)], 1, false);
        const auto fu = force_unit(u[static_cast<std::size_t>(4 + 2 * k)]);
        if (pr) pu.fw[k] = pr->factor;
        if (fu) pu.fwf[k] = fu->factor;
        (k == 0 ? pu.names.wforce : pu.names.uforce) = pr ? pr->force : std::string();
        (k == 0 ? pu.names.wlen : pu.names.ulen) = pr ? pr->length : std::string();
      }
      return pu;
    });
  }

  void pieces_and_specials() {
    const auto& B = job_.branches;
    const bool b313 = ctype_of(row_) == talv::CodeType::B31_3;
    std::map<std::pair<int, int>, int> special_pieces;   // branch and piece position: the card's line
    m_.branches.reserve(B.size());
    for (std::size_t i = 0; i < B.size(); ++i) {
      const Branch& b = B[i];
      const int pos = static_cast<int>(i) + 1;
      binmodel::Branch br;
      br.head.is = pos;
      br.head.jel1 = b.start;
      br.head.jel2 = b.end;
      line_ = b.line;
      if (i < labels_at_.ends.size()) {
        const auto& g1 = xyz_[labels_at_.ends[i].first];
        const auto& g2 = xyz_[labels_at_.ends[i].second];
        for (std::size_t k = 0; k < 3; ++k) {
          if (g1) br.head.g1[k] = f8((*g1)[k]);
          if (g2) br.head.g2[k] = f8((*g2)[k]);
        }
      }
      // Units of the pieces.
      const PieceUnits& pu = piece_units(b);
      br.units = pu.names;
      br.units.pclass = std::max(b.asme_class, 0);
      const double fp = pu.fp, fr = pu.fr, fd = pu.fd, ft = pu.ft;
      if (b.pieces.empty()) error(b.line, "BRANCH " + std::to_string(b.number) + " HAS NO PROJECTION CARD (\"4\")");
      if (b.pieces.size() > static_cast<std::size_t>(binmodel::kMaxPiecesKept))
        error(b.line, "BRANCH " + std::to_string(b.number) + " HAS " + std::to_string(b.pieces.size()) +
                          " PROJECTIONS; A BRANCH HOLDS AT MOST " + std::to_string(binmodel::kMaxPiecesKept));
      int ppos = 0;
      br.pieces.reserve(b.pieces.size());
      for (const Projection& p : b.pieces) {
        ++ppos;
        binmodel::PieceRecord r;
        line_ = p.line;
        r.ki = piece_code(p.code);
        if (r.ki == 0) {
          error(p.line, "END CODE " + q(p.code) + " IS NOT KNOWN");
          r.ki = 1;
        }
        const bool rs = stiff_code(r.ki);
        for (std::size_t k = 0; k < 3; ++k) r.pri[k] = f4(p.v[k] * fp);
        if (std::fabs(p.v[0]) + std::fabs(p.v[1]) + std::fabs(p.v[2]) == 0.0 && r.ki != kSpecialCode)
          warning(p.line, "PROJECTION OF ZERO LENGTH");
        r.ri = is_given(p.bend_radius) ? f4(p.bend_radius * fr) : 0.0f;
        // Rigid and special pieces carry no section of their own.
        if (!rs) section(p, *b.proj_units, pu);
        r.odi = f4(or0(p.od) * fd);
        r.thicki = f4(or0(p.thick) * ft);
        r.thickr = is_given(p.corroded) ? f4(p.corroded * ft) : r.thicki;
        // Per length for pipe, totals for rigid and special pieces.
        r.swp[0] = f4(or0(p.mass) * (rs ? pu.fwf[0] : pu.fw[0]));
        r.swp[1] = f4(or0(p.contents) * (rs ? pu.fwf[1] : pu.fw[1]));
        r.unused = f4(or0(p.rotary));
        const SifValues& sif = job_.sifs[p.sif];
        r.ffi = {f4(or0(sif[0])), f4(or0(sif[1]))};
        r.sifi[0] = f4(or0(sif[2]));
        r.sifi[1] = f4(or0(sif[3]));
        if (b313)
          for (std::size_t k = 2; k < 8; ++k) r.sifi[k] = f4(or0(sif[k + 2]));
        else {
          r.sifi[2] = f4(or0(sif[4]));
          r.sifi[3] = f4(or0(sif[5]));
        }
        if (r.ki == kSpecialCode) special_pieces.emplace(std::make_pair(pos, ppos), p.line);
        br.pieces.push_back(r);
      }
      bends(b);
      load_cases(b, br);
      if (b.cold_pull > static_cast<int>(b.pieces.size()))
        error(b.cold_pull_line, "COLD PULL POSITION " + std::to_string(b.cold_pull) + " IS BEYOND THE " +
                                    std::to_string(b.pieces.size()) + " PROJECTIONS OF THE BRANCH");
      br.cold_pull.nrcpull = b.cold_pull;
      m_.branches.push_back(std::move(br));
      // Nothing after this reads the branch's pieces: a caller done with them gets their room back.
      if (release_) std::vector<Projection>().swap(release_->branches[i].pieces);
    }
    specials(special_pieces);
  }

  // The section of a pipe piece: a diameter and a wall not given are named on every card that
  // lacks them; a value given that no pipe has is named once, on the first card that holds it
  // (the cards after it hold it as remembered), with the field that wrote it and its value.
  std::set<std::tuple<int, double, double>> section_named_;
  void section(const Projection& p, const ProjectionUnits& u, const PieceUnits& pu) {
    const auto once = [&](int what, double a, double b) { return section_named_.insert({what, a, b}).second; };
    const auto with_unit = [](double v, const std::string& token) {
      return valueranges::value_text(v) + (token.empty() ? std::string() : " " + token);
    };
    const bool od = is_given(p.od) && p.od > 0, wall = is_given(p.thick) && p.thick > 0;
    if (!is_given(p.od)) error(p.line, "OUTSIDE DIAMETER NOT GIVEN (NOR ON AN EARLIER PROJECTION CARD)");
    else if (!od && once(6, p.od, 0))
      error(p.line, "THE OUTSIDE DIAMETER (FIELD 6 OF THE \"4\" CARD) IS " + with_unit(p.od, u[2]) + ": A PIPE'S DIAMETER IS ABOVE 0");
    if (!is_given(p.thick)) error(p.line, "WALL THICKNESS NOT GIVEN (NOR ON AN EARLIER PROJECTION CARD)");
    else if (!wall && once(7, p.thick, 0))
      error(p.line, "THE WALL THICKNESS (FIELD 7 OF THE \"4\" CARD) IS " + with_unit(p.thick, u[3]) + ": A PIPE'S WALL IS ABOVE 0");
    else if (wall && od && 2 * p.thick * pu.mt >= p.od * pu.md && once(-7, p.od, p.thick))
      error(p.line, "WALL THICKNESS IS NOT BELOW HALF THE OUTSIDE DIAMETER: A WALL OF " + with_unit(p.thick, u[3]) +
                        " ON AN OUTSIDE DIAMETER OF " + with_unit(p.od, u[2]));
    if (wall && is_given(p.corroded) && (p.corroded <= 0 || p.corroded > p.thick) && once(8, p.corroded, p.thick))
      error(p.line, "CORRODED THICKNESS IS NOT ABOVE 0 AND AT MOST THE WALL THICKNESS: " + with_unit(p.corroded, u[3]) +
                        " (FIELD 8 OF THE \"4\" CARD) WITH A WALL OF " + with_unit(p.thick, u[3]));
  }

  // A bend radius turns the pipe from the direction in force at its projection to the direction
  // of the next projection of the same branch (the solver keeps the direction over a projection
  // of no length). The solver cannot form a bend without such a turn: on the last projection of
  // a branch (where two branches meet at an angle, each branch carries half of the bend on its
  // own projections), before a projection in the same direction, or one turning back on itself.
  void bends(const Branch& b) {
    static constexpr double kMinTurn = 0.001;   // radians
    const auto& P = b.pieces;
    auto unit = [](const Vec3& v, std::array<double, 3>& u) {
      const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      if (!(n > 0)) return false;
      for (std::size_t k = 0; k < 3; ++k) u[k] = v[k] / n;
      return true;
    };
    std::array<double, 3> a{0, 0, 0};
    bool have_a = false;
    for (std::size_t j = 0; j < P.size(); ++j) {
      std::array<double, 3> u;
      if (unit(P[j].v, u)) {
        a = u;
        have_a = true;
      }
      if (!is_given(P[j].bend_radius) || !(P[j].bend_radius > 0)) continue;
      const int ki = piece_code(P[j].code);
      if (stiff_code(ki)) continue;
      auto where = [&] { return "BEND RADIUS ON PROJECTION " + std::to_string(j + 1) + " OF BRANCH " + std::to_string(b.number); };
      if (j + 1 == P.size()) {
        error(P[j].line, where() + ", ITS LAST: A BEND TURNS INTO THE NEXT PROJECTION OF ITS OWN BRANCH "
                                 "(WHERE TWO BRANCHES MEET, EACH CARRIES HALF OF THE BEND)");
        continue;
      }
      if (!have_a) continue;
      std::array<double, 3> at = a;
      unit(P[j + 1].v, at);
      const double c = std::clamp(a[0] * at[0] + a[1] * at[1] + a[2] * at[2], -1.0, 1.0);
      const double psi = std::acos(c);
      if (psi < kMinTurn)
        error(P[j].line, where() + ": THE NEXT PROJECTION DOES NOT CHANGE DIRECTION, SO THERE IS NO BEND");
      else if (psi > M_PI - kMinTurn)
        error(P[j].line, where() + ": THE NEXT PROJECTION TURNS BACK THROUGH 180 DEGREES");
    }
  }

  // The model file's load unit names and the factors on the load case values.
  struct CaseUnits {
    binmodel::LoadUnits names;
    double fe1 = 1, fe2 = 1, fc = 1, fpr = 1, fmo = 1, fst = 1;
  };
  PerUnitSet<LoadcaseUnits, CaseUnits> case_units_;
  const CaseUnits& case_units(const Branch& b) {
    return case_units_.get(b.case_units, [](const LoadcaseUnits& u) {
      CaseUnits cu;
      cu.names.exp_len = length_name(u[0], cu.fe1);
      cu.names.exp_per = length_name(u[1], cu.fe2);
      cu.names.cold = length_name(u[8], cu.fc);
      auto pair = [&](std::size_t k, bool bar, binmodel::UnitName& fn, binmodel::UnitName& ln) {
        const auto p = pair_unit(u[k], u[k + 1], 2, bar);
        fn = p ? p->force : std::string();
        ln = p ? p->length : std::string();
        return p ? p->factor : 1.0;
      };
      cu.fpr = pair(2, true, cu.names.pforce, cu.names.plen);
      cu.fmo = pair(4, false, cu.names.eforce, cu.names.elen);
      cu.fst = pair(6, false, cu.names.sforce, cu.names.slen);
      return cu;
    });
  }

  std::set<std::pair<std::string, double>> modulus_named_;   // (load case, modulus) not above 0, named
  void load_cases(const Branch& b, binmodel::Branch& br) {
    const CaseUnits& cu = case_units(b);
    br.load_units = cu.names;
    const double fe1 = cu.fe1, fe2 = cu.fe2, fc = cu.fc, fpr = cu.fpr, fmo = cu.fmo, fst = cu.fst;
    bool warned_p = false;
    BlankAllowable blank{b.number, {}};
    br.cases.reserve(b.cases->size());
    for (const LoadcaseValues& lv : *b.cases) {
      binmodel::LoadCaseRecord c;
      const int line = lv.line ? lv.line : b.line;
      line_ = line;
      const auto& v = lv.v;
      // A modulus not given is named on each branch that lacks it; one given that no material
      // has, once, on the card that wrote it (the branches after it hold it as remembered).
      if (!is_given(v[kModulus]))
        error(line, "YOUNG'S MODULUS OF LOAD CASE " + q(lv.name) + " ON BRANCH " + std::to_string(b.number) + " IS NOT GIVEN");
      else if (!(v[kModulus] > 0) && modulus_named_.insert({lv.name, v[kModulus]}).second)
        error(line, "THE YOUNG'S MODULUS OF LOAD CASE " + q(lv.name) + " (FIELD 4 OF THE \"5\" CARD) IS " +
                        valueranges::value_text(v[kModulus]) + ": A MODULUS IS ABOVE 0");
      if (!is_given(v[kPressure]) && !warned_p) {
        warning(line, "PRESSURE NOT GIVEN ON BRANCH " + std::to_string(b.number) + ": TAKEN AS 0");
        warned_p = true;
      }
      if (!is_given(v[kAllowable])) blank.cases.push_back({static_cast<int>(br.cases.size()) + 1, line});
      c.reli = f4(or0(v[kExpansion]) * fe1 / fe2);
      c.presi = f4(or0(v[kPressure]) * fpr);
      c.ymi = f4(or0(v[kModulus]) * 1.0e6 * fmo);
      c.asti = f4(or0(v[kAllowable]) * 1000.0 * fst);
      c.wefac = f4(or0(v[kWeightFactor]));
      c.wifac = f4(or0(v[kContentsFactor]));
      c.cpi = {f4(or0(v[kColdX]) * fc), f4(or0(v[kColdY]) * fc), f4(or0(v[kColdZ]) * fc)};
      c.shrmi = f4(or0(v[kShear]) * 1.0e6 * fmo);
      c.dessti = f4(or0(v[kField12]));
      c.rati = f4(or0(v[kRatio]));
      c.alli2 = f4(or0(v[kField14]) * fst);
      c.alli3 = f4(or0(v[kField15]) * fst);
      br.cases.push_back(c);
    }
    if (!blank.cases.empty()) blank_allowables_.push_back(std::move(blank));
  }

  void specials(const std::map<std::pair<int, int>, int>& pieces) {
    std::vector<const SpecialGroup*> list;
    for (const SpecialGroup& g : job_.specials) list.push_back(&g);
    std::stable_sort(list.begin(), list.end(), [](const SpecialGroup* a, const SpecialGroup* b) {
      return std::make_pair(a->branch, a->position) < std::make_pair(b->branch, b->position);
    });
    std::set<std::pair<int, int>> groups;
    for (const SpecialGroup* g : list) {
      const std::pair<int, int> at{g->branch, g->position};
      if (!groups.insert(at).second)
        error(g->line, "SECOND SPECIAL PART GROUP FOR PROJECTION " + std::to_string(g->position) + " OF BRANCH " + std::to_string(g->branch));
      else if (!pieces.count(at))
        error(g->line, "SPECIAL PART GROUP FOR PROJECTION " + std::to_string(g->position) + " OF THE BRANCH IN PLACE " +
                           std::to_string(g->branch) + ", WHICH IS NO SPECIAL (\"S\") PROJECTION");
    }
    for (const auto& [at, line] : pieces)
      if (!groups.count(at)) error(line, "SPECIAL (\"S\") PROJECTION WITHOUT ITS SPECIAL PART GROUP (\"2\")");
    out_.summary.specials = static_cast<int>(list.size());
    if (list.empty()) return;
    binmodel::SpecialGroup sg;
    const auto lu = length_unit(list.front()->flex_length);
    const auto fu = force_unit(list.front()->flex_force);
    sg.units.lunit = lu ? lu->name : std::string();
    sg.units.funit = fu ? fu->name : std::string();
    const double fl = lu ? lu->factor : 1.0, ff = fu ? fu->factor : 1.0;
    for (const SpecialGroup* g : list) {
      if (g->flex_length != list.front()->flex_length || g->flex_force != list.front()->flex_force)
        error(g->line, "SPECIAL PARTS WITH DIFFERENT FLEXIBILITY UNITS: THE MODEL FILE HOLDS ONE UNIT FOR ALL");
      binmodel::SpecialRecord r;
      line_ = g->line;
      r.nbran = g->branch;
      r.nrow = g->position;
      r.iswich = g->sense == '-' ? 2 : 1;
      for (std::size_t k = 0; k < 9; ++k) r.dc[k] = f4(or0(g->axes[k]));
      special_axes(*g, r.dc);
      std::size_t k = 0;
      for (int row = 1; row <= 6; ++row)
        for (int col = row; col <= 6; ++col, ++k) {
          r.flex[k] = f8(or0(g->terms[k]) * inpcards::flexibility_term_factor(row, col, fl, ff));
        }
      sg.records.push_back(r);
    }
    m_.specials = sg;
  }

  // The local axes of a special part: the solver makes unit vectors of them and turns the part's
  // flexibility by them, so each needs a direction and the three stand at right angles (to a
  // cosine of 0.01, what four written decimals keep). Its flexibility along each axis (the
  // diagonal terms) is not negative.
  void special_axes(const SpecialGroup& g, const std::array<float, 9>& dc) {
    static constexpr double kRightAngle = 0.01;
    std::array<double, 3> len{};
    for (std::size_t a = 0; a < 3; ++a) {
      len[a] = std::sqrt(double(dc[3 * a]) * dc[3 * a] + double(dc[3 * a + 1]) * dc[3 * a + 1] + double(dc[3 * a + 2]) * dc[3 * a + 2]);
      if (!(len[a] > 0))
        error(g.line, std::string("SPECIAL PART: ITS LOCAL ") + "XYZ"[a] + " AXIS HAS NO DIRECTION (ALL ITS COMPONENTS ARE 0)");
    }
    for (std::size_t a = 0; a < 3; ++a)
      for (std::size_t b = a + 1; b < 3; ++b) {
        if (!(len[a] > 0) || !(len[b] > 0)) continue;
        const double c = (double(dc[3 * a]) * dc[3 * b] + double(dc[3 * a + 1]) * dc[3 * b + 1] + double(dc[3 * a + 2]) * dc[3 * b + 2]) /
                         (len[a] * len[b]);
        if (std::fabs(c) > kRightAngle)
          error(g.line, std::string("SPECIAL PART: ITS LOCAL ") + "XYZ"[a] + " AND " + "XYZ"[b] +
                            " AXES (FIELDS 4 TO 12 OF ITS \"2,7\" CARD) ARE NOT AT RIGHT ANGLES: THE COSINE BETWEEN THEM IS " +
                            valueranges::value_text(c));
      }
    std::size_t k = 0;
    for (int row = 1; row <= 6; k += static_cast<std::size_t>(7 - row), ++row)
      if (is_given(g.terms[k]) && g.terms[k] < 0)
        error(g.line, "SPECIAL PART: THE FLEXIBILITY OF ROW " + std::to_string(row) + " ON ITS DIAGONAL (FIELD 2 OF ITS \"2," +
                          std::to_string(row) + "\" CARD) IS " + valueranges::value_text(g.terms[k]) + ": A FLEXIBILITY IS NOT NEGATIVE");
  }

  // ---- Groups "7" and "8".

  // A branch end at a tee whose piece carries no tee marker is checked as an unreinforced
  // fabricated tee by the piping code checks: each such end is named. The marker of a branch's
  // start is the first piece's code, of its end the last piece's (as the solver places them: a
  // first piece's code marks its start, a later piece's its end, never a bend's or a stiff one's).
  void default_tees() {
    using talv::CodeType;
    const CodeType ct = ctype_of(row_);
    if (!job_.header.statics || !(ct == CodeType::B31_1 || ct == CodeType::B31_3 || ct == CodeType::B31_4 ||
                                  ct == CodeType::BS3351 || ct == CodeType::EN13480))
      return;
    const auto& B = job_.branches;
    auto stiff_or_reducer = [](int k) { return k == 2 || k == 3 || k == 4; };
    auto start_code = [](int k) { return (k >= 6 && k <= 8) || (k >= 10 && k <= 17); };
    for (std::size_t i = 0; i < B.size(); ++i) {
      const auto& pieces = B[i].pieces;
      if (pieces.empty()) continue;
      for (const bool start : {true, false}) {
        const std::string& label = start ? B[i].start : B[i].end;
        const auto at = ends_.find(label);
        if (at == ends_.end() || at->second.size() < 3) continue;
        const int k = piece_code(start ? pieces.front().code : pieces.back().code);
        const bool carried = start ? !stiff_or_reducer(k) : pieces.size() > 1 && !stiff_or_reducer(k) && !start_code(k);
        if ((carried ? k : 1) == 1)
          warning(B[i].line, "BRANCH " + std::to_string(B[i].number) + (start ? " STARTS" : " ENDS") + " AT THE TEE " +
                                 q(label) + " WITHOUT A TEE MARKER: IT IS CHECKED AS AN UNREINFORCED FABRICATED TEE");
      }
    }
  }

  // The units of a card of the sections 7, 8, 9 against those of its group's record: the record
  // holds the units of the group's first card, a card under another units card is scaled to them.
  static const PointGroupUnits& units_at(const std::vector<PointGroupUnits>& list, int i) {
    static const PointGroupUnits none;
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : none;
  }
  static double length_between(const std::string& from, const std::string& to) {
    return length_ratio(from, to).value_or(1.0);
  }
  static double force_between(const std::string& from, const std::string& to) {
    return force_ratio(from, to).value_or(1.0);
  }

  void point_groups() {
    for (int grp = 0; grp < 2; ++grp) {
      const bool mov = grp == 0;
      const auto& list = mov ? job_.movements : job_.forces;
      if (list.empty()) continue;
      const std::vector<PointGroupUnits>& all = mov ? job_.movement_units : job_.force_units;
      const PointGroupUnits& u = units_at(all, list.front().units);
      double f[6] = {1, 1, 1, 1, 1, 1};
      std::array<std::string, 3> names;
      if (mov) {
        names[0] = length_name(u.t[0], f[0]);
        f[1] = f[2] = f[0];
        f[3] = f[4] = f[5] = 1.0;   // rotations in degrees
      } else {
        const auto a = force_unit(u.t[0]), b = force_unit(u.t[1]);
        double fl = 1;
        names[0] = a ? a->name : "";
        names[1] = b ? b->name : "";
        names[2] = length_name(u.t[2], fl);
        f[0] = f[1] = f[2] = a ? a->factor : 1.0;
        f[3] = f[4] = f[5] = (b ? b->factor : 1.0) * fl;
      }
      // The factors of a card under another units card.
      const auto factors_of = [&](const PointValues& p, double (&g)[6]) {
        const PointGroupUnits& c = units_at(all, p.units);
        double r[6] = {1, 1, 1, 1, 1, 1};
        if (mov) {
          r[0] = r[1] = r[2] = length_between(c.t[0], u.t[0]);
        } else {
          r[0] = r[1] = r[2] = force_between(c.t[0], u.t[0]);
          r[3] = r[4] = r[5] = force_between(c.t[1], u.t[1]) * length_between(c.t[2], u.t[2]);
        }
        for (std::size_t k = 0; k < 6; ++k) g[k] = f[k] * r[k];
      };
      std::vector<binmodel::PointSixRecord> recs;
      for (const PointValues& p : list) {
        need_label(p.label, p.line, mov ? "ANCHOR MOVEMENT" : "POINT FORCE");
        binmodel::PointSixRecord r;
        line_ = p.line;
        r.point = p.label;
        double g[6];
        factors_of(p, g);
        for (std::size_t k = 0; k < 6; ++k) r.v[k] = f4(or0(p.v[k]) * g[k]);
        if (!mov) loaded_.insert(p.label);
        // A force without a load case: one record for every load vector.
        if (p.loadcase.empty() && !mov) {
          for (std::size_t i = 1; i <= job_.loadcases.size(); ++i) {
            r.lvec = static_cast<int>(i);
            recs.push_back(r);
          }
          continue;
        }
        r.lvec = lvec(p.loadcase, p.line, mov ? "ANCHOR MOVEMENT" : "POINT FORCE");
        recs.push_back(r);
      }
      if (mov) {
        binmodel::UnitsRecord1 ur;
        ur.u1 = names[0];
        m_.anchor_movements = std::make_pair(ur, recs);
      } else {
        binmodel::UnitsRecord3 ur;
        ur.u1 = names[0];
        ur.u2 = names[1];
        ur.u3 = names[2];
        m_.point_loads = std::make_pair(ur, recs);
      }
    }
  }

  // ---- Group "9".

  void constraints() {
    if (job_.constraints.empty()) return;
    const std::vector<PointGroupUnits>& all = job_.constraint_units;
    const PointGroupUnits& u = units_at(all, job_.constraints.front().cases.front().units);
    double fl = 1, fd = 1;
    binmodel::UnitsRecord3 ur;
    ur.u1 = length_name(u.t[0], fl);
    const auto fu = force_unit(u.t[1]);
    ur.u2 = fu ? fu->name : std::string();
    const double ff = fu ? fu->factor : 1.0;
    ur.u3 = length_name(u.t[2], fd);
    std::vector<binmodel::ConstraintRecord> recs;
    recs.reserve(job_.constraints.size());
    // Letters of no type constrain a translation.
    const auto type_of = [](const std::string& letters) {
      const talv::ConstraintType t = talv::constraint_type_of_letters(letters);
      return t == talv::ConstraintType::None ? talv::ConstraintType::Translation : t;
    };
    for (const Constraint& k : job_.constraints) {
      need_label(k.label, k.line, "CONSTRAINT");
      loaded_.insert(k.label);
      binmodel::ConstraintRecord r;
      line_ = k.line;
      r.point = k.label;
      const talv::ConstraintType type = type_of(k.type);
      r.ctype = talv::word(type);
      const bool rot = talv::is_rotation(type);
      const bool stop = talv::has_limit_stops(type);
      if (talv::is_nonlinear(type)) ++out_.summary.limit_stops;
      r.dir = k.direction;
      for (std::size_t i = 0; i < 3; ++i) r.cos[i] = f4(or0(k.ratios[i]));
      r.cases.reserve(k.cases.size() == 1 && k.cases[0].loadcase.empty() ? job_.loadcases.size() : k.cases.size());
      for (const ConstraintCase& c : k.cases) {
        if (is_given(c.flex) && c.flex < 0)
          error(c.line, "THE FLEXIBILITY (FIELD 8 OF THE \"9\" CARD) IS " + valueranges::value_text(c.flex) +
                            ": A SUPPORT'S FLEXIBILITY IS NOT NEGATIVE (0: RIGID)");
        // A limit stop's gaps lie either side of where the pipe stands: the + gap not below 0,
        // the - gap (written negative) not above 0; a sign slipped would put a stop under it.
        if (stop && is_given(c.defl) && c.defl < 0)
          error(c.line, "THE + GAP OF THE LIMIT STOP (FIELD 9 OF THE \"9\" CARD) IS " + valueranges::value_text(c.defl) +
                            ": IT IS NOT BELOW 0");
        if (stop && is_given(c.third) && c.third > 0)
          error(c.line, "THE - GAP OF THE LIMIT STOP (FIELD 10 OF THE \"9\" CARD) IS " + valueranges::value_text(c.third) +
                            ": IT IS WRITTEN NEGATIVE (-" + valueranges::value_text(c.third) + ")");
        if (!stop && is_given(c.third))
          error(c.line, "FIELD 10 OF THE \"9\" CARD (" + valueranges::value_text(c.third) +
                            ") IS THE - GAP OF A LIMIT STOP: A CONSTRAINT OF TYPE " + q(k.type.empty() ? "T" : k.type) +
                            " HAS NONE");
        // Every load vector for a case without a name, else the one it names (none if unknown).
        int first = 1, last = static_cast<int>(job_.loadcases.size());
        if (!c.loadcase.empty()) first = last = lvec(c.loadcase, c.line, "CONSTRAINT");
        for (int lv = std::max(first, 1); lv <= last; ++lv) {
          if (std::any_of(r.cases.begin(), r.cases.end(), [&](const binmodel::ConstraintCase& x) { return x.lvec == lv; })) {
            error(c.line, "CONSTRAINT AT " + q(k.label) + " IS GIVEN TWICE FOR LOAD CASE " + q(std::string(m_.h8.names[static_cast<std::size_t>(lv - 1)].trimmed())));
            continue;
          }
          binmodel::ConstraintCase cc;
          line_ = c.line;
          cc.lvec = lv;
          // A card under another units card: its values in the record's units.
          const PointGroupUnits& cu = units_at(all, c.units);
          const double rl = length_between(cu.t[0], u.t[0]), rf = force_between(cu.t[1], u.t[1]);
          const double rd = length_between(cu.t[2], u.t[2]);
          const double flex = or0(c.flex) / 1000.0 * (rot ? 1.0 / (rl * rf) : rl / rf);
          using V = talv::ConstraintCaseValue;
          const auto at = [&](V v) -> float& { return cc.v[static_cast<std::size_t>(talv::index0(v))]; };
          at(V::Flexibility) = f4(flex * (rot ? 1.0 / (fl * ff) : fl / ff));
          const double dl = rot ? 1.0 : fd * rd;
          if (stop) {
            at(V::PlusGap) = is_given(c.defl) ? f4(c.defl * dl) : 1.0e20f;
            at(V::MinusGap) = is_given(c.third) ? f4(c.third * dl) : -1.0e20f;
          } else {
            at(V::Deflexion) = f4(or0(c.defl) * dl);
            at(V::MinusGap) = 0.0f;
          }
          r.cases.push_back(cc);
        }
      }
      std::sort(r.cases.begin(), r.cases.end(), [](const auto& a, const auto& b) { return a.lvec < b.lvec; });
      recs.push_back(std::move(r));
    }
    out_.summary.constraints = static_cast<int>(recs.size());
    m_.constraints = std::make_pair(ur, std::move(recs));
  }

  // ---- Dynamics: response-spectrum cases, spectra and combinations (groups "B", "C", "D").

  static std::vector<char> record(const char* tag, const std::vector<std::int32_t>& ints, const std::vector<float>& reals = {}) {
    rt::ByteWriter w;
    w.text(tag, 4);
    for (auto i : ints) w.i4(i);
    for (auto r : reals) w.r4(r);
    return std::move(w.buffer());
  }

  void dynamics() {
    const Dynamics& d = job_.dynamics;
    for (const Raft& r : d.rafts)
      for (const std::string& l : r.labels) need_label(l, r.line, "SEISMIC RAFT");
    for (const TimeHistoryLoad& l : d.loads) {
      need_label(l.label, l.line, "TIME HISTORY LOAD");
      const bool found =
          std::any_of(d.trig.begin(), d.trig.end(), [&](const TrigFunction& f) { return f.number == l.function; }) ||
          std::any_of(d.pointwise.begin(), d.pointwise.end(), [&](const PointTable& f) { return f.number == l.function; });
      if (!found) error(l.line, "FORCING FUNCTION " + std::to_string(l.function) + " IS NOT DEFINED");
    }
    for (const Earthquake& e : d.earthquakes) {
      if (std::none_of(d.rafts.begin(), d.rafts.end(), [&](const Raft& r) { return r.number == e.raft; }))
        error(e.line, "RAFT " + std::to_string(e.raft) + " IS NOT DEFINED");
      for (int s : e.spectra)
        if (s > 0 && std::none_of(d.spectra.begin(), d.spectra.end(), [&](const PointTable& t) { return t.number == s; }))
          error(e.line, "SPECTRUM " + std::to_string(s) + " IS NOT DEFINED");
    }
    for (const SrsCase& c : d.cases)
      if (c.spectrum > 0 && c.kind == "USER" &&
          std::none_of(d.spectra.begin(), d.spectra.end(), [&](const PointTable& t) { return t.number == c.spectrum; }))
        error(c.line, "SPECTRUM " + std::to_string(c.spectrum) + " IS NOT DEFINED");
    for (const auto& e : d.combinations)
      for (int n : e)
        if (n > static_cast<int>(d.cases.size()))
          error(0, "RESPONSE SPECTRUM COMBINATION NAMES EARTHQUAKE " + std::to_string(n) + " OF " + std::to_string(d.cases.size()));
    if (d.cases.empty()) return;
    m_.h7.nrscas = static_cast<i32>(d.cases.size());
    m_.h7.nrscom = static_cast<i32>(d.combinations.size());
    // "B": counts, then one record per case: kind, spectrum, direction ratios, acceleration,
    // soil factor, damping.
    auto& tail = m_.tail;
    tail.push_back(record("B", {}));
    tail.push_back(record("B", {static_cast<i32>(d.cases.size()), static_cast<i32>(d.spectra.size())}));
    for (const SrsCase& c : d.cases) {
      const i32 kind = c.kind == "USER" ? 0 : c.kind == "NEWMARK" ? 1 : c.kind == "HOUSNER" ? 2 : -1;
      line_ = c.line;
      Vec3 r = c.ratios;
      if (!c.direction.empty() && !is_given(r[0]) && !is_given(r[1]) && !is_given(r[2])) {
        r = {0, 0, 0};
        const char a = c.direction.back();
        if (a >= 'X' && a <= 'Z') r[static_cast<std::size_t>(a - 'X')] = c.direction[0] == '-' ? -1.0 : 1.0;
      }
      tail.push_back(record("B", {kind, c.spectrum},
                            {f4(or0(r[0])), f4(or0(r[1])), f4(or0(r[2])), f4(or0(c.acceleration)), f4(or0(c.soil)), f4(or0(c.damping))}));
    }
    tail.push_back(record("#", {0, 0}, {0, 0, 0, 0, 0, 0}));
    // "C": per spectrum its number, kind, interpolation (1: log abscissae, 2: log ordinates) and points.
    tail.push_back(record("C", {}));
    for (const PointTable& t : d.spectra) {
      std::vector<float> xy;
      line_ = t.line;
      for (const auto& p : t.points) {
        xy.push_back(f4(p[0]));
        xy.push_back(f4(p[1]));
      }
      tail.push_back(record("C", {t.number, t.kind, (t.log1 ? 1 : 0) + (t.log2 ? 2 : 0), static_cast<i32>(t.points.size())}, xy));
    }
    tail.push_back(record("#", {0, 0, 0, 0}));
    if (!d.combinations.empty()) {
      tail.push_back(record("D", {}));
      for (const auto& e : d.combinations) tail.push_back(record("D", {e[0], e[1], e[2]}));
      tail.push_back(record("#", {0, 0, 0}));
    }
  }

  // ---- Code compliance groups.

  void code_groups() {
    const CodeData& c = job_.code;
    if (!job_.header.statics) {
      // Without statics the options card names no design code and the cards have no use.
      if (!c.b31.empty() || !c.en13480.empty() || !c.class1.empty() || !c.class23.empty() || c.bs806.present)
        warning(job_.header.options_line, "STATICS NOT REQUESTED: THE CODE COMPLIANCE CARDS ARE NOT CARRIED INTO THE MODEL FILE");
      return;
    }
    using talv::CodeType;
    const CodeType ct = ctype_of(row_);
    const bool b31 = ct == CodeType::BS3351 || ct == CodeType::B31_1 || ct == CodeType::B31_3 || ct == CodeType::B31_4;
    auto refuse = [&](bool present, int line, const char* cards) {
      if (present) error(line, std::string("CARDS ") + cards + " DO NOT BELONG TO THE JOB'S DESIGN CODE");
    };
    refuse(!c.b31.empty() && !b31, c.b31.empty() ? 0 : c.b31.front().line, "\"S\"/\"O\"");
    refuse(!c.en13480.empty() && ct != CodeType::EN13480, c.en13480.empty() ? 0 : c.en13480.front().line, "\"U\"");
    refuse((!c.class1.empty() || !c.class23.empty()) && ct != CodeType::AsmeIII,
           !c.class1.empty() ? c.class1.front().line : c.class23.empty() ? 0 : c.class23.front().line, "\"Q\"/\"R\"");
    refuse(c.bs806.present && ct != CodeType::BS806 && ct != CodeType::BS7159, c.bs806.line, "\"M\"/\"N\"");
    if (b31 || ct == CodeType::EN13480) combinations(ct);
    else if (ct == CodeType::AsmeIII) asme3();
    else if (ct == CodeType::BS806 || ct == CodeType::BS7159) bs806();
    else if (ct == CodeType::Classical) classical_allowables();
    cannot_check(ct, b31);
  }

  // A code whose check needs combinations that the job does not give: the check cannot run.
  void cannot_check(talv::CodeType ct, bool b31) {
    using talv::CodeType;
    const CodeData& c = job_.code;
    std::string missing;
    if (b31 && c.b31.empty()) missing = "NO COMBINATION CARDS (\"S\"/\"O\")";
    if (ct == CodeType::EN13480 && c.en13480.empty()) missing = "NO COMBINATION CARDS (\"U\")";
    if (ct == CodeType::AsmeIII && c.class1.empty() && c.class23.empty())
      missing = "NO CLASS 1 LOADINGS (\"Q\" CARDS) AND NO CLASS 2/3 COMBINATIONS (\"R\" CARDS)";
    if (!missing.empty())
      warning(job_.header.options_line, "THE JOB HAS " + missing + ": ITS CODE CHECK CANNOT RUN");
  }

  // The allowables that the EN 13480 check divides the stresses of combination n by: every case
  // that the combination judges needs its allowable (field 5) on every branch, the thermal case
  // (the sustained one for an alternating range alone) its cold allowable too (field 14), which
  // before the 2012 edition also limits the sustained allowable.
  void en13480_allowables(const binmodel::CombinationT& t, int n) {
    const bool before2012 = DESIGN_CODES::TABLE(row_).codeyear_int < 2012;
    std::vector<std::pair<int, LoadcaseField>> needs;
    const auto sustained = [&](int L) {
      needs.push_back({L, kAllowable});
      if (before2012) needs.push_back({L, kField14});
    };
    if (t.sus > 0) sustained(t.sus);
    bool static_occ = false;
    for (i32 o : t.ocst)
      if (o > 0) {
        sustained(o);
        static_occ = true;
      }
    if (t.sus <= 0 && !static_occ && t.ocdy != 0 && t.therm > 0) sustained(t.therm);
    if (t.therm + t.aldy > 0) {
      const int hot = t.therm != 0 ? t.therm : t.sus;
      needs.push_back({hot, kAllowable});
      needs.push_back({hot, kField14});
    }
    if (t.supmov > 0) needs.push_back({t.supmov, kAllowable});
    require_allowables(needs, "EN 13480 COMBINATION " + std::to_string(n));
  }

  // The allowables (field 5) that a B31-family check divides the stresses of combination n by:
  // the sustained case's (Sh), the thermal case's (SA; B31.1, B31.3 and BS 3351 add the sustained
  // credit to it), the case whose allowable the occasional stress is judged against (the static
  // occasional case; without one the sustained case, for B31.3 load case 1, for B31.1 the thermal
  // case after it; B31.3, B31.4 and BS 3351 judge it only with a sustained case) and, for B31.1,
  // the support movement case's.
  void b31_allowables(talv::CodeType ct, const binmodel::CombinationT& t, int n) {
    using talv::CodeType;
    std::vector<std::pair<int, LoadcaseField>> needs;
    if (t.sus > 0) needs.push_back({t.sus, kAllowable});
    if (t.therm > 0) needs.push_back({t.therm, kAllowable});
    const int occ = t.ocst[0];
    if (occ > 0 || t.ocdy != 0) {
      int k = 0;
      if (ct == CodeType::B31_1) k = occ > 0 ? occ : t.sus > 0 ? t.sus : t.therm;
      else if (t.sus > 0) k = occ > 0 ? occ : ct == CodeType::B31_3 ? 1 : t.sus;
      if (k > 0) needs.push_back({k, kAllowable});
    }
    if (ct == CodeType::B31_1 && t.supmov > 0) needs.push_back({t.supmov, kAllowable});
    static const std::map<CodeType, const char*> names = {
        {CodeType::B31_1, "B31.1"}, {CodeType::B31_3, "B31.3"}, {CodeType::B31_4, "B31.4"}, {CodeType::BS3351, "BS 3351"}};
    const auto it = names.find(ct);
    require_allowables(needs, std::string(it != names.end() ? it->second : "CODE") + " COMBINATION " + std::to_string(n));
  }

  // The classical check judges every load case against its own allowable (field 5).
  void classical_allowables() {
    std::size_t cases = 0;
    for (const Branch& b : job_.branches) cases = std::max(cases, b.cases->size());
    std::vector<std::pair<int, LoadcaseField>> needs;
    for (std::size_t L = 1; L <= cases; ++L) needs.push_back({static_cast<int>(L), kAllowable});
    require_allowables(needs, "THE CLASSICAL CHECK");
  }

  // Each (load case, field) of `needs` that some branch lacks (not given, or not above 0) is an
  // error of the case's "5" card on the first such branch, naming the case, the field, the branch
  // and who needs it (`who`), once per case and field: a check never lists a ratio to 0.
  void require_allowables(const std::vector<std::pair<int, LoadcaseField>>& needs, const std::string& who) {
    for (const auto& [L, field] : needs) {
      if (!allowable_missing_.insert({L, field}).second) continue;
      const Branch* first = nullptr;
      const LoadcaseValues* at = nullptr;
      int more = 0;
      for (const Branch& b : job_.branches) {
        if (L < 1 || static_cast<std::size_t>(L) > b.cases->size()) continue;
        const LoadcaseValues& lv = (*b.cases)[static_cast<std::size_t>(L - 1)];
        const double v = lv.v[field];
        if (is_given(v) && v > 0) continue;
        if (first) {
          ++more;
        } else {
          first = &b;
          at = &lv;
        }
      }
      if (!first) continue;
      if (field == kAllowable) refused_allowables_.insert(L);
      error(at->line ? at->line : first->line,
            "LOAD CASE " + q(at->name) + " HAS NO " +
                (field == kField14 ? "COLD ALLOWABLE (FIELD 14 OF ITS \"5\" CARD)" : "ALLOWABLE STRESS (FIELD 5 OF ITS \"5\" CARD)") +
                " ON BRANCH " + std::to_string(first->number) +
                (more > 0 ? " (AND ON " + std::to_string(more) + " MORE BRANCH" + (more > 1 ? "ES" : "") + ")" : std::string()) +
                ", WHICH " + who + " NEEDS");
    }
  }

  void combinations(talv::CodeType ct) {
    using talv::CodeType;
    binmodel::CombinationGroup g;
    const int base = DESIGN_CODES::TABLE(row_).baseyear_int;
    g.tag = ct == CodeType::EN13480 ? "U" : (ct == CodeType::B31_1 && base <= 1980) ? (DESIGN_CODES::TABLE(row_).codeyear_int <= 1977 ? "N" : "O") : "S";
    if (ct == CodeType::EN13480) {
      for (const auto& u : job_.code.en13480) {
        binmodel::CombinationT t;
        line_ = u.line;
        t.f = is_given(u.reduction) && u.reduction > 0 ? f4(u.reduction) : 1.0f;
        t.kst = {0, 0, 0, 0, 0};
        int nocc = 0;
        for (const auto& it : u.items) {
          switch (it.type) {
            case 'S': t.sus = lvec(it.loadcase, u.line, "COMBINATION"); break;
            case 'T': t.therm = lvec(it.loadcase, u.line, "COMBINATION"); break;
            case 'M': t.supmov = lvec(it.loadcase, u.line, "COMBINATION"); break;
            case 'A': t.aldy = it.dynamic; break;
            case 'D':
              t.ocdy = it.dynamic;
              t.kdy = f4(is_given(it.k) ? it.k : 1.0);
              break;
            case 'O':
              if (nocc == 5) {
                error(u.line, "MORE THAN 5 STATIC OCCASIONAL LOAD CASES IN ONE COMBINATION");
                break;
              }
              t.ocst[static_cast<std::size_t>(nocc)] = lvec(it.loadcase, u.line, "COMBINATION");
              t.kst[static_cast<std::size_t>(nocc)] = f4(is_given(it.k) ? it.k : 1.0);
              ++nocc;
              break;
            default: error(u.line, "COMBINATION ITEM OF UNKNOWN TYPE"); break;
          }
        }
        // Sustained stresses with full SIFs, or with three quarters of them (at least 1).
        t.sifmul = u.full_sifs ? 1.0f : 0.75f;
        g.combinations.push_back(t);
        en13480_allowables(t, static_cast<int>(g.combinations.size()));
      }
    } else {
      for (const auto& b : job_.code.b31) {
        binmodel::CombinationT t;
        line_ = b.line;
        t.sus = lvec_or0(b.sus, b.line, "COMBINATION");
        t.ocst = {lvec_or0(b.occ, b.line, "COMBINATION"), 0, 0, 0, 0};
        t.therm = lvec_or0(b.therm, b.line, "COMBINATION");
        t.supmov = lvec_or0(b.move, b.line, "COMBINATION");
        t.kst = {f4(is_given(b.scale) ? b.scale : 1.0), 0, 0, 0, 0};
        t.f = f4(is_given(b.cyclic) ? b.cyclic : 1.0);
        t.ocdy = std::max(b.dynamic, 0);
        t.sifmul = f4(or0(b.sifmul));
        if (t.sus == 0 && t.therm == 0 && t.ocst[0] == 0 && t.ocdy == 0) error(b.line, "COMBINATION NAMES NO LOAD CASE");
        const auto other_than_1 = [](double v) { return is_given(v) && v != 1.0; };
        if (ct == CodeType::B31_4 && (other_than_1(b.scale) || other_than_1(b.cyclic)))
          warning(b.line, "B31.4 TAKES NO STRESS SCALE FACTOR (FIELD 4) AND NO REDUCTION FACTOR (FIELD 5): THOSE OF THIS "
                          "COMBINATION ARE NOT USED");
        if (ct == CodeType::B31_4 && is_given(b.sifmul) && b.sifmul != 0.0)
          warning(b.line, "B31.4 TAKES NO MULTIPLIER OF THE SUSTAINED SIFS (FIELD 7): THAT OF THIS COMBINATION IS NOT USED");
        g.combinations.push_back(t);
        b31_allowables(ct, t, static_cast<int>(g.combinations.size()));
        occasional_pressure_findings(job_, ct, t.sus, t.ocst[0], static_cast<int>(g.combinations.size()), b.line,
                                     out_.findings);
        sif_multiplier_findings(row_, b, t.sus != 0 || t.ocst[0] != 0 || t.ocdy != 0, out_.findings);
      }
    }
    out_.summary.combinations = static_cast<int>(g.combinations.size());
    m_.h5.nb31lc = static_cast<i32>(g.combinations.size());
    if (m_.tail.empty()) {
      m_.combinations = g;
      return;
    }
    // The design-code group follows the dynamics groups.
    m_.tail.push_back(record(g.tag.str().c_str(), {}));
    binmodel::CountRecord count;
    count.count = static_cast<i32>(g.combinations.size());
    m_.tail.push_back(binmodel::encode(count));
    for (const auto& c : g.combinations) {
      binmodel::CombinationRecord r;
      r.c = c;
      m_.tail.push_back(binmodel::encode(r));
    }
  }

  void asme3() {
    const CodeData& c = job_.code;
    auto& tail = m_.tail;
    tail.push_back(record("Q", {}));
    static const std::string levels = " ABCD";
    // The closing record: the load vector of the first self-weight loadset (the cold case) and
    // the number of the first loading of the design level; 0 where there is none.
    i32 icold = 0, idesgn = 0;
    for (const auto& q1 : c.class1) {
      std::vector<i32> w{q1.cycles, static_cast<i32>(levels.find(q1.level) == std::string::npos ? 1 : levels.find(q1.level) + 1)};
      for (const auto& [t, name] : q1.loadsets) {
        static const std::map<char, int> keys = {{'Z', 2}, {'W', 3}, {'M', 4}, {'T', 5}, {'D', 6}, {'R', 7}};
        const int key = keys.at(t);
        int value = 0;
        if (t == 'W' || t == 'M' || t == 'T') value = lvec(name, q1.line, "CLASS 1 LOADING");
        else if (t == 'D' || t == 'R') {
          long n = 0;
          bool present = false;
          if (read_integer(name, n, present) && n > 0) value = static_cast<int>(n);
          else error(q1.line, "DYNAMIC LOADSET " + q(name) + " IS NO DYNAMIC CASE NUMBER");
        }
        w.push_back(key);
        w.push_back(value);
        if (key == 3 && icold == 0) icold = value;
      }
      if (w[1] == 1 && idesgn == 0) idesgn = static_cast<i32>(&q1 - c.class1.data()) + 1;
      w.resize(22, 0);
      tail.push_back(record("Q", w));
    }
    if (!c.class1.empty()) tail.push_back(record("Q", {icold, idesgn}));
    if (!c.class23.empty()) {
      tail.push_back(record("R", {}));
      for (const auto& r : c.class23) {
        const std::size_t lv = std::string("ABCD").find(r.level);
        tail.push_back(record("R", {lvec_or0(r.sus, r.line, "COMBINATION"), lvec_or0(r.occ, r.line, "COMBINATION"),
                                    lvec_or0(r.therm, r.line, "COMBINATION"), lvec_or0(r.move, r.line, "COMBINATION"),
                                    std::max(r.dynamic, 0), static_cast<i32>(lv == std::string::npos ? 1 : lv + 1)}));
      }
    }
    m_.h6.nasme3c = static_cast<i32>(c.class1.size());
    m_.h6.nclass2 = static_cast<i32>(c.class23.size());
    out_.summary.combinations = static_cast<int>(c.class1.size() + c.class23.size());
  }

  void bs806() {
    const Bs806Data& b = job_.code.bs806;
    auto& tail = m_.tail;
    auto cases = [&](const std::vector<std::string>& names, int line) {
      std::vector<i32> v;
      for (const auto& n : names) v.push_back(lvec(n, line, "BS 806 LIST"));
      return v;
    };
    const std::vector<i32> msr = cases(b.stress_ranges, b.line), hot = cases(b.hot_stresses, b.line);
    if (msr.size() > 50 || hot.size() > 50) error(b.line, "MORE THAN 50 LOAD CASES IN A BS 806 LIST");
    tail.push_back(record("M", {}));
    tail.push_back(record("M", {b.sectionalised ? 2 : 1, static_cast<i32>(msr.size()), static_cast<i32>(hot.size()),
                                lvec_or0(b.sus, b.line, "BS 806 DATA"), lvec_or0(b.nidw, b.line, "BS 806 DATA")}));
    if (!msr.empty()) tail.push_back(record("M", msr));
    if (!hot.empty()) tail.push_back(record("M", hot));
    tail.push_back(record("M", {static_cast<i32>(b.occasional.size())}));
    for (const auto& o : b.occasional) {
      rt::ByteWriter w;
      line_ = o.line;
      w.text("M", 4);
      w.r4(f4(is_given(o.factor) ? o.factor : 1.0));
      w.i4(lvec_or0(o.sus, o.line, "OCCASIONAL COMBINATION"));
      w.i4(static_cast<i32>(o.loads.size()));
      w.i4(static_cast<i32>(o.dynamic.size()));
      tail.push_back(std::move(w.buffer()));
      if (!o.loads.empty()) tail.push_back(record("M", cases(o.loads, o.line)));
      if (!o.dynamic.empty()) tail.push_back(record("M", std::vector<i32>(o.dynamic.begin(), o.dynamic.end())));
    }
    out_.summary.combinations = static_cast<int>(b.occasional.size());
  }

  // ---- Counts and the records around the branches.

  void finish_model() {
    for (const std::string& l : labels_) {
      binmodel::ConnectivityItem it;
      it.name = l;
      it.ends = ends_[l];
      m_.chain.push_back(it);
    }
    m_.branch_order = out_.summary.walk;
    m_.origin.orset = {0, 0, 0};
    m_.skipped = record("0", {static_cast<i32>(labels_.size())});
    // Anchors: the walk's first end, and every other free branch end without load or constraint.
    const auto& B = job_.branches;
    const int root = out_.summary.walk.front();
    const std::string& start = root > 0 ? B[static_cast<std::size_t>(root - 1)].start : B[static_cast<std::size_t>(-root - 1)].end;
    int anchors = 1;
    for (const auto& [l, e] : ends_)
      if (e.size() == 1 && l != start && !loaded_.count(l)) ++anchors;
    out_.summary.anchors = anchors;
    m_.h4.nanch = anchors;
    m_.h4.nloop = out_.summary.loops;
    m_.h4.ntees = std::min(out_.summary.tees, 2 * static_cast<int>(B.size()));
    m_.h4.nlims = out_.summary.limit_stops;
    m_.h4.miter = job_.header.iterations > 0 ? job_.header.iterations : (out_.summary.limit_stops > 0 ? 20 : 0);
    // Every file ends with a record that announces nothing further.
    m_.tail.push_back(record("END", {}));
    m_.sync_counts();
    out_.model = std::move(m_);
  }
};

}  // namespace

std::string model_loadcase_name(const std::string& name) { return name.substr(0, 8); }

std::string loadcase_name_cut(const std::string& name) {
  return name.size() > 8 ? "LOAD CASE NAME " + inpcards::quoted(name) + " IS CUT TO " + inpcards::quoted(model_loadcase_name(name)) + " IN THE MODEL FILE"
                         : std::string();
}

int design_code_row(const std::string& code, const std::string& edition) {
  if (code.empty()) return 1;
  const auto it = code_mnemonics().find(code);
  if (it == code_mnemonics().end()) return 0;
  int year = 0;
  for (char c : edition) {
    if (c < '0' || c > '9') break;
    year = year * 10 + (c - '0');
    if (year > 99999) break;
  }
  // The edition whose code year and base year are both the year, else the one whose code year
  // is, else the one whose base year is; the later row where several qualify.
  int both = 0, by_code = 0, by_base = 0;
  for (int n = 1; n <= DESIGN_CODES::NUMBER_OF_CODES; ++n) {
    const auto& r = DESIGN_CODES::TABLE(n);
    if (r.code_mnemonic_str.trimmed() != it->second) continue;
    if (r.baseyear_int == year && r.codeyear_int == year) both = n;
    if (r.codeyear_int == year) by_code = n;
    if (r.baseyear_int == year) by_base = n;
  }
  return both ? both : by_code ? by_code : by_base;
}

Outcome validate(const ReadResult& input) { return Builder(input, nullptr).run(); }

Outcome validate_and_release(ReadResult& input) { return Builder(input, &input.job).run(); }

}  // namespace freeval
