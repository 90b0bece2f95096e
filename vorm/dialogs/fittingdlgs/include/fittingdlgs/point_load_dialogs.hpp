// The point load dialogs: the per-loadcase grids of a label's point force and anchor or nozzle
// displacement (one base, two subclasses), and the cold pull at the current point.
#pragma once
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/geometry_records.hpp"
#include "vormdoc/load_records.hpp"

namespace fittingdlgs {

// "Point Force" (dialog 342): one row per static loadcase, six value columns.
class CBase78Dlg : public modeldlgs::CVormDialog {
 public:
  inline static constexpr int kGrid = 1101;
  inline static constexpr int kHeading = 1497;
  explicit CBase78Dlg(QWidget* parent);
  uilib::SGrid* Grid() const { return grid_; }

 protected:
  virtual std::string GetItemName() const = 0;
  virtual std::vector<std::string> GetColumnHeadings() const = 0;
  virtual bool ReadRecord(vormdoc::TLoadcaseVectors& record, const vormdoc::TBranchEndLabel& label) const = 0;
  virtual std::string GetHeadingText() const = 0;
  virtual void StoreRecord(const vormdoc::TLoadcaseVectors& record, vormdoc::TBranchEndLabel& label) const = 0;

  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool InitGrid();
  void FillGrid();
  uilib::SGrid* grid_;
};

class CPointForceDlg : public CBase78Dlg {
 public:
  using CBase78Dlg::CBase78Dlg;

 protected:
  std::string GetItemName() const override { return "Point force"; }
  std::vector<std::string> GetColumnHeadings() const override;
  bool ReadRecord(vormdoc::TLoadcaseVectors& record, const vormdoc::TBranchEndLabel& label) const override;
  std::string GetHeadingText() const override;
  void StoreRecord(const vormdoc::TLoadcaseVectors& record, vormdoc::TBranchEndLabel& label) const override;
};

class CAnchorDispDlg : public CBase78Dlg {
 public:
  using CBase78Dlg::CBase78Dlg;

 protected:
  std::string GetItemName() const override { return "Nozzle/Anchor displacement"; }
  std::vector<std::string> GetColumnHeadings() const override;
  bool ReadRecord(vormdoc::TLoadcaseVectors& record, const vormdoc::TBranchEndLabel& label) const override;
  std::string GetHeadingText() const override;
  void StoreRecord(const vormdoc::TLoadcaseVectors& record, vormdoc::TBranchEndLabel& label) const override;
};

// "Cold Pull" (dialog 337): axial (magnitude and loadcases) or general (components per loadcase).
class CColdPullDlg : public modeldlgs::CVormDialog {
 public:
  inline static constexpr int kAxial = 1070, kGeneral = 1071, kPull = 1072, kPush = 1073;
  inline static constexpr int kMagnitude = 1491, kLoadcases = 1490, kGrid = 1101, kAppliesTo = 1538;
  inline static constexpr int kMagnitudeLabel = 1492, kGeneralLabel = 1493;
  explicit CColdPullDlg(QWidget* parent);
  uilib::SGrid* Grid() const { return grid_; }
  void OnType();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowRecord();
  std::vector<vormdoc::CLoadcase> loadcases_;
  uilib::SGrid* grid_;
};

// The cold pull command: no dialog without a current point, message 149 at a bend of two pipes.
bool RunColdPull(QWidget* frame);

}  // namespace fittingdlgs
