// Data model of the spreadsheet grid: cells, headings, column descriptions, row locks, layout
// sizes and the rules that read, copy and paste cell texts. It holds no window: the widget
// (grid/sgrid.hpp) derives from it, shows it and answers its hooks.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uilib/text.hpp"

class QWidget;  // dialogs pass their window through the interface; the model never uses it

namespace uilib {

// Colours as 0x00BBGGRR values (the layout the grid's owners use for cell colours).
using Colour = std::uint32_t;
constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

// The desktop colours the grid draws with: the classic light scheme, fixed so that a grid looks
// the same on every desktop theme.
namespace SysColour {
inline constexpr Colour Window = Rgb(255, 255, 255);
inline constexpr Colour WindowText = Rgb(0, 0, 0);
inline constexpr Colour GrayText = Rgb(109, 109, 109);
inline constexpr Colour BtnShadow = Rgb(160, 160, 160);
inline constexpr Colour BtnFace = Rgb(240, 240, 240);
}  // namespace SysColour

// Colours of the grid's own drawing.
namespace GridColour {
inline constexpr Colour LightLine = Rgb(180, 180, 180);
inline constexpr Colour DarkLine = Rgb(80, 80, 80);
inline constexpr Colour Heading = Rgb(0, 51, 153);
inline constexpr Colour MarkedRow = Rgb(80, 255, 80);
inline constexpr Colour HighlightBack = Rgb(0, 0, 100);
inline constexpr Colour OutsideText = Rgb(255, 0, 0);     // text colour read outside the grid
inline constexpr Colour OutsideBack = Rgb(255, 0, 255);   // background read outside the grid
}  // namespace GridColour

// Message numbers of the grid's notifications; the widget's signals carry the same meaning.
enum GridMessage : int {
  kGridSetTextFromList = 32794,
  kGridDropButton = 32795,  // command id of the drop-down button
  kGridDropListRequest = 32796,
  kGridCellChanged = 32797,
  kGridScrolled = 32798,
  kGridRowClicked = 32799,
  kGridCellSelected = 32800,
  kGridEditorKeyUp = 32801,
  kGridRightButtonUp = 32802,
};
inline constexpr int kInplaceEditId = 1234;

// What a column's cells accept from the keyboard.
enum ColumnKind : int { kFreeText = 0, kNumberText = 1, kUpperCaseText = 2, kChoiceOnly = 3 };
// Kind 3 and any other than 0 to 2: the cells take their list's choices alone.
inline bool TakesChoicesOnly(int kind) { return kind != kFreeText && kind != kNumberText && kind != kUpperCaseText; }

struct ColumnDescription {
  WideText heading;       // "\n" separates heading lines
  int drop_down = 0;      // 1: the cells have a drop-down button and list
  int kind = kFreeText;   // ColumnKind
  int width = 80;         // pixels (scaled when set through the interface)
  int left_aligned = 0;   // non-zero: text from the left edge; 0: from the right edge
};

struct GridCell {
  std::string text;
  Colour text_colour = SysColour::WindowText;
  Colour back_colour = SysColour::Window;
};

// A rectangle in client pixels; a point is inside when left <= x < right and top <= y < bottom.
struct GridRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const GridRect&) const = default;
};

// One choice of a drop-down list, as the grid's owner supplies it.
struct DropItem {
  std::string text;
  Colour colour = SysColour::WindowText;
  int sort_key = 0;
};

// The float form of the not-given number (bit pattern 0xBEA69872).
float UnsetFloat();

// Unpackers of the notification codes: cell code 65536 x row + column; drop-list code
// column + 256 x row + 65536 x control id (also splits a colour into red, green, blue);
// scroll code 256 x position + 1 (vertical) or + 0 (horizontal).
void SplitCellCode(long code, int& row, int& column);
void SplitRGB(unsigned long code, int& low, int& second, int& high);
void SplitScrollCode(long code, int& position, bool& vertical);
// The whole text as one finite number (no blanks around it); false, the value unchanged, else.
bool ReadDouble(const std::string& text, double& value);

// The grid's data interface, through which owners read and write the grid.
class SBaseGrid {
 public:
  virtual ~SBaseGrid();
  virtual void Setup(int columns, int rows, int row_heading_width, int heading_height,
                     const std::vector<std::string>& row_headings,
                     const std::vector<ColumnDescription>& descriptions) = 0;
  virtual bool SubclassDlgItem(int control_id, QWidget* parent) = 0;
  // Numbers: false for an empty cell and for text that is not a number of the type; the output
  // is then the not-given value (-1, UnsetFloat(), UnsetValue).
  virtual bool GetCellInt(int column, int row, int& value) const = 0;
  virtual bool GetCellFloat(int column, int row, float& value) const = 0;
  virtual bool GetCellDouble(int column, int row, double& value) const = 0;
  virtual Colour GetCellTextColour(int column, int row) const = 0;
  virtual Colour GetCellBackColour(int column, int row) const = 0;
  virtual int GetCurrentRow() const = 0;
  virtual int GetCurrentColumn() const = 0;
  virtual int GetRowCount() const = 0;
  virtual int GetColumnCount() const = 0;
  virtual std::string GetCellText(int column, int row) const = 0;
  virtual std::string GetColumnHeading(int column) const = 0;
  virtual void SetColumnCount(int count) = 0;
  virtual void SetRowCount(int count) = 0;
  virtual void SetCellText(int column, int row, const std::string& text, bool update_editor) = 0;
  virtual void SetCellColours(int column, int row, Colour text, Colour back) = 0;
  virtual void SetColumnHeading(int column, const std::string& text) = 0;
  virtual void SetRowHeading(int row, const std::string& text) = 0;
  virtual void SetRowHeadings(const std::vector<std::string>& headings) = 0;
  virtual void SetRowHeadingWidth(int width) = 0;
  virtual void SetHeadingHeight(int height) = 0;
  virtual void SetRowHeight(int height) = 0;
  virtual void SetRowLocked(int row, std::uint8_t flag) = 0;
  virtual void SelectCell(int column, int row, bool quiet) = 0;
  virtual void SetHeadingTips(bool on) = 0;
  virtual void SetColumn(int column, int drop_down, int kind, int width, int left_aligned) = 0;
  virtual void FitWindow() = 0;
};

// What the in-place editor does with a typed character.
enum class CharAction { Accept, Refuse /* with a warning beep */, Drop /* silently */, Upper };
// By the column's kind; `listed` tells whether the cell has a drop-down list. Free text and
// number cells take every character: a number cell's text is judged whole when it is stored
// (ReadNumber), as a choice cell's typed text is against its list; a choice cell without a list
// takes none.
CharAction FilterChar(int kind, bool listed, char16_t ch);

// Sorts by sort key, then by text in byte order.
void SortDropItems(std::vector<DropItem>& items);
// Index of the first item whose text equals the given one byte for byte, else -1.
int FindDropItem(const std::vector<DropItem>& items, std::string_view text);
// The item a text typed into a choice cell names: the one of that text (letters of either case,
// blanks around it aside), else the only one whose first word it is ("1.15" for "1.15 (<10%
// /24h)"); -1 for none.
int MatchDropItem(const std::vector<DropItem>& items, std::string_view typed);

class GridModel : public SBaseGrid {
 public:
  GridModel() = default;

  // --- the data interface
  void Setup(int columns, int rows, int row_heading_width, int heading_height,
             const std::vector<std::string>& row_headings,
             const std::vector<ColumnDescription>& descriptions) override;
  bool SubclassDlgItem(int control_id, QWidget* parent) override;  // the model alone: false
  bool GetCellInt(int column, int row, int& value) const override;
  bool GetCellFloat(int column, int row, float& value) const override;
  bool GetCellDouble(int column, int row, double& value) const override;
  Colour GetCellTextColour(int column, int row) const override;
  Colour GetCellBackColour(int column, int row) const override;
  int GetCurrentRow() const override { return -1; }
  int GetCurrentColumn() const override { return -1; }
  int GetRowCount() const override { return row_count_; }
  int GetColumnCount() const override { return column_count_; }
  std::string GetCellText(int column, int row) const override;
  std::string GetColumnHeading(int column) const override;
  void SetColumnCount(int count) override;
  void SetRowCount(int count) override;
  void SetCellText(int column, int row, const std::string& text, bool update_editor) override;
  void SetCellColours(int column, int row, Colour text, Colour back) override;
  void SetColumnHeading(int column, const std::string& text) override;
  void SetRowHeading(int row, const std::string& text) override;
  void SetRowHeadings(const std::vector<std::string>& headings) override;
  void SetRowHeadingWidth(int width) override;
  void SetHeadingHeight(int height) override;
  void SetRowHeight(int height) override;
  void SetRowLocked(int row, std::uint8_t flag) override;
  void SelectCell(int column, int row, bool quiet) override;  // the model alone: nothing
  void SetHeadingTips(bool on) override { heading_tips_ = on; }
  void SetColumn(int column, int drop_down, int kind, int width, int left_aligned) override;
  void FitWindow() override {}

  // Column -1 names the row-heading column.
  virtual void SetHeadingText(int column, const WideText& text);
  // The text a cell is shown and copied with; the colour comes in as the cell's text colour and
  // may be changed. Grids of the programs redefine it.
  virtual std::string GetDisplayText(int column, int row, Colour& colour) const;

  // Rebuilds descriptions, locks, sizes, row headings ("1".."n") and cells from the counts.
  void ResetLayout();
  double ScaleFactor() const { return scale_; }

  // --- column descriptions (column -1: the row-heading column)
  const ColumnDescription& Description(int column) const { return descriptions_.at(column + 1); }
  void SetColumnDropDown(int column, int value) { descriptions_.at(column + 1).drop_down = value; }
  void SetColumnKind(int column, int value) { descriptions_.at(column + 1).kind = value; }
  void SetColumnWidth(int column, int width) { descriptions_.at(column + 1).width = Scaled(width); }
  void SetColumnLeftAligned(int column, int value) { descriptions_.at(column + 1).left_aligned = value; }
  int GetColumnWidth(int column) const { return descriptions_.at(column + 1).width; }
  int GetColumnLeftAligned(int column) const { return descriptions_.at(column + 1).left_aligned; }

  // --- rows
  const std::string& RowHeading(int row) const { return row_headings_.at(static_cast<std::size_t>(row)); }
  bool IsRowLocked(int row) const { return row_locks_.at(static_cast<std::size_t>(row)) != 0; }
  bool IsRowEmpty(int row) const;
  void ClearRow(int row);
  void ClearCells(int first_column, int last_column, int first_row, int last_row);
  void ClearRange(const GridRect& r) { ClearCells(r.left, r.right, r.top, r.bottom); }
  bool Contains(int column, int row) const {
    return column >= 0 && column < column_count_ && row >= 0 && row < row_count_;
  }

  // --- flags and selection state
  void SetReadOnly(bool on) { read_only_ = on; }
  bool IsReadOnly() const { return read_only_; }
  void SetWhiteHeadings(bool on) { white_headings_ = on; }
  void SetHeadingAlignment(bool columns_right, bool rows_right) {
    column_headings_right_ = columns_right;
    row_headings_right_ = rows_right;
  }
  void SetMarkedRowDisplay(bool on) { marked_row_display_ = on; }
  void SetHighlightMode(bool on) { highlight_ = on; }
  bool HighlightMode() const { return highlight_; }
  void SetHighlightedCell(int column, int row) {
    highlighted_column_ = column;
    highlighted_row_ = row;
  }
  int HighlightedColumn() const { return highlighted_column_; }
  int HighlightedRow() const { return highlighted_row_; }
  int MarkedRow() const { return marked_row_; }
  void SetBackgroundColour(Colour c) { background_ = c; }
  Colour BackgroundColour() const { return background_; }

  // --- geometry in client pixels (stored, scaled sizes)
  int GetRowHeadingWidth() const { return row_heading_width_; }
  int GetHeadingHeight() const { return heading_height_; }
  int GetRowHeight(int /*row*/ = 0) const { return row_height_; }
  Colour GetHeadingBackColour() const { return white_headings_ ? Rgb(255, 255, 255) : SysColour::Window; }
  int ColumnStart(int column) const;  // column -1: 0
  int ColumnWidth(int column) const;  // column -1: the row-heading width
  int RowStart(int row) const { return heading_height_ + row * row_height_; }
  GridRect GetCellRectUnscrolled(int column, int row) const;
  // Moved by the scroll positions (horizontally only for column >= 0, vertically for row >= 0).
  GridRect GetCellRect(int column, int row, int h_pos, int v_pos) const;
  bool HitTest(int x, int y, int h_pos, int v_pos, int& column, int& row) const;
  int TotalWidth() const;
  int RowsHeight(int n) const;
  int TotalHeight() const { return RowsHeight(row_count_); }
  int ContentHeight() const { return heading_height_ + row_count_ * row_height_; }
  // Largest scroll positions for a client area of the given size.
  int VerticalScrollMax(int client_height) const;
  int HorizontalScrollMax(int client_width) const;

  // --- clipboard text
  // Inclusive bounds; column -1 is the row heading; all four -1: the whole grid with its heading line.
  std::string GetRangeText(bool use_commas, int first_column, int last_column, int first_row,
                           int last_row) const;
  std::string GetRectText(const GridRect& r) const { return GetRangeText(false, r.left, r.right, r.top, r.bottom); }
  std::string GetGridText(bool use_commas) const { return GetRangeText(use_commas, -1, -1, -1, -1); }
  // Lines at "\n", fields at TAB, written from the highlighted cell on (else from cell 0, 0). A
  // field that is no number keeps a number column's cell as it was; the first such field is
  // returned (empty when every field was taken).
  std::string PasteText(std::string_view text);

  // --- moving between cells; false when the move leaves the grid
  bool NextCell(int& column, int& row) const;
  bool PreviousCell(int& column, int& row) const;

 protected:
  // Hooks for the window: the scale factor of the parent, the layout or the contents changed,
  // the current cell's text was set with the update-editor flag.
  virtual double TakeScaleFactor() const { return 1.0; }
  virtual void LayoutChanged() {}
  virtual void ContentChanged() {}
  virtual void UpdateEditorText(int /*column*/, int /*row*/, const std::string& /*text*/) {}

  int Scaled(int v) const { return static_cast<int>(v * scale_); }
  GridCell* CellAt(int column, int row);
  const GridCell* CellAt(int column, int row) const;
  std::string RowHeadingOrEmpty(int row) const;
  WideText HeadingOf(int column) const;

  int row_count_ = 20;
  int column_count_ = 6;
  int marked_row_ = -1;
  int highlighted_column_ = -1;
  int highlighted_row_ = -1;
  bool vertical_bar_ = true;
  bool horizontal_bar_ = false;
  bool column_headings_right_ = false;
  bool row_headings_right_ = false;
  bool heading_tips_ = true;
  bool read_only_ = false;
  bool white_headings_ = false;
  bool marked_row_display_ = false;
  bool highlight_ = false;
  std::vector<ColumnDescription> descriptions_;  // entry 0: the row-heading column
  int row_heading_width_ = 0;
  int heading_height_ = 0;
  int row_height_ = 18;
  double scale_ = 1.0;
  Colour background_ = SysColour::Window;
  std::vector<std::string> row_headings_;
  std::vector<GridCell> cells_;                // cell (c, r) at c + r x column count
  std::vector<std::uint8_t> row_locks_;
};

}  // namespace uilib
