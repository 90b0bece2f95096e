// Time-history load definitions (one grid row per definition) and the file management dialog
// that loads forcing functions in a batch from a folder.
#pragma once
#include <string>
#include <vector>

#include "dyndlgs/batch_loader.hpp"
#include "dyndlgs/dyn_grid.hpp"

namespace dyndlgs {

class CTimeHistoryLoadDlg : public CDynGridDlg {
 public:
  static constexpr int kRows = 1000;
  explicit CTimeHistoryLoadDlg(QWidget* parent);

  struct FunctionName {
    std::string name;
    bool pointwise = false;
    int number = -1;
  };
  const std::vector<FunctionName>& FunctionNames() const { return functions_; }
  const std::vector<std::string>& LabelNames() const { return labels_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& items) override;
  void OnCellChanged(int column, int row) override;

 private:
  std::vector<FunctionName> functions_;
  std::vector<std::string> labels_;
};

class CTimeHistoryManagementDlg : public modeldlgs::CVormDialog {
 public:
  enum : int {
    kTitle = 1497, kFolder = 1616, kBrowse = 1614, kSingleCsv = 1070, kLabelFiles = 1071, kAddDefinitions = 1617,
    kDeleteFunctions = 1618, kDeleteDefinitions = 1619, kExplain = 1524, kTest = 1615, kLoad = 1128
  };
  explicit CTimeHistoryManagementDlg(QWidget* parent);
  // The loader on the folder and form shown; true when the files are complete and correct.
  bool LoadFunctions(std::vector<std::string>& report);

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;

 private:
  vormdoc::TTimeHistoryImport Settings() const;
  void OnBrowse();
  void OnTest();
  void OnLoad();
  std::vector<LoadedFunction> loaded_;
};

}  // namespace dyndlgs
