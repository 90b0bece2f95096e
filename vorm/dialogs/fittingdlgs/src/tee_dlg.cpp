#include "fittingdlgs/tee_dlg.hpp"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editops/editops.hpp"
#include "fittingdlgs/pictures.hpp"
#include "vormrules/tee_sif.hpp"
#include "libfiles/common.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/tree_ctrl.hpp"
#include "vormdoc/undo.hpp"
#include "vormdoc/unit_factor.hpp"
#include "vormbase/message_catalogue.hpp"
#include "dialog_helpers.hpp"

namespace fittingdlgs {

using uilib::Kind;
using vormdoc::CTee;

namespace {

const uilib::DialogTemplate& TeeTemplate() {
  static const uilib::DialogTemplate t{234, "Additional Tee Data", {
      {CTeeDlg::kTypes, Kind::TreeView},
      {-1, Kind::NextColumn},
      {CTeeDlg::kTypeName, Kind::Static, "Tee type:"},
      {CTeeDlg::kGrid, Kind::Placeholder},
      {-1, Kind::Static, "Notes:"},
      {CTeeDlg::kNotes, Kind::ListBox},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

// Codes that offer each type index.
const std::vector<int>& OfferingCodes(int index) {
  static const std::vector<int> kCodes[9] = {
      {1, 2, 3, 4, 5, 6, 7, 9}, {1, 2, 3, 4, 5, 7, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 9}, {2, 3, 7, 9}, {1, 2, 3, 7, 9},
      {1, 2, 3, 5, 7, 9},       {1, 4},                {1, 2, 3, 4, 5, 6, 7, 9},    {0, 1, 2, 3, 4, 5, 6, 7, 9}};
  static const std::vector<int> kNone;
  return index >= 0 && index < 9 ? kCodes[index] : kNone;
}

int TypeIndexFromName(const std::string& code) {
  if (code.size() < 2) return -1;
  char* end = nullptr;
  const long n = std::strtol(code.c_str() + 1, &end, 10);
  if (end == code.c_str() + 1) return -1;
  return static_cast<int>(n) - 1;
}

}  // namespace

std::string TeeTypeName(int index, int code) {
  switch (index) {
    case 0: return code == 6 ? "Moulded tee" : "Welding tee";
    case 1: return "Reinforced fabricated tee";
    case 2: return code == 6 ? "Fabricated tee" : "Unreinforced fabricated tee";
    case 3: return "Extruded welding tee";
    case 4: return "Welded-in contour insert";
    case 5: return "Branch welded-on fitting";
    case 6: return "Branch connection";
    case 7: return "Definable tee";
    case 8: return "No marker";
    default: return "Unknown";
  }
}

bool TeeTypeOffered(int index, int code) {
  for (int c : OfferingCodes(index))
    if (c == code) return true;
  return false;
}

std::vector<TeeValueRow> TeeValueRows(int index, int code, int year, const std::string& u, const std::string& p) {
  std::vector<TeeValueRow> rows;
  const bool crotch = (code == 2 && year >= 1999) || (code == 1 && year >= 2004);
  switch (index) {
    case 0: case 4:
      if (crotch) {
        rows.push_back({"Crotch thickness (" + u + ")", &CTee::value1});
        rows.push_back({"External crotch radius (" + u + ")", &CTee::value2});
      }
      break;
    case 1:
      rows.push_back({"Reinforcing thickness (" + u + ")", &CTee::value1, true});
      if (code == 4 && year >= 2011) rows.push_back({"Pad width (" + u + ")", &CTee::value2});
      break;
    case 3: rows.push_back({"Radius of extrusion (" + u + ")", &CTee::value1, true}); break;
    case 6:
      rows.push_back({"Radius rp (" + u + ")", &CTee::value1});
      if (code == 4 && year >= 1981) {
        rows.push_back({"Knuckle radius r2 (" + u + ")", &CTee::value2});
        rows.push_back({"Nozzle-pipe transition slope theta-n (degrees)", &CTee::transition_slope});
        rows.push_back({"Height of nozzle reinforcement L1 (" + u + ")", &CTee::reinforcement_height});
      }
      break;
    case 7:
      if (code == 1) {
        rows.push_back({"Stress intensification factor", &CTee::user_sif1, true});
      } else {
        rows.push_back({"In-plane SIF", &CTee::user_sif1, true});
        rows.push_back({"Out-plane SIF", &CTee::user_sif2, true});
        if (code == 2) {
          rows.push_back({"Torsional SIF", &CTee::torsional_sif, true});
          rows.push_back({"Axial SIF", &CTee::axial_sif, true});
        }
      }
      break;
    default: break;
  }
  if (code == 5 && index != 8) rows.push_back({"Branch interaction factor", &CTee::value2});
  if (code == 6) {
    rows.push_back({"Thickening factor", &CTee::thickening});
    rows.push_back({"Thickened main length (" + p + ")", &CTee::thickened_main});
    rows.push_back({"Thickened branch length (" + p + ")", &CTee::thickened_branch});
  }
  return rows;
}

CTeeDlg::CTeeDlg(QWidget* parent, bool four_way, int label, double px, double py, double pz)
    : TErrDialog(TeeTemplate(), parent),
      four_way_(four_way),
      label_(label),
      pending_{px, py, pz},
      design_code_(editops::GetDesignCode()),
      year_(editops::GetDesignCodeYear()),
      grid_(new uilib::SGrid) {
  grid_->setParent(this);
  QObject::connect(grid_, &uilib::SGrid::editorKeyReleased, this, [this](int) { RefreshNotes(); });
}

std::vector<std::string> CTeeDlg::Notes() const {
  std::vector<std::string> out;
  QListWidget* list = List(kNotes);
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

bool CTeeDlg::OnInitDialog() {
  vormdoc::TDoc* doc = editops::CurrentDocument();
  if (!doc) {
    EndDialog(uilib::kIdCancel);
    return true;
  }
  if (label_ == -1) {
    if (!doc->HasLabelAtPoint(editops::GetCurrentPoint())) {
      modeldlgs::TAddLabelDlg add(this, "J", 0);
      if (add.DoModal() != uilib::kIdOk) {
        EndDialog(uilib::kIdCancel);
        return true;
      }
      doc = editops::CurrentDocument();
    }
    label_ = doc->FindLabelAtPoint(editops::GetCurrentPoint());
  }
  vormdoc::TBranchEndLabel l;
  doc->GetLabel(label_, l);
  setWindowTitle(QString::fromStdString(TeeTemplate().caption + ": " + l.name.str()));
  doc->GetTee(l.tee, tee_);
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  FillTypeTree();
  initialising_ = true;
  SelectCurrentType();
  initialising_ = false;
  return true;
}

void CTeeDlg::FillTypeTree() {
  uilib::CTreeCtrl* tree = Tree(kTypes);
  tree->SetImageList(TeePictures());
  tree->setIconSize(QSize(48, 48));
  tree->SetSelChangedHandler([this](uilib::CTreeCtrl::Item, uilib::CTreeCtrl::Item to) {
    if (to) BuildValueRows(Tree(kTypes)->GetItemData(to).toInt());
  });
  for (int i = 0; i < 9; ++i)
    if (TeeTypeOffered(i, design_code_)) tree->InsertItem(TeeTypeName(i, design_code_), i, i + 9, nullptr, i);
  // As wide as the longest name beside its picture, with room for the scroll bar: no name is cut.
  const QFontMetrics m(tree->font());
  int widest = 0;
  for (auto* item : tree->Children()) widest = std::max(widest, m.horizontalAdvance(item->text(0)));
  tree->setMinimumWidth(widest + tree->iconSize().width() + tree->indentation() + 2 * tree->frameWidth() +
                        tree->verticalScrollBar()->sizeHint().width() + 24);
}

int CTeeDlg::SelectedIndex() const {
  uilib::CTreeCtrl* tree = Tree(kTypes);
  uilib::CTreeCtrl::Item item = tree->GetSelectedItem();
  return item ? tree->GetItemData(item).toInt() : -1;
}

void CTeeDlg::SelectCurrentType() {
  const std::string code = tee_.type.str();
  if (code.empty()) {
    rows_.clear();
    FillGrid();
    return;
  }
  const int index = TypeIndexFromName(code);
  uilib::CTreeCtrl* tree = Tree(kTypes);
  for (uilib::CTreeCtrl::Item item : tree->Children())
    if (tree->GetItemData(item).toInt() == index) {
      tree->SelectItem(item);
      return;
    }
  // A type that the job's design code does not offer: nothing selected, an empty grid.
  rows_.clear();
  FillGrid();
}

void CTeeDlg::BuildValueRows(int index) {
  List(kNotes)->clear();
  if (!initialising_) tee_.value1 = tee_.value2 = tee_.transition_slope = tee_.reinforcement_height = vormdoc::UnsetValue;
  const std::string u = editops::GetUnitText(vormshell::kDiameterThickness);
  const std::string p = editops::GetUnitText(vormshell::kProjectionLength);
  rows_ = TeeValueRows(index, design_code_, year_, u, p);
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  if (index == 1 && !Given(tee_.value1) && doc) {
    // A reinforcing pad starts as thick as the wall of the current pipe data.
    vormdoc::TCurrentState s;
    doc->GetCurrentState(s);
    vormdoc::CPipeData data;
    libfiles::CPipeSize size;
    if (doc->GetPipeData(s.pipe_data, data) && doc->FindPipeSize(size, data.nominal.str(), data.schedule.str()))
      tee_.value1 = size.wall * vormdoc::UnitFactor(size.units != 0 ? "mm" : "in", u);
  }
  if (design_code_ == 5 && index != 8 && initialising_ && !(Given(tee_.value2) && tee_.value2 > 0)) tee_.value2 = 1.0;
  uilib::CTreeCtrl* tree = Tree(kTypes);
  if (tree->GetSelectedItem()) SetText(kTypeName, tree->GetItemText(tree->GetSelectedItem()));
  FillGrid();
}

void CTeeDlg::FillGrid() {
  std::vector<std::string> headings;
  for (const TeeValueRow& r : rows_) headings.push_back(r.heading);
  std::vector<uilib::ColumnDescription> columns(2);
  columns[1].kind = uilib::kNumberText;
  columns[1].width = 80;
  grid_->Setup(1, static_cast<int>(rows_.size()), 220, 0, headings, columns);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const double v = tee_.*(rows_[i].field);
    grid_->SetCellText(0, static_cast<int>(i), Given(v) ? uilib::DoubleToString(v) : std::string(), false);
  }
  grid_->setVisible(!rows_.empty());
  grid_->FitWindow();
  grid_->viewport()->update();
  RefreshNotes();
}

int CTeeDlg::ReadGridValue(int row, double& value) const {
  std::string text = grid_->GetCellText(0, row);
  QLineEdit* editor = grid_->Editor();
  if (editor && editor->isVisible() && grid_->GetCurrentRow() == row && grid_->GetCurrentColumn() == 0)
    text = editor->text().toStdString();
  text = uilib::Trimmed(text);
  if (text.empty()) {
    value = vormdoc::UnsetValue;
    return 0;
  }
  double v = 0;
  if (!uilib::ReadDouble(text, v)) return -1;
  value = v;
  return 1;
}

bool CTeeDlg::CollectValues(CTee& tee) const {
  const int index = SelectedIndex();
  if (index < 0) return false;
  tee.type = "T" + std::to_string(index + 1);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    double v = vormdoc::UnsetValue;
    const int read = ReadGridValue(static_cast<int>(i), v);
    // A text that is no number stops here rather than storing a value nobody typed.
    if (read < 0 || (read == 0 && rows_[i].required)) return false;
    tee.*(rows_[i].field) = v;
  }
  if (index == 7 && design_code_ == 1) tee.user_sif2 = tee.user_sif1;
  return true;
}

void CTeeDlg::RefreshNotes() {
  QListWidget* list = List(kNotes);
  list->clear();
  CTee temp;
  if (!CollectValues(temp)) return;
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  vormdoc::TBranchEndLabel l;
  if (!doc || !doc->GetLabel(label_, l)) return;
  std::vector<std::string> lines;
  const std::string type = temp.type.str();
  if (type == "T8")
    lines = {"WARNING", "User tees are modelled using the I marker.", "This means that effective section modulus",
             "calculations are NOT carried out.", ""};
  if ((type == "T1" || type == "T5") && design_code_ == 9)
    lines = {"EN 13480 Table H.3 refers to dimensional requirements for ",
             "this tee.  If these are not met, you should select T3 instead.", ""};
  if ((type == "T1" || type == "T5") && ((design_code_ == 2 && year_ >= 1999) || (design_code_ == 1 && year_ >= 2004)))
    lines = {"Crotch thickness and external crotch radius", "may be given if known.",
             "If they are omitted the conservative SIF", "calculation specified will be used.", ""};
  TeeSifCalculator(*doc, l.point, temp, pending_[0], pending_[1], pending_[2]).Calculate(lines);
  for (const std::string& s : lines) list->addItem(QString::fromStdString(s));
}

void CTeeDlg::OnOK() {
  grid_->CommitEdit();
  if (!CollectValues(tee_)) return;
  vormdoc::TDoc* doc = editops::CurrentDocument();
  vormdoc::TBranchEndLabel l;
  if (!doc || !doc->GetLabel(label_, l)) return;
  CTee old;
  if (!doc->GetTee(l.tee, old)) {
    vormdoc::PushUndo("add tee");
    doc = editops::CurrentDocument();
    l.tee = doc->AddTee(tee_);
    doc->Labels().Set(label_, l);
  } else {
    vormdoc::PushUndo("edit tee");
    doc = editops::CurrentDocument();
    doc->SetModified();
    doc->Tees().Set(l.tee, tee_);
  }
  if (four_way_) vormshell::ShowCatalogueMessage(this, 171, "");
  EndDialog(uilib::kIdOk);
}

bool RunTeeDialog(QWidget* parent, bool four_way, int label, double px, double py, double pz) {
  CTeeDlg dlg(parent, four_way, label, px, py, pz);
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace fittingdlgs
