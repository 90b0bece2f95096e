// The branch selection dialogs of the fixed substructure page: a group of the job to include,
// two labels to take the branches between, the branches whose data match ticked values, and the
// continuous piping lines. Only the lines dialog changes anything (the group it was given).
#pragma once
#include <string>
#include <vector>

#include "vormdoc/document.hpp"
#include "vormbase/err_dialog.hpp"

namespace vormgroups {

// "Select Group To Include" (dialog 29): on OK the index of the chosen group of the job.
class TSelectGroupDlg : public vormshell::TErrDialog {
 public:
  enum : int { kList = 201 };
  explicit TSelectGroupDlg(QWidget* parent);
  int result = -1;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

// "Select Between" (dialog 373): two label names.
class CSelectBetweenDlg : public vormshell::TErrDialog {
 public:
  enum : int { kInstruction = 1497, kFirst = 1585, kSecond = 1150 };
  CSelectBetweenDlg(QWidget* parent, std::string& first, std::string& second);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string& first_;
  std::string& second_;
};

// The data fields that "Select By Data" offers for a type of data (1462 pipe, 1072 branch,
// 1073 loadcase): (code, text) in the order shown.
struct DataField {
  int code;
  const char* text;
};
const std::vector<DataField>& DataFieldsOfType(int type);

// The branches in use whose data match one of the texts of the item (for items 0 to 6 in the
// loadcase column); `partial` tells whether a branch was left out because only some of its pipes
// match.
std::vector<int> SelectBranchesByData(const vormdoc::TDoc& doc, int code, int loadcase,
                                      const std::vector<std::string>& texts, bool& partial);

// "Select By Data" (dialog 227): on OK the matching branch indices in ascending order.
class CSelectDataDlg : public vormshell::TErrDialog {
 public:
  enum : int {
    kPipe = 1462, kBranch = 1072, kLoadcase = 1073, kField = 1463, kLoadcaseLabel = 1464, kLoadcaseList = 1197,
    kValues = 1198
  };
  explicit CSelectDataDlg(QWidget* parent);
  std::vector<int> result;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnTypeOfData();
  void OnDataField();
  void OnLoadcase();
  void FillValues();

  int code_ = 26;
  int loadcase_ = -1;
  std::vector<int> codes_;
};

// "Select Unique Lines" (dialog 359): one three-state row per line of the job; OK adds the
// branches of checked lines to the group and removes those of unchecked ones.
class CLinesDlg : public vormshell::TErrDialog {
 public:
  enum : int { kList = 1547 };
  CLinesDlg(QWidget* parent, vormdoc::TGroup& group);
  // The texts of the lines as built on opening ("k. <from> to <to>").
  const std::vector<std::string>& LineTexts() const { return texts_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnCheckChange(int row);

  vormdoc::TGroup& group_;
  std::vector<vormdoc::TDoc::BranchSet> lines_;
  std::vector<std::string> texts_;
  std::vector<bool> part_selected_;
  bool updating_ = false;
};

}  // namespace vormgroups
