// The BS 806 code compliance dialog (standard analysis and the occasional loading list) and the
// occasional loading dialog of one combination, with their rules as pure functions.
#pragma once
#include <string>
#include <vector>

#include "codedlg/b31_records.hpp"
#include "codedlg/code_dlg.hpp"
#include "codedlg/combination_list.hpp"
#include "vormdoc/blocks.hpp"

namespace codedlg {

// The list items of a combination: "S:" sustained, "F:" factor (above 0), then "D:" or "O:" per
// load; and the item height in line heights, ((n - 1) / 4 + 2).
std::vector<std::string> BS806OccasionalItems(const vormdoc::TBS806Occasional& c);
int BS806ItemLines(int items);
// The list item of combination `index`: rows of four items.
CombinationItem BS806ListItem(const vormdoc::TBS806Occasional& c, int index);
// Whether the dialog offers occasional loading: never for the 1975 edition, else with dynamic
// cases or an occasional loadcase.
bool BS806OffersOccasional(int year, bool dynamic_cases, const std::vector<vormdoc::CLoadcase>& loadcases);
// A hot stress list name: every loadcase of the name must be hot stress (each counted in `hot`)
// or operational; false at another type (message 24).
bool BS806HotStressAccepted(const std::string& name, const std::vector<vormdoc::CLoadcase>& loadcases, int& hot);
// The index of the first name that repeats an earlier one (message 25); -1 when none does.
int FirstRepeatedName(const std::vector<std::string>& names);
// The "Dyn " load text of a dynamic case.
bool IsDynamicLoad(const std::string& load);

class CBS806Dlg : public CCodeDlg {
 public:
  static constexpr int kSustained = 1121, kNidw = 1116, kMaxRange = 1118, kHotStress = 1117;
  static constexpr int kSectionalised = 1119, kList = 1112, kAdd = 1056, kEdit = 1106, kDelete = 1004;
  static constexpr int kSeparator = 1427;
  explicit CBS806Dlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;

  SCodeGrid& GridById(int id);
  const vormdoc::TBS806Table& Table() const { return table_; }
  bool OffersOccasional() const { return offers_occasional_; }
  CombinationList& ListDelegate() { return *delegate_; }
  void OnAdd();
  void OnEdit();
  void OnDelete();
  // The occasional combinations closed up and listed again.
  void RefreshOccasionalList();

 private:
  void OnGridDropList(int id, int column, int row, std::vector<uilib::DropItem>& list);
  void OnGridCellChanged(int id);
  void UpdateButtons();

  SCodeGrid* sustained_;
  SCodeGrid* nidw_;
  SCodeGrid* max_range_;
  SCodeGrid* hot_stress_;
  vormdoc::TBS806Table table_;
  bool offers_occasional_ = false;
  CombinationList* delegate_ = nullptr;
};

class CBS806OccasionalDlg : public CCodeDlg {
 public:
  static constexpr int kSustained = 1115, kFactor = 1124, kStatic = 1126, kDynamic = 1125;
  CBS806OccasionalDlg(QWidget* parent, int index, vormdoc::TBS806Occasional& row);
  bool OnInitDialog() override;
  void OnOK() override;
  SCodeGrid& GridById(int id);

 private:
  void OnGridDropList(int id, int row, std::vector<uilib::DropItem>& list);

  int index_;
  vormdoc::TBS806Occasional& row_;
  SCodeGrid* sustained_;
  SCodeGrid* factor_;
  SCodeGrid* static_;
  SCodeGrid* dynamic_;
};

}  // namespace codedlg
