// The choice of a library material for each pipe density the conversion found: one grid row
// per density, a drop-down of the materials whose density matches, "Not assigned" first.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "grid/grid_model.hpp"
#include "textconv/converter.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {
class SGrid;
}

namespace textconv {

class CMatchMaterialsDlg : public uilib::CTableDialog {
 public:
  enum : int { kGrid = 1014, kHeading = 1015 };
  static constexpr const char* kNotAssignedText = "Not assigned";

  CMatchMaterialsDlg(QWidget* parent, const CFreeFormatConverter& converter);

  // After OK: each row's own density and the code chosen for it (empty: none).
  std::map<double, std::string> result;

  uilib::SGrid& Grid() { return *grid_; }
  // The entries of the drop-down of a cell: "Not assigned" (sort key -1), then the candidates.
  std::vector<uilib::DropItem> DropDownItems(int row) const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const CFreeFormatConverter& converter_;
  uilib::SGrid* grid_;
  std::vector<double> row_densities_;
};

}  // namespace textconv
