#include "modeldlgs/loadcase_damping_dialogs.hpp"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

#include "editops/editops.hpp"
#include "grid/sgrid.hpp"
#include "uigraphics/graph_dialogs.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace modeldlgs {

using uilib::Kind;
using vormdoc::TResponseSpectra;

namespace {

const uilib::DialogTemplate& CopyLoadcaseTemplate() {
  static const uilib::DialogTemplate t{301, "Copy Loadcase", {
      {CCopyLoadcaseDlg::kList, Kind::ComboEdit, "Loadcase to be copied:"},
      {CCopyLoadcaseDlg::kName, Kind::LabelEdit, "New loadcase name:", 0, uilib::kUpperCase},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

const uilib::DialogTemplate& DampingTemplate() {
  static const uilib::DialogTemplate t{294, "Time History Damping Function", {
      {-1, Kind::Static, "Specify by:"},
      {CDampingDlg::kFrequency, Kind::Radio, "Frequency", 0, uilib::kSameRow},
      {CDampingDlg::kPeriod, Kind::Radio, "Period", 0, uilib::kSameRow},
      {1460, Kind::Static, "Interpolation (damping):"},
      {CDampingDlg::kDampingLinear, Kind::Radio, "Linear", 0, uilib::kSameRow | uilib::kGroupStart},
      {CDampingDlg::kDampingLog, Kind::Radio, "Logarithmic", 0, uilib::kSameRow},
      {CDampingDlg::kAxisText, Kind::Static, "Interpolation (axis 2):"},
      {CDampingDlg::kAxisLinear, Kind::Radio, "Linear", 0, uilib::kSameRow | uilib::kGroupStart},
      {CDampingDlg::kAxisLog, Kind::Radio, "Logarithmic", 0, uilib::kSameRow},
      {CPointDataDlg::kGrid, Kind::Placeholder},
      {-1, Kind::Static, "Damping is specified as a percentage of critical."},
      {CPointDataDlg::kLoadFile, Kind::Button, "Load (File)"},
      {CPointDataDlg::kSaveFile, Kind::Button, "Save (File)", 0, uilib::kInline},
      {CDampingDlg::kGraph, Kind::Button, "Graph", 0, uilib::kInline},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

}  // namespace

// ---- CCopyLoadcaseDlg

CCopyLoadcaseDlg::CCopyLoadcaseDlg(QWidget* parent) : TErrDialog(CopyLoadcaseTemplate(), parent) {}

bool CCopyLoadcaseDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  QComboBox* list = Combo(kList);
  for (const std::string& n : editops::GetStaticLoadcaseNames()) list->addItem(QString::fromStdString(n));
  list->setCurrentIndex(-1);
  list->setEditText(QString());
  return true;
}

void CCopyLoadcaseDlg::OnOK() {
  QComboBox* list = Combo(kList);
  const QString text = list->currentText();
  int found = text.isEmpty() ? -1 : list->findText(text, Qt::MatchFixedString);
  if (found < 0 && !text.isEmpty()) found = list->findText(text, Qt::MatchStartsWith);
  if (found < 0) {
    vormshell::ShowCatalogueMessage(this, 42, "");
    list->setFocus();
    return;
  }
  chosen_ = found;
  name_ = uilib::Trimmed(GetText(kName));
  if (name_.empty()) {
    vormshell::ShowCatalogueMessage(this, 43, "");
    Edit(kName)->FocusAndSelect();
    return;
  }
  if (list->findText(QString::fromStdString(name_), Qt::MatchFixedString) >= 0) {
    vormshell::ShowCatalogueMessage(this, 44, "");
    Edit(kName)->FocusAndSelect();
    return;
  }
  EndDialog(uilib::kIdOk);
}

// ---- CDampingDlg

TResponseSpectra DefaultDampingRecord() { return TResponseSpectra(); }

CDampingDlg::CDampingDlg(QWidget* parent) : CPointDataDlg(DampingTemplate(), parent, TResponseSpectra::kPoints) {
  SetHelpId(42);
  MapCommand(kGraph, &CDampingDlg::ShowGraph);
  MapChange(kFrequency, &CDampingDlg::OnAxisKind);
  MapChange(kPeriod, &CDampingDlg::OnAxisKind);
}

void CDampingDlg::SetHeadings() { GetGrid().SetColumnHeading(0, "Damping"); }

bool CDampingDlg::OnInitDialog() {
  CPointDataDlg::OnInitDialog();
  SetupGrid();
  SetHeadings();
  TResponseSpectra r = DefaultDampingRecord();
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d || !d->ResponseSpectra().Get(0, r)) r.number = 0;
  SetChecked(r.type != 0 ? kPeriod : kFrequency, true);
  SetChecked(r.log_values != 0 ? kDampingLog : kDampingLinear, true);
  SetChecked(r.log_periods != 0 ? kAxisLog : kAxisLinear, true);
  const int count = std::clamp(r.count, 0, TResponseSpectra::kPoints);
  SetPointsFromArrays(r.values.data(), r.periods.data(), count);
  OnAxisKind();
  return true;
}

void CDampingDlg::OnAxisKind() {
  const bool frequency = IsChecked(kFrequency);
  SetText(kAxisText, frequency ? "Interpolation (frequency):" : "Interpolation (period):");
  GetGrid().SetColumnHeading(1, frequency ? "Frequency (Hz)" : "Period (s)");
  Grid().viewport()->update();
}

TResponseSpectra CDampingDlg::RecordFromControls() {
  TResponseSpectra r = DefaultDampingRecord();
  r.description = "Damping Function";
  r.number = 0;
  r.log_values = IsChecked(kDampingLog) ? 1 : 0;
  r.log_periods = IsChecked(kAxisLog) ? 1 : 0;
  r.type = IsChecked(kPeriod) ? 1 : 0;
  int count = 0;
  GetPointsToDoubleArrays(r.values.data(), r.periods.data(), count, TResponseSpectra::kPoints);
  r.count = count;
  return r;
}

void CDampingDlg::ShowGraph() {
  const TResponseSpectra r = RecordFromControls();
  uilib::GraphData data;
  data.log_x = r.log_periods != 0;
  data.log_y = r.log_values != 0;
  for (int i = 0; i < r.count; ++i)
    data.points.push_back({r.periods[static_cast<std::size_t>(i)], r.values[static_cast<std::size_t>(i)]});
  uilib::GraphSettings settings;
  settings.title = uilib::Utf8ToWide("Damping Function");
  settings.horizontal_title = uilib::Utf8ToWide(r.type != 0 ? "Period (s)" : "Frequency (Hz)");
  settings.vertical_title = uilib::Utf8ToWide("Damping (% of Critical)");
  uilib::CGraphDlg graph(this, &data, &settings);
  graph.DoModal();
}

void CDampingDlg::OnOK() {
  const TResponseSpectra r = RecordFromControls();
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  if (d->ResponseSpectra().Count() > 0) {
    vormdoc::PushUndo("edit Damping function");
    d = editops::CurrentDocument();
    d->SetModified();
    d->ResponseSpectra().Set(0, r);
  } else {
    vormdoc::PushUndo("add Damping function");
    d = editops::CurrentDocument();
    d->SetModified();
    d->ResponseSpectra().Add(r);
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace modeldlgs
