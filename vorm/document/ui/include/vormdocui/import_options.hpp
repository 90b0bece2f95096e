// The import options dialog (dialog 302, "Import Options"), shown after a model was imported
// from a converter's keyword file: what the import assumed about bend radii, the type and the
// modulus basis of each imported loadcase in a grid with drop-down cells, and the two options
// that the import step reads from the "Import" section of the editor's settings afterwards.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "vormdoc/document.hpp"
#include "vormshell/err_dialog.hpp"

namespace uilib {
struct DropItem;
}
namespace vormviews {
class DefaultingGrid;
}

namespace vormdocui {

inline constexpr int kWarningsHeadingId = 1548;
inline constexpr int kWarningsId = 1035;
inline constexpr int kLoadcaseHeadingId = 1549;
inline constexpr int kLoadcaseGridId = 1101;
inline constexpr int kOptionsHeadingId = 1498;
inline constexpr int kNozzlesId = 1066;
inline constexpr int kTeeAssignId = 1380;

class CImportOptionsDlg : public vormshell::TErrDialog {
 public:
  // The dialog over the job; the bend radius text as the import step found it ("ERROR": none).
  CImportOptionsDlg(QWidget* parent, vormdoc::TDoc& doc, std::string bend_radius);

  vormviews::DefaultingGrid* Grid() const { return grid_; }
  // The choices of a drop-down cell of the column (the grid's request).
  void OnGridChoices(int column, std::vector<uilib::DropItem>& items);

 protected:
  bool OnInitDialog() override;
  // Stores the two options and every loadcase back into the slot it came from.
  void OnOK() override;

 private:
  void FillLoadcaseGrid();
  void ShowLoadcaseSettings();

  vormdoc::TDoc& doc_;
  std::string bend_radius_;
  std::map<int, std::string> type_names_;
  std::map<int, std::string> modulus_names_;
  // The loadcases in use, in slot order, with their slots.
  std::vector<vormdoc::CLoadcase> loadcases_;
  std::vector<int> slots_;
  vormviews::DefaultingGrid* grid_ = nullptr;
};

}  // namespace vormdocui
