#include "fitting_dlg.hpp"

#include <QCloseEvent>
#include <algorithm>
#include <ostream>

#include "old_import.hpp"
#include "plat/ui_services.hpp"
#include "uilibdlg/library_views.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit {

using libfiles::CFitting;
using libfiles::FittingCatalogue;
using uilib::CTreeCtrl;
using uilib::Kind;
using FittingD = CFittingDlg;

namespace {

uilib::DialogTemplate FittingTemplate() {
  uilib::DialogTemplate t{
      152,
      "Fitting Library",
      {
          {FittingD::kTree, Kind::TreeView},
          {FittingD::kAdd, Kind::Button, "Add", 0, 0, 16},
          {FittingD::kDelete, Kind::Button, "Delete", 0, uilib::kInline, 16},
          {-1, Kind::NextColumn},
          {FittingD::kCodeHeader, Kind::GroupHeader, "Fitting Code Data"},
          {FittingD::kDescriptionLabel, Kind::Static, "Description:"},
          {FittingD::kDescription, Kind::Edit, "", 39, uilib::kSameRow, 30},
          {FittingD::kApplyCode, Kind::Button, "Apply"},
          {FittingD::kResetCode, Kind::Button, "Reset", 0, uilib::kInline},
      },
      {{"&File", {{FittingD::kImport, "&Import..."}, {FittingD::kExit, "&Exit"}}},
       {"&Report", {{FittingD::kReportStandard, "&Standard library..."}, {FittingD::kReportUser, "&User library..."}}}}};
  for (auto& c : uilibdlg::RatingControls(FittingD::kRatingHeader)) t.controls.push_back(c);
  t.controls.push_back({FittingD::kApplyRating, Kind::Button, "Apply"});
  t.controls.push_back({FittingD::kResetRating, Kind::Button, "Reset", 0, uilib::kInline});
  t.controls.push_back({FittingD::kClose, Kind::DialogButton, "Close", 0, uilib::kDefault});
  return t;
}

const uilib::DialogTemplate kFittingTemplate = FittingTemplate();

std::string Trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

const libfiles::TFittingCode* FindCodeIn(const FittingCatalogue& cat, const std::string& code) {
  auto it = cat.find(code);
  return it == cat.end() ? nullptr : &it->second;
}

const libfiles::TFittingNominal* FindNominalIn(const FittingCatalogue& cat, const std::string& code,
                                               const std::string& nominal) {
  const auto* c = FindCodeIn(cat, code);
  if (!c) return nullptr;
  auto it = c->nominals.find(nominal);
  return it == c->nominals.end() ? nullptr : &it->second;
}

bool HasFitting(const FittingCatalogue& cat, const std::string& code, const std::string& nominal,
                const std::string& rating) {
  const auto* n = FindNominalIn(cat, code, nominal);
  return n && n->ratings.count(rating) != 0;
}

// The word of the rotary inertia's label.
constexpr const char* kInertiaWord = "Rotary inertia";

std::string CodeItemText(const std::string& code, const std::string& description) {
  return code + " : " + description;
}

// Every rating of the catalogues as a record, in the listing order.
std::vector<CFitting> SortedRecords(std::initializer_list<const FittingCatalogue*> cats) {
  std::vector<CFitting> all;
  for (const auto* cat : cats) {
    const auto v = libfiles::FlattenCatalogue(*cat);
    all.insert(all.end(), v.begin(), v.end());
  }
  std::stable_sort(all.begin(), all.end(), libfiles::FittingOrder);
  return all;
}

}  // namespace

int FittingImage(int kind, bool user, bool selected) {
  // Root, code, nominal size and rating images, system ones before user ones.
  int normal = 0;
  switch (kind) {
    case SystemCode: normal = 1; break;
    case UserCode: normal = 7; break;
    case NominalSize: normal = user ? 9 : 3; break;
    case SystemRating: normal = 5; break;
    case UserRating: normal = 11; break;
    default: return 0;
  }
  return normal + (selected ? 1 : 0);
}

CFittingDlg::CFittingDlg(QWidget* parent) : CLibeditDlg(kFittingTemplate, parent) {
  TreeCtrl()->setMinimumSize(260, 330);
  MapCommand(kAdd, &FittingD::OnAdd);
  MapCommand(kDelete, &FittingD::OnDelete);
  MapCommand(kApplyCode, &FittingD::OnApplyCode);
  MapCommand(kApplyRating, &FittingD::OnApplyRating);
  MapCommand(kResetCode, &FittingD::OnReset);
  MapCommand(kResetRating, &FittingD::OnReset);
  MapCommand(kClose, &FittingD::OnCloseButton);
  MapCommand(kExit, &FittingD::OnClose);
  MapCommand(kImport, &FittingD::OnImport);
  MapCommand(kReportStandard, &FittingD::OnReportStandard);
  MapCommand(kReportUser, &FittingD::OnReportUser);
  MapChange(kDescription, &FittingD::OnChangeDescription);
  MapChange(kLength, &FittingD::OnChangeRatingValue);
  MapChange(kWeight, &FittingD::OnChangeRatingValue);
  MapChange(kInertia, &FittingD::OnChangeRatingValue);
  MapChange(kMetric, &FittingD::OnUnits);
  MapChange(kImperial, &FittingD::OnUnits);
  TreeCtrl()->SetSelChangingHandler([this](CTreeCtrl::Item, CTreeCtrl::Item) {
    return QuerySaveChanges() != plat::IDCANCEL;
  });
  TreeCtrl()->SetSelChangedHandler([this](CTreeCtrl::Item, CTreeCtrl::Item now) {
    if (now) ShowItem(now);
  });
}

// The subclasses save (their file names are needed); this only drops the tree.
CFittingDlg::~CFittingDlg() = default;

bool CFittingDlg::OnInitDialog() {
  const bool valves = Trimmed(GetKindLetter()) == "V";
  TreeCtrl()->SetImageList(
      TreeBitmaps({valves ? 165 : 164, 153, 154, 141, 142, 160, 161, 155, 156, 149, 150, 162, 163}));
  LoadLibrary(true);
  LoadLibrary(false);
  FillTree();
  setWindowTitle(QString::fromStdString(GetTitle() + " Library"));
  ShowCodeGroup(false);
  ShowRatingGroup(false);
  TreeCtrl()->setFocus(Qt::OtherFocusReason);
  TreeCtrl()->SelectItem(root_);
  return false;
}

void CFittingDlg::LoadLibrary(bool user) {
  const std::string name = user ? GetUserFileName() : GetSystemFileName();
  if (name.empty()) return;  // no system rigid-part library here
  libfiles::ReadFittingFile(user ? UserLibraryPath(name.c_str()) : LibraryPath(name.c_str()), user ? user_ : system_);
}

CTreeCtrl::Item CFittingDlg::InsertItem(const std::string& text, const CFittingTreeItem& r, bool user,
                                        CTreeCtrl::Item parent) {
  return uilibdlg::InsertFittingItem(*TreeCtrl(), text, r,
                                     {FittingImage(r.kind, user, false), FittingImage(r.kind, user, true)}, parent);
}

void CFittingDlg::ClearTree() {
  TreeCtrl()->DeleteAllItems();
  root_ = nullptr;
}

void CFittingDlg::FillTree() {
  ClearTree();
  root_ = TreeCtrl()->InsertItem(GetTitle(), 0, 0, nullptr,
                                 QVariant::fromValue(CFittingTreeItem{"ROOT", FittingRoot, "Error", 0, "Error", 0}));
  std::string previous_code, previous_nominal;
  bool first = true;
  CTreeCtrl::Item code_item = nullptr, nominal_item = nullptr;
  int code_kind = SystemCode;
  for (const CFitting& f : SortedRecords({&system_, &user_})) {
    const std::string code = f.code.str(), nominal = f.nominal.str(), rating = f.rating.str();
    const bool user = f.user == 1;
    if (first || code != previous_code) {
      code_kind = user ? UserCode : SystemCode;
      code_item = InsertItem(CodeItemText(code, f.description.str()), {code, code_kind, "ROOT", 0, "Error", 0}, user,
                             root_);
      previous_code = code;
      previous_nominal.clear();
      nominal_item = nullptr;
    }
    if (!nominal_item || nominal != previous_nominal) {
      nominal_item = InsertItem(nominal, {nominal, NominalSize, code, code_kind, "ROOT", 0}, user, code_item);
      previous_nominal = nominal;
    }
    InsertItem(rating, {rating, user ? UserRating : SystemRating, nominal, NominalSize, code, code_kind}, user,
               nominal_item);
    first = false;
  }
}

// ---- Look-ups ----

bool CFittingDlg::CodeExists(const std::string& code) const {
  return FindCodeIn(system_, code) || FindCodeIn(user_, code);
}

bool CFittingDlg::NominalExists(const std::string& code, const std::string& nominal) const {
  return FindNominalIn(system_, code, nominal) || FindNominalIn(user_, code, nominal);
}

bool CFittingDlg::FittingExists(const std::string& code, const std::string& nominal, const std::string& rating) const {
  return HasFitting(system_, code, nominal, rating) || HasFitting(user_, code, nominal, rating);
}

bool CFittingDlg::FindCode(CFitting& out, const std::string& code, bool user) const {
  const auto* c = FindCodeIn(user ? user_ : system_, code);
  if (!c) return false;
  out.kind = c->kind;
  out.code = c->code;
  out.description = c->description;
  out.user = c->user;
  return true;
}

bool CFittingDlg::FindFitting(CFitting& out, const std::string& code, const std::string& nominal,
                              const std::string& rating, bool user) const {
  const FittingCatalogue& cat = user ? user_ : system_;
  const auto* n = FindNominalIn(cat, code, nominal);
  if (!n) return false;
  auto r = n->ratings.find(rating);
  if (r == n->ratings.end()) return false;
  out = libfiles::FittingRecord(*FindCodeIn(cat, code), *n, r->second);
  return true;
}

// ---- Showing an item ----

void CFittingDlg::ShowCodeGroup(bool show) {
  for (int id : {kCodeHeader, kDescriptionLabel, kDescription, kApplyCode, kResetCode}) Show(id, show);
}

void CFittingDlg::ShowRatingGroup(bool show) {
  for (int id : {kRatingHeader, kMetric, kImperial, kLengthLabel, kLength, kWeightLabel, kWeight, kInertiaLabel,
                 kInertia, kApplyRating, kResetRating}) {
    Show(id, show);
  }
}

void CFittingDlg::EnableCodeEdit(bool editable) {
  Edit(kDescription)->SetReadOnly(!editable);
  for (int id : {kApplyCode, kResetCode}) {
    Enable(id, false);
    Show(id, editable);
  }
}

void CFittingDlg::EnableRatingEdit(bool editable) {
  uilibdlg::EnableRatingBoxes(*this, editable);
  for (int id : {kApplyRating, kResetRating}) {
    Enable(id, false);
    Show(id, editable);
  }
}

void CFittingDlg::SetUnitLabels(bool metric) { uilibdlg::SetRatingUnitLabels(*this, metric, kInertiaWord); }

void CFittingDlg::ShowCode(const std::string& code, bool user) {
  CFitting f;
  if (!FindCode(f, code, user)) return;
  SetText(kDescription, f.description.str());
  Edit(kDescription)->setCursorPosition(0);  // the beginning of a long description in view
}

void CFittingDlg::ShowRating(const std::string& code, const std::string& nominal, const std::string& rating,
                             bool user) {
  CFitting f;
  if (FindFitting(f, code, nominal, rating, user)) uilibdlg::ShowRatingRecord(*this, f, kInertiaWord);
}

void CFittingDlg::ShowItem(CTreeCtrl::Item item) {
  const CFittingTreeItem r = Record(item);
  const QColor red(255, 0, 0), green(0, 160, 0), dark_red(80, 0, 0), dark_green(0, 80, 0);
  const auto buttons = [this](const char* add, bool add_on, const char* del, bool del_on) {
    SetText(kAdd, add);
    Enable(kAdd, add_on);
    SetText(kDelete, del);
    Enable(kDelete, del_on);
  };
  switch (r.kind) {
    case FittingRoot:
      buttons("Add code", true, "Delete", false);
      ShowCodeGroup(false);
      ShowRatingGroup(false);
      break;
    case SystemCode:
    case UserCode: {
      const bool user = r.kind == UserCode;
      buttons("Add nominal", true, user ? "Delete code" : "Delete", user);
      ShowCodeGroup(true);
      ShowRatingGroup(false);
      SetHeaderColour(*this, kCodeHeader, user ? green : red);
      ShowCode(r.name, user);
      EnableCodeEdit(user);
      break;
    }
    case NominalSize: {
      const auto children = TreeCtrl()->Children(item);
      const bool system_first = !children.empty() && Record(children.front()).kind == SystemRating;
      buttons("Add rating", true, system_first ? "Delete" : "Delete nominal", !system_first);
      ShowCodeGroup(true);
      ShowRatingGroup(false);
      SetHeaderColour(*this, kCodeHeader, system_first ? red : green);
      ShowCode(r.parent, r.parent_kind == UserCode);
      EnableCodeEdit(false);
      break;
    }
    case SystemRating:
    case UserRating: {
      const bool user = r.kind == UserRating;
      buttons("Add", false, user ? "Delete rating" : "Delete", user);
      ShowCodeGroup(true);
      ShowRatingGroup(true);
      SetHeaderColour(*this, kCodeHeader, user && r.grandparent_kind == UserCode ? dark_green : dark_red);
      SetHeaderColour(*this, kRatingHeader, user ? green : red);
      ShowCode(r.grandparent, r.grandparent_kind == UserCode);
      ShowRating(r.grandparent, r.parent, r.name, user);
      EnableRatingEdit(user);
      EnableCodeEdit(false);
      break;
    }
    default:
      break;
  }
  edit_changed_ = false;
}

// ---- Edits ----

void CFittingDlg::OnChangeDescription() {
  edit_changed_ = true;
  Enable(kApplyCode, true);
  Enable(kResetCode, true);
}

void CFittingDlg::OnChangeRatingValue() {
  edit_changed_ = true;
  Enable(kApplyRating, true);
  Enable(kResetRating, true);
}

void CFittingDlg::OnUnits() {
  SetUnitLabels(IsChecked(kMetric));
  Enable(kApplyRating, true);
  Enable(kResetRating, true);
  edit_changed_ = true;
}

int CFittingDlg::QuerySaveChanges() {
  if (!edit_changed_) return plat::IDOK;
  const CFittingTreeItem r = Record(TreeCtrl()->GetSelectedItem());
  std::string text;
  if (r.kind == UserCode) {
    text = "You have changed data for code " + r.name + ". Do you wish to save these changes?";
  } else if (r.kind == UserRating) {
    text = "You have changed data for fitting " + r.grandparent + "/" + r.parent + "/" + r.name +
           ". Do you wish to save these changes?";
  } else {
    return plat::IDOK;
  }
  const int answer = plat::Ui().MessageBox(this, text, GetTitle(), plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  if (answer == plat::IDYES) {
    if (r.kind == UserCode) OnApplyCode(); else OnApplyRating();
  } else if (answer == plat::IDNO) {
    OnReset();
  }
  return answer;
}

void CFittingDlg::OnApplyCode() {
  if (!UnlockSystemLibrary()) return;
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  const CFittingTreeItem r = Record(item);
  CFitting f;
  if (!FindCode(f, r.name, true)) {
    plat::Ui().MessageBox(this, "Fitting code " + r.name + "not found in library!", kAppTitle, plat::MB_OK);
    return;
  }
  f.description = GetText(kDescription);
  if (f.description.empty()) {
    ShowLibMessage(14);
    return;
  }
  libfiles::AddCodeToCatalogue(user_, f);
  modified_ = true;
  item->setText(0, QString::fromStdString(CodeItemText(r.name, f.description.str())));
  ShowItem(item);
}

void CFittingDlg::OnApplyRating() {
  if (!UnlockSystemLibrary()) return;
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  const CFittingTreeItem r = Record(item);
  CFitting f;
  if (!FindFitting(f, r.grandparent, r.parent, r.name, true)) {
    plat::Ui().MessageBox(this,
                          "Fitting " + r.grandparent + "/" + r.parent + "/" + r.name +
                              " not found in user system library!",
                          kAppTitle, plat::MB_OK);
    return;
  }
  f.units = IsChecked(kMetric) ? 1 : 0;
  if (const auto fault = uilibdlg::ReadRatingBoxes(*this, f, InertiaNeeded())) {
    if (fault->box == kInertia) ShowLibMessage(17);
    else if (fault->empty) ShowLibMessage(fault->box == kLength ? 15 : 16);
    else ShowMessage(uilibdlg::RatingValueRefusal(fault->box, r.grandparent, r.parent, r.name));
    return;
  }
  libfiles::AddFittingToCatalogue(user_, f);
  modified_ = true;
  ShowItem(item);
}

void CFittingDlg::OnReset() { ShowItem(TreeCtrl()->GetSelectedItem()); }

// ---- Add and delete ----

void CFittingDlg::OnAdd() {
  if (!UnlockSystemLibrary()) return;
  const CFittingTreeItem r = Record(TreeCtrl()->GetSelectedItem());
  if (r.kind == FittingRoot) {
    CNewFittingCodeDlg dlg(this);
    dlg.DoModal();
  } else if (r.kind == SystemCode || r.kind == UserCode) {
    CNewFittingNominalDlg dlg(this);
    dlg.DoModal();
  } else if (r.kind == NominalSize) {
    CNewRatingDlg dlg(this);
    dlg.DoModal();
  }
}

void CFittingDlg::OnDelete() {
  if (!UnlockSystemLibrary()) return;
  CTreeCtrl::Item item = TreeCtrl()->GetSelectedItem();
  if (!item) return;
  const CFittingTreeItem r = Record(item);
  const auto ask = [this](const std::string& text, const char* caption) {
    return plat::Ui().MessageBox(this, text, caption, plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
  };
  if (r.kind == UserCode) {
    if (!ask("This will delete all fittings under this code. Proceed?", "WARNING")) return;
    if (user_.erase(r.name) == 0) return;
  } else if (r.kind == NominalSize) {
    if (!ask("This will delete all ratings under this nominal. Proceed?", "WARNING")) return;
    auto c = user_.find(r.parent);
    if (c == user_.end() || c->second.nominals.erase(r.name) == 0) return;
  } else if (r.kind == UserRating) {
    if (!ask("Are you sure?", "Delete Rating")) return;
    auto c = user_.find(r.grandparent);
    if (c == user_.end()) return;
    auto n = c->second.nominals.find(r.parent);
    if (n == c->second.nominals.end() || n->second.ratings.erase(r.name) == 0) return;
  } else {
    return;
  }
  modified_ = true;
  TreeCtrl()->DeleteItem(item);
}

// ---- Closing ----

void CFittingDlg::OnCloseButton() {
  QuerySaveChanges();
  if (!edit_changed_) EndDialog(kClose);
}

void CFittingDlg::OnClose() {
  if (QuerySaveChanges() != plat::IDCANCEL) EndDialog(plat::IDCANCEL);
}

void CFittingDlg::closeEvent(QCloseEvent* e) {
  // The close box asks like Exit; the dialog ends through EndDialog or not at all.
  e->ignore();
  OnClose();
}

void CFittingDlg::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ClearTree();
  if (!modified_) return;
  const std::string name = GetUserFileName();
  SaveUserLibrary(parentWidget(), [this, &name] { libfiles::WriteFittingFile(UserLibraryPathToWrite(name.c_str()), user_); });
}

// ---- Import and reports ----

void CFittingDlg::OnImport() {
  RunOldImport(
      *this, kOldFittingImport,
      [this](libfiles::OldLibReader& r) { ImportOldFittings(libfiles::CollectOldFittings(r)); },
      [this] { ShowLibMessage(18); });
}

void CFittingDlg::ImportOldFittings(const std::vector<CFitting>& found) {
  const std::string letter = Trimmed(GetKindLetter());
  int imported = 0;
  for (const CFitting& f : found) {
    if (Trimmed(f.kind.str()) != letter) continue;
    libfiles::AddFittingToCatalogue(user_, f);
    plat::Ui().MessageBox(this, "Imported fitting " + f.code.str() + ":" + f.nominal.str() + "/" + f.rating.str(),
                          kImportCaption, plat::MB_OK);
    modified_ = true;
    ++imported;
  }
  if (imported == 0) ShowLibMessage(19);
  TreeCtrl()->setEnabled(false);
  FillTree();
  TreeCtrl()->setEnabled(true);
}

void CFittingDlg::WriteReport(std::ostream& out, bool user) const {
  std::string previous_code, previous_nominal;
  bool first = true;
  for (const CFitting& f : SortedRecords({user ? &user_ : &system_})) {
    const std::string code = f.code.str(), nominal = f.nominal.str();
    const bool new_code = first || code != previous_code;
    if (new_code) {
      out << "\r\n" << FormatLine("%-8s  %s", code.c_str(), f.description.str().c_str()) << "\r\n\r\n";
      out << "Nominal    Rating         Length      Weight   Rotary Inertia\r\n";
    }
    const bool metric = f.units != 0;
    const std::string column = !new_code && nominal == previous_nominal ? "" : nominal;
    out << FormatLine("%-8s     %-8s  ", column.c_str(), f.rating.str().c_str())
        << ReportValue(f.length, "%8.2lf", metric ? "mm" : "in") << ' ' << ReportValue(f.weight, "%8.2lf", metric ? "kg" : "lb")
        << ' ' << ReportValue(f.inertia, "%8.3lf", metric ? "kgm2" : "lbft2") << "\r\n";
    previous_code = code;
    previous_nominal = nominal;
    first = false;
  }
}

void CFittingDlg::Report(bool user) {
  const std::string title = GetTitle();
  WriteTitledReport(this, "TALV System " + title + " Library: ", (user ? "User " : "Standard ") + title, false,
                    [this, user](std::ostream& out) { WriteReport(out, user); });
}

void CFittingDlg::OnReportStandard() { Report(false); }
void CFittingDlg::OnReportUser() { Report(true); }

// ---- What the new-entry dialogs use ----

namespace {

// The code fields of the record from the catalogue of the code's kind; the other catalogue
// when the item was built from that one (a code of one flag read from the other file).
bool CodeOf(const CFittingDlg& dlg, const std::string& code, int kind, CFitting& f) {
  const bool user = kind == UserCode;
  return dlg.FindCode(f, code, user) || dlg.FindCode(f, code, !user);
}

}  // namespace

const uilibdlg::FittingEntryOwner::Messages& CFittingDlg::EntryMessages() const {
  static const Messages kMessages{23, 14, 24, 25, 26, 30, 15, 16, 17, 31};
  return kMessages;
}

CFittingDlg::Added CFittingDlg::AddFittingCode(CFitting f) {
  const std::string code = f.code.str();
  if (CodeExists(code)) return Added::kExists;
  f.kind = GetKindLetter();
  // Stored as a user entry, so that it stays one when the file is read again and the model
  // editor copies it into jobs.
  f.user = 1;
  libfiles::AddCodeToCatalogue(user_, f);
  modified_ = true;
  TreeCtrl()->SelectItem(
      InsertItem(CodeItemText(code, f.description.str()), {code, UserCode, "ROOT", 0, "Error", 0}, true, root_));
  return Added::kYes;
}

CFittingDlg::Added CFittingDlg::AddFittingNominal(const std::string& nominal) {
  modified_ = true;
  CTreeCtrl::Item code_item = TreeCtrl()->GetSelectedItem();
  const CFittingTreeItem place = Record(code_item);
  CFitting f;
  // A code item whose code neither catalogue holds adds nothing (it would add under no code).
  if (!CodeOf(*this, place.name, place.kind, f)) return Added::kNoPlace;
  f.nominal = nominal;
  const std::string code = f.code.str();
  if (NominalExists(code, nominal)) return Added::kExists;
  libfiles::AddNominalToCatalogue(user_, f);
  TreeCtrl()->SelectItem(InsertItem(nominal, {nominal, NominalSize, code, place.kind, "ROOT", 0}, true, code_item));
  return Added::kYes;
}

std::pair<std::string, std::string> CFittingDlg::SelectedNominal() const {
  const CFittingTreeItem n = Record(TreeCtrl()->GetSelectedItem());
  return {n.parent, n.name};
}

CFittingDlg::Added CFittingDlg::AddFittingRating(CFitting f) {
  modified_ = true;
  CTreeCtrl::Item nominal_item = TreeCtrl()->GetSelectedItem();
  const CFittingTreeItem place = Record(nominal_item);
  if (!CodeOf(*this, place.parent, place.parent_kind, f)) return Added::kNoPlace;
  f.nominal = place.name;
  const std::string code = f.code.str(), nominal = f.nominal.str(), rating = f.rating.str();
  if (FittingExists(code, nominal, rating)) return Added::kExists;
  libfiles::AddFittingToCatalogue(user_, f);
  TreeCtrl()->SelectItem(
      InsertItem(rating, {rating, UserRating, nominal, NominalSize, code, place.parent_kind}, true, nominal_item));
  return Added::kYes;
}

}  // namespace libedit
