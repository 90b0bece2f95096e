#include "codedlg/asme3_dialogs.hpp"

#include <QComboBox>
#include <QListWidget>
#include <algorithm>

#include "editops/editops.hpp"
#include "modeldlgs/small_records.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormbase/message_catalogue.hpp"

namespace codedlg {

using uilib::Kind;
using vormdoc::TAsme3Data;
using vormdoc::TClass1Line;
using vormdoc::TClass23Combination;

// ---- rules

const std::vector<std::string>& LoadsetTypeTexts() {
  static const std::vector<std::string> t{"W (Self-Weight)",           "M (Mechanical)",  "T (Thermal)",
                                          "D (Non-reversing Dynamic)", "Z (Null)",        "R (Reversing Dynamic)"};
  return t;
}

const std::vector<std::string>& LevelTexts() {
  static const std::vector<std::string> t{"Design", "Service Level A", "Service Level B", "Service Level C",
                                          "Service Level D"};
  return t;
}

int LoadsetTypeOf(const std::string& text) {
  const auto& t = LoadsetTypeTexts();
  const auto it = std::find(t.begin(), t.end(), text);
  return it == t.end() ? -1 : static_cast<int>(it - t.begin());
}

bool IsLoadsetInUse(const TClass1Line& line, int slot) {
  const int type = line.conditions[static_cast<std::size_t>(slot)];
  return type >= 0 && type <= 5 && !line.loadcases[static_cast<std::size_t>(slot)].empty();
}

int Asme3LoadsetCount(const TClass1Line& line) {
  int n = 0;
  for (int k = 0; k < 10; ++k) n += IsLoadsetInUse(line, k) ? 1 : 0;
  return n;
}

std::string Asme3LevelText(const TClass1Line& line) {
  if (line.level <= 0 || line.level > 4) return "Design";
  std::string text = "Service Level " + std::string(1, static_cast<char>('A' + line.level - 1)) + "    ";
  if (line.level <= 2) text += std::to_string(line.cycles) + " cyclic loadings";
  return text;
}

CombinationItem Asme3ListItem(const TClass1Line& line, int index) {
  CombinationItem item;
  item.title = "Combination " + std::to_string(index + 1);
  item.level = Asme3LevelText(line);
  std::vector<std::string> row;
  for (int k = 0; k < 10; ++k) {
    if (!IsLoadsetInUse(line, k)) continue;
    row.push_back(std::string(1, "WMTDZR"[line.conditions[static_cast<std::size_t>(k)]]) + ":" +
                  line.loadcases[static_cast<std::size_t>(k)].str());
    if (row.size() == 5) item.rows.push_back(std::move(row)), row.clear();
  }
  if (!row.empty()) item.rows.push_back(std::move(row));
  item.lines = Asme3ItemLines(Asme3LoadsetCount(line));
  return item;
}

int CheckSelfWeights(const TAsme3Data& data) {
  const int n = std::clamp<int>(data.class1_count, 0, 50);
  bool have = false;
  std::string name;
  for (int i = 0; i < n; ++i) {
    const TClass1Line& line = data.class1[static_cast<std::size_t>(i)];
    for (int k = 0; k < 10; ++k) {
      if (line.conditions[static_cast<std::size_t>(k)] != 0) continue;
      const std::string text = line.loadcases[static_cast<std::size_t>(k)].str();
      if (text.empty()) continue;
      if (!have) have = true, name = text;
      else if (text != name) return 6;
    }
  }
  return 0;
}

RowFault CheckClass23Row(TClass23Combination& c, const std::string& level_text) {
  if (c.sustained.empty() && c.occasional.empty() && c.thermal.empty() && c.support_movement.empty())
    return {7, 0, {}};
  c.service_level = -1;
  if (level_text.empty()) return {10, 5, {}};
  switch (level_text[0]) {
    case 'A':
      c.service_level = 0;
      if (!c.occasional.empty()) return {8, 1, {}};
      if (c.dynamic_occasional != 0) return {8, 2, {}};
      break;
    case 'B': c.service_level = 1; break;
    case 'C':
    case 'D':
      c.service_level = level_text[0] == 'C' ? 2 : 3;
      if (!c.thermal.empty()) return {9, 3, {}};
      break;
    default: return {10, 5, {}};
  }
  return {};
}

std::vector<std::string> LoadsetTypeItems(int level, const std::vector<std::string>& others) {
  const auto& t = LoadsetTypeTexts();
  const auto taken = [&](int type) { return std::find(others.begin(), others.end(), t[type]) != others.end(); };
  std::vector<std::string> items;
  const bool a_or_b = level == 1 || level == 2;
  if (level != 1 && !taken(0)) items.push_back(t[0]);
  items.push_back(t[1]);
  if (a_or_b) {
    items.push_back(t[2]);
    items.push_back(t[3]);
    items.push_back(t[5]);
    if (!taken(4)) items.push_back(t[4]);
  } else if (!taken(3) && !taken(5)) {
    items.push_back(t[3]);
    items.push_back(t[5]);
  }
  return items;
}

int Class1LevelRule(int level, int w, int m, int t, int z, int dynamic) {
  switch (level) {
    case 1:
      if (w > 0) return 35;
      if (z > 1) return 38;
      return 0;
    case 2:
      if (z > 1) return 38;
      if (w != 1) return 41;
      return 0;
    default:
      if (m > 1) return 40;
      if (t > 0) return 34;
      if (dynamic > 1) return 36;
      if (w > 1) return 37;
      if (w == 1 && z > 0) return 39;
      if (w == 0) return 41;
      return 0;
  }
}

namespace {

// The Class 2/3 grid's headings, the row headings' column first.
const std::vector<std::string> kClass23Headings{"Comb",           "Sustained",        "Occasional Static",
                                                "Occasional Dynamic", "Thermal case ref", "Support movement",
                                                "Service level"};

const uilib::DialogTemplate& AsmeTemplate() {
  static const uilib::DialogTemplate t{220, "ASME III Loadcase Combinations", {
      {CAsmeDlg::kClass1Header, Kind::GroupHeader, "Class 1 Combinations"},
      {CAsmeDlg::kList, Kind::ListBox},
      {CAsmeDlg::kAdd, Kind::Button, "Add"},
      {CAsmeDlg::kEdit, Kind::Button, "Edit", 0, uilib::kInline | uilib::kDisabled},
      {CAsmeDlg::kDelete, Kind::Button, "Delete", 0, uilib::kInline | uilib::kDisabled},
      {-1, Kind::NextColumn},
      {CAsmeDlg::kClass23Header, Kind::GroupHeader, "Class 2/3 Combinations"},
      {CCodeDlg::kGrid, Kind::Placeholder},
      {CAsmeDlg::kSeparator, Kind::Separator},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "Help"}}};
  return t;
}

const uilib::DialogTemplate& Class1Template() {
  static const uilib::DialogTemplate t{208, "ASME III Class 1 Loadcase Combination ", {
      {CClass1LineDlg::kLevel, Kind::DropList, "Design or service level:"},
      {CClass1LineDlg::kCycles, Kind::IntEdit, "Number of cyclic loadings:", 0, uilib::kDisabled},
      {-1, Kind::Static, "Condition definitions:"},
      {CCodeDlg::kGrid, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

}  // namespace

// ---- CAsmeDlg

CAsmeDlg::CAsmeDlg(QWidget* parent) : CCodeDlg(AsmeTemplate(), parent) {
  MapCommand(kAdd, [this] { OnAdd(); });
  MapCommand(kEdit, [this] { OnEdit(); });
  MapCommand(kDelete, [this] { OnDelete(); });
  QListWidget* list = List(kList);
  delegate_ = new CombinationList(list, [this](int i) {
    return i >= 0 && i < static_cast<int>(lines_.size()) ? Asme3ListItem(lines_[static_cast<std::size_t>(i)], i)
                                                          : CombinationItem{};
  });
  QObject::connect(list, &QListWidget::itemSelectionChanged, this, [this] { OnListSelChange(); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

bool CAsmeDlg::OnInitDialog() {
  CCodeDlg::OnInitDialog();
  SetHelpId(44);
  delegate_->Measure(Loadcases());
  modeldlgs::LoadAsme3CodeData(data_);
  // The headings stand in the grid's own heading row, each over its column.
  LayoutGrid(50, {kLoadcaseColumn, kLoadcaseColumn, {true, uilib::kChoiceOnly, 40, false}, kLoadcaseColumn,
                  kLoadcaseColumn, {true, uilib::kChoiceOnly, 35, false}},
             kClass23Headings, 28, false);
  SCodeGrid& g = Grid();
  has_class1_ = editops::AnyClass1Branch();
  has_class23_ = editops::AnyClass2Or3Branch();
  FillClass1List();
  FillClass23Grid();
  if (!has_class1_ && !has_class23_) {
    vormshell::ShowCatalogueMessage(this, 5, "");
    EndDialog(uilib::kIdCancel);
    return true;
  }
  if (!has_class1_) {
    for (int id : {kList, kAdd, kEdit, kDelete}) Enable(id, false);
    for (int id : {kList, kAdd, kEdit, kDelete, kClass1Header, kSeparator}) Show(id, false);
  }
  if (!has_class23_) {
    g.setEnabled(false);
    g.hide();
    Show(kClass23Header, false);
    Show(kSeparator, false);  // nothing beside the Class 1 half to part it from
  }
  return true;
}

void CAsmeDlg::FillClass1List() {
  lines_.clear();
  QListWidget* list = List(kList);
  list->clear();
  const int n = std::clamp<int>(data_.class1_count, 0, 50);
  for (int i = 0; i < n; ++i) {
    lines_.push_back(data_.class1[static_cast<std::size_t>(i)]);
    list->addItem("A");
  }
  list->setCurrentRow(-1);
  list->clearSelection();
  OnListSelChange();
}

void CAsmeDlg::FillClass23Grid() {
  const int n = std::clamp<int>(data_.class23_count, 0, 50);
  for (int j = 0; j < n; ++j) {
    const TClass23Combination& c = data_.class23[static_cast<std::size_t>(j)];
    Grid().SetCellText(0, j, c.sustained.str());
    Grid().SetCellText(1, j, c.occasional.str());
    Grid().SetCellText(2, j, DynamicCellText(c.dynamic_occasional));
    Grid().SetCellText(3, j, c.thermal.str());
    Grid().SetCellText(4, j, c.support_movement.str());
    const int level = c.service_level;
    Grid().SetCellText(5, j, level >= 0 && level <= 3 ? std::string(1, static_cast<char>('A' + level)) : "");
  }
}

void CAsmeDlg::OnListSelChange() {
  QListWidget* list = List(kList);
  const bool selected = list->currentRow() >= 0 && !list->selectedItems().isEmpty();
  Enable(kEdit, selected && has_class1_);
  Enable(kDelete, selected && has_class1_);
  // The block has room for 50 lines; a 51st would be written past it.
  Enable(kAdd, has_class1_ && data_.class1_count < 50);
}

void CAsmeDlg::OnAdd() {
  if (data_.class1_count < 0 || data_.class1_count >= 50) return;
  TClass1Line& line = data_.class1[static_cast<std::size_t>(data_.class1_count)];
  TClass1Line prepared = line;
  prepared.conditions.fill(-1);
  prepared.cycles = 0;
  prepared.level = 0;
  CClass1LineDlg dlg(this, data_.class1_count, prepared);
  if (dlg.DoModal() != uilib::kIdOk) return;
  line = prepared;
  ++data_.class1_count;
  FillClass1List();
}

void CAsmeDlg::OnEdit() {
  const int row = List(kList)->currentRow();
  if (row < 0 || row >= data_.class1_count || List(kList)->selectedItems().isEmpty()) return;
  CClass1LineDlg dlg(this, row, data_.class1[static_cast<std::size_t>(row)]);
  if (dlg.DoModal() == uilib::kIdOk) FillClass1List();
}

void CAsmeDlg::OnDelete() {
  const int s = List(kList)->currentRow();
  if (s < 0 || s >= data_.class1_count) return;
  if (s == 0 && data_.class1_count > 1) {
    vormshell::ShowCatalogueMessage(this, 4, "");
    return;
  }
  for (int i = s; i + 1 < 50; ++i) data_.class1[static_cast<std::size_t>(i)] = data_.class1[static_cast<std::size_t>(i + 1)];
  --data_.class1_count;
  FillClass1List();
}

void CAsmeDlg::OnDropList(int column, int, std::vector<uilib::DropItem>& list) {
  switch (column) {
    case 0: AddLoadcasesOfType(list, 1); break;
    case 1: AddLoadcasesOfType(list, 3); break;
    case 2: AddDynamicCases(list); break;
    case 3: AddLoadcasesOfType(list, 4); break;
    case 4: AddLoadcasesOfType(list, 9); break;
    case 5:
      for (const char* t : {"A", "B", "C", "D"}) list.push_back({t, uilib::Rgb(0, 0, 0), 0});
      break;
    default: break;
  }
}

void CAsmeDlg::OnOK() {
  if (CheckSelfWeights(data_) != 0) {
    vormshell::ShowCatalogueMessage(this, 6, "");
    return;
  }
  Grid().CommitEdit();
  TAsme3Data d = data_;
  d.class23_count = 0;
  for (int row = 0; row < 50; ++row) {
    if (Grid().IsRowEmpty(row)) continue;
    TClass23Combination c;
    if (!ReadLoadcase(0, row, c.sustained) || !ReadLoadcase(1, row, c.occasional)) return;
    c.dynamic_occasional = ReadDynamic(2, row);
    if (!ReadLoadcase(3, row, c.thermal) || !ReadLoadcase(4, row, c.support_movement)) return;
    if (const RowFault f = CheckClass23Row(c, CellText(5, row))) {
      Fail(f, row);
      return;
    }
    d.class23[static_cast<std::size_t>(d.class23_count++)] = c;
  }
  data_ = d;
  StoreRecord(data_);
}

// ---- CClass1LineDlg

CClass1LineDlg::CClass1LineDlg(QWidget* parent, int index, TClass1Line& line)
    : CCodeDlg(Class1Template(), parent), index_(index), line_(line) {
  QObject::connect(Combo(kLevel), qOverload<int>(&QComboBox::activated), this, [this](int) { OnLevelChange(); });
}

int CClass1LineDlg::SelectedLevel() const { return Combo(kLevel)->currentIndex(); }

bool CClass1LineDlg::OnInitDialog() {
  CCodeDlg::OnInitDialog();
  SetHelpId(44);
  setWindowTitle(windowTitle() + QString::number(index_ + 1));
  SCodeGrid& g = Grid();
  g.SetColumnCount(2);
  g.SetRowCount(10);
  g.SetHeadingHeight(18);
  g.SetRowHeadingWidth(0);
  g.SetColumnHeading(0, "Loadset Type");
  g.SetColumnHeading(1, "Case");
  g.SetColumn(0, 1, uilib::kChoiceOnly, 120, 0);
  g.SetColumn(1, 1, uilib::kUpperCaseText, 80, 0);
  g.SetLoadcaseColumn(1, true);
  g.FitWindow();
  QComboBox* combo = Combo(kLevel);
  const auto& levels = LevelTexts();
  combo->addItem(QString::fromStdString(levels[0]));
  if (index_ > 0) {
    for (std::size_t i = 1; i < levels.size(); ++i) combo->addItem(QString::fromStdString(levels[i]));
    combo->setCurrentIndex(line_.level < 0 || line_.level > 4 ? 0 : line_.level);
    OnLevelChange();
    if (line_.level == 1 || line_.level == 2)
      SetText(kCycles, line_.cycles == 0 ? std::string() : std::to_string(line_.cycles));
  } else {
    combo->setCurrentIndex(0);
    Enable(kLevel, false);
  }
  for (int k = 0, row = 0; k < 10; ++k) {
    if (!IsLoadsetInUse(line_, k)) continue;
    g.SetCellText(0, row, LoadsetTypeTexts()[static_cast<std::size_t>(line_.conditions[static_cast<std::size_t>(k)])]);
    g.SetCellText(1, row, line_.loadcases[static_cast<std::size_t>(k)].str());
    ++row;
  }
  return true;
}

void CClass1LineDlg::OnLevelChange() {
  const int level = SelectedLevel();
  const bool cycles = level == 1 || level == 2;
  if (!cycles) SetText(kCycles, "");
  Enable(kCycles, cycles);
  Grid().CommitEdit();
  for (int r = 0; r < 10; ++r)
    if (!Grid().GetCellText(0, r).empty()) {
      vormshell::ShowCatalogueMessage(this, 182, "");
      break;
    }
}

void CClass1LineDlg::OnDropList(int column, int row, std::vector<uilib::DropItem>& list) {
  if (column == 0) {
    std::vector<std::string> others;
    for (int r = 0; r < 10; ++r)
      if (r != row) others.push_back(Grid().GetCellText(0, r));
    for (const auto& t : LoadsetTypeItems(SelectedLevel(), others)) list.push_back({t, uilib::Rgb(0, 0, 0), 0});
    return;
  }
  const std::string type = Grid().GetCellText(0, row);
  switch (type.empty() ? ' ' : type[0]) {
    case 'W': AddLoadcasesOfTypeNotInColumn(list, 1, Grid(), 1, row); break;
    case 'M': AddLoadcasesOfTypeNotInColumn(list, 3, Grid(), 1, row); break;
    case 'T': AddLoadcasesOfTypeNotInColumn(list, 4, Grid(), 1, row); break;
    case 'D':
    case 'R': AddDynamicCases(list); break;
    case 'Z': list.push_back({"(NULL)", uilib::Rgb(0, 0, 0), 0}); break;
    default: break;
  }
}

void CClass1LineDlg::OnCellChanged(int column, int row) {
  if (column == 0 && Grid().GetCellText(0, row).compare(0, 1, "Z") == 0) Grid().SetCellText(1, row, "(NULL)");
}

void CClass1LineDlg::OnOK() {
  TClass1Line out = line_;
  out.level = 0;
  out.cycles = 0;
  if (index_ > 0) {
    out.level = SelectedLevel();
    if (out.level < 0) {
      vormshell::ShowCatalogueMessage(this, 28, "");
      return;
    }
  }
  if (Control(kCycles)->isEnabled()) {
    int n = 0;
    const std::string typed = uilib::Trimmed(GetText(kCycles));
    if (!uilib::ReadWholeNumber(typed, n)) {
      Refuse(kCycles, vormshell::MessageCatalogue(29));
      return;
    }
    // The Q card writes no count below 1: a negative one would reach the check as none.
    if (n < 0) {
      Refuse(kCycles, "The number of cyclic loadings cannot be below 0: " + typed + " was given.");
      return;
    }
    out.cycles = n;
  }
  SCodeGrid& g = Grid();
  g.CommitEdit();
  int h = 0;
  for (int row = 0; row < 10; ++row) {
    if (g.IsRowEmpty(row)) continue;
    const int type = LoadsetTypeOf(g.GetCellText(0, row));
    if (type < 0) {
      Fail(30, 0, row);
      return;
    }
    const std::string text = g.GetCellText(1, row);
    if (text.empty()) {
      Fail(31, 1, row);
      return;
    }
    out.conditions[static_cast<std::size_t>(h)] = type;
    out.loadcases[static_cast<std::size_t>(h)].assign(text);
    ++h;
  }
  if (h == 0) {
    vormshell::ShowCatalogueMessage(this, 32, "");
    return;
  }
  for (int k = h; k < 10; ++k) {
    out.conditions[static_cast<std::size_t>(k)] = -1;
    out.loadcases[static_cast<std::size_t>(k)] = vormdoc::CText<12>();
  }
  for (int i = 0; i < 9; ++i) {
    const std::string text = out.loadcases[static_cast<std::size_t>(i)].str();
    if (text.empty()) continue;
    for (int j = i + 1; j < 10; ++j)
      if (out.loadcases[static_cast<std::size_t>(j)].str() == text) {
        ShowMessage("Duplicated case : " + text);
        return;
      }
  }
  int count[6] = {};
  for (int k = 0; k < h; ++k) ++count[out.conditions[static_cast<std::size_t>(k)]];
  if (const int m = Class1LevelRule(out.level, count[0], count[1], count[2], count[4], count[3] + count[5])) {
    vormshell::ShowCatalogueMessage(this, m, "");
    return;
  }
  line_ = out;
  EndDialog(uilib::kIdOk);
}

}  // namespace codedlg
