#include "dyndlgs/forcing_dialogs.hpp"

#include <QAbstractButton>
#include <QListWidget>
#include <cstdio>
#include <memory>

#include "dyndlgs/dynamics_rules.hpp"
#include "editops/editops.hpp"
#include "grid/sgrid.hpp"
#include "modeldlgs/entry_points.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace dyndlgs {

using uilib::Kind;
using vormdoc::TDoc;

namespace {

const uilib::DialogTemplate& ForcingListTemplate() {
  using F = TForcingFnsDlg;
  static const uilib::DialogTemplate t{2, "Time History Forcing Functions", {
      {-1, Kind::Static, "Trigonometric functions:"},
      {F::kTrigList, Kind::ListBox},
      {F::kTrigNew, Kind::Button, "&New"},
      {F::kTrigEdit, Kind::Button, "&Edit", 0, uilib::kInline},
      {F::kTrigDelete, Kind::Button, "&Delete", 0, uilib::kInline},
      {-1, Kind::Static, "Pointwise functions:"},
      {F::kPointList, Kind::ListBox},
      {F::kPointNew, Kind::Button, "Ne&w"},
      {F::kPointEdit, Kind::Button, "Ed&it", 0, uilib::kInline},
      {F::kRenumber, Kind::Button, "&Renumber", 0, uilib::kInline},
      {F::kPointDelete, Kind::Button, "De&lete", 0, uilib::kInline},
      {-1, Kind::Static, "Damping function:"},
      {F::kDampingList, Kind::ListBox},
      {F::kDampingEdit, Kind::Button, "Edi&t"},
      {F::kDampingDelete, Kind::Button, "Delete", 0, uilib::kInline},
      {uilib::kIdClose, Kind::DialogButton, "&Close", 0, uilib::kDefault},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"}}};
  return t;
}

const uilib::DialogTemplate& TrigTemplate() {
  using T = CTrigDlg;
  static const uilib::DialogTemplate t{297, "Time History Trigonometric Forcing Function", {
      {-1, Kind::Static, "Function:"},
      {T::kNumber, Kind::Static, "Number X", 0, uilib::kSameRow},
      {-1, Kind::Static, "Type:"},
      {T::kForce, Kind::Radio, "Force", 0, uilib::kSameRow},
      {T::kMoment, Kind::Radio, "Moment", 0, uilib::kSameRow},
      {-1, Kind::Group, "Term 1"},
      {T::kSine1, Kind::Radio, "Sine", 0, uilib::kGroupStart},
      {T::kCosine1, Kind::Radio, "Cosine", 0, uilib::kSameRow},
      {T::kAmplitudeLabel1, Kind::Static, "Amplitude:"},
      {T::kAmplitude1, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {T::kFrequency1, Kind::FloatEdit, "Frequency (Hz):"},
      {T::kPhase1, Kind::FloatEdit, "Phase (radians):"},
      {-1, Kind::EndGroup},
      {-1, Kind::Group, "Term 2"},
      {T::kSine2, Kind::Radio, "Sine", 0, uilib::kGroupStart},
      {T::kCosine2, Kind::Radio, "Cosine", 0, uilib::kSameRow},
      {T::kAmplitudeLabel2, Kind::Static, "Amplitude:"},
      {T::kAmplitude2, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {T::kFrequency2, Kind::FloatEdit, "Frequency (Hz):"},
      {T::kPhase2, Kind::FloatEdit, "Phase (radians):"},
      {-1, Kind::EndGroup},
      {T::kGraph, Kind::Button, "Graph"},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

const uilib::DialogTemplate& PointwiseTemplate() {
  using P = CPointwiseDlg;
  static const uilib::DialogTemplate t{295, "Time History Pointwise Forcing Function", {
      {P::kNumber, Kind::Static, "Number X"},
      {P::kDescription, Kind::Edit, "Description:"},
      {-1, Kind::Static, "Load type:"},
      {P::kForce, Kind::Radio, "Force", 0, uilib::kSameRow},
      {P::kMoment, Kind::Radio, "Moment", 0, uilib::kSameRow},
      {modeldlgs::CPointDataDlg::kGrid, Kind::Placeholder},
      {modeldlgs::CPointDataDlg::kLoadFile, Kind::Button, "Load (File)"},
      {modeldlgs::CPointDataDlg::kSaveFile, Kind::Button, "Save (File)", 0, uilib::kInline},
      {P::kGraph, Kind::Button, "Graph", 0, uilib::kInline},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

// "Force (<unit>)" or "Moment (<unit>)" in the job's input units.
std::string LoadHeading(bool moment) {
  return moment ? "Moment (" + editops::GetUnitText(15) + ")" : "Force (" + editops::GetUnitText(14) + ")";
}

void PutValue(uilib::CFloatEdit* e, double v) {
  if (IsGiven(v)) e->SetValue(v);
  else e->clear();
}

double ValueOf(uilib::CFloatEdit* e) {
  double v = vormdoc::UnsetValue;
  e->GetValue(v, false);
  return v;
}

int SelectedRow(QListWidget* list) {
  const auto items = list->selectedItems();
  return items.isEmpty() ? -1 : list->row(items.first());
}

}  // namespace

// ---- TForcingFnsDlg

TForcingFnsDlg::TForcingFnsDlg(QWidget* parent) : CVormDialog(ForcingListTemplate(), parent) {
  SetHelpId(43);
  MapCommand(kTrigNew, &TForcingFnsDlg::OnTrigNew);
  MapCommand(kTrigEdit, &TForcingFnsDlg::OnTrigEdit);
  MapCommand(kTrigDelete, &TForcingFnsDlg::OnTrigDelete);
  MapCommand(kPointNew, &TForcingFnsDlg::OnPointNew);
  MapCommand(kPointEdit, &TForcingFnsDlg::OnPointEdit);
  MapCommand(kPointDelete, &TForcingFnsDlg::OnPointDelete);
  MapCommand(kRenumber, &TForcingFnsDlg::OnRenumber);
  MapCommand(kDampingEdit, &TForcingFnsDlg::OnDampingEdit);
  MapCommand(kDampingDelete, &TForcingFnsDlg::OnDampingDelete);
  MapCommand(uilib::kIdClose, [this] { EndDialog(uilib::kIdClose); });
}

bool TForcingFnsDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  QObject::connect(List(kTrigList), &QListWidget::itemDoubleClicked, this, [this] { SendCommand(kTrigEdit); });
  QObject::connect(List(kPointList), &QListWidget::itemDoubleClicked, this, [this] { SendCommand(kPointEdit); });
  FillTrigs();
  FillPointwise();
  ShowDamping();
  return true;
}

void TForcingFnsDlg::FillTrigs() {
  QListWidget* list = List(kTrigList);
  list->clear();
  const TDoc* d = editops::CurrentDocument();
  for (int i = 0; d && i < d->Trigs().Count(); ++i)
    if (d->Trigs().InUse(i)) list->addItem(QString::fromStdString("Trig " + std::to_string(d->Trigs().Slot(i).number)));
}

void TForcingFnsDlg::FillPointwise() {
  QListWidget* list = List(kPointList);
  list->clear();
  numbers_.clear();
  const TDoc* d = editops::CurrentDocument();
  for (int i = 0; d && i < d->GetForcingFunctionCount(); ++i) {
    TPointwiseFunction f;
    if (!d->GetForcingFunction(i, f)) continue;
    numbers_.push_back(f.number);
    list->addItem(QString::fromStdString(NumberedText(f.number, f.description.str())));
  }
  Enable(kRenumber, d && d->GetForcingFunctionCount() > 0);
}

void TForcingFnsDlg::ShowDamping() {
  auto r = std::make_unique<vormdoc::TResponseSpectra>();
  const TDoc* d = editops::CurrentDocument();
  const bool exists = d && d->ResponseSpectra().Get(0, *r) && r->count > 0;
  List(kDampingList)->clear();
  if (exists) List(kDampingList)->addItem("Damping function");
  Enable(kDampingDelete, exists);
  SetText(kDampingEdit, exists ? "Edit" : "Create");
}

void TForcingFnsDlg::OnTrigNew() {
  CTrigDlg dlg(this, -1);
  if (dlg.DoModal() == uilib::kIdOk) FillTrigs();
}

void TForcingFnsDlg::OnTrigEdit() {
  QListWidget* list = List(kTrigList);
  const int row = SelectedRow(list);
  int number = 0;
  if (row < 0 || std::sscanf(list->item(row)->text().toStdString().c_str(), "Trig %d", &number) != 1) {
    vormshell::ShowCatalogueMessage(this, 90, "");
    return;
  }
  const TDoc* d = editops::CurrentDocument();
  CTrigDlg dlg(this, d ? d->FindTrig(number) : -1);
  if (dlg.DoModal() == uilib::kIdOk) FillTrigs();
}

void TForcingFnsDlg::OnTrigDelete() {
  QListWidget* list = List(kTrigList);
  const int row = SelectedRow(list);
  if (row < 0) {
    vormshell::ShowCatalogueMessage(this, 90, "");
    return;
  }
  const std::string text = list->item(row)->text().toStdString();
  delete list->takeItem(row);
  vormdoc::PushUndo("delete Trig function");
  int number = 0;
  TDoc* d = editops::CurrentDocument();
  if (!d || std::sscanf(text.c_str(), "Trig %d", &number) != 1) return;
  const int index = d->FindTrig(number);
  d->SetModified();
  d->Trigs().Remove(index);
}

void TForcingFnsDlg::OnPointNew() {
  CPointwiseDlg dlg(this, -1);
  if (dlg.DoModal() == uilib::kIdOk) FillPointwise();
}

void TForcingFnsDlg::OnPointEdit() {
  QListWidget* list = List(kPointList);
  const int row = SelectedRow(list);
  if (row < 0 || static_cast<std::size_t>(row) >= numbers_.size()) {
    vormshell::ShowCatalogueMessage(this, 90, "");
    return;
  }
  CPointwiseDlg dlg(this, numbers_[static_cast<std::size_t>(row)]);
  if (dlg.DoModal() != uilib::kIdOk) return;
  QListWidgetItem* top = list->itemAt(0, 0);
  const int first = top ? list->row(top) : 0;
  FillPointwise();
  if (row < list->count()) list->setCurrentRow(row);
  if (first < list->count()) list->scrollToItem(list->item(first), QAbstractItemView::PositionAtTop);
}

void TForcingFnsDlg::OnPointDelete() {
  const int row = SelectedRow(List(kPointList));
  if (row < 0 || static_cast<std::size_t>(row) >= numbers_.size()) {
    vormshell::ShowCatalogueMessage(this, 90, "");
    return;
  }
  vormdoc::PushUndo("delete Pointwise function");
  if (TDoc* d = editops::CurrentDocument()) d->DeleteForcingFunction(d->FindForcingFunction(numbers_[static_cast<std::size_t>(row)]));
  FillPointwise();
}

void TForcingFnsDlg::OnRenumber() {
  vormdoc::PushUndo("renumber pointwise forcing functions");
  TDoc* d = editops::CurrentDocument();
  const bool changed = d && RenumberPointwiseFunctions(*d);
  FillPointwise();
  if (changed) vormshell::ShowCatalogueMessage(this, 253, "");
}

void TForcingFnsDlg::OnDampingEdit() {
  if (modeldlgs::RunDampingFunction(this)) ShowDamping();
}

void TForcingFnsDlg::OnDampingDelete() {
  vormdoc::PushUndo("delete Damping function");
  TDoc* d = editops::CurrentDocument();
  if (!d) return;
  auto r = std::make_unique<vormdoc::TResponseSpectra>();
  if (d->ResponseSpectra().Count() > 0) d->ResponseSpectra().Set(0, *r);
  else d->ResponseSpectra().Add(*r);
  d->SetModified();
  ShowDamping();
}

// ---- CTrigDlg

CTrigDlg::CTrigDlg(QWidget* parent, int index) : CVormDialog(TrigTemplate(), parent), index_(index) {
  SetHelpId(40);
  MapCommand(kGraph, &CTrigDlg::OnGraph);
  MapChange(kForce, &CTrigDlg::OnType);
  MapChange(kMoment, &CTrigDlg::OnType);
}

bool CTrigDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  vormdoc::CTrig t;
  const TDoc* d = editops::CurrentDocument();
  if (!d || index_ == -1 || !d->Trigs().Get(index_, t)) t = vormdoc::CTrig{};
  const int number = index_ == -1 || t.number == -1 ? (d ? NewTrigNumber(*d) : 1) : t.number;
  SetText(kNumber, "Number " + std::to_string(number));
  SetChecked(t.moment != 0 ? kMoment : kForce, true);
  SetChecked(t.sine1 != 0 ? kSine1 : kCosine1, true);
  SetChecked(t.sine2 != 0 ? kSine2 : kCosine2, true);
  PutValue(FloatEdit(kAmplitude1), t.amplitude1);
  PutValue(FloatEdit(kFrequency1), t.frequency1);
  PutValue(FloatEdit(kPhase1), t.phase1);
  PutValue(FloatEdit(kAmplitude2), t.amplitude2);
  PutValue(FloatEdit(kFrequency2), t.frequency2);
  PutValue(FloatEdit(kPhase2), t.phase2);
  OnType();
  return true;
}

void CTrigDlg::OnType() {
  const std::string unit = IsChecked(kForce) ? editops::GetUnitText(14) : editops::GetUnitText(15);
  SetText(kAmplitudeLabel1, "Amplitude (" + unit + "):");
  SetText(kAmplitudeLabel2, "Amplitude (" + unit + "):");
}

bool CTrigDlg::ReadControls(vormdoc::CTrig& out) {
  out = vormdoc::CTrig{};
  out.text.raw().fill('\0');
  const std::string text = GetText(kNumber);
  const auto blank = text.find(' ');
  int number = -1;
  if (blank != std::string::npos) LeadingInt(text.substr(blank + 1), number);
  out.number = number;
  auto refuse = [this](int code, int focus) {
    vormshell::ShowCatalogueMessage(this, code, "");
    FloatEdit(focus)->FocusAndSelect();
    return false;
  };
  out.amplitude1 = ValueOf(FloatEdit(kAmplitude1));
  if (!IsGiven(out.amplitude1)) return refuse(172, kAmplitude1);
  out.frequency1 = ValueOf(FloatEdit(kFrequency1));
  if (!IsGiven(out.frequency1)) return refuse(172, kFrequency1);
  out.phase1 = ValueOf(FloatEdit(kPhase1));
  out.amplitude2 = ValueOf(FloatEdit(kAmplitude2));
  out.frequency2 = ValueOf(FloatEdit(kFrequency2));
  out.phase2 = ValueOf(FloatEdit(kPhase2));
  const bool a = IsGiven(out.amplitude2), f = IsGiven(out.frequency2), p = IsGiven(out.phase2);
  if (a != f || (p && !(a && f))) return refuse(173, kAmplitude2);
  out.sine1 = IsChecked(kSine1) ? 1 : 0;
  out.sine2 = IsChecked(kSine2) ? 1 : 0;
  out.moment = IsChecked(kMoment) ? 1 : 0;
  return true;
}

void CTrigDlg::OnOK() {
  vormdoc::CTrig t;
  if (!ReadControls(t)) return;
  TDoc* d = editops::CurrentDocument();
  if (!d) return;
  if (index_ == -1) {
    vormdoc::PushUndo("add Trig function");
    d->SetModified();
    d->Trigs().Add(t);
  } else {
    vormdoc::PushUndo("edit Trig function");
    d->SetModified();
    d->Trigs().Set(index_, t);
  }
  EndDialog(uilib::kIdOk);
}

void CTrigDlg::OnGraph() {
  vormdoc::CTrig t;
  if (!ReadControls(t)) return;
  uilib::GraphData data;
  data.points = TrigGraphPoints(t);
  if (data.points.empty()) return;
  uilib::GraphSettings settings;
  settings.title = uilib::Utf8ToWide("Time History Trigonometric Function " + GetText(kNumber));
  settings.vertical_title = uilib::Utf8ToWide(LoadHeading(t.moment != 0));
  settings.horizontal_title = uilib::Utf8ToWide("Time (s)");
  Graphs()(uilib::MainWindow(), data, settings);
}

// ---- CPointwiseDlg

CPointwiseDlg::CPointwiseDlg(QWidget* parent, int number) : CPointDataDlg(PointwiseTemplate(), parent, -1), number_(number) {
  SetHelpId(41);
  MapCommand(kGraph, &CPointwiseDlg::OnGraph);
  MapChange(kForce, &CPointwiseDlg::SetHeadings);
  MapChange(kMoment, &CPointwiseDlg::SetHeadings);
}

bool CPointwiseDlg::OnInitDialog() {
  CPointDataDlg::OnInitDialog();
  SetupGrid();
  const TDoc* d = editops::CurrentDocument();
  shown_ = number_ != -1 ? number_ : (d ? NewPointwiseNumber(*d) : 1);
  TPointwiseFunction f;
  ResetPointwise(f);
  if (d && number_ != -1) d->GetForcingFunction(d->FindForcingFunction(number_), f);
  SetText(kNumber, "Number " + std::to_string(shown_));
  SetText(kDescription, f.description.str());
  SetChecked(f.second != 0 ? kMoment : kForce, true);
  SetHeadings();
  std::vector<uilib::GraphPoint> points;
  for (const auto& [value, time] : f.points) points.push_back({value, time});
  if (!points.empty()) SetPoints(points);
  return true;
}

void CPointwiseDlg::SetHeadings() {
  GetGrid().SetColumnHeading(0, LoadHeading(IsChecked(kMoment)));
  GetGrid().SetColumnHeading(1, "Time (s)");
  Grid().viewport()->update();
}

void CPointwiseDlg::OnGraph() {
  std::vector<uilib::GraphPoint> points;
  GetPoints(points);
  uilib::GraphData data;
  for (const auto& p : points) data.points.push_back({p.y, p.x});
  uilib::GraphSettings settings;
  settings.title = uilib::Utf8ToWide("Pointwise Forcing Function " + std::to_string(shown_) + ": " + GetText(kDescription));
  settings.vertical_title = uilib::Utf8ToWide(GetGrid().GetColumnHeading(0));
  settings.horizontal_title = uilib::Utf8ToWide("Time (s)");
  Graphs()(uilib::MainWindow(), data, settings);
}

void CPointwiseDlg::OnOK() {
  TPointwiseFunction f;
  ResetPointwise(f);
  f.number = shown_;
  f.second = IsChecked(kMoment) ? 1 : 0;
  const std::string description = uilib::Trimmed(GetText(kDescription));
  if (description.empty()) {
    vormshell::ShowCatalogueMessage(this, 252, "");
    return;
  }
  TDoc* d = editops::CurrentDocument();
  if (!d) return;
  const int holder = d->FindForcingFunctionNumber(description);
  if (holder != -1 && holder != shown_) {
    vormshell::ShowCatalogueMessage(this, 254, "");
    return;
  }
  f.description.assign(description.substr(0, 127));
  std::vector<uilib::GraphPoint> points;
  GetPoints(points);
  for (const auto& p : points) f.points.emplace_back(p.x, p.y);
  if (number_ == -1) {
    vormdoc::PushUndo("add Pointwise function");
    d->AddForcingFunction(f);
  } else {
    vormdoc::PushUndo("edit Pointwise function");
    d->SetForcingFunction(d->FindForcingFunction(number_), f);
  }
  d->SetModified();
  EndDialog(uilib::kIdOk);
}

}  // namespace dyndlgs
