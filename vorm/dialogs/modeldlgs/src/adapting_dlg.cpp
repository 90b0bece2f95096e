#include "modeldlgs/adapting_dlg.hpp"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "editops/editops.hpp"
#include "modeldlgs/branch_data_dlg.hpp"
#include "modeldlgs/pipe_data_dlg.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/doc_queries.hpp"
#include "vormdoc/document.hpp"
#include "vormbase/message_catalogue.hpp"

namespace modeldlgs {

using uilib::Kind;

const std::vector<TSearchField>& SearchFields(int kind) {
  static const std::vector<TSearchField> pipe{{"Nominal size", 18},
                                              {"Schedule", 19},
                                              {"Fitting rating", 20},
                                              {"Manufacturer's tolerance", 21},
                                              {"Corrosion allowance", 22},
                                              {"Out of round", 23}};
  static const std::vector<TSearchField> branch{{"Material", 7},          {"Contents density", 8},
                                                {"Cladding thickness", 9}, {"Cladding density", 10},
                                                {"Insulation thickness", 11}, {"Insulation density", 12},
                                                {"ASME III branch class", 14}};
  static const std::vector<TSearchField> loadcase{{"Expansion temperature", 0}, {"Modulus temperature", 1},
                                                  {"Pressure", 2},              {"Allowable stress", 3},
                                                  {"Weight factor", 4},         {"Contents factor", 5},
                                                  {"Design strain", 6}};
  static const std::vector<TSearchField> none;
  switch (kind) {
    case 0: return pipe;
    case 1: return branch;
    case 2: return loadcase;
    default: return none;
  }
}

namespace {

using D = CAdaptingDlg;

const uilib::DialogTemplate& AdaptingTemplate() {
  static const uilib::DialogTemplate t{368, "", {
      {D::kName, Kind::Edit, "Name:", 39},
      {-1, Kind::Static, "Type of data:"},
      {D::kPipe, Kind::Radio, "Pipe", 0, uilib::kSameRow | uilib::kGroupStart},
      {D::kBranch, Kind::Radio, "Branch", 0, uilib::kSameRow},
      {D::kLoadcase, Kind::Radio, "Loadcase", 0, uilib::kSameRow},
      {D::kFieldLabel, Kind::Static, "Search field:"},
      {D::kField, Kind::DropList, "", 0, uilib::kSameRow},
      {D::kLoadcaseLabel, Kind::Static, "Loadcase:"},
      {D::kLoadcaseList, Kind::DropList, "", 0, uilib::kSameRow},
      {D::kValueLabel, Kind::Static, "Search for:"},
      {D::kValue, Kind::DropList, "", 0, uilib::kSameRow},
      {D::kExplain, Kind::Static,
       "You have chosen to use a pipe data search field, but substructures are branch-based. Include branches in "
       "the substructure if:",
       0, uilib::kWrap, 40},
      {D::kAllPipes, Kind::Radio, "ALL pipes match", 0, uilib::kGroupStart},
      {D::kAnyPipes, Kind::Radio, "ANY pipes match", 0, uilib::kSameRow}}};
  return t;
}

// The kind of data of the item in the varying-data table; -1 for none or another kind.
int KindOfItem(int item) {
  if (item < 0 || item >= vormdoc::kVaryingDataItems) return -1;
  const auto kind = vormdoc::VaryingDataItems[static_cast<std::size_t>(item)].kind;
  return kind == vormdoc::VaryingKind::Other ? -1 : static_cast<int>(kind);
}

}  // namespace

CAdaptingDlg::CAdaptingDlg(CAdaptingOwner& owner, QWidget* parent) : CVormDialog(AdaptingTemplate(), parent), owner_(owner) {
  for (int id : {kPipe, kBranch, kLoadcase})
    QObject::connect(Button(id), &QAbstractButton::clicked, this, [this] { OnDataType(); });
  QObject::connect(Combo(kField), qOverload<int>(&QComboBox::activated), this, [this](int) { OnSearchField(); });
  QObject::connect(Combo(kLoadcaseList), qOverload<int>(&QComboBox::activated), this, [this](int) { OnLoadcase(); });
  for (int id : {kAllPipes, kAnyPipes})
    QObject::connect(Button(id), &QAbstractButton::clicked, this, [this, id] { CommitGroup(id); });
  for (int id : {kName, kPipe, kBranch, kLoadcase, kField, kLoadcaseList, kValue}) Control(id)->installEventFilter(this);
}

void CAdaptingDlg::Create(QWidget* host) {
  setParent(host, Qt::Widget);
  Open();
}

bool CAdaptingDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && record_)
    for (int id : {kName, kPipe, kBranch, kLoadcase, kField, kLoadcaseList, kValue})
      if (watched == Control(id)) {
        CommitGroup(id);
        break;
      }
  return CVormDialog::eventFilter(watched, event);
}

bool CAdaptingDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  QComboBox* loadcases = Combo(kLoadcaseList);
  loadcases->clear();
  for (const std::string& name : editops::GetStaticLoadcaseNames()) loadcases->addItem(QString::fromStdString(name));
  LoadGroup();
  return true;
}

void CAdaptingDlg::ShowGroup(vormdoc::AdaptingGroup* record, int index) {
  record_ = record;
  index_ = index;
  ShowWindowWithChildren(this, true);
  LoadGroup();
}

void CAdaptingDlg::ShowPair(int label, int list, bool show) {
  for (int id : {label, list}) {
    Enable(id, show);
    Show(id, show);
  }
}

void CAdaptingDlg::OnDataType() {
  Combo(kField)->clear();
  field_items_.clear();
  loadcase_ = -1;
  ShowPair(kLoadcaseLabel, kLoadcaseList, false);
  for (int id : {kExplain, kAllPipes, kAnyPipes}) {
    Enable(id, false);
    Show(id, false);
  }
  ShowPair(kValueLabel, kValue, false);
  const int kind = IsChecked(kPipe) ? 0 : IsChecked(kBranch) ? 1 : IsChecked(kLoadcase) ? 2 : -1;
  ShowPair(kFieldLabel, kField, kind != -1);
  if (kind == 2) Combo(kValue)->clear();
  for (const TSearchField& f : SearchFields(kind)) {
    Combo(kField)->addItem(f.name);
    field_items_.push_back(f.item);
  }
  Combo(kField)->setCurrentIndex(-1);
}

void CAdaptingDlg::OnSearchField() {
  loadcase_ = -1;
  const int pick = Combo(kField)->currentIndex();
  field_ = pick >= 0 && pick < static_cast<int>(field_items_.size()) ? field_items_[static_cast<std::size_t>(pick)]
                                                                     : vormdoc::kVaryingDataItems;
  if (IsChecked(kPipe)) {
    for (int id : {kExplain, kAllPipes, kAnyPipes}) {
      Show(id, true);
      Enable(id, true);
    }
    ShowPair(kValueLabel, kValue, true);
    FillSearchValues(field_, loadcase_);
  } else if (IsChecked(kBranch)) {
    ShowPair(kValueLabel, kValue, true);
    FillSearchValues(field_, loadcase_);
  } else {
    if (IsChecked(kLoadcase)) ShowPair(kLoadcaseLabel, kLoadcaseList, true);
    ShowPair(kValueLabel, kValue, false);
  }
}

void CAdaptingDlg::OnLoadcase() {
  loadcase_ = Combo(kLoadcaseList)->currentIndex();
  if (loadcase_ < 0) return;
  ShowPair(kValueLabel, kValue, true);
  FillSearchValues(field_, loadcase_);
}

void CAdaptingDlg::FillSearchValues(int item, int loadcase) {
  QComboBox* values = Combo(kValue);
  values->clear();
  std::vector<vormdoc::TItemValue> found;
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) d->CollectItemValues(found, item, loadcase);
  for (const vormdoc::TItemValue& v : found) values->addItem(QString::fromStdString(v.text));
  values->model()->sort(0);  // a sorted list
  values->setCurrentIndex(-1);
}

void CAdaptingDlg::LoadGroup() {
  if (!record_) return;
  SetText(kName, record_->name.str());
  Edit(kName)->selectAll();
  for (int id : {kPipe, kBranch, kLoadcase}) SetChecked(id, false);
  const int kind = KindOfItem(record_->item);
  if (kind == 0) SetChecked(kPipe, true);
  if (kind == 1) SetChecked(kBranch, true);
  if (kind == 2) SetChecked(kLoadcase, true);
  OnDataType();
  const QString value = QString::fromStdString(record_->text.str());
  for (std::size_t i = 0; i < field_items_.size(); ++i)
    if (field_items_[i] == record_->item) {
      Combo(kField)->setCurrentIndex(static_cast<int>(i));
      OnSearchField();
      Combo(kValue)->setCurrentIndex(Combo(kValue)->findText(value, Qt::MatchFixedString));
      break;
    }
  QComboBox* loadcases = Combo(kLoadcaseList);
  loadcases->setCurrentIndex(loadcases->findText(QString::fromStdString(record_->loadcase.str()), Qt::MatchFixedString));
  if (kind == 2 && loadcases->currentIndex() >= 0) {
    OnLoadcase();
    Combo(kValue)->setCurrentIndex(Combo(kValue)->findText(value, Qt::MatchFixedString));
  }
  SetChecked(kAnyPipes, record_->any_pipe != 0);
  SetChecked(kAllPipes, record_->any_pipe == 0);
}

bool CAdaptingDlg::CommitGroup(int control) {
  if (!record_) return false;
  const std::string name = GetText(kName).substr(0, 39);
  const auto refuse = [&](int code) {
    vormshell::ShowCatalogueMessage(this, code, "");
    owner_.ShowTab(false);
    if (QWidget* w = Control(control)) w->setFocus();
    return false;
  };
  if (name.empty()) return refuse(123);
  const bool renamed = name != record_->name.view();
  if (renamed && owner_.SubstructureNameExists(name)) return refuse(124);
  const int pick = Combo(kField)->currentIndex();
  record_->item = pick >= 0 && pick < static_cast<int>(field_items_.size()) ? field_items_[static_cast<std::size_t>(pick)]
                                                                            : vormdoc::kVaryingDataItems;
  record_->any_pipe = IsChecked(kAnyPipes) ? 1 : 0;
  record_->text = Combo(kValue)->currentText().toStdString().substr(0, 159);
  record_->loadcase = Combo(kLoadcaseList)->currentText().toStdString().substr(0, 15);
  if (renamed) {
    record_->name = name;
    owner_.FillList(false);
    owner_.SelectEntry(index_);
  }
  return true;
}

// ---- Change Data

namespace {

LoadcaseDataRunner& LoadcaseRunner() {
  static LoadcaseDataRunner runner;
  return runner;
}

const uilib::DialogTemplate& AddingTemplate() {
  static const uilib::DialogTemplate t{71, "Change Data", {
      {TAddingDataDlg::kPipeData, Kind::Button, "&Pipe data..."},
      {TAddingDataDlg::kBranchData, Kind::Button, "&Branch data..."},
      {TAddingDataDlg::kLoadcaseData, Kind::Button, "&Loadcase data..."},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"}}};
  return t;
}

}  // namespace

void SetLoadcaseDataRunner(LoadcaseDataRunner runner) { LoadcaseRunner() = std::move(runner); }

TAddingDataDlg::TAddingDataDlg(QWidget* parent) : CVormDialog(AddingTemplate(), parent) {
  MapCommand(kPipeData, [this] { OnPipeData(); });
  MapCommand(kBranchData, [this] { OnBranchData(); });
  MapCommand(kLoadcaseData, [this] { OnLoadcaseData(); });
}

void TAddingDataDlg::OnPipeData() {
  const int pipe = editops::GetCurrentPipe();
  editops::SetCurrentPipe(-1);
  TPipeDataDlg(this, false).DoModal();
  editops::SetCurrentPipe(pipe);
  EndDialog(uilib::kIdOk);
}

void TAddingDataDlg::OnBranchData() {
  const int branch = editops::GetCurrentBranch();
  editops::SetCurrentBranch(-1);
  TBranchDataDlg(this, false, -1).DoModal();
  editops::SetCurrentBranch(branch);
  EndDialog(uilib::kIdOk);
}

void TAddingDataDlg::OnLoadcaseData() {
  const int branch = editops::GetCurrentBranch();
  editops::SetCurrentBranch(-1);
  if (LoadcaseRunner()) LoadcaseRunner()(this);
  editops::SetCurrentBranch(branch);
  EndDialog(uilib::kIdOk);
}

void RunChangeData(QWidget* parent) { TAddingDataDlg(parent).DoModal(); }

}  // namespace modeldlgs
