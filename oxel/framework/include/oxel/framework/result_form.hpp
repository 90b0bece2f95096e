// Result windows: a small floating window around one read-only grid showing, for the current
// pipe end, one row per shown case and one column per shown quantity. The layout logic lives here
// over the grid model, so that families and tests need no widgets; the window itself (a dialog
// around an SGrid in the graphical build) comes from a factory that the graphical library
// installs. Without one a form gets a window of the grid model alone.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/grid_model.hpp"

namespace oxfw {

class GfxInterface;
class CResSet;

// A window rectangle in screen pixels.
struct FormRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const FormRect&) const = default;
};

// Command and message numbers of the result windows.
inline constexpr int kCmdConfigure = 32789;
inline constexpr int kCmdCopy = 32792;
inline constexpr int kCmdExit = 32793;
inline constexpr int kCmdColourModel = 32794;  // the high-table window only
// A value above its limit: white on magenta in the result windows and the high tables, the
// colour of the band of such values in the model drawn in the high table's colours.
inline constexpr int kOverLimitRed = 190, kOverLimitGreen = 0, kOverLimitBlue = 190;
inline constexpr uilib::Colour kHighlightText = uilib::Rgb(255, 255, 255);
inline constexpr uilib::Colour kHighlightBack = uilib::Rgb(kOverLimitRed, kOverLimitGreen, kOverLimitBlue);

// What a form needs of its window.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual uilib::GridModel& Grid() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The grid shows at most `rows` rows (a scroll bar beyond); the window's outer size then
  // follows the grid; its position and z-order stay.
  virtual void FitToGrid(int rows) = 0;
  // The window keeps its place; its size gives the grid the same margin left, right and below.
  virtual void FitAroundGrid() { FitToGrid(20); }
  virtual void Repaint() = 0;
  virtual FormRect GetRect() const = 0;
  // Placed at the rectangle with its size, on top of the other windows.
  virtual void Move(const FormRect& r) = 0;
  // Width in pixels of a text in the window's font.
  virtual int TextWidth(const std::string& text) const = 0;
  virtual bool PutOnClipboard(const std::string& text) = 0;
  virtual void Show() = 0;
  // The grid's marked row (-1 none).
  virtual void SetMarkedRow(int row) { (void)row; }
  // A click in the read-only grid reports its row to the form (the high-table window).
  virtual void SetRowNotification(bool on) { (void)on; }
};

// A window of the grid model alone: a rectangle, a title and text widths of 7 pixels a character.
class ModelFormWindow : public FormWindow {
 public:
  uilib::GridModel& Grid() override { return grid_; }
  void SetTitle(const std::string& title) override { title_ = title; }
  void FitToGrid(int rows) override;
  void Repaint() override {}
  FormRect GetRect() const override { return rect_; }
  void Move(const FormRect& r) override { rect_ = r; }
  int TextWidth(const std::string& text) const override { return 7 * static_cast<int>(text.size()); }
  bool PutOnClipboard(const std::string& text) override {
    clipboard_ = text;
    return true;
  }
  void Show() override {
    shown_ = true;
    ++shows_;
  }

  const std::string& title() const { return title_; }
  const std::string& clipboard() const { return clipboard_; }
  bool shown() const { return shown_; }
  // The calls of Show (each brings the window to the front).
  int shows() const { return shows_; }

 private:
  uilib::GridModel grid_;
  std::string title_, clipboard_;
  FormRect rect_{100, 100, 420, 342};
  bool shown_ = false;
  int shows_ = 0;
};

class CBaseForm;
using FormWindowFactory = std::function<std::unique_ptr<FormWindow>(CBaseForm&)>;
// The factory of the program's result windows; an empty one gives model windows.
void SetFormWindowFactory(FormWindowFactory factory);

// The base of the result windows and the high-table window: the job's unit labels, the grid's
// window, the window's commands and the printing state.
class CBaseForm {
 public:
  CBaseForm();
  virtual ~CBaseForm();
  CBaseForm(const CBaseForm&) = delete;
  CBaseForm& operator=(const CBaseForm&) = delete;

  // The caption, also printed above the grid.
  virtual std::string GetTitle() = 0;
  // Runs the window's set-up dialog and refills the window.
  virtual void Configure() = 0;

  // Creates the window (template "Results Window") and runs OnInitDialog; shows it.
  void CreateFormWindow();
  // Destroys the window; PostNcDestroy then runs (a result form is deleted there).
  void DestroyWindow();
  bool HasWindow() const { return window_ != nullptr; }
  FormWindow* Window() const { return window_.get(); }
  // The window's grid (a model grid of the form's own while it has no window).
  uilib::GridModel& Grid();
  // A column whose texts are wider than it widens to them, so that a number shows whole; the
  // window follows the grid. With `headings`, the lines of the column headings show whole too.
  void WidenColumnsToTheirTexts(bool headings = false);
  FormRect GetWindowRect() const;

  // The window's commands: "C&onfigure...", "&Copy to clipboard", "E&xit"; the close box is Exit.
  virtual void OnCommand(int id);
  // The whole grid as text: a heading line, then one line per row; tab-separated, CR LF lines.
  std::string GetGridText() const;

  // Printing, called by the result manager: the page height, then pages until none is left.
  void BeginPrint(int pageHeight) {
    page_height_ = pageHeight;
    print_row_ = 0;
  }
  bool HasMoreToPrint() const { return print_row_ >= 0; }
  void EndPrint() { print_row_ = -1; }
  int PageHeight() const { return page_height_; }
  int PrintRow() const { return print_row_; }
  void SetPrintRow(int row) { print_row_ = row; }

  static GfxInterface& GetGfxInterface();

  // The job's unit labels, in brackets: length, angle, force, stress, moment.
  std::string lengthLabel, angleLabel, forceLabel, stressLabel, momentLabel;

 protected:
  virtual bool OnInitDialog() { return true; }
  virtual void PostNcDestroy() {}

 private:
  std::unique_ptr<FormWindow> window_;
  uilib::GridModel no_window_grid_;
  int page_height_ = -1;
  int print_row_ = -1;
};

// A result type's window: which rows and columns are shown, headings, decimals, widths, limits
// and how a value is written into a cell. Families supply the pure operations.
class CResForm : public CBaseForm {
 public:
  explicit CResForm(CResSet* owner);

  void Configure() override;

  virtual void GetRowNames(std::vector<std::string>& names) = 0;
  // A line feed starts a heading's second line.
  virtual void GetColumnHeadings(std::vector<std::string>& headings) = 0;
  virtual int GetColumnCount() = 0;
  virtual int GetRowCount() = 0;
  virtual void GetColumnDecimals(std::vector<int>& decimals) = 0;
  // Writes the values of the current pipe end into the shown cells (SetCellValue).
  virtual void FillGrid() = 0;
  virtual std::string GetCornerText() { return {}; }
  virtual int GetRowHeaderWidth() { return 75; }
  virtual void GetColumnWidths(std::vector<int>& widths);
  virtual void GetColumnFlags(std::vector<int>& flags);
  // Every column starts with the limit 1e20; a family lowers the ones it highlights.
  virtual void GetColumnLimits(std::vector<double>& limits) { (void)limits; }
  virtual bool IsColumnShown(int column);
  virtual bool IsRowShown(int row);

  void BuildGrid();
  // Fills the grid afresh for the current pipe end and widens the columns to their texts.
  void Refresh();
  void ClearGrid();
  void SetCellValue(int row, int column, int columnNumber, double value);
  // The widest code combination name in the window's font, measured once.
  int ComputeRowHeaderWidth();
  int CountShownColumns();
  int CountShownRows();
  int GetHeaderHeight() { return HeaderHeight(GetCornerText()); }
  static int HeaderHeight(const std::string& corner);

  CResSet* owner() const { return owner_; }

 protected:
  bool OnInitDialog() override;
  void PostNcDestroy() override;
  void InitColumnLimits();
  void TakeCurrentPipe();

  CResSet* owner_;
  int rowHeaderWidth_ = -1;
  // The current pipe end: branch, position of the pipe in the branch, current point its start.
  int branch_ = -1, position_ = -1;
  bool atStart_ = true;
  std::vector<int> decimals_, flags_;
  std::vector<double> limits_;
};

// The window of the three statics types: twelve columns (thirteen with the time column) and the
// loadcase rows followed by the dynamic rows.
class CStaticsResForm : public CResForm {
 public:
  using CResForm::CResForm;
  virtual bool HasTimeColumn() = 0;

  int GetColumnCount() override { return HasTimeColumn() ? 13 : 12; }
  void GetColumnDecimals(std::vector<int>& decimals) override;
  void GetColumnHeadings(std::vector<std::string>& headings) override;
  std::string GetCornerText() override { return "\nLoadcase"; }
  int GetRowCount() override;
  void GetRowNames(std::vector<std::string>& names) override;
};

// While it lives, the results library's messages are held back; at its end the first of them is
// shown: one message for a whole refresh of a grid, not one per cell. Scopes may nest.
class OneMessageScope {
 public:
  OneMessageScope();
  ~OneMessageScope();
  OneMessageScope(const OneMessageScope&) = delete;
  OneMessageScope& operator=(const OneMessageScope&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Fixed notation with the given decimals (0: a whole number without a point).
std::string FormatFixed(double value, int decimals);
// Above 1.998e27: a value the results do not define.
bool IsUndefinedValue(double value);

}  // namespace oxfw
