// The main frame's small dialogs: "Select" (one text of a list; the stepping mode uses it),
// "Move To Branch", "Branches Displayed" and "Vertical Direction". The branch dialogs work on the
// results model and its flags in the data model.
#pragma once
#include <string>
#include <vector>

#include "uiwidgets/dialog.hpp"

class QTreeWidget;

namespace oxfw {
class CCheckList;
}

namespace oxel {

class CSelectDlg : public uilib::CTableDialog {
 public:
  CSelectDlg(QWidget* parent, std::string caption, std::string prompt, const std::vector<std::string>& choices,
             std::string& result);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string caption_, prompt_;
  const std::vector<std::string>& choices_;
  std::string& result_;
};

// The whole number at the start of a text (after blanks, with a sign), -1 when it has none.
int LeadingInteger(const std::string& text);

class CMoveToBranchDlg : public uilib::CTableDialog {
 public:
  explicit CMoveToBranchDlg(QWidget* parent = nullptr);
  QTreeWidget* Rows() const { return rows_; }
  void OnNumberChanged();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QTreeWidget* rows_;
};

// The entry text of branch `index` (from 0): "3:  A10 to B20".
std::string BranchEntryText(int index, const std::string& label1, const std::string& label2);
// Applies the ticks to BranchShown and LabelOnHiddenBranch: a label is on a hidden branch unless
// its text is an end label of a shown branch.
void ApplyBranchesShown(const std::vector<bool>& ticked);

class CBranchesDisplayedDlg : public uilib::CTableDialog {
 public:
  explicit CBranchesDisplayedDlg(QWidget* parent = nullptr);
  oxfw::CCheckList& Branches() const { return *list_; }
  void OnAll();
  void OnNone();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  oxfw::CCheckList* list_;
};

// 0 X, 1 Y, 2 Z.
// The width a window needs for its caption in the title bar, with the bar's icon and buttons.
int CaptionWidth(const QWidget& window);

// "Vertical Direction": at least as wide as its caption needs.
class CVerticalDlg : public uilib::CTableDialog {
 public:
  CVerticalDlg(QWidget* parent, int& index);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int& index_;
};

}  // namespace oxel
