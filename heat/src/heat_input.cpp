/*
 * Turns a HeatJob into the comma-separated card text of the heat checker and reads such text back
 * into a job. On the way out, FormatHeatInput lays the lists out group by group and WriteHeatInput
 * stores the result. On the way in, ReadCards joins physical lines into logical cards, and
 * Importer takes them in order, remembering the current group and units between cards. References
 * are positions from 0 in memory but card numbers in the text, so an imported run or pair holds
 * raw card numbers until a last pass turns them into positions.
 */
#include "heat/heat_input.hpp"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "uilib/text.hpp"

namespace heat {
namespace {

using Fields = std::vector<std::string>;

// An unset value becomes an empty field, which RealField reads back as unset, so "not given" stays
// distinct from 0 in both directions.
std::string Real(double v) { return IsUnset(v) ? std::string() : uilib::NumberToString(v); }

// Position 0 is written as "1", matching the numbers that Card and AddLongCard give to records. A
// negative reference leaves the field empty; IntField reads that as 0, a number the writer gives
// to no record.
std::string Ref(std::int32_t ref) { return ref >= 0 ? std::to_string(ref + 1) : std::string(); }

// Insulation has a second special reference: -2 in memory is written as -1, because -1 in memory
// already means none. ResolveReferences makes the opposite change on import.
std::string InsulationRef(std::int32_t ref) { return ref == -2 ? std::string("-1") : Ref(ref); }

// An empty last value leaves a comma at the end of the line: position 2 with the values "0.5" and
// "" gives "3,0.5,". The reader needs that comma to know the last value was there.
std::string Card(int position, const Fields& values) {
  std::string line = std::to_string(position + 1);
  for (const auto& v : values) line += "," + v;
  return line;
}

// A card of items (pairs "v,t" or single values) over as many lines as it needs: a line ends
// with ",$" when more items follow and the next one would pass the checker's width, or after
// `per_line` items (0: no such limit). A card without items is its number and a comma.
void AddLongCard(std::vector<std::string>& out, int position, const Fields& items, int per_line) {
  std::string line = std::to_string(position + 1) + ",";
  if (items.empty()) {
    out.push_back(line);
    return;
  }
  int on_line = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The 2 added to the width leaves room for the item's own comma and a possible "$". The test
    // on on_line lets an item wider than the limit stand on its line instead of leaving an empty
    // line before it. With five per line, twelve short pairs take lines of 5, 5 and 2.
    const bool full = (per_line > 0 && on_line == per_line) ||
                      (on_line > 0 && line.size() + items[i].size() + 2 > kInputLineWidth);
    if (full) {
      out.push_back(line + "$");
      // A continuation line starts without a card number, since ReadCards appends its fields
      // directly to those of the card above.
      line.clear();
      on_line = 0;
    }
    line += items[i] + ",";
    ++on_line;
  }
  line.pop_back();  // the last item ends the card
  out.push_back(line);
}

// Limits a stored count to the size of the point arrays, so the loops that use it stay inside
// them: -3 gives 0, and a count above kMaxPoints gives kMaxPoints.
int Count(std::int32_t count) { return count < 0 ? 0 : std::min<int>(count, kMaxPoints); }

}  // namespace

std::string HeatInputPath(const HeatJob& job) {
  return job.path.GetFolder() + job.path.GetName() + "_heat.INP";
}

// Each group word is written even when its list is empty. Records are numbered by position and
// their stored numbers are ignored, so cards imported as 10 and 20 go out as 1 and 2, with the
// references of runs and pairs renumbered to match. Descriptions are not part of the text; an
// import makes new ones.
std::string FormatHeatInput(const HeatJob& job) {
  std::vector<std::string> out;
  out.push_back("NAME," + job.calculation);
  out.push_back("TITLE");
  for (const auto& t : job.titles) out.push_back(t);
  out.push_back("UNITS," + job.units);
  out.push_back("PIPE");
  for (std::size_t i = 0; i < job.pipes.size(); ++i) {
    const auto& p = job.pipes[i];
    // A point count of 0 is written as an empty field, which IntField turns back into 0.
    out.push_back(Card(static_cast<int>(i), {Real(p.outside_diameter), Real(p.wall_thickness),
                                             p.points != 0 ? std::to_string(p.points) : std::string(),
                                             Real(p.conductivity), Real(p.density), Real(p.specific_heat),
                                             Real(p.diffusivity), Real(p.youngs_modulus), Real(p.expansion)}));
  }
  out.push_back("FLUID");
  for (std::size_t i = 0; i < job.fluids.size(); ++i) {
    const auto& f = job.fluids[i];
    out.push_back(Card(static_cast<int>(i), {Real(f.film_coefficient), Real(f.conductivity),
                                             Real(f.specific_heat), Real(f.density), Real(f.viscosity),
                                             Real(f.velocity)}));
  }
  out.push_back("FLT");
  for (std::size_t i = 0; i < job.transients.size(); ++i) {
    const auto& t = job.transients[i];
    out.push_back(Card(static_cast<int>(i), {t.type != 0 ? "RAMP" : "STEP", Real(t.initial_temperature),
                                             Real(t.final_temperature), Real(t.rise_time)}));
  }
  // Both table groups share one layout: the value comes before its time in each pair, the order in
  // which Take reads them, with at most five pairs on a line.
  auto tables = [&](const char* word, const std::vector<ArbitraryTable>& list) {
    out.push_back(word);
    for (std::size_t i = 0; i < list.size(); ++i) {
      Fields pairs;
      for (int k = 0; k < Count(list[i].count); ++k)
        pairs.push_back(Real(list[i].values[k]) + "," + Real(list[i].times[k]));
      AddLongCard(out, static_cast<int>(i), pairs, 5);
    }
  };
  tables("AFLT", job.arbitrary_transients);
  tables("FLTV", job.arbitrary_velocities);
  out.push_back("INSL");
  for (std::size_t i = 0; i < job.insulations.size(); ++i) {
    const auto& n = job.insulations[i];
    out.push_back(Card(static_cast<int>(i), {Real(n.thickness), Real(n.conductivity), Real(n.film_coefficient),
                                             Real(n.heat_flux), Real(n.ambient_temperature)}));
  }
  out.push_back("INIT");
  for (std::size_t i = 0; i < job.profiles.size(); ++i) {
    Fields temps;
    for (int k = 0; k < Count(job.profiles[i].count); ++k) temps.push_back(Real(job.profiles[i].temperatures[k]));
    // No item limit here, so only the line width breaks a profile.
    AddLongCard(out, static_cast<int>(i), temps, 0);
  }
  out.push_back("TIME");
  for (std::size_t i = 0; i < job.times.size(); ++i) {
    const auto& t = job.times[i];
    out.push_back(Card(static_cast<int>(i), {Real(t.start), Real(t.finish), Real(t.profile_step),
                                             Real(t.critical_step)}));
  }
  out.push_back("RUN");
  for (std::size_t i = 0; i < job.runs.size(); ++i) {
    const auto& r = job.runs[i];
    // This field order must agree with the refs array in Importer::Take. The velocity table stands
    // before the arbitrary transient here, unlike the order of the AFLT and FLTV groups above.
    out.push_back(Card(static_cast<int>(i), {Ref(r.pipe), Ref(r.initial_profile), InsulationRef(r.insulation),
                                             Ref(r.fluid), Ref(r.transient), Ref(r.velocity_table),
                                             Ref(r.arbitrary_transient), Ref(r.time)}));
  }
  // Each pair gets a card of its own, though the importer also accepts several pairs on one card.
  out.push_back("DISC");
  for (std::size_t i = 0; i < job.pairs.size(); ++i)
    out.push_back(Card(static_cast<int>(i), {Ref(job.pairs[i].first_run), Ref(job.pairs[i].second_run)}));
  out.push_back("END");

  std::string text;
  for (const auto& l : out) text += l + "\r\n";
  return text;
}

bool WriteHeatInput(const HeatJob& job) {
  // Binary mode keeps the CR LF endings that FormatHeatInput has already added; a text stream
  // could translate them again on some platforms.
  std::ofstream f(HeatInputPath(job), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const std::string text = FormatHeatInput(job);
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes what is still buffered, so a full disk may show up only here. The result is
  // therefore tested after the close.
  f.close();
  return !f.fail();
}

// ---- import

namespace {

// None holds until the first group word; data cards met in that state are dropped.
enum class Group { None, Title, Units, Pipe, Fluid, Flt, Aflt, Fltv, Insl, Time, Run, Disc, Init, End };

// Words must match exactly, including case and blanks. NAME is not listed because Run checks it on
// the first card.
const std::map<std::string, Group> kGroups = {
    {"TITLE", Group::Title}, {"UNITS", Group::Units}, {"PIPE", Group::Pipe}, {"FLUID", Group::Fluid},
    {"FLT", Group::Flt},     {"AFLT", Group::Aflt},   {"FLTV", Group::Fltv}, {"INSL", Group::Insl},
    {"TIME", Group::Time},   {"RUN", Group::Run},     {"DISC", Group::Disc}, {"INIT", Group::Init},
    {"END", Group::End}};

double RealField(const std::string& field) {
  const std::string t = uilib::Trimmed(field);
  return t.empty() ? UnsetValue : uilib::TextToDouble(t.c_str());
}

// A fraction is cut off, so "2.7" gives 2, and a number too large for the type stops at its limit,
// so "3000000000" gives 2147483647.
std::int32_t IntField(const std::string& field) {
  const std::string t = uilib::Trimmed(field);
  if (t.empty()) return 0;
  // atoi: the leading integer, 0 when there is none; kept within the range of int32.
  const long long v = std::strtoll(t.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
}

// A logical card: its physical lines joined where a line ends with the field "$".
struct InputCard {
  int line = 0;  // first physical line, from 1
  std::string text;  // the first physical line as read (titles)
  Fields fields;     // without an empty field after a last comma
  bool open_end = false;  // the last line ends with a comma: its last value is empty
};

// Splits the text into logical cards. The lines "1,10,0,$" and "20,5" become one card with the
// fields 1, 10, 0, 20 and 5, and it keeps the line number of the first for messages.
std::vector<InputCard> ReadCards(const std::string& text) {
  std::vector<InputCard> cards;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  bool continued = false;
  while (std::getline(in, raw)) {
    ++number;
    // getline leaves the CR of a CR LF ending in place. It would hide a last comma from the
    // open_end test and end up in the titles.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    Fields fields = uilib::SplitText(raw, ',');
    if (continued) {
      // A card to extend is certain to exist, since continued becomes true only after one was
      // added.
      cards.back().fields.insert(cards.back().fields.end(), fields.begin(), fields.end());
    } else {
      cards.push_back({number, raw, std::move(fields)});
    }
    Fields& f = cards.back().fields;
    continued = !f.empty() && uilib::Trimmed(f.back()) == "$";
    // The "$" is only a marker; left in, it would shift every later value of the card by one
    // field.
    if (continued) f.pop_back();
    // Set again for each physical line, so it ends up describing the last line of the card.
    cards.back().open_end = !raw.empty() && raw.back() == ',';
  }
  return cards;
}

// Resolves a card number to the position of the first record carrying it; -1 when none.
template <class List>
std::int32_t Resolve(const List& list, std::int32_t number) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].number == number) return static_cast<std::int32_t>(i);
  return -1;
}

// Holds the state of one import. An instance serves a single text, since Run resets neither the
// group, the units nor the notes. A bad card adds a note and is skipped, and the import goes on
// with the next one.
class Importer {
 public:
  Importer(HeatJob& job) : job_(job) {}

  // The job is left untouched when the first card is not a NAME card with a value. Otherwise the
  // result is the collected notes, empty when there are none. References can be resolved only
  // after the last card, because a run may name records that come later in the text.
  std::string Run(const std::string& text) {
    const std::vector<InputCard> cards = ReadCards(text);
    if (cards.empty() || cards[0].fields.size() < 2 || cards[0].fields[0] != "NAME")
      return "This does not appear to be a TLHEAT input file.";
    job_.calculation = cards[0].fields[1];
    for (std::size_t i = 1; i < cards.size(); ++i) Take(cards[i]);
    ResolveReferences();
    return notes_;
  }

 private:
  void Note(const InputCard& c, const std::string& text) {
    if (!notes_.empty()) notes_ += "\n";
    notes_ += "Line " + std::to_string(c.line) + ": " + text;
  }

  // Sorts a card into title line, group word or data card. A record is added to the job only after
  // the checks on its card have passed, so a skipped card leaves no half-filled record behind.
  void Take(const InputCard& c) {
    // A title line is taken whole, even when it holds no field or looks like a card.
    if (group_ == Group::Title && (c.fields.empty() || !kGroups.count(c.fields[0]))) {
      // Each line goes into the first title that is still empty; once all are filled, further
      // lines are dropped without a note.
      for (auto& t : job_.titles)
        if (t.empty()) {
          t = c.text;
          break;
        }
      return;
    }
    // Blank lines outside the titles carry nothing, and the lines below need a first field to look
    // at.
    if (c.fields.empty()) return;
    if (auto g = kGroups.find(c.fields[0]); g != kGroups.end()) {
      group_ = g->second;
      if (group_ == Group::Units && c.fields.size() >= 2) TakeUnits(c, c.fields[1]);
      return;
    }
    // Tested after the group words, so the current group is still followed while cards in other
    // units are being skipped.
    if (reading_units_ != job_.units) return;  // named at its UNITS card
    const bool fixed = group_ == Group::Pipe || group_ == Group::Fluid || group_ == Group::Flt ||
                       group_ == Group::Insl || group_ == Group::Time || group_ == Group::Run;
    // A card of fixed fields whose last value is not given ends with a comma, as the writer
    // writes it ("1,10,,,,," for a fluid of its film coefficient alone): that value is there.
    Fields f = c.fields;
    // For INSL, "1,0.5,,,," splits into five fields, and the added one makes the six that need
    // asks for. The list groups are left out because "1," there is a card without items; an added
    // field would give a profile one unset temperature.
    if (fixed && c.open_end) f.emplace_back();
    // Every value of a data card is a number as a whole or not given; one that is neither (the
    // checker refuses "4a5") skips its card rather than being read as the number it starts with.
    // The type word of a transient card is no value.
    const bool data = group_ != Group::None && group_ != Group::Title && group_ != Group::Units && group_ != Group::End;
    // Starts at 0, so the card's own number is checked as well.
    for (std::size_t k = 0; data && k < f.size(); ++k) {
      const std::string t = uilib::Trimmed(f[k]);
      double v = 0.0;
      if (t.empty() || (group_ == Group::Flt && k == 1) || uilib::ReadNumber(t, v)) continue;
      Note(c, "\"" + t + "\" is not a number; the line is skipped.");
      return;
    }
    // The text goes into the description as it was written, while the integer is what runs and
    // pairs are matched against.
    const std::string first = uilib::Trimmed(f[0]);
    const std::int32_t number = IntField(f[0]);
    // n counts the card number too: a pipe needs 10 fields, its number and nine values, and the
    // message subtracts one from both figures. Surplus fields are accepted and ignored.
    auto need = [&](std::size_t n) {
      if (f.size() >= n) return true;
      Note(c, "the card holds " + std::to_string(f.size() - 1) + " of its " + std::to_string(n - 1) +
                  " values; the line is skipped.");
      return false;
    };
    switch (group_) {
      case Group::Pipe: {
        if (!need(10)) return;
        PipeDescription p;
        p.number = number;
        p.description = CutUtf8("Pipe Description " + first, kDescriptionMax);
        p.outside_diameter = RealField(f[1]);
        p.wall_thickness = RealField(f[2]);
        p.points = IntField(f[3]);
        p.conductivity = RealField(f[4]);
        p.density = RealField(f[5]);
        p.specific_heat = RealField(f[6]);
        p.diffusivity = RealField(f[7]);
        p.youngs_modulus = RealField(f[8]);
        p.expansion = RealField(f[9]);
        job_.pipes.push_back(p);
        break;
      }
      case Group::Fluid: {
        if (!need(7)) return;
        FluidDescription d;
        d.number = number;
        d.description = CutUtf8("Fluid Description " + first, kDescriptionMax);
        d.film_coefficient = RealField(f[1]);
        d.conductivity = RealField(f[2]);
        d.specific_heat = RealField(f[3]);
        d.density = RealField(f[4]);
        d.viscosity = RealField(f[5]);
        d.velocity = RealField(f[6]);
        job_.fluids.push_back(d);
        break;
      }
      case Group::Flt: {
        if (!need(5)) return;
        FluidTransient t;
        if (f[1] == "RAMP") {
          t.type = 1;
        } else if (f[1] == "STEP") {
          t.type = 0;
        } else {
          Note(c, "the transient type \"" + f[1] + "\" is neither STEP nor RAMP; the line is skipped.");
          return;
        }
        t.number = number;
        t.description = CutUtf8("Fluid Transient " + first, kDescriptionMax);
        t.initial_temperature = RealField(f[2]);
        t.final_temperature = RealField(f[3]);
        t.rise_time = RealField(f[4]);
        job_.transients.push_back(t);
        break;
      }
      case Group::Aflt:
      case Group::Fltv: {
        const bool temps = group_ == Group::Aflt;
        ArbitraryTable a;
        a.number = number;
        a.description = CutUtf8(std::string(temps ? "Arbitrary Fluid Transient" : "Arbitrary Fluid Velocity") +
                                    " " + first, kDescriptionMax);
        // The card number is taken off before halving. Five fields give (5 - 1) / 2 = 2 pairs;
        // with six, 5 / 2 is still 2 and the lone last value is ignored.
        std::size_t pairs = (f.size() - 1) / 2;
        // The cut must come before the copy below, because the arrays hold no more than kMaxPoints
        // entries.
        if (pairs > static_cast<std::size_t>(kMaxPoints)) {
          Note(c, "the table holds " + std::to_string(pairs) + " pairs; only the first 50 are kept.");
          pairs = kMaxPoints;
        }
        a.count = static_cast<std::int32_t>(pairs);
        for (std::size_t k = 0; k < pairs; ++k) {
          // Pair 0 is read from fields 1 and 2, pair 1 from fields 3 and 4.
          a.values[k] = RealField(f[2 * k + 1]);
          a.times[k] = RealField(f[2 * k + 2]);
        }
        (temps ? job_.arbitrary_transients : job_.arbitrary_velocities).push_back(a);
        break;
      }
      case Group::Insl: {
        if (!need(6)) return;
        InsulationData n;
        n.number = number;
        n.description = CutUtf8("Insulation Data " + first, kDescriptionMax);
        n.thickness = RealField(f[1]);
        n.conductivity = RealField(f[2]);
        n.film_coefficient = RealField(f[3]);
        n.heat_flux = RealField(f[4]);
        n.ambient_temperature = RealField(f[5]);
        job_.insulations.push_back(n);
        break;
      }
      case Group::Init: {
        InitialTempProfile p;
        p.number = number;
        p.description = CutUtf8("Initial Temperature Profile " + first, kDescriptionMax);
        // Cannot wrap below zero: a card without fields has already been turned away.
        std::size_t n = f.size() - 1;
        if (n > static_cast<std::size_t>(kMaxPoints)) {
          Note(c, "the profile holds " + std::to_string(n) + " temperatures; only the first 50 are kept.");
          n = kMaxPoints;
        }
        p.count = static_cast<std::int32_t>(n);
        for (std::size_t k = 0; k < n; ++k) p.temperatures[k] = RealField(f[k + 1]);
        job_.profiles.push_back(p);
        break;
      }
      case Group::Time: {
        if (!need(5)) return;
        TimeData t;
        t.number = number;
        t.description = CutUtf8("Time Data " + first, kDescriptionMax);
        t.start = RealField(f[1]);
        t.finish = RealField(f[2]);
        t.profile_step = RealField(f[3]);
        t.critical_step = RealField(f[4]);
        job_.times.push_back(t);
        break;
      }
      case Group::Run: {
        if (!need(9)) return;
        RunData r;
        r.number = number;
        r.description = CutUtf8("Run Data " + first, kDescriptionMax);
        // Listed in the field order of a RUN card, so the loop fills each reference from its own
        // field. They hold card numbers, not positions, until ResolveReferences runs.
        std::int32_t* refs[] = {&r.pipe, &r.initial_profile, &r.insulation, &r.fluid,
                                &r.transient, &r.velocity_table, &r.arbitrary_transient, &r.time};
        for (int k = 0; k < 8; ++k) *refs[k] = IntField(f[static_cast<std::size_t>(k) + 1]);
        job_.runs.push_back(r);
        break;
      }
      case Group::Disc: {
        // One card may hold several pairs. "1,2,3,4,5" gives runs 2 and 3 for k = 1 and runs 4 and
        // 5 for k = 2, then stops because 6 is not below 5. The descriptions number the pairs
        // within their card.
        for (std::size_t k = 1; 2 * k < f.size(); ++k) {
          DiscontinuityPair p;
          p.description = CutUtf8("Discontinuity (Line " + first + ") " + std::to_string(k), kDescriptionMax);
          p.first_run = IntField(f[2 * k - 1]);
          p.second_run = IntField(f[2 * k]);
          job_.pairs.push_back(p);
        }
        break;
      }
      case Group::None:
      case Group::Title:
      case Group::Units:
      case Group::End:
        break;
    }
  }

  // The job holds its values in the units of the first UNITS card (the checker's output units);
  // a later card may change the units of the values that follow it, which the job cannot hold,
  // so those cards are skipped until a UNITS card names the job's units again.
  void TakeUnits(const InputCard& c, const std::string& units) {
    if (!units_seen_) job_.units = units;
    units_seen_ = true;
    // A repeat of the units already being read adds no second note, and a return to the job's
    // units adds none either.
    if (units != reading_units_ && units != job_.units)
      Note(c, "the cards after UNITS," + units + " are skipped: the job holds its values in " + job_.units +
                  ", the units of the first UNITS card.");
    reading_units_ = units;
  }

  // Replaces card numbers by positions in place, so it must run exactly once; a second pass would
  // take positions for card numbers. If the second fluid card is numbered 7, a run that names
  // fluid 7 ends with 1. A number without a record becomes -1.
  void ResolveReferences() {
    for (auto& r : job_.runs) {
      r.pipe = Resolve(job_.pipes, r.pipe);
      r.initial_profile = Resolve(job_.profiles, r.initial_profile);
      // Tested before the lookup, which would turn -1 into "none" and lose the special meaning.
      r.insulation = r.insulation == -1 ? -2 : Resolve(job_.insulations, r.insulation);
      r.fluid = Resolve(job_.fluids, r.fluid);
      r.transient = Resolve(job_.transients, r.transient);
      r.velocity_table = Resolve(job_.arbitrary_velocities, r.velocity_table);
      r.arbitrary_transient = Resolve(job_.arbitrary_transients, r.arbitrary_transient);
      r.time = Resolve(job_.times, r.time);
    }
    for (auto& p : job_.pairs) {
      p.first_run = Resolve(job_.runs, p.first_run);
      p.second_run = Resolve(job_.runs, p.second_run);
    }
  }

  HeatJob& job_;
  Group group_ = Group::None;
  bool units_seen_ = false;
  // Reads job_, so it must stay declared after it: members are initialized in order of
  // declaration. Starting from the job's units lets data cards ahead of any UNITS card through.
  std::string reading_units_ = job_.units;  // the units of the values being read
  std::string notes_;
};

}  // namespace

// Adds to whatever lists the job already holds, so a caller that wants only the text's records
// clears the job first, as ImportHeatInput does.
std::string ImportHeatInputText(HeatJob& job, const std::string& text) {
  return Importer(job).Run(text);
}

// The job is emptied before the file is opened, so a file that cannot be opened leaves an empty
// job without a path and shows no message.
void ImportHeatInput(HeatJob& job, const std::string& path) {
  job.Clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  job.path.Parse(path);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string notes = ImportHeatInputText(job, text);
  job.modified = false;
  if (!notes.empty()) ShowError(notes);
}

}  // namespace heat
