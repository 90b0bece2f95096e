// The variable-load support catalogue of the editor process: built once from the data folder's
// system and user catalogue files (libfiles' checked readers), its queries, and the table of
// loads against travel that the variable support table dialog shows. No widgets.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "libfiles/support_catalogue.hpp"

namespace fittingdlgs {

using VariableSupportCatalogue = std::vector<libfiles::CVLSManufac>;

// The catalogue; built on first use (one thread at a time) from the data folder.
const VariableSupportCatalogue& GetVariableSupportCatalogue();
// The system file's manufacturers in file order, then the user file's; a file that is missing
// or cannot be read adds nothing, a record cut short ends its file.
VariableSupportCatalogue LoadVariableSupportCatalogue(const std::filesystem::path& data_folder);
// Tests: the next use loads the catalogue from this folder (empty: the data folder).
void ResetVariableSupportCatalogue(const std::filesystem::path& data_folder = {});

void GetManufacturerNames(std::vector<std::string>& out);
void GetSupportCodeNames(const std::string& manufacturer, std::vector<std::string>& out);
void GetSizeCodeNames(const std::string& manufacturer, std::vector<std::string>& out);
void GetSupportCodes(const std::string& manufacturer, std::vector<libfiles::CVLSSupportCode>& out);
void GetSizeCodes(const std::string& manufacturer, std::vector<libfiles::CVLSSizeCode>& out);
// (maximum load - minimum load) / maximum travel in N/mm; the unset value when the
// manufacturer, the support type or the size is not there, or the travel is not above 0.
double GetCatalogueSpringRate(const std::string& manufacturer, const std::string& support,
                              const std::string& size, bool* found = nullptr);

// The loads and travel table of one manufacturer: m + 11 rows for the first support type's
// travel T0 (m its whole part); row 5 the minimum and row m + 5 the maximum working load.
struct VariableSupportTable {
  int rows = 0;
  std::vector<std::string> size_codes;     // loads columns, left to right
  std::vector<std::string> support_codes;  // travel columns, left to right (last type first)
  std::vector<std::vector<std::string>> loads;   // [column][row]
  std::vector<std::vector<std::string>> travel;  // [column][row]
  std::vector<std::string> travel_headings;      // per row
  bool OverTravel(int row) const { return row < 5 || row > rows - 6; }
};
// Empty (no rows) when the manufacturer has no support types or its first travel is not above 0.
VariableSupportTable BuildVariableSupportTable(const std::vector<libfiles::CVLSSupportCode>& supports,
                                               const std::vector<libfiles::CVLSSizeCode>& sizes);
// The cell of the search for a load: column and row, false when no cell qualifies.
bool FindLoadInTable(const VariableSupportTable& table, int load, int& column, int& row);

}  // namespace fittingdlgs
