// The editor's "&Import..." command (51684) without the main frame: the pieces that the frame's
// handler calls between its own steps (asking to save, replacing the document, the views).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "vormdoc/document.hpp"
#include "vormimport/importer.hpp"

class QWidget;

namespace vormimport {

inline constexpr int kImportCommand = 51684;
// The exception text of a failed import, which the frame reports.
inline constexpr const char* kImportFailure = "Import failure";
inline constexpr const char* kImportFilter =
    "All importable files (*.VD3,*.INP,*.PXF)|*.VD3;*.INP;*.PXF|DOS VORM files (*.VD3)|*.VD3|"
    "FREE Format files (*.INP)|*.INP|Plant-design PXF files (*.PXF)|*.PXF|Intermediate files (*.CNV)|*.CNV|"
    "All files (*.*)|*.*|";

// The open-file dialog of the command; nothing when cancelled.
std::optional<std::string> AskImportFile(QWidget* frame);
// Merge: only a ".PXF" file (any case) into a loaded job, when the engineer answers Yes to
// "Attempt to merge with existing job?" (heading "Import File").
bool AskMergeImport(QWidget* frame, const std::string& path, bool job_loaded);
// Imports the file into the document: its converter, the keyword file, the finishing steps with
// the Import Options dialog over the frame. False when the import failed (its boxes were shown);
// the frame then reports kImportFailure. `vertical` gets the vertical axis a line named.
bool RunImport(QWidget* frame, vormdoc::TDoc& doc, const std::string& path, bool merge,
               std::string* vertical = nullptr, const std::string& program_folder = {});

}  // namespace vormimport
