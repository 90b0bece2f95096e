#include "modeldlgs/sif_dlg.hpp"

#include <QComboBox>

#include "editops/editops.hpp"
#include "libfiles/common.hpp"
#include "uilib/text.hpp"
#include "vormdoc/undo.hpp"

namespace modeldlgs {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& SifTemplate() {
  static const uilib::DialogTemplate t{70, "SIF/Marker", {
      {TSIFDlg::kMarks, Kind::DropList},
      {TSIFDlg::kGrid, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "Help"}}};
  return t;
}

// The ASME III class of the current branch's data; 0 when it cannot be read.
int CurrentBranchClass(const vormdoc::TDoc& doc) {
  vormdoc::TCurrentState s;
  doc.GetCurrentState(s);
  vormdoc::CBranch b;
  vormdoc::CBranchData d;
  if (!doc.GetBranch(s.branch, b) || !doc.GetBranchData(b.branch_data, d)) return 0;
  return d.asme3_class;
}

}  // namespace

TSIFDlg::TSIFDlg(QWidget* parent) : TErrDialog(SifTemplate(), parent), grid_(new uilib::SGrid) {
  grid_->setParent(this);
  SetHelpId(93);
}

bool TSIFDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  job_ = {editops::GetDesignCode(), editops::GetDesignCodeYear(), editops::GetDesignCodeEdition(),
          doc ? CurrentBranchClass(*doc) : 0};
  QComboBox* list = Combo(kMarks);
  for (const std::string& item : SifMarkItems(job_)) list->addItem(QString::fromStdString(item));
  list->setCurrentIndex(-1);
  QObject::connect(list, QOverload<int>::of(&QComboBox::activated), this, [this] {
    chosen_ = true;
    OnMarkChanged();
  });
  OnMarkChanged();
  vormdoc::TVormPoint p;
  if (!doc || !doc->GetPoint(editops::GetCurrentPoint(), p)) return true;
  vormdoc::CSIFMarker m;
  if (!doc->GetSIFMarker(p.sif_marker, m)) return true;
  const std::string prefix = uilib::ToUpper(m.code.str() + " ");
  for (int i = 0; i < list->count(); ++i)
    if (uilib::ToUpper(list->itemText(i).toStdString()).compare(0, prefix.size(), prefix) == 0) {
      list->setCurrentIndex(i);
      break;
    }
  OnMarkChanged();
  for (std::size_t r = 0; r < rows_.size() && r < 16; ++r)
    if (!libfiles::IsUnset(m.values[r]))
      grid_->SetCellText(0, static_cast<int>(r), uilib::DoubleToString(m.values[r]), false);
  return true;
}

void TSIFDlg::ChooseMark(int index) {
  Combo(kMarks)->setCurrentIndex(index);
  chosen_ = true;
  OnMarkChanged();
}

void TSIFDlg::OnMarkChanged() {
  const QComboBox* list = Combo(kMarks);
  const std::string item = list->currentIndex() < 0 ? std::string() : list->currentText().toStdString();
  rows_ = SifValueRows(SifMarkOfItem(item), job_, editops::GetUnitText(vormshell::kDiameterThickness));
  ShowValueRows();
}

void TSIFDlg::ShowValueRows() {
  std::vector<uilib::ColumnDescription> columns(2);
  columns[1].kind = uilib::kNumberText;
  columns[1].width = 80;
  grid_->Setup(1, static_cast<int>(rows_.size()), 220, 0, rows_, columns);
  for (std::size_t i = 0; i < rows_.size(); ++i) grid_->SetCellText(0, static_cast<int>(i), std::string(), false);
  // The grid as tall as its rows (at most eight); the window's layout fits around it.
  grid_->FitToRows(static_cast<int>(rows_.size()));
  grid_->setVisible(!rows_.empty());
  grid_->viewport()->update();
}

void TSIFDlg::SendCommand(int id) {
  if (id == kRemove) {
    Combo(kMarks)->setCurrentIndex(-1);
    chosen_ = true;
    OnMarkChanged();
    OnOK();
    return;
  }
  TErrDialog::SendCommand(id);
}

void TSIFDlg::OnOK() {
  // A value that is not a number (letters pasted into a cell) is named and refused before
  // anything is stored; an empty cell stays "not given".
  for (std::size_t r = 0; r < rows_.size() && r < 16; ++r) {
    const int row = static_cast<int>(r);
    const std::string text = grid_->GetCellText(0, row);
    double v = 0;
    if (text.find_first_not_of(" \t") != std::string::npos && !grid_->GetCellDouble(0, row, v)) {
      ShowMessage(rows_[r] + ": \"" + text + "\" is not a number.");
      grid_->SelectCell(0, row, true);
      grid_->setFocus();
      return;
    }
  }
  vormdoc::PushUndo("edit SIF/marker");
  vormdoc::TDoc* doc = editops::CurrentDocument();
  const int point = editops::GetCurrentPoint();
  vormdoc::TVormPoint p;
  if (!doc || !doc->GetPoint(point, p)) {
    EndDialog(uilib::kIdOk);
    return;
  }
  const QComboBox* list = Combo(kMarks);
  if (list->currentIndex() < 0) {
    // Nothing chosen: a stored mark the list does not offer stays unless removed on purpose.
    if (chosen_ && p.sif_marker >= 0) {
      doc->SetModified();
      doc->SIFMarkers().Remove(p.sif_marker);
      p.sif_marker = -1;
      doc->SetPoint(point, p);
    }
    EndDialog(uilib::kIdOk);
    return;
  }
  vormdoc::CSIFMarker m;
  m.code = list->currentText().toStdString().substr(0, 2);
  for (std::size_t r = 0; r < rows_.size() && r < 16; ++r) {
    double v = vormdoc::UnsetValue;
    if (!grid_->GetCellDouble(0, static_cast<int>(r), v)) v = vormdoc::UnsetValue;
    m.values[r] = v;
  }
  doc->SetModified();
  if (p.sif_marker < 0 || !doc->SIFMarkers().Set(p.sif_marker, m)) {
    p.sif_marker = doc->AddSIFMarker(m);
    doc->SetPoint(point, p);
  }
  EndDialog(uilib::kIdOk);
}

bool RunSifMarker(QWidget* frame) {
  TSIFDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace modeldlgs
