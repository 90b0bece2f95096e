// The EN 13480 combination dialog: the combinations listed as text summaries, one of them (the
// active one) edited at a time in a group of small grids, with Add, Delete, Apply and Reset.
#pragma once
#include "codedlg/code_dlg.hpp"
#include "codedlg/combination_list.hpp"
#include "codedlg/en13480_rules.hpp"

namespace codedlg {

// The list item of combination `index`: its text lines, height lines + 1.
CombinationItem EN13480ListItem(const vormdoc::TEN13480Data& c, int index);

class CEN13480Dlg : public CCodeDlg {
 public:
  static constexpr int kList = 1035, kAdd = 1056, kDelete = 1004, kApply = 1029, kReset = 1030;
  static constexpr int kPressureStrain = 1066, kFullSifs = 1067, kReduction = 1296;
  static constexpr int kListHeader = 1558, kHeading = 1302, kNote = 1297;
  static constexpr int kSustained = 1115, kThermal = 1293, kSupportMovement = 1294, kStaticOccasional = 1291;
  static constexpr int kScaleFactor = 1307, kAlternating = 1308, kDynamicOccasional = 1309;
  explicit CEN13480Dlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;

  SCodeGrid& GridById(int id);
  const vormdoc::TEN13480Block& Block() const { return block_; }
  int CurrentCombination() const { return current_; }
  bool IsModified() const { return modified_; }
  CombinationList& ListDelegate() { return *delegate_; }

  void OnAdd();
  void OnDelete();
  void OnApply();
  void OnReset();
  void OnSelectCombination();
  // The controls read into a combination.
  vormdoc::TEN13480Data ReadCombination() const;
  void UpdateModified();

 private:
  void OnGridDropList(int id, int column, std::vector<uilib::DropItem>& list);
  void EnableCombinationControls(bool on);
  void ShowCombination();
  void FillList(bool first);
  bool ConfirmSaveChanges();
  bool Validate(const vormdoc::TEN13480Data& c);

  vormdoc::TEN13480Block block_;
  int current_ = -1;
  bool modified_ = false;
  bool filling_ = false;
  CombinationList* delegate_ = nullptr;
  SCodeGrid* grids_[7];
};

}  // namespace codedlg
