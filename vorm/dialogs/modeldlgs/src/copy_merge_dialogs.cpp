#include "modeldlgs/copy_merge_dialogs.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <algorithm>

#include "grid/sgrid.hpp"
#include "uilib/text.hpp"
#include "vormbase/message_catalogue.hpp"

namespace modeldlgs {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& BranchCopyTemplate() {
  static const uilib::DialogTemplate t = [] {
    uilib::DialogTemplate d{35, "Branch Copy", {
        {-1, Kind::Static, "New branch attaches at copy of:"},
        {TBranchCopyDlg::kStart, Kind::Radio, "", 0, uilib::kLabelColumn},
        {TBranchCopyDlg::kEnd, Kind::Radio, "", 0, uilib::kLabelColumn},
        {TBranchCopyDlg::kAttachTo, Kind::DropList, "On existing model, new branch attaches to:"},
        {TBranchCopyDlg::kNewLabel, Kind::LabelEdit, "New label: ", 8, uilib::kUpperCase}}};
    d.controls.push_back({uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault});
    d.controls.push_back({uilib::kIdCancel, Kind::DialogButton, "&Cancel"});
    d.controls.push_back({uilib::kIdHelp, Kind::DialogButton, "&Help"});
    return d;
  }();
  return t;
}

const uilib::DialogTemplate& MergeTemplate() {
  static const uilib::DialogTemplate t{339, "", {
      {CMergeDlg::kInstruction, Kind::MainInstruction, ""},
      {CMergeDlg::kLine1, Kind::Static, ""},
      {CMergeDlg::kLine2, Kind::Static, ""},
      {CMergeDlg::kGrid, Kind::Placeholder},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
      {CMergeDlg::kSet1, Kind::DialogButton, "Set 1"},
      {CMergeDlg::kSet2, Kind::DialogButton, "Set 2"}}};
  return t;
}

}  // namespace

// ---- TBranchCopyDlg

TBranchCopyDlg::TBranchCopyDlg(QWidget* parent) : CVormDialog(BranchCopyTemplate(), parent) { SetHelpId(73); }

bool TBranchCopyDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  std::string start, end;
  editops::GetCurrentBranchLabels(start, end);
  SetText(kStart, start);
  SetText(kEnd, end);
  SetChecked(kStart, true);
  std::vector<std::string> names = editops::GetLabelNames();
  std::sort(names.begin(), names.end());
  QComboBox* list = Combo(kAttachTo);
  for (const std::string& n : names) list->addItem(QString::fromStdString(n));
  list->setCurrentIndex(list->findText(QString::fromStdString(end), Qt::MatchFixedString | Qt::MatchCaseSensitive));
  return true;
}

void TBranchCopyDlg::OnOK() {
  choice_.new_label = GetText(kNewLabel);
  if (choice_.new_label.empty()) {
    vormshell::ShowCatalogueMessage(this, 64, "");
    return;
  }
  choice_.attach_at_start = IsChecked(kStart);
  choice_.attach_label = GetText(kAttachTo);
  if (choice_.attach_label.empty()) {
    vormshell::ShowCatalogueMessage(this, 120, "");
    return;
  }
  EndDialog(uilib::kIdOk);
}

// ---- CMergeDlg

CMergeDlg::CMergeDlg(QWidget* parent, const editops::TMergeData& request)
    : TErrDialog(MergeTemplate(), parent), request_(request), grid_(new uilib::SGrid) {
  MapCommand(kSet1, [this] {
    result_ = 1;
    EndDialog(uilib::kIdOk);
  });
  MapCommand(kSet2, [this] {
    result_ = 2;
    EndDialog(uilib::kIdOk);
  });
}

bool CMergeDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(request_.caption));
  SetText(kInstruction, request_.prompt);
  SetText(kLine1, request_.heading1);
  SetText(kLine2, request_.heading2);
  FillGrid();
  return true;
}

void CMergeDlg::FillGrid() {
  const QFontMetrics metrics(font());
  const auto width = [&](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); };
  int name_width = 180, width1 = 100, width2 = 100;
  std::vector<std::string> names;
  for (const auto& item : request_.items) {
    names.push_back(item.name);
    name_width = std::max(name_width, width(item.name));
    width1 = std::max(width1, width(item.value1));
    width2 = std::max(width2, width(item.value2));
  }
  // The first description is the row-heading column's.
  std::vector<uilib::ColumnDescription> columns(3);
  columns[1].heading = uilib::Utf8ToWide(request_.title1);
  columns[2].heading = uilib::Utf8ToWide(request_.title2);
  columns[1].width = width1;
  columns[2].width = width2;
  grid_->Setup(2, static_cast<int>(request_.items.size()), name_width, 45, names, columns);
  grid_->SetColumn(0, 0, 3, width1, 0);
  grid_->SetColumn(1, 0, 3, width2, 0);
  for (std::size_t r = 0; r < request_.items.size(); ++r) {
    grid_->SetCellText(0, static_cast<int>(r), request_.items[r].value1, false);
    grid_->SetCellText(1, static_cast<int>(r), request_.items[r].value2, false);
  }
  grid_->FitWindow();
}

int ChooseMergeDataDialog(const editops::TMergeData& request) {
  CMergeDlg dlg(editops::MainWindow(), request);
  dlg.DoModal();
  return dlg.Result();
}

}  // namespace modeldlgs
