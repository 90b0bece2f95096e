#include "oxel/families/family_dialogs.hpp"

#include <utility>

#include "uiwidgets/dialog.hpp"

namespace oxfam {

namespace {
using uilib::ControlSpec;
using uilib::Kind;

constexpr int kCases = 1001, kColumns = 1002, kShowFull = 1007, kTableOptions = 1018, kTableCases = 1019;

// EN 13480's three lists have their own template; the others are the case-and-column template.
uilib::DialogTemplate ListsTemplate(const std::string& title, const std::vector<CheckList>& lists) {
  std::vector<ControlSpec> c;
  for (std::size_t k = 0; k < lists.size(); ++k) {
    const int id = CCheckListsDlg::ListId(static_cast<int>(k));
    c.push_back({-1, Kind::Static, lists[k].caption});
    c.push_back({id, Kind::Placeholder});
    c.push_back({id + 1, Kind::Button, "All"});
    c.push_back({id + 2, Kind::Button, "None", 0, uilib::kInline});
  }
  c.push_back({-1, Kind::Separator});
  c.push_back({uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault});
  c.push_back({uilib::kIdCancel, Kind::DialogButton, "Cancel"});
  return {lists.size() == 3 ? 189 : 134, title, std::move(c)};
}
}  // namespace

// ---------------------------------------------------------------------------------------------

CFamilyStressDlg::CFamilyStressDlg(oxfw::CStressParams& params, StressDialogSpec spec, QWidget* parent)
    : CStressDlg(params, parent), spec_(std::move(spec)) {}

void CFamilyStressDlg::FillColumns() {
  for (const std::string& name : spec_.columnNames) CheckList(kColumns)->AddItem(name);
}

bool CFamilyStressDlg::OnInitDialog() {
  CStressDlg::OnInitDialog();
  oxfw::CCheckList& cases = *CheckList(kCases);
  for (int i = 0; i < cases.count() && i < static_cast<int>(spec_.caseOf.size()); ++i)
    cases.SetCheck(i, params_.IsCaseSelected(spec_.caseOf[static_cast<std::size_t>(i)]) ? 1 : 0);
  return true;
}

void CFamilyStressDlg::OnOK() {
  const oxfw::CCheckList& cases = *CheckList(kCases);
  const oxfw::CCheckList& columns = *CheckList(kColumns);
  std::vector<bool> caseMarks, columnMarks;
  for (int i = 0; i < cases.count(); ++i) caseMarks.push_back(cases.GetCheck(i) == 1);
  for (int i = 0; i < columns.count(); ++i) columnMarks.push_back(columns.GetCheck(i) == 1);
  ApplyStressSelection(params_, spec_, caseMarks, columnMarks, IsChecked(kShowFull));
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------

CFamilyRangingDlg::CFamilyRangingDlg(oxfw::CResParams& params, std::string title, std::vector<std::string> columns,
                                     QWidget* parent)
    : CRangingDlg(params, parent), title_(std::move(title)), columns_(std::move(columns)) {}

void CFamilyRangingDlg::FillColumns() {
  for (const std::string& name : columns_) CheckList(kCases)->AddItem(name);
}

// ---------------------------------------------------------------------------------------------

CFamilyTableDlg::CFamilyTableDlg(oxfw::CHighTable& table, TableDialogSpec spec, QWidget* parent)
    : CHighTableDlg(table, parent), spec_(std::move(spec)) {}

bool CFamilyTableDlg::OnInitDialog() {
  CHighTableDlg::OnInitDialog();
  oxfw::CCheckList& cases = *CheckList(kTableCases);
  for (int i = 0; i < cases.count() && i < static_cast<int>(spec_.caseEnabled.size()); ++i)
    if (!spec_.caseEnabled[static_cast<std::size_t>(i)]) cases.SetCheck(i, 2);
  return true;
}

void CFamilyTableDlg::LoadOptions() {
  if (spec_.option && !spec_.options.empty()) CheckList(kTableOptions)->SetCheck(2, *spec_.option ? 1 : 0);
}

bool CFamilyTableDlg::SaveOptions() {
  if (spec_.option && !spec_.options.empty()) *spec_.option = CheckList(kTableOptions)->GetCheck(2) == 1;
  return true;
}

// ---------------------------------------------------------------------------------------------

CCheckListsDlg::CCheckListsDlg(const std::string& title, std::vector<oxfam::CheckList>& lists, QWidget* parent)
    : CCheckListDialog(ListsTemplate(title, lists), parent), lists_(lists) {
  for (std::size_t k = 0; k < lists_.size(); ++k) {
    const int id = ListId(static_cast<int>(k));
    AttachCheckList(id);
    MapCommand(id + 1, [this, id] { oxfw::CheckAll(*CheckList(id), true); });
    MapCommand(id + 2, [this, id] { oxfw::CheckAll(*CheckList(id), false); });
  }
}

bool CCheckListsDlg::OnInitDialog() {
  for (std::size_t k = 0; k < lists_.size(); ++k) {
    const oxfam::CheckList& l = lists_[k];
    oxfw::CCheckList& list = *CheckList(ListId(static_cast<int>(k)));
    list.clear();
    for (std::size_t i = 0; i < l.items.size(); ++i) {
      const int row = list.AddItem(l.items[i]);
      list.SetCheck(row, !l.IsEnabled(i) ? 2 : l.IsMarked(i) ? 1 : 0);
    }
  }
  return true;
}

void CCheckListsDlg::OnOK() {
  for (std::size_t k = 0; k < lists_.size(); ++k) {
    const oxfw::CCheckList& list = *CheckList(ListId(static_cast<int>(k)));
    lists_[k].marks.assign(lists_[k].items.size(), false);
    for (int i = 0; i < list.count() && i < static_cast<int>(lists_[k].items.size()); ++i)
      lists_[k].marks[static_cast<std::size_t>(i)] = list.GetCheck(i) == 1;
  }
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------

void InstallFamilyDialogs() {
  SetStaticsDialog([](oxfw::CResParams& params, const StaticsDialogSpec& spec) {
    oxfw::CStaticsDlg dlg(params, spec.title, true, spec.includeTimeHistory, spec.namesByQuantity, uilib::MainWindow());
    return dlg.DoModal() == uilib::kIdOk;
  });
  SetStressDialog([](oxfw::CStressParams& params, const StressDialogSpec& spec) {
    CFamilyStressDlg dlg(params, spec, uilib::MainWindow());
    return dlg.DoModal() == uilib::kIdOk;
  });
  SetRangingDialog([](oxfw::CResParams& params, const std::string& title, const std::vector<std::string>& columns) {
    CFamilyRangingDlg dlg(params, title, columns, uilib::MainWindow());
    return dlg.DoModal() == uilib::kIdOk;
  });
  SetTableDialog([](oxfw::CHighTable& table, const TableDialogSpec& spec) {
    CFamilyTableDlg dlg(table, spec, uilib::MainWindow());
    return dlg.DoModal() == uilib::kIdOk;
  });
  SetCheckListsDialog([](const std::string& title, std::vector<CheckList>& lists) {
    CCheckListsDlg dlg(title, lists, uilib::MainWindow());
    return dlg.DoModal() == uilib::kIdOk;
  });
}

}  // namespace oxfam
