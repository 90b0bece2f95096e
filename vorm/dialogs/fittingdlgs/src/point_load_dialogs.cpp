#include "fittingdlgs/point_load_dialogs.hpp"

#include <QListWidget>
#include <QMessageBox>
#include <cctype>
#include <cmath>

#include "editops/editops.hpp"
#include "libfiles/common.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace fittingdlgs {

using uilib::Kind;
using vormdoc::UnsetValue;

namespace {

const uilib::DialogTemplate& PointDataTemplate() {
  static const uilib::DialogTemplate t{342, "Point Force", {
      {CBase78Dlg::kHeading, Kind::MainInstruction},
      {CBase78Dlg::kGrid, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

bool NotGiven(double v) { return std::fabs((v + 0.325381818) / -0.325381818) < 1e-6; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ---- CBase78Dlg

CBase78Dlg::CBase78Dlg(QWidget* parent) : CVormDialog(PointDataTemplate(), parent), grid_(new uilib::SGrid) {
  grid_->setParent(this);
}

bool CBase78Dlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  CVormDialog::OnInitDialog();
  if (InitGrid()) FillGrid();
  return true;
}

bool CBase78Dlg::InitGrid() {
  const std::vector<std::string> headings = GetColumnHeadings();
  if (headings.size() != 6) {
    QMessageBox::warning(this, windowTitle(), "Incorrect column header count in CBase78Dlg::InitGrid");
    return false;
  }
  const std::vector<std::string> rows = editops::GetStaticLoadcaseNames();
  std::vector<uilib::ColumnDescription> columns(7);
  for (std::size_t c = 0; c < 6; ++c) {
    columns[c + 1].heading = uilib::Utf8ToWide(headings[c]);
    columns[c + 1].drop_down = 0;
    columns[c + 1].kind = uilib::kNumberText;
    columns[c + 1].width = 60;
  }
  grid_->Setup(6, static_cast<int>(rows.size()), 90, 30, rows, columns);
  grid_->FitToRows(std::min<int>(20, static_cast<int>(rows.size())));
  return true;
}

void CBase78Dlg::FillGrid() {
  const std::string name = editops::GetCurrentLabelName();
  const vormdoc::TBranchEndLabel label = editops::GetLabelByName(name);
  setWindowTitle(QString::fromStdString(GetItemName() + (name.empty() ? std::string() : ": " + name)));
  Static(kHeading)->setText(QString::fromStdString(GetHeadingText()));
  vormdoc::TLoadcaseVectors record;
  if (!name.empty()) ReadRecord(record, label);
  for (int r = 0; r < grid_->GetRowCount() && r < vormdoc::kMaxLoadcases; ++r)
    for (int c = 0; c < 6; ++c) {
      const double v = record.values[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      grid_->SetCellText(c, r, NotGiven(v) ? std::string() : uilib::DoubleToString(v), false);
    }
}

void CBase78Dlg::OnOK() {
  grid_->CommitEdit();
  vormdoc::TLoadcaseVectors record;
  record.flag = 0;
  for (int r = 0; r < grid_->GetRowCount() && r < vormdoc::kMaxLoadcases; ++r)
    for (int c = 0; c < 6; ++c) {
      double v = UnsetValue;
      grid_->GetCellDouble(c, r, v);
      record.values[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = v;
    }
  if (editops::GetCurrentLabelName().empty()) {
    modeldlgs::TAddLabelDlg add(this, "PF", 0);
    if (add.DoModal() != uilib::kIdOk || editops::GetCurrentLabelName().empty()) {
      EndDialog(uilib::kIdCancel);
      return;
    }
  }
  vormdoc::TBranchEndLabel label = editops::GetLabelByName(editops::GetCurrentLabelName());
  vormdoc::PushUndo("edit " + Lower(GetItemName()));
  StoreRecord(record, label);
  editops::SetCurrentLabel(label);
  EndDialog(uilib::kIdOk);
}

// ---- the two subclasses

std::vector<std::string> CPointForceDlg::GetColumnHeadings() const { return {"Fx", "Fy", "Fz", "Mx", "My", "Mz"}; }

bool CPointForceDlg::ReadRecord(vormdoc::TLoadcaseVectors& record, const vormdoc::TBranchEndLabel& label) const {
  return editops::GetPointForce(record, label.point_force);
}

std::string CPointForceDlg::GetHeadingText() const {
  const std::string f = editops::GetUnitText(vormshell::kPointForce);
  return "Point forces(" + f + "), moments (" + f + (f == "lb" ? "ft" : "m") + "):";
}

void CPointForceDlg::StoreRecord(const vormdoc::TLoadcaseVectors& record, vormdoc::TBranchEndLabel& label) const {
  label.point_force = editops::AddPointForce(record);
}

std::vector<std::string> CAnchorDispDlg::GetColumnHeadings() const { return {"dx", "dy", "dz", "rx", "ry", "rz"}; }

bool CAnchorDispDlg::ReadRecord(vormdoc::TLoadcaseVectors& record, const vormdoc::TBranchEndLabel& label) const {
  return editops::GetAnchorDisp(record, label.anchor_disp);
}

std::string CAnchorDispDlg::GetHeadingText() const {
  return "Nozzle/anchor displacements (" + editops::GetUnitText(vormshell::kAnchorDisplacement) +
         "), rotations (degrees):";
}

void CAnchorDispDlg::StoreRecord(const vormdoc::TLoadcaseVectors& record, vormdoc::TBranchEndLabel& label) const {
  label.anchor_disp = editops::AddAnchorDisp(record);
}

// ---- CColdPullDlg

namespace {

const uilib::DialogTemplate& ColdPullTemplate() {
  using D = CColdPullDlg;
  static const uilib::DialogTemplate t{337, "Cold Pull", {
      {D::kAxial, Kind::Radio, "Axial"},
      {D::kGeneral, Kind::Radio, "General", 0, uilib::kSameRow},
      {1433, Kind::Separator},
      {1494, Kind::GroupHeader, "Axial cold pull details:"},
      {1495, Kind::Static, "Direction:"},
      {D::kPull, Kind::Radio, "Pull", 0, uilib::kSameRow | uilib::kGroupStart},
      {D::kPush, Kind::Radio, "Push", 0, uilib::kSameRow},
      {D::kMagnitudeLabel, Kind::Static, "Magnitude:"},
      {D::kMagnitude, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {1496, Kind::Static, "Applied to loadcases:"},
      {D::kLoadcases, Kind::ListBox},
      {1434, Kind::Separator},
      {1612, Kind::GroupHeader, "General cold pull details:"},
      {D::kAppliesTo, Kind::Static},
      {D::kGeneralLabel, Kind::Static, "Displacement from normal to cold-pulled:"},
      {D::kGrid, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

}  // namespace

CColdPullDlg::CColdPullDlg(QWidget* parent) : CVormDialog(ColdPullTemplate(), parent), grid_(new uilib::SGrid) {
  grid_->setParent(this);
  MapChange(kAxial, &CColdPullDlg::OnType);
  MapChange(kGeneral, &CColdPullDlg::OnType);
}

void CColdPullDlg::OnType() {
  const bool axial = IsChecked(kAxial);
  for (int id : {1494, 1495, kMagnitudeLabel, 1496, kPull, kPush, kMagnitude, kLoadcases}) {
    Show(id, axial);
    Enable(id, axial);
  }
  for (int id : {kGeneralLabel, 1612, kAppliesTo, kGrid}) {
    Show(id, !axial);
    Enable(id, !axial);
  }
}

bool CColdPullDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  CVormDialog::OnInitDialog();
  loadcases_ = editops::GetLoadcases();
  AppendUnitsToLabel(kMagnitudeLabel, vormshell::kProjectionLength);
  AppendUnitsToLabel(kGeneralLabel, vormshell::kProjectionLength);
  std::vector<std::string> names;
  for (const auto& lc : loadcases_) names.push_back(lc.name.str());
  std::vector<uilib::ColumnDescription> columns(4);
  for (std::size_t c = 1; c < 4; ++c) columns[c].kind = uilib::kNumberText, columns[c].width = 70;
  grid_->Setup(3, static_cast<int>(names.size()), 90, 0, names, columns);
  grid_->FitWindow();
  QListWidget* list = List(kLoadcases);
  for (const std::string& n : names) {
    auto* item = new QListWidgetItem(QString::fromStdString(n), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  ShowRecord();
  return false;
}

void CColdPullDlg::ShowRecord() {
  SetChecked(kAxial, true);
  SetChecked(kPull, true);
  OnType();
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  vormdoc::TVormPoint point;
  if (!doc || !doc->GetPoint(editops::GetCurrentPoint(), point)) return;
  vormdoc::CColdPull cp;
  const bool has = doc->GetColdPull(point.cold_pull, cp);
  if (has) {
    if (cp.axial == 0) {
      SetChecked(kGeneral, true);
      SetChecked(kAxial, false);
      OnType();
      for (int n = 0; n < grid_->GetRowCount() && n < vormdoc::kMaxLoadcases; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        const double v[3] = {cp.dx[i], cp.dy[i], cp.dz[i]};
        for (int c = 0; c < 3; ++c) grid_->SetCellText(c, n, NotGiven(v[c]) ? std::string() : doc->FormatLength(v[c]), false);
      }
    }
    OnType();
    FloatEdit(kMagnitude)->SetValue(cp.magnitude);
    if (cp.pull == 0) {
      SetChecked(kPush, true);
      SetChecked(kPull, false);
    }
    QListWidget* list = List(kLoadcases);
    for (int n = 0; n < list->count() && n < vormdoc::kMaxLoadcases; ++n)
      list->item(n)->setCheckState(cp.applied[static_cast<std::size_t>(n)] != 0 ? Qt::Checked : Qt::Unchecked);
  }
  std::string start, end;
  editops::GetCurrentBranchLabels(start, end);
  if (start.empty()) start = "the unlabelled end";
  if (end.empty()) end = "the unlabelled end";
  SetText(kAppliesTo, "Applies to projection in direction of " + (has && cp.reversed != 0 ? end : start));
}

void CColdPullDlg::OnOK() {
  grid_->CommitEdit();
  vormdoc::CColdPull cp;
  cp.axial = IsChecked(kAxial) ? 1 : 0;
  if (cp.axial != 0) {
    cp.pull = IsChecked(kPull) ? 1 : 0;
    double m = UnsetValue;
    if (GetText(kMagnitude).empty()) {
      vormshell::ShowCatalogueMessage(this, 1, "");
      FloatEdit(kMagnitude)->FocusAndSelect();
      return;
    }
    FloatEdit(kMagnitude)->GetValue(m, false);
    cp.magnitude = m;
    QListWidget* list = List(kLoadcases);
    bool any = false;
    for (int n = 0; n < list->count() && n < vormdoc::kMaxLoadcases; ++n) {
      const bool on = list->item(n)->checkState() == Qt::Checked;
      cp.applied[static_cast<std::size_t>(n)] = on ? 1 : 0;
      any = any || on;
    }
    if (!any) {
      vormshell::ShowCatalogueMessage(this, 2, "");
      list->setFocus();
      return;
    }
  } else {
    bool any = false;
    for (int n = 0; n < grid_->GetRowCount() && n < vormdoc::kMaxLoadcases; ++n) {
      const std::size_t i = static_cast<std::size_t>(n);
      any = grid_->GetCellDouble(0, n, cp.dx[i]) | any;
      any = grid_->GetCellDouble(1, n, cp.dy[i]) | any;
      any = grid_->GetCellDouble(2, n, cp.dz[i]) | any;
    }
    if (!any) {
      vormshell::ShowCatalogueMessage(this, 3, "");
      grid_->setFocus();
      return;
    }
  }
  vormdoc::TDoc* doc = editops::CurrentDocument();
  vormdoc::TVormPoint point;
  const int p = editops::GetCurrentPoint();
  if (!doc || !doc->GetPoint(p, point)) {
    EndDialog(uilib::kIdOk);
    return;
  }
  vormdoc::CColdPull old;
  if (doc->GetColdPull(point.cold_pull, old)) {
    vormdoc::PushUndo("edit cold pull");
    doc = editops::CurrentDocument();
    // The edited record keeps the reversal state of its branch, so that the input writer still
    // gives the general components their sign.
    cp.reversed = old.reversed;
    doc->SetModified();
    doc->ColdPulls().Set(point.cold_pull, cp);
  } else {
    vormdoc::PushUndo("add cold pull");
    doc = editops::CurrentDocument();
    doc->SetModified();
    point.cold_pull = doc->AddColdPull(cp);
    doc->SetPoint(p, point);
  }
  EndDialog(uilib::kIdOk);
}

bool RunColdPull(QWidget* frame) {
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  const int point = editops::GetCurrentPoint();
  vormdoc::TVormPoint rec;
  if (!doc || !doc->GetPoint(point, rec)) return false;
  std::vector<int> pipes;
  doc->GetPipesAtPoint(point, pipes);
  if (pipes.size() == 2) {
    double a[3], b[3];
    doc->GetPipeVector(pipes[0], a[0], a[1], a[2], true, point);
    doc->GetPipeVector(pipes[1], b[0], b[1], b[2], true, point);
    if (std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + 1.0) > 1e-5) {
      vormshell::ShowCatalogueMessage(frame, 149, "");
      return false;
    }
  }
  CColdPullDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace fittingdlgs
