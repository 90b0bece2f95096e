#include "uigraphics/graph_dialogs.hpp"

#include <QLayout>
#include <QMenuBar>
#include <QStyle>

#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {

namespace {

const DialogTemplate kGraphTemplate{2001, "", {{3009, Kind::Placeholder}}};

const DialogTemplate kOptionsTemplate{2011, "Graph Options", {
    {3040, Kind::GroupHeader, "Titles"},
    {1217, Kind::Edit, "Graph:", 0, 0, 40},
    {1218, Kind::Edit, "Horizontal axis:", 0, 0, 40},
    {1219, Kind::Edit, "Vertical axis:", 0, 0, 40},
    {3041, Kind::GroupHeader, "Printing Options"},
    {1221, Kind::IntEdit, "Line width", 6},
    {1220, Kind::IntEdit, "Cross size", 6},
    {1066, Kind::CheckBox, "Monochrome", 0, kLabelColumn},
    {3013, Kind::CheckBox, "&Gridlines", 0, kLabelColumn},
    {3043, Kind::GroupHeader, "Horizontal Axis"},
    {1223, Kind::FloatEdit, "Minimum:"},
    {1224, Kind::FloatEdit, "Maximum:"},
    {1225, Kind::IntEdit, "Number of steps:", 6, kDigitsOnly},
    {3044, Kind::GroupHeader, "Vertical Axis"},
    {1226, Kind::FloatEdit, "Minimum:"},
    {1227, Kind::FloatEdit, "Maximum:"},
    {1228, Kind::IntEdit, "Steps:", 6, kDigitsOnly},
    {kIdOk, Kind::DialogButton, "OK", 0, kDefault},
    {kIdCancel, Kind::DialogButton, "Cancel"}}};

QString Q(const WideText& w) { return QString::fromStdU16String(w); }

}  // namespace

// ---- CGraphDlg --------------------------------------------------------------------------------

CGraphDlg::CGraphDlg(QWidget* parent, const GraphData* data, GraphSettings* settings)
    : CTableDialog(kGraphTemplate, parent), graph_(new SGraph), data_(data), settings_(settings) {
  Attach(3009, graph_);
  graph_->setMinimumSize(300, 200);
  graph_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The dialog's controls stand at the top of its body; the graph's column takes the whole height.
  if (QWidget* column = graph_->parentWidget())
    if (QWidget* body = column->parentWidget(); body && body->layout()) body->layout()->setAlignment(column, {});
  // A resizable frame: the graph follows the dialog's size.
  if (layout()) layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  setSizeGripEnabled(true);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  menu_ = new QMenuBar(this);
  QMenu* file = menu_->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Print"), this, [this] { SendCommand(kCmdGraphPrint); });
  file->addSeparator();
  file->addAction(QStringLiteral("&Exit"), this, [this] { SendCommand(kCmdGraphExit); });
  QMenu* options = menu_->addMenu(QStringLiteral("&Options"));
  options->addAction(QStringLiteral("&Setup"), this, [this] { SendCommand(kCmdGraphSetup); });
  if (layout()) layout()->setMenuBar(menu_);
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  MapCommand(kCmdGraphPrint, &CGraphDlg::OnPrint);
  MapCommand(kCmdGraphExit, &CGraphDlg::OnExit);
  MapCommand(kCmdGraphSetup, &CGraphDlg::OnSetup);
}

bool CGraphDlg::OnInitDialog() {
  graph_->SetData(data_, settings_);
  const bool scaled = graph_->AutoScale();
  graph_->update();
  if (!scaled) {
    plat::Ui().MessageBox(this, "Unable to display graph, data is not valid", "Graph",
                          plat::MB_OK | plat::MB_ICONERROR);
    refused_ = true;
    EndDialog(0);
    return true;
  }
  setWindowTitle(settings_ ? Q(settings_->title) : QString());
  return true;
}

// The graph opens at the size of its template (410 x 286 dialog units).
void CGraphDlg::PlaceWindow() { resize(820, 580); }

int CGraphDlg::DoModal() {
  Open();
  if (refused_) return 0;
  return exec();
}

void CGraphDlg::OnPrint() { graph_->Print(); }

void CGraphDlg::OnExit() { EndDialog(kIdClose); }

void CGraphDlg::OnSetup() {
  CGraphOptionsDlg options(this, settings_);
  if (options.DoModal() == kIdOk) {
    graph_->SetData(data_, settings_);
    graph_->update();
  }
}

int ShowGraphDialog(QWidget* parent, const GraphData& data, GraphSettings& settings) {
  CGraphDlg dlg(parent, &data, &settings);
  return dlg.DoModal();
}

// ---- CGraphOptionsDlg -------------------------------------------------------------------------

CGraphOptionsDlg::CGraphOptionsDlg(QWidget* parent, GraphSettings* settings)
    : CTableDialog(kOptionsTemplate, parent), settings_(settings) {}

bool CGraphOptionsDlg::OnInitDialog() {
  const GraphSettings& s = *settings_;
  SetWindowInt(IntEdit(1221), s.line_width, true);
  SetWindowInt(IntEdit(1220), s.cross_size, true);
  SetChecked(1066, s.monochrome);
  SetChecked(3013, s.grid_lines);
  SetText(1217, WideToUtf8(s.title));
  SetText(1218, WideToUtf8(s.horizontal_title));
  SetText(1219, WideToUtf8(s.vertical_title));
  FloatEdit(1223)->SetValue(s.x_min);
  FloatEdit(1224)->SetValue(s.x_max);
  SetWindowInt(IntEdit(1225), s.x_ticks - 1, true);
  FloatEdit(1226)->SetValue(s.y_min);
  FloatEdit(1227)->SetValue(s.y_max);
  SetWindowInt(IntEdit(1228), s.y_ticks - 1, true);
  return true;
}

void CGraphOptionsDlg::Error(int id, const std::string& text) {
  plat::Ui().MessageBox(this, text, "Error", plat::MB_OK);
  Edit(id)->FocusAndSelect();
}

void CGraphOptionsDlg::OnOK() {
  GraphSettings copy = *settings_;  // the caller's record changes only when every check passes
  Edit(1221)->GetInt(copy.line_width);
  if (copy.line_width < 1) copy.line_width = 1;
  Edit(1220)->GetInt(copy.cross_size);
  if (copy.cross_size < 1) copy.cross_size = 1;
  copy.monochrome = IsChecked(1066);
  copy.grid_lines = IsChecked(3013);
  copy.title = Utf8ToWide(GetText(1217));
  copy.horizontal_title = Utf8ToWide(GetText(1218));
  copy.vertical_title = Utf8ToWide(GetText(1219));

  struct Axis {
    int min_id, max_id, steps_id;
    double& min;
    double& max;
    std::int32_t& ticks;
  };
  const Axis axes[] = {{1223, 1224, 1225, copy.x_min, copy.x_max, copy.x_ticks},
                       {1226, 1227, 1228, copy.y_min, copy.y_max, copy.y_ticks}};
  for (const Axis& a : axes) {
    const bool have_min = FloatEdit(a.min_id)->GetValue(a.min, false);
    const bool have_max = FloatEdit(a.max_id)->GetValue(a.max, false);
    if (!have_min || !have_max || a.min >= a.max) {
      Error(a.min_id, "Range is not valid");
      return;
    }
    int steps = 0;
    if (!Edit(a.steps_id)->GetInt(steps) || steps < 1) {
      Error(a.steps_id, "Interval must be greater than zero");
      return;
    }
    // Every step is a grid line and a label: a count beyond any page is refused.
    if (steps > kMaxGraphSteps) {
      Error(a.steps_id, "The number of steps must not exceed " + std::to_string(kMaxGraphSteps));
      return;
    }
    a.ticks = steps + 1;
  }
  *settings_ = copy;
  // The print options are the user's preferences: kept once confirmed.
  std::string error;
  if (!settings_->Save(&error)) plat::Ui().MessageBox(this, error, "Error", plat::MB_OK | plat::MB_ICONERROR);
  EndDialog(kIdOk);
}

}  // namespace uilib
