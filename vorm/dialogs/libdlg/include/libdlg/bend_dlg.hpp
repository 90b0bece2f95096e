// The editor's bend dialogs: the bend library dialog (the library bends read-only beside the
// job's local bends, which it edits, renames and deletes on a working copy handed to the job on
// OK as one undo step; it never writes a library file) and the bend dialog (a bend at the current
// point, the default bend, the wizard's default bend page, and a new bend of the library dialog).
// Both show the same value rows of the job's design code and bend type.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "libfiles/bend_rows.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "vormbase/err_dialog.hpp"

namespace libdlg {

// One line of the bend library's list: kind 0 a library bend, 1 a local bend whose name a
// library bend or an earlier local bend already has, 2 any other local bend; index into the
// working list (-1 for library bends).
struct BendListEntry {
  std::string name;
  int kind = 0;
  int index = -1;
};

// Ids of the controls both bend dialogs have.
enum BendControl : int {
  kBendType = 1208, kBendRadius = 1209, kBendRadiusLabel = 1458, kBendRowLabel = 801, kBendRowEdit = 401,
  kWeldLabel1 = 1367, kWeld1 = 1366, kWeldLabel2 = 1368, kWeld2 = 1369, kBendRows = 9,
};

// The value rows, type, radius and weld lists over a dialog that holds the controls above.
class BendFields {
 public:
  explicit BendFields(uilib::CTableDialog& dlg) : dlg_(dlg) {}
  int DesignCode() const { return code_; }
  // Fills the type, weld and radius lists for the job's design code.
  void Fill();
  // Lays out the rows of the type chosen in the type list; disabled for a library bend.
  void UpdateRows(bool disable);
  int ChosenType() const;
  // Shows a bend: type, rows, radius (a length converted into the job's unit when `library`).
  void ShowBend(const libfiles::CBend& b, bool library);
  // Reads the radius text: 0, or the message code 19 for an empty radius.
  int ReadRadius(libfiles::CBend& b) const;
  // Reads the design-code rows and the cuts or factors from the rows into the bend; 0 or the
  // message code 20 (with the row that failed in *row) for cuts that are not a whole number above 0.
  int ReadValues(libfiles::CBend& b, int* row = nullptr) const;
  // The first row after the design-code rows.
  int FirstFreeRow() const;

 private:
  uilib::CTableDialog& dlg_;
  int code_ = 0;
};

// The control table of the value rows, weld lists and their labels.
std::vector<uilib::ControlSpec> BendFieldControls();
// The radius text of a bend as the dialogs show it.
std::string BendRadiusDisplay(const libfiles::CBend& b, bool library);

class CBendLibraryDlg : public vormshell::TErrDialog {
 public:
  enum : int { kList = 1035, kAdd = 1056, kDelete = 1004, kManage = 1583, kName = 1060,
               kNameText = 1620, kTypeText = 1621, kRadiusText = 1622 };
  explicit CBendLibraryDlg(QWidget* parent);
  ~CBendLibraryDlg() override;

  const std::vector<libfiles::CBend>& WorkingList() const { return working_; }
  std::vector<libfiles::CBend>& WorkingList() { return working_; }
  std::vector<BendListEntry>& Entries() { return entries_; }
  const std::vector<std::pair<std::string, std::string>>& Renames() const { return renames_; }
  bool Modified() const { return modified_; }
  int Selected() const { return selected_; }
  void SelectLine(int line);
  // Stores the fields into the selected local bend as when the control loses the focus; false
  // when a check refused them.
  bool CommitEdits(int control);
  void FillBendList();

  void OnAdd();
  void OnDelete();
  void OnManage();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowSelectedBend();
  void ShowNameControls(bool shown, bool read_only);
  void ClearFields();
  std::string NameInModel(const std::string& name) const;
  bool FindBend(const std::string& name, libfiles::CBend& out) const;
  void Reselect(int line);

  BendFields fields_;
  std::vector<libfiles::CBend> working_;
  std::vector<std::pair<std::string, std::string>> renames_;  // name in the model -> current name
  std::vector<BendListEntry> entries_;
  bool modified_ = false;
  int selected_ = -1;
  bool filling_ = false;
};

class CBendDlg : public modeldlgs::CNewJobDialog {
 public:
  enum : int { kNameLabel = 1525, kName = 1060, kAddName = 411, kInstruction = 1497, kLibrary = 1132 };
  CBendDlg(QWidget* parent, bool wizard = false);
  ~CBendDlg() override;
  virtual bool IsDefaultBend() const { return false; }
  // Add mode: the new bend joins the library dialog's lists on OK.
  void SetAddMode(std::vector<libfiles::CBend>* bends, std::vector<BendListEntry>* entries) {
    bends_ = bends;
    entries_ = entries;
  }
  const std::string& BendName() const { return bend_name_; }
  int LibraryNameCount() const { return library_names_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // The fields into a new bend of the name; 0 or the failing message code (with checks) .
  int ReadBend(libfiles::CBend& b, const std::string& name, bool checks);
  BendFields fields_;

 private:
  void FillNameCombo();
  void ShowInitialBend();
  void ShowNamedBend(const std::string& name);
  void OnNameChanged();
  void OnLibrary();
  void PutAtCurrentPoint(const libfiles::CBend& b);

  std::vector<libfiles::CBend>* bends_ = nullptr;
  std::vector<BendListEntry>* entries_ = nullptr;
  std::string bend_name_;
  int library_names_ = 0;
};

class CDefaultBendDlg : public CBendDlg {
 public:
  explicit CDefaultBendDlg(QWidget* parent, bool wizard = false);
  bool IsDefaultBend() const override { return true; }

 private:
  // Back of the wizard page: the page is stored without the checks of OK.
  void OnBackPage();
};

// Same type and values of the design code: radius, BS 7159 and ASME III values.
bool BendsMatch(const libfiles::CBend& a, const libfiles::CBend& b, int design_code);

}  // namespace libdlg
