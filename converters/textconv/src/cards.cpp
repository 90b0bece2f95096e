// Reading the free-format input: fields, the driver and every card kind.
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
#include "inpcards/geometry.hpp"
#include "inpcards/reader.hpp"
#include "rt/system.hpp"
#include "textconv/converter.hpp"
#include "uilib/text.hpp"

namespace textconv {

ConverterHost::~ConverterHost() = default;

namespace {

std::string Trim(std::string s) { return uilib::Trimmed(std::move(s)); }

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

// The C library's text-to-real: empty or non-numeric text gives 0.
double CReal(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// Empty gives the not-given value; otherwise a stream extraction (no number gives 0).
double ParseReal(const std::string& s) {
  if (s.empty()) return kUnset;
  std::istringstream in(s);
  double v = 0;
  in >> v;
  return in.fail() ? 0.0 : v;
}
double ParseRealOrZero(const std::string& s) { return s.empty() ? 0.0 : ParseReal(s); }

double Scaled(double v, double f) { return cnv::IsUnset(v) ? v : v * f; }

bool IsYes(const std::string& s) { return s == "YES" || s == "Y"; }
bool IsNo(const std::string& s) { return s == "NO" || s == "N"; }
bool IsBendType(const std::string& s) {
  return s == "E" || s == "E1" || s == "E2" || s == "M" || s == "M1" || s == "M2" || s == "IB";
}
bool IsLogLin(const std::string& s) { return s == "LOG" || s == "LIN"; }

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

std::vector<std::string> SplitCommas(const std::string& s) { return uilib::SplitText(s + ",", ','); }

}  // namespace

std::string NextField(std::string& line) {
  const std::size_t p = line.find_first_of(" ,");
  if (p == std::string::npos) {
    std::string f = line;
    line.clear();
    return f;
  }
  std::string f = Trim(line.substr(0, p));
  const char sep = line[p];
  line = Trim(line.substr(p + 1));
  if (sep == ' ' && !line.empty() && line[0] == ',') line = Trim(line.substr(1));
  return f;
}

std::array<std::string, 15> SplitCard(std::string rest) {
  std::array<std::string, 15> slots;
  for (std::size_t i = 0; i < slots.size() && !rest.empty(); ++i) slots[i] = NextField(rest);
  return slots;
}

std::string JoinFields(std::string rest, int n) {
  std::vector<std::string> f;
  while (!rest.empty()) f.push_back(NextField(rest));
  return cnv::PadPositions(cnv::JoinValues(f), n);
}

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

namespace {

// "18.64 kg/m" of a value and its unit words (either may be empty).
std::string WithUnit(const std::string& value, const std::string& unit, const std::string& per) {
  std::string u = unit;
  if (!per.empty()) u += (u.empty() ? "per " : "/") + per;
  return u.empty() ? value : value + " " + u;
}

// A slot's unit as the notes name it: the keyword file's unit, or the card's word for a multiple
// of it ("cm").
std::string Shown(const UnitSlot& s) { return s.scale == 1 ? s.current : s.word; }

}  // namespace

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
  // Nor is a model whose branches do not reach their end labels, which the validator refuses:
  // the labels are placed by the same code.
  inpcards::Findings geometry;
  inpcards::place_labels(cards.job, inpcards::index_labels(cards.job), geometry);
  if (geometry.errors() > 0) {
    for (const inpcards::Finding& f : geometry.list()) {
      if (f.severity != inpcards::Severity::Error) continue;
      host_.AddLine("ERROR: The input " + input + " does not connect at line " + std::to_string(f.line) + " (\"" +
                    std::string(cards.line(static_cast<std::size_t>(f.line))) + "\"): " + f.text);
    }
    host_.AddLine("ERROR: No keyword file written");
    return false;
  }
  // Nor is any input that the validator refuses: its checks, run on the same cards, give the
  // same findings.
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
  if (checked.asme3)
    Lost(cards.job.header.options_line,
         "the ASME III data of the job's extra data file (" + std::filesystem::path(input).stem().string() +
             ".ASM), which is not converted: enter the ASME III data before the run");
  out_.Line("DEFBEND", "0");
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) ReadLine(line);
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
  if (const std::string why = cnv::WriteKeywordFiles(output, out_.Text(), notes, notes_text); !why.empty()) {
    const bool created = why.rfind("cannot create", 0) != 0;
    host_.AddLine(std::string("ERROR: Unable to ") + (created ? "write" : "create") + " output file " + output + " (" + why + ")");
    host_.AddLine("ERROR: No keyword file written");
    return false;
  }
  for (const auto& l : lost) {
    // "|line|what|card" reads as "line N ("card"): what".
    std::string shown = l;
    if (!l.empty() && l[0] == '|') {
      const std::size_t a = l.find('|', 1), b = a == std::string::npos ? a : l.find('|', a + 1);
      if (b != std::string::npos)
        shown = "line " + l.substr(1, a - 1) + " (\"" + l.substr(b + 1) + "\"): " + l.substr(a + 1, b - a - 1);
    }
    host_.AddLine("Not carried: " + shown);
  }
  host_.AddLine("Finished converting.");
  return true;
}

std::string CFreeFormatConverter::ConvertText(const std::string& input_text) {
  LoadLibraries();
  out_.Line("DEFBEND", "0");
  std::istringstream in(input_text);
  std::string line;
  while (std::getline(in, line)) ReadLine(line);
  Finish();
  return failed_ ? std::string() : out_.Text();
}

void CFreeFormatConverter::ReadLine(std::string line) {
  ++line_no_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  input_lines_.push_back(line);
  line = Trim(line);
  if (line.empty() || line[0] == '#' || line[0] == '!' || line[0] == '*') return;
  // A BS 806 list that ended with "$" goes on with this line's names.
  if (m_continues_) return CodeCard('M', line);
  const std::string code = NextField(line);
  const char kind = code.empty() ? ' ' : code[0];
  if (kind != '2') last_was_special_data_ = false;
  CloseBlocks(kind);
  switch (kind) {
    case '1': JobCard(line); break;
    case '2': SpecialCard(line); break;
    case '3': BranchCard(line); break;
    case '4': PieceCard(line); break;
    case '5': LoadcaseCard(line); break;
    case '6': ColdPullCard(line); break;
    case '7':
    case '8':
    case '9': LabelItemCard(kind, line); break;
    case 'C': SpectrumCard(code, line); break;
    case 'G': PointwiseCard(line); break;
    case 'H': DampingCard(line); break;
    case 'O':
      if (!line.empty()) items_o_.push_back(JoinFields(line, 4));
      break;
    case 'S':
      if (!line.empty()) items_s_.push_back(JoinFields(line, 5));
      break;
    case 'Q':
    case 'R':
    case 'M':
    case 'N':
      if (code.size() == 1) {
        CodeCard(kind, line);
        break;
      }
      [[fallthrough]];
    case 'U':
      Lost(line_no_, "the design-code card " + code + " (enter the code compliance data before the run)");
      break;
    case 'B':
    case 'D':
    case 'E':
    case 'F': Lost(line_no_, "the dynamics card " + code + " (enter the dynamics data)"); break;
    default: break;
  }
}

void CFreeFormatConverter::CodeCard(char kind, std::string rest) {
  std::vector<std::string> f;
  while (!rest.empty()) f.push_back(NextField(rest));
  auto at = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
  const bool continued = m_continues_;
  m_continues_ = false;
  // Cards of another code's family (the validator ignores them in a job without statics).
  const bool asme = design_code_ == "ASM3", bs806 = design_code_ == "BS806" || design_code_ == "BS7159";
  if ((kind == 'Q' || kind == 'R') ? !asme : !bs806) {
    Lost(line_no_, std::string("the design-code card ") + kind + ", which is not of the job's design code");
    return;
  }
  if (kind == 'Q') {
    // Cycles, service level, then loadsets by kind and load case; the import knows W, M, T, D, Z.
    std::string v = at(0) + "," + at(1);
    for (std::size_t i = 2; i < f.size(); i += 2) {
      if (f[i].empty() && i + 1 >= f.size()) break;
      if (std::string("WMTDZ").find(f[i]) == std::string::npos || f[i].size() != 1)
        Lost(line_no_, "the loadset " + f[i] + " " + at(i + 1) + " of the ASME III Class 1 loading (enter it with the code compliance data)");
      else
        v += "," + f[i] + ":" + at(i + 1);
    }
    class1_.push_back(v);
  } else if (kind == 'R') {
    // Sustained, occasional and thermal cases, dynamic case, service level, support movement.
    dcode_.push_back("R," + at(0) + "," + at(1) + "," + at(2) + ",,," + at(3) + "," + at(4));
    if (!at(5).empty())
      Lost(line_no_, "the support movement case " + at(5) + " of the ASME III combination (enter it with the code compliance data)");
  } else if (kind == 'M') {
    // The parameters (sectionalised or not, sustained and non-intensified dead-weight cases),
    // then the lists of the stress range and of the hot stresses, "$" going on on the next line.
    const std::string flag = at(0);
    if (!continued && m_lists_ == 0 && bs806_sec_.empty() && (flag == "Y" || flag == "N") && f.size() <= 3) {
      bs806_sec_ = flag + "," + at(1) + "," + at(2);
      return;
    }
    if (!continued) ++m_lists_;
    if (m_lists_ < 1 || m_lists_ > 2) return;
    if (!f.empty() && f.back() == "$") {
      f.pop_back();
      m_continues_ = true;
    }
    auto& list = bs806_lists_[static_cast<std::size_t>(m_lists_ - 1)];
    for (const auto& name : f) {
      if (list.size() < 50)
        list.push_back(name);
      else
        Lost(line_no_, "the load case " + name + " beyond the 50 of a BS 806 list");
    }
  } else if (kind == 'N') {
    // "S" and the sustained case, then the factor (F), static (O) and dynamic (D) cases.
    std::string factor, items = ",S:" + at(1);
    int loads = 0;
    for (std::size_t i = 2; i < f.size(); i += 2) {
      if (f[i] == "F") {
        factor = at(i + 1);
      } else if (f[i] == "O" || f[i] == "D") {
        if (++loads <= 9)
          items += "," + f[i] + ":" + at(i + 1);
        else
          Lost(line_no_, "the occasional case " + f[i] + " " + at(i + 1) + " beyond the 9 the keyword file holds for one combination");
      }
    }
    bs806_occ_.push_back(factor + items);
  }
}

void CFreeFormatConverter::Lost(int line, const std::string& what) {
  const std::pair<int, std::string> note{line, what};
  if (std::find(lost_.begin(), lost_.end(), note) == lost_.end()) lost_.push_back(note);
}

void CFreeFormatConverter::CloseBlocks(char kind) {
  if (kind != 'C' && spectrum_open_) {
    out_.Line("ENDSPECTRUM");
    spectrum_open_ = false;
  }
  if (kind != 'G' && pointwise_open_) {
    out_.Line("ENDPOINTWISE");
    pointwise_open_ = false;
  }
  if (kind != 'H' && damping_open_) {
    out_.Line("ENDDAMPING");
    damping_open_ = false;
  }
}

void CFreeFormatConverter::WriteDynamics() {
  std::string v = dyn_wanted_ ? "Y" : "N";
  v += "," + (dyn_int1_ > 0 ? std::to_string(dyn_int1_) : std::string());
  v += "," + (dyn_int2_ > 0 ? std::to_string(dyn_int2_) : std::string());
  v += "," + dyn_type_ + "," + dyn_comb_ + "," + cnv::Given12(dyn_real_);
  out_.Line("DYNAMICS", v);
  dynamics_written_ = true;
}

void CFreeFormatConverter::JobCard(std::string rest) {
  const int k = job_card_++;
  if (k == 1) {
    out_.Line("CALC", rest);
  } else if (k <= 6) {
    out_.Line("TITLE", rest);
  } else if (k == 7) {
    // What the editor's runs decide for themselves: the weights are always taken, and the
    // iteration count of one-way supports is its own.
    const auto o = SplitCard(rest);
    if (IsNo(o[3])) Lost(line_no_, "the self weight switched off (field 4): the editor's runs always take the weight");
    if (IsNo(o[4])) Lost(line_no_, "the second load switched off (field 5): the editor's runs always take the contents");
    if (!o[6].empty() && IntValue(o[6]) != 20 && IntValue(o[6]) != 0)
      Lost(line_no_, "the iteration count " + o[6] + " of the one-way supports (field 7): the editor writes 20");
    std::string design;
    int n = 0;
    while (!rest.empty()) {
      const std::string f = NextField(rest);
      if (f.empty()) continue;
      ++n;
      if (n == 1) {
        // The validator's answers are Y and N.
        if (f == "YES" || f == "Y") out_.Line("STATICS", "Y");
        if (f == "NO" || f == "N") out_.Line("STATICS", "N");
      } else if (n == 2) {
        design = "DESIGNCODE=" + f;
        design_code_ = f;
      } else if (n == 3) {
        const int y = IntValue(f);
        design += y < 70 ? ",20" + f : y < 100 ? ",19" + f : "," + f;
      }
    }
    out_.Raw(design);
  } else if (k == 8) {
    const auto s = SplitCard(rest);
    dyn_wanted_ = IsYes(s[0]);
    dyn_int1_ = IntValue(s[1]);
    dyn_int2_ = IntValue(s[2]);
    dyn_comb_ = s[4];
    if (IsYes(s[5])) dyn_type_ = "TH";
    if (!s[11].empty()) dyn_real_ = CReal(s[11]);
  } else if (k == 9) {
    const auto s = SplitCard(rest);
    if (!s[0].empty()) {
      out_.Line("OUTPUT", s[0]);
      SetOutputUnits(s[0]);
    }
    // The keyword file holds no Poisson's ratio: the editor's own (0.3 unless changed) is taken.
    if (!s[1].empty() && std::abs(CReal(s[1]) - 0.3) > 5e-4)
      Lost(line_no_, "Poisson's ratio " + s[1] + " (enter it under Edit > Analysis parameters; the editor takes 0.3)");
  } else {
    const auto s = SplitCard(rest);
    // A direction by its axis, or by three components.
    const std::string direction = s[2].empty() ? s[3] + "," + s[4] + "," + s[5] : s[2];
    if (s[0] == "WEIGHT") {
      if (s[1].empty() && s[2].size() >= 2 && s[2][0] == '-') out_.Line("VERTICAL", s[2].substr(1));
      else if (s[1].empty()) Lost(line_no_, "the dead-weight direction " + direction + " (the keyword file's vertical axis points up)");
      weight_dirs_.push_back({s[1], direction, line_no_});
    } else if (s[0] == "2UDL" || s[0] == "WIND") {
      if (!s[1].empty()) loadcases_.push_back({s[1], s[2]});
      if (s[0] == "2UDL") udl_dirs_.push_back({s[1], direction, line_no_});
      if (!s[1].empty() && s[2].empty()) Lost(line_no_, "the direction " + direction + " of load case " + s[1] + " by its components");
    } else if (!s[0].empty()) {
      Lost(line_no_, "the job card " + s[0]);
    }
  }
}

void CFreeFormatConverter::SpectrumCard(const std::string& code, std::string rest) {
  if (code == "C") {
    dyn_type_ = "SRS";
    if (!dynamics_written_) WriteDynamics();
    if (spectrum_open_ && spectrum_points_ <= 0) out_.Line("ENDSPECTRUM");
    spectrum_open_ = true;
    if (spectrum_points_ > 0) {
      out_.Line("SPECTRUM", JoinFields(rest, 2));
      --spectrum_points_;
      return;
    }
    const auto f = SplitCommas(JoinFields(rest, 4));
    // The editor reads the spectrum's number in the second position.
    std::string h = f[0] + "," + std::to_string(++spectrum_count_) + "," + f[1];
    spectrum_points_ = IntValue(f[2]);
    h += "," + (f[3].empty() ? std::string("LIN") : f[3]);
    h += "," + (f[4].empty() ? std::string("LIN") : f[4]);
    out_.Line("SPECTRUM", cnv::PadPositions(h, 3));
  } else if (code == "C0") {
    dyn_type_ = "MRS";
    if (!dynamics_written_) WriteDynamics();
    if (spectrum_open_) out_.Line("ENDSPECTRUM");
    spectrum_open_ = true;
    ++spectrum_count_;
    const auto f = SplitCommas(JoinFields(rest, 5));
    std::string h = f[0] + "," + f[1];
    h += "," + (f[3].empty() ? std::string("LIN") : f[3]);
    h += "," + (f[4].empty() ? std::string("LIN") : f[4]);
    out_.Line("SPECTRUM", cnv::PadPositions(h, 3));
  } else if (code == "C1") {
    spectrum_open_ = true;
    std::vector<std::string> f;
    while (!rest.empty()) f.push_back(NextField(rest));
    for (std::size_t i = 0; i + 1 < f.size(); i += 2) out_.Line("SPECTRUM", f[i] + "," + f[i + 1]);
    if (f.size() % 2 == 1) {
      out_.Line("SPECTRUM", f.back());
      Note("Card C1 with an odd number of values: its last value stands alone on its line");
    }
  }
}

void CFreeFormatConverter::PointwiseCard(std::string rest) {
  // The editor's import refuses point-wise tables: they are left out, and the list says so.
  const auto s = SplitCard(rest);
  if (s[0] == "UNITS" || pointwise_reported_) return;
  pointwise_reported_ = true;
  Note("Point-wise tables (cards G) are not converted");
}

void CFreeFormatConverter::DampingCard(std::string rest) {
  if (!damping_open_) {
    const auto f = SplitCommas(JoinFields(rest, 3));
    std::string h = f[0] == "1" || f[0] == "2" ? f[0] : "1";
    h += "," + (IsLogLin(f[1]) ? f[1] : std::string("LIN"));
    h += "," + (IsLogLin(f[2]) ? f[2] : std::string("LIN"));
    for (std::size_t i = 3; i < f.size(); ++i) h += "," + f[i];
    out_.Line("DAMPING", h);
    damping_open_ = true;
  } else if (!rest.empty()) {
    out_.Line("DAMPING", JoinFields(rest, 1));
  }
}

void CFreeFormatConverter::SpecialCard(std::string rest) {
  const std::string first = NextField(rest);
  if (first == "UNITS") {
    // The length, then the force of the stiffness (slots 2 and 1).
    for (int k = 1; !rest.empty(); ++k) {
      const std::string f = NextField(rest);
      if (f.empty() || k > 2) continue;
      SetUnit('2', k == 1 ? 2 : 1, f, k == 1, false);
    }
    if (Slot('2', 2).open) {
      Slot('2', 1).declared = Slot('2', 1).current;
      Slot('2', 2).declared = Slot('2', 2).current;
      WriteInputUnit("SPECIAL_FLEX", '2', 1, 2);
    }
    last_was_special_data_ = false;
    return;
  }
  const int n = IntValue(first);
  if (n < 1) {
    Note("Card 2 with the row number " + first + " below 1: ignored");
    return;
  }
  if (n <= 6 && (!last_was_special_data_ || n < last_special_row_)) {
    specials_.emplace_back();
    Slot('2', 1).open = false;
    Slot('2', 2).open = false;
    special_f1_ = F('2', 1);
    special_f2_ = F('2', 2);
  }
  if (specials_.empty()) {
    Note("Card 2 places a special part before any special part is defined: ignored");
    return;
  }
  last_special_row_ = n;
  last_was_special_data_ = true;
  CConvSpecial& sp = specials_.back();
  if (n <= 6) {
    for (int col = n; col <= 6 && !rest.empty(); ++col) {
      const double v = ParseReal(NextField(rest));
      sp.k[static_cast<std::size_t>((n - 1) * 6 + col - 1)] = Scaled(v, col <= 3 ? special_f1_ : special_f2_);
    }
    return;
  }
  CConvSpecialUse u;
  u.special = static_cast<int>(specials_.size()) - 1;
  u.branch = IntValue(NextField(rest)) - 1;
  u.piece = IntValue(NextField(rest)) - 1;
  for (double& d : u.dir) d = ParseRealOrZero(NextField(rest));
  const std::string sense = NextField(rest);
  u.sense = sense.empty() ? ' ' : sense[0];
  u.line = line_no_;
  uses_.push_back(u);
}

int CFreeFormatConverter::FindOrAddLabel(const std::string& name) {
  for (std::size_t i = 0; i < labels_.size(); ++i)
    if (labels_[i].name == name) return static_cast<int>(i);
  labels_.push_back({name});
  labels_.back().line = line_no_;
  return static_cast<int>(labels_.size()) - 1;
}

void CFreeFormatConverter::BranchCard(std::string rest) {
  const auto s = SplitCard(rest);
  if ((s[1].empty() || s[2].empty()) && labels_.empty()) {
    Note("Card 3 with an empty label before any label: ignored");
    return;
  }
  CConvBranch b;
  b.start = s[1].empty() ? 0 : FindOrAddLabel(s[1]);
  b.end = s[2].empty() ? 0 : FindOrAddLabel(s[2]);
  const double f = F('4', 1);
  // Coordinates count only where they are given: a label placed before keeps its place.
  auto place = [&](int label, std::size_t first) {
    if (s[first + 2].empty()) return;
    CConvLabel& l = labels_[static_cast<std::size_t>(label)];
    l.x = CReal(s[first]) * f;
    l.y = CReal(s[first + 1]) * f;
    l.z = CReal(s[first + 2]) * f;
    l.placed = true;
  };
  place(b.start, 3);
  place(b.end, 6);
  b.asme_class = s[9];
  branches_.push_back(std::move(b));
}

void CFreeFormatConverter::PieceCard(std::string rest) {
  if (rest.empty()) return;
  const std::string first = NextField(rest);
  if (first == "UNITS") {
    // Four lengths, then force and length pairs (weight, contents).
    for (int k = 1; !rest.empty(); ++k) {
      const std::string f = NextField(rest);
      if (f.empty() || k > 9) continue;
      SetUnit('4', k, f, k <= 4 || k % 2 == 0, k <= 6);
    }
    WriteInputUnit("PROJ_LENGTH", '4', 1);
    WriteInputUnit("BEND_RADIUS", '4', 2);
    WriteInputUnit("OD_THICKNESS", '4', 3);
    WriteInputUnit("OD_THICKNESS", '4', 4);
    return;
  }
  if (first == "MIRR") {
    const auto s = SplitCard(rest);
    MirrorBranch(s[0], s[1], s[2]);
    return;
  }
  if (branches_.empty()) {
    Note("Card 4 before any branch card: ignored");
    return;
  }
  const int b = static_cast<int>(branches_.size()) - 1;
  CConvBranch& br = branches_.back();
  br.pieces.emplace_back();
  br.pieces.back().line = line_no_;
  const int piece = static_cast<int>(br.pieces.size()) - 1;
  WriteInputUnit("PROJ_LENGTH", '4', 1);
  const double f = F('4', 1);
  std::string type;
  bool radius = false;
  int tee = -1;
  std::string field = first;
  for (int i = 0;; ++i) {
    CConvProjection& p = br.pieces.back();
    switch (i) {
      case 0: p.dx = CReal(field) * f; break;
      case 1: p.dy = CReal(field) * f; break;
      case 2: p.dz = CReal(field) * f; break;
      case 3:
        type = field;
        if (type.empty()) break;
        // "RD" (a reducer, with its weld text after it) is no rigid part.
        if (type[0] == 'R' && type.rfind("RD", 0) != 0) {
          p.special = true;
          rigids_.push_back({b, piece, 'R'});
        } else if (type[0] == 'S') {
          p.special = true;
        } else if (type[0] == 'T') {
          const int label = br.pieces.size() == 1 ? br.start : br.end;
          const std::string& name = labels_[static_cast<std::size_t>(label)].name;
          bool present = false;
          for (const auto& t : tees_) present = present || t.label == name;
          if (!present) {
            tees_.push_back({name, type});
            tee = static_cast<int>(tees_.size()) - 1;
          }
        }
        break;
      case 4:
        if (!field.empty())
          bends_.push_back({b, piece, "BEND" + std::to_string(bends_.size() + 1), IsBendType(type) ? type : "E",
                            CReal(field) * F('4', 2)});
        radius = !field.empty();
        break;
      case 5: p.od = Scaled(ParseReal(field), F('4', 3)); break;
      case 6: p.thickness = Scaled(ParseReal(field), F('4', 4)); break;
      case 7:
        p.value3 = Scaled(ParseReal(field), F('4', 4));
        if (!field.empty()) p.corroded_text = WithUnit(field, Shown(Slot('4', 4)), "");
        break;
      case 8:
        p.weight = ParseReal(field);
        p.weight_step = HalfLastDigit(field);
        break;
      case 9:
        if (!field.empty()) p.contents_text = WithUnit(field, Shown(Slot('4', 7)), Shown(Slot('4', 8)));
        if (CReal(field) != 0) contents_given_ = true;
        break;
      case 10: p.value2 = CReal(field); break;
      case 13:
        if (tee >= 0) tees_[static_cast<std::size_t>(tee)].text += "," + field;
        break;
      default: break;
    }
    if (rest.empty()) break;
    field = NextField(rest);
  }
  // The keyword file holds rigid and special parts, tees and the bend types above.
  if (!type.empty() && type != "NM" && !IsBendType(type) && !(type.size() == 1 && (type[0] == 'R' || type[0] == 'S')) &&
      type[0] != 'T')
    Lost(line_no_, radius ? "the bend type " + type + " (a plain bend, E, in the keyword file)"
                          : "the piece code " + type + " (a plain pipe piece in the keyword file)");
  // Pipe pieces repeat the last contents and corroded wall given; a rigid or special part's
  // values are its own totals and leave the memory alone.
  CConvProjection& p = br.pieces.back();
  if (p.special) {
    p.contents_text.clear();
    p.corroded_text.clear();
  } else {
    for (auto [text, memory] : {std::pair{&p.contents_text, &contents_memory_}, std::pair{&p.corroded_text, &corroded_memory_}}) {
      if (text->empty())
        *text = *memory;
      else
        *memory = *text;
    }
  }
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

void CFreeFormatConverter::MirrorBranch(const std::string& start, const std::string& end, const std::string& axis) {
  int j = -1;
  for (std::size_t i = 0; i < branches_.size() && j < 0; ++i)
    if (labels_[static_cast<std::size_t>(branches_[i].start)].name == start &&
        labels_[static_cast<std::size_t>(branches_[i].end)].name == end)
      j = static_cast<int>(i);
  if (j < 0) {
    host_.AddLine("MIRR: Unknown branch : " + start + ", " + end + ", " + axis + AtLine());
    return;
  }
  const int last = static_cast<int>(branches_.size()) - 1;
  if (j == last) {
    Note("MIRR names the branch it is to fill: ignored");
    return;
  }
  const CConvBranch& src = branches_[static_cast<std::size_t>(j)];
  CConvBranch& dst = branches_.back();
  dst.pieces = src.pieces;
  dst.coldPull = src.coldPull;
  for (auto& p : dst.pieces) (axis == "X" ? p.dx : axis == "Y" ? p.dy : p.dz) *= -1;
  const std::size_t nr = rigids_.size(), nb = bends_.size(), nu = uses_.size();
  for (std::size_t i = 0; i < nr; ++i)
    if (rigids_[i].branch == j) {
      CConvRigid r = rigids_[i];
      r.branch = last;
      rigids_.push_back(r);
    }
  for (std::size_t i = 0; i < nb; ++i)
    if (bends_[i].branch == j) {
      CConvBend c = bends_[i];
      c.branch = last;
      c.name = "BEND" + std::to_string(bends_.size() + 1);
      bends_.push_back(c);
    }
  for (std::size_t i = 0; i < nu; ++i)
    if (uses_[i].branch == j) {
      CConvSpecialUse u = uses_[i];
      u.branch = last;
      uses_.push_back(u);
    }
}

void CFreeFormatConverter::InheritLoadcaseData(CConvLoadcaseData& r) {
  for (auto it = lcdata_.rbegin(); it != lcdata_.rend(); ++it)
    if (it->texts[0] == r.texts[0]) {
      for (int i = 1; i <= 6; ++i) r.texts[static_cast<std::size_t>(i)] = it->texts[static_cast<std::size_t>(i)];
      r.length1 = it->length1;
      r.length2 = it->length2;
      r.length3 = it->length3;
      r.expansion = it->expansion;
      r.modulus = it->modulus;
      r.expansion_line = it->expansion_line;
      r.modulus_line = it->modulus_line;
      r.field12 = it->field12;
      return;
    }
}

void CFreeFormatConverter::LoadcaseCard(std::string rest) {
  const std::string first = NextField(rest);
  if (first == "UNITS") {
    for (int k = 1; !rest.empty(); ++k) {
      const std::string f = NextField(rest);
      if (f.empty() || k > 9) continue;
      if (k == 3 && f.rfind("BA", 0) == 0) {
        // Pressure in bar: kept as N/m2 and scaled by 100000.
        Slot('5', 3).current = "N";
        Slot('5', 4).current = "m";
        Slot('5', 3).scale = Slot('5', 4).scale = 1;
        Slot('5', 3).word = f;
        Slot('5', 4).word.clear();
        if (Slot('5', 3).open) {
          Slot('5', 3).declared = "N";
          Slot('5', 4).declared = "m";
        }
        bar_ = true;
      } else {
        if (k == 3) bar_ = false;
        // Two lengths, three force and length pairs (pressure, modulus, allowable), a length.
        SetUnit('5', k, f, k <= 2 || k % 2 == 0 || k == 9, true);
      }
      WriteInputUnit("PRESSURE", '5', 3, 4);
      WriteInputUnit("YOUNGS_MOD", '5', 5, 6);
      WriteInputUnit("ALLOWABLE", '5', 7, 8);
    }
    return;
  }
  // Stresses are forces per area: their length factor counts twice.
  auto stress = [&](int force, int length) {
    const double l = F('5', length);
    return F('5', force) / (l * l);
  };
  std::string field = first;
  bool reported = false;
  for (int i = 1;; ++i) {
    if (!field.empty()) {
      if (i == 1) {
        bool known = false;
        for (const auto& c : loadcases_) known = known || c.name == field;
        if (!known) loadcases_.push_back({field, ""});
        CConvLoadcaseData r;
        r.branch = static_cast<int>(branches_.size()) - 1;
        r.texts[0] = field;
        InheritLoadcaseData(r);
        lcdata_.push_back(r);
      } else if (i <= 15 && lcdata_.empty()) {
        if (!reported) Note("Card 5 values before any load case name: ignored");
        reported = true;
      } else if (i <= 15) {
        CConvLoadcaseData& r = lcdata_.back();
        const double v = CReal(field);
        switch (i) {
          case 2:
            r.expansion = v * F('5', 1) / F('5', 2);
            r.expansion_line = line_no_;
            break;
          case 3:
            WriteInputUnit("PRESSURE", '5', 3, 4);
            r.texts[1] = cnv::Real7(v * (bar_ ? 100000.0 : 1.0) * stress(3, 4));
            break;
          case 4:
            r.modulus = v * 1000000.0 * stress(5, 6);
            r.modulus_line = line_no_;
            break;
          case 5:
            WriteInputUnit("ALLOWABLE", '5', 7, 8);
            r.texts[2] = cnv::Real7(v * 1000.0 * stress(7, 8));
            break;
          case 6: r.texts[3] = cnv::Real7(v); break;
          case 7: r.texts[4] = cnv::Real7(v); break;
          case 8: r.length1 = v * Slot('5', 9).scale * Factor(Slot('5', 9).current, Slot('4', 1).declared); break;
          case 9: r.length2 = v * Slot('5', 9).scale * Factor(Slot('5', 9).current, Slot('4', 1).declared); break;
          case 10: r.length3 = v * Slot('5', 9).scale * Factor(Slot('5', 9).current, Slot('4', 1).declared); break;
          // The editor keeps field 12 as it stands; for the others it has no place or its own
          // value (the modulus ratio from the material's moduli).
          case 12: r.field12 = cnv::Real7(v); break;
          case 11: Lost(line_no_, "the shear modulus (field 11) of load case " + r.texts[0]); break;
          case 13: Lost(line_no_, "the modulus ratio (field 13) of load case " + r.texts[0] + " (the editor works out its own from the material)"); break;
          case 14: Lost(line_no_, "the second allowable stress (field 14) of load case " + r.texts[0]); break;
          case 15: Lost(line_no_, "the third allowable stress (field 15) of load case " + r.texts[0]); break;
          default: break;
        }
      }
    }
    if (rest.empty()) break;
    field = NextField(rest);
  }
}

void CFreeFormatConverter::ColdPullCard(std::string rest) {
  if (lcdata_.empty() || lcdata_.back().branch < 0) {
    Note("Card 6 before any load case data of a branch: ignored");
    return;
  }
  branches_[static_cast<std::size_t>(lcdata_.back().branch)].coldPull = IntValue(NextField(rest));
}

void CFreeFormatConverter::LabelItemCard(char kind, std::string rest) {
  std::string label = NextField(rest);
  if (label == "UNITS") {
    ItemUnits(kind, rest);
    return;
  }
  if (label.empty()) {
    if (!have_item_label_) {
      Note(std::string("Card ") + kind + " without a label and no label before it: ignored");
      return;
    }
    label = previous_item_label_;
  }
  previous_item_label_ = label;
  have_item_label_ = true;
  CConvLabelItem item{label, {}, line_no_};
  if (kind == '9') {
    // The flexibility (length per force) and the two movements in the declared units.
    auto s = SplitCard(rest);
    const double flexibility = F('9', 1) / F('9', 2), movement = F('9', 3);
    if (const double v = ParseReal(s[6]); !cnv::IsUnset(v)) s[6] = cnv::Real7(v / 1000 * flexibility);
    if (const double v = ParseReal(s[7]); !cnv::IsUnset(v) && movement != 1) s[7] = cnv::Real7(v * movement);
    if (const double v = ParseReal(s[8]); !cnv::IsUnset(v)) s[8] = cnv::Real7(-v * movement);
    item.values = cnv::JoinValues(std::vector<std::string>(s.begin(), s.begin() + 10));
    supports_.push_back(item);
  } else {
    item.values = JoinFields(rest, 6);
    // Translations (forces) in the declared unit; rotations as they stand, moments in the editor's
    // force times metre (pound-force times foot).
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
    if (first != 1 || second != 1) {
      auto v = SplitCommas(item.values);
      for (std::size_t i = 1; i < v.size() && i <= 6; ++i)
        if (const double x = ParseReal(v[i]); !cnv::IsUnset(x)) v[i] = cnv::Real7(x * (i <= 3 ? first : second));
      item.values = cnv::JoinValues(v);
    }
    (kind == '7' ? anchors_ : forces_).push_back(item);
  }
}

// The units cards of the anchor movements (length), point forces (force, then a moment's force and
// length) and supports (a flexibility's length and force, then the movements' length): the first
// declares the keyword file's unit, later ones scale to it.
void CFreeFormatConverter::ItemUnits(char kind, std::string rest) {
  if (kind == '9') {
    for (int k = 1; k <= 3; ++k) SetUnit(kind, k, NextField(rest), k != 2, true);
    // The editor holds a spring rate's unit (force per length) and takes the line's flexibility in
    // its inverse.
    WriteInputUnit("SUPPORT_STIFFNESS", kind, 2, 1);
    WriteInputUnit("SUPPORT_DISP", kind, 3);
    return;
  }
  const int n = kind == '7' ? 1 : 3;
  for (int k = 1; k <= n; ++k) SetUnit(kind, k, NextField(rest), kind == '7' || k == 3, true);
  WriteInputUnit(kind == '7' ? "ANCHOR_DISP" : "POINT_FORCE", kind, 1);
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
