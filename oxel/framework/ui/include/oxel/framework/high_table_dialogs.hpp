// The high tables' dialogs: "Active High Table", which picks one of the tables the job can fill,
// and the common part of a table's set-up dialog, whose lists the families supply.
#pragma once
#include <string>
#include <vector>

#include "oxel/framework/high_table.hpp"
#include "oxel/framework/selection_dialogs.hpp"

namespace oxfw {

// Texts 1 to 4 of the results program's message catalogue (the set-up dialog's refusals).
std::string HighTableMessage(int number);

class CHighSelectorDlg : public uilib::CTableDialog {
 public:
  explicit CHighSelectorDlg(CHighManager& manager, QWidget* parent = nullptr);
  const std::vector<int>& numbers() const { return numbers_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CHighManager& manager_;
  std::vector<int> numbers_;
};

class CHighTableDlg : public CCheckListDialog {
 public:
  explicit CHighTableDlg(CHighTable& table, QWidget* parent = nullptr);
  virtual void GetCategories(std::vector<std::string>& names) = 0;
  virtual void GetSearchFields(std::vector<std::string>& names) = 0;
  // The family's options, after "Rank Numbers" and "Scaled X Marks".
  virtual void GetOptions(std::vector<std::string>& names) = 0;
  virtual void GetCaseNames(std::vector<std::string>& names) = 0;
  // The ticks of the family's options (list positions 2 and up) from and to the table; false
  // from SaveOptions keeps the dialog open.
  virtual void LoadOptions() = 0;
  virtual bool SaveOptions() = 0;
  virtual std::string GetTitle() = 0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  CHighTable& table_;
};

}  // namespace oxfw
