// "Locations Report Setup": the report title, the co-ordinates the first label is to have, the
// label categories and the user axes (a grid of direction cosines, "Calculate" for the axes
// dialog). OK refuses an empty axes cell and axes that are not right-handed.
#pragma once
#include "oxel/framework/report_setups.hpp"
#include "oxel/reports/axes.hpp"
#include <functional>

#include "uiwidgets/dialog.hpp"

namespace uilib {
class SGrid;
}
namespace oxfw {
class CCheckList;
}

namespace oxrep {

class CLocationRepCfgDlg : public uilib::CBaseDialog {
 public:
  CLocationRepCfgDlg(oxfw::LocationsReportSetup& setup, QWidget* parent = nullptr);
  ~CLocationRepCfgDlg() override;

  // The nine cells into `axes`: false after an empty cell (message 6 unless quiet), else W
  // becomes U x V and each axis is normalised.
  bool ReadAxes(Axes& axes, bool quiet);
  void ShowAxes(const Axes& axes);
  void OnCalculate();
  void OnAxesCellEdited();
  // How "Calculate" runs the axes dialog (modally by default); false for Cancel.
  void SetAxesRunner(std::function<bool(Axes&)> runner);

  uilib::SGrid& grid() const { return *grid_; }
  oxfw::CCheckList& categories() const { return *categories_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  oxfw::LocationsReportSetup& setup_;
  uilib::SGrid* grid_;
  oxfw::CCheckList* categories_;
  std::function<bool(Axes&)> runAxes_;
};

// Runs the dialog modally over the main window; true after OK.
bool RunLocationsDialog(oxfw::LocationsReportSetup& setup);

}  // namespace oxrep
