// Special parts: the definition dialog (dialog 340), the job's library of definitions (dialog 65)
// and the entry dialog (dialog 219) that puts a defined part with its local axes at the current
// point.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "grid/sgrid.hpp"
#include "vormdoc/fitting_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace vormdoc {
class TDoc;
}

namespace fittingdlgs {

class CSpecialDefnDlg : public vormshell::TErrDialog {
 public:
  enum : int { kName = 1060, kCode = 1032, kLength = 1064, kWeight = 403, kInertia = 404, kFlexibility = 1070,
               kStiffness = 1071, kHint = 1503, kWarning = 1504, kHeading = 1517, kLengthLabel = 1453,
               kWeightLabel = 61213, kInertiaLabel = 61212, kFirstColumnLabel = 1505, kFirstRowLabel = 1511 };
  // The edit of each term, in term order.
  static const std::array<int, 21> kTermIds;
  // index: the definition edited; -1 for a new one.
  CSpecialDefnDlg(QWidget* parent, int index);
  // After OK: what was stored.
  const vormdoc::TSpecial& Definition() const { return special_; }
  void UpdateTermLabels();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillFields();
  int index_;
  vormdoc::TSpecial special_;
};

class TSpecialsLibraryDlg : public vormshell::TErrDialog {
 public:
  enum : int { kList = 201, kNew = 701, kEdit = 702, kDelete = 703 };
  // name: the entry to select at opening, or none.
  TSpecialsLibraryDlg(QWidget* parent, const std::string* name);
  void Select(const std::string& name);
  void OnNew();
  void OnEdit();
  void OnDelete();

 protected:
  bool OnInitDialog() override;

 private:
  void FillList();
  void UpdateButtons();
  std::string Selected() const;
  const std::string* name_;
};

// What the dialogs need of the current view: the local axes drawn at the current point while the
// entry dialog is open (rows x, y, z). The main frame installs them; by default nothing happens.
struct AxesHighlightHooks {
  std::function<void(const std::array<double, 9>&)> show;
  std::function<void()> clear;
};
AxesHighlightHooks& AxesHighlight();

class CSpecialDlg : public vormshell::TErrDialog {
 public:
  enum : int { kParts = 1133, kLibrary = 1132, kDefault = 1465, kUserDefined = 1466, kGrid = 1101,
               kEndHere = 1136, kEndThere = 1137, kDirectionLabel = 1538, kForward = 1138, kBackward = 1139 };
  explicit CSpecialDlg(QWidget* parent);
  ~CSpecialDlg() override;

  uilib::SGrid* Grid() const { return grid_; }
  // A typed cell, as the engineer's commit gives it.
  void TypeCell(int column, int row, const std::string& text);
  // A click of one of the radio buttons.
  void Click(int id);
  void SendCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillPartList();
  void SetupGrid();
  void InitDirection();
  void HideDirection();
  void LoadPlacement();
  std::array<std::string, 2> GetEndCaptions(bool forward) const;
  void UpdateEndCaptions(bool forward);
  bool ComputeDefaultAxes(int point, std::array<double, 9>& axes) const;
  void ShowAxes(const std::array<double, 9>& axes);
  bool ReadAxes(std::array<double, 9>& axes, bool quiet);
  void OnAxesCellChanged();
  void UpdateViewAxes();
  void OnAxesKind();
  void RecomputeDefaultAxes();
  void OnLibrary();
  bool GatherPlacement(vormdoc::CSpecialData& placement, vormdoc::TSpecial& definition);
  int GetBuiltInEndPoint() const;

  uilib::SGrid* grid_;
};

// "&Special part..." (508) and the library "&Special parts..." (32890).
bool RunSpecialPart(QWidget* frame);
bool RunSpecialsLibrary(QWidget* frame);

}  // namespace fittingdlgs
