// The finishing steps of an import, the conversion step and the whole import of one file.
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <filesystem>
#include <fstream>

#include "plat/ui_services.hpp"
#include "rt/system.hpp"
#include "uilib/filename.hpp"
#include "uilib/geometry.hpp"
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
  if (!lost_values_.empty()) {
    std::string text =
        "The input gives values that the keyword file cannot carry. They are not in the imported job, "
        "so its weights and stresses differ from the input's until they are entered:\n\n";
    for (const std::string& l : lost_values_) text += l + "\n";
    Warning(text);
  }
  if (options_dialog_) options_dialog_(default_bend_text_, lost_values_);
  CVormReg reg("Import");
  if (reg.GetInt("Nozzles", 1) == 1) MakeNozzlesAtFreeEnds();
  if (reg.GetInt("TeeAssign", 1) == 1) MakeTeesAtJunctions();
}

void TCnvImporter::SetLostValues(const std::vector<std::string>& notes) {
  notes_given_ = notes.size();
  // Per branch ("start|end|kind|values" lines, a branch's kinds one after another), then per
  // card ("|line|what|card").
  lost_values_.clear();
  std::string ends, line;
  auto flush = [&] {
    if (!line.empty()) lost_values_.push_back(line);
    line.clear();
  };
  for (const std::string& note : notes) {
    // "|line|what|card": a value of one card of the input.
    if (note.size() > 1 && note[0] == '|') {
      const std::size_t a = note.find('|', 1), b = a == std::string::npos ? a : note.find('|', a + 1);
      if (b == std::string::npos) continue;
      flush();
      ends.clear();
      lost_values_.push_back("Line " + note.substr(1, a - 1) + " (\"" + note.substr(b + 1) + "\"): " +
                             note.substr(a + 1, b - a - 1));
      continue;
    }
    std::vector<std::string> f;
    std::size_t from = 0;
    for (std::size_t at; (at = note.find('|', from)) != std::string::npos; from = at + 1)
      f.push_back(note.substr(from, at - from));
    f.push_back(note.substr(from));
    if (f.size() != 4) continue;
    std::string part;
    if (f[2] == "contents")
      part = "contents " + f[3] + " (enter the contents density: Branch > Data, Contents)";
    else if (f[2] == "corroded")
      part = "corroded wall " + f[3] + " (enter the corrosion and mill tolerance: Pipe > Data, Corrosion and Tolerance)";
    else
      continue;
    if (f[0] + " to " + f[1] != ends) {
      flush();
      ends = f[0] + " to " + f[1];
      line = "Branch " + ends + ": " + part;
    } else {
      line += "; " + part;
    }
  }
  flush();
}

bool TCnvImporter::Notes(const Fields& f) {
  // The converter counts the lines of its notes file into the keyword file: a keyword file whose
  // notes are missing or cut would lose the values they name without a word.
  const int expected = ReadInt(f[0]);
  if (expected <= static_cast<int>(notes_given_)) return true;
  return Error("The keyword file names " + std::to_string(expected) +
               " values of its input that it cannot carry, in its notes file (the keyword file's name with "
               "\".notes\"), which " +
               (notes_given_ == 0 ? std::string("is missing") : "holds only " + std::to_string(notes_given_)) +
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
  // The converter's notes on what the keyword file cannot carry: only this run's are read.
  std::error_code notes_ec;
  std::filesystem::remove(folder / (base + ".CNV.notes"), notes_ec);
  // Only what this run of the converter writes may be imported: a keyword file already there is
  // set aside, and put back when the converter leaves none, so a failed conversion changes no file.
  std::error_code ec;
  const std::filesystem::path set_aside = folder / (base + ".CNV.before-import");
  bool kept = false;
  if (std::filesystem::exists(keyword_file, ec)) {
    std::filesystem::remove(set_aside, ec);
    std::filesystem::rename(keyword_file, set_aside, ec);
    kept = !ec;
    if (!kept) std::filesystem::remove(keyword_file, ec);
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
    if (kept) std::filesystem::rename(set_aside, keyword_file, ec);
    throw ImportError("File conversion error");
  }
  if (kept) std::filesystem::remove(set_aside, ec);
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
