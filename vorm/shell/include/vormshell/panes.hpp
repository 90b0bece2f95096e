// The main frame's two docked panes: Model Data (the current point, pipe and branch, with the
// pipe's size, schedule, rating and allowances and the branch's material, densities,
// thicknesses and class editable in place) and Display Options (how the model views draw the
// job). Both fill the editor's property grid; Qt has no auto-hide, so they stay docked and shown.
#pragma once
#include <QDockWidget>
#include <string>

#include "vormdoc/document.hpp"
#include "vormbase/property_grid.hpp"

namespace vormshell {

class CMainFrame;

// "Corrosion (mm)".
std::string CaptionWithUnit(const std::string& caption, const std::string& unit);
// "Varying" when flagged, "None" for a value not given, else six significant digits.
std::string FormatDataValue(double value, bool varying);
// The ASME III class item: "1", "2" or "3", else "not given" (a class not yet chosen).
std::string AsmeClassText(int asme3_class);
// The density suggestions of the cladding (true) or insulation list in the density unit:
// "169.18 (Aluminium)".
std::vector<std::string> DensitySuggestions(bool cladding, const std::string& density_unit);
// The end of the pipe that comes first along its branch from the branch's start (the pipe's start
// point when its branch cannot be walked to it; -1 for a pipe not in use).
int PipeEntryPoint(const vormdoc::TDoc& doc, int pipe);

class CDataWnd : public QDockWidget {
 public:
  enum GroupIndex { kSubstructure, kPoint, kPipe, kBranch };

  explicit CDataWnd(CMainFrame* frame);

  // BuildGrid, then RefreshValues.
  void Update();
  // Empties the grid and builds it for the job: nothing without one.
  void BuildGrid();
  // Writes the current values into the items.
  void RefreshValues();
  // A value the user changed: the pipe or branch data edit of its key, then the view rebuilt.
  void OnPropertyChanged(CPropertyItem* item);

  CPropertyGrid* Grid() const { return grid_; }
  // Nullptr before the grid is built.
  CPropertyItem* Group(GroupIndex g) const { return groups_[g]; }

 private:
  void ShowGroupCaptions();
  void ShowPointValues(const vormdoc::TDoc& doc);
  void ShowPipeValues(const vormdoc::TDoc& doc);
  void ShowBranchValues(const vormdoc::TDoc& doc);
  void FillSizeLists(const vormdoc::TDoc& doc);
  void SetItemValue(CPropertyItem* group, int index, const std::string& text);

  CMainFrame* frame_;
  CPropertyGrid* grid_;
  CPropertyItem* groups_[4] = {nullptr, nullptr, nullptr, nullptr};
  CPropertyItem* nominal_ = nullptr;
  CPropertyItem* schedule_ = nullptr;
  CPropertyItem* rating_ = nullptr;
  CPropertyItem* material_ = nullptr;
  int design_code_ = 0;
  vormdoc::TCurrentState state_;
  vormdoc::TBranchEndLabel label_;
  vormdoc::TVormPoint point_;
  vormdoc::TPipe pipe_;
  vormdoc::CPipeData pipe_data_;
  vormdoc::CBranch branch_;
  vormdoc::CBranchData branch_data_;
  std::string material_name_;
};

class CDisplayOptionsWnd : public QDockWidget {
 public:
  enum GroupIndex { kText, kGeneral, kCentreLine, kView3D };

  explicit CDisplayOptionsWnd(CMainFrame* frame);

  void Update();
  // The title names the settings in effect: model view or colour coding.
  void BuildGrid();
  void RefreshValues();
  // A pick stores the setting, saves both settings blocks and rebuilds the view.
  void OnPropertyChanged(CPropertyItem* item);

  CPropertyGrid* Grid() const { return grid_; }
  CPropertyItem* Group(GroupIndex g) const { return groups_[g]; }
  // The vertical pixels per inch the font item's size is converted with (tests set it).
  void SetDpiY(int dpi) { dpi_y_ = dpi; }

 protected:
  // A change of the system fonts gives the grid the menu font again.
  bool event(QEvent* event) override;

 private:
  int DpiY() const;
  void SetGridFont();

  CMainFrame* frame_;
  CPropertyGrid* grid_ = nullptr;
  CPropertyItem* groups_[4] = {nullptr, nullptr, nullptr, nullptr};
  int dpi_y_ = 0;
};

}  // namespace vormshell
