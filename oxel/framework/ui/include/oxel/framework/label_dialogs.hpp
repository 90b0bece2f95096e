// The label dialogs: "Select Label" (a label by its text), "Labels Displayed" (which labels and
// categories are drawn), "Edit User Labels" and "User label" (one user label's text). What they
// change lives in the data model.
#pragma once
#include <string>
#include <vector>

#include "oxel/framework/check_list.hpp"
#include "uiwidgets/dialog.hpp"

namespace oxfw {

class CLabelDlg : public uilib::CTableDialog {
 public:
  CLabelDlg(QWidget* parent, std::string& result);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string& result_;
};

// One row of the label list of "Labels Displayed".
struct LabelItem {
  std::string text;
  int kind = 0;
  bool shown = true;
  bool filtered = false;
  int userIndex = -1;  // in UserLabels (kind 4) or HighRankLabels (kind 5); -1 for results labels
};

class CLabelsDlg : public uilib::CTableDialog {
 public:
  explicit CLabelsDlg(QWidget* parent = nullptr);
  CCheckList& Categories() const { return *categories_; }
  CCheckList& Labels() const { return *labels_; }
  const std::vector<LabelItem>& items() const { return items_; }
  void ApplyFilter();
  void OnAll();
  void OnNone();
  void OnCategoryChanged();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CCheckList* categories_;
  CCheckList* labels_;
  bool initialising_ = false;
  std::vector<LabelItem> items_;
};

class CEditUserLabelsDlg : public uilib::CTableDialog {
 public:
  explicit CEditUserLabelsDlg(QWidget* parent = nullptr);
  void Refill();
  void OnSelectionChanged();
  void OnEdit();
  void OnDelete();
  // How the edit of one label runs (the "User label" dialog, modal); tests replace it.
  std::function<bool(std::string&)> editLabel;

 protected:
  bool OnInitDialog() override;
};

class CUserLabelDlg : public uilib::CTableDialog {
 public:
  CUserLabelDlg(QWidget* parent, std::string& text);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string& text_;
};

}  // namespace oxfw
