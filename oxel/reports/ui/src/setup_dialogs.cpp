#include "oxel/reports/setup_dialogs.hpp"

#include <QComboBox>
#include <algorithm>

#include "grid/sgrid.hpp"
#include "oxel/framework/check_list.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/reports/axes_dialog.hpp"
#include "oxel/reports/reaction_reports.hpp"
#include "plat/ui_services.hpp"
#include "uilib/geometry.hpp"

namespace oxrep {

namespace {

using oxfw::Data;
using uilib::Kind;

// ---- Add Case

constexpr int kStaticRadio = 1110, kDynamicRadio = 1023, kCaseList = 1111, kAddLines = 1001;

const uilib::DialogTemplate kAddCaseTemplate{159, "Add Case", {
    {kStaticRadio, Kind::Radio, "Add a static loadcase"},
    {kDynamicRadio, Kind::Radio, "Add a dynamic loadcase"},
    {kCaseList, Kind::DropList, "Loadcase to add:"},
    {1112, Kind::Static, "Add to the following lines/loadcases:"},
    {kAddLines, Kind::Placeholder},
    {1003, Kind::Button, "&All"},
    {1109, Kind::Button, "&Clear", 0, uilib::kInline},
    {1113, Kind::Separator},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

void FillSorted(QComboBox* box, std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  box->clear();
  for (const std::string& n : names) box->addItem(QString::fromStdString(n));
  box->setCurrentIndex(-1);
}

// ---- the set-up

constexpr int kTitle = 1030, kLines = 1031, kAddCase = 1024, kSelectAll = 1003, kClearAll = 1004, kReset = 1064,
              kUp = 1028, kDown = 1029, kMaxMin = 1025, kRange = 1063, kContrib = 1057, kGrid = 1074,
              kCalculate = 1014;

const uilib::DialogTemplate kSetupTemplate{141, "Anchor Report Setup", {
    {kTitle, Kind::Edit, "Report title:"},
    {-1, Kind::Static, "Lines:"},
    {kLines, Kind::Placeholder},
    {kAddCase, Kind::Button, "Add case"},
    {kSelectAll, Kind::Button, "Select all", 0, uilib::kInline},
    {kClearAll, Kind::Button, "Clear all", 0, uilib::kInline},
    {kReset, Kind::Button, "Reset", 0, uilib::kInline},
    {kUp, Kind::Button, "Move up", 0, uilib::kInline},
    {kDown, Kind::Button, "Move down", 0, uilib::kInline},
    {-1, Kind::Static, "Options:"},
    {kMaxMin, Kind::CheckBox, "Max/min of selected lines"},
    {kRange, Kind::CheckBox, "Range from min to max"},
    {kContrib, Kind::CheckBox, "Display contributing lines"},
    {-1, Kind::Static, "Coordinate system:"},
    {kGrid, Kind::Placeholder},
    {kCalculate, Kind::Button, "Calculate"},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

constexpr const char* kNotRightHanded = "Axes do not form a right-handed set";

void StopMessage(QWidget* owner, const std::string& text) {
  plat::Ui().MessageBox(owner, text, "Error", plat::MB_OK | plat::MB_ICONERROR);
}

int LoadcaseCount() { return static_cast<int>(Data::GetLoadcaseNames().size()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Add Case

CAddCaseDlg::CAddCaseDlg(std::vector<std::string> lineNames, std::vector<bool> rowHoldsDynamic, std::vector<int>& flags,
                         std::string& staticName, int& dynamicCase, QWidget* parent)
    : CTableDialog(kAddCaseTemplate, parent),
      names_(std::move(lineNames)),
      holdsDynamic_(std::move(rowHoldsDynamic)),
      flags_(flags),
      staticName_(staticName),
      dynamicCase_(dynamicCase),
      lines_(new oxfw::CCheckList) {
  Attach(kAddLines, lines_);
  MapChange(kStaticRadio, &CAddCaseDlg::OnStatic);
  MapChange(kDynamicRadio, &CAddCaseDlg::OnDynamic);
  MapCommand(1003, [this] { oxfw::CheckAll(*lines_, true); });
  MapCommand(1109, [this] { oxfw::CheckAll(*lines_, false); });
}

CAddCaseDlg::~CAddCaseDlg() = default;

bool CAddCaseDlg::OnInitDialog() {
  if (!Data::HasDynamicResults()) {
    // Without dynamic results the case list takes the place of the radio buttons.
    for (int id : {kStaticRadio, kDynamicRadio}) {
      Enable(id, false);
      Show(id, false);
    }
  } else if (IsTimeHistoryJob()) {
    SetText(kDynamicRadio, "Add time history results");
  }
  SetChecked(kStaticRadio, true);
  OnStatic();
  lines_->clear();
  for (const std::string& n : names_) lines_->AddItem(n);
  lines_->setFont(font());
  return true;
}

void CAddCaseDlg::OnStatic() {
  if (!IsChecked(kStaticRadio)) return;
  Enable(kCaseList, true);
  Show(kCaseList, true);
  FillSorted(Combo(kCaseList), Data::GetLoadcaseNames());
}

void CAddCaseDlg::OnDynamic() {
  if (!IsChecked(kDynamicRadio)) return;
  if (IsTimeHistoryJob()) {
    // The time-history results are added as a whole.
    Enable(kCaseList, false);
    Show(kCaseList, false);
    return;
  }
  dynamicNumbers_ = Data::GetDynamicCaseList(false);
  dynamicNames_ = Data::GetDynamicEnvelopeNames();
  Enable(kCaseList, true);
  Show(kCaseList, true);
  FillSorted(Combo(kCaseList), dynamicNames_);
}

void CAddCaseDlg::OnOK() {
  const bool dynamic = IsChecked(kDynamicRadio);
  const std::string chosen = Combo(kCaseList)->currentIndex() >= 0 ? GetText(kCaseList) : std::string();
  if (!dynamic) {
    if (chosen.empty()) {
      plat::Ui().MessageBox(this, "Please select the loadcase you wish to add.", "Add Loadcase", plat::MB_OK);
      return;
    }
    staticName_ = chosen;
  } else if (!IsTimeHistoryJob()) {
    if (chosen.empty()) {
      plat::Ui().MessageBox(this, "Please select the loadcase you wish to add.", "Add Loadcase", plat::MB_OK);
      return;
    }
    const auto it = std::find(dynamicNames_.begin(), dynamicNames_.end(), chosen);
    if (it == dynamicNames_.end() || static_cast<std::size_t>(it - dynamicNames_.begin()) >= dynamicNumbers_.size())
      return;
    dynamicCase_ = dynamicNumbers_[static_cast<std::size_t>(it - dynamicNames_.begin())];
  } else {
    dynamicCase_ = 1;
  }
  flags_.clear();
  bool any = false, holds = false;
  for (int r = 0; r < lines_->count(); ++r) {
    const bool ticked = lines_->GetCheck(r) == 1;
    flags_.push_back(ticked ? 1 : 0);
    any = any || ticked;
    if (ticked && static_cast<std::size_t>(r) < holdsDynamic_.size() && holdsDynamic_[static_cast<std::size_t>(r)])
      holds = true;
  }
  if (!any) {
    plat::Ui().MessageBox(this,
                          "Please select one or more lines to which you want to add loadcase " +
                              (dynamic ? std::string() : staticName_) + ".",
                          "Add Loadcase", plat::MB_OK);
    return;
  }
  if (dynamic && holds) {
    StopMessage(this,
                "One or more selected lines already refer to a dynamics case.\n"
                "Only one dynamics case may be referred to per line.");
    return;
  }
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// The set-up

std::string SetupCaption(const AncConRepParams& setup) {
  if (&setup == Data::ConstraintReport.get() || setup.name == "Constraints") return "Constraint Report Setup";
  if (&setup == Data::PointForcesReport.get() || setup.name == "Point Forces") return "Point Force Report Setup";
  return "Anchor Report Setup";
}

CAncConRepDlg::CAncConRepDlg(AncConRepParams& setup, QWidget* parent)
    : CTableDialog(kSetupTemplate, parent), setup_(setup), list_(new oxfw::CCheckList), grid_(new uilib::SGrid) {
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Attach(kLines, list_);
  grid_->setParent(this);
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this, [this](int, int, int) { OnCellChanged(); });
  MapCommand(kSelectAll, [this] { oxfw::CheckAll(*list_, true); });
  MapCommand(kClearAll, [this] { oxfw::CheckAll(*list_, false); });
  MapCommand(kUp, [this] { OnMove(true); });
  MapCommand(kDown, [this] { OnMove(false); });
  MapCommand(kReset, &CAncConRepDlg::OnReset);
  MapCommand(kAddCase, &CAncConRepDlg::OnAddCase);
  MapCommand(kCalculate, &CAncConRepDlg::OnCalculate);
  MapChange(kMaxMin, &CAncConRepDlg::EnableOptions);
}

CAncConRepDlg::~CAncConRepDlg() = default;

int CAncConRepDlg::LineAtRow(int row) const {
  for (std::size_t k = 0; k < positions_.size() && k < lines_.size(); ++k)
    if (positions_[k] == row) return static_cast<int>(k);
  return -1;
}

void CAncConRepDlg::RefreshList() {
  list_->clear();
  const std::vector<std::string> names = BuildLineNames(lines_);
  for (int r = 0; r < static_cast<int>(lines_.size()); ++r) {
    const int k = LineAtRow(r);
    if (k < 0) continue;
    const int row = list_->AddItem(names[static_cast<std::size_t>(k)]);
    list_->SetCheck(row, lines_[static_cast<std::size_t>(k)]->selected ? 1 : 0);
  }
}

void CAncConRepDlg::StoreChecks() {
  for (int r = 0; r < list_->count(); ++r) {
    const int k = LineAtRow(r);
    if (k >= 0) lines_[static_cast<std::size_t>(k)]->selected = list_->GetCheck(r) == 1;
  }
}

bool CAncConRepDlg::ReadAxesGrid(Axes& target, bool quiet) {
  bool complete = false;
  const Axes a = ReadAxesCells(*grid_, 0.0, &complete);
  if (!complete) {
    if (!quiet) StopMessage(this, kNotRightHanded);
    return false;
  }
  target = CompleteAxes(a);
  return true;
}

void CAncConRepDlg::WriteAxesGrid(const Axes& a) { WriteAxesCells(*grid_, a, 6); }

void CAncConRepDlg::OnCellChanged() { UpdateWRow(*grid_); }

void CAncConRepDlg::EnableOptions() {
  const bool on = IsChecked(kMaxMin);
  Enable(kRange, on);
  Enable(kContrib, on);
}

bool CAncConRepDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  setWindowTitle(QString::fromStdString(SetupCaption(setup_)));
  SetText(kTitle, setup_.title);
  // Without lines of its own the set-up shows the default ones; they are stored by OK only.
  if (setup_.lines.empty()) {
    AncConRepParams defaults("");
    oxfw::SetDefaultLines(defaults, LoadcaseCount());
    lines_ = std::move(defaults.lines);
    positions_ = std::move(defaults.lineValues);
  } else {
    lines_ = CopyLines(setup_.lines);
    positions_ = setup_.lineValues;
  }
  RefreshList();
  SetupAxesGrid(*grid_, 50);
  SetChecked(kMaxMin, setup_.MaxMin);
  EnableOptions();
  SetChecked(kRange, setup_.Range);
  SetChecked(kContrib, setup_.Contrib);
  WriteAxesGrid(setup_.transformation);
  list_->setFont(font());
  return true;
}

void CAncConRepDlg::OnMove(bool up) {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.size() != 1) {
    plat::Ui().MessageBox(this,
                          up ? "Up is only active when a single line is selected."
                             : "Down is only active when a single line is selected.",
                          "Error", plat::MB_OK);
    return;
  }
  const int r = list_->row(selected.front());
  const int other = up ? r - 1 : r + 1;
  if (other < 0 || other >= list_->count()) return;
  StoreChecks();
  const int a = LineAtRow(r), b = LineAtRow(other);
  if (a < 0 || b < 0) return;
  positions_[static_cast<std::size_t>(a)] = other;
  positions_[static_cast<std::size_t>(b)] = r;
  RefreshList();
  list_->clearSelection();
  list_->setCurrentRow(other);
  list_->item(other)->setSelected(true);
}

void CAncConRepDlg::OnReset() {
  const int answer = plat::Ui().MessageBox(this,
                                           "This function deletes all compound lines, leaving the original static "
                                           "loadcases in their original order.\n\nDo you wish to proceed?",
                                           "Reset", plat::MB_YESNO | plat::MB_ICONQUESTION);
  if (answer != plat::IDYES) return;
  AncConRepParams fresh("");
  oxfw::SetDefaultLines(fresh, LoadcaseCount());
  lines_ = std::move(fresh.lines);
  positions_ = std::move(fresh.lineValues);
  RefreshList();
}

void CAncConRepDlg::AppendLine(int first, int second) {
  positions_.push_back(static_cast<int>(lines_.size()));
  lines_.push_back(std::make_unique<CCompoundComb>(true, first, second));
}

void CAncConRepDlg::OnAddCase() {
  std::vector<std::string> rows;
  std::vector<bool> holds;
  for (int r = 0; r < list_->count(); ++r) {
    rows.push_back(list_->GetText(r));
    const int k = LineAtRow(r);
    holds.push_back(k >= 0 && HoldsDynamicCase(*lines_[static_cast<std::size_t>(k)]));
  }
  const std::vector<std::string> loadcases = Data::GetLoadcaseNames();
  std::vector<int> flags;
  std::string staticName;
  int dynamicCase = 0;
  CAddCaseDlg dlg(rows, holds, flags, staticName, dynamicCase, this);
  if (runChild(dlg) != uilib::kIdOk) return;
  StoreChecks();
  const auto ticked = [&flags](int r) { return static_cast<std::size_t>(r) < flags.size() && flags[static_cast<std::size_t>(r)]; };
  const int rowCount = static_cast<int>(rows.size());
  if (dynamicCase != 0) {
    const int n = IsTimeHistoryJob() ? 0 : dynamicCase;
    for (int r = 0; r < rowCount; ++r) {
      const int l = LineAtRow(r);
      if (!ticked(r) || l < 0) continue;
      AppendLine(l, n + 1000);
      AppendLine(l, -n - 1000);
    }
  } else {
    const auto it = std::find(loadcases.begin(), loadcases.end(), staticName);
    if (it == loadcases.end()) return;
    const int o = static_cast<int>(it - loadcases.begin());
    for (int r = 0; r < rowCount; ++r) {
      const int l = LineAtRow(r);
      if (ticked(r) && l >= 0) AppendLine(l, o);
    }
  }
  RefreshList();
}

void CAncConRepDlg::OnCalculate() {
  Axes a = ReadAxesCells(*grid_, 0.0);
  ReadAxesGrid(a, true);
  CAxesHelperDlg dlg(this);
  dlg.axes = a;
  if (runChild(dlg) == uilib::kIdOk) WriteAxesGrid(dlg.axes);
}

void CAncConRepDlg::OnOK() {
  // Nothing reaches the set-up before every check has passed, so Cancel after a refused OK
  // leaves it as it was.
  Axes axes{};
  if (!ReadAxesGrid(axes, false)) return;
  if (!IsRightHandedSet(axes)) {
    StopMessage(this, kNotRightHanded);
    return;
  }
  StoreChecks();
  bool dynamicLine = false;
  for (const auto& line : lines_) dynamicLine = dynamicLine || (line->selected && HoldsDynamicCase(*line));
  if (!IsIdentityAxes(axes) && dynamicLine) {
    StopMessage(this, "Rotating dynamic load ranges will not give meaningful results");
    return;
  }
  setup_.lines = CopyLines(lines_);
  setup_.lineValues = positions_;
  setup_.transformation = axes;
  setup_.title = GetText(kTitle);
  setup_.MaxMin = IsChecked(kMaxMin);
  setup_.Range = IsChecked(kRange);
  setup_.Contrib = IsChecked(kContrib);
  EndDialog(uilib::kIdOk);
}

void InstallSetupDialog(ChildRunner run) {
  SetSetupRunner([run](AncConRepParams& s) {
    CAncConRepDlg dlg(s, uilib::MainWindow());
    return (run ? run(dlg) : dlg.DoModal()) == uilib::kIdOk;
  });
}

}  // namespace oxrep
