// The loadcase mapping of a substructure import: for each static loadcase of the open job, the
// imported loadcase whose data it takes, or none.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "vormdoc/varying_data.hpp"
#include "vormbase/err_dialog.hpp"

namespace codedlg {

using vormdoc::kNoMatchingLoadcase;

class CLoadcaseMapDlg : public vormshell::TErrDialog {
 public:
  static constexpr int kHeader = 1497, kGrid = 1101;
  // The dialog keeps the three by reference; OK writes the mapping (job position to imported
  // position, -1 for none).
  CLoadcaseMapDlg(QWidget* parent, const std::vector<std::string>& existing, const std::vector<std::string>& imported,
                  std::map<int, int>& mapping);
  uilib::SGrid& Grid() { return *grid_; }
  // "No matching loadcase" and the imported names in file order, for column 1.
  std::vector<uilib::DropItem> Choices(int column) const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetUpGrid();
  void FillGrid();

  const std::vector<std::string>& existing_;
  const std::vector<std::string>& imported_;
  std::map<int, int>& mapping_;
  uilib::SGrid* grid_;
};

// The substructure import's mapping step: the dialog over the editor's main window; true on OK.
bool ChooseLoadcaseMap(const std::vector<std::string>& existing, const std::vector<std::string>& imported,
                       std::map<int, int>& mapping);

}  // namespace codedlg
