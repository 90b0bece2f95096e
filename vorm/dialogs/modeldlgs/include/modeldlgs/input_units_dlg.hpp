// The input units of the job: one drop-down list per kind of input value, filled from one
// table of unit texts with a mask of the kinds each serves. A new-job wizard page and the dialog
// of "Input units...", with buttons that pick a whole metric or imperial set.
#pragma once
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "vormbase/err_dialog.hpp"

namespace modeldlgs {

struct UnitEntry {
  const char* text;
  unsigned mask;  // 1 force, 2 length, 4 temperature, 8 pressure, 16 stress, 32 spring rate,
                  // 64 density, 128 moment, 256 flexibility
};
// The 34 unit texts in table order.
const std::vector<UnitEntry>& UnitTable();
// The masks of the 18 lists, in id order 501 to 518, and their quantity names in the notice.
const std::vector<unsigned>& UnitListMasks();
const std::vector<std::string>& UnitQuantityNames();
// The units a list of the mask offers, in table order.
std::vector<std::string> UnitsForMask(unsigned mask);
// The metric set (millimetres, newtons, bar, degrees Celsius: a new job's units without saved
// defaults) or the imperial set (inches, pounds, lb/in2, degrees Fahrenheit) of the 18 units.
editops::InputUnitSlots UnitSet(bool metric);
// The notice of changed units; empty when none changed.
std::string UnitsChangedNotice(const editops::InputUnitSlots& before, const editops::InputUnitSlots& after);

class TInputUnitsDlg : public vormshell::TNewJobDialog {
 public:
  static constexpr int kFirstList = 501, kLists = 18, kSetAsDefaults = 703;
  // Buttons that select the metric or the imperial set in the lists (nothing is stored).
  static constexpr int kMetricSet = 704, kImperialSet = 705;
  TInputUnitsDlg(QWidget* parent, bool wizard);
  bool OnInitDialog() override;
  void OnOK() override;
  void SelectUnits(const editops::InputUnitSlots& units);
  bool ReadUnits(editops::InputUnitSlots& units) const;
  void OnBackPressed();
  void OnSetAsDefaults();
};

}  // namespace modeldlgs
