// The fitting libraries (valves, flanges, rigid parts): one dialog class over the system and the
// user catalogue of a kind, merged in one tree of codes, nominal sizes and ratings; user entries
// changed with Apply, deleted, and added through the three add dialogs; the user catalogue
// written back when the dialog ends after a change; the import of the older fitting library and
// the two text reports from the dialog's menu.
#pragma once
#include <iosfwd>
#include <string>

#include "libedit_dlg.hpp"
#include "libfiles/fitting.hpp"
#include "uilibdlg/fitting_add.hpp"
#include "uilibdlg/tree_items.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace libedit {

using uilibdlg::CFittingTreeItem;
using uilibdlg::CNewFittingCodeDlg;
using uilibdlg::CNewFittingNominalDlg;
using uilibdlg::CNewRatingDlg;
using uilibdlg::FittingItemKind;
using uilibdlg::FittingRoot;
using uilibdlg::NominalSize;
using uilibdlg::SystemCode;
using uilibdlg::SystemRating;
using uilibdlg::UserCode;
using uilibdlg::UserRating;

class CFittingDlg : public CLibeditDlg, public uilibdlg::FittingEntryOwner {
 public:
  enum : int {
    kTree = 1024, kAdd = 1056, kDelete = 1004,
    kCodeHeader = 1044, kDescriptionLabel = 1067, kDescription = 1060, kApplyCode = 1029, kResetCode = 1030,
    kRatingHeader = 1045, kMetric = 1061, kImperial = 1062, kLengthLabel = 1063, kLength = 1064,
    kWeightLabel = 1048, kWeight = 403, kInertiaLabel = 1052, kInertia = 404, kApplyRating = 1031,
    kResetRating = 1033, kClose = 8,
    kImport = 32785, kExit = 32780, kReportStandard = 32794, kReportUser = 32795,
  };

  explicit CFittingDlg(QWidget* parent);
  ~CFittingDlg() override;

  virtual std::string GetUserFileName() const = 0;
  virtual std::string GetSystemFileName() const = 0;
  virtual std::string GetKindLetter() const = 0;
  virtual std::string GetTitle() const = 0;

  // What the add dialogs and the import use; texts compare as exact bytes.
  bool CodeExists(const std::string& code) const;
  bool NominalExists(const std::string& code, const std::string& nominal) const;
  bool FittingExists(const std::string& code, const std::string& nominal, const std::string& rating) const;
  bool FindCode(libfiles::CFitting& out, const std::string& code, bool user) const;
  bool FindFitting(libfiles::CFitting& out, const std::string& code, const std::string& nominal,
                   const std::string& rating, bool user) const;
  libfiles::FittingCatalogue& UserCatalogue() { return user_; }
  const libfiles::FittingCatalogue& SystemCatalogue() const { return system_; }
  uilib::CTreeCtrl* TreeCtrl() const { return Tree(kTree); }
  uilib::CTreeCtrl::Item RootItem() const { return root_; }
  static CFittingTreeItem Record(uilib::CTreeCtrl::Item item) { return uilibdlg::FittingRecord(item); }
  // A new item with the record, last under the parent, with the images of its kind (user
  // images for the nominal size of a user code).
  uilib::CTreeCtrl::Item InsertItem(const std::string& text, const CFittingTreeItem& r, bool user,
                                    uilib::CTreeCtrl::Item parent);
  void SetModified() { modified_ = true; }
  bool Modified() const { return modified_; }
  bool EditChanged() const { return edit_changed_; }

  // The pending-edit question: IDOK without a pending edit, else the answer after its apply or
  // reset.
  int QuerySaveChanges();
  void ShowItem(uilib::CTreeCtrl::Item item);
  void FillTree();
  void ClearTree();

  // What the new-entry dialogs use: codes, nominal sizes and ratings are looked for in both
  // catalogues and added to the user catalogue, under the selected item.
  const Messages& EntryMessages() const override;
  void ShowEntryMessage(uilib::CTableDialog& over, int number) override { libedit::ShowLibMessage(over, number); }
  Added AddFittingCode(libfiles::CFitting f) override;
  Added AddFittingNominal(const std::string& nominal) override;
  Added AddFittingRating(libfiles::CFitting f) override;
  std::pair<std::string, std::string> SelectedNominal() const override;
  // The user library serves every job, dynamic ones too: its entries carry their rotary inertia.
  bool InertiaNeeded() const override { return true; }

  // The body of the report of the system (false) or user (true) catalogue.
  void WriteReport(std::ostream& out, bool user) const;
  // Adds the fittings of this kind among the records of an old library to the user catalogue,
  // each reported; message 19 when there is none. The tree is rebuilt.
  void ImportOldFittings(const std::vector<libfiles::CFitting>& found);
  // The saving at the end of the dialog (run once).
  void OnDestroy();

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void LoadLibrary(bool user);
  void OnAdd();
  void OnDelete();
  void OnApplyCode();
  void OnApplyRating();
  void OnReset();
  void OnChangeDescription();
  void OnChangeRatingValue();
  void OnUnits();
  void OnCloseButton();
  void OnClose();
  void OnImport();
  void OnReportStandard();
  void OnReportUser();
  void Report(bool user);
  void ShowCodeGroup(bool show);
  void ShowRatingGroup(bool show);
  void EnableCodeEdit(bool editable);
  void EnableRatingEdit(bool editable);
  void ShowCode(const std::string& code, bool user);
  void ShowRating(const std::string& code, const std::string& nominal, const std::string& rating, bool user);
  void SetUnitLabels(bool metric);

  libfiles::FittingCatalogue system_;
  libfiles::FittingCatalogue user_;
  bool modified_ = false;
  bool edit_changed_ = false;
  bool destroyed_ = false;
  uilib::CTreeCtrl::Item root_ = nullptr;
};

class CValveDlg : public CFittingDlg {
 public:
  using CFittingDlg::CFittingDlg;
  ~CValveDlg() override { OnDestroy(); }
  std::string GetUserFileName() const override { return "usrval.dat"; }
  std::string GetSystemFileName() const override { return "sysval.dat"; }
  std::string GetKindLetter() const override { return "V"; }
  std::string GetTitle() const override { return "Valves"; }
};

class CFlangeDlg : public CFittingDlg {
 public:
  using CFittingDlg::CFittingDlg;
  ~CFlangeDlg() override { OnDestroy(); }
  std::string GetUserFileName() const override { return "usrflg.dat"; }
  std::string GetSystemFileName() const override { return "sysflg.dat"; }
  std::string GetKindLetter() const override { return "F"; }
  std::string GetTitle() const override { return "Flanges"; }
};

// Rigid parts have no system library in the library manager.
class CRigidLibDlg : public CFittingDlg {
 public:
  using CFittingDlg::CFittingDlg;
  ~CRigidLibDlg() override { OnDestroy(); }
  std::string GetUserFileName() const override { return "usrrig.dat"; }
  std::string GetSystemFileName() const override { return ""; }
  std::string GetKindLetter() const override { return "R"; }
  std::string GetTitle() const override { return "Rigid Parts"; }
};

// Image (normal or selected) of an item kind; the nominal size of a user code has its own.
int FittingImage(int kind, bool user, bool selected);

}  // namespace libedit
