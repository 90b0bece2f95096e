// The base of the editor's dialogs that edit number pairs in a two-column grid (control 1265)
// with "Load (File)" (1128) and "Save (File)" (1315): the editor's dialog base joined with the
// shared point-table handling, whose points it orders by the second column.
#pragma once
#include "uigraphics/point_data.hpp"
#include "vormbase/err_dialog.hpp"

namespace uilib {
class SGrid;
}

namespace modeldlgs {

class CPointDataDlg : public vormshell::TErrDialog, public uilib::CBasePointDataDlg {
 public:
  inline static constexpr int kGrid = 1265, kLoadFile = 1128, kSaveFile = 1315;
  // `max_points` -1: no limit.
  CPointDataDlg(const uilib::DialogTemplate& t, QWidget* parent, int max_points);

  QWidget* GetDialogWnd() override { return this; }
  uilib::SBaseGrid& GetGrid() override;
  int GetMaxPoints() override { return max_points_; }
  bool IsOrderedByX() override { return false; }
  uilib::SGrid& Grid() { return *grid_; }

 protected:
  // Attaches the grid, then the dialog base's opening; subclasses call it first, then SetupGrid.
  bool OnInitDialog() override;
  // "Load (File)": the table's load from a file; subclasses may extend it.
  virtual void OnLoadFile();

 private:
  uilib::SGrid* grid_;
  int max_points_;
};

}  // namespace modeldlgs
