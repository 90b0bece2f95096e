// Reading job files (.VWB and .VBK) of every release: the version code of the header and the
// reader that fills a fresh document from a file of any layout.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "uilib/filename.hpp"
#include "vormdoc/document.hpp"

namespace vormdoc {

// The version code a*100000 + b*1000 + c*100 + d of a header text a.b.c.d; of the layout this
// release writes: 608603.
inline constexpr std::int32_t kCurrentJobVersion = 608603;
// A file without a header is read from its first byte as this version.
inline constexpr std::int32_t kHeaderlessJobVersion = 600200;

// The version code of the first bytes of a file and the number of header bytes (32, or 0 when
// the file has no "VER" header). Missing or unreadable numbers count as 0.
std::int32_t ParseJobFileVersion(const char* data, std::size_t size, std::size_t* header_size = nullptr);
// Reads the header from the handle and leaves the file at the first section.
std::int32_t ReadJobFileVersion(uilib::FileHandle h);

// What a read found out about the file besides the model.
struct JobReadReport {
  std::int32_t version = 0;
  bool newer = false;  // written by a later release: read with the current layout
};

// The warning for a job file of a later release, which is read with this release's layout.
std::string LaterReleaseWarning(const std::string& path);

// Reads the job file into a fresh document built on the libraries of `data_folder` and hands it
// over in `doc` only when the whole file was read; the program-wide view state and vertical
// axis then take the file's. False, with the message in *error, when the file cannot be opened
// or read (a short or damaged file names the section, bytes beyond the last section their
// offset).
bool LoadJobFile(const std::string& path, const std::filesystem::path& data_folder, TDoc& doc,
                 std::string* error = nullptr, JobReadReport* report = nullptr);

// As the editor opens a job: when the model name of the analysis parameters differs from the
// file's base name, the model takes the base name and counts as modified.
void TakeModelNameFromFile(TDoc& doc, const std::string& path);

}  // namespace vormdoc
