#include "codedlg/b31_dialogs.hpp"

#include <algorithm>
#include <cstdio>

#include "uilib/text.hpp"

namespace codedlg {

using uilib::Kind;
using vormdoc::TLoadcaseCombination;
using vormdoc::TLoadcaseCombinations;

namespace {

uilib::DialogTemplate GridTemplate(int id, const char* caption) {
  return {id, caption, {{CCodeDlg::kGrid, Kind::Placeholder},
                        {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
                        {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
                        {uilib::kIdHelp, Kind::DialogButton, "Help"}}};
}

const uilib::DialogTemplate& B31180Template() {
  static const uilib::DialogTemplate t = GridTemplate(210, "ANSI B31.1 1980 Loadcase Combinations");
  return t;
}

const uilib::DialogTemplate& B311Template() {
  static const uilib::DialogTemplate t = GridTemplate(211, "ANSI/ASME B31.1 Loadcase Combinations");
  return t;
}

const uilib::DialogTemplate& B313Template() {
  static const uilib::DialogTemplate t = GridTemplate(212, "ASME B31.3 Loadcase Combinations");
  return t;
}

const uilib::DialogTemplate& B314Template() {
  static const uilib::DialogTemplate t = GridTemplate(213, "ANSI B31.4 Loadcase Combinations");
  return t;
}

// The headings over the grid's columns, the row numbers' column first.
const std::vector<std::string> kFamilyHeadings{"Combination", "Mechanical case reference: Sustained",
                                               "Occasional Static", "Dynamic", "Thermal case ref"};
std::vector<std::string> FamilyHeadings(std::initializer_list<const char*> more) {
  std::vector<std::string> h = kFamilyHeadings;
  h.insert(h.end(), more.begin(), more.end());
  return h;
}

constexpr CodeColumn kDynamicColumn{true, uilib::kChoiceOnly, 40, false};

void FixedItems(std::vector<uilib::DropItem>& list, const std::vector<std::string>& texts) {
  int value = 0;
  for (const std::string& t : texts) list.push_back({t, uilib::Rgb(0, 0, 0), value++});
}

// The common columns 0 to 3 of the family: sustained (with hydro-test), occasional static,
// dynamic case numbers, thermal.
bool FamilyList(const CCodeDlg& dlg, int column, std::vector<uilib::DropItem>& list) {
  switch (column) {
    case 0: dlg.AddLoadcasesOfType(list, 1); return true;
    case 1: dlg.AddLoadcasesOfType(list, 3); return true;
    case 2: dlg.AddDynamicCases(list); return true;
    case 3: dlg.AddLoadcasesOfType(list, 4); return true;
    default: return false;
  }
}

// The stored count, bounded by the rows of the grid.
int ShownCount(std::int32_t count, int rows) { return std::clamp<int>(count, 0, rows); }

std::string FixedThree(double f) {
  if (IsNotGiven(f)) return {};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", f);
  return buffer;
}

}  // namespace

// ---- CB31180Dlg

CB31180Dlg::CB31180Dlg(QWidget* parent) : CCodeDlg(B31180Template(), parent), record_(B31180Defaults()) {}

bool CB31180Dlg::OnInitDialog() {
  CCodeDlg::OnInitDialog();
  SetHelpId(98);
  LayoutGrid(TB31180Combinations::kEntries,
             {kLoadcaseColumn, kLoadcaseColumn, kDynamicColumn, kLoadcaseColumn, {true, uilib::kChoiceOnly, 60, false}},
             FamilyHeadings({"Stress scale factor"}));
  record_ = B31180Defaults();
  LoadRecord(record_);
  const int count = ShownCount(record_.count, TB31180Combinations::kEntries);
  for (int i = 0; i < count; ++i) {
    const auto& e = record_.entries[static_cast<std::size_t>(i)];
    FillFamilyColumns(i, e);
    Grid().SetCellText(4, i, RealCellText(e.stress_scale));
  }
  return true;
}

void CB31180Dlg::OnDropList(int column, int, std::vector<uilib::DropItem>& list) {
  if (!FamilyList(*this, column, list) && column == 4) FixedItems(list, StressScaleFactorChoices(false));
}

void CB31180Dlg::OnOK() {
  Grid().CommitEdit();
  TB31180Combinations r = record_;
  int count = 0;
  for (int row = 0; row < Grid().GetRowCount() && count < TB31180Combinations::kEntries; ++row) {
    if (Grid().IsRowEmpty(row)) continue;
    auto& e = r.entries[static_cast<std::size_t>(count)];
    if (!ReadFamilyColumns(row, e)) return;
    e.stress_scale = ReadReal(4, row);
    if (const RowFault f = CheckB31180Entry(e)) {
      Fail(f, row);
      return;
    }
    if (const RowFault f = CheckStressScaleFactor(e.stress_scale, false, 4)) {
      Fail(f, row);
      return;
    }
    ++count;
  }
  r.count = count;
  record_ = r;
  StoreRecord(record_);
}

// ---- CB311Dlg

CB311Dlg::CB311Dlg(QWidget* parent, bool bs3351) : CCodeDlg(B311Template(), parent), bs3351_(bs3351) {}

bool CB311Dlg::HasSupportMovementColumn() const { return DesignCode() == 1 && DesignCodeYear() > 2013; }

bool CB311Dlg::OnInitDialog() {
  SetHelpId(86);
  CCodeDlg::OnInitDialog();
  if (bs3351_) setWindowTitle("BS 3351 Loadcase Combinations");
  std::vector<CodeColumn> columns{kLoadcaseColumn, kLoadcaseColumn, kDynamicColumn, kLoadcaseColumn,
                                  {true, uilib::kChoiceOnly, 60, false}, {false, uilib::kNumberText, 60, false}};
  std::vector<std::string> headings = FamilyHeadings({"Stress scale factor", "Cyclic stress reduction"});
  const bool sm = HasSupportMovementColumn();
  if (sm) {
    columns.push_back(kLoadcaseColumn);
    headings.push_back("Support movement case ref");
  }
  LayoutGrid(100, columns, headings);
  record_ = TLoadcaseCombinations();
  LoadRecord(record_);
  const int count = ShownCount(record_.count, 100);
  for (int i = 0; i < count; ++i) {
    const auto& e = record_.entries[static_cast<std::size_t>(i)];
    FillFamilyColumns(i, e);
    Grid().SetCellText(4, i, RealCellText(e.stress_scale));
    Grid().SetCellText(5, i, FixedThree(e.reduction_f));
    if (sm) Grid().SetCellText(6, i, e.support_movement.str());
  }
  return true;
}

void CB311Dlg::OnDropList(int column, int, std::vector<uilib::DropItem>& list) {
  if (FamilyList(*this, column, list)) return;
  if (column == 4) {
    FixedItems(list, StressScaleFactorChoices(bs3351_));
  } else if (column == 6 && HasSupportMovementColumn()) {
    AddLoadcasesOfType(list, 9);
  }
}

void CB311Dlg::OnOK() {
  Grid().CommitEdit();
  TLoadcaseCombinations r = record_;
  const bool sm = HasSupportMovementColumn();
  int count = 0;
  for (int row = 0; row < Grid().GetRowCount() && count < 100; ++row) {
    if (Grid().IsRowEmpty(row)) continue;
    TLoadcaseCombination& e = r.entries[static_cast<std::size_t>(count)];
    if (!ReadFamilyColumns(row, e)) return;
    if (sm && !ReadLoadcase(6, row, e.support_movement)) return;
    e.stress_scale = ReadReal(4, row);
    e.reduction_f = ReadReal(5, row);
    if (const RowFault f = CheckB311Entry(e, sm, DesignCodeYear())) {
      Fail(f, row);
      return;
    }
    if (const RowFault f = CheckStressScaleFactor(e.stress_scale, bs3351_, 4)) {
      Fail(f, row);
      return;
    }
    ++count;
  }
  r.count = count;
  record_ = r;
  StoreRecord(record_);
}

// ---- CB313Dlg

CB313Dlg::CB313Dlg(QWidget* parent) : CCodeDlg(B313Template(), parent) {}

void CB313Dlg::SetSusOccFactor(int row, const std::string& text) {
  Grid().SetCellColours(5, row, uilib::Rgb(120, 120, 120), uilib::Rgb(255, 255, 255));
  Grid().SetCellText(5, row, text);
}

bool CB313Dlg::OnInitDialog() {
  SetHelpId(86);
  CCodeDlg::OnInitDialog();
  LayoutGrid(100, {kLoadcaseColumn, kLoadcaseColumn, kDynamicColumn, kLoadcaseColumn,
                   {false, uilib::kNumberText, 70, false}, {false, uilib::kChoiceOnly, 70, false},
                   {true, uilib::kChoiceOnly, 60, false}},
             FamilyHeadings({"Cyclic stress reduction factor", "Sus+Occ stress scale factor", "Sus/Occ SIF multiplier"}));
  record_ = TLoadcaseCombinations();
  LoadRecord(record_);
  const int count = ShownCount(record_.count, 100);
  for (int i = 0; i < count; ++i) {
    const auto& e = record_.entries[static_cast<std::size_t>(i)];
    FillFamilyColumns(i, e);
    Grid().SetCellText(4, i, RealCellText(e.reduction_f));
    SetSusOccFactor(i, B313SusOccFactorText(!e.sustained.empty(), !e.occasional.empty(), e.dynamic_occasional >= 1));
    const bool no_mech = e.sustained.empty() && e.occasional.empty();
    Grid().SetCellText(6, i, no_mech ? std::string() : RealCellText(e.sif_multiplier));
  }
  return true;
}

void CB313Dlg::OnDropList(int column, int, std::vector<uilib::DropItem>& list) {
  if (!FamilyList(*this, column, list) && column == 6) FixedItems(list, {"0.75", "1"});
}

void CB313Dlg::OnCellChanged(int column, int row) {
  // Column 5 shows what the row's cases give; a text put into it (pasted) is taken back.
  if (column < 0 || (column > 2 && column != 5)) return;
  SetSusOccFactor(row, B313SusOccFactorText(!CellText(0, row).empty(), !CellText(1, row).empty(),
                                            !CellText(2, row).empty()));
}

void CB313Dlg::OnOK() {
  Grid().CommitEdit();
  TLoadcaseCombinations r = record_;
  int count = 0;
  for (int row = 0; row < Grid().GetRowCount() && count < 100; ++row) {
    if (Grid().IsRowEmpty(row)) continue;
    TLoadcaseCombination& e = r.entries[static_cast<std::size_t>(count)];
    if (!ReadFamilyColumns(row, e)) return;
    e.stress_scale = vormdoc::UnsetValue;
    const bool f_given = !CellText(4, row).empty(), sif_given = !CellText(6, row).empty();
    e.reduction_f = ReadReal(4, row);
    e.sif_multiplier = ReadReal(6, row);
    if (const RowFault f = CheckB313Entry(e, f_given, sif_given, DesignCodeYear())) {
      Fail(f, row);
      return;
    }
    ++count;
  }
  r.count = count;
  record_ = r;
  StoreRecord(record_);
}

// ---- CB314Dlg

CB314Dlg::CB314Dlg(QWidget* parent) : CCodeDlg(B314Template(), parent) {}

bool CB314Dlg::OnInitDialog() {
  SetHelpId(86);
  CCodeDlg::OnInitDialog();
  LayoutGrid(50, {kLoadcaseColumn, kLoadcaseColumn, kDynamicColumn, kLoadcaseColumn}, kFamilyHeadings);
  record_ = TLoadcaseCombinations();
  LoadRecord(record_);
  const int count = ShownCount(record_.count, 50);
  for (int i = 0; i < count; ++i) {
    const auto& e = record_.entries[static_cast<std::size_t>(i)];
    FillFamilyColumns(i, e);
  }
  return true;
}

void CB314Dlg::OnDropList(int column, int, std::vector<uilib::DropItem>& list) { FamilyList(*this, column, list); }

void CB314Dlg::OnOK() {
  Grid().CommitEdit();
  TLoadcaseCombinations r = record_;
  int count = 0;
  for (int row = 0; row < Grid().GetRowCount() && count < 100; ++row) {
    if (Grid().IsRowEmpty(row)) continue;
    TLoadcaseCombination& e = r.entries[static_cast<std::size_t>(count)];
    if (!ReadFamilyColumns(row, e)) return;
    e.stress_scale = vormdoc::UnsetValue;
    e.reduction_f = vormdoc::UnsetValue;
    if (const RowFault f = CheckB314Entry(e)) {
      Fail(f, row);
      return;
    }
    ++count;
  }
  r.count = count;
  record_ = r;
  StoreRecord(record_);
}

}  // namespace codedlg
