/*
 * Lets the user browse, edit and extend the catalogue of one kind of fitting in a tree of codes,
 * nominal sizes and ratings. OnInitDialog loads library_ and local_ from the document; edits go to
 * local_ in memory and set changed_, and OnOK writes both maps back when a job is open. Selection
 * drives the screen: StoreCurrentItem saves the item being left, then ShowItem fills the fields
 * for the new one. Each tree item carries a record whose kind number decides which buttons, fields
 * and checks apply. The listing functions turn the local entries into text, and RunFittingPicker
 * uses the dialog to choose a rating.
 */
#include "libdlg/fitting_dlg.hpp"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <fstream>

#include "editops/editops.hpp"
#include "uilibdlg/library_views.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace libdlg {

using libfiles::CFitting;
using libfiles::CTaggedFitting;
using uilib::ControlSpec;
using uilib::Kind;
using TreeItem = uilib::CTreeCtrl::Item;

namespace {

// The rating controls come from a shared helper and are appended at run time, so OK and Cancel
// have to be pushed after them to stay last in the template.
uilib::DialogTemplate MakeFittingTemplate() {
  uilib::DialogTemplate t{195, "Fitting Library", {
      {CFittingDlg::kTree, Kind::TreeView, "", 0, 0, 40},
      {CFittingDlg::kAdd, Kind::Button, "Add"},
      {CFittingDlg::kDelete, Kind::Button, "Delete", 0, uilib::kSameRow},
      {CFittingDlg::kSystem, Kind::Button, "System", 0, uilib::kSameRow},
      {CFittingDlg::kToFile, Kind::Button, "To File...", 0, uilib::kSameRow},
      {-1, Kind::NextColumn},
      {CFittingDlg::kCodeHeader, Kind::GroupHeader, "Fitting Code Data"},
      {CFittingDlg::kDescriptionLabel, Kind::Static, "Description:"},
      {CFittingDlg::kDescription, Kind::Edit, "", 39, uilib::kSameRow}}};
  for (auto& c : RatingControls(CFittingDlg::kRatingHeader)) t.controls.push_back(c);
  t.controls.push_back({uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault});
  t.controls.push_back({uilib::kIdCancel, Kind::DialogButton, "Cancel"});
  return t;
}

const uilib::DialogTemplate& FittingTemplate() {
  static const uilib::DialogTemplate t = MakeFittingTemplate();
  return t;
}

// Image pairs: root, then code, nominal size and rating of the system, user and local library.
int ImageOf(int kind, int code_kind) {
  // A nominal item has kind 4 in every library, so its source can only come from the code above
  // it: kind 4 under code kind 3 gives source 2 and image 3 + 12 = 15. Code and rating kinds
  // already reveal the source by themselves. The highest pair is 17 and 18, for a local rating,
  // which is why the image list holds 19 entries.
  const int source = code_kind == 3 || kind == 3 || kind == 7 ? 2 : (code_kind == 2 || kind == 2 || kind == 6 ? 1 : 0);
  switch (kind) {
    case 0: return 0;
    case 1: case 2: case 3: return 1 + 6 * source;
    case 4: return 3 + 6 * source;
    default: return 5 + 6 * source;
  }
}

// Sources 0, 1 and 2 (system, user, local) become code kinds 1, 2 and 3. FillTree numbers ratings
// in the same order as 5 + source, giving 5, 6 and 7; ShowItem, StoreCurrentItem and OnDelete
// depend on both series.
int CodeKindOf(int source) { return source + 1; }

const char* KindPlural(const std::string& kind) {
  if (kind == "F") return "Flanges";
  if (kind == "V") return "Valves";
  if (kind == "R") return "Rigid Parts";
  return "";
}

}  // namespace

// A null pick means plain library editing. Otherwise the pointer is kept until OnOK writes through
// it, so the caller's object must outlive the dialog.
CFittingDlg::CFittingDlg(QWidget* parent, FittingPick* pick) : CLibraryDlg(FittingTemplate(), parent), pick_(pick) {
  MapCommand(kAdd, &CFittingDlg::OnAdd);
  MapCommand(kDelete, &CFittingDlg::OnDelete);
  MapCommand(kSystem, &CFittingDlg::OnPromoteToSystem);
  MapCommand(kToFile, &CFittingDlg::ExportText);
  MapChange(kMetric, &CFittingDlg::OnUnitsClicked);
  MapChange(kImperial, &CFittingDlg::OnUnitsClicked);
}

CFittingDlg::~CFittingDlg() { DetachControls(this); }

bool CFittingDlg::OnInitDialog() {
  // These are the boxes whose loss of focus makes eventFilter store the selected entry.
  for (int id : {kDescription, kLength, kWeight, kInertia}) Control(id)->installEventFilter(this);
  TreeCtrl()->SetImageList(TreeImages({QColor(0, 0, 0), QColor(0, 0, 0), QColor(255, 0, 0), QColor(255, 0, 0),
                                       QColor(255, 0, 0), QColor(255, 0, 0), QColor(255, 0, 0), QColor(255, 0, 0),
                                       QColor(0, 160, 0), QColor(0, 160, 0), QColor(0, 160, 0), QColor(0, 160, 0),
                                       QColor(0, 160, 0), QColor(0, 160, 0), QColor(0, 0, 255), QColor(0, 0, 255),
                                       QColor(0, 0, 255), QColor(0, 0, 255), QColor(0, 0, 255)}));
  // The result of StoreCurrentItem is passed on as the answer to the selection change, so an entry
  // with a refused value reports false here.
  TreeCtrl()->SetSelChangingHandler([this](TreeItem, TreeItem) { return StoreCurrentItem(); });
  TreeCtrl()->SetSelChangedHandler([this](TreeItem, TreeItem to) {
    if (to) ShowItem(Record(to));
  });
  // Without an open job local_ stays empty, and has_job_ also keeps the add button of the root
  // disabled.
  has_job_ = editops::IsJobOpen();
  const std::string kind = GetKindLetter();
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) {
    library_ = d->CollectFittingsOfCode(kind, false);
    if (has_job_) local_ = d->CollectFittingsOfCode(kind, true);
  }
  FillTree();
  // Nothing is selected yet, so the empty record puts the buttons and fields into their starting
  // state. This comes before SelectFirstItem, whose selection would otherwise be overwritten on
  // screen.
  ShowItem(CFittingTreeItem());
  if (pick_ && !pick_->name.empty()) SelectFirstItem();
  // One template serves all fitting kinds, so the title with the kind's name can only be set here.
  setWindowTitle(QString::fromStdString(GetKindName() + " Library"));
  return true;
}

TreeItem CFittingDlg::SelectedItem() const { return TreeCtrl()->GetSelectedItem(); }

// The image needs the kind of the code above the item. For a rating that is the grandparent kind;
// for a nominal size the grandparent is the root with kind 0, so the parent kind is used instead.
TreeItem CFittingDlg::InsertItem(const std::string& text, const CFittingTreeItem& r, TreeItem parent) {
  const int image = ImageOf(r.kind, r.grandparent_kind ? r.grandparent_kind : r.parent_kind);
  return InsertFittingItem(*TreeCtrl(), text, r, {image, image + 1}, parent);
}

void CFittingDlg::ClearTree() {
  TreeCtrl()->DeleteAllItems();
  // The root item has just been deleted with the rest; the pointer must not survive it.
  root_ = nullptr;
}

std::vector<CTaggedFitting> CFittingDlg::CollectFittings() const {
  return libfiles::CollectFittings(library_, local_, has_job_, GetKindLetter());
}

// Rebuilds the tree from one flat list by watching for changes between neighbouring rows. Rows of
// the same code and source, and of the same nominal size within them, must therefore be adjacent,
// or a group would appear twice.
void CFittingDlg::FillTree() {
  ClearTree();
  root_ = InsertItem(GetKindName(), CFittingTreeItem(), nullptr);
  TreeItem code_item = nullptr, nominal_item = nullptr;
  std::string code, nominal;
  int source = -1;
  bool first = true;
  for (const CTaggedFitting& f : CollectFittings()) {
    // The source is compared as well as the code, because a local code may have the same name as a
    // library code and still needs its own item.
    if (first || f.code.str() != code || f.Source() != source) {
      first = false;
      code = f.code.str();
      source = f.Source();
      CFittingTreeItem r{code, CodeKindOf(source), "ROOT", 0, "Error", 0};
      code_item = InsertItem(Windows1252ToUtf8(code + " : " + f.description.str()), r, root_);
      // Forces a new nominal item for the first row of the next code, even when its size equals
      // the last one of the code before.
      nominal_item = nullptr;
      nominal.clear();
    }
    if (!nominal_item || f.nominal.str() != nominal) {
      nominal = f.nominal.str();
      nominal_item = InsertItem(nominal, {nominal, 4, code, CodeKindOf(source), "ROOT", 0}, code_item);
    }
    if (!f.rating.empty())
      InsertItem(f.rating.str(), {f.rating.str(), 5 + source, nominal, 4, code, CodeKindOf(source)}, nominal_item);
  }
}

TreeItem CFittingDlg::FindCodeItem(const std::string& text) const {
  return FindItemPath(*TreeCtrl(), root_, {text});
}

TreeItem CFittingDlg::FindNominalItem(const std::string& code_text, const std::string& nominal) const {
  return FindItemPath(*TreeCtrl(), root_, {code_text, nominal});
}

TreeItem CFittingDlg::FindRatingItem(const std::string& code_text, const std::string& nominal,
                                     const std::string& rating) const {
  return FindItemPath(*TreeCtrl(), root_, {code_text, nominal, rating});
}

// Selects the entry named by pick_, which must not be null. The tree is searched by visible text,
// so the string has to be built exactly as FillTree builds it: code 12 with the name Gate is
// looked up as "12 : Gate". Changing the format in one place breaks the lookup.
void CFittingDlg::SelectFirstItem() {
  // The pick holds a description, not a code, so the code is looked up first; local entries win
  // over library ones.
  std::string code = libfiles::FindCodeByDescription(local_, pick_->name);
  if (code.empty()) code = libfiles::FindCodeByDescription(library_, pick_->name);
  const std::string text = Windows1252ToUtf8((code.empty() ? std::string("ERROR!") : code) + " : " + pick_->name);
  TreeItem item = nullptr;
  // The search goes as deep as the pick is filled in. A rating without a nominal size is ignored,
  // and then only the code is looked for.
  if (!pick_->nominal.empty() && !pick_->rating.empty()) item = FindRatingItem(text, pick_->nominal, pick_->rating);
  else if (!pick_->nominal.empty()) item = FindNominalItem(text, pick_->nominal);
  else item = FindCodeItem(text);
  if (item) {
    TreeCtrl()->SelectItem(item);
    TreeCtrl()->scrollToItem(item);
  }
}

bool CFittingDlg::FindFitting(CFitting& out, const std::string& code, const std::string& nominal,
                              const std::string& rating, bool local) const {
  return libfiles::FindCatalogueFitting(local ? local_ : library_, code, nominal, rating, out);
}

bool CFittingDlg::NominalExists(const std::string& code, const std::string& nominal, bool local) const {
  return libfiles::CatalogueHasNominal(local ? local_ : library_, code, nominal);
}

bool CFittingDlg::RatingExists(const std::string& code, const std::string& nominal, const std::string& rating,
                               bool local) const {
  return libfiles::CatalogueHasRating(local ? local_ : library_, code, nominal, rating);
}

void CFittingDlg::ShowCodeFields(bool show) {
  for (int id : {kCodeHeader, kDescriptionLabel, kDescription}) Show(id, show);
}

void CFittingDlg::ShowRatingFields(bool show) {
  for (int id : {kRatingHeader, kMetric, kImperial, kLengthLabel, kLength, kWeightLabel, kWeight, kInertiaLabel,
                 kInertia})
    Show(id, show);
}

void CFittingDlg::SetRatingEditable(bool editable) { EnableRatingBoxes(*this, editable); }

void CFittingDlg::OnUnitsClicked() {
  UpdateUnitLabels(IsChecked(kMetric));
  // Storing at once records the new unit in the entry, since clicking a unit button need not take
  // the focus from one of the watched boxes.
  StoreCurrentItem();
}

void CFittingDlg::UpdateUnitLabels(bool metric) { SetRatingUnitLabels(*this, metric, "Rotary inertia"); }

void CFittingDlg::ShowRatingData(const std::string& code, const std::string& nominal, const std::string& rating,
                                 bool local) {
  CFitting f;
  // When no such rating is found, the boxes keep what they showed before.
  if (FindFitting(f, code, nominal, rating, local)) ShowRatingRecord(*this, f, "Rotary inertia");
}

// Sets buttons, header colours and fields for the selected record. Kinds 0 to 3 are the root and a
// system, user or local code, 4 is a nominal size and 5 to 7 are ratings. A nominal record names
// its code in parent, a rating record in grandparent, so the lookups differ by level.
void CFittingDlg::ShowItem(const CFittingTreeItem& r) {
  // Promotion is switched off first for all kinds; only a local rating, kind 7, turns it on again.
  Enable(kSystem, false);
  if (r.kind < 0 || r.kind > 7) return;
  auto buttons = [this](const char* add, bool add_on, const char* del, bool del_on) {
    SetText(kAdd, add);
    Enable(kAdd, add_on);
    SetText(kDelete, del);
    Enable(kDelete, del_on);
  };
  auto description = [this](const std::string& code, bool local, bool editable) {
    SetText(kDescription, libfiles::GetCodeDescription(local ? local_ : library_, code));
    Edit(kDescription)->SetReadOnly(!editable);
  };
  switch (r.kind) {
    case 0:
      buttons("Add Local Code", has_job_, "Delete", false);
      ShowCodeFields(false);
      ShowRatingFields(false);
      break;
    case 1: case 2:
      buttons("Add", false, "Delete", false);
      SetHeaderColour(*this, kCodeHeader, r.kind == 1 ? QColor(255, 0, 0) : QColor(0, 160, 0));
      ShowCodeFields(true);
      ShowRatingFields(false);
      description(r.name, false, false);
      break;
    case 3:
      buttons("Add Local Nominal", true, "Delete Local Code", true);
      SetHeaderColour(*this, kCodeHeader, QColor(0, 0, 255));
      ShowCodeFields(true);
      ShowRatingFields(false);
      description(r.name, true, true);
      break;
    case 4: {
      // A nominal size takes its rights from its code: only one below a local code can be extended
      // or deleted.
      const bool local = r.parent_kind == 3;
      if (local) {
        buttons("Add Local Rating", has_job_, "Delete Local Nominal", true);
        SetHeaderColour(*this, kCodeHeader, QColor(0, 0, 160));
      } else {
        buttons("Add", false, "Delete", false);
        SetHeaderColour(*this, kCodeHeader, r.parent_kind == 2 ? QColor(0, 160, 0) : QColor(255, 0, 0));
      }
      ShowCodeFields(true);
      ShowRatingFields(false);
      description(r.parent, local, false);
      break;
    }
    case 5: case 6:
      buttons("Add", false, "Delete", false);
      SetHeaderColour(*this, kCodeHeader, r.grandparent_kind == 2 ? QColor(0, 80, 0) : QColor(80, 0, 0));
      SetHeaderColour(*this, kRatingHeader, r.kind == 6 ? QColor(0, 160, 0) : QColor(255, 0, 0));
      ShowCodeFields(true);
      ShowRatingFields(true);
      description(r.grandparent, false, false);
      SetRatingEditable(false);
      ShowRatingData(r.grandparent, r.parent, r.name, false);
      break;
    case 7:
      buttons("Add", false, "Delete Local Rating", true);
      Enable(kSystem, true);
      SetHeaderColour(*this, kCodeHeader, QColor(0, 0, 160));
      SetHeaderColour(*this, kRatingHeader, QColor(0, 0, 255));
      ShowCodeFields(true);
      ShowRatingFields(true);
      description(r.grandparent, true, false);
      SetRatingEditable(true);
      ShowRatingData(r.grandparent, r.parent, r.name, true);
      break;
  }
}

bool CFittingDlg::eventFilter(QObject* watched, QEvent* e) {
  // The result is dropped here, so a refused value brings up its message but the event still goes
  // on to the base class. The visibility test keeps focus changes from storing while the dialog is
  // not on screen.
  if (e->type() == QEvent::FocusOut && isVisible()) StoreCurrentItem();
  return CLibraryDlg::eventFilter(watched, e);
}

// Copies the edited fields into local_ and returns false when a value is refused. It runs on focus
// loss, unit clicks, selection changes and OK, so it must be harmless to repeat. Only a local code
// (3) and a local rating (7) have editable fields; other kinds return true untouched.
bool CFittingDlg::StoreCurrentItem() {
  TreeItem item = SelectedItem();
  if (!item) return true;
  const CFittingTreeItem r = Record(item);
  if (r.kind != 3 && r.kind != 7) return true;
  CFitting f;
  f.user = 2;
  f.kind = GetKindLetter();
  f.description = GetText(kDescription);
  if (r.kind == 3) {
    // AddFittingCode takes an empty description to mean that the code does not exist, so an
    // existing code must not lose its description.
    if (GetText(kDescription).empty()) {
      vormshell::ShowCatalogueMessage(this, 190, "");
      return false;
    }
    f.code = r.name;
    StoreCode(f);
    // The description is part of the item's text, so the tree has to follow the edit.
    item->setText(0, QString::fromStdString(Windows1252ToUtf8(r.name + " : " + f.description.str())));
    return true;
  }
  f.code = r.grandparent;
  f.nominal = r.parent;
  f.rating = r.name;
  f.units = IsChecked(kMetric) ? 1 : 0;
  // The first fault found ends the attempt before anything reaches local_. Inertia has one message
  // for every fault, while length and weight tell an empty box from a bad value.
  if (const auto fault = ReadRatingBoxes(*this, f, InertiaNeeded())) {
    if (fault->box == kInertia) vormshell::ShowCatalogueMessage(this, 107, "");
    else if (fault->empty) vormshell::ShowCatalogueMessage(this, fault->box == kLength ? 85 : 106, "");
    else uilib::ShowMessageBox(RatingValueRefusal(fault->box, r.grandparent, r.parent, r.name), this, "", "");
    return false;
  }
  StoreRating(f);
  return true;
}

// Adds the code if it is new, otherwise updates only its heading data, so the nominal sizes and
// ratings below it are kept. Storing an identical description leaves changed_ alone.
void CFittingDlg::StoreCode(const CFitting& f) {
  auto it = local_.find(f.code.str());
  if (it == local_.end()) {
    changed_ = true;
    local_.emplace(f.code.str(), libfiles::TFittingCode(f));
    return;
  }
  if (!(it->second.description == f.description)) changed_ = true;
  it->second.kind = f.kind;
  it->second.description = f.description;
  it->second.user = 2;
}

void CFittingDlg::StoreRating(const CFitting& f) {
  CFitting held;
  if (FindFitting(held, f.code.str(), f.nominal.str(), f.rating.str(), true)) {
    // The values come back from text boxes, so they are compared with a tolerance; an exact test
    // could take display rounding for an edit. A rating not yet held does not set changed_ here,
    // which is why AddFittingRating calls SetChanged itself.
    if (!libfiles::NearlyEqual(held.length, f.length) || !libfiles::NearlyEqual(held.weight, f.weight) ||
        !libfiles::NearlyEqual(held.inertia, f.inertia) || held.units != f.units)
      changed_ = true;
  }
  libfiles::AddFittingToCatalogue(local_, f);
}

void CFittingDlg::OnAdd() {
  // The new-entry dialogs work on the selected item through AddFittingCode, AddFittingNominal and
  // AddFittingRating, so the selection must remain on the parent while they are open.
  switch (Record(SelectedItem()).kind) {
    case 0: { CNewFittingCodeDlg dlg(this); dlg.DoModal(); break; }
    case 3: { CNewFittingNominalDlg dlg(this); dlg.DoModal(); break; }
    case 4: { CNewRatingDlg dlg(this); dlg.DoModal(); break; }
    default: break;
  }
}

// Removes the selected local entry from local_ and from the tree. Codes and nominal sizes ask
// first because everything below them goes too; a single rating is deleted without a question.
// Library entries return before the tree is touched.
void CFittingDlg::OnDelete() {
  TreeItem item = SelectedItem();
  const CFittingTreeItem r = Record(item);
  auto ask = [this](const char* text) {
    return uilib::AskQuestion(text, this, {{6, "&Delete"}, {2, "&Cancel"}}, "", "Warning!", false) == 6;
  };
  if (r.kind == 3) {
    if (!ask("This will delete all fittings under this code. Do you want to proceed?")) return;
    local_.erase(r.name);
  } else if (r.kind == 4 && r.parent_kind == 3) {
    if (!ask("This will delete all ratings under this nominal size. Do you want to proceed?")) return;
    // A nominal size without a stored rating may exist only in the tree; the erase then removes
    // nothing and the item is still deleted below.
    if (auto c = local_.find(r.parent); c != local_.end()) c->second.nominals.erase(r.name);
  } else if (r.kind == 7) {
    if (auto c = local_.find(r.grandparent); c != local_.end())
      if (auto n = c->second.nominals.find(r.parent); n != c->second.nominals.end()) n->second.ratings.erase(r.name);
  } else {
    return;
  }
  TreeCtrl()->DeleteItem(item);
  changed_ = true;
}

// Copies the selected local rating to the library through the document at once, not on OK. The
// local entry remains, so the rating can then appear under both sources.
void CFittingDlg::OnPromoteToSystem() {
  if (!UnlockSystemLibrary()) return;
  const CFittingTreeItem r = Record(SelectedItem());
  CFitting f;
  if (!FindFitting(f, r.grandparent, r.parent, r.name, true)) {
    vormshell::ShowCatalogueMessage(this, 52, "");
    return;
  }
  vormdoc::TDoc* d = editops::CurrentDocument();
  std::string note;
  // Having no document counts as result 3 and ends in the same message as any other unlisted
  // result.
  const int result = d ? d->CopyFittingToUserLibrary(f, &note) : 3;
  switch (result) {
    case 0:
      // The copy in library_ is kept in step with the document, because OnOK later hands the whole
      // of library_ back and would otherwise leave this fitting out.
      f.user = 1;
      libfiles::AddFittingToCatalogue(library_, f);
      break;
    case 1: vormshell::ShowCatalogueMessage(this, 137, ""); break;
    case 2: vormshell::ShowCatalogueMessage(this, 141, ""); break;
    default: vormshell::ShowCatalogueMessage(this, 201, ""); break;
  }
  // Refilling deletes every item, so the old selection is gone and the root is selected and shown
  // afresh.
  FillTree();
  TreeCtrl()->SelectItem(root_);
  ShowItem(Record(root_));
}

void CFittingDlg::ExportText() {
  const auto path = ChooseListingFile(this, "VORM " + GetKindName() + " Library.TXT");
  if (!path) return;
  // The full list is passed on; LocalFittingsText leaves out the library rows.
  WriteLocalFittingsText(*path, GetKindLetter(), CollectFittings(), editops::GetModelName());
}

void CFittingDlg::OnOK() {
  // The fields of the selected entry are stored first: a value that fails its check keeps the
  // dialog open instead of being dropped.
  if (!StoreCurrentItem()) return;
  if (changed_) {
    // The undo step is pushed before the document is altered, so that it can capture the earlier
    // state.
    vormdoc::PushUndo("edit fitting library");
    vormdoc::TDoc* d = editops::CurrentDocument();
    if (d && has_job_) {
      d->ReplaceJobFittingsOfKind(local_, GetKindLetter());
      d->SetModified(true);
      std::string error;
      if (!d->ReplaceLibraryFittingsOfKind(library_, GetKindLetter(), &error)) ShowMessage(error);
    }
  }
  const CFittingTreeItem r = Record(SelectedItem());
  // With a code or nominal size selected the pick keeps its earlier contents, although the dialog
  // still closes with OK.
  if (pick_ && (r.kind == 5 || r.kind == 7)) {
    pick_->name = libfiles::GetCodeDescription(r.grandparent_kind == 3 ? local_ : library_, r.grandparent);
    pick_->nominal = r.parent;
    pick_->rating = r.name;
  }
  EndDialog(uilib::kIdOk);
}

void CFittingDlg::OnCancel() {
  if (!changed_) {
    EndDialog(uilib::kIdCancel);
    return;
  }
  const int answer = uilib::AskQuestion("You have made changes to the library. Do you wish to save these changes?", this,
                                        {{6, "&Save changes"}, {7, "&Discard changes"}}, "", "Save changes?", false);
  // Saving goes through OnOK, so a refused value still keeps the dialog open. An answer other than
  // 6 or 7 also returns to the dialog.
  if (answer == 6) OnOK();
  else if (answer == 7) EndDialog(uilib::kIdCancel);
}

// ---------------------------------------------------------------- listing

std::string LocalFittingsText(const std::string& kind, const std::vector<CTaggedFitting>& list,
                              const std::string& model_name) {
  std::string out = std::string("Local ") + KindPlural(kind) + " : Job " + model_name + "\r\n";
  std::string code, nominal;
  bool first = true;
  for (const CTaggedFitting& f : list) {
    if (f.tag == CTaggedFitting::Library) continue;
    if (first || f.code.str() != code) {
      first = false;
      code = f.code.str();
      // Makes the first row of each code print its nominal size, even if the previous code ended
      // with the same one.
      nominal.clear();
      out += code + "  " + f.description.str() + "\r\n";
      out += "Nominal    Rating          Length          Weight       Rotary Inertia\r\n";
    }
    const bool metric = f.units != 0;
    // The size is printed only when it changes: size 100 with ratings 150 and 300 gives one row
    // starting with 100 and a second with that column blank.
    const std::string n = f.nominal.str() == nominal ? std::string() : f.nominal.str();
    nominal = f.nominal.str();
    out += FormatText("%-11s%-12s%12.3f %-3s%12.3f %-3s%12.3f %s\r\n", n.c_str(), f.rating.str().c_str(), f.length,
                      metric ? "mm" : "in", f.weight, metric ? "kg" : "lb", f.inertia, metric ? "kgm2" : "lbft2");
  }
  return out;
}

bool WriteLocalFittingsText(const std::string& path, const std::string& kind, const std::vector<CTaggedFitting>& list,
                            const std::string& model_name) {
  // The text already contains CR LF line ends; in text mode Windows would expand each LF again.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << LocalFittingsText(kind, list, model_name);
  // Flushing before the test lets a write error that was still buffered, such as a full disk, show
  // in the result.
  return static_cast<bool>(out.flush());
}

// ---------------------------------------------------------------- new-entry dialogs

const FittingEntryOwner::Messages& CFittingDlg::EntryMessages() const {
  // The values are matched to the fields by position, so their order must follow the Messages
  // type. Numbers 190, 85, 106 and 107 are also used directly in StoreCurrentItem.
  static const Messages kMessages{189, 190, 191, 192, 193, 197, 85, 106, 107, 209};
  return kMessages;
}

void CFittingDlg::ShowEntryMessage(uilib::CTableDialog& over, int number) {
  vormshell::ShowCatalogueMessage(&over, number, "");
}

CFittingDlg::Added CFittingDlg::AddFittingCode(CFitting f) {
  f.user = 2;
  f.kind = GetKindLetter();
  // Only local codes are checked, so a local code may repeat one from the library.
  if (!libfiles::GetCodeDescription(local_, f.code.view()).empty()) return Added::kExists;
  // The code is stored before its item is selected, because ShowItem reads the description from
  // local_.
  StoreCode(f);
  SetChanged();
  TreeItem item = InsertItem(Windows1252ToUtf8(f.code.str() + " : " + f.description.str()),
                             {f.code.str(), 3, "ROOT", 0, "Error", 0}, root_);
  TreeCtrl()->SelectItem(item);
  return Added::kYes;
}

// Adds the size to the tree only, below the selected code. Nothing is written to local_ until
// AddFittingRating stores a rating for it.
CFittingDlg::Added CFittingDlg::AddFittingNominal(const std::string& nominal) {
  SetChanged();
  TreeItem code_item = SelectedItem();
  const CFittingTreeItem c = Record(code_item);
  if (NominalExists(c.name, nominal, true)) return Added::kExists;
  TreeCtrl()->SelectItem(InsertItem(nominal, {nominal, 4, c.name, c.kind, "ROOT", 0}, code_item));
  return Added::kYes;
}

CFittingDlg::Added CFittingDlg::AddFittingRating(CFitting f) {
  SetChanged();
  TreeItem nominal_item = SelectedItem();
  const CFittingTreeItem n = Record(nominal_item);
  // The entry dialog supplies the rating and its values; the code, size and description are taken
  // from the selected nominal item, so the new rating always lands below it.
  f.user = 2;
  f.code = n.parent;
  f.nominal = n.name;
  f.description = libfiles::GetCodeDescription(local_, n.parent);
  f.kind = GetKindLetter();
  if (RatingExists(n.parent, n.name, f.rating.str(), true)) return Added::kExists;
  StoreRating(f);
  TreeCtrl()->SelectItem(
      InsertItem(f.rating.str(), {f.rating.str(), 7, n.name, 4, n.parent, n.parent_kind}, nominal_item));
  return Added::kYes;
}

std::pair<std::string, std::string> CFittingDlg::SelectedNominal() const {
  const CFittingTreeItem n = Record(SelectedItem());
  return {n.parent, n.name};
}

// Inertia is required only when the current document has dynamics switched on; without a document
// it is not.
bool CFittingDlg::InertiaNeeded() const {
  const vormdoc::TDoc* d = editops::CurrentDocument();
  return d && d->GetAnalysisParams().dynamics != 0;
}

// Returns the result of DoModal. The pick is both input, for the entry selected at the start, and
// output, written only by OnOK; after Cancel it still holds the caller's values.
int RunFittingPicker(QWidget* parent, int kind, FittingPick& pick) {
  std::unique_ptr<CFittingDlg> dlg;
  if (kind == 0) dlg = std::make_unique<CValveDlg>(parent, &pick);
  else if (kind == 1) dlg = std::make_unique<CFlangeDlg>(parent, &pick);
  else dlg = std::make_unique<CRigidLibDlg>(parent, &pick);
  return dlg->DoModal();
}

}  // namespace libdlg
