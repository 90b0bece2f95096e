// "Specify new coordinate system": the user axes as a grid of direction cosines, the angle of
// each user axis to its global one, and a drawing of both sets of axes.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "oxel/reports/axes.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {
class SGrid;
}

namespace oxrep {

// Reads a grid of three columns X, Y, Z and rows U, V, W as the set-up dialogs show them.
// An empty cell gives `empty`; a cell's number is read from the start of its text.
Axes ReadAxesCells(const uilib::SGrid& grid, double empty, bool* complete = nullptr);
// Writes the nine values in the short form with the digits; an unset value leaves its cell empty.
void WriteAxesCells(uilib::SGrid& grid, const Axes& a, int digits);
// The grid laid out as the axes grids are: columns X, Y, Z of the width, rows U, V, W, the
// W row read-only in grey on white.
void SetupAxesGrid(uilib::SGrid& grid, int columnWidth);
// After an edit of a cell: W = U x V normalised (U and V as typed) in the short form, or an
// empty W row when a U or V cell is empty. True when W was written.
bool UpdateWRow(uilib::SGrid& grid);

// One line of the axes drawing, in client pixels.
struct DrawnAxis {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  char letter = 'X';
  bool user = false;   // the yellow U, V, W set (else the grey X, Y, Z)
  bool solid = true;   // in front of the screen
  int hAlign = 0;      // where the end point lies on the letter: -1 left edge, 0 centre, 1 right edge
  bool endAtBottom = true;  // the end point at the letter's bottom edge (else its top)
};
// The lines of both sets for a client area of that size: the global axes from the centre, the
// user axes 5 pixels right and down; a set whose three axes project to one point is left out.
std::vector<DrawnAxis> AxesDrawing(const Axes& user, int width, int height);

class CAxesDraw : public QWidget {
 public:
  explicit CAxesDraw(QWidget* parent = nullptr);
  void SetAxes(const Axes& a) {
    axes_ = a;
    update();
  }
  const Axes& axes() const { return axes_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Axes axes_ = kIdentityAxes;
};

class CAxesHelperDlg : public uilib::CTableDialog {
 public:
  explicit CAxesHelperDlg(QWidget* parent = nullptr);
  ~CAxesHelperDlg() override;
  // Set before the dialog runs, read after it.
  Axes axes = kIdentityAxes;

  uilib::SGrid& grid() const { return *grid_; }
  CAxesDraw& drawing() const { return *draw_; }
  // The nine cells into `axes` (an empty cell gives UnsetValue).
  void ReadAxesGrid();
  void UpdateAngles();
  // What the dialog does when its grid reports an edited cell.
  void OnCellChanged();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  uilib::SGrid* grid_;
  CAxesDraw* draw_;
};

}  // namespace oxrep
