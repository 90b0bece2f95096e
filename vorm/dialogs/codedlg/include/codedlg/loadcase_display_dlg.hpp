// The per-loadcase data of the piping (temperatures, pressure, allowable stresses, weight
// factors, design strain) in a grid with one row per static loadcase, and the ambient
// temperature. The last new-job wizard page, and a modeless window that applies every change
// at once.
#pragma once
#include <string>
#include <vector>

#include "editops/loadcase_data_ops.hpp"
#include "grid/sgrid.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/load_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace codedlg {

// The items shown by design code, in display order (EN 13480 with fc and fcr, BS 7159 with the
// design strain).
std::vector<int> LoadcaseDataItems(int design_code);
// The long names of the items in display order, or their column headings with the job's units.
std::vector<std::string> LoadcaseDataItemNames(bool headings);
std::string LoadcaseDataHeading(int item);
// Which allowable the "Allowable" column holds for each loadcase, for the design codes whose
// checks read it by loadcase type: "SA, the expansion stress range allowable" for the thermal
// loadcases and "Sh, the hot allowable" for the sustained, occasional and operating ones, each
// with the names of the loadcases; for EN 13480 what the Allowable, fc and fcr columns hold (f,
// the design stress at the loadcase's temperature; f at the minimum metal temperature; the creep
// design stress) and for which loadcases; empty for other codes.
std::string AllowableNote(int design_code, const std::vector<vormdoc::CLoadcase>& loadcases);
// What the window edits: the branches of the group being edited, or the current branch alone
// (with the road to every branch at once when the job has more), or the data the next branch
// drawn takes when there is no current branch.
std::string LoadcaseDataScopeNote();

class CLoadcaseDisplayDlg : public vormshell::TNewJobDialog, public modeldlgs::CModeless {
 public:
  static constexpr int kAmbientLabel = 1530, kAmbient = 1070, kGrid = 1265, kAllowableNote = 1531,
                       kScopeNote = 1532;
  static constexpr int kMaxRowsShown = 14;
  CLoadcaseDisplayDlg(QWidget* parent, bool wizard);
  bool OnInitDialog() override;
  void OnOK() override;
  void Refresh() override;

  uilib::SGrid& Grid() { return *grid_; }
  const std::vector<int>& Items() const { return items_; }
  bool IsModeless() const { return HasOwnerSlot(); }
  // The grid read into a record (items not shown not given); with `required`, an empty cell of
  // the Pressure column onwards (fcr excepted) gives message 243 and false; with `numbers`, a
  // cell whose text is not a number gives a message naming it and false. The failing cell is
  // selected.
  bool ReadGrid(vormdoc::CLoadcaseData& out, bool required, bool numbers);
  // "<column heading> of loadcase <name>", the heading on one line.
  std::string FieldName(int column, int row) const;
  // Stores the field's temperature (one undo step) when it differs from the job's; an empty
  // field gives message 242. On leaving the field, a field left as it was shown changes nothing
  // and asks nothing.
  bool ApplyAmbientTemperature(bool leaving_field);
  void OnCellChanged(int column, int row);
  void OnBackPressed();

 protected:
  void OnCancel() override;

 private:
  void SetUpGrid();
  void FillGrid(const vormdoc::CLoadcaseData& record);
  void SetTemperatureCell(int column, int row, const std::string& text);
  int ColumnOfItem(int item) const;

  uilib::SGrid* grid_;
  std::vector<vormdoc::CLoadcase> loadcases_;
  std::vector<int> items_;
  editops::LoadcaseDataVarying varying_{};
  bool group_ = false;
  std::string ambient_shown_;  // the field's text as Refresh wrote it
};

}  // namespace codedlg
