// The variable-load (spring) support library: a flat tree of manufacturers and, for the
// selected one, flat trees of its support codes and its size codes; the system catalogue
// read-only beside the user's own, which is written back to usrvls.dat when the dialog ends
// after a change; the two text reports.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "libedit_dlg.hpp"
#include "libfiles/support_catalogue.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace libedit {

class CVariableLoadDlg : public CLibeditDlg {
 public:
  enum : int {
    kManufacturerTree = 1149, kAddManufacturer = 1141, kDeleteManufacturer = 1142,
    kSupportCodeTree = 1126, kAddSupportCode = 1138, kDeleteSupportCode = 1137,
    kTravelLabel = 1130, kMaximumTravel = 1083, kApplySupportCode = 1143, kResetSupportCode = 1144,
    kSizeCodeTree = 1148, kAddSizeCode = 1129, kDeleteSizeCode = 1128,
    kMinimumLabel = 1108, kMinimumLoad = 1086, kMaximumLabel = 1109, kMaximumLoad = 1087,
    kApplySizeCode = 1145, kResetSizeCode = 1146,
    kExit = 32780, kReportStandard = 32800, kReportUser = 32802,
  };
  using List = std::vector<libfiles::CVLSManufac>;

  explicit CVariableLoadDlg(QWidget* parent);
  ~CVariableLoadDlg() override;

  // What the add dialogs use.
  bool ManufacturerExists(const std::string& name) const;
  bool SizeCodeExists(const std::string& manufacturer, const std::string& code) const;
  bool SupportCodeExists(const std::string& manufacturer, const std::string& code) const;
  static void AddManufacturer(List& list, const libfiles::CVLSManufac& m);
  static void AddSizeCode(List& list, const std::string& manufacturer, const libfiles::CVLSSizeCode& s);
  static void AddSupportCode(List& list, const std::string& manufacturer, const libfiles::CVLSSupportCode& s);
  List& UserList() { return user_; }
  const List& SystemList() const { return system_; }
  // The text of the selected manufacturer item ("" without one).
  std::string SelectedManufacturer() const;
  void SetModified() { modified_ = true; }
  bool Modified() const { return modified_; }
  bool SizeDataChanged() const { return size_changed_; }
  bool SupportDataChanged() const { return support_changed_; }

  // The pending-edit questions: IDYES when nothing is asked, else the answer after its apply
  // or reset.
  int QuerySaveSizeCode();
  int QuerySaveSupportCode();

  // The body of a report of the system (false) or user (true) list; sorts that list.
  void WriteReport(std::ostream& out, bool user);
  // The saving at the end of the dialog (run once).
  void OnDestroy();

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void LoadLibrary(bool user);
  void FillManufacturerTree();
  void FillSupportCodeTree(const std::string& name, bool user_item);
  void FillSizeCodeTree(const std::string& name, bool user_item);
  void ShowManufacturer();
  void ShowSupportCodeGroup(bool show);
  void ShowSizeCodeGroup(bool show);
  void ShowSizeCode(const std::string& manufacturer, const std::string& code, bool user_item);
  void ShowSupportCode(const std::string& manufacturer, const std::string& code, bool user_item);
  void OnSelChangedSizeCode();
  void OnSelChangedSupportCode();
  bool IsUserManufacturer() const;
  const libfiles::CVLSManufac* EntryOf(const std::string& name, bool user_item) const;
  void OnAddManufacturer();
  void OnAddSupportCode();
  void OnAddSizeCode();
  void OnDeleteManufacturer();
  void OnDeleteSupportCode();
  void OnDeleteSizeCode();
  void OnApplySizeCode();
  void OnApplySupportCode();
  void OnResetSizeCode();
  void OnResetSupportCode();
  void OnChangeLoad();
  void OnChangeTravel();
  void OnExit();
  void OnClose();
  void OnReportStandard();
  void OnReportUser();

  List system_;
  List user_;
  bool modified_ = false;
  bool size_changed_ = false;
  bool support_changed_ = false;
  bool destroyed_ = false;
};

}  // namespace libedit
