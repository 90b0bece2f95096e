/*
 * Lets the engineer turn the dead or the live weight of each loadcase away from the default
 * direction, by axis name or by three cosines. OnInitDialog takes the loadcases into loadcases_
 * and fills a grid with one row for each; OnGridCellChanged then keeps a row's axis cell and its
 * cosine cells in step. An empty row shows the default direction and means no override. OnOK reads
 * the grid back into loadcases_ and changes the document, under one undo step, once the rows have
 * passed the check.
 */
#include "codedlg/weight_dlg.hpp"

#include <cmath>
#include <sstream>

#include "editops/editops.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/one_call.hpp"
#include "uilib/geometry.hpp"
#include "uilib/text.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormviews/defaulting_grid.hpp"

namespace codedlg {

using uilib::Kind;

// A sign and a capital X, Y or Z give a unit vector: "-Y" has index 'Y' - 'X' = 1, so the result
// is {0, -1, 0}. Other text, an unsigned "Y" included, gives three zeros.
std::array<double, 3> DirectionFromText(const std::string& text) {
  std::array<double, 3> v{0.0, 0.0, 0.0};
  if (text.size() == 2 && (text[0] == '+' || text[0] == '-') && text[1] >= 'X' && text[1] <= 'Z')
    v[static_cast<std::size_t>(text[1] - 'X')] = text[0] == '+' ? 1.0 : -1.0;
  return v;
}

std::string CosineText(double x) {
  std::ostringstream out;
  // Four significant digits, not four decimals: 0.70710678 becomes "0.7071" and 1.0 becomes "1".
  out.precision(4);
  out << x;
  return out.str();
}

// Gives the signed form that the drop list uses, putting "+" before a bare letter. A direction
// that matches no axis gives an empty text, which OnGridCellChanged writes over a name that no
// longer holds.
std::string AxisTextOfCosines(double x, double y, double z) {
  char name[3] = {};
  if (!uilib::DirectionToAxisName(x, y, z, name, true)) return {};
  const std::string s(name);
  return s.empty() || s[0] == '+' || s[0] == '-' ? s : "+" + s;
}

std::string WeightKindNote(int kind) {
  if (kind == CWeightDlg::kLive) return "Live weight: the weight of the contents.";
  return "Dead weight: the pipe with its insulation, cladding, lining and fittings. The contents are the live weight "
         "(Loadcase > Override live weight directions...).";
}

std::vector<std::string> ContentsLeftBehind(const std::vector<vormdoc::CLoadcase>& loadcases) {
  std::vector<std::string> out;
  for (const auto& lc : loadcases)
    if (lc.dead.override_ != 0 && lc.live.override_ == 0) out.push_back(lc.name.str());
  return out;
}

namespace {

const uilib::DialogTemplate& WeightTemplate() {
  static const uilib::DialogTemplate t{223, "Override Weight Directions", {
      {CWeightDlg::kNote, Kind::Static, "", 0, uilib::kWrap},
      {CWeightDlg::kGrid, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

}  // namespace

CWeightDlg::CWeightDlg(QWidget* parent, int kind)
    : TErrDialog(WeightTemplate(), parent), kind_(kind), grid_(new vormviews::DefaultingGrid) {
  SetHelpId(94);
  // The grid becomes a child of the dialog, so Qt deletes it and the destructor has nothing to
  // free.
  grid_->setParent(this);
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [](int column, int, int, std::vector<uilib::DropItem>* items) {
                     if (!items || column != 0) return;
                     for (const char* t : {"+X", "+Y", "+Z", "-X", "-Y", "-Z"})
                       items->push_back({t, uilib::SysColour::WindowText, 0});
                   });
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this,
                   [this](int, int column, int row) { OnGridCellChanged(column, row); });
  // Row and column come in one number: cell 513 is row 2, column 1. The default shows only while
  // the whole row is empty, so a half-typed direction is not mixed with default cosines.
  grid_->SetDefaultProvider([this](int cell, std::string& text) {
    const int row = cell / 256, column = cell % 256;
    if (!grid_->IsRowEmpty(row)) return;
    text = column == 0 ? default_text_ : CosineText(default_vector_[static_cast<std::size_t>(column - 1)]);
  });
}

CWeightDlg::~CWeightDlg() = default;

bool CWeightDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString("Override " + std::string(kind_ == kLive ? "Live Weight" : "Dead Weight") +
                                        " Directions (By Loadcase)"));
  SetText(kNote, WeightKindNote(kind_));
  loadcases_ = editops::GetLoadcases();
  // A vertical axis of "Z" gives "-Z" and the vector {0, 0, -1}.
  default_text_ = "-" + editops::GetVerticalAxis().substr(0, 1);
  default_vector_ = DirectionFromText(default_text_);
  const int rows = static_cast<int>(loadcases_.size());
  grid_->SetColumnCount(4);
  grid_->SetRowCount(rows);
  // The headings stand in the grid's own heading row, over their columns at any font.
  grid_->SetHeadingHeight(18);
  grid_->SetRowHeadingWidth(90);
  std::vector<std::string> headings;
  for (const auto& lc : loadcases_) headings.push_back(lc.name.str());
  grid_->SetRowHeadings(headings);
  grid_->SetColumn(0, 1, uilib::kChoiceOnly, 50, 0);
  for (int c = 1; c <= 3; ++c) grid_->SetColumn(c, 0, uilib::kNumberText, 70, 0);
  const char* const headings_over[] = {"Global", "X", "Y", "Z"};
  for (int c = 0; c < 4; ++c) grid_->SetColumnHeading(c, headings_over[c]);
  grid_->SetColumnHeading(-1, "Loadcase");  // the corner over the loadcase names
  grid_->FitWindow();
  for (int i = 0; i < rows; ++i) {
    vormdoc::TWeightDirection& w = Block(loadcases_[static_cast<std::size_t>(i)]);
    if (w.override_ == 0) continue;
    // A stored axis name takes precedence over stored cosines. A positive axis is stored without
    // its sign, so "X" is shown as "+X", and the call that follows fills the cosine cells from it.
    if (!w.axis.empty()) {
      const std::string a = w.axis.str();
      grid_->SetCellText(0, i, a[0] == '+' || a[0] == '-' ? a : "+" + a, true);
      OnGridCellChanged(0, i);
    } else {
      grid_->SetCellText(1, i, CosineText(w.x), true);
      grid_->SetCellText(2, i, CosineText(w.y), true);
      grid_->SetCellText(3, i, CosineText(w.z), true);
      OnGridCellChanged(1, i);
    }
  }
  return true;
}

// True when all three cells hold text and at least one value is above 1e-5 in size; 0, 0, 0 points
// nowhere and does not count.
bool CWeightDlg::HasDirectionCosines(int row) const {
  bool big = false;
  for (int c = 1; c <= 3; ++c) {
    const std::string t = grid_->GetCellText(c, row);
    if (t.empty()) return false;
    if (std::fabs(uilib::TextToDouble(t.c_str())) > 1e-5) big = true;
  }
  return big;
}

// The side that was edited rewrites the other: "-Z" fills in 0, 0, -1, and typing those cosines
// gives "-Z". An emptied axis cell or an incomplete set of cosines leaves the other side as it is.
void CWeightDlg::OnGridCellChanged(int column, int row) {
  if (column == 0) {
    const std::string t = grid_->GetCellText(0, row);
    if (t.empty()) return;
    const auto v = DirectionFromText(t);
    for (int c = 1; c <= 3; ++c) grid_->SetCellText(c, row, CosineText(v[static_cast<std::size_t>(c - 1)]), true);
    return;
  }
  if (!HasDirectionCosines(row)) return;
  const auto num = [&](int c) { return uilib::TextToDouble(grid_->GetCellText(c, row).c_str()); };
  grid_->SetCellText(0, row, AxisTextOfCosines(num(1), num(2), num(3)), true);
}

void CWeightDlg::OnOK() {
  // Text still in the cell editor has to reach the grid before the rows are read.
  grid_->CommitEdit();
  for (std::size_t i = 0; i < loadcases_.size(); ++i) {
    const int row = static_cast<int>(i);
    vormdoc::TWeightDirection& w = Block(loadcases_[i]);
    if (grid_->IsRowEmpty(row)) {
      w.override_ = 0;
      continue;
    }
    w.override_ = 1;
    // The return keeps the dialog open on the faulty row, before any undo step or document change.
    // The next OK works through the rows again from the start.
    if (!HasDirectionCosines(row)) {
      vormshell::ShowCatalogueMessage(this, 174, "");
      grid_->SelectCell(0, row, false);
      return;
    }
    const std::string axis = grid_->GetCellText(0, row);
    // One form is stored at a time: a name sets the cosines to UnsetValue, and cosines empty the
    // name. "+Y" is stored as "Y", "-Y" as it stands.
    if (!axis.empty()) {
      w.axis.assign(axis[0] == '+' ? axis.substr(1) : axis);
      w.x = w.y = w.z = vormdoc::UnsetValue;
    } else {
      w.axis = vormdoc::CText<8>();
      w.x = uilib::TextToDouble(grid_->GetCellText(1, row).c_str());
      w.y = uilib::TextToDouble(grid_->GetCellText(2, row).c_str());
      w.z = uilib::TextToDouble(grid_->GetCellText(3, row).c_str());
    }
  }
  // The contents are the live weight: a dead weight turned away from the default leaves them behind
  // unless they follow, which the engineer is asked.
  const std::vector<std::string> behind = kind_ == kDead ? ContentsLeftBehind(loadcases_) : std::vector<std::string>{};
  if (!behind.empty()) {
    std::string names;
    for (const std::string& n : behind) names += (names.empty() ? "" : ", ") + n;
    const std::string text = "The dead weight of " + names + " no longer acts along " + default_text_ +
                             ", but the contents (the live weight) still do. Should the contents follow the dead "
                             "weight's direction?";
    // Yes copies the whole block, override_ included. No still goes on to store the dead weights
    // as entered.
    if (uilib::AskYesNo(text, this, "Override Dead Weight Directions") == plat::IDYES)
      for (auto& lc : loadcases_)
        if (lc.dead.override_ != 0 && lc.live.override_ == 0) lc.live = lc.dead;
  }
  // One undo step, pushed before the first SetLoadcase, covers all the loadcases. A loadcase's
  // position in loadcases_ serves as its index in the document, so the order must not change in
  // between.
  vormdoc::PushUndo(std::string("modify ") + (kind_ == kLive ? "live" : "dead") + " weight directions");
  if (vormdoc::TDoc* d = editops::CurrentDocument())
    for (std::size_t i = 0; i < loadcases_.size(); ++i) d->SetLoadcase(static_cast<int>(i), loadcases_[i]);
  EndDialog(uilib::kIdOk);
}

}  // namespace codedlg
