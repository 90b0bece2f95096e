// The finishing steps of an import, the conversion step and the whole import of one file.
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "plat/ui_services.hpp"
#include "libfiles/pipe.hpp"
#include "rt/system.hpp"
#include "uilib/filename.hpp"
#include "uilib/geometry.hpp"
#include "units/units.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/loadcase_layouts.hpp"
#include "vormdoc/unit_factor.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormimport/importer.hpp"

namespace vormimport {

using namespace vormdoc;

// ---------------------------------------------------------------- finishing steps

void TCnvImporter::ReportInconsistentFittings() {
  if (inconsistent_.empty()) return;
  std::string text =
      "The following fittings are not consistent with the current system library.\n"
      "Using current system library values.\n\n";
  for (const std::string& s : inconsistent_) text += s + "\n";
  Warning(text);
}

void TCnvImporter::ClearEmptyPointForces() {
  const int loadcases = std::min(doc_.GetLoadcaseCount(), kMaxLoadcases);
  for (int l = 0; l < doc_.Labels().Count(); ++l) {
    TBranchEndLabel label;
    CPointForce force;
    if (!doc_.GetLabel(l, label) || label.point_force < 0 || !doc_.IsBranchEnd(label.point)) continue;
    if (!doc_.PointForces().Get(label.point_force, force)) continue;
    bool empty = true;
    for (int i = 0; i < loadcases && empty; ++i)
      for (double v : force.values[static_cast<std::size_t>(i)])
        if (v != 0.0 && !uilib::IsUnset(v)) empty = false;
    if (!empty) continue;
    CPointForce cleared;
    cleared.flag = 1;
    doc_.PointForces().Set(label.point_force, cleared);
    doc_.SetModified(true);
  }
}

void TCnvImporter::MakeNozzlesAtFreeEnds() {
  for (int l = 0; l < doc_.Labels().Count(); ++l) {
    TBranchEndLabel label;
    if (!doc_.GetLabel(l, label)) continue;
    if (label.support >= 0 || label.tee >= 0 || label.nozzle >= 0 || label.point_force >= 0 ||
        label.selection_point >= 0 || !doc_.IsBranchEnd(label.point))
      continue;
    TNozzle n;
    const int pipe = doc_.GetFirstPipeAtPoint(label.point);
    double dx = 0, dy = 0, dz = 0;
    doc_.GetPipeVector(pipe, dx, dy, dz, true, label.point);
    n.direction = {dx, dy, dz};
    TPipe p;
    CPipeData data;
    if (doc_.GetPipe(pipe, p) && doc_.GetPipeData(p.pipe_data, data)) {
      n.nominal = data.nominal;
      n.schedule = data.schedule;
    }
    label.nozzle = doc_.AddNozzle(n);
    doc_.Labels().Set(l, label);
  }
}

void TCnvImporter::MakeTeesAtJunctions() {
  for (int l = 0; l < doc_.Labels().Count(); ++l) {
    TBranchEndLabel label;
    if (!doc_.GetLabel(l, label) || label.tee >= 0 || !doc_.IsJunction(label.point)) continue;
    CTee tee;
    tee.type.assign("T3");
    std::vector<int> pipes;
    doc_.GetPipesAtPoint(label.point, pipes);
    for (int i : pipes) {
      TPipe p;
      if (doc_.GetPipe(i, p) && (p.fitting >= 0 || p.special >= 0 || p.rigid >= 0)) {
        tee.type.assign("NM");
        break;
      }
    }
    label.tee = doc_.AddTee(tee);
    doc_.Labels().Set(l, label);
  }
}

void TCnvImporter::NoteLoadcaseRole(const std::string& name, int type) {
  if (name.empty()) return;
  auto it = std::find_if(row_types_.begin(), row_types_.end(), [&](const auto& e) { return e.first == name; });
  if (it == row_types_.end())
    row_types_.emplace_back(name, type);
  else if (it->second != type)
    it->second = 0;
}

void TCnvImporter::NoteLoadcaseRoles(const std::string& sustained, const std::string& occasional,
                                     const std::string& thermal) {
  NoteLoadcaseRole(sustained, 1);
  NoteLoadcaseRole(occasional, 3);
  NoteLoadcaseRole(thermal, 4);
}

void TCnvImporter::TakeLoadcaseTypes() {
  // A case that the code compliance data name in one role only takes that role's type, where the
  // job's code has it; the others stay without a type (the options dialog shows them Operational).
  const TAnalysisParams& a = doc_.GetAnalysisParams();
  const int year = GetEditionYear(ValidDesignCode(a.design_code), a.code_year);
  for (int i = 0; i < doc_.GetLoadcaseCount(); ++i) {
    CLoadcase lc;
    if (!doc_.GetLoadcase(i, lc) || lc.type != 8) continue;
    const std::string name = lc.name.str();
    for (const auto& [row_name, type] : row_types_)
      if (row_name == name && type != 0 && IsLoadcaseTypeAllowed(type, a.design_code, year, false)) {
        lc.type = type;
        doc_.SetLoadcase(i, lc);
      }
  }
}

void TCnvImporter::Finish() {
  ReportInconsistentFittings();
  doc_.CompactLoadcaseData();
  ClearEmptyPointForces();
  if (!merge_) {
    TAnalysisParams a = doc_.GetAnalysisParams();
    if (uilib::IsUnset(a.ambient)) {
      a.ambient = Unit(kUnitTemperature) == "deg.F" ? 70.0 : 20.0;
      doc_.SetAnalysisParams(a);
      doc_.SetModified(true);
    }
    for (int i = 0; i < doc_.GetLoadcaseCount(); ++i) {
      CLoadcase lc;
      if (!doc_.GetLoadcase(i, lc)) continue;
      lc.modulus_mode = 2;
      doc_.SetLoadcase(i, lc);
    }
  }
  TakeLoadcaseTypes();
  lost_values_ = DescribeLostValues();
  if (!lost_values_.empty()) {
    std::string text =
        "The input gives values that the keyword file cannot carry. They are not in the imported job, "
        "so its weights and stresses differ from the input's until they are entered:\n\n";
    for (const std::string& l : lost_values_) text += l + "\n";
    Warning(text);
  }
  if (options_dialog_) options_dialog_(default_bend_text_, lost_values_);
  CVormReg reg(kImportSection);
  if (reg.GetInt("Nozzles", kNozzlesDefault) == 1) MakeNozzlesAtFreeEnds();
  if (reg.GetInt("TeeAssign", kTeeAssignDefault) == 1) MakeTeesAtJunctions();
}

// ---------------------------------------------------------------- values not carried

namespace {

// "18.64 kg/m" as its number and its unit text; false when the text starts with no number.
bool SplitValue(const std::string& text, double& value, std::string& unit) {
  std::size_t used = 0;
  try {
    value = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  unit = text.substr(used);
  unit.erase(0, std::min(unit.size(), unit.find_first_not_of(' ')));
  return std::isfinite(value);
}

std::string Number(double v, int digits) {
  char b[48];
  std::snprintf(b, sizeof b, "%.*g", digits, v);
  return b;
}

// The pipe sizes of a branch's pipes (rigid and special parts left out), each once, in pipe order.
std::vector<CPipeSize> BranchSizes(const TDoc& doc, int branch) {
  std::vector<CPipeSize> out;
  if (branch < 0) return out;
  for (int i = 0; i < doc.GetPipeCount(); ++i) {
    TPipe p;
    CPipeData d;
    CPipeSize size;
    if (!doc.GetPipe(i, p) || p.branch != branch || p.rigid >= 0 || p.special >= 0 || !doc.GetPipeData(p.pipe_data, d) ||
        !doc.FindPipeSize(size, d.nominal.str(), d.schedule.str()) || uilib::IsUnset(size.wall))
      continue;
    const bool seen = std::any_of(out.begin(), out.end(), [&](const CPipeSize& s) {
      return s.nominal.str() == size.nominal.str() && s.schedule.str() == size.schedule.str();
    });
    if (!seen) out.push_back(size);
  }
  return out;
}

std::string SizeName(const CPipeSize& s) { return s.nominal.str() + "/" + s.schedule.str(); }

// A length of the size in the unit given (in the size's own unit when that is no length unit).
double InUnit(const CPipeSize& s, double v, const std::string& unit) {
  return v * TryUnitFactor(s.units != 0 ? "mm" : "in", unit).value_or(1.0);
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

}  // namespace

int TCnvImporter::BranchBetween(const std::string& start, const std::string& end) const {
  TBranchEndLabel la, lb;
  if (!doc_.GetLabel(doc_.FindLabel(start), la) || !doc_.GetLabel(doc_.FindLabel(end), lb)) return -1;
  for (int i = 0; i < doc_.Branches().Count(); ++i) {
    CBranch br;
    if (doc_.GetBranch(i, br) && br.start == la.point && br.end == lb.point) return i;
  }
  return -1;
}

std::string TCnvImporter::ContentsInDialogTerms(int branch, const std::string& value) const {
  // Branch > Data asks the contents as a density: the mass per length over the bore's area.
  const std::string text = "contents " + value, where = "Branch > Data, Contents";
  double w = 0.0;
  std::string unit, mass_unit, per_unit, job_mass, job_length;
  int mp = 0, lp = 0;
  if (!SplitValue(value, w, unit) || unit.find('/') == std::string::npos) return text + " (enter the contents density: " + where + ")";
  units::ParseUnitExpression(unit, mass_unit, per_unit, mp, lp);
  // A job without a density unit of its own (none was declared) is named in kg/m3.
  const std::string density_unit = Unit(kUnitDensity).empty() ? "kg/m3" : Unit(kUnitDensity);
  units::ParseUnitExpression(density_unit, job_mass, job_length, mp, lp);
  const auto to_kg = TryUnitFactor(mass_unit, "kg"), to_m = TryUnitFactor(per_unit, "m");
  const auto kg_to_job = TryUnitFactor("kg", job_mass), m_to_job = TryUnitFactor("m", job_length);
  std::vector<std::string> parts;
  const std::vector<CPipeSize> sizes = BranchSizes(doc_, branch);
  for (const CPipeSize& s : sizes) {
    const double bore = InUnit(s, libfiles::OutsideDiameter(s) - 2.0 * s.wall, "m");
    if (!to_kg || !to_m || !kg_to_job || !m_to_job || !(bore > 0.0)) continue;
    const double density = w * *to_kg / *to_m / (std::numbers::pi / 4.0 * bore * bore) * *kg_to_job / std::pow(*m_to_job, 3);
    parts.push_back(Number(density, 5) + " " + density_unit + (sizes.size() > 1 ? " in " + SizeName(s) : ""));
  }
  if (parts.empty()) return text + " (enter the contents density: " + where + ")";
  return text + " (enter the contents density " + Joined(parts, ", ") + ": " + where + ")";
}

std::string TCnvImporter::WallInDialogTerms(int branch, const std::string& value) const {
  // Pipe > Data asks a corrosion and a manufacturer's tolerance, which leave (1 - tolerance/100)
  // x wall - corrosion of the pipe's wall.
  const std::string text = "corroded wall " + value,
                    where = "Pipe > Data, Internal corrosion and Manufacturer's tolerance (%), which set the "
                            "current pipe, or each pipe of a substructure selected with Substructure > Define/select";
  double corroded = 0.0;
  std::string unit;
  const std::vector<CPipeSize> sizes = BranchSizes(doc_, branch);
  if (!SplitValue(value, corroded, unit) || sizes.empty()) return text + " (enter a corrosion and tolerance: " + where + ")";
  const std::string u = unit.empty() ? "" : " " + unit;
  std::vector<std::string> parts;
  for (const CPipeSize& s : sizes) {
    const double wall = InUnit(s, s.wall, unit);
    // A corroded wall the size's wall does not exceed (the size matched to a tenth of a
    // millimetre) leaves nothing to corrode.
    if (wall - corroded <= 0.0)
      parts.push_back("of the " + Number(wall, 6) + u + " wall of " + SizeName(s) + ", no corrosion: the corroded wall is not thinner");
    else
      parts.push_back("of the " + Number(wall, 6) + u + " wall of " + SizeName(s) + ", a corrosion of " +
                      Number(wall - corroded, 6) + u + " with no tolerance");
  }
  return text + " (" + Joined(parts, "; ") + ": " + where + ")";
}

std::vector<std::string> TCnvImporter::DescribeLostValues() const {
  // Per branch ("start|end|kind|values" lines, a branch's kinds one after another), per card
  // ("|line|what|card" as "Line N ("card"): what"); a line of another form as it stands.
  std::vector<std::string> out;
  std::string ends, line;
  auto flush = [&] {
    if (!line.empty()) out.push_back(line);
    line.clear();
  };
  for (const std::string& note : notes_) {
    // "|line|what|card": a value of one card of the input.
    const std::size_t number_end = note.size() > 1 && note[0] == '|' ? note.find('|', 1) : std::string::npos;
    const std::size_t what_end = number_end == std::string::npos ? number_end : note.find('|', number_end + 1);
    if (what_end != std::string::npos) {
      flush();
      ends.clear();
      out.push_back("Line " + note.substr(1, number_end - 1) + " (\"" + note.substr(what_end + 1) + "\"): " +
                    note.substr(number_end + 1, what_end - number_end - 1));
      continue;
    }
    std::vector<std::string> f;
    std::size_t from = 0;
    for (std::size_t at; (at = note.find('|', from)) != std::string::npos; from = at + 1)
      f.push_back(note.substr(from, at - from));
    f.push_back(note.substr(from));
    if (f.size() != 4) {
      flush();
      ends.clear();
      out.push_back(note);
      continue;
    }
    const int branch = BranchBetween(f[0], f[1]);
    std::string part;
    if (f[2] == "contents" || f[2] == "corroded") {
      // One value or several, ", " between them (pieces of the branch that differ).
      std::vector<std::string> values, described;
      std::size_t at = 0;
      for (std::size_t next; (next = f[3].find(", ", at)) != std::string::npos; at = next + 2)
        values.push_back(f[3].substr(at, next - at));
      values.push_back(f[3].substr(at));
      for (const std::string& v : values)
        described.push_back(f[2] == "contents" ? ContentsInDialogTerms(branch, v) : WallInDialogTerms(branch, v));
      part = Joined(described, "; ");
    } else {
      part = f[2] + " " + f[3];
    }
    if (f[0] + " to " + f[1] != ends) {
      flush();
      ends = f[0] + " to " + f[1];
      line = "Branch " + ends + ": " + part;
    } else {
      line += "; " + part;
    }
  }
  flush();
  return out;
}

bool TCnvImporter::Notes(const Fields& f) {
  // The converter counts the lines of its notes file into the keyword file: a keyword file whose
  // notes are missing or cut would lose the values they name without a word.
  const int expected = ReadInt(f[0]);
  if (expected <= static_cast<int>(notes_.size())) return true;
  return Error("The keyword file names " + std::to_string(expected) +
               " values of its input that it cannot carry, in its notes file (the keyword file's name with "
               "\".notes\"), which " +
               (notes_.empty() ? std::string("is missing") : "holds only " + std::to_string(notes_.size())) +
               ": they would be lost without a word. Convert the input again.");
}

// ---------------------------------------------------------------- conversion step

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string PrepareKeywordFile(const std::string& path, const std::string& program_folder,
                               std::vector<ImportMessage>& messages) {
  const std::filesystem::path file = std::filesystem::absolute(path);
  const std::filesystem::path folder = file.parent_path();
  const std::string base = file.stem().string();
  const std::string ext = Upper(file.extension().string());
  std::string program, argument;
  if (ext == ".VD3") {
    program = "vormconv";
    argument = base;
  } else if (ext == ".INP") {
    program = "textconv";
    argument = base + ".inp";
  } else if (ext == ".PXF") {
    program = "pxfconv";
    argument = base + ".pxf";
  } else {
    return file.string();
  }
  const std::filesystem::path keyword_file = folder / (base + ".CNV");
  const std::filesystem::path notes_file = folder / (base + ".CNV.notes");
  // Only what this run of the converter writes may be imported: a keyword file and its notes
  // already there are set aside, and put back when the converter leaves no keyword file, so a
  // failed conversion changes no file; only this run's notes are read.
  std::error_code ec;
  struct SetAside {
    std::filesystem::path file, aside;
    bool kept = false;
  };
  std::vector<SetAside> set_aside = {{keyword_file, folder / (base + ".CNV.before-import")},
                                     {notes_file, folder / (base + ".CNV.notes.before-import")}};
  for (SetAside& a : set_aside)
    if (std::filesystem::exists(a.file, ec)) {
      std::filesystem::remove(a.aside, ec);
      std::filesystem::rename(a.file, a.aside, ec);
      a.kept = !ec;
      if (!a.kept) std::filesystem::remove(a.file, ec);
    }
  const std::string programs = program_folder.empty() ? uilib::GetProgramFolder() : program_folder;
  QProcess process;
  process.setProgram(QString::fromStdString((std::filesystem::path(programs) / program).string()));
  process.setArguments({QString::fromStdString(argument)});
  process.setWorkingDirectory(QString::fromStdString(folder.string()));
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  if (!process.waitForStarted(-1)) {
    const std::string text = "Unable to start " + program + ": " + process.errorString().toStdString();
    messages.push_back({"Import", text});
    plat::Ui().MessageBox(nullptr, text, "Import", plat::MB_OK | plat::MB_ICONERROR);
  } else {
    process.waitForFinished(-1);
  }
  if (!std::filesystem::is_regular_file(keyword_file, ec)) {
    for (const SetAside& a : set_aside)
      if (a.kept) {
        std::filesystem::remove(a.file, ec);
        std::filesystem::rename(a.aside, a.file, ec);
      }
    throw ImportError("File conversion error");
  }
  for (const SetAside& a : set_aside)
    if (a.kept) std::filesystem::remove(a.aside, ec);
  return keyword_file.string();
}

std::string ImportedJobName(const std::string& folder, const std::string& base) {
  // The job's analysis input and its job file are written beside the imported file under the
  // job's name: a name whose ".INP" or ".VWB" is already there (the input imported itself,
  // say) would have the first run or save write over a file the editor did not write.
  const auto taken = [&folder](const std::string& name) {
    for (const char* ext : {".INP", ".VWB"})
      if (rt::find_file((std::filesystem::path(folder) / (name + ext)).string())) return true;
    return false;
  };
  if (!taken(base)) return base;
  for (int n = 1;; ++n) {
    const std::string suffix = "_" + std::to_string(n);
    const std::string name = base.substr(0, kMaxJobNameLength - std::min(suffix.size(), kMaxJobNameLength)) + suffix;
    if (!taken(name)) return name;
  }
}

bool ImportModelFile(TDoc& doc, const std::string& path, const ImportRun& run, std::vector<ImportMessage>& messages,
                     std::string* vertical) {
  std::string keyword_file;
  try {
    keyword_file = PrepareKeywordFile(path, run.program_folder, messages);
  } catch (const ImportError& e) {
    messages.push_back({"Import failed", e.what()});
    if (run.show_boxes) plat::Ui().MessageBox(run.owner, e.what(), "Import failed", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  TCnvImporter importer(doc, run.merge);
  importer.SetOwner(run.owner);
  importer.SetShowBoxes(run.show_boxes);
  importer.SetOptionsDialog(run.options_dialog);
  std::ifstream in(keyword_file, std::ios::binary);
  if (!in) {
    const std::string text = "Unable to open the keyword file " + keyword_file;
    messages.push_back({"Import failed", text});
    if (run.show_boxes) plat::Ui().MessageBox(run.owner, text, "Import failed", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  const std::filesystem::path kf = std::filesystem::absolute(keyword_file);
  importer.SetModelName(ImportedJobName(kf.parent_path().string(), kf.stem().string()));
  {
    std::vector<std::string> notes;
    std::ifstream n(keyword_file + ".notes", std::ios::binary);
    for (std::string l; std::getline(n, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (!l.empty()) notes.push_back(l);
    }
    importer.SetLostValues(notes);
  }
  const bool ok = importer.Read(in);
  messages.insert(messages.end(), importer.Messages().begin(), importer.Messages().end());
  if (vertical && !importer.VerticalAxis().empty()) *vertical = importer.VerticalAxis();
  return ok;
}

}  // namespace vormimport
