#include "codedlg/loadcase_display_dlg.hpp"

#include <QAbstractButton>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "codedlg/code_dlg.hpp"
#include "editops/editops.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace codedlg {

using uilib::Kind;
using vormdoc::CLoadcase;
using vormdoc::CLoadcaseData;

namespace {

struct ItemText {
  int item;
  const char* name;
  const char* heading;
  int unit;  // input quantity of the unit; -1 none
};
constexpr ItemText kItemTexts[] = {
    {0, "Temperature (Expansion)", "Temp Exp", 0}, {1, "Temperature (Modulus)", "Temp Mod", 0},
    {2, "Pressure", "Pressure", 12},                {3, "Allowable Stress", "Allowable", 7},
    {7, "Allowable Stress fc", "fc", 7},            {8, "Allowable Stress fcr", "fcr", 7},
    {4, "Dead Weight Factor", "Dead Wt\nFactor", -1}, {5, "Contents Factor", "Contents\nFactor", -1},
    {6, "Design Strain", "Design\nStrain", -1}};

const uilib::Colour kAmbientColour = uilib::Rgb(0, 100, 0);
const uilib::Colour kVaryingColour = uilib::Rgb(60, 0, 60);

const uilib::DialogTemplate& LoadcaseDisplayTemplate() {
  static const uilib::DialogTemplate t = [] {
    uilib::DialogTemplate d{284, "Loadcase Data", {
        {CLoadcaseDisplayDlg::kScopeNote, Kind::Static, "", 0, uilib::kWrap},
        {CLoadcaseDisplayDlg::kAmbientLabel, Kind::Static, "Ambient temperature:"},
        {CLoadcaseDisplayDlg::kAmbient, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {CLoadcaseDisplayDlg::kAllowableNote, Kind::Static, "", 0, uilib::kWrap | uilib::kHidden},
        {CLoadcaseDisplayDlg::kGrid, Kind::Placeholder}}};
    for (auto& b : vormshell::WizardPageButtons()) d.controls.push_back(b);
    return d;
  }();
  return t;
}

bool IsTemperatureItem(int item) { return item == 0 || item == 1; }

}  // namespace

std::vector<int> LoadcaseDataItems(int design_code) {
  switch (design_code) {
    case 9: return {0, 1, 2, 3, 7, 8, 4, 5};
    case 6: return {0, 1, 2, 3, 4, 5, 6};
    default: return {0, 1, 2, 3, 4, 5};
  }
}

std::string LoadcaseDataHeading(int item) {
  for (const ItemText& t : kItemTexts)
    if (t.item == item) return t.unit < 0 ? t.heading : std::string(t.heading) + "\n(" + editops::GetUnitText(t.unit) + ")";
  return {};
}

namespace {

// EN 13480 reads the design stress f at each loadcase's temperature from the Allowable column for
// every loadcase its combinations judge (sustained and hydro-test, occasional, thermal, support
// movement), and the allowable expansion range of the thermal loadcases from fc; fcr limits both
// where a loadcase lies in the creep range.
std::string EN13480AllowableNote(const std::vector<CLoadcase>& loadcases) {
  std::string judged, thermal;
  for (const CLoadcase& lc : loadcases) {
    if (lc.type != 1 && lc.type != 3 && lc.type != 4 && lc.type != 7 && lc.type != 9) continue;
    judged += (judged.empty() ? "" : ", ") + lc.name.str();
    if (lc.type == 4) thermal += (thermal.empty() ? "" : ", ") + lc.name.str();
  }
  if (judged.empty()) return {};
  std::string note = "Allowable: f, the design stress at the loadcase's temperature (fh), for " + judged + ".";
  note += " fc: f at the minimum metal temperature, for " + (thermal.empty() ? std::string("the thermal loadcases") : thermal) +
          ", of which fa = U (1.25 fc + 0.25 fh) Eh/Ec is made (before the 2012 edition for every loadcase: fc then "
          "also limits fh).";
  return note + " fcr: the creep design stress, for a loadcase in the creep range only.";
}

}  // namespace

std::string AllowableNote(int design_code, const std::vector<CLoadcase>& loadcases) {
  if (design_code == 9) return EN13480AllowableNote(loadcases);
  // B31.1, B31.3, B31.4, ASME III and BS 3351 take the thermal case's allowable as the expansion
  // allowable and the sustained case's as the hot allowable.
  if (design_code != 1 && design_code != 2 && design_code != 3 && design_code != 4 && design_code != 7) return {};
  std::string expansion, hot;
  for (const CLoadcase& lc : loadcases) {
    if (lc.type < 1 || lc.type > 7) continue;  // support movement and untyped cases check nothing
    std::string& list = lc.type == 4 ? expansion : hot;
    list += (list.empty() ? "" : ", ") + lc.name.str();
  }
  std::string note;
  if (!expansion.empty()) note = "SA, the expansion stress range allowable, for " + expansion;
  if (!hot.empty()) note += (note.empty() ? "" : "; ") + std::string("Sh, the hot allowable, for ") + hot;
  return note.empty() ? note : "Allowable: " + note + ".";
}

std::string LoadcaseDataScopeNote() {
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return {};
  if (editops::IsGroupEditing()) {
    const std::size_t n = editops::GetActiveBranches().size();
    return "Edits the " + std::to_string(n) + (n == 1 ? " branch of " : " branches of ") +
           editops::GetSubstructureName() + ".";
  }
  vormdoc::TCurrentState s;
  d->GetCurrentState(s);
  vormdoc::CBranch b;
  std::string start, end;
  if (s.branch < 0 || !d->GetBranch(s.branch, b) || !d->GetBranchEndLabelNames(start, end, s.branch))
    return "Edits the data that the next branch drawn takes.";
  int branches = 0;
  for (int i = 0; i < d->GetBranchCount(); ++i) branches += d->GetBranch(i, b) ? 1 : 0;
  std::string note = "Edits the branch from " + start + " to " + end;
  if (branches < 2) return note + ".";
  return note + " only. To edit every branch at once, choose Substructure > Define/select... and, on its Adapting tab, "
         "ALL (Entire System).";
}

std::vector<std::string> LoadcaseDataItemNames(bool headings) {
  std::vector<std::string> out;
  for (const ItemText& t : kItemTexts) out.push_back(headings ? LoadcaseDataHeading(t.item) : t.name);
  return out;
}

CLoadcaseDisplayDlg::CLoadcaseDisplayDlg(QWidget* parent, bool wizard)
    : TNewJobDialog(LoadcaseDisplayTemplate(), parent, wizard, wizard), CModeless(parent), grid_(new uilib::SGrid) {
  grid_->setParent(this);
  MapCommand(vormshell::kIdBack, [this] { OnBackPressed(); });
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this, [this](int, int column, int row) { OnCellChanged(column, row); });
  QObject::connect(grid_, &uilib::SGrid::cellSelected, this, [this](int, int column, int row) {
    // Temp Mod is typed only for a loadcase whose modulus temperature is given separately.
    const bool locked = ColumnOfItem(1) == column && row >= 0 && row < static_cast<int>(loadcases_.size()) &&
                        loadcases_[static_cast<std::size_t>(row)].modulus_mode != 2;
    grid_->SetEditorLocked(locked);
  });
  QObject::connect(static_cast<QLineEdit*>(Edit(kAmbient)), &QLineEdit::editingFinished, this, [this] {
    if (IsModeless()) ApplyAmbientTemperature(true);
  });
}

int CLoadcaseDisplayDlg::ColumnOfItem(int item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

bool CLoadcaseDisplayDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TNewJobDialog::OnInitDialog();
  if (IsModeless()) {
    SetText(uilib::kIdCancel, "&Close");
    Enable(uilib::kIdOk, false);
    Show(uilib::kIdOk, false);
  }
  loadcases_ = editops::GetLoadcases();
  if (loadcases_.size() > static_cast<std::size_t>(vormdoc::kMaxLoadcases)) loadcases_.resize(vormdoc::kMaxLoadcases);
  items_ = LoadcaseDataItems(editops::GetDesignCode());
  const std::string note = AllowableNote(editops::GetDesignCode(), loadcases_);
  SetText(kAllowableNote, note);
  Show(kAllowableNote, !note.empty());
  grid_->setToolTip(QString::fromStdString(note));
  SetUpGrid();
  Refresh();
  return true;
}

void CLoadcaseDisplayDlg::SetUpGrid() {
  grid_->SetColumnCount(static_cast<int>(items_.size()));
  grid_->SetRowCount(static_cast<int>(loadcases_.size()));
  grid_->SetRowHeadingWidth(70);
  grid_->SetHeadingHeight(30);
  std::vector<std::string> names;
  for (const auto& lc : loadcases_) names.push_back(lc.name.str());
  grid_->SetRowHeadings(names);
  for (std::size_t c = 0; c < items_.size(); ++c) {
    grid_->SetColumn(static_cast<int>(c), 0, uilib::kNumberText, 70, 0);
    grid_->SetColumnHeading(static_cast<int>(c), LoadcaseDataHeading(items_[c]));
  }
  grid_->FitToRows(std::min<int>(kMaxRowsShown, static_cast<int>(loadcases_.size())));
}

void CLoadcaseDisplayDlg::Refresh() {
  SetText(kAmbientLabel, "Ambient temperature (" + editops::GetUnitText(0) + "):");
  double ambient = vormdoc::UnsetValue;
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) ambient = d->GetAnalysisParams().ambient;
  FloatEdit(kAmbient)->SetValue(ambient);
  ambient_shown_ = GetText(kAmbient);
  group_ = editops::IsGroupEditing();
  SetText(kScopeNote, LoadcaseDataScopeNote());
  for (auto& item : varying_) item.fill(false);
  const CLoadcaseData record = group_ ? editops::GetScopeLoadcaseData(varying_) : editops::GetCurrentLoadcaseData();
  FillGrid(record);
}

void CLoadcaseDisplayDlg::FillGrid(const CLoadcaseData& record) {
  std::string title = "Loadcase Data";
  if (group_) title += " (" + editops::GetSubstructureName() + ")";
  setWindowTitle(QString::fromStdString(title));
  for (std::size_t r = 0; r < loadcases_.size(); ++r)
    for (std::size_t c = 0; c < items_.size(); ++c) {
      const auto item = static_cast<std::size_t>(items_[c]);
      const double v = record.items[item][r];
      const int col = static_cast<int>(c), row = static_cast<int>(r);
      if (group_ && varying_[item][r]) {
        grid_->SetCellColours(col, row, kVaryingColour, uilib::Rgb(255, 255, 255));
        grid_->SetCellText(col, row, "Varying", true);
      } else if (IsNotGiven(v) && IsTemperatureItem(items_[c])) {
        grid_->SetCellColours(col, row, kAmbientColour, uilib::Rgb(255, 255, 255));
        grid_->SetCellText(col, row, "Ambient", true);
      } else {
        grid_->SetCellColours(col, row, uilib::Rgb(0, 0, 0), uilib::Rgb(255, 255, 255));
        grid_->SetCellText(col, row, RealCellText(v), true);
      }
    }
  grid_->viewport()->update();
}

void CLoadcaseDisplayDlg::SetTemperatureCell(int column, int row, const std::string& text) {
  const std::string t = text.empty() ? std::string("Ambient") : text;
  grid_->SetCellColours(column, row, t == "Ambient" ? kAmbientColour : uilib::Rgb(0, 0, 0), uilib::Rgb(255, 255, 255));
  grid_->SetCellText(column, row, t, true);
}

void CLoadcaseDisplayDlg::OnCellChanged(int column, int row) {
  if (column < 0 || column >= static_cast<int>(items_.size()) || row < 0 ||
      row >= static_cast<int>(loadcases_.size()))
    return;
  const int item = items_[static_cast<std::size_t>(column)];
  if (IsTemperatureItem(item)) SetTemperatureCell(column, row, grid_->GetCellText(column, row));
  if (item == 0) {
    const int mod = ColumnOfItem(1);
    switch (loadcases_[static_cast<std::size_t>(row)].modulus_mode) {
      case 0: SetTemperatureCell(mod, row, "Ambient"); break;
      case 1: SetTemperatureCell(mod, row, grid_->GetCellText(column, row)); break;
      default: break;
    }
  }
  if (!IsModeless()) return;
  CLoadcaseData record;
  if (!ReadGrid(record, false, true)) return;
  if (group_) editops::ApplyLoadcaseDataToScope(record, varying_);
  else editops::ApplyLoadcaseDataToBranches(record);
}

std::string CLoadcaseDisplayDlg::FieldName(int column, int row) const {
  std::string heading = grid_->GetColumnHeading(column);
  std::replace(heading.begin(), heading.end(), '\n', ' ');
  return heading + " of loadcase " + loadcases_[static_cast<std::size_t>(row)].name.str();
}

bool CLoadcaseDisplayDlg::ReadGrid(CLoadcaseData& out, bool required, bool numbers) {
  grid_->CommitEdit();
  const bool en = editops::GetDesignCode() == 9;
  const int rows = static_cast<int>(loadcases_.size()), columns = static_cast<int>(items_.size());
  if (required && !IsModeless()) {
    for (int r = 0; r < rows; ++r)
      for (int c = 2; c < columns; ++c) {
        if (en && items_[static_cast<std::size_t>(c)] == 8) continue;
        if (uilib::Trimmed(grid_->GetCellText(c, r)).empty()) {
          // The message names the field: the column's heading and the loadcase of the row.
          vormshell::ShowCatalogueMessage(this, 243, FieldName(c, r));
          grid_->SelectCell(c, r, true);
          return false;
        }
      }
  }
  // A cell whose text is not wholly a number (pasted letters, a lone "e") is named, not read as
  // the number its text begins with or as not given.
  if (numbers)
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const std::string text = uilib::Trimmed(grid_->GetCellText(c, r));
        double v = 0.0;
        if (text.empty() || text == "Varying" || text == "Ambient" || grid_->GetCellDouble(c, r, v)) continue;
        ShowMessage(FieldName(c, r) + ": \"" + text + "\" is not a number.");
        grid_->SelectCell(c, r, true);
        return false;
      }
  out = CLoadcaseData();
  // Items not shown keep their own values in a group edit.
  for (std::size_t i = 0; i < out.items.size(); ++i)
    if (std::find(items_.begin(), items_.end(), static_cast<int>(i)) == items_.end()) varying_[i].fill(true);
  for (std::size_t r = 0; r < loadcases_.size(); ++r)
    for (std::size_t c = 0; c < items_.size(); ++c) {
      const auto item = static_cast<std::size_t>(items_[c]);
      const std::string text = uilib::Trimmed(grid_->GetCellText(static_cast<int>(c), static_cast<int>(r)));
      varying_[item][r] = text == "Varying";
      double v = vormdoc::UnsetValue;
      if (text != "Varying" && text != "Ambient") uilib::ReadNumber(text, v);
      out.items[item][r] = static_cast<float>(v);
    }
  return true;
}

bool CLoadcaseDisplayDlg::ApplyAmbientTemperature(bool leaving_field) {
  // The focus passing through the field is no change (its text may round the stored value).
  if (leaving_field && GetText(kAmbient) == ambient_shown_) return true;
  double t = vormdoc::UnsetValue;
  const bool given = FloatEdit(kAmbient)->GetValue(t, false);
  if (!given || IsNotGiven(t) || !std::isfinite(t)) {
    vormshell::ShowCatalogueMessage(this, 242, "");
    return false;
  }
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (d && d->GetAnalysisParams().ambient != t) {
    vormdoc::PushUndo("change ambient temperature");
    d = editops::CurrentDocument();
    vormdoc::TAnalysisParams p = d->GetAnalysisParams();
    p.ambient = t;
    d->SetAnalysisParams(p);
    d->SetModified();
  }
  ambient_shown_ = GetText(kAmbient);
  return true;
}

void CLoadcaseDisplayDlg::OnOK() {
  // The grid is read first: an OK it refuses applies nothing, so that a Cancel after it leaves
  // the job as it was. A missing ambient temperature is said and does not stop OK.
  CLoadcaseData record;
  if (!ReadGrid(record, true, true)) return;
  ApplyAmbientTemperature(false);
  if (group_) {
    vormdoc::PushUndo("edit substructure loadcase data");
    editops::ApplyLoadcaseDataToScope(record, varying_);
  } else {
    vormdoc::PushUndo("edit loadcase data");
    editops::ApplyLoadcaseDataToBranches(record);
  }
  EndDialog(uilib::kIdOk);
  EndModeless();
}

void CLoadcaseDisplayDlg::OnBackPressed() {
  double t = vormdoc::UnsetValue;
  if (!FloatEdit(kAmbient)->GetValue(t, false) || !std::isfinite(t)) t = vormdoc::UnsetValue;
  if (vormdoc::TDoc* d = editops::CurrentDocument(); d && d->GetAnalysisParams().ambient != t) {
    vormdoc::TAnalysisParams p = d->GetAnalysisParams();
    p.ambient = t;
    d->SetAnalysisParams(p);
    d->SetModified();
  }
  CLoadcaseData record;
  ReadGrid(record, false, false);
  editops::ApplyLoadcaseDataToBranches(record);
  OnBack();
}

void CLoadcaseDisplayDlg::OnCancel() {
  EndDialog(uilib::kIdCancel);
  EndModeless();
}

}  // namespace codedlg
