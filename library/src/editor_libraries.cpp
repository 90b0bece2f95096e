#include "libfiles/editor_libraries.hpp"

namespace libfiles {

bool LoadMaterialLibrary(const std::filesystem::path& folder, MaterialLibrary& lib) {
  bool opened = false;
  auto sys = ReadMaterialFile(ResolveLibraryFile(folder, kSystemMaterialFile), &opened);
  if (opened) lib.clear();
  for (const auto& m : sys) lib.try_emplace(m.code.str(), m);
  for (const auto& m : ReadMaterialFile(ResolveLibraryFile(folder, kUserMaterialFile)))
    lib.try_emplace(m.code.str(), m);
  return !sys.empty();
}

bool LoadPipeSizeLibrary(const std::filesystem::path& folder, PipeSizeTable& lib) {
  bool any = false;
  for (const char* name : {kSystemPipeFile, kUserPipeFile})
    for (const auto& p : ReadPipeFile(ResolveLibraryFile(folder, name))) {
      AddLibraryPipeSize(lib, p);
      any = true;
    }
  return any;
}

namespace {

bool LoadFittings(const std::filesystem::path& folder, FittingKind kind, FittingCatalogue& cat) {
  long sys = ReadFittingFile(ResolveLibraryFile(folder, SystemFittingFile(kind)), cat);
  long usr = ReadFittingFile(ResolveLibraryFile(folder, UserFittingFile(kind)), cat);
  return sys > 0 || usr > 0;
}

}  // namespace

bool LoadFlangeLibrary(const std::filesystem::path& folder, FittingCatalogue& cat) {
  return LoadFittings(folder, FittingKind::Flange, cat);
}

bool LoadValveLibrary(const std::filesystem::path& folder, FittingCatalogue& cat) {
  return LoadFittings(folder, FittingKind::Valve, cat);
}

bool LoadRigidLibrary(const std::filesystem::path& folder, FittingCatalogue& cat) {
  LoadFittings(folder, FittingKind::Rigid, cat);
  return true;
}

bool LoadBendLibrary(const std::filesystem::path& folder, std::vector<CBend>& bends) {
  ReadBendFile(ResolveLibraryFile(folder, kSystemBendFile), bends);
  ReadBendFile(ResolveLibraryFile(folder, "usrbnd.dat"), bends);
  return true;
}

bool LoadComponentLibraries(const std::filesystem::path& folder, ComponentLibraries& libs, std::string* error) {
  bool ok = LoadMaterialLibrary(folder, libs.materials) && LoadPipeSizeLibrary(folder, libs.pipe_sizes) &&
            LoadFlangeLibrary(folder, libs.fittings) && LoadValveLibrary(folder, libs.fittings) &&
            LoadRigidLibrary(folder, libs.fittings) && LoadBendLibrary(folder, libs.bends);
  if (!ok) {
    if (error) *error = "Error: Unable to load libraries from " + folder.string();
    return false;
  }
  LoadReducerLibrary(ResolveLibraryFile(folder, kReducerFile), libs.reducers);
  return true;
}

}  // namespace libfiles
