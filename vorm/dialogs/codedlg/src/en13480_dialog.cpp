/*
 * Edits a list of up to 50 loadcase combinations, one at a time, in seven small grids and a
 * reduction factor field. Work is done on block_, which is loaded in OnInitDialog and reaches
 * storage only through OnOK. ShowCombination spreads a combination over the controls,
 * ReadCombination gathers it again, and UpdateModified compares the two to steer Apply and Reset.
 * The filling_ flag silences the grid and list signals while code changes the controls, and every
 * move to another combination first passes ConfirmSaveChanges.
 */
#include "codedlg/en13480_dialog.hpp"

#include <QListWidget>
#include <algorithm>
#include <cstdlib>

#include "editops/editops.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormbase/message_catalogue.hpp"

namespace codedlg {

using uilib::Kind;
using vormdoc::TEN13480Block;
using vormdoc::TEN13480Data;
using vormdoc::TEN13480Load;

// Each text line becomes a row with a single piece, so no tab stops are needed. The title counts
// as a line too: three text lines give lines = 4.
CombinationItem EN13480ListItem(const TEN13480Data& c, int index) {
  CombinationItem item;
  item.title = "Combination " + std::to_string(index + 1);
  item.tabbed = false;
  for (const std::string& line : CombinationTextLines(c)) item.rows.push_back({line});
  item.lines = static_cast<int>(item.rows.size()) + 1;
  return item;
}

namespace {

// The order is shared with grids_, and OnInitDialog relies on the first three being loadcase
// grids. Keep them in front when adding or moving an id.
constexpr int kGridIds[7] = {CEN13480Dlg::kSustained,    CEN13480Dlg::kThermal,          CEN13480Dlg::kSupportMovement,
                             CEN13480Dlg::kAlternating,  CEN13480Dlg::kDynamicOccasional, CEN13480Dlg::kScaleFactor,
                             CEN13480Dlg::kStaticOccasional};
constexpr int kLabelIds[9] = {816, 1300, 1301, 1303, 1304, 1305, 1306, 1310, 1299};

const uilib::DialogTemplate& EN13480Template() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const uilib::DialogTemplate t{292, "BS EN 13480 Loadcase Combinations", {
      {CEN13480Dlg::kListHeader, Kind::GroupHeader, "Combinations:"},
      {CEN13480Dlg::kList, Kind::ListBox},
      {CEN13480Dlg::kAdd, Kind::Button, "Add"},
      {CEN13480Dlg::kDelete, Kind::Button, "Delete", 0, uilib::kInline | uilib::kDisabled},
      {CEN13480Dlg::kPressureStrain, Kind::CheckBox,
       "Model longitudinal strain due to pressure as a thermal expansion effect"},
      {CEN13480Dlg::kFullSifs, Kind::CheckBox, "Use full SIFs as sustained stress indices"},
      {CEN13480Dlg::kNote, Kind::Static, kEN13480WindowNote, 0, uilib::kWrap},
      {-1, Kind::NextColumn},
      {CEN13480Dlg::kHeading, Kind::GroupHeader, "New Combination:"},
      {1300, Kind::Static, "Sustained:"},
      {CEN13480Dlg::kSustained, Kind::Placeholder, "", 0, uilib::kSameRow},
      {1301, Kind::Static, "Thermal:"},
      {CEN13480Dlg::kThermal, Kind::Placeholder, "", 0, uilib::kSameRow},
      {1303, Kind::Static, "Support movement:"},
      {CEN13480Dlg::kSupportMovement, Kind::Placeholder, "", 0, uilib::kSameRow},
      {1304, Kind::Static, "Dynamic alternating:"},
      {CEN13480Dlg::kAlternating, Kind::Placeholder, "", 0, uilib::kSameRow},
      {1305, Kind::Static, "Dynamic occasional:"},
      {CEN13480Dlg::kDynamicOccasional, Kind::Placeholder, "", 0, uilib::kSameRow},
      {1306, Kind::Static, "Stress scale factor:"},
      {CEN13480Dlg::kScaleFactor, Kind::Placeholder, "", 0, uilib::kSameRow},
      {1310, Kind::Static, "Static occasional:"},
      {CEN13480Dlg::kStaticOccasional, Kind::Placeholder, "", 0, uilib::kSameRow},
      {CEN13480Dlg::kReduction, Kind::FloatEdit, "Stress range reduction factor U:"},
      {CEN13480Dlg::kApply, Kind::Button, "Apply", 0, uilib::kDisabled},
      {CEN13480Dlg::kReset, Kind::Button, "Reset", 0, uilib::kInline | uilib::kDisabled},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "Help"}}};
  return t;
}

void AddStressScaleFactors(std::vector<uilib::DropItem>& list) {
  int i = 0;
  for (double f : {1.0, 1.15, 1.2, 1.3, 1.8}) list.push_back({StressScaleFactorText(f), uilib::Rgb(0, 0, 0), i++});
}

// Trimming makes a cell with nothing but spaces count as empty.
std::string Cell(const SCodeGrid& g, int column = 0, int row = 0) { return uilib::Trimmed(g.GetCellText(column, row)); }

}  // namespace

CEN13480Dlg::CEN13480Dlg(QWidget* parent) : CCodeDlg(EN13480Template(), parent) {
  for (int i = 0; i < 7; ++i) {
    grids_[i] = new SCodeGrid;
    grids_[i]->setParent(this);
    const int id = kGridIds[i];
    QObject::connect(grids_[i], &uilib::SGrid::dropListRequested, this,
                     [this, id](int column, int, int, std::vector<uilib::DropItem>* items) {
                       if (items) OnGridDropList(id, column, *items);
                     });
    QObject::connect(grids_[i], &uilib::SGrid::cellChanged, this, [this](int, int, int) { UpdateModified(); });
  }
  MapCommand(kAdd, [this] { OnAdd(); });
  MapCommand(kDelete, [this] { OnDelete(); });
  MapCommand(kApply, [this] { OnApply(); });
  MapCommand(kReset, [this] { OnReset(); });
  MapChange(kReduction, &CEN13480Dlg::UpdateModified);
  QListWidget* list = List(kList);
  // The delegate reads block_ at the moment of drawing. An index outside the valid count gives an
  // empty item instead of a read past the array.
  delegate_ = new CombinationList(list, [this](int i) {
    return i >= 0 && i < std::clamp<int>(block_.count, 0, 50)
               ? EN13480ListItem(block_.combinations[static_cast<std::size_t>(i)], i)
               : CombinationItem{};
  });
  QObject::connect(list, &QListWidget::itemSelectionChanged, this, [this] {
    // Only selections made by the user get through; code that moves the selection sets filling_
    // and calls OnSelectCombination itself when it wants the effect.
    if (!filling_) OnSelectCombination();
  });
}

SCodeGrid& CEN13480Dlg::GridById(int id) {
  for (int i = 0; i < 7; ++i)
    if (kGridIds[i] == id) return *grids_[i];
  // An id not in the table yields the first grid, so the reference is always valid.
  return *grids_[0];
}

bool CEN13480Dlg::OnInitDialog() {
  // Attached before the base initialisation, as CCodeDlg does with its own grid.
  for (int i = 0; i < 7; ++i) grids_[i]->SubclassDlgItem(kGridIds[i], this);
  CCodeDlg::OnInitDialog();
  SetHelpId(106);
  delegate_->Measure(Loadcases());
  block_ = TEN13480Block();
  // Under another design code the stored block is not read, and editing starts from an empty one.
  // Encoding that empty block first gives an image of the right size to read into.
  if (DesignCode() == 9) {
    auto image = vormdoc::EncodeRecord(block_);
    editops::GetComplianceBlock(image.data(), image.size());
    block_ = vormdoc::DecodeRecord<TEN13480Block>(image, "code compliance data");
  }
  for (int i = 0; i < 7; ++i) {
    SCodeGrid& g = *grids_[i];
    // Static occasional loads may number five, each with its own scale, so this grid has 5 rows
    // and 2 columns; the others are a single cell.
    const bool occasional = kGridIds[i] == kStaticOccasional;
    g.SetColumnCount(occasional ? 2 : 1);
    g.SetRowCount(occasional ? 5 : 1);
    g.SetHeadingHeight(occasional ? 20 : 0);
    g.SetRowHeadingWidth(0);
    for (int c = 0; c < g.GetColumnCount(); ++c) g.SetColumn(c, 1, uilib::kChoiceOnly, 110, 0);
    if (occasional) {
      g.SetColumnHeading(0, "Case");
      g.SetColumnHeading(1, "Stress Scale");
    }
    // Grids 0 to 2 and the first occasional column hold loadcase names and get their colours. The
    // rest hold dynamic case numbers or scale factors.
    g.SetLoadcaseColumn(0, i <= 2 || occasional);
    g.FitWindow();
  }
  AlignGridsWithLabels(*this, {kSustained, kThermal, kSupportMovement, kAlternating, kDynamicOccasional, kScaleFactor,
                               kStaticOccasional});
  // Nothing can be edited until Add or a selection picks a combination.
  EnableCombinationControls(false);
  FillList(true);
  return true;
}

void CEN13480Dlg::OnGridDropList(int id, int column, std::vector<uilib::DropItem>& list) {
  switch (id) {
    // Type 1 also brings in loadcases of type 7, by the rule in AddLoadcasesOfType.
    case kSustained: AddLoadcasesOfType(list, 1); break;
    case kThermal: AddLoadcasesOfType(list, 4); break;
    case kSupportMovement: AddLoadcasesOfType(list, 9); break;
    case kStaticOccasional:
      if (column == 0) AddLoadcasesOfType(list, 3);
      else AddStressScaleFactors(list);
      break;
    case kScaleFactor: AddStressScaleFactors(list); break;
    // The two dynamic grids, alternating and occasional, end up here.
    default: AddDynamicCases(list); break;
  }
}

void CEN13480Dlg::FillList(bool first) {
  // The check boxes are set only at the start. Their state goes into block_ in OnOK, so setting
  // them on a later refill would undo the user's ticks.
  if (first) {
    SetChecked(kPressureStrain, block_.pressure_as_expansion != 0);
    SetChecked(kFullSifs, block_.full_sifs != 0);
  }
  // The earlier state is put back at the end, so a caller that has already set the flag keeps it.
  const bool was = filling_;
  filling_ = true;
  QListWidget* list = List(kList);
  list->clear();
  const int n = std::clamp<int>(block_.count, 0, 50);
  // The text is a filler that is never drawn; the delegate takes the content from block_.
  for (int i = 0; i < n; ++i) list->addItem("A");
  // Room for 50 combinations: Add is refused while they exist.
  Enable(kAdd, n < 50);
  filling_ = was;
}

void CEN13480Dlg::EnableCombinationControls(bool on) {
  for (SCodeGrid* g : grids_) g->setEnabled(on);
  Enable(kReduction, on);
  for (int id : kLabelIds)
    if (Control(id)) Enable(id, on);
  // Apply and Reset follow modified_ rather than the argument, so callers must set modified_
  // before calling this.
  Enable(kApply, modified_);
  Enable(kReset, modified_);
}

void CEN13480Dlg::ShowCombination() {
  // Without the flag each cell written below would run UpdateModified on a half-filled form. It is
  // cleared outright at the end, so call this outside any other section that depends on it.
  filling_ = true;
  // Everything is blanked first, because a combination stores only the loads it has and the loop
  // below would leave the previous one's values in the other cells.
  for (SCodeGrid* g : grids_)
    for (int r = 0; r < g->GetRowCount(); ++r)
      for (int c = 0; c < g->GetColumnCount(); ++c) g->SetCellText(c, r, std::string());
  FloatEdit(kReduction)->SetValue(vormdoc::UnsetValue);
  if (current_ < 0 || current_ >= std::clamp<int>(block_.count, 0, 50)) {
    SetText(kHeading, "New Combination:");
  } else {
    SetText(kHeading, "Combination " + uilib::DoubleToString(current_ + 1));
    const TEN13480Data& c = block_.combinations[static_cast<std::size_t>(current_)];
    int occasional_row = 0;
    for (int j = 0; j < std::clamp<int>(c.count, 0, 10); ++j) {
      const TEN13480Load& l = c.loads[static_cast<std::size_t>(j)];
      switch (l.kind) {
        case 1: GridById(kSustained).SetCellText(0, 0, l.loadcase.str()); break;
        case 2:
          GridById(kThermal).SetCellText(0, 0, l.loadcase.str());
          // The reduction factor is shown only beside a thermal or an alternating load; otherwise
          // the field stays unset.
          FloatEdit(kReduction)->SetValue(c.reduction);
          break;
        case 3:
          GridById(kAlternating).SetCellText(0, 0, std::to_string(l.dynamic_case));
          FloatEdit(kReduction)->SetValue(c.reduction);
          break;
        case 4:
          GridById(kDynamicOccasional).SetCellText(0, 0, std::to_string(l.dynamic_case));
          GridById(kScaleFactor).SetCellText(0, 0, StressScaleFactorText(l.stress_scale));
          break;
        case 5:
          if (occasional_row < 5) {
            GridById(kStaticOccasional).SetCellText(0, occasional_row, l.loadcase.str());
            GridById(kStaticOccasional).SetCellText(1, occasional_row, StressScaleFactorText(l.stress_scale));
            ++occasional_row;
          }
          break;
        case 6: GridById(kSupportMovement).SetCellText(0, 0, l.loadcase.str()); break;
        default: break;
      }
    }
  }
  for (SCodeGrid* g : grids_) g->viewport()->update();
  // A scale factor has meaning only with a dynamic occasional case. The sustained grid stands in
  // for whether the controls as a whole are enabled.
  GridById(kScaleFactor).setEnabled(GridById(kSustained).isEnabled() && !Cell(GridById(kDynamicOccasional)).empty());
  filling_ = false;
}

// Loads are appended without gaps in a fixed order of kinds: 1, 2, 6, 3, 4, 5. Six kinds of which
// the last can occur five times make at most 10 loads, the number ShowCombination reads back.
// Sustained, thermal and one static occasional give kinds 1, 2, 5 and a count of 3.
TEN13480Data CEN13480Dlg::ReadCombination() const {
  TEN13480Data c;
  int n = 0;
  const auto next = [&](int kind) -> TEN13480Load& {
    TEN13480Load& l = c.loads[static_cast<std::size_t>(n++)];
    l.kind = kind;
    return l;
  };
  // GridById is not const, though reading through it changes nothing here.
  const auto grid = [this](int id) -> const SCodeGrid& { return const_cast<CEN13480Dlg*>(this)->GridById(id); };
  const auto number = [](const std::string& t) { return static_cast<int>(std::strtol(t.c_str(), nullptr, 10)); };
  if (const std::string t = Cell(grid(kSustained)); !t.empty()) next(1).loadcase.assign(t);
  if (const std::string t = Cell(grid(kThermal)); !t.empty()) next(2).loadcase.assign(t);
  if (const std::string t = Cell(grid(kSupportMovement)); !t.empty()) next(6).loadcase.assign(t);
  double u = 0.0;
  FloatEdit(kReduction)->GetValue(u, false);
  c.reduction = u;
  if (const std::string t = Cell(grid(kAlternating)); !t.empty()) next(3).dynamic_case = number(t);
  if (const std::string t = Cell(grid(kDynamicOccasional)); !t.empty()) {
    TEN13480Load& l = next(4);
    l.dynamic_case = number(t);
    // A blank factor leaves the value that a new load starts with.
    if (const std::string f = Cell(grid(kScaleFactor)); !f.empty()) l.stress_scale = uilib::TextToDouble(f.c_str());
  }
  const SCodeGrid& occ = grid(kStaticOccasional);
  for (int r = 0; r < 5; ++r) {
    const std::string t = Cell(occ, 0, r);
    // Empty rows are skipped, so entries in rows 0 and 3 become neighbouring loads and reappear in
    // rows 0 and 1.
    if (t.empty()) continue;
    TEN13480Load& l = next(5);
    l.loadcase.assign(t);
    if (const std::string f = Cell(occ, 1, r); !f.empty()) l.stress_scale = uilib::TextToDouble(f.c_str());
  }
  c.count = n;
  return c;
}

void CEN13480Dlg::UpdateModified() {
  if (filling_) return;
  // The form is compared with the stored combination rather than marked on every edit, so typing a
  // value back to what it was disables Apply again. A new combination counts as modified once it
  // is not empty.
  const TEN13480Data c = ReadCombination();
  GridById(kScaleFactor).setEnabled(!Cell(GridById(kDynamicOccasional)).empty());
  if (current_ < 0 || current_ >= std::clamp<int>(block_.count, 0, 50))
    modified_ = !IsEmptyCombination(c);
  else
    modified_ = !IsSameCombination(c, block_.combinations[static_cast<std::size_t>(current_)]);
  Enable(kApply, modified_);
  Enable(kReset, modified_);
}

bool CEN13480Dlg::Validate(const TEN13480Data& c) {
  if (const std::string fault = ReductionFactorFault(c); !fault.empty()) {
    ShowMessage(fault);
    FloatEdit(kReduction)->setFocus();
    return false;
  }
  bool ok = true;
  // The number and the flag are separate: any message is shown, but only ok decides the result, so
  // a message alone does not refuse the combination.
  if (const int m = ValidateCombination(c, ok)) vormshell::ShowCatalogueMessage(this, m, "");
  return ok;
}

bool CEN13480Dlg::ConfirmSaveChanges() {
  if (!modified_) return true;
  switch (uilib::AskYesNo("Save changes?", this, "EN13480 Combination")) {
    case 6:
      OnApply();
      // OnApply clears modified_ only on success. If the combination was refused the flag is still
      // set, and the caller must stop so that the edits stay on screen.
      return !modified_;
    // No lets the caller go on and drop the edits; any answer other than Yes or No cancels the
    // action.
    case 7: return true;
    default: return false;
  }
}

void CEN13480Dlg::OnAdd() {
  if (!ConfirmSaveChanges()) return;
  // Index -1 stands for a combination that is not yet in block_; it gets a place only on Apply.
  current_ = -1;
  modified_ = false;
  filling_ = true;
  List(kList)->clearSelection();
  List(kList)->setCurrentRow(-1);
  filling_ = false;
  EnableCombinationControls(true);
  ShowCombination();
}

void CEN13480Dlg::OnSelectCombination() {
  if (!ConfirmSaveChanges()) return;
  QListWidget* list = List(kList);
  // Read after the question, since saving refills the list and can move the selection. A current
  // row can remain while nothing is selected, so the selected items are tested first.
  const int sel = list->selectedItems().isEmpty() ? -1 : list->currentRow();
  current_ = sel >= 0 && sel < std::clamp<int>(block_.count, 0, 50) ? sel : -1;
  Enable(kDelete, current_ != -1);
  modified_ = false;
  EnableCombinationControls(true);
  ShowCombination();
}

void CEN13480Dlg::OnApply() {
  const TEN13480Data c = ReadCombination();
  if (!Validate(c)) return;
  if (current_ < 0) {
    // The block has room for 50 combinations; a 51st is refused rather than dropped in silence
    // after it seemed to be taken.
    if (block_.count >= 50) return;
    // Appends at the end: with 3 stored, the new one gets index 3 and the count becomes 4. A
    // negative count is treated as 0.
    current_ = std::max(0, block_.count);
    block_.combinations[static_cast<std::size_t>(current_)] = c;
    block_.count = current_ + 1;
  } else {
    block_.combinations[static_cast<std::size_t>(current_)] = c;
  }
  // The number of text lines may have changed, and refilling makes the list ask for heights again.
  // Clearing it loses the selection, which is restored below.
  FillList(false);
  // Must come before OnSelectCombination, which would otherwise ask whether to save what was just
  // applied.
  modified_ = false;
  filling_ = true;
  List(kList)->setCurrentRow(current_);
  filling_ = false;
  OnSelectCombination();
}

void CEN13480Dlg::OnReset() {
  ShowCombination();
  // ShowCombination restores the fields but does not touch modified_, as its writes do not reach
  // UpdateModified.
  modified_ = false;
  Enable(kApply, false);
  Enable(kReset, false);
}

void CEN13480Dlg::OnDelete() {
  QListWidget* list = List(kList);
  const int sel = list->selectedItems().isEmpty() ? -1 : list->currentRow();
  const int n = std::clamp<int>(block_.count, 0, 50);
  if (sel < 0 || sel >= n) return;
  // Unapplied edits are dropped: they belong to the combination that goes.
  modified_ = false;
  // Later combinations move down one place and the freed last slot is emptied. Deleting index 1 of
  // 4 moves 2 to 1 and 3 to 2, clears slot 3 and leaves a count of 3.
  for (int i = sel; i + 1 < n; ++i)
    block_.combinations[static_cast<std::size_t>(i)] = block_.combinations[static_cast<std::size_t>(i + 1)];
  block_.combinations[static_cast<std::size_t>(n - 1)] = TEN13480Data();
  block_.count = n - 1;
  // The selection stays at the same index, now the next combination. Deleting the last one selects
  // its predecessor, and deleting the sole one gives -1.
  current_ = sel == n - 1 ? sel - 1 : sel;
  FillList(false);
  filling_ = true;
  list->setCurrentRow(current_);
  if (current_ < 0) list->clearSelection();
  filling_ = false;
  OnSelectCombination();
}

void CEN13480Dlg::OnOK() {
  if (!ConfirmSaveChanges()) return;
  // The two options are not part of any combination, so changing them does not set modified_; they
  // are collected here.
  block_.pressure_as_expansion = IsChecked(kPressureStrain) ? 1 : 0;
  block_.full_sifs = IsChecked(kFullSifs) ? 1 : 0;
  // Without a sustained-only combination the refusal says which to add.
  const auto refuse = [this](int m) {
    vormshell::ShowCatalogueMessage(this, m, m == 204 ? SustainedOnlyInstruction(block_, Loadcases()) : "");
  };
  // An empty list is refused with the same message as a missing sustained-only combination.
  if (block_.count <= 0) {
    refuse(204);
    return;
  }
  bool ok = false, mixed = false;
  const int m = CheckEN13480Block(block_, ok, &mixed);
  // This notice does not stop the dialog from closing; only ok does. It can therefore be followed
  // by a refusal.
  if (mixed) vormshell::ShowCatalogueMessage(this, 203, "");
  if (!ok) {
    refuse(m);
    return;
  }
  StoreRecord(block_);
}

}  // namespace codedlg
