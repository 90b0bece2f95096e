#include "oxel/framework/selection_dialogs.hpp"

#include <QListWidget>

#include "oxel/framework/data.hpp"
#include "oxel/framework/high_table_dialogs.hpp"

namespace oxfw {

namespace {

using uilib::ControlSpec;
using uilib::Kind;

constexpr int kCases = 1001, kColumns = 1002;

std::vector<ControlSpec> TwoLists(const char* casesLabel, int casesLabelId = -1) {
  return {{casesLabelId, Kind::Static, casesLabel},
          {kCases, Kind::Placeholder},
          {1003, Kind::Button, "All"},
          {1004, Kind::Button, "None", 0, uilib::kInline},
          {-1, Kind::Static, "Columns:"},
          {kColumns, Kind::Placeholder},
          {1005, Kind::Button, "All"},
          {1006, Kind::Button, "None", 0, uilib::kInline}};
}

uilib::DialogTemplate WithButtons(int id, const char* caption, std::vector<ControlSpec> controls) {
  controls.push_back({-1, Kind::Separator});
  controls.push_back({uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault});
  controls.push_back({uilib::kIdCancel, Kind::DialogButton, "Cancel"});
  return {id, caption, std::move(controls)};
}

const uilib::DialogTemplate& StaticsTemplate() {
  static const uilib::DialogTemplate t = WithButtons(132, "Statics Results", TwoLists("Loadcases:"));
  return t;
}
const uilib::DialogTemplate& StressTemplate() {
  static const uilib::DialogTemplate t = [] {
    std::vector<ControlSpec> c = TwoLists("Combinations:");
    c.push_back({1007, Kind::CheckBox, "Show combination details in full"});
    return WithButtons(133, "Stress Results", std::move(c));
  }();
  return t;
}
const uilib::DialogTemplate& Bs806Template() {
  static const uilib::DialogTemplate t = WithButtons(134, "BS806 Stress Results", TwoLists("Loadcases:", 1096));
  return t;
}
const uilib::DialogTemplate& RangingTemplate() {
  static const uilib::DialogTemplate t = WithButtons(
      136, "Stress Ranging",
      {{-1, Kind::Static, "Columns:"}, {kCases, Kind::Placeholder}, {1014, Kind::Button, "All"}, {1015, Kind::Button, "None", 0, uilib::kInline}});
  return t;
}
const uilib::DialogTemplate kSelectorTemplate{190, "Configure Results", {
    {-1, Kind::Static, "Visible results sets:"},
    {1001, Kind::ListBox},
    {1062, Kind::Button, "Configure"},
    {uilib::kIdOk, Kind::DialogButton, "Close", 0, uilib::kDefault}}};

// Entry i of the list sets flag i through `store`.
void StoreChecks(const CCheckList& list, const std::function<void(int, bool)>& store, int offset = 0) {
  for (int i = 0; i < list.count(); ++i) store(i + offset, list.GetCheck(i) == 1);
}

}  // namespace

CCheckList* CCheckListDialog::CheckList(int id) const { return dynamic_cast<CCheckList*>(Control(id)); }

CCheckList* CCheckListDialog::AttachCheckList(int id) {
  auto* list = new CCheckList;
  list->setFont(font());
  Attach(id, list);
  return list;
}

// ---------------------------------------------------------------------------------------------
// CStaticsDlg

CStaticsDlg::CStaticsDlg(CResParams& params, std::string caption, bool, bool includeTimeHistory,
                         bool namesByQuantity, QWidget* parent)
    : CCheckListDialog(StaticsTemplate(), parent),
      params_(params),
      caption_(std::move(caption)),
      includeTimeHistory_(includeTimeHistory),
      namesByQuantity_(namesByQuantity) {
  AttachCheckList(kCases);
  AttachCheckList(kColumns);
  MapCommand(1003, [this] { CheckAll(*CheckList(kCases), true); });
  MapCommand(1004, [this] { CheckAll(*CheckList(kCases), false); });
  MapCommand(1005, [this] { CheckAll(*CheckList(kColumns), true); });
  MapCommand(1006, [this] { CheckAll(*CheckList(kColumns), false); });
}

void CStaticsDlg::FillColumns() {
  const std::string side = !caption_.empty() && caption_[0] == 'P' ? " (internal)" : " (external)";
  std::vector<std::string> names{"X deflection", "Y deflection", "Z deflection", "X rotation", "Y rotation", "Z rotation"};
  for (const char* n : {"X force", "Y force", "Z force", "X moment", "Y moment", "Z moment"}) names.push_back(n + side);
  if (namesByQuantity_ && Data::DynamicResults.type == 3) names.push_back("Time Occurring");
  FillCheckList(*CheckList(kColumns), names, [this](int i) { return params_.IsColumnSelected(i); });
}

bool CStaticsDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(caption_));
  FillCheckList(*CheckList(kCases), Data::GetStaticsCaseNames(includeTimeHistory_, namesByQuantity_),
                [this](int i) { return params_.IsCaseSelected(i); });
  FillColumns();
  return true;
}

void CStaticsDlg::OnOK() {
  StoreChecks(*CheckList(kCases), [this](int i, bool on) { params_.SetCaseSelected(i, on); });
  StoreChecks(*CheckList(kColumns), [this](int i, bool on) { params_.SetColumnSelected(i, on); });
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CStressDlg

CStressDlg::CStressDlg(CStressParams& params, QWidget* parent) : CCheckListDialog(StressTemplate(), parent), params_(params) {
  AttachCheckList(kCases);
  AttachCheckList(kColumns);
  MapCommand(1003, [this] { CheckAll(*CheckList(kCases), true); });
  MapCommand(1004, [this] { CheckAll(*CheckList(kCases), false); });
  MapCommand(1005, [this] { CheckAll(*CheckList(kColumns), true); });
  MapCommand(1006, [this] { CheckAll(*CheckList(kColumns), false); });
}

void CStressDlg::GetCaseNames(std::vector<std::string>& names) { names = Data::GetB31CombinationNames(); }

bool CStressDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(GetTitle()));
  std::vector<std::string> names;
  GetCaseNames(names);
  FillCheckList(*CheckList(kCases), names, [this](int i) { return params_.IsCaseSelected(i); });
  CheckList(kColumns)->clear();
  FillColumns();
  CCheckList& columns = *CheckList(kColumns);
  for (int i = 0; i < columns.count(); ++i) columns.SetCheck(i, params_.IsColumnSelected(i) ? 1 : 0);
  SetChecked(1007, params_.showFullDetails);
  return true;
}

void CStressDlg::OnOK() {
  StoreChecks(*CheckList(kCases), [this](int i, bool on) { params_.SetCaseSelected(i, on); });
  StoreChecks(*CheckList(kColumns), [this](int i, bool on) { params_.SetColumnSelected(i, on); });
  params_.showFullDetails = IsChecked(1007);
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CBase806Dlg

CBase806Dlg::CBase806Dlg(CResParams& params, QWidget* parent) : CCheckListDialog(Bs806Template(), parent), params_(params) {
  AttachCheckList(kCases);
  AttachCheckList(kColumns);
  MapCommand(1003, [this] { CheckAll(*CheckList(kCases), true); });  // greyed rows stay
  MapCommand(1004, [this] { CheckAll(*CheckList(kCases), false); });
  MapCommand(1005, [this] { CheckAll(*CheckList(kColumns), true); });
  MapCommand(1006, [this] { CheckAll(*CheckList(kColumns), false); });
}

void CBase806Dlg::FillColumns() {
  for (const char* n : {"Angle/Mitre Number", "In-Plane Moment", "Out-Plane Moment", "Torsional Moment",
                        "Torsional Stress", "Longitudinal Pressure Stress", "Longitudinal Bending Stress",
                        "Transverse Pressure Stress", "Transverse Bending Stress", "Non-directional Bending Stress",
                        "Combined Stress", "Stress Ratio"})
    CheckList(kColumns)->AddItem(n);
}

bool CBase806Dlg::OnInitDialog() {
  std::vector<std::string> names;
  GetCaseNames(names);
  CCheckList& cases = *CheckList(kCases);
  FillCheckList(cases, names, [this](int i) { return params_.IsCaseSelected(i); });
  for (int i = 0; i < cases.count(); ++i) {
    const bool combined = i < static_cast<int>(Data::Bs806CombinationCases.size()) &&
                          Data::Bs806CombinationCases[static_cast<std::size_t>(i)];
    if (names[static_cast<std::size_t>(i)] == "%NULL%" || combined) cases.SetCheck(i, 2);
  }
  CheckList(kColumns)->clear();
  FillColumns();
  CCheckList& columns = *CheckList(kColumns);
  for (int i = 0; i < columns.count(); ++i) columns.SetCheck(i, params_.IsColumnSelected(i) ? 1 : 0);
  return true;
}

void CBase806Dlg::OnOK() {
  StoreChecks(*CheckList(kCases), [this](int i, bool on) { params_.SetCaseSelected(i, on); });
  StoreChecks(*CheckList(kColumns), [this](int i, bool on) { params_.SetColumnSelected(i, on); });
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CRangingDlg

CRangingDlg::CRangingDlg(CResParams& params, QWidget* parent) : CCheckListDialog(RangingTemplate(), parent), params_(params) {
  AttachCheckList(kCases);
  MapCommand(1014, [this] { CheckAll(*CheckList(kCases), true); });
  MapCommand(1015, [this] { CheckAll(*CheckList(kCases), false); });
}

bool CRangingDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(GetTitle()));
  CheckList(kCases)->clear();
  FillColumns();
  CCheckList& columns = *CheckList(kCases);
  for (int i = 0; i < columns.count(); ++i) columns.SetCheck(i, params_.IsColumnSelected(i + 2) ? 1 : 0);
  return true;
}

void CRangingDlg::OnOK() {
  StoreChecks(*CheckList(kCases), [this](int i, bool on) { params_.SetColumnSelected(i, on); }, 2);
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CResSelectorDlg

CResSelectorDlg::CResSelectorDlg(CResManager& manager, QWidget* parent)
    : CTableDialog(kSelectorTemplate, parent), manager_(manager) {
  MapCommand(1062, &CResSelectorDlg::OnConfigure);
  QObject::connect(List(1001), &QListWidget::itemDoubleClicked, this, [this] { OnConfigure(); });
}

bool CResSelectorDlg::OnInitDialog() {
  QListWidget* list = List(1001);
  list->clear();
  forms_.clear();
  for (const auto& [n, s] : manager_.resultSets())
    if (CResForm* f = s->form()) {
      forms_.push_back(f);
      list->addItem(QString::fromStdString(f->GetTitle()));
    }
  high_ = manager_.highManager() ? manager_.highManager()->form() : nullptr;
  if (high_) list->addItem(QString::fromStdString(high_->GetTitle()));
  return true;
}

void CResSelectorDlg::OnConfigure() {
  const int row = List(1001)->currentRow();
  if (row < 0) return;
  if (row < static_cast<int>(forms_.size()))
    forms_[static_cast<std::size_t>(row)]->Configure();
  else if (high_)
    high_->Configure();
}

void InstallResultDialogs() {
  SetResultsSelector([](CResManager& m) {
    CResSelectorDlg dlg(m, uilib::MainWindow());
    dlg.DoModal();
  });
  SetHighSelector([](CHighManager& m) {
    CHighSelectorDlg dlg(m, uilib::MainWindow());
    return dlg.DoModal() == uilib::kIdOk;
  });
}

}  // namespace oxfw
