// The families' dialogs on the framework's dialog bases, and their installation as the
// families' dialog hooks: the stress dialog over its combination list, the ranging dialog, the
// high-table set-up dialog over a family's lists, and the dialog of check lists (EN 13480, the
// BS806-style families, level A/B).
#pragma once
#include <string>
#include <vector>

#include "oxel/families/check_lists.hpp"
#include "oxel/families/ranging.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/families/stress_family.hpp"
#include "oxel/framework/high_table_dialogs.hpp"
#include "oxel/framework/selection_dialogs.hpp"

namespace oxfam {

// The stress dialog: item i of the combination list stands for case flag spec.caseOf[i].
class CFamilyStressDlg : public oxfw::CStressDlg {
 public:
  CFamilyStressDlg(oxfw::CStressParams& params, StressDialogSpec spec, QWidget* parent = nullptr);
  std::string GetTitle() override { return spec_.title; }
  void FillColumns() override;
  void GetCaseNames(std::vector<std::string>& names) override { names = spec_.caseNames; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  StressDialogSpec spec_;
};

class CFamilyRangingDlg : public oxfw::CRangingDlg {
 public:
  CFamilyRangingDlg(oxfw::CResParams& params, std::string title, std::vector<std::string> columns,
                    QWidget* parent = nullptr);
  std::string GetTitle() override { return title_; }
  void FillColumns() override;

 private:
  std::string title_;
  std::vector<std::string> columns_;
};

// The set-up dialog of a family's table; the family's one option is list item 2; case rows the
// family disables are greyed and cannot be ticked.
class CFamilyTableDlg : public oxfw::CHighTableDlg {
 public:
  CFamilyTableDlg(oxfw::CHighTable& table, TableDialogSpec spec, QWidget* parent = nullptr);
  void GetCategories(std::vector<std::string>& names) override { names = spec_.categories; }
  void GetSearchFields(std::vector<std::string>& names) override { names = spec_.searchFields; }
  void GetOptions(std::vector<std::string>& names) override { names = spec_.options; }
  void GetCaseNames(std::vector<std::string>& names) override { names = spec_.caseNames; }
  void LoadOptions() override;
  bool SaveOptions() override;
  std::string GetTitle() override { return spec_.title; }

 protected:
  bool OnInitDialog() override;

 private:
  TableDialogSpec spec_;
};

// One check list per CheckList, each under its caption with "All" and "None"; a disabled item
// is greyed. Control ids: list k is 2000 + 10 k, its buttons 2001 + 10 k and 2002 + 10 k.
class CCheckListsDlg : public oxfw::CCheckListDialog {
 public:
  CCheckListsDlg(const std::string& title, std::vector<oxfam::CheckList>& lists, QWidget* parent = nullptr);
  static int ListId(int k) { return 2000 + 10 * k; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::vector<oxfam::CheckList>& lists_;
};

// Installs the dialogs above (and the statics dialog) as the families' dialog hooks.
void InstallFamilyDialogs();

}  // namespace oxfam
