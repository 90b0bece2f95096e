// The batch loader of time-history forcing functions: reading the function files of a folder
// (one FUNCTIONS.CSV with a column per branch end label, or one LABEL.TXT per label) with its
// report lines, and applying the loaded functions to the job's pointwise functions and load
// definitions by the import settings.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vormdoc/document.hpp"

namespace dyndlgs {

struct LoadedFunction {
  std::string label;
  bool moment = false;
  std::vector<std::pair<double, double>> points;  // (time, value) in file order
  bool handled = false;
};

// Reads the function files of the folder in the form asked for; `is_label` says whether a
// text names a branch end label of the model. Empties and refills `out` and appends the report
// lines; true when the files are complete and correct. "*.txt" matches in any case; the label
// files are taken in the order of their names.
bool LoadFunctionFiles(const std::string& folder, bool single_csv, const std::function<bool(const std::string&)>& is_label,
                       std::vector<LoadedFunction>& out, std::vector<std::string>& report);

// Applies the loaded functions to the job by the settings (the caller has recorded the undo
// step): deletes the existing pointwise functions when asked, gives each load definition of a
// loaded label the loaded function (replacing the pointwise function it named, or under a new
// number when it names none), removes or unlinks the definitions not reached as asked, and
// adds a definition for each loaded label without one when definitions are to be added.
void ApplyBatchLoad(vormdoc::TDoc& doc, std::vector<LoadedFunction>& loaded, const vormdoc::TTimeHistoryImport& settings);

}  // namespace dyndlgs
