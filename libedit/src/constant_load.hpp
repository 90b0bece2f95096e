// The constant-load support library: one tree of manufacturers, their total travel codes and
// their size codes under a root; the system catalogue read-only beside the user's own, which is
// written back to usrcls.dat when the dialog ends after a change; the two text reports.
#pragma once
#include <QMetaType>
#include <iosfwd>
#include <string>
#include <vector>

#include "libedit_dlg.hpp"
#include "libfiles/support_catalogue.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace libedit {

// Kinds of the tree items; odd for a system entry, even for a user entry of the same level.
enum CLSItemKind : int {
  Root = 0,
  SystemManufacturer = 1,
  UserManufacturer = 2,
  SystemTravelCode = 3,
  UserTravelCode = 4,
  SystemSizeCode = 5,
  UserSizeCode = 6,
};

// The record behind every item of the tree, held by the item.
struct CLSTreeItem {
  std::string name;
  int kind = Root;
  std::string parent_name = "Error";
  int parent_kind = Root;
  std::string grandparent_name = "Error";
  int grandparent_kind = Root;
};

class CConstantLoadDlg : public CLibeditDlg {
 public:
  enum : int {
    kTree = 1024, kAdd = 1056, kDelete = 1004,
    kTravelHeader = 1093, kTravelLabel = 1119, kActualTravel = 1096, kApplyTravel = 1029, kResetTravel = 1030,
    kSizeHeader = 1074, kSizeLabel = 1109, kMaximumLoad = 1087, kApplySize = 1031, kResetSize = 1033,
    kExit = 32780, kReportStandard = 32804, kReportUser = 32806,
  };
  using List = std::vector<libfiles::CCLSManufac>;

  explicit CConstantLoadDlg(QWidget* parent);
  ~CConstantLoadDlg() override;

  // What the add dialogs use.
  bool ManufacturerExists(const std::string& name) const;
  bool TravelCodeExists(const std::string& manufacturer, const std::string& travel) const;
  bool SizeCodeExists(const std::string& manufacturer, const std::string& travel, const std::string& size) const;
  static void AddManufacturer(List& list, const libfiles::CCLSManufac& m);
  static void AddTravelCode(List& list, const std::string& manufacturer, const libfiles::CCLSTravelCode& t);
  static void AddSizeCode(List& list, const std::string& manufacturer, const std::string& travel,
                          const libfiles::CCLSSizeCode& s);
  List& UserList() { return user_; }
  const List& SystemList() const { return system_; }
  uilib::CTreeCtrl* TreeCtrl() const { return Tree(kTree); }
  uilib::CTreeCtrl::Item RootItem() const { return root_; }
  // The record of an item (a root record for none).
  static CLSTreeItem Record(uilib::CTreeCtrl::Item item);
  // The record of the selected item, false when nothing is selected.
  bool SelectedRecord(CLSTreeItem& out) const;
  // A new item with the record, last under the parent, with the images of its kind.
  uilib::CTreeCtrl::Item InsertItem(const CLSTreeItem& r, uilib::CTreeCtrl::Item parent);
  void SetModified() { modified_ = true; }
  bool Modified() const { return modified_; }
  bool EditChanged() const { return edit_changed_; }

  // The pending-edit question: IDOK without a pending edit, else the answer (IDYES, IDNO,
  // IDCANCEL) after its apply or reset.
  int QuerySaveChanges();
  void ShowItem(uilib::CTreeCtrl::Item item);

  // The body of a report of the system (false) or user (true) list; sorts that list.
  void WriteReport(std::ostream& out, bool user);
  // The saving at the end of the dialog (run once).
  void OnDestroy();

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void LoadLibrary(bool user);
  void FillTree();
  void ClearTree();
  void OnAdd();
  void OnDelete();
  void OnApplyTravelCode();
  void OnApplySizeCode();
  void OnReset();
  void OnChangeActualTravel();
  void OnChangeMaximumLoad();
  void OnExit();
  void OnClose();
  void OnReportStandard();
  void OnReportUser();
  void ShowTravelCodeGroup(bool show);
  void ShowSizeCodeGroup(bool show);
  void EnableTravelCodeEdit(bool enable);
  void EnableSizeCodeEdit(bool enable);
  void SetHeaderColour(int id, QColor text);
  void ShowTravelCode(const CLSTreeItem& r);
  void ShowSizeCode(const CLSTreeItem& r);
  bool FindTravelCode(const std::string& manufacturer, const std::string& travel, bool user,
                      libfiles::CCLSTravelCode& out) const;
  bool FindSizeCode(const std::string& manufacturer, const std::string& travel, const std::string& size,
                    bool user, libfiles::CCLSSizeCode& out) const;
  void DeleteManufacturer(uilib::CTreeCtrl::Item item, const std::string& name);
  void DeleteTravelCode(uilib::CTreeCtrl::Item item, const std::string& manufacturer, const std::string& travel);
  void DeleteSizeCode(uilib::CTreeCtrl::Item item, const std::string& manufacturer, const std::string& travel,
                      const std::string& size);

  List system_;
  List user_;
  bool modified_ = false;
  bool edit_changed_ = false;
  bool destroyed_ = false;
  uilib::CTreeCtrl::Item root_ = nullptr;
};

// Images (normal, selected) of a kind in the tree's image list.
int CLSImage(int kind, bool selected);

}  // namespace libedit

Q_DECLARE_METATYPE(libedit::CLSTreeItem)
