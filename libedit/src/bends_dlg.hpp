// The bend library: the user bends of USRBND.DAT listed by name, their fields edited in place
// (each field is taken over when its control loses the focus), Add Bend, Delete, and Close,
// which writes the library after a change. User-defined bends (type 7) are kept as they are.
#pragma once
#include <string>
#include <vector>

#include "libedit_dlg.hpp"
#include "libfiles/bend.hpp"
#include "libfiles/bend_rows.hpp"

namespace libedit {

// The radius text and the weld items are read as the editor reads them.
using libfiles::ParseBendRadius;
using libfiles::WeldCodeOf;

// The radius text of a bend: "Long", "Short", the multiple followed by D, or the length.
std::string BendRadiusText(const libfiles::CBend& b);

// The controls and lists that the library dialog and the Add Bend dialog share.
class CBendFieldsDlg : public CLibeditDlg {
 public:
  enum : int {
    kType = 1607, kUnits = 1629, kRadiusLabel = 1608, kRadius = 1609, kLabel1 = 801, kLabel2 = 802,
    kValue1 = 1610, kValue2 = 1032, kWeldLabel1 = 1618, kWeld1 = 1619, kWeldLabel2 = 1620, kWeld2 = 1621,
  };
  CBendFieldsDlg(const uilib::DialogTemplate& t, QWidget* parent);
  // Shows the value rows of the chosen type.
  void UpdateFactorControls();
  // The radius label in the chosen units.
  void OnSelChangeUnits();

 protected:
  void FillLists();
  // The first weld item that begins with the code ("None" for the empty code).
  void SelectWeld(int list, const std::string& code);
  // The units, radius, welds, out-of-roundness and cuts of the controls into the bend; false
  // (with the message shown and the focus on the control) when the radius or the cuts are refused.
  bool ReadNumbers(libfiles::CBend& b, int focus_on_radius);
  bool Metric() const { return GetText(kUnits) == "Metric"; }
};

class CBendLibraryDlg : public CBendFieldsDlg {
 public:
  enum : int { kList = 1002, kAdd = 1056, kDelete = 1004, kNameLabel = 1630, kName = 1060, kTypeLabel = 1631,
               kUnitsLabel = 1067, kClose = 1 };
  explicit CBendLibraryDlg(QWidget* parent);

  const std::vector<libfiles::CBend>& Bends() const { return bends_; }
  bool Modified() const { return modified_; }
  int CurrentIndex() const { return current_; }
  // Takes the shown fields over into the current bend, as when the control loses the focus.
  void ApplyChanges(int control);
  // Selects list row i (-1 for none) and shows its bend.
  void SelectRow(int row);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillList();
  void OnSelChangeList();
  void ShowBend(const libfiles::CBend& b);
  void ShowNameControls(bool show);
  void ClearFields();
  int FindBend(const std::string& name) const;
  void OnAdd();
  void OnDelete();

  std::vector<libfiles::CBend> bends_;
  int current_ = -1;
  bool modified_ = false;
  bool applying_ = false;
  bool filling_ = false;
};

// "Add Bend": a new bend appended to the library's list on OK.
class CBendDlg : public CBendFieldsDlg {
 public:
  enum : int { kName = 1624 };
  CBendDlg(QWidget* parent, std::vector<libfiles::CBend>& bends);
  const std::string& AddedName() const { return added_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::vector<libfiles::CBend>& bends_;
  std::string added_;
};

}  // namespace libedit
