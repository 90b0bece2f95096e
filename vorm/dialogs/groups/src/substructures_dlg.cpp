#include "vormgroups/substructures_dlg.hpp"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "editops/editops.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormgroups/select_dialogs.hpp"
#include "vormbase/message_catalogue.hpp"

namespace vormgroups {

using uilib::Kind;
using vormdoc::AdaptingGroup;
using vormdoc::TGroup;

namespace {

constexpr const char* kEntireSystem = "ALL (Entire System)";
constexpr const char* kCheckCaption = "Substructure Definitions Check";

AdaptingPageFactory& PageFactory() {
  static AdaptingPageFactory f;
  return f;
}

const uilib::DialogTemplate& DefineTemplate() {
  using D = TGroupDefineDlg;
  static const uilib::DialogTemplate t{9, "", {
      {D::kName, Kind::Edit, "Name:", 40},
      {-1, Kind::Static, "Branches:"},
      {D::kBranches, Kind::ListBox},
      {D::kSelectAll, Kind::Button, "Select &All"},
      {D::kClear, Kind::Button, "C&lear", 0, uilib::kSameRow},
      {D::kInclude, Kind::Button, "&Include Group..."},
      {D::kBetween, Kind::Button, "Select All &Between..."},
      {D::kLines, Kind::Button, "Select &Lines..."},
      {D::kVisually, Kind::Button, "Select &Visually"},
      {D::kByData, Kind::Button, "Select By &Data"}}};
  return t;
}

const uilib::DialogTemplate& FinishedTemplate() {
  static const uilib::DialogTemplate t{25, "Visual Group Define", {
      {-1, Kind::Static, "Defining substructure:"},
      {TGroupFinishedDlg::kName, Kind::Static, ""},
      {uilib::kIdOk, Kind::DialogButton, "Finished", 0, uilib::kDefault}}};
  return t;
}

const uilib::DialogTemplate& SubstructuresTemplate() {
  using D = TSubstructuresDlg;
  static const uilib::DialogTemplate t{57, "Substructures", {
      {D::kTabs, Kind::Placeholder},
      {D::kList, Kind::ListBox},
      {D::kNew, Kind::Button, "&New"},
      {D::kDelete, Kind::Button, "&Delete", 0, uilib::kSameRow},
      {-1, Kind::Static, "Mode:"},
      {D::kEditing, Kind::Radio, "Editing", 0, uilib::kGroupStart},
      {D::kSelective, Kind::Radio, "Selective display"},
      {D::kExplain, Kind::Button, "Explain fixed and adapting substructures"},
      {-1, Kind::NextColumn},
      {D::kFixedPageSlot, Kind::Placeholder},
      {D::kAdaptingPageSlot, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"},
      {D::kOff, Kind::DialogButton, "&Off"}}};
  return t;
}

// The name field's text, cut to its 39 characters.
std::string CutName(const std::string& name) { return name.substr(0, 39); }

// Calls the function when the watched control loses the focus.
class FocusOutFilter : public QObject {
 public:
  FocusOutFilter(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) fn_();
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> fn_;
};

}  // namespace

std::vector<TGroup>& FixedWorkingList() {
  static std::vector<TGroup> list;
  return list;
}

GroupFrameHooks& FrameHooks() {
  static GroupFrameHooks hooks;
  return hooks;
}

void SetAdaptingPageFactory(AdaptingPageFactory factory) { PageFactory() = std::move(factory); }

std::string NextFreeName(const std::string& stem, const std::vector<std::string>& names) {
  for (int n = 1;; ++n) {
    std::string name = stem + std::to_string(n);
    if (std::find(names.begin(), names.end(), name) == names.end()) return name;
  }
}

// ---- TGroupDefineDlg

TGroupDefineDlg::TGroupDefineDlg(TSubstructuresDlg* host)
    : TErrDialog(DefineTemplate(), host, vormshell::kPlaceByOwner), host_(host) {
  MapCommand(kClear, [this] {
    SetAllChecks(false);
    Apply(kBranches);
  });
  MapCommand(kSelectAll, [this] {
    SetAllChecks(true);
    Apply(kBranches);
  });
  MapCommand(kInclude, &TGroupDefineDlg::OnInclude);
  MapCommand(kBetween, &TGroupDefineDlg::OnBetween);
  MapCommand(kLines, &TGroupDefineDlg::OnLines);
  MapCommand(kByData, &TGroupDefineDlg::OnByData);
  MapCommand(kVisually, &TGroupDefineDlg::OnVisually);
}

// The filters go first, so that no focus change while the controls are destroyed reaches Apply.
TGroupDefineDlg::~TGroupDefineDlg() {
  for (QObject* f : focus_filters_) delete f;
}

bool TGroupDefineDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  Control(kName)->setFocus();
  const vormdoc::TDoc* d = editops::CurrentDocument();
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; d && i < d->GetBranchCount(); ++i) {
    vormdoc::CBranch b;
    pairs.emplace_back(d->GetBranch(i, b) ? std::pair{i, static_cast<int>(b.number)} : std::pair{-1, 999999});
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  QListWidget* list = List(kBranches);
  branch_index_.clear();
  branch_number_.clear();
  for (const auto& [index, number] : pairs) {
    branch_index_.push_back(index);
    branch_number_.push_back(number);
    if (index == -1) continue;
    std::string start, end;
    d->GetBranchEndLabelNames(start, end, index);
    char head[16];
    std::snprintf(head, sizeof head, "%4d - ", number);
    auto* item = new QListWidgetItem(QString::fromStdString(head + start + " to " + end), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The name edit and the list store their changes when they lose the focus.
  for (int id : {int(kName), int(kBranches)}) {
    auto* filter = new FocusOutFilter(this, [this, id] {
      if (isVisible()) Apply(id);
    });
    Control(id)->installEventFilter(filter);
    focus_filters_.push_back(filter);
  }
  Refresh();
  return true;
}

void TGroupDefineDlg::ShowGroup(TGroup* group, int index) {
  group_ = group;
  index_ = index;
  for (int id : {kName, kBranches, kClear, kSelectAll, kInclude, kBetween, kVisually, kByData, kLines}) Enable(id, true);
  setEnabled(true);
  show();
  Refresh();
}

void TGroupDefineDlg::Refresh() {
  if (!group_) return;
  auto* edit = qobject_cast<QLineEdit*>(Control(kName));
  edit->setText(QString::fromStdString(group_->name.str()));
  edit->selectAll();
  QListWidget* list = List(kBranches);
  for (int r = 0; r < list->count(); ++r) {
    const int number = std::atoi(list->item(r)->text().toStdString().c_str());
    const auto at = std::find(branch_number_.begin(), branch_number_.end(), number);
    const int index = at == branch_number_.end() ? -1 : branch_index_[static_cast<std::size_t>(at - branch_number_.begin())];
    const bool member = std::find(group_->members.begin(), group_->members.end(), index) != group_->members.end();
    list->item(r)->setCheckState(member ? Qt::Checked : Qt::Unchecked);
  }
}

void TGroupDefineDlg::SetAllChecks(bool on) {
  QListWidget* list = List(kBranches);
  for (int r = 0; r < list->count(); ++r) list->item(r)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TGroupDefineDlg::CollectChecks() {
  if (!group_) return;
  group_->members.clear();
  QListWidget* list = List(kBranches);
  for (int r = 0; r < list->count(); ++r) {
    if (list->item(r)->checkState() != Qt::Checked) continue;
    const int number = std::atoi(list->item(r)->text().toStdString().c_str());
    const auto at = std::find(branch_number_.begin(), branch_number_.end(), number);
    if (at != branch_number_.end())
      group_->members.push_back(branch_index_[static_cast<std::size_t>(at - branch_number_.begin())]);
  }
}

bool TGroupDefineDlg::Apply(int focus_control) {
  if (!group_) return false;
  const std::string name = CutName(GetText(kName));
  const auto refuse = [&](int code) {
    vormshell::ShowCatalogueMessage(this, code, "");
    host_->ShowTab(true);
    if (QWidget* w = Control(focus_control)) w->setFocus();
    return false;
  };
  if (name.empty()) return refuse(123);
  const bool renamed = name != group_->name.str();
  if (renamed && host_->SubstructureNameExists(name)) return refuse(124);
  CollectChecks();
  if (renamed) {
    group_->name = name;
    host_->FillList(true);
    host_->SelectEntry(index_);
  }
  return true;
}

void TGroupDefineDlg::OnInclude() {
  TSelectGroupDlg dlg(this);
  if (dlg.DoModal() != uilib::kIdOk || !group_) return;
  CollectChecks();
  TGroup chosen;
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (d && d->GetGroup(dlg.result, chosen) && !chosen.deleted)
    for (int b : chosen.members)
      if (std::find(group_->members.begin(), group_->members.end(), b) == group_->members.end())
        group_->members.push_back(b);
  Refresh();
  Apply(kBranches);
}

void TGroupDefineDlg::OnBetween() {
  std::string first, second;
  CSelectBetweenDlg dlg(this, first, second);
  if (dlg.DoModal() != uilib::kIdOk || !group_) return;
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (first == second) {
    vormshell::ShowCatalogueMessage(this, 126, "");
  } else if (std::vector<int> path; d && d->FindBranchPath(d->FindLabel(first), d->FindLabel(second), path)) {
    // The members become the chain; the name stays, so that Apply finds the edit's name again.
    group_->deleted = 0;
    group_->members.assign(path.begin(), path.end());
  } else {
    vormshell::ShowCatalogueMessage(this, 127, "");
  }
  Refresh();
  Apply(kBranches);
}

void TGroupDefineDlg::OnLines() {
  if (!group_) return;
  CollectChecks();
  CLinesDlg dlg(this, *group_);
  if (dlg.DoModal() != uilib::kIdOk) return;
  Refresh();
  Apply(kBranches);
}

void TGroupDefineDlg::OnByData() {
  CSelectDataDlg dlg(this);
  if (dlg.DoModal() != uilib::kIdOk || !group_) return;
  group_->members.assign(dlg.result.begin(), dlg.result.end());
  Refresh();
  Apply(kBranches);
}

void TGroupDefineDlg::OnVisually() {
  if (!group_) return;
  editops::VisualGroupRecord() = {*group_, index_};
  QWidget* frame = FrameHooks().frame ? FrameHooks().frame() : nullptr;
  auto* window = new TGroupFinishedDlg(frame);
  if (FrameHooks().keep_window) FrameHooks().keep_window(window);
  window->Open();
  window->show();
  editops::SetVisualGroupActive(true);
  if (vormdoc::TDoc* d = editops::CurrentDocument()) d->SetVisiblePartOnly(false);
  Apply(kBranches);
  host_->EndDialog(TSubstructuresDlg::kVisualPick);
}

// ---- TGroupFinishedDlg

TGroupFinishedDlg::TGroupFinishedDlg(QWidget* frame) : TErrDialog(FinishedTemplate(), frame, vormshell::kPlaceByOwner) {
  SetHelpId(76);
  setModal(false);
}

bool TGroupFinishedDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  SetText(kName, editops::VisualGroupRecord().record.name.str());
  if (FrameHooks().view_origin) move(FrameHooks().view_origin());
  return true;
}

void TGroupFinishedDlg::OnOK() {
  // Both are queued on the frame; the frame deletes this object after the window is gone.
  if (FrameHooks().post_define) FrameHooks().post_define();
  hide();
  if (FrameHooks().post_window_done) FrameHooks().post_window_done();
  else deleteLater();  // no frame keeps the window
}

// ---- TSubstructuresDlg

TSubstructuresDlg::TSubstructuresDlg(QWidget* parent, int x, int y, bool right_align)
    : TErrDialog(SubstructuresTemplate(), parent), x_(x), y_(y), right_align_(right_align) {
  SetHelpId(75);
  MapCommand(kNew, [this] {
    OnNew();
    UpdateButtons();
  });
  MapCommand(kDelete, &TSubstructuresDlg::OnDelete);
  MapCommand(kOff, &TSubstructuresDlg::OnOff);
  MapCommand(kExplain, [this] { OnHelp(); });
}

TSubstructuresDlg::~TSubstructuresDlg() = default;

bool TSubstructuresDlg::FixedTab() const { return !tabs_ || tabs_->currentIndex() == 0; }

bool TSubstructuresDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  tabs_ = new QTabBar;
  tabs_->addTab("Fixed");
  tabs_->addTab("Adapting");
  Attach(kTabs, tabs_);
  fixed_page_ = new TGroupDefineDlg(this);
  Attach(kFixedPageSlot, fixed_page_);
  fixed_page_->Open();
  if (PageFactory()) adapting_page_ = PageFactory()(*this);
  if (adapting_page_) Attach(kAdaptingPageSlot, adapting_page_->Window());
  for (int id : {kFixedPageSlot, kAdaptingPageSlot}) {
    Show(id, false);
    Enable(id, false);
  }
  QListWidget* list = List(kList);
  connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
    UpdateButtons();
    ShowDetails(row);
  });
  connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnListDoubleClick(); });

  std::vector<TGroup>& fixed = FixedWorkingList();
  const bool visual = editops::IsVisualGroupActive();
  if (!visual) {
    std::string report;
    editops::PurgeDeletedBranchesFromGroups(report);
    if (!report.empty()) vormshell::ShowQuestionBox(this, report, kCheckCaption);
  }
  LoadWorkingLists(!visual);
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (visual) {
    editops::SetVisualGroupActive(false);
    const editops::VisualGroup& picked = editops::VisualGroupRecord();
    const int at = picked.list_position;
    if (at >= 0 && at < static_cast<int>(fixed.size())) {
      fixed[static_cast<std::size_t>(at)].deleted = picked.record.deleted;
      fixed[static_cast<std::size_t>(at)].name = picked.record.name;
      fixed[static_cast<std::size_t>(at)].members = picked.record.members;
    }
    FillList(true);
    SelectEntry(at);
  } else {
    FillList(true);
    TGroup g;
    AdaptingGroup a;
    if (d && d->GetGroup(d->CurrentGroup(), g) && !g.deleted) {
      SelectByName(g.name.str());
    } else if (d && d->Substructures().Get(d->CurrentSubstructure(), a)) {
      ShowTab(false);
      SelectByName(a.name.str());
    } else if (d && d->WholeModel()) {
      ShowTab(false);
      List(kList)->setCurrentRow(0);
    }
  }
  connect(tabs_, &QTabBar::currentChanged, this, [this] { RefreshTab(); });
  SetChecked(editops::IsSelectiveDisplay() ? kSelective : kEditing, true);
  UpdateButtons();
  return true;
}

void TSubstructuresDlg::PlaceWindow() {
  if (x_ == 0 && y_ == 0) return TErrDialog::PlaceWindow();
  const int x = right_align_ ? x_ - frameGeometry().width() : x_;
  move(x, y_);
  KeepInsideWorkArea();
}

void TSubstructuresDlg::LoadWorkingLists(bool fixed_too) {
  const vormdoc::TDoc* d = editops::CurrentDocument();
  const auto by_name = [](const auto& a, const auto& b) { return a.name.str() < b.name.str(); };
  if (fixed_too) {
    std::vector<TGroup>& fixed = FixedWorkingList();
    fixed.clear();
    for (int i = 0; d && i < d->GetGroupCount(); ++i)
      if (TGroup g; d->GetGroup(i, g) && !g.deleted) fixed.push_back(g);
    std::sort(fixed.begin(), fixed.end(), by_name);
  }
  adapting_.clear();
  AdaptingGroup all;
  all.name = kEntireSystem;
  adapting_.push_back(all);
  for (int i = 0; d && i < d->Substructures().Count(); ++i)
    if (AdaptingGroup a; d->Substructures().Get(i, a)) adapting_.push_back(a);
  std::sort(adapting_.begin() + 1, adapting_.end(), by_name);
}

void TSubstructuresDlg::FillList(bool fixed) {
  QListWidget* list = List(kList);
  const QSignalBlocker quiet(list);
  list->clear();
  if (fixed)
    for (const TGroup& g : FixedWorkingList()) list->addItem(QString::fromStdString(g.name.str()));
  else
    for (const AdaptingGroup& a : adapting_) list->addItem(QString::fromStdString(a.name.str()));
}

void TSubstructuresDlg::SelectEntry(int index) {
  QListWidget* list = List(kList);
  {
    const QSignalBlocker quiet(list);
    list->setCurrentRow(index);
  }
  if (QListWidgetItem* item = list->item(index)) list->scrollToItem(item, QAbstractItemView::PositionAtTop);
  if (index >= 0) ShowDetails(index);
  UpdateButtons();
}

void TSubstructuresDlg::SelectByName(const std::string& name) {
  // The list's exact-string search, without regard to case.
  const QList<QListWidgetItem*> found = List(kList)->findItems(QString::fromStdString(name), Qt::MatchFixedString);
  if (!found.isEmpty()) SelectEntry(List(kList)->row(found.front()));
}

void TSubstructuresDlg::ShowTab(bool fixed) {
  const int tab = fixed ? 0 : 1;
  if (tabs_->currentIndex() == tab) return;
  {
    const QSignalBlocker quiet(tabs_);
    tabs_->setCurrentIndex(tab);
  }
  RefreshTab();
}

bool TSubstructuresDlg::SubstructureNameExists(const std::string& name) const {
  for (const TGroup& g : FixedWorkingList())
    if (g.name.str() == name) return true;
  for (const AdaptingGroup& a : adapting_)
    if (a.name.str() == name) return true;
  return false;
}

void TSubstructuresDlg::ShowDetails(int index) {
  const bool fixed = FixedTab();
  std::vector<TGroup>& list = FixedWorkingList();
  const bool show_fixed = fixed && index >= 0 && index < static_cast<int>(list.size());
  const bool show_adapting = !fixed && index > 0 && index < static_cast<int>(adapting_.size()) && adapting_page_;
  Show(kFixedPageSlot, show_fixed);
  Enable(kFixedPageSlot, show_fixed);
  Show(kAdaptingPageSlot, show_adapting);
  Enable(kAdaptingPageSlot, show_adapting);
  if (show_fixed) fixed_page_->ShowGroup(&list[static_cast<std::size_t>(index)], index);
  if (show_adapting) adapting_page_->ShowRecord(&adapting_[static_cast<std::size_t>(index)], index);
}

void TSubstructuresDlg::UpdateButtons() {
  const int row = List(kList)->currentRow();
  Enable(kNew, true);
  Enable(kDelete, row >= 0 && (FixedTab() || row != 0));
}

void TSubstructuresDlg::RefreshTab() {
  FillList(FixedTab());
  {
    const QSignalBlocker quiet(List(kList));
    List(kList)->setCurrentRow(-1);
  }
  UpdateButtons();
  ShowDetails(-1);
}

void TSubstructuresDlg::OnNew() {
  QListWidget* list = List(kList);
  std::string name;
  if (FixedTab()) {
    std::vector<std::string> names;
    for (const TGroup& g : FixedWorkingList()) names.push_back(g.name.str());
    TGroup g;
    name = NextFreeName("Fixed substructure ", names);
    g.name = name;
    FixedWorkingList().push_back(g);
  } else {
    std::vector<std::string> names;
    for (const AdaptingGroup& a : adapting_) names.push_back(a.name.str());
    AdaptingGroup a;
    name = NextFreeName("Adapting substructure ", names);
    a.name = name;
    adapting_.push_back(a);
  }
  {
    const QSignalBlocker quiet(list);
    list->addItem(QString::fromStdString(name));
  }
  SelectEntry(list->count() - 1);
}

void TSubstructuresDlg::OnDelete() {
  QListWidget* list = List(kList);
  const int row = list->currentRow();
  if (row < 0) return vormshell::ShowCatalogueMessage(this, 92, "");
  const bool fixed = FixedTab();
  if (!fixed && row == 0) return;
  if (fixed) FixedWorkingList().erase(FixedWorkingList().begin() + row);
  else adapting_.erase(adapting_.begin() + row);
  {
    const QSignalBlocker quiet(list);
    delete list->takeItem(row);
  }
  const int next = std::min(row, list->count() - 1);
  if (next >= 0) {
    SelectEntry(next);
  } else {
    ShowDetails(-1);
  }
  UpdateButtons();
}

void TSubstructuresDlg::OnListDoubleClick() {
  QListWidget* list = List(kList);
  if (list->currentRow() < 0) return vormshell::ShowCatalogueMessage(this, 92, "");
  const std::string text = list->currentItem()->text().toStdString();
  if (FixedTab()) {
    for (std::size_t i = 0; i < FixedWorkingList().size(); ++i)
      if (FixedWorkingList()[i].name.str() == text) ShowDetails(static_cast<int>(i));
  } else if (text != kEntireSystem) {
    for (std::size_t i = 0; i < adapting_.size(); ++i)
      if (adapting_[i].name.str() == text) ShowDetails(static_cast<int>(i));
  }
}

void TSubstructuresDlg::OnOff() {
  {
    const QSignalBlocker quiet(List(kList));
    List(kList)->setCurrentRow(-1);
  }
  OnOK();
}

void TSubstructuresDlg::OnOK() {
  // The page keeps what was typed last, as when it lost the focus to the button.
  if (fixed_page_ && IsShown(kFixedPageSlot)) fixed_page_->Apply(TGroupDefineDlg::kName);
  vormdoc::PushUndo("change substructure definitions");
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return EndDialog(uilib::kIdOk);
  QListWidget* list = List(kList);
  const std::string chosen = list->currentRow() >= 0 ? list->currentItem()->text().toStdString() : "";
  const bool fixed = FixedTab();
  editops::ClearAllGroups();
  std::vector<std::string> disjoint;
  for (const TGroup& g : FixedWorkingList()) {
    if (g.members.empty()) continue;
    if (d->IsGroupDisjoint(g)) disjoint.push_back(g.name.str());
    editops::AddGroup(g);
  }
  for (const AdaptingGroup& a : adapting_)
    if (a.item != 26 && a.name.str() != kEntireSystem) editops::AddAdaptingGroup(a);
  if (!disjoint.empty())
    vormshell::ShowQuestionBox(this,
                               "These substructures are disjointed (made up of disconnected systems) and so if selected, "
                               "only limited substructure commands will be allowed:\n\n" +
                                   editops::NameListText(disjoint),
                               kCheckCaption);
  d->SetVisiblePartOnly(IsChecked(kSelective));
  editops::ClearSubstructureSelection();
  if (!chosen.empty()) {
    if (fixed) d->SetCurrentGroup(d->FindGroup(chosen));
    else if (chosen == kEntireSystem) d->SetWholeModel(true);
    else d->SetCurrentSubstructure(d->FindSubstructure(chosen));
  }
  if (FrameHooks().selection_changed) FrameHooks().selection_changed();
  EndDialog(uilib::kIdOk);
}

}  // namespace vormgroups
