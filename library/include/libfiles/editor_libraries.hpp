// The program-wide component libraries as the model editor reads them from the data folder:
// system file first, then the user file, with the editor's merge rules.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "libfiles/bend.hpp"
#include "libfiles/common.hpp"
#include "libfiles/fitting.hpp"
#include "libfiles/material.hpp"
#include "libfiles/pipe.hpp"
#include "libfiles/reducer.hpp"

namespace libfiles {

// Materials by code; a record whose code is already held is not added.
using MaterialLibrary = std::map<std::string, CMaterial>;

// Each loader reads the system file from the system folder and the user file where
// UserFileToRead finds it; the overloads over one folder read both from it.

// Empties the library once sysmat.dat is open and fills it from sysmat.dat and usrmat.dat;
// true when the system file gave at least one record.
bool LoadMaterialLibrary(const LibraryFolders& folders, MaterialLibrary& lib);
// syspip.dat then usrpip.dat through AddLibraryPipeSize; true when either gave a record.
bool LoadPipeSizeLibrary(const LibraryFolders& folders, PipeSizeTable& lib);
// sysflg.dat / sysval.dat / sysrig.dat, then the user file, into the one catalogue; true when
// either file gave a record (the rigid-part loader is always true).
bool LoadFlangeLibrary(const LibraryFolders& folders, FittingCatalogue& cat);
bool LoadValveLibrary(const LibraryFolders& folders, FittingCatalogue& cat);
bool LoadRigidLibrary(const LibraryFolders& folders, FittingCatalogue& cat);
// sysbnd.dat then usrbnd.dat appended to the list; always true.
bool LoadBendLibrary(const LibraryFolders& folders, std::vector<CBend>& bends);

inline bool LoadMaterialLibrary(const std::filesystem::path& folder, MaterialLibrary& lib) {
  return LoadMaterialLibrary(LibraryFolders{folder, folder}, lib);
}
inline bool LoadPipeSizeLibrary(const std::filesystem::path& folder, PipeSizeTable& lib) {
  return LoadPipeSizeLibrary(LibraryFolders{folder, folder}, lib);
}
inline bool LoadFlangeLibrary(const std::filesystem::path& folder, FittingCatalogue& cat) {
  return LoadFlangeLibrary(LibraryFolders{folder, folder}, cat);
}
inline bool LoadValveLibrary(const std::filesystem::path& folder, FittingCatalogue& cat) {
  return LoadValveLibrary(LibraryFolders{folder, folder}, cat);
}
inline bool LoadRigidLibrary(const std::filesystem::path& folder, FittingCatalogue& cat) {
  return LoadRigidLibrary(LibraryFolders{folder, folder}, cat);
}
inline bool LoadBendLibrary(const std::filesystem::path& folder, std::vector<CBend>& bends) {
  return LoadBendLibrary(LibraryFolders{folder, folder}, bends);
}

// Everything the editor's document reads, in its loading order.
struct ComponentLibraries {
  MaterialLibrary materials;
  PipeSizeTable pipe_sizes;
  FittingCatalogue fittings;
  std::vector<CBend> bends;
  ReducerLibrary reducers;
};

// Runs the six loaders in order and stops at the first that answers false; then reads the
// reducer table from the system folder. Returns false with the editor's message (naming the
// system folder) in *error when a loader fails.
bool LoadComponentLibraries(const LibraryFolders& folders, ComponentLibraries& libs, std::string* error = nullptr);
inline bool LoadComponentLibraries(const std::filesystem::path& folder, ComponentLibraries& libs,
                                   std::string* error = nullptr) {
  return LoadComponentLibraries(LibraryFolders{folder, folder}, libs, error);
}

}  // namespace libfiles
