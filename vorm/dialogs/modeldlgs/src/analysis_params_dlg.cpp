#include "modeldlgs/analysis_params_dlg.hpp"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

#include "editops/editops.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/undo.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormbase/message_catalogue.hpp"

namespace modeldlgs {

using uilib::Kind;

std::vector<std::string> CommentLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = uilib::Trimmed(line);
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool CommentsAccepted(const std::vector<std::string>& lines) {
  return lines.size() <= 5 &&
         std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.size() <= 71; });
}

bool IsValidModelName(const std::string& name) {
  return !name.empty() && name.find_first_of("<>:\"/\\|") == std::string::npos;
}

namespace {

const uilib::DialogTemplate& AnalysisParamsTemplate() {
  static const uilib::DialogTemplate t = [] {
    uilib::DialogTemplate d{11, "Analysis Parameters", {
        {1497, Kind::MainInstruction, "Model Analysis Parameters"},
        {TAnalysisParamsDlg::kModelName, Kind::Edit, "Model name:", 31},
        {TAnalysisParamsDlg::kCalculationId, Kind::Edit, "Calculation ID:", 16},
        {TAnalysisParamsDlg::kComments, Kind::MultiLineEdit, "Comments:"},
        {TAnalysisParamsDlg::kDesignCode, Kind::DropList, "Design code:"},
        {TAnalysisParamsDlg::kCodeYear, Kind::DropList, "Code year:"},
        {TAnalysisParamsDlg::kStatics, Kind::CheckBox, "Statics"},
        {TAnalysisParamsDlg::kDynamics, Kind::CheckBox, "Dynamics", 0, uilib::kSameRow},
        {TAnalysisParamsDlg::kAppendixH, Kind::CheckBox, "BS 806 Appendix H at tees"},
        {TAnalysisParamsDlg::kContents, Kind::CheckBox, "Include contents for fittings"},
        {-1, Kind::Static, "Vertical:"},
        {TAnalysisParamsDlg::kAxisX, Kind::Radio, "X", 0, uilib::kGroupStart},
        {TAnalysisParamsDlg::kAxisY, Kind::Radio, "Y", 0, uilib::kSameRow},
        {TAnalysisParamsDlg::kAxisZ, Kind::Radio, "Z", 0, uilib::kSameRow},
        {TAnalysisParamsDlg::kOutputUnits, Kind::DropList, "Output units:"},
        {TAnalysisParamsDlg::kPoisson, Kind::FloatEdit, "Poisson's ratio:"}}};
    for (auto& b : vormshell::WizardPageButtons()) d.controls.push_back(b);
    return d;
  }();
  return t;
}

// The position of the text in the code's full edition list; -1 when it is not there.
int EditionIndex(int code, const std::string& text) {
  if (code <= 0 || code >= vormdoc::kDesignCodes || text.empty()) return -1;
  const auto editions = vormdoc::CDesignCode(code).GetEditions();
  const auto it = std::find(editions.begin(), editions.end(), text);
  return it == editions.end() ? -1 : static_cast<int>(it - editions.begin());
}

}  // namespace

TAnalysisParamsDlg::TAnalysisParamsDlg(QWidget* parent, bool wizard) : CNewJobDialog(AnalysisParamsTemplate(), parent, wizard, wizard) {
  SetHelpId(2);
  QObject::connect(Combo(kDesignCode), qOverload<int>(&QComboBox::activated), this, [this](int) { OnDesignCodeChange(); });
  QObject::connect(MultiLine(kComments), &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) OnCommentsChange();
  });
}

bool TAnalysisParamsDlg::OnInitDialog() {
  CNewJobDialog::OnInitDialog();
  HideBackButton();
  SetText(kModelName, editops::GetModelName());
  SetText(kCalculationId, editops::GetCalculationId());
  std::vector<std::string> lines = editops::GetComments();
  while (!lines.empty() && uilib::Trimmed(lines.back()).empty()) lines.pop_back();
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  filling_ = true;
  MultiLine(kComments)->setPlainText(QString::fromStdString(text));
  filling_ = false;
  accepted_comments_ = text;
  QComboBox* codes = Combo(kDesignCode);
  for (const auto& name : vormdoc::ListDesignCodeNames()) codes->addItem(QString::fromStdString(name));
  codes->setCurrentIndex(-1);
  const int code = editops::GetDesignCode();
  if (code > 0 && code < codes->count()) {
    codes->setCurrentIndex(code);
    const bool h = IsChecked(kAppendixH);
    OnDesignCodeChange();
    SetChecked(kAppendixH, h);
    const auto editions = vormdoc::CDesignCode(code).GetEditions();
    const int edition = editops::GetDesignCodeEdition();
    if (edition >= 0 && edition < static_cast<int>(editions.size()))
      Combo(kCodeYear)->setCurrentIndex(Combo(kCodeYear)->findText(QString::fromStdString(editions[edition])));
  }
  SetChecked(kStatics, editops::IsStaticsAnalysis());
  SetChecked(kDynamics, editops::IsDynamicsAnalysis());
  SetChecked(kAppendixH, editops::IsBS806AppendixHAtTees());
  SetChecked(kContents, editops::GetContentsForFittings());
  const double nu = editops::GetPoissonsRatio();
  if (nu > 0) FloatEdit(kPoisson)->SetValue(nu);
  QComboBox* units = Combo(kOutputUnits);
  for (const char* u : {"Metric (KG,M)", "S.I. (N,M)", "Imperial (LB,FT)"}) units->addItem(u);
  // A job without output units shows the user's last choice; it is stored with OK, so that
  // Cancel leaves the job as it was.
  int choice = editops::GetOutputUnits();
  if (choice < 0) {
    vormdoc::CVormReg reg("OutputUnits");
    choice = reg.GetInt("OutputUnits", 1);
  }
  units->setCurrentIndex(choice >= 0 && choice < 3 ? choice : -1);
  const std::string axis = editops::GetVerticalAxis();
  const char a = axis.empty() ? ' ' : axis[0];
  SetChecked(kAxisX, a == 'X');
  SetChecked(kAxisY, a == 'Y');
  SetChecked(kAxisZ, a == 'Z');
  return true;
}

void TAnalysisParamsDlg::OnDesignCodeChange() {
  QComboBox* years = Combo(kCodeYear);
  Enable(kCodeYear, true);
  years->clear();
  const int code = Combo(kDesignCode)->currentIndex();
  if (code > 0 && code < vormdoc::kDesignCodes) {
    for (const auto& e : vormdoc::CDesignCode(code).GetEditions())
      if (!e.empty()) years->addItem(QString::fromStdString(e));
  } else {
    Enable(kCodeYear, false);
  }
  years->setCurrentIndex(years->count() > 0 ? 0 : -1);
  // The Appendix H step is not part of this suite: a job whose code is chosen here (a new BS 806
  // job, say) leaves it out, and the engineer ticks it only for a run where it is available.
  SetChecked(kAppendixH, false);
}

void TAnalysisParamsDlg::OnCommentsChange() {
  QPlainTextEdit* box = MultiLine(kComments);
  const std::string text = box->toPlainText().toStdString();
  if (CommentsAccepted(CommentLines(text))) {
    accepted_comments_ = text;
    accepted_position_ = box->textCursor().selectionStart();
    return;
  }
  filling_ = true;
  box->setPlainText(QString::fromStdString(accepted_comments_));
  QTextCursor c = box->textCursor();
  c.setPosition(std::min<int>(accepted_position_, static_cast<int>(box->toPlainText().size())));
  box->setTextCursor(c);
  box->ensureCursorVisible();
  filling_ = false;
  uilib::WarningBeep();
}

void TAnalysisParamsDlg::OnOK() {
  const std::string name = GetText(kModelName).substr(0, 32);
  if (!IsValidModelName(name)) {
    vormshell::ShowCatalogueMessage(this, 76, "");
    Control(kModelName)->setFocus();
    return;
  }
  const std::string id = GetText(kCalculationId).substr(0, 17);
  if (id.empty()) {
    vormshell::ShowCatalogueMessage(this, 77, "");
    Control(kCalculationId)->setFocus();
    return;
  }
  const std::vector<std::string> comments = CommentLines(MultiLine(kComments)->toPlainText().toStdString());
  const int code = Combo(kDesignCode)->currentIndex();
  if (code < 0) {
    vormshell::ShowCatalogueMessage(this, 68, "");
    return;
  }
  const int edition = code == 0 ? -1 : EditionIndex(code, Combo(kCodeYear)->currentText().toStdString());
  if (!IsChecked(kStatics) && !IsChecked(kDynamics)) {
    vormshell::ShowCatalogueMessage(this, 69, "");
    return;
  }
  const int units = Combo(kOutputUnits)->currentIndex();
  if (units < 0) {
    vormshell::ShowCatalogueMessage(this, 70, "");
    return;
  }
  double nu = 0.0;
  const bool given = FloatEdit(kPoisson)->GetValue(nu, false);
  if (!given || !(nu > 0.0) || nu > 0.5) {
    vormshell::ShowCatalogueMessage(this, 71, "");
    return;
  }
  vormdoc::PushUndo("edit analysis parameters");
  editops::SetModelName(name);
  editops::SetCalculationId(id);
  editops::SetComments(comments);
  editops::SetDesignCodeAndEdition(vormdoc::ValidDesignCode(code), edition);
  editops::SetOutputUnits(units);
  editops::SetStaticsAnalysis(IsChecked(kStatics));
  const bool dynamics_before = editops::IsDynamicsAnalysis();
  editops::SetDynamicsAnalysis(IsChecked(kDynamics));
  if (dynamics_before != IsChecked(kDynamics)) editops::SortLoadcases();
  editops::SetBS806AppendixHAtTees(IsChecked(kAppendixH));
  editops::SetContentsForFittings(IsChecked(kContents));
  editops::SetPoissonsRatio(nu);
  const std::string axis = IsChecked(kAxisX) ? "X" : IsChecked(kAxisY) ? "Y" : IsChecked(kAxisZ) ? "Z" : "";
  if (axis != editops::GetVerticalAxis().substr(0, 1)) editops::SetVerticalAxis(axis);
  EndDialog(uilib::kIdOk);
}

}  // namespace modeldlgs
