// The small dialogs of the library: the library password, the about box, the question with up
// to three answers and the choice of one of up to five options.
#pragma once
#include <string>
#include <vector>

#include "plat/ui_services.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {

// Guards the editing of the system component library: "Continue" ends the dialog with IDOK
// when the password is right; "Modify" changes the password (the dialog stays open).
class CPasswordDlg : public CBaseDialog {
 public:
  enum : int { kPassword = 3017, kNewPassword = 3018, kConfirm = 3019, kContinue = 3024, kModify = 3025 };
  explicit CPasswordDlg(QWidget* parent);
  bool CheckPassword() const;

 protected:
  bool OnInitDialog() override;
  void OnCheck();
  void OnChangePassword();

 private:
  // Continue while no password is stored: the entry becomes the library password once the
  // user confirms it.
  void OnFirstPassword();
};

// Program name, version and copyright, with a "Close" button.
class CAboutDlg : public CTableDialog {
 public:
  enum : int { kFirstLine = 3015, kSecondLine = 3008 };
  CAboutDlg(QWidget* parent, std::string title, std::string line1, std::string line2);

 protected:
  bool OnInitDialog() override;

 private:
  std::string title_, line1_, line2_;
};

using Answer = plat::QuestionButton;  // command id (or option value) and caption

// A question with a main instruction line, the text and up to three answer buttons; Cancel
// only when asked. The result is the command id of the answer chosen, 2 when cancelled.
class CQuestionDlg : public CBaseDialog {
 public:
  enum : int { kText = 3026, kInstruction = 3027, kAnswer1 = 3020 };
  CQuestionDlg(QWidget* parent, std::string text, std::vector<Answer> answers, std::string caption,
               std::string instruction, bool show_cancel);
  int Result() const { return result_; }
  int RunModal();

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void Layout();

 private:
  void Choose(int position);
  std::string text_, caption_, instruction_;
  std::vector<Answer> answers_;
  bool show_cancel_;
  int result_ = plat::IDCANCEL;
};

// One of up to five options, each a radio button with a description under it (an option's text
// is its caption, a line feed and its description). The result is the value of the option
// chosen on OK, 2 when cancelled. The empty option rows are left out, so the dialog is only as
// tall as its options.
class COptionsDlg : public CBaseDialog {
 public:
  enum : int { kText = 3026, kInstruction = 3027, kRadio1 = 3033, kDescription1 = 3015, kSeparator = 3048 };
  inline static constexpr int kMaxOptions = 5;
  // Opens at the application's main window.
  COptionsDlg(std::string text, std::vector<Answer> options, std::string caption, std::string instruction);
  int Result() const { return result_; }
  int RunModal();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void Layout();

 private:
  std::string text_, caption_, instruction_;
  std::vector<Answer> options_;
  int result_ = plat::IDCANCEL;
};

}  // namespace uilib
