// The job file (.VWB, and its backup .VBK): the layout version this writer writes and the save
// that keeps the old job when a write fails.
#pragma once
#include <string>

#include "vormdoc/document.hpp"

namespace vormdoc {

// The layout of the job file that WriteJobFile writes: "VER6.08.6.03", code 608603.
struct JobFileVersion {
  int major, minor, third, fourth;
};
inline constexpr JobFileVersion kJobFileVersion{6, 8, 6, 3};
// "6.08.6.03": the first number, the second in at least two digits, the third, the fourth in at
// least two digits.
std::string JobFileVersionText(const JobFileVersion& v);
inline constexpr std::size_t kJobHeaderSize = 32;

// Saves the document to `path`: the image is written to a temporary file in the same folder,
// which replaces the job only when complete, so a failed save keeps the old job. A symbolic
// link is followed: the file it names is replaced and the link stays. An existing job keeps its
// rights; a new one gets those of any new file (0666 less the file creation mask). With
// `clear_modified` the modified flag is cleared after success. False with the reason in
// *error when the save failed.
bool SaveJobFile(TDoc& doc, const std::string& path, bool clear_modified, std::string* error = nullptr);

}  // namespace vormdoc
