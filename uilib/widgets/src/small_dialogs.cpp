#include "uiwidgets/small_dialogs.hpp"

#include <QAbstractButton>
#include <QLineEdit>

#include "uilib/messages.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/password.hpp"

namespace uilib {
namespace {

const DialogTemplate kPasswordTemplate{
    2006,
    "Library Password",
    {
        {-1, Kind::Static, "This command requires the library password."},
        {CPasswordDlg::kPassword, Kind::Edit, "", 0, kFieldColumn},
        {-1, Kind::Static,
         "To modify the password, enter the existing password in the box above and the new password below:",
         0, kWrap, 48},
        {CPasswordDlg::kNewPassword, Kind::Edit, "New password:"},
        {CPasswordDlg::kConfirm, Kind::Edit, "Confirm:"},
        {CPasswordDlg::kContinue, Kind::DialogButton, "Continue", 0, kDefault},
        {kIdCancel, Kind::DialogButton, "Cancel"},
        {CPasswordDlg::kModify, Kind::DialogButton, "Modify"},
    }};

const DialogTemplate kAboutTemplate{2007,
                                    "About",
                                    {
                                        {CAboutDlg::kFirstLine, Kind::Static, "", 0, 0, 40},
                                        {CAboutDlg::kSecondLine, Kind::Static, ""},
                                        {-1, Kind::Separator},
                                        {kIdOk, Kind::DialogButton, "Close", 0, kDefault},
                                    }};

const DialogTemplate kQuestionTemplate{2010,
                                       "",
                                       {
                                           {CQuestionDlg::kInstruction, Kind::MainInstruction},
                                           {CQuestionDlg::kText, Kind::Static, "", 0, kWrap, 50},
                                           {CQuestionDlg::kAnswer1, Kind::DialogButton, "", 0, kDefault},
                                           {CQuestionDlg::kAnswer1 + 1, Kind::DialogButton},
                                           {CQuestionDlg::kAnswer1 + 2, Kind::DialogButton},
                                           {kIdCancel, Kind::DialogButton, "Cancel"},
                                       }};

DialogTemplate OptionsTemplate() {
  DialogTemplate t{2016, "", {}};
  t.controls.push_back({COptionsDlg::kInstruction, Kind::MainInstruction});
  t.controls.push_back({COptionsDlg::kText, Kind::Static, "", 0, kWrap, 50});
  for (int i = 0; i < COptionsDlg::kMaxOptions; ++i) {
    t.controls.push_back({COptionsDlg::kRadio1 + i, Kind::Radio, "", 0, kLabelColumn});
    t.controls.push_back({COptionsDlg::kDescription1 + i, Kind::Static, "", 0, kIndent | kWrap});
  }
  t.controls.push_back({COptionsDlg::kSeparator, Kind::Separator});
  t.controls.push_back({kIdOk, Kind::DialogButton, "OK", 0, kDefault});
  t.controls.push_back({kIdCancel, Kind::DialogButton, "Cancel"});
  return t;
}

// The library's numbered message over the dialog, titled with its caption.
void ShowLibraryMessage(CTableDialog& dlg, int number) { dlg.ShowMessage(GetLibraryMessage(number)); }

}  // namespace

// ---- CPasswordDlg ----

CPasswordDlg::CPasswordDlg(QWidget* parent) : CBaseDialog(kPasswordTemplate, parent) {
  MapCommand(kContinue, &CPasswordDlg::OnCheck);
  MapCommand(kModify, &CPasswordDlg::OnChangePassword);
}

bool CPasswordDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  for (int id : {kPassword, kNewPassword, kConfirm}) Edit(id)->setEchoMode(QLineEdit::Password);
  return true;
}

bool CPasswordDlg::CheckPassword() const { return CheckLibraryPassword(GetText(kPassword)); }

void CPasswordDlg::OnCheck() {
  if (!LibraryPasswordStored()) return OnFirstPassword();
  if (CheckPassword()) {
    EndDialog(plat::IDOK);
  } else {
    ShowLibraryMessage(*this, 12);
  }
}

void CPasswordDlg::OnFirstPassword() {
  const std::string entry = NormalisedPassword(GetText(kPassword));
  if (entry.empty()) {
    ShowLibraryMessage(*this, 17);
    return;
  }
  const int answer = plat::Ui().AskQuestion(this, GetLibraryMessage(18), {{plat::IDYES, "&Set Password"}},
                                            "No library password has been set", GetWindowString(this), true);
  if (answer != plat::IDYES) return;
  // A failed write has shown "Registry access failure"; the lock then stays closed.
  if (SetLibraryPassword(entry) == 0) EndDialog(plat::IDOK);
}

void CPasswordDlg::OnChangePassword() {
  // With no password stored, the new one is set once it is typed twice.
  if (LibraryPasswordStored() && !CheckPassword()) {
    ShowLibraryMessage(*this, 12);
    return;
  }
  const std::string fresh = NormalisedPassword(GetText(kNewPassword));
  const std::string confirm = NormalisedPassword(GetText(kConfirm));
  if (fresh.empty()) return;
  if (fresh != confirm) {
    ShowLibraryMessage(*this, 13);
    return;
  }
  // A failed write has shown "Registry access failure"; the password is then unchanged.
  if (SetLibraryPassword(fresh) == 0) ShowLibraryMessage(*this, 14);
}

// ---- CAboutDlg ----

CAboutDlg::CAboutDlg(QWidget* parent, std::string title, std::string line1, std::string line2)
    : CTableDialog(kAboutTemplate, parent),
      title_(std::move(title)),
      line1_(std::move(line1)),
      line2_(std::move(line2)) {}

bool CAboutDlg::OnInitDialog() {
  SetText(kFirstLine, line1_);
  SetText(kSecondLine, line2_);
  SetWindowString(this, title_);
  return true;
}

// ---- CQuestionDlg ----

CQuestionDlg::CQuestionDlg(QWidget* parent, std::string text, std::vector<Answer> answers, std::string caption,
                           std::string instruction, bool show_cancel)
    : CBaseDialog(kQuestionTemplate, parent),
      text_(std::move(text)),
      caption_(std::move(caption)),
      instruction_(std::move(instruction)),
      answers_(std::move(answers)),
      show_cancel_(show_cancel) {
  for (int i = 0; i < 3; ++i) MapCommand(kAnswer1 + i, [this, i] { Choose(i); });
}

bool CQuestionDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  Layout();
  return true;
}

void CQuestionDlg::Layout() {
  SetWindowString(this, caption_);
  SetText(kInstruction, instruction_);
  SetText(kText, text_);
  for (int i = 0; i < 3; ++i) {
    const bool used = static_cast<std::size_t>(i) < answers_.size();
    if (used) SetText(kAnswer1 + i, answers_[static_cast<std::size_t>(i)].caption);
    Enable(kAnswer1 + i, used);
    Show(kAnswer1 + i, used);
  }
  Enable(kIdCancel, show_cancel_);
  Show(kIdCancel, show_cancel_);
}

void CQuestionDlg::Choose(int position) {
  if (static_cast<std::size_t>(position) >= answers_.size()) return;
  result_ = answers_[static_cast<std::size_t>(position)].id;
  EndDialog(plat::IDOK);
}

void CQuestionDlg::OnCancel() {
  result_ = plat::IDCANCEL;
  EndDialog(plat::IDCANCEL);
}

int CQuestionDlg::RunModal() { return DoModal() != 0 ? result_ : plat::IDCANCEL; }

// ---- COptionsDlg ----

COptionsDlg::COptionsDlg(std::string text, std::vector<Answer> options, std::string caption, std::string instruction)
    : CBaseDialog(OptionsTemplate(), MainWindow()),
      text_(std::move(text)),
      caption_(std::move(caption)),
      instruction_(std::move(instruction)),
      options_(std::move(options)) {}

bool COptionsDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  Layout();
  return false;
}

void COptionsDlg::Layout() {
  SetWindowString(this, caption_);
  SetText(kInstruction, instruction_);
  SetText(kText, text_);
  for (int i = 0; i < kMaxOptions; ++i) {
    if (static_cast<std::size_t>(i) < options_.size()) {
      const std::vector<std::string> parts = SplitText(options_[static_cast<std::size_t>(i)].caption, '\n');
      SetText(kRadio1 + i, parts.size() > 0 ? parts[0] : std::string());
      SetText(kDescription1 + i, parts.size() > 1 ? parts[1] : std::string());
    } else {
      Enable(kRadio1 + i, false);
      Show(kRadio1 + i, false);
      Show(kDescription1 + i, false);
    }
  }
  SetChecked(kRadio1, true);
  Button(kRadio1)->setFocus(Qt::OtherFocusReason);
}

void COptionsDlg::OnOK() {
  result_ = plat::IDCANCEL;
  for (int i = 0; i < kMaxOptions && static_cast<std::size_t>(i) < options_.size(); ++i) {
    if (IsChecked(kRadio1 + i)) result_ = options_[static_cast<std::size_t>(i)].id;
  }
  EndDialog(plat::IDOK);
}

void COptionsDlg::OnCancel() {
  result_ = plat::IDCANCEL;
  EndDialog(plat::IDCANCEL);
}

int COptionsDlg::RunModal() { return DoModal() != 0 ? result_ : plat::IDCANCEL; }

}  // namespace uilib
