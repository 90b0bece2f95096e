#include "oxel/reports/locations_dialog.hpp"

#include "grid/sgrid.hpp"
#include "oxel/framework/check_list.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/reports/axes_dialog.hpp"
#include "uiwidgets/controls.hpp"

namespace oxrep {

namespace {

using uilib::Kind;

constexpr int kTitle = 1030, kInitialLabel = 1065, kStartHeading = 1086, kCategories = 1002, kGrid = 1074,
              kCalculate = 1071;
constexpr int kStart[3] = {1066, 1056, 1057};

// Message 6 of the results program's catalogue.
constexpr const char* kNotRightHanded = "These axes do not form a right-handed set.";

const uilib::DialogTemplate& Template() {
  static const uilib::DialogTemplate t = [] {
    uilib::DialogTemplate d{155, "Locations Report Setup", {
        {kTitle, Kind::Edit, "Report title:"},
        {-1, Kind::Static, "Initial Label:"},
        {kInitialLabel, Kind::Static, "Initial label: ", 0, uilib::kSameRow},
        {kStartHeading, Kind::Static, "Start coordinates:"},
        {kStart[0], Kind::FloatEdit, "X:"},
        {kStart[1], Kind::FloatEdit, "Y:"},
        {kStart[2], Kind::FloatEdit, "Z:"},
        {-1, Kind::Static, "Label types to include:"},
        {kCategories, Kind::Placeholder},
        {-1, Kind::Static, "Coordinate system:"},
        {kGrid, Kind::Placeholder},
        {kCalculate, Kind::Button, "Calculate"}}};
    for (auto& b : uilib::StandardButtons(true)) d.controls.push_back(b);
    return d;
  }();
  return t;
}

const char* const kCategoryTexts[5] = {"Anchors", "Constraints", "Junctions", "System End-Points", "Other Labels"};

}  // namespace

CLocationRepCfgDlg::CLocationRepCfgDlg(oxfw::LocationsReportSetup& setup, QWidget* parent)
    : CBaseDialog(Template(), parent), setup_(setup), grid_(new uilib::SGrid), categories_(new oxfw::CCheckList) {
  grid_->setParent(this);
  Attach(kCategories, categories_);
  MapCommand(kCalculate, [this] { OnCalculate(); });
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this, [this](int, int, int) { OnAxesCellEdited(); });
  runAxes_ = [this](Axes& axes) {
    CAxesHelperDlg dlg(this);
    dlg.axes = axes;
    if (dlg.DoModal() != uilib::kIdOk) return false;
    axes = dlg.axes;
    return true;
  };
}

CLocationRepCfgDlg::~CLocationRepCfgDlg() = default;

void CLocationRepCfgDlg::SetAxesRunner(std::function<bool(Axes&)> runner) {
  if (runner) runAxes_ = std::move(runner);
}

bool CLocationRepCfgDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  SetText(kTitle, setup_.title);
  oxfw::FillCheckList(*categories_, std::vector<std::string>(std::begin(kCategoryTexts), std::end(kCategoryTexts)),
                      [this](int i) { return setup_.categories[static_cast<std::size_t>(i)]; });
  categories_->setFont(font());
  // A results file without labels gives an empty initial label.
  results::ResultLabel first;
  SetText(kInitialLabel, oxfw::GetGfxInterface().GetLabel(0, first) ? first.text : std::string());
  SetText(kStartHeading, "Initial label coordinates " + oxfw::Data::GetUnitLabel(0) + ":");
  for (std::size_t k = 0; k < 3; ++k) FloatEdit(kStart[k])->SetValue(setup_.start[k]);
  SetupAxesGrid(*grid_, 56);
  ShowAxes(setup_.axes);
  return true;
}

void CLocationRepCfgDlg::ShowAxes(const Axes& axes) { WriteAxesCells(*grid_, axes, 6); }

bool CLocationRepCfgDlg::ReadAxes(Axes& axes, bool quiet) {
  bool complete = false;
  const Axes read = ReadAxesCells(*grid_, 0.0, &complete);
  if (!complete) {
    if (!quiet) ShowMessage(kNotRightHanded);
    return false;
  }
  axes = CompleteAxes(read);
  return true;
}

void CLocationRepCfgDlg::OnAxesCellEdited() { UpdateWRow(*grid_); }

void CLocationRepCfgDlg::OnCalculate() {
  // The axes dialog starts from the cells as they stand (an empty cell as 0).
  Axes axes{};
  if (!ReadAxes(axes, true)) axes = ReadAxesCells(*grid_, 0.0);
  if (runAxes_(axes)) ShowAxes(axes);
}

void CLocationRepCfgDlg::OnOK() {
  Axes axes{};
  if (!ReadAxes(axes, false)) return;
  // Axes that are not at right angles, or a zero axis, would turn the co-ordinates wrongly.
  if (!IsRightHandedSet(axes)) {
    ShowMessage(kNotRightHanded);
    return;
  }
  setup_.title = GetText(kTitle);
  for (int i = 0; i < 5; ++i) setup_.categories[static_cast<std::size_t>(i)] = categories_->GetCheck(i) == 1;
  setup_.axes = axes;
  for (std::size_t k = 0; k < 3; ++k) {
    double v = 0.0;
    if (!FloatEdit(kStart[k])->GetValue(v, true)) v = 0.0;
    setup_.start[k] = v;
  }
  EndDialog(uilib::kIdOk);
}

bool RunLocationsDialog(oxfw::LocationsReportSetup& setup) {
  CLocationRepCfgDlg dlg(setup, uilib::MainWindow());
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace oxrep
