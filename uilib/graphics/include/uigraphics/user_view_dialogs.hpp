// "User-defined Views" (the list of named view directions with New, Edit and Delete; OK stores
// them, Cancel drops every change) and "User View" (one view's name and angles).
#pragma once
#include "uigraphics/user_views.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {

class CUserViewsDlg : public CTableDialog {
 public:
  CUserViewsDlg(QWidget* parent, std::string subkey);
  UserViewList& Views() { return views_; }
  // How New and Edit run the single-view dialog; the default runs it modally. Tests replace it.
  using EditRunner = std::function<int(class CEditUserViewDlg&)>;
  void SetEditRunner(EditRunner f) { run_edit_ = std::move(f); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillList();
  int GetSelectedIndex();
  void OnNew();
  void OnEdit();
  void OnDelete();
  void OnSelChange();
  int RunEdit(CEditUserViewDlg& dlg);

  std::string subkey_;
  UserViewList views_;
  EditRunner run_edit_;
};

class CEditUserViewDlg : public CTableDialog {
 public:
  CEditUserViewDlg(QWidget* parent, UserView& view, const UserViewList& list);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  UserView& view_;
  const UserViewList& list_;
};

// The user views dialog of the program's subkey; its result code.
int ShowUserViewsDialog(QWidget* parent, const std::string& subkey);

}  // namespace uilib
