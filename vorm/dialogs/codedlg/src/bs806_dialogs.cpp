#include "codedlg/bs806_dialogs.hpp"

#include <QListWidget>
#include <algorithm>
#include <sstream>

#include "editops/editops.hpp"
#include "modeldlgs/small_records.hpp"
#include "uilib/text.hpp"
#include "vormbase/message_catalogue.hpp"

namespace codedlg {

using uilib::Kind;
using vormdoc::CLoadcase;
using vormdoc::TBS806Occasional;
using vormdoc::TBS806Table;

// ---- rules

bool IsDynamicLoad(const std::string& load) { return load.size() >= 5 && load.compare(0, 4, "Dyn ") == 0; }

std::vector<std::string> BS806OccasionalItems(const TBS806Occasional& c) {
  std::vector<std::string> items;
  if (!c.sustained.empty()) items.push_back("S:" + c.sustained.str());
  if (c.stress_factor > 0) items.push_back("F:" + uilib::DoubleToString(c.stress_factor));
  for (const auto& l : c.loads) {
    if (l.empty()) continue;
    const std::string t = l.str();
    items.push_back((t.compare(0, 4, "Dyn ") == 0 ? "D:" : "O:") + t);
  }
  return items;
}

int BS806ItemLines(int items) { return (items - 1) / 4 + 2; }

CombinationItem BS806ListItem(const TBS806Occasional& c, int index) {
  CombinationItem item;
  item.title = "Combination " + std::to_string(index + 1);
  const std::vector<std::string> pieces = BS806OccasionalItems(c);
  for (std::size_t i = 0; i < pieces.size(); i += 4)
    item.rows.emplace_back(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                           pieces.begin() + static_cast<std::ptrdiff_t>(std::min(i + 4, pieces.size())));
  item.lines = BS806ItemLines(static_cast<int>(pieces.size()));
  return item;
}

bool BS806OffersOccasional(int year, bool dynamic_cases, const std::vector<CLoadcase>& loadcases) {
  if (year == 1975) return false;
  if (dynamic_cases) return true;
  return std::any_of(loadcases.begin(), loadcases.end(), [](const CLoadcase& l) { return l.type == 3; });
}

bool BS806HotStressAccepted(const std::string& name, const std::vector<CLoadcase>& loadcases, int& hot) {
  for (const auto& l : loadcases) {
    if (l.name.str() != name) continue;
    if (l.type == 5) ++hot;
    else if (l.type != 6) return false;
  }
  return true;
}

int FirstRepeatedName(const std::vector<std::string>& names) {
  for (std::size_t i = 1; i < names.size(); ++i)
    if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
        names.begin() + static_cast<std::ptrdiff_t>(i))
      return static_cast<int>(i);
  return -1;
}

namespace {

// Rows a long one-column grid shows at once: the rest scroll inside the grid, and the window with
// both range grids stays within a 1280 x 800 screen without a scrolling body around them.
constexpr int kShownRows = 10;

// A one-column grid: no headings, 80 wide.
void LayoutSingleColumn(SCodeGrid& g, int rows, bool drop_down, int kind, bool loadcase) {
  g.SetColumnCount(1);
  g.SetRowCount(rows);
  g.SetHeadingHeight(0);
  g.SetColumnHeading(0, "");
  g.SetRowHeadingWidth(0);
  g.SetColumn(0, drop_down ? 1 : 0, kind, 80, 0);
  g.SetLoadcaseColumn(0, loadcase);
  g.FitToRows(std::min(rows, kShownRows));
}

const uilib::DialogTemplate& BS806Template() {
  static const uilib::DialogTemplate t{215, "BS806 Code Compliance", {
      {1556, Kind::GroupHeader, "Standard analysis:"},
      {CBS806Dlg::kSectionalised, Kind::CheckBox, "Sectionalised system"},
      {-1, Kind::Static, "Sustained:"},
      {CBS806Dlg::kSustained, Kind::Placeholder, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Non-intensified deadweight:"},
      {CBS806Dlg::kNidw, Kind::Placeholder, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Max Stress Range"},
      {CBS806Dlg::kMaxRange, Kind::Placeholder, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Hot Stress (/Max)"},
      {CBS806Dlg::kHotStress, Kind::Placeholder, "", 0, uilib::kSameRow},
      {-1, Kind::NextColumn},
      {1557, Kind::GroupHeader, "Occasional loading:"},
      {CBS806Dlg::kList, Kind::ListBox},
      {CBS806Dlg::kAdd, Kind::Button, "Add"},
      {CBS806Dlg::kEdit, Kind::Button, "Edit", 0, uilib::kInline},
      {CBS806Dlg::kDelete, Kind::Button, "Delete", 0, uilib::kInline},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "Help"}}};
  return t;
}

const uilib::DialogTemplate& OccasionalTemplate() {
  static const uilib::DialogTemplate t{217, "BS806 Occasional Loading - Combination ", {
      {-1, Kind::Static, "Sustained:"},
      {CBS806OccasionalDlg::kSustained, Kind::Placeholder},
      {-1, Kind::Static, "Stress factor:"},
      {CBS806OccasionalDlg::kFactor, Kind::Placeholder},
      {-1, Kind::Static, "Static occasional loads:"},
      {CBS806OccasionalDlg::kStatic, Kind::Placeholder},
      {-1, Kind::Static, "Dynamic loads:"},
      {CBS806OccasionalDlg::kDynamic, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

template <class Dlg, class Handler>
void ConnectDropList(Dlg* dlg, SCodeGrid* g, int id, Handler h) {
  QObject::connect(g, &uilib::SGrid::dropListRequested, dlg,
                   [dlg, id, h](int column, int row, int, std::vector<uilib::DropItem>* items) {
                     if (items) (dlg->*h)(id, column, row, *items);
                   });
}

}  // namespace

// ---- CBS806Dlg

CBS806Dlg::CBS806Dlg(QWidget* parent)
    : CCodeDlg(BS806Template(), parent),
      sustained_(new SCodeGrid),
      nidw_(new SCodeGrid),
      max_range_(new SCodeGrid),
      hot_stress_(new SCodeGrid) {
  for (int id : {kSustained, kNidw, kMaxRange, kHotStress}) {
    SCodeGrid* g = &GridById(id);
    g->setParent(this);
    ConnectDropList(this, g, id, &CBS806Dlg::OnGridDropList);
    QObject::connect(g, &uilib::SGrid::cellChanged, this, [this, id](int, int, int) { OnGridCellChanged(id); });
  }
  MapCommand(kAdd, [this] { OnAdd(); });
  MapCommand(kEdit, [this] { OnEdit(); });
  MapCommand(kDelete, [this] { OnDelete(); });
  delegate_ = new CombinationList(List(kList), [this](int i) {
    return i >= 0 && i < std::clamp<int>(table_.occasional_count, 0, TBS806Table::kOccasional)
               ? BS806ListItem(table_.occasional[static_cast<std::size_t>(i)], i)
               : CombinationItem{};
  });
}

SCodeGrid& CBS806Dlg::GridById(int id) {
  switch (id) {
    case kSustained: return *sustained_;
    case kNidw: return *nidw_;
    case kMaxRange: return *max_range_;
    default: return *hot_stress_;
  }
}

bool CBS806Dlg::OnInitDialog() {
  for (int id : {kSustained, kNidw, kMaxRange, kHotStress}) GridById(id).SubclassDlgItem(id, this);
  CCodeDlg::OnInitDialog();
  SetHelpId(87);
  modeldlgs::LoadBS806CodeData(table_);
  offers_occasional_ = BS806OffersOccasional(DesignCodeYear(), editops::HasDynamicCases(), Loadcases());
  table_.reserved.b = {static_cast<unsigned char>(offers_occasional_ ? 1 : 0), 0, 0, 0};
  if (!offers_occasional_) {
    // The occasional part is left out of view.
    for (int id : {1557, kList, kAdd, kEdit, kDelete}) {
      Enable(id, false);
      Show(id, false);
    }
  }
  LayoutSingleColumn(*sustained_, 1, true, uilib::kChoiceOnly, true);
  LayoutSingleColumn(*nidw_, 1, false, uilib::kChoiceOnly, true);
  LayoutSingleColumn(*max_range_, TBS806Table::kRanges, true, uilib::kChoiceOnly, true);
  LayoutSingleColumn(*hot_stress_, TBS806Table::kRanges, true, uilib::kUpperCaseText, true);
  AlignGridsWithLabels(*this, {kSustained, kNidw, kMaxRange, kHotStress});
  SetChecked(kSectionalised, table_.sectionalised != 0);
  sustained_->SetCellText(0, 0, table_.sustained.str());
  nidw_->SetCellText(0, 0, table_.non_intensified.str());
  for (int r = 0; r < TBS806Table::kRanges; ++r) {
    max_range_->SetCellText(0, r, table_.max_range[static_cast<std::size_t>(r)].str());
    hot_stress_->SetCellText(0, r, table_.hot_stress[static_cast<std::size_t>(r)].str());
  }
  delegate_->Measure(Loadcases());
  if (offers_occasional_) RefreshOccasionalList();
  return true;
}

void CBS806Dlg::OnGridDropList(int id, int column, int row, std::vector<uilib::DropItem>& list) {
  if (column != 0) return;
  const int type = id == kSustained ? 1 : id == kNidw ? 2 : id == kMaxRange ? 4 : 5;
  AddLoadcasesOfTypeNotInColumn(list, type, GridById(id), 0, row);
}

void CBS806Dlg::OnGridCellChanged(int id) {
  if (id != kSustained) return;
  std::string nidw;
  if (!uilib::Trimmed(sustained_->GetCellText(0, 0)).empty()) {
    for (const auto& l : Loadcases())
      if (l.type == 2) {
        nidw = l.name.str();
        break;
      }
  }
  nidw_->SetCellText(0, 0, nidw);
  nidw_->viewport()->update();
}

void CBS806Dlg::RefreshOccasionalList() {
  QListWidget* list = List(kList);
  list->clear();
  const int count = std::clamp<int>(table_.occasional_count, 0, TBS806Table::kOccasional);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const TBS806Occasional c = table_.occasional[static_cast<std::size_t>(i)];
    if (c.sustained.empty()) continue;
    table_.occasional[static_cast<std::size_t>(kept)] = c;
    std::string text = "Combination " + std::to_string(kept + 1);
    for (const std::string& item : BS806OccasionalItems(c)) text += "  " + item;
    list->addItem(QString::fromStdString(text));
    ++kept;
  }
  // The places not taken hold zero bytes.
  TBS806Occasional zero;
  zero.stress_factor = 0.0;
  for (int i = kept; i < TBS806Table::kOccasional; ++i) table_.occasional[static_cast<std::size_t>(i)] = zero;
  table_.occasional_count = kept;
  list->setCurrentRow(-1);
  UpdateButtons();
}

void CBS806Dlg::UpdateButtons() {
  QListWidget* list = List(kList);
  const bool selected = offers_occasional_ && list->currentRow() >= 0 && !list->selectedItems().isEmpty();
  Enable(kEdit, selected);
  Enable(kDelete, selected);
  // The table has room for 50 combinations; a 51st would be written past it.
  Enable(kAdd, offers_occasional_ && table_.occasional_count < TBS806Table::kOccasional);
}

void CBS806Dlg::OnAdd() {
  if (table_.occasional_count >= TBS806Table::kOccasional) return;
  CBS806OccasionalDlg dlg(this, table_.occasional_count,
                          table_.occasional[static_cast<std::size_t>(table_.occasional_count)]);
  if (dlg.DoModal() != uilib::kIdOk) return;
  ++table_.occasional_count;
  RefreshOccasionalList();
}

void CBS806Dlg::OnEdit() {
  const int row = List(kList)->currentRow();
  if (row < 0 || row >= table_.occasional_count) return;
  CBS806OccasionalDlg dlg(this, row, table_.occasional[static_cast<std::size_t>(row)]);
  if (dlg.DoModal() == uilib::kIdOk) RefreshOccasionalList();
}

void CBS806Dlg::OnDelete() {
  const int row = List(kList)->currentRow();
  if (row < 0 || row >= table_.occasional_count) return;
  for (int i = row; i + 1 < table_.occasional_count; ++i)
    table_.occasional[static_cast<std::size_t>(i)] = table_.occasional[static_cast<std::size_t>(i + 1)];
  --table_.occasional_count;
  RefreshOccasionalList();
}

void CBS806Dlg::OnOK() {
  sustained_->CommitEdit();
  max_range_->CommitEdit();
  hot_stress_->CommitEdit();
  TBS806Table t = table_;
  t.sectionalised = IsChecked(kSectionalised) ? 1 : 0;
  const std::string sus = sustained_->GetCellText(0, 0), nidw = nidw_->GetCellText(0, 0);
  if (sus.empty() != nidw.empty()) {
    vormshell::ShowCatalogueMessage(this, 21, "");
    return;
  }
  t.sustained.assign(sus);
  t.non_intensified.assign(nidw);
  // Names close up in row order; a name that is no loadcase selects its cell.
  const auto read = [&](SCodeGrid& g, std::array<vormdoc::CText<12>, 50>& out, std::vector<std::string>& names,
                        std::vector<int>& rows, bool hot_list, int& hot) {
    names.clear();
    rows.clear();
    for (int r = 0; r < g.GetRowCount(); ++r) {
      if (g.IsRowEmpty(r)) continue;
      const std::string text = g.GetCellText(0, r);
      if (!IsValidLoadcaseName(text)) {
        g.SelectCell(0, r, false);
        return false;
      }
      if (hot_list && !BS806HotStressAccepted(text, Loadcases(), hot)) {
        vormshell::ShowCatalogueMessage(this, 24, "");
        g.SelectCell(0, r, false);
        return false;
      }
      if (names.size() < out.size()) {
        names.push_back(text);
        rows.push_back(r);
      }
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i].assign(i < names.size() ? names[i] : std::string());
    return true;
  };
  std::vector<std::string> names;
  std::vector<int> rows;
  int hot = 0;
  if (!read(*max_range_, t.max_range, names, rows, false, hot)) return;
  if (!read(*hot_stress_, t.hot_stress, names, rows, true, hot)) return;
  if (const int i = FirstRepeatedName(names); i >= 0) {
    vormshell::ShowCatalogueMessage(this, 25, "");
    hot_stress_->SelectCell(0, rows[static_cast<std::size_t>(i)], false);
    return;
  }
  const int hot_cases = static_cast<int>(
      std::count_if(Loadcases().begin(), Loadcases().end(), [](const CLoadcase& l) { return l.type == 5; }));
  if (hot < hot_cases) vormshell::ShowCatalogueMessage(this, 181, "");
  table_ = t;
  StoreRecord(table_);
}

// ---- CBS806OccasionalDlg

CBS806OccasionalDlg::CBS806OccasionalDlg(QWidget* parent, int index, TBS806Occasional& row)
    : CCodeDlg(OccasionalTemplate(), parent),
      index_(index),
      row_(row),
      sustained_(new SCodeGrid),
      factor_(new SCodeGrid),
      static_(new SCodeGrid),
      dynamic_(new SCodeGrid) {
  for (int id : {kSustained, kFactor, kStatic, kDynamic}) {
    GridById(id).setParent(this);
    QObject::connect(&GridById(id), &uilib::SGrid::dropListRequested, this,
                     [this, id](int, int row, int, std::vector<uilib::DropItem>* items) {
                       if (items) OnGridDropList(id, row, *items);
                     });
  }
}

SCodeGrid& CBS806OccasionalDlg::GridById(int id) {
  switch (id) {
    case kSustained: return *sustained_;
    case kFactor: return *factor_;
    case kStatic: return *static_;
    default: return *dynamic_;
  }
}

bool CBS806OccasionalDlg::OnInitDialog() {
  for (int id : {kSustained, kStatic, kDynamic, kFactor}) GridById(id).SubclassDlgItem(id, this);
  CCodeDlg::OnInitDialog();
  setWindowTitle(windowTitle() + QString::number(index_ + 1));
  LayoutSingleColumn(*sustained_, 1, true, uilib::kChoiceOnly, true);
  LayoutSingleColumn(*factor_, 1, true, uilib::kChoiceOnly, false);
  LayoutSingleColumn(*static_, 10, true, uilib::kChoiceOnly, true);
  LayoutSingleColumn(*dynamic_, 10, true, uilib::kChoiceOnly, false);
  sustained_->SetCellText(0, 0, row_.sustained.str());
  const double f = row_.stress_factor;
  factor_->SetCellText(0, 0, IsNotGiven(f) || f == 0.0 ? std::string() : NumberText(f));
  int s = 0, d = 0;
  for (const auto& l : row_.loads) {
    const std::string t = l.str();
    if (IsDynamicLoad(t)) dynamic_->SetCellText(0, d++, t);
    else static_->SetCellText(0, s++, t);
  }
  return true;
}

void CBS806OccasionalDlg::OnGridDropList(int id, int row, std::vector<uilib::DropItem>& list) {
  switch (id) {
    case kSustained: AddLoadcasesOfTypeNotInColumn(list, 1, *sustained_, 0, row); break;
    case kStatic: AddLoadcasesOfTypeNotInColumn(list, 3, *static_, 0, row); break;
    case kFactor:
      for (const char* t : {"1.15", "1.2", "2.4"}) list.push_back({t, uilib::SysColour::WindowText, 0});
      break;
    default: {
      std::vector<uilib::DropItem> cases;
      AddDynamicCases(cases);
      for (auto& c : cases) {
        c.text = "Dyn " + c.text;
        bool taken = false;
        for (int r = 0; r < dynamic_->GetRowCount(); ++r)
          if (r != row && dynamic_->GetCellText(0, r) == c.text) taken = true;
        if (!taken) list.push_back(c);
      }
    }
  }
}

void CBS806OccasionalDlg::OnOK() {
  TBS806Occasional copy = row_;
  sustained_->CommitEdit();
  const std::string sus = sustained_->GetCellText(0, 0);
  if (sus.empty()) {
    vormshell::ShowCatalogueMessage(this, 26, "");
    sustained_->SelectCell(0, 0, false);
    return;
  }
  copy.sustained.assign(sus);
  factor_->CommitEdit();
  std::istringstream in(factor_->GetCellText(0, 0));
  double factor = 0.0;
  if (!(in >> factor)) {
    vormshell::ShowCatalogueMessage(this, 26, "");
    factor_->SelectCell(0, 0, false);
    return;
  }
  copy.stress_factor = factor;
  static_->CommitEdit();
  std::size_t n = 0;
  for (int r = 0; r < static_->GetRowCount(); ++r)
    if (!static_->IsRowEmpty(r) && n < copy.loads.size()) copy.loads[n++].assign(static_->GetCellText(0, r));
  if (n == 0) {
    vormshell::ShowCatalogueMessage(this, 26, "");
    static_->SelectCell(0, 0, false);
    return;
  }
  dynamic_->CommitEdit();
  for (int r = 0; r < dynamic_->GetRowCount(); ++r) {
    if (dynamic_->IsRowEmpty(r)) continue;
    if (n >= copy.loads.size()) {
      vormshell::ShowCatalogueMessage(this, 27, "");
      return;
    }
    copy.loads[n++].assign(dynamic_->GetCellText(0, r));
  }
  for (; n < copy.loads.size(); ++n) copy.loads[n] = vormdoc::CText<12>();
  row_ = copy;
  EndDialog(uilib::kIdOk);
}

}  // namespace codedlg
