#include "oxel/framework/high_table_dialogs.hpp"

#include <QListWidget>

#include "uiwidgets/controls.hpp"

namespace oxfw {

namespace {

using uilib::Kind;

constexpr int kSearchFields = 1021, kOptions = 1018, kEntryCount = 1016, kCategories = 1020;
constexpr int kCaseCaption = 1022, kCases = 1019, kCategoryText = 1095;

const uilib::DialogTemplate kSelectorTemplate{137, "Active High Table", {
    {-1, Kind::Group, "Available Tables"},
    {1001, Kind::ListBox},
    {-1, Kind::EndGroup},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const uilib::DialogTemplate kTableTemplate{138, "Pipe/Point High Table", {
    {kEntryCount, Kind::IntEdit, "Number of entries:"},
    {-1, Kind::Static, "Category:"},
    {kCategories, Kind::ListBox},
    {kCategoryText, Kind::Static, "Category static (hidden)"},
    {-1, Kind::Static, "Search field:"},
    {kSearchFields, Kind::ListBox},
    {-1, Kind::Static, "Options:"},
    {kOptions, Kind::Placeholder},
    {-1, Kind::NextColumn},
    {kCaseCaption, Kind::Static, "Loadcases:"},
    {kCases, Kind::Placeholder},
    {1003, Kind::Button, "All"},
    {1004, Kind::Button, "None", 0, uilib::kInline},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

void FillList(QListWidget* list, const std::vector<std::string>& names) {
  list->clear();
  for (const std::string& n : names) list->addItem(QString::fromStdString(n));
}

}  // namespace

std::string HighTableMessage(int number) {
  switch (number) {
    case 1: return "Please select a category.";
    case 2: return "Please select a search field.";
    case 3: return "Please enter the number of high table entries (maximum 1000).";
    case 4: return "Please select at least one loadcase/combination.";
    default: return {};
  }
}

// ---------------------------------------------------------------------------------------------
// CHighSelectorDlg

CHighSelectorDlg::CHighSelectorDlg(CHighManager& manager, QWidget* parent)
    : CTableDialog(kSelectorTemplate, parent), manager_(manager) {
  QObject::connect(List(1001), &QListWidget::itemDoubleClicked, this, [this] { SendCommand(uilib::kIdOk); });
}

bool CHighSelectorDlg::OnInitDialog() {
  QListWidget* list = List(1001);
  list->clear();
  numbers_.clear();
  for (const auto& [n, t] : manager_.tables())
    if (t->IsAvailable()) {
      numbers_.push_back(n);
      list->addItem(QString::fromStdString(t->GetName()));
    }
  return true;
}

void CHighSelectorDlg::OnOK() {
  const QListWidget* list = List(1001);
  const int row = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
  manager_.setActiveNumber(row >= 0 && row < static_cast<int>(numbers_.size()) ? numbers_[static_cast<std::size_t>(row)] : -1);
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CHighTableDlg

CHighTableDlg::CHighTableDlg(CHighTable& table, QWidget* parent) : CCheckListDialog(kTableTemplate, parent), table_(table) {
  AttachCheckList(kOptions);
  AttachCheckList(kCases);
  MapCommand(1003, [this] { CheckAll(*CheckList(kCases), true); });
  MapCommand(1004, [this] { CheckAll(*CheckList(kCases), false); });
}

bool CHighTableDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(GetTitle()));
  std::string label = table_.GetCaseLabel();
  if (!label.empty() && label.back() != ':') label += ":";
  SetText(kCaseCaption, label);
  std::vector<std::string> names;
  GetCategories(names);
  FillList(List(kCategories), names);
  names.clear();
  GetSearchFields(names);
  FillList(List(kSearchFields), names);
  CCheckList& options = *CheckList(kOptions);
  options.clear();
  options.AddItem("Rank Numbers");
  options.AddItem("Scaled X Marks");
  names.clear();
  GetOptions(names);
  for (const std::string& n : names) options.AddItem(n);
  names.clear();
  GetCaseNames(names);
  if (names.empty()) names.push_back("* All *");
  FillCheckList(*CheckList(kCases), names, [this](int i) {
    return i < CHighTable::kCaseFlags && table_.caseFlags[static_cast<std::size_t>(i)];
  });
  QListWidget* categories = List(kCategories);
  categories->setCurrentRow(table_.category);
  List(kSearchFields)->setCurrentRow(table_.searchField);
  SetText(kEntryCount, std::to_string(table_.entryCount));
  if (categories->count() == 1) {
    Show(kCategories, false);
    Enable(kCategories, false);
    SetText(kCategoryText, categories->item(0)->text().toStdString());
    Show(kCategoryText, true);
  } else {
    Show(kCategoryText, false);
    Enable(kCategoryText, false);
  }
  if (List(kSearchFields)->count() == 1) Enable(kSearchFields, false);
  options.SetCheck(0, table_.rankNumbers ? 1 : 0);
  options.SetCheck(1, table_.scaledXMarks ? 1 : 0);
  LoadOptions();
  return true;
}

void CHighTableDlg::OnOK() {
  const auto selected = [this](int id) {
    const QListWidget* l = List(id);
    return l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
  };
  const int category = selected(kCategories);
  if (category < 0) {
    ShowMessage(HighTableMessage(1));
    return;
  }
  table_.category = category;
  const int field = selected(kSearchFields);
  if (field < 0) {
    ShowMessage(HighTableMessage(2));
    return;
  }
  table_.searchField = field;
  int count = 0;
  if (!Edit(kEntryCount)->GetInt(count) || count < 1 || count > CHighTable::kPositions) {
    ShowMessage(HighTableMessage(3));
    return;
  }
  table_.entryCount = count;
  const CCheckList& options = *CheckList(kOptions);
  table_.rankNumbers = options.GetCheck(0) == 1;
  table_.scaledXMarks = options.GetCheck(1) == 1;
  const CCheckList& cases = *CheckList(kCases);
  bool any = false;
  for (int i = 0; i < cases.count(); ++i) {
    const bool on = cases.GetCheck(i) == 1;
    if (i < CHighTable::kCaseFlags) table_.caseFlags[static_cast<std::size_t>(i)] = on;
    any = any || on;
  }
  if (!any) {
    ShowMessage(HighTableMessage(4));
    return;
  }
  if (SaveOptions()) EndDialog(uilib::kIdOk);
}

}  // namespace oxfw
