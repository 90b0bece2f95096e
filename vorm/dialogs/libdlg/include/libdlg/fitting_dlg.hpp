// The editor's fitting library dialog (flanges, valves, rigid parts): the library's codes of
// the kind and the job's local codes in one tree of code, nominal size and rating; local
// entries edited, added and deleted on working copies that reach the job on OK as one undo
// step; a local rating promoted into the user library file (the password asked once per
// dialog); the local entries listed to a text file. Opened from the Libraries menu, or as the
// picker of the fitting dialogs with the caller's three texts.
#pragma once
#include <string>

#include "libfiles/fitting_list.hpp"
#include "uilibdlg/fitting_add.hpp"
#include "uilibdlg/library_dlg.hpp"
#include "uilibdlg/tree_items.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace libdlg {

// The library dialog base and the helpers that the library manager shares.
using namespace uilibdlg;

// The record behind every tree item is a uilibdlg::CFittingTreeItem. Kinds: 0 root; code 1
// system, 2 user, 3 local; 4 nominal size; rating 5 system, 6 user, 7 local.

// The caller's three texts of a picker (description, nominal size, rating).
struct FittingPick {
  std::string name;
  std::string nominal;
  std::string rating;
};

class CFittingDlg : public CLibraryDlg, public FittingEntryOwner {
 public:
  enum : int {
    kTree = 1024, kAdd = 1056, kDelete = 1004, kSystem = 1100, kToFile = 1099,
    kCodeHeader = 1580, kDescriptionLabel = 1067, kDescription = 1060,
    kRatingHeader = 1581, kMetric = 1061, kImperial = 1062, kLengthLabel = 1063, kLength = 1064,
    kWeightLabel = 1048, kWeight = 403, kInertiaLabel = 1052, kInertia = 404,
  };
  // `pick` (may be null): the caller's texts, selected first and written back on OK.
  CFittingDlg(QWidget* parent, FittingPick* pick = nullptr);
  ~CFittingDlg() override;

  virtual std::string GetUserLibraryFile() const = 0;
  virtual std::string GetSystemLibraryFile() const = 0;
  virtual std::string GetKindLetter() const = 0;
  virtual std::string GetKindName() const = 0;

  libfiles::FittingCatalogue& LocalCatalogue() { return local_; }
  const libfiles::FittingCatalogue& LibraryCatalogue() const { return library_; }
  bool FindFitting(libfiles::CFitting& out, const std::string& code, const std::string& nominal,
                   const std::string& rating, bool local) const;
  bool NominalExists(const std::string& code, const std::string& nominal, bool local) const;
  bool RatingExists(const std::string& code, const std::string& nominal, const std::string& rating, bool local) const;
  std::vector<libfiles::CTaggedFitting> CollectFittings() const;

  bool Changed() const { return changed_; }
  void SetChanged() { changed_ = true; }
  uilib::CTreeCtrl* TreeCtrl() const { return Tree(kTree); }
  uilib::CTreeCtrl::Item RootItem() const { return root_; }
  static CFittingTreeItem Record(uilib::CTreeCtrl::Item item) { return FittingRecord(item); }
  uilib::CTreeCtrl::Item SelectedItem() const;
  // A new item last under the parent with the images of its kind (and library).
  uilib::CTreeCtrl::Item InsertItem(const std::string& text, const CFittingTreeItem& r, uilib::CTreeCtrl::Item parent);
  uilib::CTreeCtrl::Item FindCodeItem(const std::string& text) const;
  uilib::CTreeCtrl::Item FindNominalItem(const std::string& code_text, const std::string& nominal) const;
  uilib::CTreeCtrl::Item FindRatingItem(const std::string& code_text, const std::string& nominal,
                                        const std::string& rating) const;

  // The fields of the selected local code or rating into the local catalogue; false with the
  // message shown when a check fails.
  bool StoreCurrentItem();
  void StoreCode(const libfiles::CFitting& f);
  void StoreRating(const libfiles::CFitting& f);
  void FillTree();
  void ShowItem(const CFittingTreeItem& r);

  void OnAdd();
  void OnDelete();
  void OnPromoteToSystem();
  void ExportText();

  // What the new-entry dialogs use: the entries are the job's local ones, added to the local
  // catalogue under the selected item.
  const Messages& EntryMessages() const override;
  void ShowEntryMessage(uilib::CTableDialog& over, int number) override;
  Added AddFittingCode(libfiles::CFitting f) override;
  Added AddFittingNominal(const std::string& nominal) override;
  Added AddFittingRating(libfiles::CFitting f) override;
  std::pair<std::string, std::string> SelectedNominal() const override;
  // A local entry needs its rotary inertia only when the job's analysis includes dynamics.
  bool InertiaNeeded() const override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ClearTree();
  void SelectFirstItem();
  void OnUnitsClicked();
  void UpdateUnitLabels(bool metric);
  void ShowCodeFields(bool show);
  void ShowRatingFields(bool show);
  void SetRatingEditable(bool editable);
  void ShowRatingData(const std::string& code, const std::string& nominal, const std::string& rating, bool local);

  FittingPick* pick_;
  libfiles::FittingCatalogue library_;
  libfiles::FittingCatalogue local_;
  bool changed_ = false;
  bool has_job_ = false;
  uilib::CTreeCtrl::Item root_ = nullptr;
};

class CFlangeDlg : public CFittingDlg {
 public:
  using CFittingDlg::CFittingDlg;
  std::string GetUserLibraryFile() const override { return libfiles::UserFittingFile(libfiles::FittingKind::Flange); }
  std::string GetSystemLibraryFile() const override {
    return libfiles::SystemFittingFile(libfiles::FittingKind::Flange);
  }
  std::string GetKindLetter() const override { return libfiles::FittingKindLetter(libfiles::FittingKind::Flange); }
  std::string GetKindName() const override { return "Flanges"; }
};

class CValveDlg : public CFittingDlg {
 public:
  using CFittingDlg::CFittingDlg;
  std::string GetUserLibraryFile() const override { return libfiles::UserFittingFile(libfiles::FittingKind::Valve); }
  std::string GetSystemLibraryFile() const override {
    return libfiles::SystemFittingFile(libfiles::FittingKind::Valve);
  }
  std::string GetKindLetter() const override { return libfiles::FittingKindLetter(libfiles::FittingKind::Valve); }
  std::string GetKindName() const override { return "Valves"; }
};

class CRigidLibDlg : public CFittingDlg {
 public:
  using CFittingDlg::CFittingDlg;
  std::string GetUserLibraryFile() const override { return libfiles::UserFittingFile(libfiles::FittingKind::Rigid); }
  std::string GetSystemLibraryFile() const override { return ""; }
  std::string GetKindLetter() const override { return libfiles::FittingKindLetter(libfiles::FittingKind::Rigid); }
  std::string GetKindName() const override { return "Rigids"; }
};

// The text listing of the local entries (tags 0 and 2) of a merged list; false when the file
// could not be written.
bool WriteLocalFittingsText(const std::string& path, const std::string& kind,
                            const std::vector<libfiles::CTaggedFitting>& list, const std::string& model_name);
std::string LocalFittingsText(const std::string& kind, const std::vector<libfiles::CTaggedFitting>& list,
                              const std::string& model_name);

// The picker use of the fitting dialogs: kind 0 valve, 1 flange, 2 rigid part. The texts are
// those of the caller's boxes; after the dialog they hold the chosen fitting (unchanged unless a
// system or local rating was chosen with OK).
int RunFittingPicker(QWidget* parent, int kind, FittingPick& pick);

}  // namespace libdlg
