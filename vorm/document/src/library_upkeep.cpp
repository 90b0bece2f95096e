// Keeping the job's copies of user-library entries and the user library files in step. The user
// files are written in the user data folder (libfiles::UserFileToWrite), whole, through a
// temporary file and a rename, and the program-wide library is changed only after the file was
// written, so a failure leaves both as they were.
#include <cmath>

#include "vormdoc/document.hpp"

namespace vormdoc {

void TDoc::CollectMaterialDifferences(std::set<std::string>& missing, std::set<std::string>& differing,
                                      std::set<std::string>& missing_local) const {
  std::map<std::string, CMaterial> used;
  CollectModelMaterials(used, missing);
  for (const auto& [code, m] : used) {
    CMaterial job, lib;
    const int i = FindMaterialIndex(code);
    if (i != -1) materials_.Get(i, job);
    FindLibraryMaterial(lib, code);
    if (lib.code.empty() || lib.editable == 0) continue;  // system materials are never reported
    if (!job.code.empty()) {
      if (!MaterialsEqual(job, lib)) differing.insert(code);
    } else {
      missing_local.insert(code);
    }
  }
}

void TDoc::CheckMaterialsLibrary(std::vector<std::string>& lines, const MaterialCheckDialog& dialog) const {
  std::set<std::string> missing, differing, missing_local;
  CollectMaterialDifferences(missing, differing, missing_local);
  if (missing.empty() && differing.empty() && missing_local.empty())
    lines.push_back("Materials library entries are fully consistent.");
  else if (dialog)
    dialog(missing, differing, missing_local);
}

namespace {

// The user fitting file of a kind text; empty for another first letter.
std::string UserFittingFileOf(const std::string& kind) {
  if (kind.empty()) return "";
  switch (kind[0]) {
    case 'F': return libfiles::UserFittingFile(libfiles::FittingKind::Flange);
    case 'R': return libfiles::UserFittingFile(libfiles::FittingKind::Rigid);
    case 'V': return libfiles::UserFittingFile(libfiles::FittingKind::Valve);
    default: return "";
  }
}

// Appends the record to the user file of the name; false with the reason in *note.
bool AppendUserRecord(const libfiles::LibraryFolders& folders, const std::string& file, const std::vector<char>& record,
                      std::string* note) {
  try {
    return libfiles::AppendLibraryRecord(libfiles::UserFileToWrite(folders, file), record, note);
  } catch (const libfiles::LibraryFileError& e) {
    if (note) *note = e.what();
    return false;
  }
}

}  // namespace

int TDoc::CopyFittingToUserLibrary(const CFitting& f, std::string* note) {
  auto& cat = ProgramLibraries().fittings;
  CFitting held;
  if (LookUpFitting(held, f.code.str(), f.nominal.str(), f.rating.str(), false)) return 1;
  auto c = cat.find(f.code.str());
  if (c != cat.end() && (!(c->second.description == f.description.view()) || !(c->second.kind == f.kind.view())))
    return 2;
  CFitting copy = f;
  copy.user = 1;
  const std::string file = UserFittingFileOf(f.kind.str());
  if (file.empty()) {
    if (note) *note = "No user library file for the fitting kind \"" + f.kind.str() + "\"";
    return 3;
  }
  if (!AppendUserRecord(library_folders_, file, libfiles::EncodeFitting(copy), note)) return 3;
  libfiles::AddFittingToCatalogue(cat, copy);
  return 0;
}

int TDoc::CopyPipeSizeToUserLibrary(const std::string& nominal, const std::string& schedule, std::string* note) {
  CPipeSize job;
  if (!FindJobPipeSize(job, nominal, schedule)) return 5;
  CPipeSize lib;
  if (FindLibraryPipeSize(lib, nominal, schedule)) return 2;
  if (FindNominalSize(lib, nominal, false)) {
    const bool same = std::fabs(lib.diameter - job.diameter) <= 1e-4 &&
                      std::fabs(lib.long_radius - job.long_radius) <= 1e-4 &&
                      std::fabs(lib.short_radius - job.short_radius) <= 1e-4 && lib.od_flag == job.od_flag &&
                      lib.units == job.units;
    if (!same) return 1;
  }
  if (!AppendUserRecord(library_folders_, libfiles::kUserPipeFile, libfiles::EncodePipeSize(job), note)) return 4;
  AddLibraryPipeSize(job);
  return 0;
}

int TDoc::CopyMaterialToUserLibrary(const CMaterial& m, std::string* note) {
  CMaterial held;
  if (FindLibraryMaterial(held, m.code.str())) return 1;
  if (!AppendUserRecord(library_folders_, libfiles::kUserMaterialFile, libfiles::EncodeMaterial(m), note)) return 3;
  AddLibraryMaterial(m);
  return 0;
}

void TDoc::ReplaceJobFittingsOfKind(const libfiles::FittingCatalogue& set, const std::string& kind) {
  std::erase_if(job_fittings_, [&](const auto& e) { return e.second.kind == kind; });
  for (const auto& [key, code] : set) job_fittings_[key] = code;
}

bool TDoc::ReplaceLibraryFittingsOfKind(const libfiles::FittingCatalogue& set, const std::string& kind,
                                        std::string* error) {
  const std::string file = UserFittingFileOf(kind);
  if (file.empty()) {
    if (error) *error = "No user library file for the fitting kind \"" + kind + "\"";
    return false;
  }
  libfiles::FittingCatalogue user;
  for (const auto& [key, code] : set)
    if (code.user == 1) user[key] = code;
  std::vector<char> bytes;
  for (CFitting f : libfiles::FlattenCatalogue(user)) {
    f.user = 1;
    const auto rec = libfiles::EncodeFitting(f);
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  try {
    libfiles::WriteFileReplacing(libfiles::UserFileToWrite(library_folders_, file), bytes);
  } catch (const libfiles::LibraryFileError& e) {
    if (error) *error = e.what();
    return false;
  }
  auto& cat = ProgramLibraries().fittings;
  std::erase_if(cat, [&](const auto& e) { return e.second.kind == kind; });
  for (const auto& [key, code] : set) cat.try_emplace(key, code);
  return true;
}

void TDoc::AddJobFitting(const CFitting& f) {
  libfiles::AddFittingToCatalogue(job_fittings_, f);
  modified_ = 1;
}

}  // namespace vormdoc
