// The support friction parameters: the iterative approach, the allowable variation for
// convergence and, per static loadcase, which kind of load it is for friction purposes.
#pragma once
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "vormdoc/load_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace codedlg {

// "Not Used", "Weight", "Thermal", "Operational": the statuses 0 to 3.
const std::vector<std::string>& FrictionStatusNames();
// The status of a cell text: its place in the list, 3 ("Operational") for any other text.
int FrictionStatusOf(const std::string& text);

class CFrictionParamsDlg : public vormshell::TErrDialog {
 public:
  static constexpr int kSwitchFully = 1339, kMidPoint = 1340, kMean = 1072, kVariation = 1343, kGrid = 1101;
  explicit CFrictionParamsDlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  uilib::SGrid& Grid() { return *grid_; }

 private:
  uilib::SGrid* grid_;
  std::vector<vormdoc::CLoadcase> loadcases_;
};

}  // namespace codedlg
