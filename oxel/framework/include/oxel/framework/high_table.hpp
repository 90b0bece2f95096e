// High tables: the largest values of one result quantity over the pipe ends (or points) and the
// cases of the open job, ranked, shown in the high-table window and marked in the views. The
// families derive the tables and supply the scan, the columns and the set-up dialog; the manager
// owns the tables by number, the active one and the one high-table window.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grid/grid_model.hpp"
#include "oxel/framework/result_form.hpp"

namespace oxfw {

struct HighTableEntry {
  int point = -1;  // -1: an empty position
  int pipe = -1;   // -1: a point without a pipe (anchors, constraints)
  int caseIndex = -1;
  int family1 = -1, family2 = -1, family3 = -1, family4 = -1;
  double real1 = 0, real2 = 0, real3 = 0;
  double value = -1e20;
  std::string text;
};

struct HighTableColumn {
  std::string heading;  // two lines joined by a line feed
  int width = 0;
  int justification = 0;
};

struct HighTableLocation {
  int branch = 0;  // 1-based; 0 when no branch holds the pipe
  int pipePosition = -1;
  int pointNumber = -1;
  bool atStart = false;
  int pipeType = 0;
  std::string endText;    // "Bend", "Initial" or "Final"
  std::string labelText;  // empty without a label
  std::string caseName;   // trimmed; empty for case index -1
};

// One RGB colour per pipe end, from the active high table's ranked values.
struct PipeColour {
  int red = 0, green = 0, blue = 0;
  bool operator==(const PipeColour&) const = default;
};
inline std::vector<PipeColour> HighPipeStartColours, HighPipeEndColours;

// The colour of a pipe end whose ranked value is `fraction` of the table's largest (0 to 1), and
// that of an end the table does not rank.
PipeColour RankedColour(double fraction);
inline constexpr PipeColour kUnrankedColour{128, 128, 128};
// The colour of an end whose value is above the table's limit (a stress ratio above 1): the
// cells' colour of such values (kHighlightBack).
inline constexpr PipeColour kOverLimitColour{kOverLimitRed, kOverLimitGreen, kOverLimitBlue};

// The legend's line where the ranked entries are of points (anchors, constraints): every pipe end
// at a point takes the colour of the point's highest value.
inline constexpr const char* kColourOfPointsText = "Colour of the highest value at each point";

// "Colour Model" of the high-table window: the views draw every pipe shaded from its start's
// colour to its end's, with the legend of the bands. Off again when the window closes.
struct ColourBand {
  PipeColour colour;
  std::string text;
};
struct HighColourLegend {
  std::string title;              // the table's title
  std::string quantity, unit;     // the ranked quantity and its unit label (empty: none)
  std::string note;               // how the bands are made (relative to the largest value)
  std::string scope;              // kColourOfPointsText where a point shows its highest value
  std::vector<ColourBand> bands;  // largest first (above the limit first), the unranked colour last
  // Leaves out the bands in none of the colours (those the model's pipe ends take).
  void KeepBandsOf(const std::vector<PipeColour>& a, const std::vector<PipeColour>& b);
  // The quantity and its unit, "Total Stress (kN/m2)"; empty without a quantity.
  std::string QuantityLine() const;
};
// The colour a pipe end takes for its ranked value in a table whose largest value is `largest`:
// kOverLimitColour above the limit, else the colour of its band: five bands of equal width from
// 0 to the largest value, or to the limit when values lie above it (each band up to and with its
// upper bound), in the ramp's colour of the band's upper bound.
PipeColour BandColour(double value, double largest, double limit = 1e20);
inline bool HighColoursShown = false;
inline HighColourLegend HighColoursLegend;
// Counts the changes of the colours or of their switch (the 3D view records its solids again).
inline int HighColoursGeneration = 0;
// The legend of a table whose largest ranked value is `largest` (none when it is not above 0):
// the bands of BandColour, values above `limit` in a band of their own, the unranked colour last.
HighColourLegend MakeColourLegend(const std::string& title, double largest, const std::string& quantity = "",
                                  const std::string& unit = "", double limit = 1e20);
// Whether the views show the colours: switched on, and one colour per pipe end of the model.
bool HighColoursDrawn(std::size_t pipeCount);

class CHighTable {
 public:
  static constexpr int kPositions = 1000;
  static constexpr int kCaseFlags = 200;

  CHighTable();
  virtual ~CHighTable() = default;

  virtual bool IsAvailable() = 0;
  virtual std::string GetName() = 0;
  // The table's set-up dialog; true after OK.
  virtual bool Configure() = 0;
  virtual std::string GetTitle() { return GetName(); }
  virtual std::string GetCaseLabel() { return "Loadcases"; }
  // Scans the job's results and enters candidates by the ranking rule (Offer).
  virtual void Build() = 0;
  virtual int GetColumnCount() = 0;
  virtual void FillRow(uilib::GridModel& grid, const HighTableLocation& location, int row) = 0;
  virtual void GetColumnHeadings(std::vector<HighTableColumn>& columns) = 0;
  virtual bool NamesExtremesByQuantity() { return false; }
  virtual void GetCaseNames(std::vector<std::string>& names);
  virtual double GetLimit() { return 1e20; }

  // The ranking rule: an undefined value is dropped when `dropUndefined`; otherwise the first of
  // positions 1..N that is empty or holds a strictly smaller value takes the candidate, the rest
  // moving down one place. The position taken, or -1 when the candidate was dropped.
  int Offer(const HighTableEntry& candidate, bool dropUndefined = true);

  void Rebuild(uilib::GridModel& grid);
  void SetUpGrid(uilib::GridModel& grid);
  void MarkViews();
  void ColourPipes();
  void SetLocation(int point, int pipe);
  static bool IsUndefinedResult(double value) { return value > 1.998e27; }
  // Whether a scan takes case i: its flag; a case beyond the 200 flags is always taken (the
  // set-up dialog lists it but cannot store its tick).
  bool IsCaseScanned(int i) const { return i >= kCaseFlags || (i >= 0 && caseFlags[static_cast<std::size_t>(i)]); }
  void AddLocationColumns(std::vector<HighTableColumn>& columns);
  void AddCombinationColumn(std::vector<HighTableColumn>& columns);
  int MeasureCaseNameWidth(const std::vector<std::string>& names);
  static void SetCellText(uilib::GridModel& grid, int column, int row, const std::string& text);
  static void SetCellInt(uilib::GridModel& grid, int column, int row, int value);
  void SetCellValue(uilib::GridModel& grid, int column, int row, double value, int decimals);
  static GfxInterface& GetGfxInterface();
  // How wide a text is on the main window (the main frame installs the measure); 7 pixels a
  // character without it.
  static void SetTextMeasure(std::function<int(const std::string&)> measure);

  std::array<HighTableEntry, kPositions> entries;
  std::array<std::string, 5> unitTexts;  // length, angle, force, stress, moment
  bool rankNumbers = false;
  bool scaledXMarks = false;
  int category = 0;
  int searchField = 0;
  int entryCount = 10;
  std::array<bool, kCaseFlags> caseFlags{};
  int combinationNameWidth = -1;
  // The pipe end a scan is looking at.
  int scanBranch = -1, scanPosition = -1, scanPipeType = 0;
  bool scanAtStart = false;
  std::string scanLabel;
  bool showCombinationDetails = false;

 private:
  void RefreshUnitTexts();
};

class CHighManager;

// The high-table window: the active table's ranked entries.
class CHighTableForm : public CBaseForm {
 public:
  explicit CHighTableForm(CHighManager& manager) : manager_(manager) {}
  std::string GetTitle() override;
  void Configure() override;
  // The window's commands, and "Colour Model" (kCmdColourModel), which switches the model's
  // colours by the table on and off.
  void OnCommand(int id) override;
  void Refresh();
  void Rebuild();
  // A click on a row: an entry with a pipe becomes the current pipe and point, one without a pipe
  // moves to its point; the row is marked in either case.
  void OnRowPicked(int row);
  // Marks the first ranked row at the point with no pipe or that pipe; none when there is none.
  void MarkRow(int point, int pipe);
  int MarkedRow() const { return marked_row_; }
  // The rows from the top that hold a ranked entry (the rest of the N positions are empty).
  int FilledRows() const;

 protected:
  bool OnInitDialog() override;
  void PostNcDestroy() override;

 private:
  CHighManager& manager_;
  int marked_row_ = -1;
};

// One column of an exported grid and one cell.
struct GridExportColumn {
  std::string heading;
  double width = 0;  // inches
  int alignment = 0;  // 2 centre (flag 0), 1 left (flag 1), 0 right
};
struct GridExportCell {
  std::string text;
  int flag = 0;
};

class CHighManager {
 public:
  CHighManager();
  ~CHighManager();
  CHighManager(const CHighManager&) = delete;
  CHighManager& operator=(const CHighManager&) = delete;

  // The "Active High Table" dialog; after OK the active table is set up and shown.
  void Select();
  void SetActive(int number);
  void ShowForm();
  void CloseForm();
  bool IsFormOpen() const { return form_ != nullptr; }
  void OnFormClosed();
  std::string GetFormTitle();
  void ExportGrid(std::vector<GridExportColumn>& columns, std::vector<std::vector<GridExportCell>>& rows);
  void RebuildForm();

  int activeNumber() const { return active_; }
  void setActiveNumber(int n) { active_ = n; }
  CHighTable* activeTable() const;
  CHighTable* table(int number) const;
  const std::map<int, std::unique_ptr<CHighTable>>& tables() const { return tables_; }
  CHighTableForm* form() const { return form_.get(); }

 private:
  friend class CHighTableForm;
  int active_ = -1;
  std::map<int, std::unique_ptr<CHighTable>> tables_;
  std::unique_ptr<CHighTableForm> form_;
};

// The families' tables register by number (0 to 15); a number without a table is skipped.
using HighTableFactory = std::function<std::unique_ptr<CHighTable>()>;
void RegisterHighTable(int number, HighTableFactory factory);
// The "Active High Table" dialog: runs on the manager, true after OK (the graphical library
// installs it; without it Select does nothing).
void SetHighSelector(std::function<bool(CHighManager&)> dialog);
// How exported columns measure their headings: pixel width and pixels per inch of the grid's
// window (7 pixels a character and 96 without a window).
void SetExportMeasure(std::function<int(const std::string&)> width, std::function<double()> pixelsPerInch);
// What repaints the main window after the marks change (the main frame installs it).
void SetMainWindowRepaint(std::function<void()> repaint);
void RepaintMainWindow();

}  // namespace oxfw
