// The set-up dialogs of the result windows: which cases and which columns a window shows. Four
// bases cover every family: the statics dialog (used as it is), the stress dialog of the code
// combinations, the BS806 dialog and the stress-range dialog (columns only). And "Configure
// Results", the list of the open result windows.
#pragma once
#include <string>
#include <vector>

#include "oxel/framework/check_list.hpp"
#include "oxel/framework/result_manager.hpp"
#include "oxel/framework/result_set.hpp"
#include "uiwidgets/dialog.hpp"

namespace oxfw {

// A table dialog that gives its check lists its own font.
class CCheckListDialog : public uilib::CTableDialog {
 public:
  using CTableDialog::CTableDialog;
  CCheckList* CheckList(int id) const;

 protected:
  CCheckList* AttachCheckList(int id);
};

class CStaticsDlg : public CCheckListDialog {
 public:
  // flag1 is not used; includeTimeHistory and namesByQuantity choose the case names, and the
  // latter also allows the time column.
  CStaticsDlg(CResParams& params, std::string caption, bool flag1, bool includeTimeHistory, bool namesByQuantity,
              QWidget* parent = nullptr);
  void FillColumns();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CResParams& params_;
  std::string caption_;
  bool includeTimeHistory_, namesByQuantity_;
};

class CStressDlg : public CCheckListDialog {
 public:
  explicit CStressDlg(CStressParams& params, QWidget* parent = nullptr);
  virtual std::string GetTitle() = 0;
  // Adds the names of every column to list 1002, in column-number order.
  virtual void FillColumns() = 0;
  // The combination names; the B31 combinations unless a family has others.
  virtual void GetCaseNames(std::vector<std::string>& names);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  CStressParams& params_;
};

class CBase806Dlg : public CCheckListDialog {
 public:
  explicit CBase806Dlg(CResParams& params, QWidget* parent = nullptr);
  virtual void GetCaseNames(std::vector<std::string>& names) = 0;
  // The twelve BS806 columns.
  virtual void FillColumns();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  CResParams& params_;
};

class CRangingDlg : public CCheckListDialog {
 public:
  explicit CRangingDlg(CResParams& params, QWidget* parent = nullptr);
  virtual std::string GetTitle() = 0;
  // The family's columns from column 2 on: entry i stands for column i + 2.
  virtual void FillColumns() = 0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  CResParams& params_;
};

// "Configure Results": the open result windows, then the high-table window.
class CResSelectorDlg : public uilib::CTableDialog {
 public:
  explicit CResSelectorDlg(CResManager& manager, QWidget* parent = nullptr);
  void OnConfigure();

 protected:
  bool OnInitDialog() override;

 private:
  CResManager& manager_;
  std::vector<CResForm*> forms_;
  CHighTableForm* high_ = nullptr;
};

// Installs "Configure Results" and the "Active High Table" dialog as the framework's dialogs.
void InstallResultDialogs();

}  // namespace oxfw
