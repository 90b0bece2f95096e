#include "libfiles/editor_libraries.hpp"

namespace libfiles {

bool LoadMaterialLibrary(const LibraryFolders& folders, MaterialLibrary& lib) {
  bool opened = false;
  auto sys = ReadMaterialFile(ResolveLibraryFile(folders.system, kSystemMaterialFile), &opened);
  if (opened) lib.clear();
  for (const auto& m : sys) lib.try_emplace(m.code.str(), m);
  for (const auto& m : ReadMaterialFile(UserFileToRead(folders, kUserMaterialFile)))
    lib.try_emplace(m.code.str(), m);
  return !sys.empty();
}

bool LoadPipeSizeLibrary(const LibraryFolders& folders, PipeSizeTable& lib) {
  bool any = false;
  for (const auto& path : {ResolveLibraryFile(folders.system, kSystemPipeFile), UserFileToRead(folders, kUserPipeFile)})
    for (const auto& p : ReadPipeFile(path)) {
      AddLibraryPipeSize(lib, p);
      any = true;
    }
  return any;
}

namespace {

bool LoadFittings(const LibraryFolders& folders, FittingKind kind, FittingCatalogue& cat) {
  long sys = ReadFittingFile(ResolveLibraryFile(folders.system, SystemFittingFile(kind)), cat);
  long usr = ReadFittingFile(UserFileToRead(folders, UserFittingFile(kind)), cat);
  return sys > 0 || usr > 0;
}

}  // namespace

bool LoadFlangeLibrary(const LibraryFolders& folders, FittingCatalogue& cat) {
  return LoadFittings(folders, FittingKind::Flange, cat);
}

bool LoadValveLibrary(const LibraryFolders& folders, FittingCatalogue& cat) {
  return LoadFittings(folders, FittingKind::Valve, cat);
}

bool LoadRigidLibrary(const LibraryFolders& folders, FittingCatalogue& cat) {
  LoadFittings(folders, FittingKind::Rigid, cat);
  return true;
}

bool LoadBendLibrary(const LibraryFolders& folders, std::vector<CBend>& bends) {
  ReadBendFile(ResolveLibraryFile(folders.system, kSystemBendFile), bends);
  ReadBendFile(UserFileToRead(folders, "usrbnd.dat"), bends);
  return true;
}

bool LoadComponentLibraries(const LibraryFolders& folders, ComponentLibraries& libs, std::string* error) {
  bool ok = LoadMaterialLibrary(folders, libs.materials) && LoadPipeSizeLibrary(folders, libs.pipe_sizes) &&
            LoadFlangeLibrary(folders, libs.fittings) && LoadValveLibrary(folders, libs.fittings) &&
            LoadRigidLibrary(folders, libs.fittings) && LoadBendLibrary(folders, libs.bends);
  if (!ok) {
    if (error) *error = "Error: Unable to load libraries from " + folders.system.string();
    return false;
  }
  LoadReducerLibrary(ResolveLibraryFile(folders.system, kReducerFile), libs.reducers);
  return true;
}

}  // namespace libfiles
