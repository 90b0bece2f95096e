// Weight directions by loadcase: a global direction or direction cosines overriding the default
// downward direction, for dead weight or live weight.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "vormdoc/load_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace vormviews {
class DefaultingGrid;
}

namespace codedlg {

// (0, 0, 0) except the component named by "+X" ... "-Z" (whole text), which is +1 or -1.
std::array<double, 3> DirectionFromText(const std::string& text);
// A number as the dialog writes it: four significant digits.
std::string CosineText(double x);
// The global direction of cosines along an axis ("+X", "-Z"); empty when they lie along none.
std::string AxisTextOfCosines(double x, double y, double z);

// What the window's weight is: the dead weight is the pipe's own, the live weight the contents'.
std::string WeightKindNote(int kind);
// The loadcases whose dead weight is overridden while their contents (the live weight) keep the
// default direction, the question whether the contents follow, and the answer applied: the
// contents of those loadcases take the dead weight's direction on Yes.
std::vector<std::string> ContentsLeftBehind(const std::vector<vormdoc::CLoadcase>& loadcases);

class CWeightDlg : public vormshell::TErrDialog {
 public:
  static constexpr int kGrid = 1101, kNote = 1102;
  static constexpr int kDead = 0, kLive = 1;
  CWeightDlg(QWidget* parent, int kind);
  ~CWeightDlg() override;
  bool OnInitDialog() override;
  void OnOK() override;
  vormviews::DefaultingGrid& Grid() { return *grid_; }
  bool HasDirectionCosines(int row) const;
  void OnGridCellChanged(int column, int row);

 private:
  vormdoc::TWeightDirection& Block(vormdoc::CLoadcase& lc) const { return kind_ == kLive ? lc.live : lc.dead; }

  int kind_;
  vormviews::DefaultingGrid* grid_;
  std::vector<vormdoc::CLoadcase> loadcases_;
  std::string default_text_;
  std::array<double, 3> default_vector_{};
};

}  // namespace codedlg
