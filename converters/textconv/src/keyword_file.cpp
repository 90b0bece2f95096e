#include "textconv/keyword_file.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "rt/units.hpp"

namespace cnv {

std::string WriteKeywordFile(const std::string& path, std::string_view text) {
  return WriteKeywordFiles(path, text, std::string(), std::string_view());
}

std::string WriteKeywordFiles(const std::string& path, std::string_view text, const std::string& notes_path,
                              std::string_view notes, std::string* failed_file) {
  constexpr int kUnit = 97, kNotesUnit = 98;
  auto failed = [&](const std::string& name, std::string why) {
    if (failed_file != nullptr) *failed_file = name;
    return why;
  };
  auto open = [](int unit, const std::string& name) -> std::string {
    rt::OpenSpec s;
    s.name = name;
    s.status = rt::Status::Replace;
    s.action = rt::Action::Write;
    if (rt::open_unit(unit, s) != rt::kOpenOk) return "cannot create " + name + ": " + rt::last_open_reason();
    return std::string();
  };
  if (std::string why = open(kUnit, path); !why.empty()) return failed(path, why);
  if (!notes_path.empty())
    if (std::string why = open(kNotesUnit, notes_path); !why.empty()) {
      rt::close_unit(kUnit, rt::Dispose::Discard);
      return failed(notes_path, why);
    }
  const std::string* writing = &path;  // the file being written when an error comes
  try {
    rt::write_text(kUnit, text);
    writing = &notes_path;
    if (!notes_path.empty()) rt::write_text(kNotesUnit, notes);
    writing = &path;
    // Both files reach the disk before either takes an old one's place.
    rt::close_units({kUnit, kNotesUnit});
  } catch (const rt::IoError& e) {
    rt::close_unit(kUnit, rt::Dispose::Discard);
    rt::close_unit(kNotesUnit, rt::Dispose::Discard);
    // The run time's message names the file it was writing ("... on unit 98 (J.CNV.notes)").
    const std::string why = e.what();
    const bool notes_failed = !notes_path.empty() && (writing == &notes_path || why.find(notes_path) != std::string::npos);
    return failed(notes_failed ? notes_path : path, why);
  }
  return std::string();
}

bool IsUnset(double x) { return std::fabs((x - kUnset) / kUnset) < 1e-6; }

const std::array<std::string_view, kKeywordCount>& KeywordTable() {
  static const std::array<std::string_view, kKeywordCount> table = {
      "CALC",         "TITLE",        "DESIGNCODE",   "STATICS",      "DYNAMICS",    "VERTICAL",
      "OUTPUT",       "LABEL",        "STARTLABEL",   "PROJ",         "ENDLABEL",    "PIPEDATA",
      "BRANCHDATA",   "LOADCASE",     "LCDATA",       "NOZZLE",       "CONSTRAINT",  "ENDCONSTRAINT",
      "POINTFORCE",   "ENDPOINTFORCE", "ANCHORDISP",  "ENDANCHORDISP", "FORFIT",     "BACFIT",
      "USERFIT",      "INPUTUNIT",    "DEFBEND",      "TEE",          "SPECIAL",     "SPECFORFIT",
      "SPECBACFIT",   "AMBIENT",      "SPECTRUM",     "ENDSPECTRUM",  "DCODES",      "DCODEO",
      "DAMPING",      "ENDDAMPING",   "POINTWISE",    "ENDPOINTWISE", "COLDPULL",    "HANGER",
      "RAFT",         "ENDRAFT",      "DCODE806_SEC", "DCODE806_MSR", "DCODE806_MHS", "DCODE806_OCC",
      "SRSCASE",      "SRSCOMB",      "MRSCASE",      "DCODE",        "CLASS1",      "FITPROJ",
      "FITENDLABEL",  "USERPIPE",     "SUPPORT",      "NOTES"};
  return table;
}

int MatchKeyword(std::string_view line) {
  const auto& t = KeywordTable();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (line.substr(0, t[i].size()) == t[i]) return static_cast<int>(i);
  return -1;
}

namespace {
std::string Format(double x, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, x);
  return buf;
}
}  // namespace

std::string Real12(double x) { return Format(x, 12); }
std::string Real7(double x) { return Format(x, 7); }
std::string Given12(double x) { return IsUnset(x) ? std::string() : Real12(x); }
std::string Given7(double x) { return IsUnset(x) ? std::string() : Real7(x); }

std::string JoinValues(const std::vector<std::string>& values) {
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) s += ',';
    s += values[i];
  }
  return s;
}

std::string PadPositions(std::string text, int n) {
  int commas = 0;
  for (char c : text) commas += c == ',';
  while (commas < n) {
    text += ',';
    ++commas;
  }
  return text;
}

void KeywordWriter::Line(std::string_view keyword, std::string_view values) {
  text_.append(keyword);
  text_ += '=';
  text_.append(values);
  text_ += '\n';
}

void KeywordWriter::Raw(std::string_view line) {
  text_.append(line);
  text_ += '\n';
}

namespace {

// The reader's field cutting: white space dropped everywhere, a field per comma, the text after
// the last comma a field only when not empty.
std::vector<std::string> Fields(std::string_view value) {
  std::vector<std::string> f;
  std::string cur;
  for (char c : value) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') continue;
    if (c == ',') {
      f.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) f.push_back(cur);
  return f;
}

// Positions as the writers count them: one more than the commas.
int Positions(std::string_view value) {
  int n = 1;
  for (char c : value) n += c == ',';
  return n;
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0';
}

bool IsYesNo(const std::string& s) {
  return !s.empty() && (s[0] == 'Y' || s[0] == 'y' || s[0] == 'N' || s[0] == 'n');
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string Field(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }

// The positions each keyword's writers give it (the editor's reader fills up the rest).
const std::map<std::string_view, int>& MinimumPositions() {
  static const std::map<std::string_view, int> m = {
      {"DESIGNCODE", 2}, {"DYNAMICS", 6},   {"LABEL", 1},     {"PIPEDATA", 2},   {"BRANCHDATA", 1},
      {"LOADCASE", 2},   {"LCDATA", 12},    {"CONSTRAINT", 10}, {"POINTFORCE", 7}, {"ANCHORDISP", 7},
      {"FORFIT", 4},     {"BACFIT", 4},     {"USERFIT", 9},   {"INPUTUNIT", 2},  {"TEE", 3},
      {"SPECIAL", 4},    {"SPECFORFIT", 11}, {"DCODES", 6},   {"DCODEO", 5},     {"USERPIPE", 5},
      {"NOTES", 1}};
  return m;
}

const std::set<std::string_view>& NoValueKeywords() {
  static const std::set<std::string_view> s = {"ENDSPECTRUM",   "ENDPOINTWISE",  "ENDDAMPING", "ENDANCHORDISP",
                                               "ENDPOINTFORCE", "ENDCONSTRAINT", "ENDRAFT",    "COLDPULL"};
  return s;
}

const std::set<std::string_view>& Quantities() {
  static const std::set<std::string_view> s(InputUnitQuantities().begin(), InputUnitQuantities().end());
  return s;
}

}  // namespace

const std::array<std::string_view, 18>& InputUnitQuantities() {
  static const std::array<std::string_view, 18> q = {
      "TEMPERATURE", "SPECIAL_FLEX",      "PROJ_LENGTH",  "BEND_RADIUS", "OD_THICKNESS", "WEIGHT",
      "YOUNGS_MOD",  "ALLOWABLE",         "ANCHOR_DISP",  "POINT_FORCE", "SUPPORT_STIFFNESS",
      "SUPPORT_DISP", "PRESSURE",         "DENSITY",      "TH_FORCE",    "TH_MOMENT",   "RAFT_MOVEMENT",
      "SPECTRA"};
  return q;
}

std::vector<CheckIssue> CheckKeywordFile(std::string_view text) {
  std::vector<CheckIssue> issues;
  std::vector<std::string> lines;
  {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t nl = text.find('\n', start);
      if (nl == std::string_view::npos) nl = text.size();
      std::string l(text.substr(start, nl - start));
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
      start = nl + 1;
    }
  }
  std::set<std::string> labels, loadcases;
  int titles = 0;
  bool table_open = false;  // a SPECTRUM or DAMPING table between its header and its end
  auto issue = [&](std::size_t i, std::string t) { issues.push_back({static_cast<int>(i + 1), std::move(t)}); };

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty()) continue;
    const int k = MatchKeyword(line);
    if (k < 0) {
      issue(i, "no keyword: " + line);
      continue;
    }
    const std::string_view kw = KeywordTable()[static_cast<std::size_t>(k)];
    if (line.size() == kw.size() || line[kw.size()] != '=') {
      issue(i, std::string(kw) + " without \"=\"");
      continue;
    }
    const std::string value = line.substr(kw.size() + 1);
    const std::string whole = Trim(value);
    const std::vector<std::string> f = Fields(value);

    if (kw == "POINTWISE" || kw == "ENDPOINTWISE") {
      issue(i, std::string(kw) + " is refused by the import");
      continue;
    }
    if (NoValueKeywords().count(kw) && !whole.empty()) issue(i, std::string(kw) + " carries values");
    if (auto m = MinimumPositions().find(kw); m != MinimumPositions().end() && Positions(value) < m->second)
      issue(i, std::string(kw) + " has fewer than " + std::to_string(m->second) + " positions");

    if (kw == "TITLE") {
      if (++titles > 5) issue(i, "more than five TITLE lines");
    } else if (kw == "NOTES") {
      if (!IsInteger(whole) || std::strtol(whole.c_str(), nullptr, 10) < 1) issue(i, "NOTES is no count of notes lines");
    } else if (kw == "STATICS") {
      if (!IsYesNo(whole)) issue(i, "STATICS is not Y or N");
    } else if (kw == "DYNAMICS") {
      if (!IsYesNo(Field(f, 0))) issue(i, "DYNAMICS does not begin with Y or N");
    } else if (kw == "VERTICAL") {
      if (whole != "X" && whole != "Y" && whole != "Z") issue(i, "VERTICAL is not X, Y or Z");
    } else if (kw == "OUTPUT") {
      if (whole != "KGM" && whole != "NM" && whole != "LBFT") issue(i, "OUTPUT is not KGM, NM or LBFT");
    } else if (kw == "INPUTUNIT") {
      if (!Quantities().count(Field(f, 0))) issue(i, "INPUTUNIT quantity not known: " + Field(f, 0));
    } else if (kw == "LABEL") {
      if (Field(f, 0).empty() || !IsNumber(Field(f, 1)) || !IsNumber(Field(f, 2)) || !IsNumber(Field(f, 3)))
        issue(i, "LABEL without a name and three coordinates");
      else
        labels.insert(Field(f, 0));
    } else if (kw == "STARTLABEL" || kw == "ENDLABEL") {
      if (!labels.count(whole)) issue(i, std::string(kw) + " names no label defined before it: " + whole);
    } else if (kw == "PROJ") {
      double a, b, c;
      if (std::sscanf(value.c_str(), "%lf,%lf,%lf", &a, &b, &c) != 3) issue(i, "PROJ without three numbers");
    } else if (kw == "LOADCASE") {
      const std::string n = Field(f, 0);
      if (n.empty() || n.size() > 8)
        issue(i, "LOADCASE name not of 1 to 8 characters");
      else
        loadcases.insert(n);
    } else if (kw == "LCDATA") {
      if (!loadcases.count(Field(f, 0))) issue(i, "LCDATA names no load case defined before it: " + Field(f, 0));
    } else if (kw == "SPECTRUM") {
      if (!table_open) {
        if (Positions(value) < 4) issue(i, "SPECTRUM header has fewer than 4 positions");
        if (!IsInteger(Field(f, 1))) issue(i, "SPECTRUM header without a spectrum number");
        table_open = true;
      }
    } else if (kw == "DAMPING") {
      if (!table_open) {
        if (Positions(value) < 3) issue(i, "DAMPING header has fewer than 3 positions");
        table_open = true;
      }
    } else if (kw == "ENDSPECTRUM" || kw == "ENDDAMPING") {
      table_open = false;
    } else if (kw == "SPECIAL") {
      for (int r = 1; r <= 3; ++r) {
        if (i + r >= lines.size()) {
          issue(i, "SPECIAL without its three matrix lines");
          break;
        }
        const std::string m = lines[i + r];
        if (Positions(m) != 7) issue(i + r, "matrix line of SPECIAL without seven values");
        std::size_t s = 0;
        while (s <= m.size()) {
          std::size_t c = m.find(',', s);
          if (c == std::string::npos) c = m.size();
          // Fixed-width number fields may be padded with blanks.
          const std::string v = Trim(std::string_view(m).substr(s, c - s));
          if (!v.empty() && !IsNumber(v)) issue(i + r, "matrix value of SPECIAL is not a number: " + v);
          s = c + 1;
        }
      }
      i += 3;
    }
  }
  return issues;
}

}  // namespace cnv
