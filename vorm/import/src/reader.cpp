// The keyword file reader: the keyword table in matching order, field cutting, the field
// readers, the message boxes and the reading loop.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "plat/ui_services.hpp"
#include "textconv/keyword_file.hpp"
#include "vormimport/importer.hpp"

namespace vormimport {

using namespace vormdoc;

const std::array<const char*, kReaderMessages>& ReaderMessageTable() {
  static const std::array<const char*, kReaderMessages> table = {
      "Dummy",
      "Design code year not given",
      "Design code not recognised",
      "Invalid design code year",
      "Don't understand STATICS command",
      "Don't understand DYNAMICS command",
      "Don't understand vertical direction",
      "Don't understand output units",
      "Label coordinates missing",
      "Projection coordinates missing",
      "Label not recognised",
      "Loadcase name not valid",
      "Loadcase name not recognised",
      "NOZZLE data is not after LABEL data",
      "Fitting not recognised",
      "Input unit not recognised",
      "TEE data is not after LABEL data",
      "Too many TITLE strings",
      "Code compliance data does not match design code",
      "SUPPORT data is not after LABEL data"};
  return table;
}

// A keyword of the table: its name, how its value is taken (kWhole: the value text as it
// stands; otherwise the minimum number of fields it is cut into) and its handler.
struct TCnvImporter::Keyword {
  static constexpr int kWhole = -1;
  const char* name;
  int fields;
  bool (*handler)(TCnvImporter& im, const std::string& value, const Fields& f);
};

const std::array<TCnvImporter::Keyword, cnv::kKeywordCount>& TCnvImporter::Keywords() {
  using I = TCnvImporter;
  constexpr int W = Keyword::kWhole;
  static const std::array<Keyword, cnv::kKeywordCount> table = {{
      {"CALC", W, [](I& im, const std::string& v, const Fields&) { return im.Calc(v); }},
      {"TITLE", W, [](I& im, const std::string& v, const Fields&) { return im.Title(v); }},
      {"DESIGNCODE", 2, [](I& im, const std::string&, const Fields& f) { return im.DesignCode(f); }},
      {"STATICS", 1, [](I& im, const std::string&, const Fields& f) { return im.Statics(f); }},
      {"DYNAMICS", 6, [](I& im, const std::string&, const Fields& f) { return im.Dynamics(f); }},
      {"VERTICAL", W, [](I& im, const std::string& v, const Fields&) { return im.Vertical(v); }},
      {"OUTPUT", W, [](I& im, const std::string& v, const Fields&) { return im.Output(v); }},
      {"LABEL", 4, [](I& im, const std::string&, const Fields& f) { return im.Label(f); }},
      {"STARTLABEL", W, [](I& im, const std::string& v, const Fields&) { return im.StartLabel(v); }},
      {"PROJ", W, [](I& im, const std::string& v, const Fields&) { return im.Proj(v); }},
      {"ENDLABEL", W, [](I& im, const std::string& v, const Fields&) { return im.EndLabel(v); }},
      {"PIPEDATA", 5, [](I& im, const std::string&, const Fields& f) { return im.PipeData(f); }},
      {"BRANCHDATA", 9, [](I& im, const std::string&, const Fields& f) { return im.BranchData(f); }},
      {"LOADCASE", 5, [](I& im, const std::string&, const Fields& f) { return im.Loadcase(f); }},
      {"LCDATA", 11, [](I& im, const std::string&, const Fields& f) { return im.LcData(f); }},
      {"NOZZLE", 5, [](I& im, const std::string&, const Fields& f) { return im.Nozzle(f); }},
      {"CONSTRAINT", 9, [](I& im, const std::string&, const Fields& f) { return im.Constraint(f); }},
      {"ENDCONSTRAINT", 0, [](I& im, const std::string&, const Fields&) { return im.EndConstraint(); }},
      {"POINTFORCE", 7, [](I& im, const std::string&, const Fields& f) { return im.PointForce(f); }},
      {"ENDPOINTFORCE", 0, [](I& im, const std::string&, const Fields&) { return im.EndPointForce(); }},
      {"ANCHORDISP", 7, [](I& im, const std::string&, const Fields& f) { return im.AnchorDisp(f); }},
      {"ENDANCHORDISP", 0, [](I& im, const std::string&, const Fields&) { return im.EndAnchorDisp(); }},
      {"FORFIT", 4, [](I& im, const std::string&, const Fields& f) { return im.ForBacFit(f, true); }},
      {"BACFIT", 4, [](I& im, const std::string&, const Fields& f) { return im.ForBacFit(f, false); }},
      {"USERFIT", 11, [](I& im, const std::string&, const Fields& f) { return im.UserFit(f); }},
      {"INPUTUNIT", 3, [](I& im, const std::string&, const Fields& f) { return im.InputUnit(f); }},
      {"DEFBEND", W, [](I& im, const std::string& v, const Fields&) { return im.DefBend(v); }},
      {"TEE", 3, [](I& im, const std::string&, const Fields& f) { return im.Tee(f); }},
      {"SPECIAL", 4, [](I& im, const std::string&, const Fields& f) { return im.Special(f); }},
      {"SPECFORFIT", 11, [](I& im, const std::string&, const Fields& f) { return im.SpecForBacFit(f, true); }},
      {"SPECBACFIT", 11, [](I& im, const std::string&, const Fields& f) { return im.SpecForBacFit(f, false); }},
      {"AMBIENT", W, [](I& im, const std::string& v, const Fields&) { return im.Ambient(v); }},
      {"SPECTRUM", 5, [](I& im, const std::string&, const Fields& f) { return im.Spectrum(f, false); }},
      {"ENDSPECTRUM", 0, [](I& im, const std::string&, const Fields&) { return im.EndSpectrum(false); }},
      {"DCODES", 6, [](I& im, const std::string&, const Fields& f) { return im.DCodeS(f); }},
      {"DCODEO", 6, [](I& im, const std::string&, const Fields& f) { return im.DCodeO(f); }},
      {"DAMPING", 3, [](I& im, const std::string&, const Fields& f) { return im.Spectrum(f, true); }},
      {"ENDDAMPING", 0, [](I& im, const std::string&, const Fields&) { return im.EndSpectrum(true); }},
      {"POINTWISE", 0, [](I&, const std::string&, const Fields&) { return false; }},
      {"ENDPOINTWISE", 0, [](I&, const std::string&, const Fields&) { return false; }},
      {"COLDPULL", 0, [](I& im, const std::string&, const Fields&) { return im.ColdPull(); }},
      {"HANGER", 8, [](I& im, const std::string&, const Fields& f) { return im.Hanger(f); }},
      {"RAFT", W, [](I& im, const std::string& v, const Fields&) { return im.Raft(v); }},
      {"ENDRAFT", 0, [](I& im, const std::string&, const Fields&) { return im.EndRaft(); }},
      {"DCODE806_SEC", 3, [](I& im, const std::string&, const Fields& f) { return im.DCode806(f, 0); }},
      {"DCODE806_MSR", 50, [](I& im, const std::string&, const Fields& f) { return im.DCode806(f, 1); }},
      {"DCODE806_MHS", 50, [](I& im, const std::string&, const Fields& f) { return im.DCode806(f, 2); }},
      {"DCODE806_OCC", 12, [](I& im, const std::string&, const Fields& f) { return im.DCode806(f, 3); }},
      {"SRSCASE", 8, [](I& im, const std::string&, const Fields& f) { return im.SrsCase(f); }},
      {"SRSCOMB", 3, [](I& im, const std::string&, const Fields& f) { return im.SrsComb(f); }},
      {"MRSCASE", 11, [](I& im, const std::string&, const Fields& f) { return im.MrsCase(f); }},
      {"DCODE", 8, [](I& im, const std::string&, const Fields& f) { return im.DCode(f); }},
      {"CLASS1", 12, [](I& im, const std::string&, const Fields& f) { return im.Class1(f); }},
      {"FITPROJ", W, [](I& im, const std::string& v, const Fields&) { return im.FitProj(v); }},
      {"FITENDLABEL", 5, [](I& im, const std::string&, const Fields& f) { return im.FitEndLabel(f); }},
      {"USERPIPE", 5, [](I& im, const std::string&, const Fields& f) { return im.UserPipe(f); }},
      {"SUPPORT", 1, [](I& im, const std::string&, const Fields& f) { return im.Support(f); }},
      {"NOTES", 1, [](I& im, const std::string&, const Fields& f) { return im.Notes(f); }},
  }};
  return table;
}

// ---------------------------------------------------------------- fields

std::vector<std::string> TCnvImporter::SplitFields(std::string_view text, int minimum) {
  std::vector<std::string> fields;
  std::string current;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c == ',') {
      fields.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) fields.push_back(current);
  while (static_cast<int>(fields.size()) < minimum) fields.emplace_back();
  return fields;
}

double TCnvImporter::ReadReal(const std::string& field) {
  if (field.empty()) return UnsetValue;
  std::istringstream s(field);
  double v = 0.0;
  if (!(s >> v)) return 0.0;
  return v;
}

int TCnvImporter::ReadInt(const std::string& field) {
  if (field.empty()) return -1;
  std::istringstream s(field);
  int v = 0;
  if (!(s >> v)) return 0;
  // A whole number written as a real ("1E2", "20.0") is that number, not its leading digits.
  if (s.peek() != std::char_traits<char>::eof()) {
    std::istringstream r(field);
    double d = 0.0;
    if (r >> d && r.peek() == std::char_traits<char>::eof() && std::fabs(d) < 2147483647.0 && d == std::floor(d))
      return static_cast<int>(d);
  }
  return v;
}

int TCnvImporter::ReadYesNo(const std::string& field) {
  if (field.empty()) return -1;
  if (field[0] == 'Y' || field[0] == 'y') return 1;
  if (field[0] == 'N' || field[0] == 'n') return 0;
  return -1;
}

// ---------------------------------------------------------------- messages

void TCnvImporter::Show(const std::string& caption, const std::string& text, unsigned style) {
  messages_.push_back({caption, text});
  if (show_boxes_) plat::Ui().MessageBox(owner_, text, caption, plat::MB_OK | style);
}

bool TCnvImporter::Error(int number) {
  const auto& table = ReaderMessageTable();
  Show("Error", table[static_cast<std::size_t>(std::clamp(number, 0, kReaderMessages - 1))], plat::MB_ICONERROR);
  return false;
}

bool TCnvImporter::Error(const std::string& text) {
  Show("Error", text, plat::MB_ICONERROR);
  return false;
}

void TCnvImporter::Warning(const std::string& text) { Show("Warning", text, plat::MB_ICONWARNING); }

// ---------------------------------------------------------------- construction and the loop

TCnvImporter::TCnvImporter(TDoc& doc, bool merge) : doc_(doc), merge_(merge) {
  open_table_.number = 0;
  open_table_.count = 0;
  // Slot 0 of the spectra is the damping function; a new job gets its empty table here. A job
  // being merged into keeps its spectra as they are.
  if (doc_.ResponseSpectra().Count() == 0) doc_.AddResponseSpectra(open_table_);
  ResetPendingLoads();
  pending_raft_.number = -1;
  pending_cold_pull_.axial = 0;
  pending_cold_pull_.pull = 0;
  pending_cold_pull_.magnitude = 0.0;
  pending_cold_pull_.dx.fill(0.0);
  pending_cold_pull_.dy.fill(0.0);
  pending_cold_pull_.dz.fill(0.0);
  TCurrentState s = State();
  branch_start_ = s.point;
  if (merge_) {
    // Branches read from the file start from a default loadcase data record.
    s.loadcase_data = doc_.AddLoadcaseData(CLoadcaseData{});
    doc_.SetCurrentState(s);
  }
}

void TCnvImporter::SetModelName(const std::string& name) {
  TAnalysisParams a = doc_.GetAnalysisParams();
  a.model_name.assign(name);
  doc_.SetAnalysisParams(a);
  doc_.SetModified(true);
}

namespace {

void TrimBlanks(std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) {
    s.clear();
    return;
  }
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, b);
}

// A line of the stream without its line end (a CR before the LF included).
bool NextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

bool TCnvImporter::Read(std::istream& in, bool finish) {
  in_ = &in;
  std::string line;
  while (NextLine(in, line)) {
    TrimBlanks(line);
    if (line.empty()) continue;
    if (!ReadLine(line)) {
      in_ = nullptr;
      return false;
    }
  }
  const bool broken = in.bad();
  in_ = nullptr;
  if (broken) {
    Show("Import failed", "The keyword file cannot be read to its end", plat::MB_ICONERROR);
    return false;
  }
  if (finish) Finish();
  return true;
}

bool TCnvImporter::ReadLine(const std::string& line) {
  const int k = cnv::MatchKeyword(line);
  bool ok = false;
  if (k >= 0 && k < static_cast<int>(Keywords().size())) {
    const Keyword& kw = Keywords()[static_cast<std::size_t>(k)];
    const std::size_t n = std::char_traits<char>::length(kw.name);
    // The separator after the keyword is skipped whatever it is; a keyword alone has no value.
    const std::string value = line.size() > n ? line.substr(n + 1) : std::string();
    const Fields fields = kw.fields == Keyword::kWhole ? Fields{} : SplitFields(value, kw.fields);
    ok = kw.handler(*this, value, fields);
  }
  if (!ok) Show("Import failed", "Import command (" + line + ") failed", plat::MB_ICONERROR);
  return ok;
}

// ---------------------------------------------------------------- shared look-ups

TCurrentState TCnvImporter::State() const {
  TCurrentState s;
  doc_.GetCurrentState(s);
  return s;
}

std::string TCnvImporter::Unit(int quantity) const {
  return State().units[static_cast<std::size_t>(quantity)].str();
}

int TCnvImporter::LabelAtCurrentPoint() const {
  const int point = State().point;
  if (point < 0) return -1;
  return doc_.FindLabelAtPoint(point);
}

int TCnvImporter::LoadcasePosition(const std::string& name) const {
  if (name.empty()) return -1;
  std::vector<std::string> names;
  doc_.GetLoadcaseNames(names);
  for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(kMaxLoadcases); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace vormimport
