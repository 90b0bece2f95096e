/*
 * Asks for the report title and the loadcases to examine in the support check. The ticks start
 * from the flags in setup_, or from a default choice when none is set, and the two buttons change
 * only the list. setup_ is written in OnOK alone, so Cancel leaves it as it was.
 */
#include "oxel/framework/support_check_dialog.hpp"

#include <algorithm>

#include "oxel/framework/data.hpp"

namespace oxfw {

namespace {

using uilib::Kind;

const uilib::DialogTemplate kTemplate{191, "Support Check", {
    {1030, Kind::Edit, "Report title:"},
    {-1, Kind::Static, "Loadcases:"},
    {1031, Kind::Placeholder},
    {1003, Kind::Button, "Select All"},
    {1004, Kind::Button, "Clear All", 0, uilib::kInline},
    {1061, Kind::Static, "Usually, only sustained and operational cases are required."},
    {-1, Kind::Separator},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

}  // namespace

CSupportCheckDlg::CSupportCheckDlg(SupportCheckSetup& setup, QWidget* parent)
    : CTableDialog(kTemplate, parent), cases_(new CCheckList), setup_(setup) {
  cases_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Puts the check list in the placeholder row 1031 of the template.
  Attach(1031, cases_);
  MapCommand(1003, [this] {
    for (int i = 0; i < cases_->count(); ++i) cases_->SetCheck(i, 1);
  });
  MapCommand(1004, [this] {
    for (int i = 0; i < cases_->count(); ++i) cases_->SetCheck(i, 0);
  });
}

CSupportCheckDlg::~CSupportCheckDlg() = default;  // the list and the edit go with the dialog

void CSupportCheckDlg::FillCaseList() {
  shown_ = setup_.flags;
  // none_of is also true for an empty vector, so both no flags and all flags false bring in the
  // uncombined loadcases as the default.
  if (std::none_of(shown_.begin(), shown_.end(), [](bool f) { return f; })) Data::GetUncombinedLoadcaseFlags(shown_);
  cases_->clear();
  const std::vector<std::string> names = Data::GetLoadcaseNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int row = cases_->AddItem(names[i]);
    // A loadcase beyond the end of the flags starts unticked.
    cases_->SetCheck(row, i < shown_.size() && shown_[i] ? 1 : 0);
  }
}

bool CSupportCheckDlg::OnInitDialog() {
  SetText(1030, setup_.title);
  FillCaseList();
  cases_->setFont(font());
  return true;
}

void CSupportCheckDlg::OnOK() {
  // Stops at the shorter of list and flags, so the flags keep their size: 5 rows with 3 flags
  // store rows 0 to 2.
  for (int i = 0; i < cases_->count() && i < static_cast<int>(setup_.flags.size()); ++i)
    setup_.flags[static_cast<std::size_t>(i)] = cases_->GetCheck(i) == 1;
  setup_.title = GetText(1030);
  EndDialog(uilib::kIdOk);
}

// True only when the dialog ends with OK.
bool RunSupportCheckDialog(SupportCheckSetup& setup) {
  CSupportCheckDlg dlg(setup, uilib::MainWindow());
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace oxfw
