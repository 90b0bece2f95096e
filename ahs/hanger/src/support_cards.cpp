#include "hanger/support_cards.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "hanger/selection.hpp"
#include "hanger/text.hpp"
#include "hanger/units.hpp"
#include "inpcards/cards.hpp"
#include "inpcards/reader.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "statics/fields.hpp"

namespace hanger {

namespace {

// Pieces between commas; an empty piece after the last comma does not count.
std::vector<std::string> split_commas(const std::string& s) {
  std::vector<std::string> r;
  std::size_t start = 0;
  while (start < s.size()) {
    const std::size_t c = s.find(',', start);
    if (c == std::string::npos) {
      r.push_back(s.substr(start));
      return r;
    }
    r.push_back(s.substr(start, c - start));
    start = c + 1;
  }
  return r;
}

bool is_units_card(const std::vector<std::string>& f, char kind) {
  return f.size() == 5 && f[0] == std::string(1, kind) && f[1] == "UNITS";
}

// Card text with the numbers in the stream's current form: the default form until the first
// force card of the run sets fixed notation with 3 decimals.
class CardWriter {
 public:
  void force(const ForceCard& c) {
    s_.setf(std::ios::fixed, std::ios::floatfield);
    s_.precision(3);
    s_ << "8," << c.label << "," << c.loadcase;
    for (double v : c.v) s_ << "," << v;
    flush();
  }
  std::ostringstream& stream() { return s_; }
  void flush() {
    lines.push_back(s_.str());
    s_.str("");
  }
  std::vector<std::string> lines;

 private:
  std::ostringstream s_;
};

}  // namespace

std::size_t ExtractCardBlock(std::vector<std::string>& lines, char first, std::vector<std::string>& block) {
  block.clear();
  std::size_t i = 0;
  while (i < lines.size() && (lines[i].empty() || lines[i][0] != first)) ++i;
  const std::size_t at = i;
  while (i < lines.size() && !lines[i].empty() && lines[i][0] == first) block.push_back(lines[i++]);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin() + static_cast<std::ptrdiff_t>(i));
  return at;
}

ForceCard ParseForceCard(const std::string& line) {
  ForceCard c;
  if (line.size() <= 2 || line.compare(0, 2, "8,") != 0) return c;
  std::vector<std::string> f;
  std::size_t start = 2;
  while (f.size() < 8) {
    const std::size_t comma = line.find(',', start);
    f.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  c.label = f.size() > 0 ? f[0] : "";
  c.loadcase = f.size() > 1 ? f[1] : "";
  for (std::size_t k = 0; k < 6; ++k) c.v[k] = f.size() > k + 2 ? LeadingNumber(f[k + 2]) : 0.0;
  return c;
}

bool BuildSupportCards(const std::vector<std::string>& in, const SelectionPoints& sp, talv::VerticalAxis vertical,
                       std::vector<std::string>& out, std::string& error) {
  const std::size_t axis = Component(vertical);
  std::vector<std::string> lines = in, block8, block9;
  std::size_t at8 = ExtractCardBlock(lines, '8', block8);
  std::size_t at9 = ExtractCardBlock(lines, '9', block9);
  // The type 9 block was taken from a list that still held no type 8 lines, so its place is
  // already among the remaining lines; the type 8 block's place shifts when the type 9 block
  // stood before it.
  if (!block8.empty() && !block9.empty() && at9 < at8) at8 -= block9.size();
  std::size_t star = lines.size();
  for (std::size_t i = lines.size(); i-- > 0;)
    if (lines[i] == "*") {
      star = i;
      break;
    }
  if (block8.empty()) block8 = {"8,UNITS,N,N,MM"}, at8 = star;
  if (block9.empty()) block9 = {"9,UNITS,MM,N,MM"}, at9 = star;

  double force_factor = 1.0, stiffness = 1.0, length = 1.0;
  try {
    const auto u8 = split_commas(block8.front());
    if (is_units_card(u8, '8')) force_factor = Unit("N").ConversionFactor(u8[2]);
    const auto u9 = split_commas(block9.front());
    if (is_units_card(u9, '9')) {
      stiffness = Unit("N").ConversionFactor(u9[3]) / Unit("MM").ConversionFactor(u9[2]);
      length = Unit("MM").ConversionFactor(u9[4]);
    }
  } catch (const std::exception& e) {
    error = std::string("the units card names an ") + e.what();
    return false;
  }

  CardWriter w;
  auto write8 = [&] {
    w.stream() << block8.front();
    w.flush();
    const std::size_t ncases = sp.operational_cases.size();
    struct Entry {
      double load = 0;
      std::vector<bool> covered;
    };
    std::map<std::string, Entry> cls;
    for (const SelectionPoint& p : sp.points)
      if (p.support_type == kConstantLoad) cls[p.label] = Entry{p.weight_load * force_factor, std::vector<bool>(ncases)};
    for (std::size_t i = 1; i < block8.size(); ++i) {
      ForceCard c = ParseForceCard(block8[i]);
      if (auto it = cls.find(c.label); it != cls.end()) {
        c.v[axis] = it->second.load;
        std::size_t k = 0;
        while (k < ncases && sp.operational_cases[k] != c.loadcase) ++k;
        if (k < ncases)
          it->second.covered[k] = true;
        else
          it->second.covered.assign(ncases, true);
      }
      w.force(c);
    }
    for (const auto& [label, e] : cls) {
      bool none = true, all = true;
      for (bool b : e.covered) none = none && !b, all = all && b;
      if (all && ncases > 0) continue;
      ForceCard c;
      c.label = label;
      c.v[axis] = e.load;
      if (none) {
        w.force(c);
        continue;
      }
      // Cards for the operational cases that the label's cards leave out.
      for (std::size_t k = 0; k < ncases; ++k)
        if (!e.covered[k]) {
          c.loadcase = sp.operational_cases[k];
          w.force(c);
        }
    }
  };
  bool ok = true;
  auto write9 = [&] {
    for (const std::string& l : block9) w.stream() << l, w.flush();
    for (const SelectionPoint& p : sp.points)
      if (p.support_type == kRigid) w.stream() << "9," << p.label << ",T," << sp.axis_text, w.flush();
    for (const SelectionPoint& p : sp.points) {
      if (p.support_type != kVariableLoad) continue;
      const double k = SpringRate(p.min_load, p.max_load, p.max_travel);
      const double F = 1000.0 / (k * p.springs * stiffness);
      const double P = p.installed_deflection * length;
      if (!(k > 0) || p.springs < 1 || !std::isfinite(F) || !(F > 0) || !std::isfinite(P)) {
        if (ok) error = "the spring at label " + p.label + " has no finite rate, flexibility or installed deflection";
        ok = false;
        continue;
      }
      w.stream() << "9," << p.label << ",T," << sp.axis_text << ",,,,," << F << "," << P;
      w.flush();
    }
  };
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    if (i == at8) write8();
    if (i == at9) write9();
    if (i < lines.size()) w.stream() << lines[i], w.flush();
  }
  if (!ok) return false;
  out = std::move(w.lines);
  return true;
}

namespace {

// Why the text of a support cards file is no complete input, or empty: a file of another program
// (a NUL byte), a cut one (no closing "*" card) or one that holds no load case; the rewrite would
// otherwise give it the selection's cards and the next analysis a file that is not the job's.
std::string IncompleteInput(const std::string& text, const std::vector<std::string>& lines) {
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
    return "holds a NUL byte (byte " + std::to_string(nul + 1) + "): it is not a file of cards";
  bool closed = false, loadcase = false;
  for (std::size_t i = 0; i < lines.size() && !closed; ++i) {
    const inpcards::Card c = inpcards::split_card(lines[i], static_cast<int>(i + 1));
    closed = c.key == "*";
    loadcase = loadcase || (c.key == "5" && c.field(1) != "UNITS");
  }
  if (!closed) return "ends without its closing \"*\" card: it is cut or not complete";
  if (!loadcase) return "holds no load case (\"5\") card before its closing \"*\": it is not a complete input";
  return {};
}

// The first number field of the file that holds no number (NaN, inf, a text, the undefined value
// -1E+06), as the input's reader finds it, or a number beyond the most a model file holds (an
// analysis card's number is at most 1E+30 in size), with its line; empty when there is none.
// The next analysis would refuse such a field, and the rewrite would carry it on as if it were
// the job's.
std::string BadNumberField(const std::string& text) {
  const inpcards::ReadResult read = inpcards::read_input_text(text);
  int at = 0;
  std::string why;
  // The reader words each finding about one field's value "FIELD n (...) ...".
  for (const inpcards::Finding& f : read.findings.list())
    if (f.severity == inpcards::Severity::Error && f.line > 0 && f.text.rfind("FIELD ", 0) == 0) {
      at = f.line;
      why = f.text;
      break;
    }
  inpcards::Card c;
  for (std::size_t n = 1; n <= read.lines() && (at == 0 || static_cast<int>(n) < at); ++n) {
    inpcards::split_card(read.line(n), static_cast<int>(n), c);
    if (c.key == "*") break;
    if (c.key == "1") continue;  // title cards: text
    for (std::size_t k = 1; k <= c.count(); ++k) {
      double v = 0;
      bool present = false;
      if (inpcards::read_number(c.field(k), v, present) && std::fabs(v) > fields::kMaxMagnitude) {
        at = static_cast<int>(n);
        why = "FIELD " + std::to_string(k) + " (" + inpcards::quoted(c.field(k)) +
              ") IS BEYOND 1E+30, THE LARGEST NUMBER AN ANALYSIS CARD HOLDS";
        break;
      }
    }
    if (static_cast<int>(n) == at) break;
  }
  if (at == 0) return {};
  return "is refused at line " + std::to_string(at) + " (" + inpcards::quoted(read.line(static_cast<std::size_t>(at))) +
         "): " + why;
}

}  // namespace

bool ReadSupportCardsFile(const std::string& job_name, SupportCardLines& file, std::string& error) {
  // Named as the editor writes it; found whatever the case of its name on disk.
  const std::string wanted = job_name + ".HS2";
  file.path = rt::find_file(wanted).value_or(wanted);
  file.lines.clear();
  std::ifstream in(file.path, std::ios::binary);
  if (!in) return error = "File " + wanted + " not found.", false;
  std::ostringstream whole;
  whole << in.rdbuf();
  if (in.bad()) return error = "File " + file.path + " could not be read.", false;
  const std::string text = whole.str();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trimmed(line);
    if (!line.empty()) file.lines.push_back(line);
  }
  if (file.lines.empty()) return error = "File " + file.path + " holds no cards.", false;
  if (const std::string why = IncompleteInput(text, file.lines); !why.empty())
    return error = "File " + file.path + " " + why + "; no file is written.", false;
  if (const std::string why = BadNumberField(text); !why.empty())
    return error = "File " + file.path + " " + why + "; no file is written.", false;
  return true;
}

bool BuildSupportCardsFile(const SupportCardLines& file, const SelectionPoints& sp, talv::VerticalAxis axis,
                           SupportCards& cards, std::string& error) {
  std::vector<std::string> out;
  std::string why;
  if (!BuildSupportCards(file.lines, sp, axis, out, why)) return error = "File " + file.path + " not rewritten: " + why, false;
  cards.path = file.path;
  cards.text.clear();
  for (const std::string& l : out) cards.text += l + '\n';
  return true;
}

bool PrepareSupportCards(const std::string& job_name, const SelectionPoints& sp, talv::VerticalAxis axis, SupportCards& cards,
                         std::string& error) {
  SupportCardLines file;
  return ReadSupportCardsFile(job_name, file, error) && BuildSupportCardsFile(file, sp, axis, cards, error);
}

bool WriteSupportCards(int unit, const SupportCards& cards, bool keep_open, std::string& error) {
  rt::OpenSpec s;
  s.name = cards.path;
  s.status = rt::Status::Replace;
  s.action = rt::Action::Write;
  if (rt::open_unit(unit, s) != rt::kOpenOk)
    return error = "File " + cards.path + " could not be written (cannot create it: " + rt::last_open_reason() +
                   "); the old file is kept.", false;
  try {
    rt::write_text(unit, cards.text);
    if (!keep_open) rt::close_unit(unit);
  } catch (const rt::IoError& e) {
    rt::close_unit(unit, rt::Dispose::Discard);
    return error = "File " + cards.path + " could not be written (" + e.what() + "); the old file is kept.", false;
  }
  return true;
}

bool RewriteSupportCards(const std::string& job_name, const SelectionPoints& sp, talv::VerticalAxis axis, int unit, std::string& error) {
  SupportCards cards;
  return PrepareSupportCards(job_name, sp, axis, cards, error) && WriteSupportCards(unit, cards, false, error);
}

}  // namespace hanger
