// "Additional Tee Data" (dialog 234): the tee type at a junction label, the values its type and
// the job's design code ask for, and notes with the stress intensification factors that follow,
// refreshed on each key release in a cell.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "vormdoc/fitting_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace fittingdlgs {

// The name of tee type index 0 .. 8 under the design code; "Unknown" for another index.
std::string TeeTypeName(int index, int design_code);
// Whether the design code offers the tee type index.
bool TeeTypeOffered(int index, int design_code);

// A value row of the grid: its heading and the tee field it edits.
struct TeeValueRow {
  std::string heading;
  double vormdoc::CTee::*field;
  bool required = false;
};
// The rows of a type index under the code and edition year; u and p the diameter/thickness and
// projection-length unit texts.
std::vector<TeeValueRow> TeeValueRows(int index, int design_code, int year, const std::string& u, const std::string& p);

class CTeeDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kTypes = 1247, kTypeName = 1467, kGrid = 1101, kNotes = 1282;
  // label -1: the label at the current point (asked for when there is none).
  CTeeDlg(QWidget* parent, bool four_way, int label, double px = 0.0, double py = 0.0, double pz = 0.0);
  uilib::SGrid* Grid() const { return grid_; }
  std::vector<std::string> Notes() const;
  const vormdoc::CTee& Tee() const { return tee_; }
  void RefreshNotes();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillTypeTree();
  void SelectCurrentType();
  void BuildValueRows(int index);
  void FillGrid();
  // 0 empty, 1 a number, -1 text that is not one.
  int ReadGridValue(int row, double& value) const;
  bool CollectValues(vormdoc::CTee& tee) const;
  int SelectedIndex() const;

  bool initialising_ = false;
  bool four_way_;
  int label_;
  std::array<double, 3> pending_;
  vormdoc::CTee tee_;
  int design_code_;
  int year_;
  std::vector<TeeValueRow> rows_;
  uilib::SGrid* grid_;
};

bool RunTeeDialog(QWidget* parent, bool four_way, int label, double px, double py, double pz);

}  // namespace fittingdlgs
