/*
 * Turns the text of a card input into a ReadResult that holds the text, the offset of each line,
 * the job built from the cards and the findings. Both entry functions hand the text to a Reader,
 * which cuts it into lines, splits each line into a card and passes it on by key to the routine
 * for its section. Later cards lean on earlier ones through the Reader's state: remembered values,
 * units in force, the open branch and points still expected, so the cards must be taken in file
 * order. A faulty card leads to a finding and reading goes on. After the last line, finish()
 * reports what was left open and gives the branches their load case values.
 */
#include "inpcards/reader.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "inpcards/units.hpp"
#include "valueranges/value_ranges.hpp"

namespace inpcards {

// The empty set is made at the first call and then shared by whoever asks for it. It is const
// behind the pointer, so no holder can change it for the others.
const Shared<ProjectionUnits>& no_projection_units() {
  static const Shared<ProjectionUnits> none = std::make_shared<const ProjectionUnits>();
  return none;
}
const Shared<LoadcaseUnits>& no_loadcase_units() {
  static const Shared<LoadcaseUnits> none = std::make_shared<const LoadcaseUnits>();
  return none;
}
const Shared<std::vector<LoadcaseValues>>& no_loadcases() {
  static const Shared<std::vector<LoadcaseValues>> none = std::make_shared<const std::vector<LoadcaseValues>>();
  return none;
}

namespace {

// Section ranks in the order in which the sections follow each other.
int rank_of(const std::string& key) {
  // Keys 3 to 6 share rank 3, so the cards of a branch may alternate and the next "3" card may
  // follow them. Rank 0 is kept for a key that is not known, which card() refuses before any
  // comparison of ranks.
  if (key.size() == 1) {
    switch (key[0]) {
      case '1': return 1;
      case '2': return 2;
      case '3': case '4': case '5': case '6': return 3;
      case '7': return 4;
      case '8': return 5;
      case '9': return 6;
      case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': case 'H': return 7;   // dynamics
      case 'O': case 'S': case 'Q': case 'R': case 'M': case 'N': case 'U': return 8;   // code compliance
      case '*': return 9;
      default: return 0;
    }
  }
  // The two and three character keys all belong to dynamics: "C1" gives 7, while "C2" is in no
  // list and gives 0.
  static const char* const dyn[] = {"B10", "B11", "B2", "C0", "C1"};
  for (const char* k : dyn)
    if (key == k) return 7;
  return 0;
}

// Only a capital Y counts here, so the word must have gone through upper() first, as yes_no()
// does.
bool is_yes(std::string_view s) { return s == "Y"; }

// The field "UNITS" of a units card, in any case.
bool is_units(std::string_view f) {
  // The letters are folded one by one and no string is made, since this test runs on each card of
  // most sections. "Units" matches, while "UNIT" already fails on its length.
  static constexpr std::string_view kUnits = "UNITS";
  if (f.size() != kUnits.size()) return false;
  for (std::size_t k = 0; k < f.size(); ++k)
    if ((f[k] >= 'a' && f[k] <= 'z' ? f[k] - 'a' + 'A' : f[k]) != kUnits[k]) return false;
  return true;
}


// Made for one input: run() moves the result out at its end. branch_ points into the job's vector
// of branches, so it must be set again whenever that vector may have moved its elements.
class Reader {
 public:
  // The text goes into the result first and the cards are cut from that stored copy, because their
  // fields are views and need text that stays in place while they are read.
  ReadResult run(std::string text) {
    r_.text = std::move(text);
    const std::string_view t = r_.text;
    Card c;
    int n = 0;
    // A last line without a line feed is still read, and a line feed at the very end adds no empty
    // line: "a\nb" and "a\nb\n" both give two lines, starting at 0 and 2.
    for (std::size_t pos = 0; pos < t.size();) {
      const std::size_t nl = t.find('\n', pos);
      const std::size_t end = nl == std::string_view::npos ? t.size() : nl;
      r_.line_starts.push_back(pos);
      split_card(t.substr(pos, end - pos), ++n, c);
      take(c);
      pos = end + 1;
    }
    // One more entry marks the end of the text, so that ReadResult::line() can take the start of
    // line n + 1 as the end of line n for the last line too.
    r_.line_starts.push_back(t.size());
    r_.job.lines = n;
    // Has to come while branch_ still points at the last branch, whose pieces are trimmed in it.
    finish();
    // What is read is kept while the model is built from it: no room beyond what it holds.
    branch_ = nullptr;
    r_.line_starts.shrink_to_fit();
    // Shrinking may move the branches to other storage. That is why branch_ is set to null before
    // this and not after it.
    r_.job.branches.shrink_to_fit();
    // A member is not moved by a plain return, so the move is written out. The line starts are
    // offsets and not pointers, so they stay right even when a short string changes its address.
    return std::move(r_);
  }

 private:
  ReadResult r_;
  Job& J() { return r_.job; }
  int rank_ = 0;
  int ones_ = 0;                 // "1" cards read
  bool b313_ = false;            // the options card names B31.3
  Branch* branch_ = nullptr;
  // Remembered values, in the model file's units (a value keeps what it was read as).
  std::array<double, 6> proj_mem_;
  // Keyed by load case name. Only the fields for which has_memory() holds are written; the others
  // stay unset.
  std::map<std::string, std::array<double, 14>> case_mem_;
  // The units in force (the tokens of the units cards, a blank one keeping the one before) and
  // the model file's: per quantity the first unit given, to which every later card is scaled.
  ProjectionUnits proj_units_, proj_model_;
  LoadcaseUnits case_units_, case_model_;
  // The last length written with each stress of a "5,UNITS" card: a pressure unit of its own
  // ("BAR" with an empty length) sets its length aside, a force after it takes it again.
  std::array<std::string, 3> stress_lengths_;
  Shared<ProjectionUnits> proj_shared_;   // proj_model_ as the branches share it; null after a change
  Shared<LoadcaseUnits> case_shared_;
  // Factors from the units in force to the model file's: projection, bend radius, diameter,
  // wall, then per length and total of the mass, contents and rotary inertia pairs.
  std::array<double, 10> proj_f_{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The same for the fields 2 to 15 of a load case card (LoadcaseValues::v).
  std::array<double, 14> case_f_{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The load case cards of the branches that have any: branch index and its cards.
  std::vector<std::pair<std::size_t, std::vector<LoadcaseValues>>> own_cases_;
  std::string flex_length_, flex_force_;
  SpecialGroup special_;
  int special_row_ = 0;          // last row read of the open special group; 0 none open
  int spectrum_points_left_ = 0; // "C" points still expected
  int pointwise_left_ = 0;       // "G" points still expected
  int m_cards_ = 0;              // BS 806 lists read
  // Set while the list read last ended in "$". The next line then belongs to that list, whatever
  // it looks like.
  bool m_continues_ = false;
  // Points at one of the two lists in the job's BS 806 data. An "M" card sets it before
  // names_into() or a continuation line uses it.
  std::vector<std::string>* m_list_ = nullptr;
  int m_line_ = 0;

 public:
  // Nothing is remembered at the start, so a diameter left blank on the first projection card
  // stays unset and does not become 0.
  Reader() { proj_mem_.fill(kUnset); }

 private:
  void take(const Card& c) {
    if (r_.job.closed) {
      if (!c.key.empty() || c.count() > 0) warn(c, "CARD AFTER THE CLOSING \"*\" CARD IGNORED");
      return;
    }
    // A line end of a carriage return alone (an old Macintosh file): the lines after it stand
    // inside this one, read as its fields.
    if (c.raw.find('\r') != std::string_view::npos)
      err(c, "THE LINE HOLDS A CARRIAGE RETURN (CR) INSIDE IT: THE FILE'S LINES END WITH CR ALONE, NOT WITH LF OR CR LF, "
             "SO THE CARDS AFTER IT ARE READ AS THIS CARD'S FIELDS");
    // Tested before the blank line and before the key. A continuation line has no key, so its
    // first name would otherwise be looked up as one. A blank line after "$" also comes here and
    // ends the list.
    if (m_continues_) return continue_m_list(c);
    if (c.key.empty() && c.count() == 0) return;   // blank line
    card(c);
  }

  void err(const Card& c, const std::string& t) { r_.findings.error(c.line, t); }
  void warn(const Card& c, const std::string& t) { r_.findings.warning(c.line, t); }

  // Fields are counted without the key, so "4,1,2" has two. The finding does not stop the callers:
  // they read on with the card.
  bool max_fields(const Card& c, std::size_t n) {
    if (c.count() <= n) return true;
    err(c, "CARD " + quoted(c.key) + " HAS " + std::to_string(c.count()) + " FIELDS AFTER ITS KEY, AT MOST " +
               std::to_string(n) + " ARE ALLOWED");
    return false;
  }

  // Fields are numbered from 1, the first one after the key. A blank field gives kUnset and not 0,
  // so each caller decides what a blank means: zero, an error, or the value remembered from
  // before.
  double num(const Card& c, std::size_t n) {
    // Most fields of most cards are blank or beyond the card's end.
    return n > c.count() || c.f[n - 1].empty() ? kUnset : written_num(c, n);
  }
  // Handles the rare and longer part apart from num(), so that the short test there can be inlined
  // where it is called. A readable number is returned, a number equal to one of the undefined
  // markers is refused, and other text is an error. The last two return kUnset, so the caller goes
  // on as if the field were blank.
  [[gnu::noinline]] double written_num(const Card& c, std::size_t n) {
    double v = kUnset;
    bool present = false;
    if (read_number(c.field(n), v, present)) {
      // A marker written as a number has to be caught here. Once stored, the one that is_given()
      // rejects could not be told from a blank field.
      if (!undefined_value(v)) return v;
      err(c, "FIELD " + std::to_string(n) + " (" + quoted(c.field(n)) + ") HOLDS THE UNDEFINED VALUE " +
                 (is_given(v) ? "-999999" : "-0.325381818") + ", NO VALUE TO ANALYSE");
      return kUnset;
    }
    if (present) err(c, "FIELD " + std::to_string(n) + " (" + quoted(c.field(n)) + ") IS NOT A NUMBER");
    return kUnset;
  }

  // An integer field; `dflt` when blank.
  int integer(const Card& c, std::size_t n, int dflt) {
    // The plain integer form is tried first and the decimal form only when that fails. "3.0" gives
    // 3, "2.5" is reported as no whole number, and "3000000000.0" is whole but too long. After an
    // error the default is returned, as for a blank field.
    long v = 0;
    bool present = false;
    if (read_integer(c.field(n), v, present)) return static_cast<int>(v);
    if (present) {
      // A whole number written with a point ("3.0") is accepted as that integer.
      double d = 0;
      bool p2 = false;
      const bool whole = read_number(c.field(n), d, p2) && std::fabs(d - std::round(d)) < 1e-9;
      // The bound of 1e9 keeps the result inside a 32-bit int, whose largest value is 2147483647.
      if (whole && std::fabs(d) < 1e9) return static_cast<int>(std::lround(d));
      err(c, "FIELD " + std::to_string(n) + " (" + quoted(c.field(n)) + ")" +
                 (whole ? " HAS MORE THAN THE NINE DIGITS A WHOLE NUMBER FIELD HOLDS" : " IS NOT A WHOLE NUMBER"));
    }
    return dflt;
  }

  // A switch of an options card: "Y" on, "N" or blank off; any other word ("YES", "X") is an
  // error, not taken as off.
  bool yes_no(const Card& c, std::size_t n, const char* what) {
    // After the finding for another word the result is false as well, so only the finding tells
    // "YES" from "N".
    const std::string s = upper(c.field(n));
    if (!s.empty() && s != "Y" && s != "N")
      err(c, std::string(what) + " (FIELD " + std::to_string(n) + ") " + quoted(c.field(n)) + " IS NEITHER Y NOR N");
    return is_yes(s);
  }

  // A direction in field n: an axis ("+X" taken as "X"), or blank with three direction ratios
  // (the fields after it) not all zero.
  void axis_or_ratios(const Card& c, std::size_t n, std::string& dir, const Vec3& ratios, const std::string& what) {
    // dir is changed through the reference, so the caller stores the shortened form: "+X" becomes
    // "X", and the stored axes have one spelling each. The callers pass it in capitals.
    if (dir.size() == 2 && dir[0] == '+') dir = dir.substr(1);
    static const char* const axes[] = {"X", "Y", "Z", "-X", "-Y", "-Z"};
    // A written axis decides alone, and ratios beside it are not looked at here. Without an axis
    // all three ratios must be given, and their sizes are added, not their values: 1, -1, 0 sums
    // to 2 and is accepted, though its plain sum is 0.
    if (!dir.empty()) {
      if (std::none_of(std::begin(axes), std::end(axes), [&](const char* a) { return dir == a; }))
        err(c, what + "DIRECTION " + quoted(c.field(n)) + " (FIELD " + std::to_string(n) + ") IS NONE OF X, Y, Z, -X, -Y, -Z");
    } else if (!is_given(ratios[0]) || !is_given(ratios[1]) || !is_given(ratios[2])) {
      err(c, what + "DIRECTION MISSING: NEITHER AN AXIS NOR THREE DIRECTION RATIOS");
    } else if (std::fabs(ratios[0]) + std::fabs(ratios[1]) + std::fabs(ratios[2]) < 1e-12) {
      err(c, what + "DIRECTION RATIOS ARE ALL ZERO");
    }
  }

  // The number of a dynamic case that a combination names: 0 or blank for none; a negative one
  // is an error, not taken as none.
  int dynamic_case(const Card& c, std::size_t n) {
    const int v = integer(c, n, 0);
    if (v >= 0) return v;
    err(c, "DYNAMIC CASE NUMBER " + quoted(c.field(n)) + " (FIELD " + std::to_string(n) + ") IS NEGATIVE (0 OR BLANK: NONE)");
    return 0;
  }

  // Each of the three may be unset on its own. The callers check for that.
  Vec3 triple(const Card& c, std::size_t first) { return {num(c, first), num(c, first + 1), num(c, first + 2)}; }

  void label_field(const Card& c, std::size_t n, const std::string& what) {
    // Only checks and reports; the caller stores the label as written, even a long one. Eight
    // characters are still accepted.
    const std::string_view s = c.field(n);
    if (s.empty()) err(c, what + " MISSING IN FIELD " + std::to_string(n));
    else if (s.size() > 8) err(c, what + " " + quoted(s) + " IS LONGER THAN 8 CHARACTERS");
  }

  void card(const Card& c) {
    const int rank = rank_of(c.key);
    if (rank == 0) {
      err(c, "UNKNOWN CARD KEY " + quoted(c.key));
      return;
    }
    // A card that comes too late is reported and still read. rank_ stays at the highest rank
    // reached, so after a "7" card a "3" and the "4" behind it are each reported.
    if (rank < rank_) {
      err(c, "CARD " + quoted(c.key) + " OUT OF SECTION ORDER");
    } else {
      // Called before rank_ changes, because leave_section() looks at the section being left.
      if (rank != rank_) leave_section(c);
      rank_ = rank;
    }
    // Points must follow their head card without a break, so another key ends the table here. This
    // comes before the card is handed on, since dynamics() would otherwise take a later "C" card
    // as one of the missing points.
    if (spectrum_points_left_ > 0 && c.key != "C") close_spectrum(c);
    if (pointwise_left_ > 0 && c.key != "G") close_pointwise(c);
    if (c.key.size() == 1) {
      switch (c.key[0]) {
        case '1': return ones(c);
        case '2': return special(c);
        case '3': return branch(c);
        case '4': return projection(c);
        case '5': return loadcase(c);
        case '6': return cold_pull(c);
        case '7': case '8': return point(c);
        case '9': return constraint(c);
        case '*':
          if (c.count() > 0) err(c, "THE CLOSING \"*\" CARD HAS FIELDS");
          J().closed = true;
          J().closing_line = c.line;
          return;
        default: break;
      }
    }
    // The switch above has returned for the digits and "*", so only ranks 7 and 8 get this far,
    // and what is not dynamics is code compliance.
    if (rank == 7) return dynamics(c);
    return code(c);
  }

  void leave_section(const Card& c) {
    // A group is stored only by its row 7, so an open one is lost here. Clearing the row keeps
    // finish() from reporting the same group a second time.
    if (rank_ == 2 && special_row_ > 0) {
      err(c, "SPECIAL PART GROUP STARTED AT LINE " + std::to_string(special_.line) + " HAS NO \"2,7\" CARD");
      special_row_ = 0;
    }
  }

  // ---- Section 1.

  void ones(const Card& c) {
    // The meaning of a "1" card comes from its count alone: the first is the calculation's id, 2
    // to 6 are comments 0 to 4, then come options, dynamics options and units, and from the tenth
    // on weights. A missing title card therefore shifts the cards after it by one place.
    ++ones_;
    Header& h = J().header;
    if (ones_ == 1) {
      h.calc_id = trim(c.rest());
      return;
    }
    if (ones_ <= 6) {
      h.comments[static_cast<std::size_t>(ones_ - 2)] = c.rest();
      h.comment_lines[static_cast<std::size_t>(ones_ - 2)] = c.line;
      return;
    }
    if (ones_ == 7) return options(c);
    if (ones_ == 8) return dynamics_options(c);
    if (ones_ == 9) {
      h.units_line = c.line;
      max_fields(c, 2);
      h.output_units = upper(c.field(1));
      if (h.output_units != "KGM" && h.output_units != "NM" && h.output_units != "LBFT")
        err(c, "OUTPUT UNITS " + quoted(c.field(1)) + " ARE NONE OF KGM, NM, LBFT");
      h.poisson = num(c, 2);
      if (!is_given(h.poisson)) err(c, "POISSON'S RATIO MISSING");
      else if (!valueranges::kPoissonsRatio.holds(h.poisson))
        err(c, "POISSON'S RATIO " + std::string(c.field(2)) + " IS OUTSIDE ITS RANGE " + valueranges::kPoissonsRatio.range_text());
      return;
    }
    const std::string kw = upper(c.field(1));
    if (kw != "WEIGHT" && kw != "2UDL") {
      err(c, "A \"1\" CARD AFTER THE UNITS CARD MUST BE A WEIGHT OR 2UDL CARD");
      return;
    }
    max_fields(c, 6);
    // Both keywords fill the same structure; the keyword only picks the list it is added to at the
    // end.
    WeightDirection d;
    d.line = c.line;
    d.loadcase = c.field(2);
    d.text = upper(c.field(3));
    d.c = triple(c, 4);
    // Worked out while a leading "+" is still in the text, since the next step removes it.
    const bool named = d.text == "X" || d.text == "Y" || d.text == "Z" || d.text == "-X" || d.text == "-Y" ||
                       d.text == "-Z" || d.text == "+X" || d.text == "+Y" || d.text == "+Z";
    if (d.text.size() == 2 && d.text[0] == '+') d.text = d.text.substr(1);
    if (named && is_given(d.c[0]) && is_given(d.c[1]) && is_given(d.c[2])) {
      // Components written beside an axis are not used: they must point along it.
      const std::size_t a = static_cast<std::size_t>(d.text.back() - 'X');
      const double sense = d.text[0] == '-' ? -1.0 : 1.0, n = std::sqrt(d.c[0] * d.c[0] + d.c[1] * d.c[1] + d.c[2] * d.c[2]);
      // The component along the axis, turned by the axis's sign and divided by the length, is 1
      // when both agree. "-Z" with 0, 0, -2 gives 2 / 2 = 1 and passes; with 0, 0, 1 it gives -1
      // and is warned about. A zero length is caught first, so nothing is divided by it.
      if (!(n > 0) || std::fabs(d.c[a] * sense / n - 1.0) > 1e-6)
        warn(c, "DIRECTION " + quoted(c.field(3)) + " (FIELD 3) AND ITS COMPONENTS " + quoted(c.field(4)) + "," +
                    quoted(c.field(5)) + "," + quoted(c.field(6)) + " POINT DIFFERENT WAYS: THE AXIS IS TAKEN");
    }
    if (!named) {
      if (!is_given(d.c[0]) || !is_given(d.c[1]) || !is_given(d.c[2]))
        err(c, "DIRECTION " + quoted(c.field(3)) + " IS NO AXIS AND ITS THREE COMPONENTS ARE NOT ALL GIVEN");
      else if (std::fabs(d.c[0]) + std::fabs(d.c[1]) + std::fabs(d.c[2]) < 1e-12)
        err(c, "DIRECTION COMPONENTS ARE ALL ZERO");
      // The text is now either one of the six axes or empty, and empty means that the direction
      // stands in the components.
      d.text.clear();
    }
    (kw == "WEIGHT" ? h.weight : h.live).push_back(d);
  }

  void options(const Card& c) {
    Header& h = J().header;
    h.options_line = c.line;
    max_fields(c, 7);
    const std::string s = upper(c.field(1));
    if (s != "Y" && s != "N") err(c, "STATICS OPTION " + quoted(c.field(1)) + " IS NEITHER Y NOR N");
    h.statics = s == "Y";
    h.code = upper(c.field(2));
    // Kept for projection(), which allows 21 fields under this code and 17 otherwise. The options
    // card must therefore have been read before the projection cards.
    b313_ = h.code == "31.3";
    h.edition = c.field(3);
    static const char* const codes[] = {"", "31.1", "31.3", "31.4", "ASM3", "BS806", "BS7159", "BS3351", "8010", "13480", "CLAS"};
    if (std::none_of(std::begin(codes), std::end(codes), [&](const char* k) { return h.code == k; }))
      err(c, "DESIGN CODE " + quoted(c.field(2)) + " IS NOT KNOWN");
    if (!h.code.empty() && h.edition.empty()) err(c, "EDITION OF THE DESIGN CODE MISSING");
    h.self_weight = yes_no(c, 4, "SELF WEIGHT OPTION");
    h.second_load = yes_no(c, 5, "SECOND LOAD OPTION");
    h.hanger = yes_no(c, 6, "HANGER SELECTION OPTION");
    h.iterations = integer(c, 7, 0);
    if (h.iterations < 0) err(c, "ITERATION LIMIT " + std::string(c.field(7)) + " IS NEGATIVE");
  }

  void dynamics_options(const Card& c) {
    DynamicsOptions& d = J().header.dyn;
    d.line = c.line;
    max_fields(c, 13);
    const std::string s = upper(c.field(1));
    if (s != "Y" && s != "N") err(c, "DYNAMICS OPTION " + quoted(c.field(1)) + " IS NEITHER Y NOR N");
    d.on = s == "Y";
    d.masters = integer(c, 2, -1);
    d.frequencies = integer(c, 3, -1);
    // -1 stands for a blank field in both numbers, so the field's text has to tell whether
    // something was written there.
    for (const std::size_t n : {std::size_t{2}, std::size_t{3}})
      if ((n == 2 ? d.masters : d.frequencies) < 0 && !c.field(n).empty())
        err(c, std::string(n == 2 ? "NUMBER OF MASTERS" : "FREQUENCY LIMIT") + " " + quoted(c.field(n)) + " (FIELD " +
                   std::to_string(n) + ") IS NEGATIVE (BLANK: THE DYNAMICS PROGRAM'S OWN)");
    d.spectra = yes_no(c, 4, "MULTIPLE SPECTRA OPTION");
    d.method = upper(c.field(5));
    static const char* const methods[] = {"", "TEN%", "GROUP", "ABS", "ABSTEN%", "ABSGROUP"};
    if (std::none_of(std::begin(methods), std::end(methods), [&](const char* k) { return d.method == k; }))
      err(c, "COMBINATION METHOD " + quoted(c.field(5)) + " IS NOT KNOWN");
    d.time_history = yes_no(c, 6, "TIME HISTORY OPTION");
    d.start = num(c, 7);
    d.stop = num(c, 8);
    d.step = num(c, 9);
    d.beta = num(c, 10);
    d.summary = yes_no(c, 11, "SUMMARY OUTPUT OPTION");
    d.zpa = num(c, 12);
    const int live = integer(c, 13, 0);
    if (live != 0 && live != 998) err(c, "FIELD 13 (" + quoted(c.field(13)) + ") MUST BE EMPTY OR 998");
    d.live_mass = live == 998;
  }

  // ---- Section 2.

  void special(const Card& c) {
    if (is_units(c.field(1))) {
      max_fields(c, 3);
      // A blank token keeps the one given earlier, so a units card may change just one of the two.
      if (!c.field(2).empty()) flex_length_ = upper(c.field(2));
      if (!c.field(3).empty()) flex_force_ = upper(c.field(3));
      unit_check(c, length_unit(flex_length_).has_value(), "SPECIAL FLEXIBILITY LENGTH", 2);
      unit_check(c, force_unit(flex_force_).has_value(), "SPECIAL FLEXIBILITY FORCE", 3);
      return;
    }
    const int row = integer(c, 1, 0);
    if (row < 1 || row > 7) {
      err(c, "SPECIAL PART ROW " + quoted(c.field(1)) + " IS NOT 1 TO 7");
      return;
    }
    // Rows must come as 1, 2, 3 and so on. With row 3 open, a row 1 reports the old group and
    // starts a new one. A row 5 reports it too, but is dropped and leaves no group open, so a row
    // 6 after it is refused as well.
    if (row != special_row_ + 1) {
      if (special_row_ > 0) err(c, "SPECIAL PART GROUP STARTED AT LINE " + std::to_string(special_.line) + " IS INCOMPLETE");
      if (row != 1) {
        err(c, "SPECIAL PART ROW " + std::to_string(row) + " WITHOUT THE ROWS BEFORE IT");
        special_row_ = 0;
        return;
      }
    }
    if (row == 1) {
      // The group takes the units in force at its first row. A units card between its later rows
      // counts for the next group only.
      special_ = SpecialGroup();
      special_.line = c.line;
      special_.flex_length = flex_length_;
      special_.flex_force = flex_force_;
      // The dummy start branch of the hanger selection input has no units card of its own.
    }
    special_row_ = row;
    if (row <= 6) {
      const std::size_t cols = static_cast<std::size_t>(7 - row);
      max_fields(c, 1 + cols);
      // Index of (row, row) in the upper triangle stored row by row.
      std::size_t k = 0;
      // Rows 1 and 2 hold 6 and 5 terms, so row 3 starts at index 11 and its four terms fill 11 to
      // 14. Row 6 has one term, at index 20, which makes 21 in all.
      for (int r = 1; r < row; ++r) k += static_cast<std::size_t>(7 - r);
      for (std::size_t j = 0; j < cols; ++j) special_.terms[k + j] = num(c, 2 + j);
      return;
    }
    // Row 7 closes the group and is the only place where it is stored. Errors in its fields are
    // reported but do not keep it out.
    max_fields(c, 13);
    special_.branch = integer(c, 2, 0);
    special_.position = integer(c, 3, 0);
    if (special_.branch < 1) err(c, "BRANCH SEQUENCE NUMBER " + quoted(c.field(2)) + " MISSING OR BELOW 1");
    if (special_.position < 1) err(c, "PROJECTION POSITION " + quoted(c.field(3)) + " MISSING OR BELOW 1");
    for (std::size_t j = 0; j < 9; ++j) special_.axes[j] = num(c, 4 + j);
    const std::string_view sense = c.field(13);
    if (sense != "+" && sense != "-") err(c, "SENSE " + quoted(sense) + " IS NEITHER + NOR -");
    // A sense that is neither sign is stored as "+" after its finding.
    special_.sense = sense == "-" ? '-' : '+';
    J().specials.push_back(special_);
    special_row_ = 0;
  }

  // ---- Sections 3 to 6.

  void branch(const Card& c) {
    max_fields(c, 10);
    Branch b;
    b.line = c.line;
    b.number = integer(c, 1, -1);
    if (c.field(1).empty()) err(c, "BRANCH NUMBER MISSING");
    label_field(c, 2, "START LABEL");
    label_field(c, 3, "END LABEL");
    b.start = c.field(2);
    b.end = c.field(3);
    for (int e = 0; e < 2; ++e) {
      // The start label's co-ordinates are in fields 4 to 6, the end label's in 7 to 9.
      const std::size_t f0 = 4 + 3 * static_cast<std::size_t>(e);
      const Vec3 g = triple(c, f0);
      const int given = is_given(g[0]) + is_given(g[1]) + is_given(g[2]);
      // The text is looked at besides the numbers, so that a field that cannot be read counts as
      // written. Three blanks mean that no co-ordinates are given; two numbers and a blank are an
      // error, and none of them is stored.
      const bool written = !c.field(f0).empty() || !c.field(f0 + 1).empty() || !c.field(f0 + 2).empty();
      if (given == 3) (e == 0 ? b.g1 : b.g2) = g;
      else if (written && given < 3) err(c, std::string(e == 0 ? "START" : "END") + " CO-ORDINATES INCOMPLETE");
    }
    b.asme_class = integer(c, 10, -1);
    // Only provisional: the first projection card and the first load case card of the branch each
    // set their units again, because a units card may still come between this card and them.
    b.proj_units = model_proj_units();
    b.case_units = model_case_units();
    // Must come before the push_back, which may move the branches and leave branch_ pointing at
    // freed storage. The pointer is taken anew right after it.
    close_branch();
    J().branches.push_back(std::move(b));
    branch_ = &J().branches.back();
  }

  // The branches read between two changes of the model units hold the same pointer. This saves
  // copies and lets Scale in place_labels() see a change of units by comparing pointers alone.
  // Branches read before a change keep the set they took.
  const Shared<ProjectionUnits>& model_proj_units() {
    if (!proj_shared_) proj_shared_ = std::make_shared<const ProjectionUnits>(proj_model_);
    return proj_shared_;
  }
  const Shared<LoadcaseUnits>& model_case_units() {
    if (!case_shared_) case_shared_ = std::make_shared<const LoadcaseUnits>(case_model_);
    return case_shared_;
  }

  // The pieces of the branch read last take no more room than they need.
  void close_branch() {
    if (branch_) branch_->pieces.shrink_to_fit();
  }

  bool need_branch(const Card& c) {
    if (branch_) return true;
    err(c, "CARD " + quoted(c.key) + " BEFORE THE FIRST BRANCH CARD");
    return false;
  }

  // Slot k is filled from field k + 2, as field 1 holds the word UNITS. A blank field leaves its
  // slot alone, so the unit given earlier stays in force. slots must have room for n strings.
  void units_into(const Card& c, std::string* slots, std::size_t n) {
    max_fields(c, n + 1);
    for (std::size_t k = 0; k < n; ++k)
      if (!c.field(k + 2).empty()) slots[k] = upper(c.field(k + 2));
  }

  // A units card's token in field `field` that is no unit: the field named, and what it holds
  // (a blank one keeps the token before it, so it is missing only when none was given before).
  void unit_check(const Card& c, bool ok, const std::string& what, std::size_t field) {
    if (ok) return;
    const std::string at = " (FIELD " + std::to_string(field) + ")";
    if (c.field(field).empty()) err(c, what + " UNIT MISSING" + at);
    else err(c, what + " UNIT " + quoted(c.field(field)) + at + " IS NOT KNOWN");
  }

  // A force and length pair in force (fields `field` and `field` + 1 of its units card): the
  // finding names the field that is wrong and what it holds.
  void pair_check(const Card& c, const std::string& force, const std::string& length, int power, bool bar,
                  const std::string& what, std::size_t field) {
    // The tests below narrow the fault down and depend on their order: a missing force, a pressure
    // unit that stands alone but was given a length, an unknown force, a missing length. What is
    // left can only be an unknown length.
    if (pair_unit(force, length, power, bar)) return;
    const std::string at = " (FIELD " + std::to_string(field) + ")", at_length = " (FIELD " + std::to_string(field + 1) + ")";
    if (force.empty()) return err(c, what + " UNIT MISSING" + at);
    if (power == 2 && pair_unit(force, "", power, bar))
      return err(c, what + " UNIT " + quoted(force) + at + " TAKES NO LENGTH: FIELD " + std::to_string(field + 1) +
                        " MUST BE EMPTY, NOT " + quoted(length));
    if (!force_unit(force)) return err(c, what + " FORCE UNIT " + quoted(force) + at + " IS NOT KNOWN");
    if (length.empty()) return err(c, what + " UNIT " + quoted(force) + at + " NEEDS A LENGTH IN FIELD " + std::to_string(field + 1));
    err(c, what + " LENGTH UNIT " + quoted(length) + at_length + " IS NOT KNOWN");
  }

  // The model file's unit of a quantity is the first one given for it; a units card that gives
  // one first inside a branch whose cards of the kind were read without it is refused (those
  // cards' values are in no unit that the model file could name).
  template <std::size_t N>
  bool take_model(const Card& c, const std::array<std::string, N>& in_force, std::array<std::string, N>& model,
                  std::size_t k, bool pair, bool ok, bool branch_read, const char* what) {
    // Returns true only when the model's unit was set, which tells the caller to drop the shared
    // copy. A token that is no unit is not taken, so a later valid one can still become the
    // model's. branch_ is used only under branch_read, which the callers make true only when there
    // is a branch.
    if (!model[k].empty() || !ok) return false;
    if (branch_read) {
      err(c, std::string("THE FIRST ") + what + " UNIT COMES INSIDE BRANCH " + std::to_string(branch_->number) +
                 ", AFTER CARDS OF THE BRANCH READ WITHOUT ONE: GIVE IT BEFORE THE BRANCH'S FIRST CARD");
      return false;
    }
    model[k] = in_force[k];
    // A pair is taken whole, since its force and length mean one unit only together.
    if (pair) model[k + 1] = in_force[k + 1];
    return true;
  }

  // A missing or unknown unit gives 1, so the values pass through unchanged. The units card checks
  // report such units, so nothing is reported here.
  static double length_factor(const std::string& from, const std::string& to) {
    return from.empty() || to.empty() ? 1.0 : length_ratio(from, to).value_or(1.0);
  }
  static double force_factor(const std::string& from, const std::string& to) {
    return from.empty() || to.empty() ? 1.0 : force_ratio(from, to).value_or(1.0);
  }
  // Both pointers name the first of two neighbouring tokens, the force, with its length right
  // behind it.
  static double pair_factor(const std::string* from, const std::string* to, int power) {
    return from[0].empty() || to[0].empty() ? 1.0 : pair_ratio(from[0], from[1], to[0], to[1], power).value_or(1.0);
  }

  // The order matters: first the tokens in force are updated, then a first unit may become the
  // model's, and last the factors are made from both.
  void projection_units(const Card& c) {
    units_into(c, proj_units_.data(), proj_units_.size());
    const char* const names[] = {"PROJECTION LENGTH", "BEND RADIUS", "DIAMETER", "THICKNESS"};
    // True once the branch has a projection, because its values were then already stored without
    // the unit that would now be named.
    const bool read = branch_ && !branch_->pieces.empty();
    bool changed = false;
    for (std::size_t k = 0; k < 4; ++k) {
      const bool ok = length_unit(proj_units_[k]).has_value();
      unit_check(c, ok, names[k], k + 2);
      changed |= take_model(c, proj_units_, proj_model_, k, false, ok, read, names[k]);
    }
    // The pipe's mass, its contents' and its rotary inertia, each per length.
    const char* const pairs[] = {"MASS PER LENGTH", "CONTENTS MASS PER LENGTH", "ROTARY INERTIA PER LENGTH"};
    for (std::size_t k = 4; k < 10; k += 2) {
      const bool ok = pair_unit(proj_units_[k], proj_units_[k + 1], 1, false).has_value();
      const char* what = pairs[(k - 4) / 2];
      // The rotary inertia unit may be left out altogether, so it is checked only when its force
      // is given. The two mass units are required.
      if (k < 8 || !proj_units_[k].empty()) pair_check(c, proj_units_[k], proj_units_[k + 1], 1, false, what, k + 2);
      changed |= take_model(c, proj_units_, proj_model_, k, true, ok, read, what);
    }
    // The next branch that asks gets a fresh copy; the old one lives on in the branches that hold
    // it.
    if (changed) proj_shared_.reset();
    // With a model in millimetres and a later card in metres the factor is 1000, and 2 on a
    // projection card is stored as 2000. While the first card's units are in force it is 1.
    for (std::size_t k = 0; k < 4; ++k) proj_f_[k] = length_factor(proj_units_[k], proj_model_[k]);
    // A pipe's masses per length; a rigid or special part's totals in the pair's force.
    for (std::size_t k = 4; k < 10; k += 2) {
      proj_f_[k] = pair_factor(&proj_units_[k], &proj_model_[k], 1);
      proj_f_[k + 1] = force_factor(proj_units_[k], proj_model_[k]);
    }
  }

  void projection(const Card& c) {
    if (is_units(c.field(1))) return projection_units(c);
    if (!need_branch(c)) return;
    const bool b313 = b313_;
    max_fields(c, b313 ? 21 : 17);
    // Holds for the first projection card of a branch only. The co-ordinates must be scaled just
    // once, so this has to stay ahead of the push_back at the end.
    if (branch_->pieces.empty()) {
      branch_->proj_units = model_proj_units();
      if (proj_units_[0].empty()) err(c, "PROJECTION CARD BEFORE THE \"4,UNITS\" CARD");
      // The branch card's co-ordinates are in the projection unit of its first projection card.
      for (Vec3* g : {&branch_->g1, &branch_->g2})
        for (double& x : *g)
          if (is_given(x)) x *= proj_f_[0];
    }
    const auto& f = proj_f_;
    Projection p;
    p.line = c.line;
    for (std::size_t k = 0; k < 3; ++k) {
      const double v = num(c, k + 1);
      // A blank projection is zero and is not taken from the card before, unlike the diameter,
      // walls and masses below.
      p.v[k] = is_given(v) ? v * f[0] : 0.0;
    }
    p.code = upper(c.field(4));
    p.bend_radius = num(c, 5);
    if (is_given(p.bend_radius) && p.bend_radius < 0)
      err(c, "BEND RADIUS " + quoted(c.field(5)) + " (FIELD 5) IS NEGATIVE (BLANK OR 0: NO BEND)");
    if (is_given(p.bend_radius)) p.bend_radius *= f[1];
    // On these cards the masses are totals of the part and not values per length, so they neither
    // use the remembered ones nor replace them.
    const bool rs = p.code.size() == 1 && (p.code[0] == 'R' || p.code[0] == 'S');
    // Diameter, wall, corroded wall, then the three masses per length.
    static constexpr std::size_t kMemUnit[6] = {2, 3, 3, 4, 6, 8};
    for (std::size_t k = 0; k < 6; ++k) {
      // Read before the test for such a part, so that a field that is no number is reported on its
      // card too.
      const double v = num(c, 6 + k);
      if (rs) continue;
      // The value is remembered after scaling. A diameter given once thus holds for the later
      // cards that leave it blank, even when a units card comes between them.
      if (is_given(v)) proj_mem_[k] = v * f[kMemUnit[k]];
    }
    p.od = proj_mem_[0];
    p.thick = proj_mem_[1];
    p.corroded = proj_mem_[2];
    if (rs) {
      const auto total = [&](std::size_t n, std::size_t unit) {
        const double v = num(c, n);
        // The unset marker is itself a number, so it must be passed on without the factor; scaled,
        // it would look like a given value.
        return is_given(v) ? v * f[unit] : v;
      };
      p.mass = total(9, 5);
      p.contents = total(10, 7);
      p.rotary = total(11, 9);
    } else {
      p.mass = proj_mem_[3];
      p.contents = proj_mem_[4];
      p.rotary = proj_mem_[5];
    }
    SifValues sif;
    bool any_sif = false;
    for (std::size_t k = 0; k < 10; ++k) {
      sif[k] = num(c, 12 + k);
      any_sif = any_sif || sif[k] != kUnset;
    }
    // The ten values are stored apart and only when at least one is given, so most projections
    // carry just an index. It is taken before the push_back, so the first set gets 0. These values
    // are not remembered from card to card.
    if (any_sif) {
      p.sif = static_cast<std::uint32_t>(J().sifs.size());
      J().sifs.push_back(sif);
    }
    if (branch_->pieces.empty()) branch_->pieces.reserve(16);  // one allocation for most branches
    branch_->pieces.push_back(std::move(p));
  }

  void loadcase_units(const Card& c) {
    max_fields(c, case_units_.size() + 1);
    for (std::size_t k = 0; k < case_units_.size(); ++k) {
      const std::string_view t = c.field(k + 2);
      if (!t.empty()) case_units_[k] = upper(t);
    }
    // A stress given by a unit of its own ("BAR" with an empty length) has no length; a force
    // without a length of its own on the card takes the last one written for the stress.
    for (std::size_t i = 0; i < 3; ++i) {
      // i = 0, 1, 2 gives the force slots 2, 4 and 6, with the length in the slot after each. The
      // matching fields are k + 2 and k + 3.
      const std::size_t k = 2 + 2 * i;
      if (!c.field(k + 3).empty()) stress_lengths_[i] = case_units_[k + 1];
      if (c.field(k + 2).empty() || !c.field(k + 3).empty()) continue;
      // For pressure given first as a force with MM, then as BAR alone, then as a force alone, the
      // length slot goes from MM to empty and back to MM. Without this step the kept MM would
      // stand beside BAR and the pair would be refused.
      case_units_[k + 1] = pair_unit(case_units_[k], "", 2, k == 2) ? std::string() : stress_lengths_[i];
    }
    // The last entry belongs to this branch only if the branch already has a load case card.
    const bool read = branch_ && !own_cases_.empty() && own_cases_.back().first == branch_index();
    bool changed = false;
    const auto single = [&](std::size_t k, const char* what) {
      const bool ok = length_unit(case_units_[k]).has_value();
      unit_check(c, ok, what, k + 2);
      changed |= take_model(c, case_units_, case_model_, k, false, ok, read, what);
    };
    const auto pair = [&](std::size_t k, const char* what) {
      // A pressure unit such as BAR is accepted for slot 2 alone, the pressure; the modulus and
      // the allowable stress pass false.
      const bool ok = pair_unit(case_units_[k], case_units_[k + 1], 2, k == 2).has_value();
      pair_check(c, case_units_[k], case_units_[k + 1], 2, k == 2, what, k + 2);
      changed |= take_model(c, case_units_, case_model_, k, true, ok, read, what);
    };
    single(0, "EXPANSION LENGTH");
    single(1, "EXPANSION PER-LENGTH");
    pair(2, "PRESSURE");
    pair(4, "YOUNG'S MODULUS");
    pair(6, "ALLOWABLE STRESS");
    single(8, "COLD PULL");
    if (changed) case_shared_.reset();
    // Expansion is a length per length, so the second factor divides. Metres per metre read into a
    // model of millimetres per metre give 1000 / 1 = 1000.
    const double expansion = length_factor(case_units_[0], case_model_[0]) / length_factor(case_units_[1], case_model_[1]);
    const double pressure = pair_factor(&case_units_[2], &case_model_[2], 2);
    const double modulus = pair_factor(&case_units_[4], &case_model_[4], 2);
    const double stress = pair_factor(&case_units_[6], &case_model_[6], 2);
    const double cold = length_factor(case_units_[8], case_model_[8]);
    // Entry k belongs to field k + 2 of the load case card. The four entries of 1 leave their
    // fields as written, and the modulus and stress factors return for the later fields of the
    // same kind.
    case_f_ = {expansion, pressure, modulus, stress, 1, 1, cold, cold, cold, modulus, 1, 1, stress, stress};
  }

  // Needs an open branch; the pointer difference is the branch's place in the vector.
  std::size_t branch_index() const { return static_cast<std::size_t>(branch_ - r_.job.branches.data()); }

  void loadcase(const Card& c) {
    if (is_units(c.field(1))) return loadcase_units(c);
    if (!need_branch(c)) return;
    max_fields(c, 15);
    if (c.field(1).empty()) {
      err(c, "LOAD CASE NAME MISSING");
      return;
    }
    LoadcaseValues lv;
    lv.name = c.field(1);
    lv.line = c.line;
    // Names are compared as written, so two spellings are two load cases.
    auto& mem = case_mem_.try_emplace(lv.name).first->second;
    // The job's list keeps the order in which the names first appear, and fill_loadcases()
    // arranges each branch by it. A new map entry starts as zeros, so it is filled with kUnset;
    // otherwise a blank field on the first card would be read as a remembered 0.
    if (std::find(J().loadcases.begin(), J().loadcases.end(), lv.name) == J().loadcases.end()) {
      J().loadcases.push_back(lv.name);
      mem.fill(kUnset);
    }
    for (std::size_t k = 0; k < 14; ++k) {
      double v = num(c, k + 2);
      // Scaled before it is remembered, so the memory stays in the model's units when the units
      // card changes.
      if (is_given(v)) v *= case_f_[k];
      if (has_memory(k)) {
        if (is_given(v)) mem[k] = v;
        lv.v[k] = mem[k];
      } else {
        lv.v[k] = v;
      }
    }
    const std::size_t at = branch_index();
    // The first load case card of a branch opens its entry and sets its units. New branches are
    // only added at the end, so the entries stand in rising branch order, which fill_loadcases()
    // needs.
    if (own_cases_.empty() || own_cases_.back().first != at) {
      own_cases_.emplace_back(at, std::vector<LoadcaseValues>());
      branch_->case_units = model_case_units();
    }
    auto& own = own_cases_.back().second;
    // The second card is reported and still kept. fill_loadcases() uses the first one it finds,
    // while the remembered values follow the last.
    for (const auto& other : own)
      if (other.name == lv.name) err(c, "SECOND CARD FOR LOAD CASE " + quoted(lv.name) + " ON THIS BRANCH");
    own.push_back(lv);
  }

  // k counts from 0 in LoadcaseValues::v. The indices between the two limits are not carried over:
  // blank on a card, they are unset. loadcase() and fill_loadcases() both ask here, so the rule is
  // the same within a card and across branches.
  static bool has_memory(std::size_t k) { return k <= kContentsFactor || k >= kField12; }

  void cold_pull(const Card& c) {
    if (!need_branch(c)) return;
    max_fields(c, 1);
    branch_->cold_pull = integer(c, 1, 0);
    branch_->cold_pull_line = c.line;
    if (branch_->cold_pull < 1) err(c, "COLD PULL POSITION " + quoted(c.field(1)) + " MISSING OR BELOW 1");
  }

  // ---- Sections 7, 8, 9.

  // A units card of the sections 7, 8, 9: a new entry of its kind's list, blank tokens keeping
  // the ones of the card before it.
  PointGroupUnits& new_units(std::vector<PointGroupUnits>& list, const Card& c, std::size_t n) {
    // The last entry is copied, not changed, because the cards read so far refer to it by index.
    // The returned reference is good only until the next entry is added.
    PointGroupUnits u = list.empty() ? PointGroupUnits() : list.back();
    u.line = c.line;
    units_into(c, u.t.data(), n);
    list.push_back(u);
    return list.back();
  }

  void point(const Card& c) {
    const bool movement = c.key == "7";
    std::vector<PointGroupUnits>& units = movement ? J().movement_units : J().force_units;
    if (is_units(c.field(1))) {
      if (movement) {
        const PointGroupUnits& u = new_units(units, c, 1);
        unit_check(c, length_unit(u.t[0]).has_value(), "ANCHOR DISPLACEMENT", 2);
      } else {
        const PointGroupUnits& u = new_units(units, c, 3);
        unit_check(c, force_unit(u.t[0]).has_value(), "FORCE", 2);
        unit_check(c, force_unit(u.t[1]).has_value(), "MOMENT FORCE", 3);
        unit_check(c, length_unit(u.t[2]).has_value(), "MOMENT LENGTH", 4);
      }
      return;
    }
    max_fields(c, 8);
    if (units.empty()) err(c, "CARD \"" + c.key + "\" BEFORE ITS \"" + c.key + ",UNITS\" CARD");
    PointValues p;
    p.line = c.line;
    // The index of the units card in force, or -1 when none has come yet, which is reported just
    // above.
    p.units = static_cast<int>(units.size()) - 1;
    label_field(c, 1, "LABEL");
    p.label = c.field(1);
    p.loadcase = c.field(2);
    // A force card without a load case acts in every case (the hanger programs write such
    // cards for constant-load supports); a movement names its case.
    if (p.loadcase.empty() && movement) err(c, "LOAD CASE NAME MISSING");
    for (std::size_t k = 0; k < 6; ++k) p.v[k] = num(c, 3 + k);
    (movement ? J().movements : J().forces).push_back(p);
  }

  void constraint(const Card& c) {
    std::vector<PointGroupUnits>& units = J().constraint_units;
    if (is_units(c.field(1))) {
      const PointGroupUnits& u = new_units(units, c, 3);
      unit_check(c, length_unit(u.t[0]).has_value(), "FLEXIBILITY LENGTH", 2);
      unit_check(c, force_unit(u.t[1]).has_value(), "FLEXIBILITY FORCE", 3);
      unit_check(c, length_unit(u.t[2]).has_value(), "SUPPORT DISPLACEMENT", 4);
      return;
    }
    max_fields(c, 10);
    if (units.empty()) err(c, "CARD \"9\" BEFORE ITS \"9,UNITS\" CARD");
    const std::string label(c.field(1));
    const std::string type = upper(c.field(2));
    std::string dir = upper(c.field(3));
    const Vec3 ratios = triple(c, 4);
    const bool any_ratio = !c.field(4).empty() || !c.field(5).empty() || !c.field(6).empty();
    ConstraintCase cc;
    cc.line = c.line;
    // Each case line keeps its own units index, so a units card between two lines of one
    // constraint counts for the later line only.
    cc.units = static_cast<int>(units.size()) - 1;
    cc.loadcase = trim(c.field(7));
    cc.flex = num(c, 8);
    cc.defl = num(c, 9);
    cc.third = num(c, 10);
    auto& list = J().constraints;
    // With label, type and direction all blank, the card adds one more load case to the constraint
    // before it. The ratios are tested by their text, so an unreadable one still makes this a new
    // constraint.
    if (label.empty() && type.empty() && dir.empty() && !any_ratio) {
      if (list.empty()) err(c, "CONTINUATION CARD WITHOUT A CONSTRAINT BEFORE IT");
      else list.back().cases.push_back(cc);
      return;
    }
    Constraint k;
    k.line = c.line;
    if (!label.empty()) label_field(c, 1, "LABEL");
    // A blank label beside a type or direction means another constraint at the label of the one
    // before.
    k.label = label.empty() ? (list.empty() ? std::string() : list.back().label) : label;
    if (k.label.empty()) err(c, "LABEL MISSING");
    k.type = type;
    static const char* const types[] = {"T", "R", "U", "RU", "L", "RL"};
    if (type.empty()) err(c, "CONSTRAINT TYPE MISSING");
    else if (std::none_of(std::begin(types), std::end(types), [&](const char* t) { return type == t; }))
      err(c, "CONSTRAINT TYPE " + quoted(c.field(2)) + " IS NOT KNOWN");
    axis_or_ratios(c, 3, dir, ratios, "");
    k.direction = dir;
    k.ratios = ratios;
    k.cases.push_back(cc);
    list.push_back(std::move(k));
  }

  // ---- Dynamics.

  PointTable table_head(const Card& c, std::size_t n_unit, std::size_t n_i1) {
    // The columns are passed in because the two head cards differ: "C" has its point count in
    // field 4 and the interpolations in 5 and 6, while "C0" has them in 4 and 5.
    PointTable t;
    t.line = c.line;
    t.number = integer(c, 1, 0);
    t.kind = integer(c, 2, 0);
    t.unit = upper(c.field(n_unit));
    for (int k = 0; k < 2; ++k) {
      const std::string s = upper(c.field(n_i1 + static_cast<std::size_t>(k)));
      if (s != "LOG" && s != "LIN") err(c, "INTERPOLATION " + quoted(s) + " IS NEITHER LOG NOR LIN");
      (k == 0 ? t.log1 : t.log2) = s == "LOG";
    }
    if (t.number < 1) err(c, "SPECTRUM NUMBER " + quoted(c.field(1)) + " MISSING OR BELOW 1");
    return t;
  }

  std::array<double, 2> pair_of(const Card& c, std::size_t n) {
    const double x = num(c, n), y = num(c, n + 1);
    // An incomplete point is reported and still returned, with 0 for what is missing, so that the
    // count of points still expected stays in step with the cards.
    if (!is_given(x) || !is_given(y)) err(c, "POINT " + quoted(c.field(n)) + "," + quoted(c.field(n + 1)) + " INCOMPLETE");
    return {is_given(x) ? x : 0.0, is_given(y) ? y : 0.0};
  }

  void close_spectrum(const Card& c) {
    // A count is set only by a card that also adds its spectrum, so the list is not empty here.
    err(c, "SPECTRUM AT LINE " + std::to_string(J().dynamics.spectra.back().line) + " MISSES " +
               std::to_string(spectrum_points_left_) + " OF ITS POINTS");
    spectrum_points_left_ = 0;
  }
  void close_pointwise(const Card& c) {
    err(c, "FORCING FUNCTION AT LINE " + std::to_string(J().dynamics.pointwise.back().line) + " MISSES " +
               std::to_string(pointwise_left_) + " OF ITS POINTS");
    pointwise_left_ = 0;
  }

  void dynamics(const Card& c) {
    Dynamics& d = J().dynamics;
    const std::string& k = c.key;
    if (k == "B") {
      SrsCase s;
      s.line = c.line;
      // The kind may be left out, and the fields after it then stand one place earlier: the
      // direction is in field 2 after "USER" and in field 1 without a kind.
      std::size_t n = 1;
      const std::string kind = upper(c.field(1));
      if (kind == "USER" || kind == "NEWMARK" || kind == "HOUSNER") {
        s.kind = kind;
        n = 2;
      }
      max_fields(c, n + 7);
      s.direction = upper(c.field(n));
      s.ratios = triple(c, n + 1);
      axis_or_ratios(c, n, s.direction, s.ratios, n == 1 ? "SPECTRUM CASE KIND (USER, NEWMARK, HOUSNER) OR " : "SPECTRUM CASE ");
      s.acceleration = num(c, n + 4);
      s.soil = num(c, n + 5);
      s.damping = num(c, n + 6);
      s.spectrum = integer(c, n + 7, -1);
      if (s.kind == "USER" && s.spectrum < 1) err(c, "USER SPECTRUM CASE WITHOUT A SPECTRUM NUMBER");
      d.cases.push_back(s);
    } else if (k == "C") {
      // The same key serves for head and points. While points are expected the card is one of
      // them; at 0 it starts a new spectrum. A refused count leaves the number at 0.
      if (spectrum_points_left_ > 0) {
        max_fields(c, 2);
        d.spectra.back().points.push_back(pair_of(c, 1));
        --spectrum_points_left_;
        return;
      }
      max_fields(c, 6);
      PointTable t = table_head(c, 3, 5);
      t.count = integer(c, 4, 0);
      if (t.count < 1 || t.count > 500) err(c, "POINT COUNT " + quoted(c.field(4)) + " IS NOT 1 TO 500");
      else spectrum_points_left_ = t.count;
      d.spectra.push_back(t);
    } else if (k == "D") {
      max_fields(c, 3);
      const std::array<int, 3> e{integer(c, 1, 0), integer(c, 2, 0), integer(c, 3, 0)};
      if (e[0] < 1 || e[1] < 1) err(c, "COMBINATION NEEDS AT LEAST TWO EARTHQUAKE NUMBERS");
      d.combinations.push_back(e);
    } else if (k == "B10") {
      max_fields(c, 7);
      Raft r;
      r.line = c.line;
      r.number = integer(c, 1, 0);
      if (r.number < 1) err(c, "RAFT NUMBER " + quoted(c.field(1)) + " MISSING OR BELOW 1");
      for (std::size_t j = 0; j < 6; ++j) r.axes[j] = num(c, 2 + j);
      d.rafts.push_back(r);
    } else if (k == "B11") {
      max_fields(c, 6);
      // Labels go to the raft read last, so several of these cards may follow one "B10".
      if (d.rafts.empty()) {
        err(c, "RAFT LABELS BEFORE ANY \"B10\" CARD");
        return;
      }
      for (std::size_t j = 1; j <= c.count(); ++j) {
        label_field(c, j, "LABEL");
        d.rafts.back().labels.emplace_back(c.field(j));
      }
    } else if (k == "B2") {
      if (is_units(c.field(1))) {
        max_fields(c, 2);
        d.raft_unit = upper(c.field(2));
        unit_check(c, length_unit(d.raft_unit).has_value(), "RAFT MOVEMENT", 2);
        return;
      }
      max_fields(c, 11);
      Earthquake e;
      e.line = c.line;
      e.number = integer(c, 1, 0);
      e.raft = integer(c, 2, 0);
      if (e.number < 1) err(c, "EARTHQUAKE NUMBER MISSING OR BELOW 1");
      if (e.raft < 1) err(c, "RAFT NUMBER MISSING OR BELOW 1");
      // Three fields for each direction: spectrum, factor and movement in fields 3 to 5, then 6 to
      // 8, then 9 to 11.
      for (std::size_t j = 0; j < 3; ++j) {
        e.spectra[j] = integer(c, 3 + 3 * j, 0);
        e.factors[j] = num(c, 4 + 3 * j);
        e.movements[j] = num(c, 5 + 3 * j);
      }
      d.earthquakes.push_back(e);
    } else if (k == "C0") {
      max_fields(c, 5);
      d.spectra.push_back(table_head(c, 3, 4));
    } else if (k == "C1") {
      if (d.spectra.empty() || c.count() == 0 || c.count() % 2 != 0) {
        err(c, d.spectra.empty() ? "SPECTRUM POINTS BEFORE ANY \"C0\" CARD" : "SPECTRUM POINTS MUST COME IN PAIRS");
        return;
      }
      max_fields(c, 10);
      for (std::size_t j = 1; j + 1 <= c.count(); j += 2) d.spectra.back().points.push_back(pair_of(c, j));
      // The head card states no number of points, so the count follows what has been read, over as
      // many "C1" cards as there are.
      d.spectra.back().count = static_cast<int>(d.spectra.back().points.size());
    } else if (k == "E") {
      max_fields(c, 9);
      TimeHistoryLoad l;
      l.line = c.line;
      label_field(c, 1, "LABEL");
      l.label = c.field(1);
      l.function = integer(c, 2, 0);
      if (l.function < 1) err(c, "FORCING FUNCTION NUMBER MISSING OR BELOW 1");
      const std::string rt = upper(c.field(3));
      if (rt != "R" && rt != "T") err(c, "LOAD KIND " + quoted(c.field(3)) + " IS NEITHER R NOR T");
      l.moment = rt == "R";
      l.shift = num(c, 4);
      l.scale = num(c, 5);
      l.direction = upper(c.field(6));
      l.cosines = triple(c, 7);
      axis_or_ratios(c, 6, l.direction, l.cosines, "TIME HISTORY LOAD ");
      d.loads.push_back(l);
    } else if (k == "F" || k == "G") {
      if (is_units(c.field(1))) {
        max_fields(c, 4);
        // A blank token replaces the one before here and is reported as missing; it is not kept as
        // in units_into().
        for (std::size_t j = 0; j < 3; ++j) d.force_units[j] = upper(c.field(2 + j));
        unit_check(c, force_unit(d.force_units[0]).has_value(), "TIME HISTORY FORCE", 2);
        unit_check(c, force_unit(d.force_units[1]).has_value(), "TIME HISTORY MOMENT FORCE", 3);
        unit_check(c, length_unit(d.force_units[2]).has_value(), "TIME HISTORY MOMENT LENGTH", 4);
        return;
      }
      if (k == "F") {
        max_fields(c, 9);
        TrigFunction f;
        f.line = c.line;
        f.number = integer(c, 1, 0);
        if (f.number < 1) err(c, "FUNCTION NUMBER MISSING OR BELOW 1");
        // A term takes four fields from field 2 on: kind, amplitude, frequency and phase, so nine
        // fields hold two terms. A missing phase is 0 without a finding. An unknown kind ends the
        // card, and the terms before it are kept.
        for (std::size_t j = 2; j <= c.count(); j += 4) {
          const std::string kind = upper(c.field(j));
          if (kind != "SIN" && kind != "COS") {
            err(c, "TERM KIND " + quoted(c.field(j)) + " IS NEITHER SIN NOR COS");
            break;
          }
          TrigFunction::Term t;
          t.sine = kind == "SIN";
          const double a = num(c, j + 1), fr = num(c, j + 2), ph = num(c, j + 3);
          if (!is_given(a) || !is_given(fr)) err(c, "TERM WITHOUT AMPLITUDE OR FREQUENCY");
          t.amplitude = is_given(a) ? a : 0;
          t.frequency = is_given(fr) ? fr : 0;
          t.phase = is_given(ph) ? ph : 0;
          f.terms.push_back(t);
        }
        if (f.terms.empty()) err(c, "FORCING FUNCTION WITHOUT A TERM");
        d.trig.push_back(f);
        return;
      }
      max_fields(c, 2);
      // As with "C", an open table takes the card as a point. The units test comes earlier, so a
      // units card between two points is not counted as one.
      if (pointwise_left_ > 0) {
        d.pointwise.back().points.push_back(pair_of(c, 1));
        --pointwise_left_;
        return;
      }
      PointTable t;
      t.line = c.line;
      t.number = integer(c, 1, 0);
      t.count = integer(c, 2, 0);
      if (t.number < 1) err(c, "FUNCTION NUMBER MISSING OR BELOW 1");
      if (t.count < 1) err(c, "POINT COUNT " + quoted(c.field(2)) + " MISSING OR BELOW 1");
      else pointwise_left_ = t.count;
      d.pointwise.push_back(t);
    } else if (k == "H") {
      if (d.damping.line == 0) {
        max_fields(c, 3);
        d.damping = PointTable();
        d.damping.line = c.line;
        d.damping.kind = integer(c, 1, 0);
        if (d.damping.kind != 1 && d.damping.kind != 2) err(c, "DAMPING FUNCTION KIND " + quoted(c.field(1)) + " IS NOT 1 OR 2");
        for (int j = 0; j < 2; ++j) {
          const std::string s = upper(c.field(2 + static_cast<std::size_t>(j)));
          if (s != "LOG" && s != "LIN") err(c, "INTERPOLATION " + quoted(s) + " IS NEITHER LOG NOR LIN");
          (j == 0 ? d.damping.log1 : d.damping.log2) = s == "LOG";
        }
        return;
      }
      max_fields(c, 2);
      d.damping.points.push_back(pair_of(c, 1));
      d.damping.count = static_cast<int>(d.damping.points.size());
    }
  }

  // ---- Code compliance.

  void code(const Card& c) {
    CodeData& d = J().code;
    const std::string& k = c.key;
    if (k == "S" || k == "O") {
      B31Combination b;
      b.line = c.line;
      b.tag = k[0];
      b.sus = c.field(1);
      b.occ = c.field(2);
      b.therm = c.field(3);
      if (k == "S") {
        max_fields(c, 8);
        b.scale = num(c, 4);
        b.cyclic = num(c, 5);
        b.dynamic = dynamic_case(c, 6);
        b.sifmul = num(c, 7);
        b.move = c.field(8);
      } else {
        max_fields(c, 5);
        b.scale = num(c, 4);
        b.dynamic = dynamic_case(c, 5);
      }
      d.b31.push_back(b);
    } else if (k == "U") {
      En13480Combination u;
      u.line = c.line;
      u.reduction = num(c, 1);
      // An item takes two fields, or four with a factor. For fields 2 to 7 of S, W1, O, E1, K,
      // 1.2, j goes 2, 4, 6, 8: first S with case W1, then O with case E1 and factor 1.2.
      for (std::size_t j = 2; j <= c.count();) {
        const std::string t = upper(c.field(j));
        // A comma at the end of the card leaves one blank field, which is no item. A blank type
        // further in is an error.
        if (t.empty() && j == c.count()) break;
        if (t == "I") {
          // 1: the full SIFs for the sustained stresses; 0: three quarters of them.
          const std::string_view v = c.field(j + 1);
          if (v != "1" && v != "0") err(c, "ITEM I " + quoted(v) + " (FIELD " + std::to_string(j + 1) + ") IS NEITHER 1 NOR 0");
          u.full_sifs = v == "1";
          j += 2;
          continue;
        }
        if (t.size() != 1 || std::string("STADOM?").find(t[0]) == std::string::npos) {
          err(c, "ITEM TYPE " + quoted(c.field(j)) + " IS NOT KNOWN");
          break;
        }
        En13480Combination::Item it;
        it.type = t[0];
        // These two types name a dynamic case by number; the others name a static load case.
        if (it.type == 'A' || it.type == 'D') it.dynamic = dynamic_case(c, j + 1);
        else it.loadcase = c.field(j + 1);
        j += 2;
        // A factor is looked for behind D and O only. Behind another type, "K" is read as the next
        // item and refused.
        if ((it.type == 'D' || it.type == 'O') && upper(c.field(j)) == "K") {
          it.k = num(c, j + 1);
          j += 2;
        }
        u.items.push_back(it);
      }
      if (u.items.size() > 10) err(c, "MORE THAN 10 ITEMS IN ONE COMBINATION");
      d.en13480.push_back(u);
    } else if (k == "Q") {
      Class1Loading q;
      q.line = c.line;
      q.cycles = integer(c, 1, 0);
      // A negative count is the validator's range error (the rule the Class 1 check holds too).
      const std::string lv = upper(c.field(2));
      if (lv.size() > 1 || (lv.size() == 1 && std::string("ABCD").find(lv[0]) == std::string::npos))
        err(c, "SERVICE LEVEL " + quoted(c.field(2)) + " IS NOT A TO D");
      // A blank level is stored as a space.
      q.level = lv.empty() ? ' ' : lv[0];
      for (std::size_t j = 3; j <= c.count(); j += 2) {
        const std::string t = upper(c.field(j));
        if (t.empty() && j == c.count()) break;
        if (t.size() != 1 || std::string("WMTDZR").find(t[0]) == std::string::npos) {
          err(c, "LOADSET TYPE " + quoted(c.field(j)) + " IS NOT KNOWN");
          break;
        }
        q.loadsets.emplace_back(t[0], c.field(j + 1));
      }
      if (q.loadsets.size() > 10) err(c, "MORE THAN 10 LOADSETS IN ONE LOADING");
      d.class1.push_back(q);
    } else if (k == "R") {
      max_fields(c, 6);
      Class23Combination r;
      r.line = c.line;
      r.sus = c.field(1);
      r.occ = c.field(2);
      r.therm = c.field(3);
      r.dynamic = dynamic_case(c, 4);
      const std::string lv = upper(c.field(5));
      if (lv.size() > 1 || (lv.size() == 1 && std::string("ABCD").find(lv[0]) == std::string::npos))
        err(c, "SERVICE LEVEL " + quoted(c.field(5)) + " IS NOT A TO D");
      r.level = lv.empty() ? ' ' : lv[0];
      r.move = c.field(6);
      d.class23.push_back(r);
    } else if (k == "M") {
      Bs806Data& b = d.bs806;
      if (!b.present) b.line = c.line;
      b.present = true;
      const std::string f1 = upper(c.field(1));
      // Y or N with at most two names is the parameter card. It is taken once, before the first
      // list, and does not count as a list.
      if (m_cards_ == 0 && !b.have_params && (f1 == "Y" || f1 == "N") && c.count() <= 3) {
        b.have_params = true;
        b.sectionalised = f1 == "Y";
        b.sus = c.field(2);
        b.nidw = c.field(3);
        return;
      }
      if (m_cards_ >= 2) {
        err(c, "MORE THAN TWO LOAD CASE LISTS ON \"M\" CARDS");
        return;
      }
      // The order decides: the first list holds the stress ranges, the second the hot stresses.
      m_list_ = m_cards_ == 0 ? &b.stress_ranges : &b.hot_stresses;
      ++m_cards_;
      m_line_ = c.line;
      names_into(c.f);
    } else if (k == "N") {
      Bs806Data& b = d.bs806;
      b.present = true;
      if (upper(c.field(1)) != "S") {
        err(c, "OCCASIONAL COMBINATION MUST START WITH \"N,S\"");
        return;
      }
      Bs806Data::Occasional o;
      o.line = c.line;
      o.sus = c.field(2);
      // Pairs of kind and value in free order. D and O may repeat and are collected, while a later
      // F replaces the factor before it.
      for (std::size_t j = 3; j <= c.count(); j += 2) {
        const std::string t = upper(c.field(j));
        if (t.empty() && j == c.count()) break;
        if (t == "F") o.factor = num(c, j + 1);
        else if (t == "D") o.dynamic.push_back(dynamic_case(c, j + 1));
        else if (t == "O") o.loads.emplace_back(c.field(j + 1));
        else {
          err(c, "ITEM " + quoted(c.field(j)) + " IS NONE OF F, D, O");
          break;
        }
      }
      if (o.loads.size() > 30) err(c, "MORE THAN 30 STATIC OCCASIONAL LOAD CASES");
      if (o.dynamic.size() > 20) err(c, "MORE THAN 20 DYNAMIC CASES");
      b.occasional.push_back(o);
    }
  }

  // Names of a BS 806 list; a last field "$" continues the list on the next line.
  void names_into(const std::vector<std::string_view>& fields) {
    // Cleared first, so that only a "$" in the last field keeps the list open. Elsewhere "$" is
    // stored as a name, and blank fields are left out.
    m_continues_ = false;
    for (std::size_t j = 0; j < fields.size(); ++j) {
      if (fields[j] == "$" && j + 1 == fields.size()) {
        m_continues_ = true;
        break;
      }
      if (!fields[j].empty()) m_list_->emplace_back(fields[j]);
    }
  }

  void continue_m_list(const Card& c) {
    std::vector<std::string> names;
    // Split again from the raw line, because the card has already taken the first name as its key:
    // "W1,W2,$" has to give W1 and W2. The views passed on point into names, which outlives the
    // call.
    std::string all(c.raw);
    std::stringstream s(all);
    std::string piece;
    while (std::getline(s, piece, ',')) names.push_back(trim(piece));
    names_into(std::vector<std::string_view>(names.begin(), names.end()));
  }

  // ---- End of file.

  void finish() {
    Job& j = J();
    const Card end{j.lines + 1, "", "", {}};
    if (ones_ < 9)
      err(end, "THE INPUT HOLDS " + std::to_string(ones_) +
                   " TITLE, OPTION AND UNITS CARDS (\"1\"); SIX TITLES, THE OPTIONS, DYNAMICS AND UNITS CARDS ARE NEEDED");
    if (special_row_ > 0) err(end, "SPECIAL PART GROUP STARTED AT LINE " + std::to_string(special_.line) + " HAS NO \"2,7\" CARD");
    if (spectrum_points_left_ > 0) close_spectrum(end);
    if (pointwise_left_ > 0) close_pointwise(end);
    if (m_continues_) err(end, "THE LOAD CASE LIST OF LINE " + std::to_string(m_line_) + " ENDS WITH \"$\" BUT NOTHING FOLLOWS");
    if (!j.closed) err(end, "THE INPUT ENDS WITHOUT ITS CLOSING \"*\" CARD");
    close_branch();
    // Must wait until all cards are read, since only then is the list of load case names complete.
    fill_loadcases();
  }

  // Every branch gets the values of every load case: its own card, or the values last written
  // for that load case on an earlier branch (fields without a memory are then not given). The
  // branches between two that have cards of their own share one list.
  void fill_loadcases() {
    // Say branch 0 has cards for A and B, branches 1 and 2 have none, and branch 3 has one for A.
    // Branch 1 gets a list made from the last cards, branch 2 shares it, and branch 3 gets its own
    // A with B derived. Each list follows the job's order of names, so a place in it means the
    // same load case on every branch.
    Job& j = J();
    std::map<std::string, LoadcaseValues> last;
    Shared<std::vector<LoadcaseValues>> derived;   // from `last` as it stands
    auto own = own_cases_.begin();
    for (std::size_t i = 0; i < j.branches.size(); ++i) {
      Branch& b = j.branches[i];
      const std::vector<LoadcaseValues>* mine = nullptr;
      // One step forward through the entries is enough, as they stand in rising branch order.
      if (own != own_cases_.end() && own->first == i) mine = &(own++)->second;
      // The list is shared, but the finding about a load case without data is still made for each
      // branch.
      if (!mine && derived) {
        for (const std::string& name : j.loadcases)
          if (last.find(name) == last.end()) no_data(b, name);
        b.cases = derived;
        continue;
      }
      std::vector<LoadcaseValues> full;
      full.reserve(j.loadcases.size());
      for (const std::string& name : j.loadcases) {
        if (mine) {
          auto it = std::find_if(mine->begin(), mine->end(), [&](const LoadcaseValues& v) { return v.name == name; });
          if (it != mine->end()) {
            full.push_back(*it);
            last[name] = *it;
            continue;
          }
        }
        auto prev = last.find(name);
        if (prev == last.end()) {
          no_data(b, name);
          // An entry with only its name keeps the later ones in their places.
          full.emplace_back();
          full.back().name = name;
          continue;
        }
        LoadcaseValues v = prev->second;
        v.line = 0;
        for (std::size_t k = 0; k < 14; ++k)
          if (!has_memory(k)) v.v[k] = kUnset;
        full.push_back(v);
      }
      b.cases = std::make_shared<const std::vector<LoadcaseValues>>(std::move(full));
      // Cards of its own changed the last values, so the shared list is out of date and the next
      // branch without cards makes a new one.
      if (mine) derived.reset();
      else derived = b.cases;
    }
    own_cases_.clear();
  }

  void no_data(const Branch& b, const std::string& name) {
    err(Card{b.line, "", "", {}}, "NO DATA FOR LOAD CASE " + quoted(name) + " ON BRANCH " + std::to_string(b.number) +
                                      " (ITS FIRST CARD COMES ON A LATER BRANCH)");
  }
};

}  // namespace

std::string_view ReadResult::line(std::size_t n) const {
  // Lines count from 1, and the last offset is only the end of the text, so two lines have three
  // offsets and n = 3 gives an empty view.
  if (n < 1 || n >= line_starts.size()) return {};
  std::size_t b = line_starts[n - 1], e = line_starts[n];
  // The line feed is taken off first, then a carriage return before it. The view points into this
  // result's text and is good only as long as that stays unchanged.
  if (e > b && text[e - 1] == '\n') --e;
  if (e > b && text[e - 1] == '\r') --e;
  return std::string_view(text).substr(b, e - b);
}

// Works on the stream's buffer directly, so the stream's own state flags are not set. A stream
// without a buffer gives an empty text, which finish() then reports as incomplete.
ReadResult read_input(std::istream& in) {
  std::string text;
  std::streambuf* buf = in.rdbuf();
  if (buf != nullptr) {
    // The whole file in one allocation when the stream knows its size, then whatever follows.
    const auto here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    const auto last = buf->pubseekoff(0, std::ios::end, std::ios::in);
    // The size is used only if both positions are known and the buffer could be set back to where
    // it was. A source that cannot seek, such as a pipe, skips this and is read in blocks below.
    if (here != std::streampos(-1) && last != std::streampos(-1) && last >= here &&
        buf->pubseekpos(here, std::ios::in) == here) {
      text.resize(static_cast<std::size_t>(last - here));
      const std::streamsize got = buf->sgetn(text.data(), static_cast<std::streamsize>(text.size()));
      // Fewer bytes may come than the size promised, so the string is cut to what was read.
      text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    }
    char block[1 << 16];
    for (std::streamsize got; (got = buf->sgetn(block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(got));
  }
  return Reader().run(std::move(text));
}

// Copied, because the result keeps the text for line(), beyond the life of the caller's view.
ReadResult read_input_text(std::string_view text) { return Reader().run(std::string(text)); }

}  // namespace inpcards
