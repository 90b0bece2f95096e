#include "oxel/framework/label_dialogs.hpp"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "oxel/framework/data.hpp"
#include "oxel/framework/label_kinds.hpp"
#include "results/results.hpp"
#include "uilib/text.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"

namespace oxfw {

namespace {

using uilib::Kind;

const uilib::DialogTemplate kSelectTemplate{145, "Select Label", {
    {1042, Kind::ComboEdit, "Label:", 0, uilib::kUpperCase},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const uilib::DialogTemplate kLabelsTemplate{146, "Labels Displayed", {
    {1044, Kind::CheckBox, "Hide all labels"},
    {-1, Kind::Static, "Filter by label type:"},
    {1002, Kind::Placeholder},
    {-1, Kind::Static, "Display labels:"},
    {1001, Kind::Placeholder},
    {1003, Kind::Button, "All"},
    {1004, Kind::Button, "None", 0, uilib::kInline},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const uilib::DialogTemplate kUserLabelTemplate{150, "User label", {
    {1058, Kind::Edit},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const uilib::DialogTemplate kEditUserLabelsTemplate{151, "Edit User Labels", {
    {-1, Kind::Static, "User labels:"},
    {1001, Kind::ListBox},
    {1058, Kind::Button, "Edit", 0, uilib::kDisabled},
    {1027, Kind::Button, "Delete", 0, uilib::kInline | uilib::kDisabled},
    {uilib::kIdOk, Kind::DialogButton, "Close", 0, uilib::kDefault}}};

template <class T>
T& At(std::vector<T>& v, int i) {
  return v[static_cast<std::size_t>(i)];
}

void SetFlag(std::vector<bool>& v, std::size_t i, bool on) {
  if (i < v.size()) v[i] = on;
}

bool Flag(const std::vector<bool>& v, std::size_t i, bool fallback) { return i < v.size() ? v[i] : fallback; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// CLabelDlg

CLabelDlg::CLabelDlg(QWidget* parent, std::string& result) : CTableDialog(kSelectTemplate, parent), result_(result) {
  QComboBox* combo = Combo(1042);
  combo->setInsertPolicy(QComboBox::NoInsert);
}

bool CLabelDlg::OnInitDialog() {
  QComboBox* combo = Combo(1042);
  combo->clear();
  std::vector<std::string> texts;
  for (const results::ResultLabel& l : oxfw::Data::Job.GetResultModel().labels)
    texts.push_back(QString::fromStdString(uilib::Trimmed(l.text)).toUpper().toStdString());
  std::sort(texts.begin(), texts.end());
  for (const std::string& t : texts) combo->addItem(QString::fromStdString(t));
  combo->setCurrentIndex(-1);
  combo->setEditText("");
  combo->setFocus();
  return false;
}

void CLabelDlg::OnOK() {
  const std::string typed = uilib::Trimmed(Combo(1042)->currentText().toStdString());
  if (typed.empty()) {
    uilib::WarningBeep();
    return;
  }
  // The job's label of the text as typed, else of that text in any case: the list shows the
  // labels in upper case, and the move looks for the label's own text.
  const auto& labels = oxfw::Data::Job.GetResultModel().labels;
  auto found = std::find_if(labels.begin(), labels.end(),
                            [&](const results::ResultLabel& l) { return uilib::Trimmed(l.text) == typed; });
  if (found == labels.end())
    found = std::find_if(labels.begin(), labels.end(), [&](const results::ResultLabel& l) {
      return uilib::ToUpper(uilib::Trimmed(l.text)) == uilib::ToUpper(typed);
    });
  if (found == labels.end()) {
    plat::Ui().MessageBox(this, "The job has no label \"" + typed + "\". Choose one of the labels in the list.",
                          windowTitle().toStdString(), plat::MB_OK | plat::MB_ICONWARNING);
    if (QLineEdit* edit = Combo(1042)->lineEdit()) {
      edit->setFocus();
      edit->selectAll();
    }
    return;
  }
  result_ = uilib::Trimmed(found->text);
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CLabelsDlg

CLabelsDlg::CLabelsDlg(QWidget* parent)
    : CTableDialog(kLabelsTemplate, parent), categories_(new CCheckList), labels_(new CCheckList) {
  categories_->setFont(font());
  labels_->setFont(font());
  Attach(1002, categories_);
  Attach(1001, labels_);
  categories_->SetCheckChanged([this] { OnCategoryChanged(); });
  MapCommand(1003, &CLabelsDlg::OnAll);
  MapCommand(1004, &CLabelsDlg::OnNone);
}

bool CLabelsDlg::OnInitDialog() {
  initialising_ = true;
  SetChecked(1044, Data::LabelsHidden);
  categories_->clear();
  for (int c = 0; c < kLabelCategories; ++c) {
    categories_->AddItem(LabelCategoryText(c), LabelCategoryColour(c));
    categories_->SetCheck(c, Flag(Data::LabelCategoryShown, static_cast<std::size_t>(c), true) ? 1 : 0);
  }
  items_.clear();
  const auto& labels = oxfw::Data::Job.GetResultModel().labels;
  for (std::size_t i = 0; i < labels.size(); ++i)
    items_.push_back({uilib::Trimmed(labels[i].text), ResultLabelKind(static_cast<int>(i)), Flag(Data::LabelShown, i, true), false, -1});
  for (std::size_t j = 0; j < Data::UserLabels.size(); ++j)
    items_.push_back({Data::UserLabels[j].text, kUserLabelKind, Data::UserLabels[j].shown, false, static_cast<int>(j)});
  for (std::size_t j = 0; j < Data::HighRankLabels.size(); ++j)
    items_.push_back({Data::HighRankLabels[j].text, kRankLabelKind, Data::HighRankLabels[j].shown, false, static_cast<int>(j)});
  std::stable_sort(items_.begin(), items_.end(), [](const LabelItem& a, const LabelItem& b) { return a.text < b.text; });
  labels_->clear();
  for (const LabelItem& item : items_) {
    const int row = labels_->AddItem(item.text, LabelKindColour(item.kind));
    labels_->SetCheck(row, item.shown ? 1 : 0);
  }
  ApplyFilter();
  initialising_ = false;
  return true;
}

void CLabelsDlg::ApplyFilter() {
  for (int i = 0; i < labels_->count() && i < static_cast<int>(items_.size()); ++i) {
    const int state = labels_->GetCheck(i);
    if (state == 0 || state == 1) At(items_, i).shown = state == 1;
  }
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    LabelItem& item = At(items_, i);
    const bool checked = categories_->GetCheck(LabelCategoryOf(item.kind)) == 1;
    item.filtered = !checked;
    labels_->SetCheck(i, checked ? (item.shown ? 1 : 0) : 2);
  }
  labels_->viewport()->update();
}

void CLabelsDlg::OnCategoryChanged() {
  if (!initialising_) ApplyFilter();
}

void CLabelsDlg::OnAll() { CheckAll(*labels_, true); }
void CLabelsDlg::OnNone() { CheckAll(*labels_, false); }

void CLabelsDlg::OnOK() {
  ApplyFilter();
  Data::LabelCategoryShown.resize(std::max<std::size_t>(Data::LabelCategoryShown.size(), kLabelCategories), true);
  for (int c = 0; c < kLabelCategories; ++c) Data::LabelCategoryShown[static_cast<std::size_t>(c)] = categories_->GetCheck(c) == 1;
  const auto& labels = oxfw::Data::Job.GetResultModel().labels;
  for (const LabelItem& item : items_) {
    if (item.kind == kUserLabelKind || item.kind == kRankLabelKind) {
      auto& list = item.kind == kUserLabelKind ? Data::UserLabels : Data::HighRankLabels;
      if (item.userIndex >= 0 && item.userIndex < static_cast<int>(list.size())) {
        At(list, item.userIndex).shown = item.shown;
        At(list, item.userIndex).filtered = item.filtered;
      }
      continue;
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (uilib::Trimmed(labels[i].text) == item.text) {
        SetFlag(Data::LabelShown, i, item.shown);
        SetFlag(Data::LabelFiltered, i, item.filtered);
        break;
      }
  }
  Data::LabelsHidden = IsChecked(1044);
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CEditUserLabelsDlg

CEditUserLabelsDlg::CEditUserLabelsDlg(QWidget* parent) : CTableDialog(kEditUserLabelsTemplate, parent) {
  editLabel = [this](std::string& text) {
    CUserLabelDlg dlg(this, text);
    return dlg.DoModal() == uilib::kIdOk;
  };
  MapCommand(1058, &CEditUserLabelsDlg::OnEdit);
  MapCommand(1027, &CEditUserLabelsDlg::OnDelete);
  QListWidget* list = List(1001);
  QObject::connect(list, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

bool CEditUserLabelsDlg::OnInitDialog() {
  Refill();
  return true;
}

void CEditUserLabelsDlg::Refill() {
  QListWidget* list = List(1001);
  list->clear();
  for (const ExtraLabel& l : Data::UserLabels) list->addItem(QString::fromStdString(l.text));
  OnSelectionChanged();
}

void CEditUserLabelsDlg::OnSelectionChanged() {
  const bool any = !List(1001)->selectedItems().isEmpty();
  Enable(1058, any);
  Enable(1027, any);
}

namespace {

int SelectedRow(QListWidget* list) {
  const auto selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.front());
}

}  // namespace

void CEditUserLabelsDlg::OnEdit() {
  const int row = SelectedRow(List(1001));
  if (row < 0 || row >= static_cast<int>(Data::UserLabels.size())) return;
  if (editLabel && editLabel(At(Data::UserLabels, row).text)) Refill();
}

void CEditUserLabelsDlg::OnDelete() {
  const int row = SelectedRow(List(1001));
  if (row < 0 || row >= static_cast<int>(Data::UserLabels.size())) return;
  Data::UserLabels.erase(Data::UserLabels.begin() + row);
  Refill();
}

// ---------------------------------------------------------------------------------------------
// CUserLabelDlg

CUserLabelDlg::CUserLabelDlg(QWidget* parent, std::string& text) : CTableDialog(kUserLabelTemplate, parent), text_(text) {}

bool CUserLabelDlg::OnInitDialog() {
  SetText(1058, text_);
  return true;
}

void CUserLabelDlg::OnOK() {
  text_ = uilib::Trimmed(GetText(1058));
  EndDialog(uilib::kIdOk);
}

}  // namespace oxfw
