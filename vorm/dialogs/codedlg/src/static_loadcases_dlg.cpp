#include "codedlg/static_loadcases_dlg.hpp"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "codedlg/loadcase_references.hpp"
#include "editops/editops.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/loadcase_layouts.hpp"
#include "vormdoc/record_io.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace codedlg {

using uilib::Kind;
using vormdoc::CLoadcase;

const std::map<int, std::string>& LoadcaseTypeTexts() {
  static const std::map<int, std::string> t{{1, "Sustained"},  {2, "Non-intensified deadweight"},
                                            {3, "Occasional"}, {4, "Thermal"},
                                            {5, "Hot Stress"}, {6, "Operational"},
                                            {7, "Hydro-test"}, {9, "Support movement"}};
  return t;
}

std::vector<CLoadcase> DefaultLoadcases(int design_code, bool dynamics) {
  std::vector<CLoadcase> list;
  const auto add = [&](const char* name, int type, int mode) {
    list.emplace_back(name, type, static_cast<int>(list.size()) + 1, mode);
  };
  switch (design_code) {
    case 1: case 2: case 3: case 4: case 7: case 5: case 9: {
      const int mode = design_code == 9 ? 1 : 0;
      add("SUS", 1, mode);
      if (dynamics) add("OCC", 3, mode);
      if (design_code == 5) add("NIDW", 2, 0);
      add("TH", 4, mode);
      add("OP", 6, 1);
      break;
    }
    case 6:
      add("COLD", 6, 1);
      add("HOT", 6, 1);
      break;
    default:
      break;
  }
  return list;
}

namespace {

const uilib::DialogTemplate& StaticLoadcasesTemplate() {
  static const uilib::DialogTemplate t = [] {
    uilib::DialogTemplate d{305, "Static Loadcases", {
        {CStaticLoadcasesDlg::kList, Kind::ListBox},
        {CStaticLoadcasesDlg::kNew, Kind::Button, "New"},
        {CStaticLoadcasesDlg::kDelete, Kind::Button, "Delete", 0, uilib::kInline},
        {CStaticLoadcasesDlg::kMoveUp, Kind::Button, "Move up", 0, uilib::kInline},
        {CStaticLoadcasesDlg::kMoveDown, Kind::Button, "Move down", 0, uilib::kInline},
        {-1, Kind::NextColumn},
        {CStaticLoadcasesDlg::kHeader, Kind::GroupHeader, "New loadcase:"},
        {CStaticLoadcasesDlg::kName, Kind::Edit, "Name:", 8},
        {CStaticLoadcasesDlg::kType, Kind::DropList, "Type:"},
        {1623, Kind::Static, "Modulus temperature:"},
        {CStaticLoadcasesDlg::kAmbient, Kind::Radio, "Ambient", 0, uilib::kGroupStart},
        {CStaticLoadcasesDlg::kSameAsExpansion, Kind::Radio, "Same as expansion temperature"},
        {CStaticLoadcasesDlg::kSeparately, Kind::Radio, "Specify separately from expansion"},
        {CStaticLoadcasesDlg::kInclude, Kind::CheckBox, "Include this loadcase in the analysis"}}};
    for (auto& b : vormshell::WizardPageButtons()) d.controls.push_back(b);
    return d;
  }();
  return t;
}

constexpr int kDetailIds[] = {CStaticLoadcasesDlg::kHeader,   CStaticLoadcasesDlg::kName,
                              CStaticLoadcasesDlg::kType,     1623,
                              CStaticLoadcasesDlg::kAmbient,  CStaticLoadcasesDlg::kSameAsExpansion,
                              CStaticLoadcasesDlg::kSeparately, CStaticLoadcasesDlg::kInclude};

}  // namespace

CStaticLoadcasesDlg::CStaticLoadcasesDlg(QWidget* parent, bool wizard)
    : TNewJobDialog(StaticLoadcasesTemplate(), parent, wizard, wizard) {
  MapCommand(kNew, [this] { OnNew(); });
  MapCommand(kDelete, [this] { OnDelete(); });
  MapCommand(kMoveUp, [this] { OnMoveUp(); });
  MapCommand(kMoveDown, [this] { OnMoveDown(); });
  MapCommand(vormshell::kIdBack, [this] { OnBackPressed(); });
  for (int id : {kAmbient, kSameAsExpansion, kSeparately, kInclude}) MapCommand(id, [this, id] { OnDetailClick(id); });
  MapChange(kName, &CStaticLoadcasesDlg::OnNameChange);
  QObject::connect(Combo(kType), qOverload<int>(&QComboBox::activated), this, [this](int) { OnDetailClick(kType); });
  QObject::connect(static_cast<QLineEdit*>(Edit(kName)), &QLineEdit::editingFinished, this, [this] { OnNameKillFocus(); });
  QListWidget* list = List(kList);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QObject::connect(list, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) OnListSelChange();
  });
}

bool CStaticLoadcasesDlg::OnInitDialog() {
  TNewJobDialog::OnInitDialog();
  pending_ = false;
  const int code = editops::GetDesignCode();
  const int year = editops::GetDesignCodeYear();
  for (const auto& [type, text] : LoadcaseTypeTexts())
    if (vormdoc::IsLoadcaseTypeAllowed(type, code, year, code == 4)) Combo(kType)->addItem(QString::fromStdString(text));
  for (const CLoadcase& lc : editops::GetLoadcases()) entries_.push_back({lc, lc.name.str()});
  if (entries_.empty())
    for (const CLoadcase& lc : DefaultLoadcases(code, editops::IsDynamicsAnalysis())) entries_.push_back({lc, ""});
  if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
  FillList();
  current_ = entries_.empty() ? -1 : 0;
  SelectOnly(current_);
  ShowCurrentLoadcase();
  if (entries_.empty()) OnNew();
  return true;
}

void CStaticLoadcasesDlg::FillList() {
  filling_ = true;
  QListWidget* list = List(kList);
  list->clear();
  for (const Entry& e : entries_) list->addItem(QString::fromStdString(e.loadcase.name.str()));
  filling_ = false;
}

void CStaticLoadcasesDlg::SelectOnly(int index) {
  filling_ = true;
  QListWidget* list = List(kList);
  list->clearSelection();
  several_ = false;
  if (index >= 0 && index < list->count()) {
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(index));
  }
  filling_ = false;
}

void CStaticLoadcasesDlg::ShowCurrentLoadcase() {
  for (int id : kDetailIds) {
    Enable(id, !several_);
    Show(id, !several_);
  }
  if (several_) return;
  const CLoadcase lc = current_ >= 0 && current_ < static_cast<int>(entries_.size())
                           ? entries_[static_cast<std::size_t>(current_)].loadcase
                           : CLoadcase("", 8, 0, 0);
  filling_ = true;
  SetText(kName, lc.name.str());
  SetText(kHeader, current_ < 0 ? std::string("New loadcase:") : "Loadcase " + lc.name.str());
  const auto it = LoadcaseTypeTexts().find(lc.type);
  Combo(kType)->setCurrentIndex(
      it == LoadcaseTypeTexts().end() ? -1 : Combo(kType)->findText(QString::fromStdString(it->second), Qt::MatchExactly));
  SetChecked(kAmbient, false);
  SetChecked(kSameAsExpansion, false);
  SetChecked(kSeparately, false);
  SetChecked(lc.modulus_mode == 1 ? kSameAsExpansion : lc.modulus_mode == 2 ? kSeparately : kAmbient, true);
  SetChecked(kInclude, lc.included != 0);
  filling_ = false;
  pending_ = false;
}

bool CStaticLoadcasesDlg::CommitCurrentLoadcase(int focus) {
  const auto refuse = [&](int message) {
    vormshell::ShowCatalogueMessage(this, message, "");
    if (QWidget* w = Control(focus)) w->setFocus();
    return false;
  };
  const std::string name = uilib::Trimmed(GetText(kName));
  if (name.empty() || name.size() > 8) return refuse(236);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].loadcase.name.str() == name && (current_ < 0 || static_cast<int>(i) != current_)) return refuse(44);
  const std::string type_text = Combo(kType)->currentIndex() < 0 ? std::string() : Combo(kType)->currentText().toStdString();
  int type = 8;
  for (const auto& [t, text] : LoadcaseTypeTexts())
    if (text == type_text) type = t;
  if (type == 8) return refuse(237);
  const int mode = IsChecked(kSameAsExpansion) ? 1 : IsChecked(kSeparately) ? 2 : 0;
  const int include = IsChecked(kInclude) ? 1 : 0;
  if (current_ < 0) {
    if (entries_.size() >= kMaxEntries) {
      ShowMessage("VORM currently supports " + std::to_string(kMaxEntries) + " static loadcases. This number has been reached.");
      return false;
    }
    CLoadcase lc(name, type, 0, mode);
    lc.included = include;
    entries_.push_back({lc, ""});
    current_ = static_cast<int>(entries_.size()) - 1;
  } else {
    CLoadcase& lc = entries_[static_cast<std::size_t>(current_)].loadcase;
    lc.name.assign_field(name);
    lc.type = type;
    lc.modulus_mode = mode;
    lc.included = include;
  }
  FillList();
  pending_ = false;
  SelectOnly(current_);
  ShowCurrentLoadcase();
  return true;
}

void CStaticLoadcasesDlg::OnNameChange() {
  if (!filling_) pending_ = true;
}

void CStaticLoadcasesDlg::OnNameKillFocus() {
  if (pending_ && !several_) CommitCurrentLoadcase(kName);
}

void CStaticLoadcasesDlg::OnDetailClick(int id) {
  if (filling_ || several_) return;
  pending_ = true;
  // A new loadcase not named yet keeps the choice shown; it is taken with the name.
  if (current_ < 0 && uilib::Trimmed(GetText(kName)).empty()) return;
  CommitCurrentLoadcase(id);
}

void CStaticLoadcasesDlg::OnNew() {
  if (entries_.size() >= kMaxEntries) {
    ShowMessage("VORM currently supports " + std::to_string(kMaxEntries) + " static loadcases. This number has been reached.");
    return;
  }
  const int type_index = std::max(0, Combo(kType)->currentIndex());
  const int mode = IsChecked(kSameAsExpansion) ? kSameAsExpansion : IsChecked(kSeparately) ? kSeparately : kAmbient;
  current_ = -1;
  several_ = false;
  SelectOnly(-1);
  ShowCurrentLoadcase();
  filling_ = true;
  Combo(kType)->setCurrentIndex(Combo(kType)->count() > 0 ? type_index : -1);
  SetChecked(kAmbient, false);
  SetChecked(kSameAsExpansion, false);
  SetChecked(kSeparately, false);
  SetChecked(mode, true);
  filling_ = false;
  pending_ = false;
  Control(kName)->setFocus();
}

void CStaticLoadcasesDlg::OnDelete() {
  QListWidget* list = List(kList);
  if (list->selectedItems().isEmpty()) {
    vormshell::ShowCatalogueMessage(this, 167, "");
    return;
  }
  int index = list->selectedItems().size() == 1 ? list->row(list->selectedItems().front()) : list->currentRow();
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  entries_.erase(entries_.begin() + index);
  current_ = std::min(current_ < 0 ? index : current_, static_cast<int>(entries_.size()) - 1);
  FillList();
  SelectOnly(current_);
  ShowCurrentLoadcase();
  if (entries_.empty()) OnNew();
}

void CStaticLoadcasesDlg::Move(bool up) {
  QListWidget* list = List(kList);
  std::vector<int> rows;
  for (QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
  if (rows.empty()) {
    vormshell::ShowCatalogueMessage(this, 167, "");
    return;
  }
  std::sort(rows.begin(), rows.end());
  const int n = static_cast<int>(entries_.size());
  if ((up && rows.front() == 0) || (!up && rows.back() == n - 1)) return;
  if (!up) std::reverse(rows.begin(), rows.end());
  for (int& r : rows) {
    const int other = up ? r - 1 : r + 1;
    std::swap(entries_[static_cast<std::size_t>(r)], entries_[static_cast<std::size_t>(other)]);
    if (current_ == r) current_ = other;
    else if (current_ == other) current_ = r;
    r = other;
  }
  FillList();
  filling_ = true;
  for (int r : rows) list->item(r)->setSelected(true);
  filling_ = false;
  several_ = rows.size() > 1;
  ShowCurrentLoadcase();
}

void CStaticLoadcasesDlg::OnMoveUp() { Move(true); }
void CStaticLoadcasesDlg::OnMoveDown() { Move(false); }

void CStaticLoadcasesDlg::OnListSelChange() {
  QListWidget* list = List(kList);
  const auto selected = list->selectedItems();
  current_ = selected.size() == 1 ? list->row(selected.front()) : -1;
  several_ = selected.size() >= 2;
  ShowCurrentLoadcase();
}

void CStaticLoadcasesDlg::OnOK() {
  if (pending_ && !several_ && !CommitCurrentLoadcase(kName)) return;
  vormdoc::PushUndo("edit static loadcases");
  ApplyChanges();
  EndDialog(uilib::kIdOk);
}

void CStaticLoadcasesDlg::OnBackPressed() {
  if (pending_ && !several_ && !CommitCurrentLoadcase(kName)) return;
  ApplyChanges();
  OnBack();
}

namespace {

template <class Record>
void UpdateCodeRecord(vormdoc::TDoc& d, int code, int edition, const LoadcaseRenames& r) {
  Record rec{};
  auto image = vormdoc::EncodeRecord(rec);
  d.GetCodeData(code, edition, image.data(), image.size());
  rec = vormdoc::DecodeRecord<Record>(image, "code compliance data");
  UpdateReferences(rec, r);
  const auto out = vormdoc::EncodeRecord(rec);
  d.SetCodeData(code, edition, out.data(), out.size(), false);
}

template <class Record>
void StoreDefault(vormdoc::TDoc& d, int code, int edition, const Record& rec) {
  const auto out = vormdoc::EncodeRecord(rec);
  d.SetCodeData(code, edition, out.data(), out.size(), false);
}

}  // namespace

void CStaticLoadcasesDlg::ApplyChanges() {
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  const int code = editops::GetDesignCode();
  const int edition = editops::GetDesignCodeEdition();
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Entry& e : entries_) pairs.emplace_back(e.previous, e.loadcase.name.str());
  const LoadcaseRenames renames(pairs);

  // 1. Code compliance data of the job's code and edition.
  if (d->UsesDesignCode(code, edition)) {
    switch (code) {
      case 1:
      case 2:
      case 3:
      case 7:
        if (code == 1 && edition == 29) UpdateCodeRecord<vormdoc::TB31180Combinations>(*d, code, edition, renames);
        else UpdateCodeRecord<vormdoc::TLoadcaseCombinations>(*d, code, edition, renames);
        break;
      case 4: UpdateCodeRecord<vormdoc::TAsme3Data>(*d, code, edition, renames); break;
      case 5: UpdateCodeRecord<vormdoc::TBS806Table>(*d, code, edition, renames); break;
      case 9: UpdateCodeRecord<vormdoc::TEN13480Block>(*d, code, edition, renames); break;
      default: break;
    }
  }
  // 2. The loadcase of the dynamic analysis.
  if (editops::IsDynamicsAnalysis()) {
    vormdoc::TDynamicsParams p;
    d->GetDynamicsParams(p);
    std::string out;
    if (!p.loadcase.empty() && renames.Resolve(p.loadcase.str(), out) && out != p.loadcase.str()) {
      p.loadcase.assign(out);
      d->SetDynamicsParams(p);
    }
  }
  // 3. Renames in the job, all matched against the names before this step.
  std::vector<CLoadcase> job;
  d->GetLoadcases(job);
  for (std::size_t i = 0; i < job.size(); ++i) {
    const std::string old = job[i].name.str();
    for (const Entry& e : entries_)
      if (!e.previous.empty() && e.previous == old && e.loadcase.name.str() != old) {
        CLoadcase lc = job[i];
        lc.name = e.loadcase.name;
        d->SetLoadcase(static_cast<int>(i), lc);
        break;
      }
  }
  // 4. The new list, every per-loadcase table following its loadcase.
  std::vector<std::string> names;
  d->GetLoadcaseNames(names);
  std::vector<CLoadcase> list;
  for (std::size_t j = 0; j < entries_.size(); ++j) {
    CLoadcase lc = entries_[j].loadcase;
    lc.order = static_cast<int>(j) + 1;
    list.push_back(lc);
  }
  vormdoc::TDoc::TReplaceFlags flags;
  d->ReplaceLoadcases(names, list, flags);
  // 5. Defaults of a new job, or what to look at again.
  if (IsWizardMode()) {
    CreateDefaultCodeData();
    return;
  }
  warning_.clear();
  const bool changed = !flags.list_kept;
  if (changed) warning_ += "Warning: Check any definable supports\n";
  if (flags.hangers) warning_ += "Warning: Automatic Hanger Selection may be affected by these changes\n";
  if (flags.anchor_disps) warning_ += "Warning: Check anchor displacement data\n";
  if (flags.point_forces) warning_ += "Warning: Check point force data\n";
  if (flags.cold_pulls) warning_ += "Warning: Check cold pull data\n";
  if (changed) warning_ += "Warning: Check code compliance data\n";
  if (!warning_.empty()) uilib::ShowMessageBox(warning_, this, "", "Warning");
}

void CStaticLoadcasesDlg::CreateDefaultCodeData() {
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  const int code = editops::GetDesignCode();
  const int edition = editops::GetDesignCodeEdition();
  const std::vector<CLoadcase> lcs = editops::GetLoadcases();
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 7:
      if (code == 1 && edition == 29) StoreDefault(*d, code, edition, DefaultB31180Data(lcs));
      else StoreDefault(*d, code, edition, DefaultB31Data(lcs, code != 3, code == 1));
      break;
    case 5: StoreDefault(*d, code, edition, DefaultBS806Data(lcs)); break;
    default: break;
  }
}

}  // namespace codedlg
