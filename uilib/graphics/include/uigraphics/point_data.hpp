// The table handling shared by the dialogs that edit data points in a two-column grid: x in
// column 0, y in column 1, one point per row. A row is a point only when both cells hold a
// value. Points load from and save to plain text files of one "x,y" line per point.
#pragma once
#include <string>
#include <vector>

#include "uigraphics/graph.hpp"

class QWidget;

namespace uilib {

class SBaseGrid;

class CBasePointDataDlg {
 public:
  virtual ~CBasePointDataDlg() = default;

  // The dialog that owns the table: parent and caption of the boxes.
  virtual QWidget* GetDialogWnd() = 0;
  virtual SBaseGrid& GetGrid() = 0;
  // The most points the table may hold; -1 for no fixed limit.
  virtual int GetMaxPoints() = 0;
  // True: points ordered ascending by x; false: by y.
  virtual bool IsOrderedByX() = 0;

  // Two number columns "X" and "Y", the limit's rows (500 without a limit).
  void SetupGrid();
  // The complete rows, ordered.
  void GetPoints(std::vector<GraphPoint>& points);
  // The ordered points, at most `maximum`, written as floats; later entries are not touched.
  void GetPointsToFloatArrays(float* x, float* y, int& count, int maximum);
  // The complete rows in grid order (at most `maximum`), the rest UnsetValue, then the pairs
  // ordered by their key (rows with equal keys keep their grid order).
  void GetPointsToDoubleArrays(double* x, double* y, int& count, int maximum);
  // Point i into row i; the grid grows to the points + 20 rows when it has fewer rows.
  void SetPoints(const std::vector<GraphPoint>& points);
  void SetPointsFromArrays(const double* x, const double* y, int count);
  // "Load From File": merges with or replaces the table. A file that cannot be read is reported
  // and leaves the table as it was.
  void LoadFromFile();
  // Loads the named file as LoadFromFile does after its file dialog.
  void LoadFromPath(const std::string& path);
  // Writes the points to a file the user chooses; a file that cannot be written is reported.
  void SaveToFile();
  bool SaveToPath(const std::string& path);
  // A box over the dialog with its caption and an OK button.
  void ShowMessage(const std::string& text);
  // Files give points only from lines of two whole numbers (off: each word read from its start).
  void SetWholeNumbersOnly(bool on) { whole_numbers_ = on; }

 private:
  bool whole_numbers_ = false;
  void SortPoints(std::vector<GraphPoint>& points);
  void ReadRow(int row, double& x, double& y);
};

// Sorts the first `count` pairs ascending by key, keeping the order of pairs with equal keys.
void SortPairedArrays(double* key, double* value, int count);

// The points of a point-table text: lines of exactly two words (blanks, tabs and commas
// separate); other lines are ignored, and so are points with an unset value. Each word is read
// from its start (a word without a number reads 0), or with `whole_numbers` must be a number
// as a whole.
std::vector<GraphPoint> ParsePointLines(const std::string& text, bool whole_numbers = false);

}  // namespace uilib
