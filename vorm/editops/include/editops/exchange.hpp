// The substructure exchange file "geometry.dat" in the data folder: the export of the branches
// in scope with every record they refer to, its import into the current job with new indices,
// and the mapping of the per-loadcase values between the two jobs' loadcases.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vormdoc/document.hpp"

namespace editops {

// Job loadcase position -> file loadcase position, or -1 when the job loadcase takes nothing.
using LoadcaseMap = std::map<int, int>;

// The exchange file's content as records.
struct ExchangeFile {
  template <class T>
  using Indexed = std::vector<std::pair<std::int32_t, T>>;
  struct Branch {
    std::int32_t index = -1;
    vormdoc::CBranch branch;
    std::vector<vormdoc::TPipe> pipes;
  };

  std::string version;
  std::int32_t design_code = 0;
  std::int32_t edition = 0;
  std::vector<std::string> loadcases;
  Indexed<vormdoc::CBranchData> branch_data;
  Indexed<vormdoc::CPipeData> pipe_data;
  Indexed<vormdoc::TFittingKey> fitting_keys;
  Indexed<vormdoc::CReducer> reducers;
  Indexed<vormdoc::CSpecialData> special_data;
  Indexed<vormdoc::TSpecial> specials;
  Indexed<vormdoc::CLoadcaseData> loadcase_data;
  Indexed<vormdoc::CThermalData> thermal_data;
  std::vector<vormdoc::CFitting> fittings;
  std::vector<vormdoc::CMaterial> materials;
  std::vector<vormdoc::CPipeSize> pipe_sizes;
  std::vector<vormdoc::CBend> bends;
  Indexed<vormdoc::CSIFMarker> sif_markers;
  Indexed<vormdoc::CColdPull> cold_pulls;
  Indexed<vormdoc::TVormPoint> points;
  Indexed<vormdoc::CAnchorDisp> anchor_disps;
  Indexed<vormdoc::CPointForce> point_forces;
  Indexed<vormdoc::TSelectionPoint> selection_points;
  Indexed<vormdoc::TNozzle> nozzles;
  Indexed<vormdoc::CTee> tees;
  Indexed<vormdoc::TUserSupport> user_supports;
  Indexed<vormdoc::CSupport> supports;
  std::vector<vormdoc::TBranchEndLabel> labels;
  std::vector<Branch> branches;
};

// Bytes of one stored user-definable support (its header bytes written as zeros).
inline constexpr std::size_t kExchangeUserSupportSize = 8 + 1624 + vormdoc::kMaxUserSupportLines * 76;

// The data folder's "geometry.dat".
std::string ExchangeFilePath();

// The exchange file of the current job's active branches, with the points and labels those
// branches use.
ExchangeFile CollectExchangeFile();
std::vector<char> EncodeExchangeFile(const ExchangeFile& file);
// Reads the version field alone; false when the data are too short for it.
bool ReadExchangeVersion(const std::vector<char>& bytes, std::string& version);
// Reads and checks the whole file: every count against the bytes that follow, every reference
// against the table it points into. False with the reason (naming the table) in `error`.
bool DecodeExchangeFile(const std::vector<char>& bytes, ExchangeFile& file, std::string& error);

// Writes the exchange file through a temporary file and a rename; on failure shows the reason
// under the caption "File Create", keeps the previous file and returns false.
bool ExportSubstructure();

// The loadcase mapping dialog: the job's and the file's loadcase names and the map to fill
// (every job position present, -1); true on OK. Without an installed chooser every request is
// cancelled.
using LoadcaseMapChooser =
    std::function<bool(const std::vector<std::string>& job_names, const std::vector<std::string>& file_names,
                       LoadcaseMap& map)>;
void SetLoadcaseMapChooser(LoadcaseMapChooser chooser);

// Reads "geometry.dat" into the current job as new records gathered in the group "Imported
// substructure". True when imported (the message holds a warning or is empty); false with the
// reason, or an empty message when the loadcase mapping was cancelled. The job is changed only
// after the whole file has been read and found sound and the mapping confirmed.
bool ImportSubstructure(std::string& message);

// The per-loadcase rules of the import; `job_count` is the number of job loadcases.
vormdoc::CLoadcaseData MapLoadcaseData(const vormdoc::CLoadcaseData& file, const LoadcaseMap& map);
vormdoc::CThermalData MapThermalData(const vormdoc::CThermalData& file, const LoadcaseMap& map);
vormdoc::CColdPull MapColdPull(const vormdoc::CColdPull& file, const LoadcaseMap& map, int job_count);
vormdoc::CAnchorDisp MapAnchorDisp(const vormdoc::CAnchorDisp& file, const LoadcaseMap& map);
vormdoc::CPointForce MapPointForce(const vormdoc::CPointForce& file, const LoadcaseMap& map);
// The lines take the job's loadcase names, lines of unmapped loadcases are merged or blanked,
// and the blank lines are dropped.
void MapUserSupportLines(vormdoc::TUserSupport& support, const LoadcaseMap& map,
                         const std::vector<std::string>& job_names, const std::vector<std::string>& file_names);

}  // namespace editops
