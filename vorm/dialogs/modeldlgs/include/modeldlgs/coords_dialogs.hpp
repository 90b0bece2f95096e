// The point geometry dialogs: moving the current point ("Transfer Point"), and the read-only
// vector between two points picked in the model view ("Point To Point Vector").
#pragma once
#include <array>
#include <string>

#include "vormbase/err_dialog.hpp"
#include "vormdoc/document.hpp"

namespace uilib {
class SGrid;
}

namespace modeldlgs {

// "(x,y,z) unit": each coordinate cut towards zero to three decimals, up to 12 significant digits.
std::string CurrentCoordinatesText(double x, double y, double z, const std::string& unit);

// False when moving the current point by the dialog's values (offsets when relative, else
// co-ordinates, UnsetValue none) would leave one of the model's pipes of no length (a model that
// had one already is not held against the move).
bool TransferKeepsPipeLengths(const vormdoc::TDoc& doc, bool relative, const double v[3]);

class TCoordsDlg : public vormshell::TErrDialog {
 public:
  enum : int { kX = 401, kY = 402, kZ = 403, kCurrent = 801, kRelative = 1103, kAbsolute = 1104 };
  explicit TCoordsDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnMode();
};

// The texts of the vector rows between two points: the points, the vector, the cosines and the
// angles with the axes (three cells each), and the true length with its unit.
struct PointVectorTexts {
  std::array<std::array<std::string, 3>, 5> rows;
  std::string length;
};
// Decimals of the coordinates, the vector and the length: "mm" 0, "in" 1, other units 3.
int VectorDecimals(const std::string& unit);
PointVectorTexts ComputePointVector(const std::array<double, 3>& from, const std::array<double, 3>& to,
                                    const std::string& unit);

class COffsetDlg : public vormshell::TErrDialog {
 public:
  enum : int { kVectorGrid = 1101, kLengthGrid = 1392 };
  COffsetDlg(QWidget* parent, int first_point, int second_point);
  uilib::SGrid& VectorGrid() { return *vector_; }
  uilib::SGrid& LengthGrid() { return *length_; }

 protected:
  bool OnInitDialog() override;

 private:
  void SetupGrids();
  void ShowRow(int row, const std::array<std::string, 3>& cells);
  int first_, second_;
  uilib::SGrid* vector_;
  uilib::SGrid* length_;
};

}  // namespace modeldlgs
