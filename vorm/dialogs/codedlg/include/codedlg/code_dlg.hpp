// The base of the code compliance dialogs: a modal dialog around a grid of loadcase
// combinations, one row per combination. The base holds the job facts every code needs (design
// code, edition year, static loadcases, type of dynamic analysis), fills the grid's drop-down
// lists, checks typed loadcase names, clears a row from its heading and carries out the common
// steps of OK (read the cells, store the whole record with one undo step).
#pragma once
#include <initializer_list>
#include <cstddef>
#include <string>
#include <vector>

#include "grid/sgrid.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/load_records.hpp"

namespace codedlg {

struct RowFault;

// A real that is not given: |(x - U) / U| < 1e-6 with U the not-given value.
bool IsNotGiven(double x);
// A number as a default output stream writes it (six significant digits, no trailing zeros).
std::string NumberText(double x);
// Empty for a number not given, else NumberText.
std::string RealCellText(double x);
// Empty below 1, else the number.
std::string DynamicCellText(int n);

// The combination grid: it knows which columns hold loadcase names and colours those cells by
// the loadcase's modulus temperature mode.
class SCodeGrid : public uilib::SGrid {
 public:
  static constexpr int kColumns = 100;
  SCodeGrid();
  ~SCodeGrid() override;
  // A column outside 0 to 99 is ignored.
  void SetLoadcaseColumn(int column, bool flag);
  bool IsLoadcaseColumn(int column) const;
  // Fills a cell from stored data: a loadcase column's text colour follows the loadcase of that
  // name (the last one of equal names), on white.
  void SetCellText(int column, int row, const std::string& text);
  using uilib::SGrid::SetCellText;

 private:
  std::vector<vormdoc::CLoadcase> loadcases_;
  bool loadcase_column_[kColumns] = {};
};

// One column of a combination grid.
struct CodeColumn {
  bool drop_down = false;
  int kind = uilib::kFreeText;
  int width = 80;
  bool loadcase = false;
};
// A loadcase column: drop-down, capitals, 80 wide.
inline constexpr CodeColumn kLoadcaseColumn{true, uilib::kUpperCaseText, 80, true};

// Grids placed in the field column beside their labels: each grid at the top left of its cell
// and its label level with the grid's first row, however tall the grid.
void AlignGridsWithLabels(uilib::CTableDialog& dlg, std::initializer_list<int> grids);

class CCodeDlg : public modeldlgs::CVormDialog {
 public:
  static constexpr int kGrid = 1101;
  CCodeDlg(const uilib::DialogTemplate& t, QWidget* parent);
  ~CCodeDlg() override;

  bool OnInitDialog() override;

  SCodeGrid& Grid() { return *grid_; }
  int DesignCode() const { return design_code_; }
  int DesignCodeYear() const { return design_code_year_; }
  const std::vector<vormdoc::CLoadcase>& Loadcases() const { return loadcases_; }
  int DynamicAnalysisType() const { return dynamics_type_; }

  // One item per loadcase of the type (every loadcase for type 8; type 1 brings the hydro-test
  // loadcases too), in the loadcases' order.
  void AddLoadcasesOfType(std::vector<uilib::DropItem>& list, int type) const;
  // As above with the type or 8 only, leaving out names that stand in the column in another row.
  void AddLoadcasesOfTypeNotInColumn(std::vector<uilib::DropItem>& list, int type, const SCodeGrid& grid,
                                     int column, int row) const;
  // The job's dynamic case numbers, ascending.
  void AddDynamicCases(std::vector<uilib::DropItem>& list) const;
  // True for an empty text or the exact name of a loadcase; otherwise says so and is false.
  bool IsValidLoadcaseName(const std::string& text);
  // Empty, or the name of one of the job's loadcases (compared exactly); no message.
  bool IsKnownLoadcaseName(const std::string& text) const;
  static std::string UnknownLoadcaseText(const std::string& text);
  // Asks whether the row is to be emptied and empties it on Yes. 0.
  long OnRowHeadingClick(int row);

 protected:
  // The drop-down list of a cell; columns without a list leave it empty.
  virtual void OnDropList(int /*column*/, int /*row*/, std::vector<uilib::DropItem>& /*list*/) {}
  // The user changed a cell's text.
  virtual void OnCellChanged(int /*column*/, int /*row*/) {}

  // Lays out the grid: counts, row numbers (unless `numbered` is false), the row headings'
  // column `row_heading_width` wide, the columns. `headings` (the row headings' column first)
  // stand over their columns, broken into lines that fit the column; a column (and the row
  // headings' column) is widened to the longest word of its heading. Without headings the grid
  // has no heading row.
  void LayoutGrid(int rows, const std::vector<CodeColumn>& columns, const std::vector<std::string>& headings = {},
                  int row_heading_width = 70, bool numbered = true);
  // Reads the job's stored code data over the image of the record's defaults.
  template <class Record>
  void LoadRecord(Record& record);
  // Stores the record with one undo step and the code data confirmed, then closes with OK.
  template <class Record>
  void StoreRecord(const Record& record);

  // Steps of OK. A cell's text; a loadcase cell checked and copied into the field (false: the
  // cell is selected); a dynamic case number (leading integer, 0 without one); a real (empty:
  // not given; else its leading number).
  std::string CellText(int column, int row) const;
  bool ReadLoadcase(int column, int row, vormdoc::CText<12>& field);
  int ReadDynamic(int column, int row) const;
  double ReadReal(int column, int row) const;
  // Shows the catalogue message, selects the cell; false (for `return Fail(...)`).
  bool Fail(int message, int column, int row);
  // A row check's fault: its catalogue message or its text, the cell selected.
  bool Fail(const RowFault& fault, int row);
  // Columns 0 to 3 of the B31 family (sustained, occasional static, dynamic case, thermal) from
  // and into an entry with those fields; reading stops at a name that is no loadcase.
  template <class Row>
  void FillFamilyColumns(int row, const Row& e);
  template <class Row>
  bool ReadFamilyColumns(int row, Row& e);
  bool FailText(const std::string& text, int column, int row);
  void SelectGridCell(int column, int row);

 private:
  void StoreImage(const std::vector<char>& image);
  std::vector<char> LoadImage(std::vector<char> defaults) const;

  int design_code_ = 0;
  int design_code_year_ = -1;
  std::vector<vormdoc::CLoadcase> loadcases_;
  int dynamics_type_ = 0;
  SCodeGrid* grid_;
};

}  // namespace codedlg

#include "vormdoc/record_io.hpp"

namespace codedlg {

template <class Record>
void CCodeDlg::LoadRecord(Record& record) {
  record = vormdoc::DecodeRecord<Record>(LoadImage(vormdoc::EncodeRecord(record)), "code compliance data");
}

template <class Row>
void CCodeDlg::FillFamilyColumns(int row, const Row& e) {
  Grid().SetCellText(0, row, e.sustained.str());
  Grid().SetCellText(1, row, e.occasional.str());
  Grid().SetCellText(2, row, DynamicCellText(e.dynamic_occasional));
  Grid().SetCellText(3, row, e.thermal.str());
}

template <class Row>
bool CCodeDlg::ReadFamilyColumns(int row, Row& e) {
  if (!ReadLoadcase(0, row, e.sustained) || !ReadLoadcase(1, row, e.occasional)) return false;
  e.dynamic_occasional = ReadDynamic(2, row);
  return ReadLoadcase(3, row, e.thermal);
}

template <class Record>
void CCodeDlg::StoreRecord(const Record& record) {
  StoreImage(vormdoc::EncodeRecord(record));
}

}  // namespace codedlg
