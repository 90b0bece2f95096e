#include "grid/grid_model.hpp"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "uilib/geometry.hpp"
#include "uilib/text.hpp"

namespace uilib {

namespace {

const std::string kError = "Error";

}  // namespace

bool ReadDouble(const std::string& text, double& value) {
  // No blanks around a cell's number.
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t'))
    return false;
  return ReadNumber(text, value);
}

float UnsetFloat() { return static_cast<float>(UnsetValue); }

void SplitCellCode(long code, int& row, int& column) {
  row = static_cast<int>(code / 65536);
  column = static_cast<int>(code % 65536);
}

void SplitRGB(unsigned long code, int& low, int& second, int& high) {
  low = static_cast<int>(code & 0xFF);
  second = static_cast<int>((code >> 8) & 0xFF);
  high = static_cast<int>((code >> 16) & 0xFFFF);
}

void SplitScrollCode(long code, int& position, bool& vertical) {
  position = static_cast<int>(code / 256);
  vertical = (code & 0xFF) == 1;
}

SBaseGrid::~SBaseGrid() = default;

CharAction FilterChar(int kind, bool listed, char16_t ch) {
  switch (kind) {
    case kFreeText:
    case kNumberText:
      return CharAction::Accept;
    case kUpperCaseText:
      return (ch >= u'a' && ch <= u'z') ? CharAction::Upper : CharAction::Accept;
    default:  // choices alone
      return listed ? CharAction::Accept : CharAction::Drop;
  }
}

void SortDropItems(std::vector<DropItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const DropItem& a, const DropItem& b) {
    if (a.sort_key != b.sort_key) return a.sort_key < b.sort_key;
    return a.text < b.text;  // std::string compares bytes as unsigned char
  });
}

int FindDropItem(const std::vector<DropItem>& items, std::string_view text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].text == text) return static_cast<int>(i);
  return -1;
}

int MatchDropItem(const std::vector<DropItem>& items, std::string_view typed) {
  const auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  };
  const std::string t = Trimmed(std::string(typed));
  if (t.empty()) return -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (same(Trimmed(items[i].text), t)) return static_cast<int>(i);
  int found = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string text = Trimmed(items[i].text);
    if (!same(std::string_view(text).substr(0, text.find(' ')), t)) continue;
    if (found >= 0) return -1;
    found = static_cast<int>(i);
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// Layout and counts

void GridModel::ResetLayout() {
  scale_ = TakeScaleFactor();
  descriptions_.assign(static_cast<std::size_t>(column_count_) + 1, ColumnDescription{});
  row_locks_.assign(static_cast<std::size_t>(row_count_), 0);
  row_heading_width_ = Scaled(80);
  heading_height_ = Scaled(18);
  row_height_ = Scaled(18);
  row_headings_.clear();
  for (int r = 1; r <= row_count_; ++r) row_headings_.push_back(std::to_string(r));
  cells_.assign(static_cast<std::size_t>(row_count_) * static_cast<std::size_t>(column_count_), GridCell{});
  LayoutChanged();
}

void GridModel::SetColumnCount(int count) {
  column_count_ = std::max(count, 0);
  ResetLayout();
}

void GridModel::SetRowCount(int count) {
  const int n = std::max(count, 0);
  // Until a layout exists the lists hold no rows: build them all at once. A grid emptied to no
  // rows keeps its columns and grows like any other.
  if (descriptions_.empty()) {
    row_count_ = n;
    ResetLayout();
    return;
  }
  const std::size_t rows = static_cast<std::size_t>(n);
  const std::size_t per_row = static_cast<std::size_t>(column_count_);
  row_headings_.resize(rows);  // new rows get empty headings
  row_locks_.resize(rows, 0);
  cells_.resize(rows * per_row, GridCell{});
  row_count_ = n;
  LayoutChanged();
}

void GridModel::Setup(int columns, int rows, int row_heading_width, int heading_height,
                      const std::vector<std::string>& row_headings,
                      const std::vector<ColumnDescription>& descriptions) {
  SetColumnCount(columns);
  SetRowCount(rows);
  SetRowHeadingWidth(row_heading_width);
  SetHeadingHeight(heading_height);
  std::size_t first = 0;
  if (row_heading_width > 0) {
    SetRowHeadings(row_headings);
    if (!descriptions.empty()) SetHeadingText(-1, descriptions[0].heading);
    first = 1;
  }
  // One description per column; a short list leaves the remaining columns at their defaults.
  for (std::size_t i = first; i < descriptions.size() && static_cast<int>(i - first) < column_count_; ++i) {
    const int c = static_cast<int>(i - first);
    const ColumnDescription& d = descriptions[i];
    SetHeadingText(c, d.heading);
    SetColumn(c, d.drop_down, d.kind, d.width, d.left_aligned);
  }
}

bool GridModel::SubclassDlgItem(int, QWidget*) { return false; }
void GridModel::SelectCell(int, int, bool) {}

void GridModel::SetRowHeadingWidth(int width) {
  row_heading_width_ = std::max(Scaled(width), 0);
  LayoutChanged();
}

void GridModel::SetHeadingHeight(int height) {
  heading_height_ = std::max(Scaled(height), 0);
  LayoutChanged();
}

void GridModel::SetRowHeight(int height) {
  row_height_ = std::max(Scaled(height), 1);
  LayoutChanged();
}

void GridModel::SetColumn(int column, int drop_down, int kind, int width, int left_aligned) {
  ColumnDescription& d = descriptions_.at(static_cast<std::size_t>(column + 1));
  d.drop_down = drop_down;
  d.kind = kind;
  d.width = std::max(Scaled(width), 0);
  d.left_aligned = left_aligned;
  LayoutChanged();
}

void GridModel::SetHeadingText(int column, const WideText& text) {
  descriptions_.at(static_cast<std::size_t>(column + 1)).heading = text;
  ContentChanged();
}

void GridModel::SetColumnHeading(int column, const std::string& text) { SetHeadingText(column, Utf8ToWide(text)); }

std::string GridModel::GetColumnHeading(int column) const {
  if (column < 0 || column >= column_count_ || static_cast<std::size_t>(column + 1) >= descriptions_.size())
    return kError;
  return WideToUtf8(descriptions_[static_cast<std::size_t>(column + 1)].heading);
}

void GridModel::SetRowHeading(int row, const std::string& text) {
  row_headings_.at(static_cast<std::size_t>(row)) = text;
  ContentChanged();
}

void GridModel::SetRowHeadings(const std::vector<std::string>& headings) {
  row_headings_ = headings;
  row_headings_.resize(static_cast<std::size_t>(row_count_));  // one heading per row
  ContentChanged();
}

void GridModel::SetRowLocked(int row, std::uint8_t flag) { row_locks_.at(static_cast<std::size_t>(row)) = flag; }

// ---------------------------------------------------------------------------------------------
// Cells

GridCell* GridModel::CellAt(int column, int row) {
  if (!Contains(column, row)) return nullptr;
  const std::size_t i = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * column_count_;
  return i < cells_.size() ? &cells_[i] : nullptr;
}

const GridCell* GridModel::CellAt(int column, int row) const {
  return const_cast<GridModel*>(this)->CellAt(column, row);
}

std::string GridModel::GetCellText(int column, int row) const {
  const GridCell* cell = CellAt(column, row);
  return cell ? cell->text : kError;
}

void GridModel::SetCellText(int column, int row, const std::string& text, bool update_editor) {
  GridCell* cell = CellAt(column, row);
  if (!cell) return;
  cell->text = text;
  if (update_editor) UpdateEditorText(column, row, text);
  ContentChanged();
}

Colour GridModel::GetCellTextColour(int column, int row) const {
  const GridCell* cell = CellAt(column, row);
  return cell ? cell->text_colour : GridColour::OutsideText;
}

Colour GridModel::GetCellBackColour(int column, int row) const {
  const GridCell* cell = CellAt(column, row);
  return cell ? cell->back_colour : GridColour::OutsideBack;
}

void GridModel::SetCellColours(int column, int row, Colour text, Colour back) {
  GridCell* cell = CellAt(column, row);
  if (!cell) return;
  cell->text_colour = text;
  cell->back_colour = back;
  ContentChanged();
}

bool GridModel::GetCellDouble(int column, int row, double& value) const {
  value = UnsetValue;
  const std::string text = Trimmed(GetCellText(column, row));
  if (text.empty()) return false;
  return ReadDouble(text, value);
}

bool GridModel::GetCellFloat(int column, int row, float& value) const {
  value = UnsetFloat();
  const std::string text = Trimmed(GetCellText(column, row));
  double v = 0.0;
  if (text.empty() || !ReadDouble(text, v) || std::fabs(v) > FLT_MAX) return false;
  value = static_cast<float>(v);
  return true;
}

bool GridModel::GetCellInt(int column, int row, int& value) const {
  value = -1;
  const std::string text = Trimmed(GetCellText(column, row));
  int v = 0;
  if (text.empty() || !ReadWholeNumber(text, v)) return false;
  value = v;
  return true;
}

std::string GridModel::GetDisplayText(int column, int row, Colour&) const { return GetCellText(column, row); }

bool GridModel::IsRowEmpty(int row) const {
  for (int c = 0; c < column_count_; ++c)
    if (!GetCellText(c, row).empty()) return false;
  return true;
}

void GridModel::ClearRow(int row) { ClearCells(0, column_count_ - 1, row, row); }

void GridModel::ClearCells(int first_column, int last_column, int first_row, int last_row) {
  for (int r = first_row; r <= last_row; ++r)
    for (int c = first_column; c <= last_column; ++c) SetCellText(c, r, std::string(), true);
  ContentChanged();
}

// ---------------------------------------------------------------------------------------------
// Geometry

int GridModel::ColumnWidth(int column) const {
  if (column < 0) return row_heading_width_;
  return descriptions_.at(static_cast<std::size_t>(column + 1)).width;
}

int GridModel::ColumnStart(int column) const {
  if (column < 0) return 0;
  int x = row_heading_width_;
  for (int c = 0; c < column; ++c) x += ColumnWidth(c);
  return x;
}

GridRect GridModel::GetCellRectUnscrolled(int column, int row) const {
  const int x = ColumnStart(column);
  const int y = RowStart(row);
  return GridRect{x + 1, y + 1, x + ColumnWidth(column), y + row_height_};
}

GridRect GridModel::GetCellRect(int column, int row, int h_pos, int v_pos) const {
  GridRect r = GetCellRectUnscrolled(column, row);
  if (column >= 0) {
    r.left -= h_pos;
    r.right -= h_pos;
  }
  if (row >= 0) {
    r.top -= v_pos;
    r.bottom -= v_pos;
  }
  return r;
}

bool GridModel::HitTest(int x, int y, int h_pos, int v_pos, int& column, int& row) const {
  for (int c = 0; c < column_count_; ++c)
    for (int r = 0; r < row_count_; ++r)
      if (GetCellRect(c, r, h_pos, v_pos).Contains(x, y)) {
        column = c;
        row = r;
        return true;
      }
  column = -1;
  row = -1;
  return false;
}

int GridModel::TotalWidth() const { return ColumnStart(column_count_) + 1; }

int GridModel::RowsHeight(int n) const {
  return n <= 0 ? heading_height_ + 1 : heading_height_ + n * row_height_ + 1;
}

int GridModel::VerticalScrollMax(int client_height) const {
  const int content = ContentHeight();
  return content > client_height ? content - client_height + 1 : 0;
}

int GridModel::HorizontalScrollMax(int client_width) const {
  return std::max(0, TotalWidth() - row_heading_width_ - client_width);
}

bool GridModel::NextCell(int& column, int& row) const {
  if (column >= column_count_ - 1 && row >= row_count_ - 1) return false;
  if (column < column_count_ - 1) {
    ++column;
  } else {
    column = 0;
    ++row;
  }
  return true;
}

bool GridModel::PreviousCell(int& column, int& row) const {
  if (column <= 0 && row <= 0) return false;
  if (column > 0) {
    --column;
  } else {
    column = column_count_ - 1;
    --row;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Clipboard text

std::string GridModel::RowHeadingOrEmpty(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= row_headings_.size()) return std::string();
  return row_headings_[static_cast<std::size_t>(row)];
}

WideText GridModel::HeadingOf(int column) const {
  const std::size_t i = static_cast<std::size_t>(column + 1);
  return i < descriptions_.size() ? descriptions_[i].heading : WideText();
}

std::string GridModel::GetRangeText(bool use_commas, int first_column, int last_column, int first_row,
                                    int last_row) const {
  const char16_t sep = use_commas ? u',' : u'\t';
  WideText out;
  if (first_column == -1 && last_column == -1 && first_row == -1 && last_row == -1) {
    first_column = row_heading_width_ > 0 ? -1 : 0;
    last_column = column_count_ - 1;
    first_row = 0;
    last_row = row_count_ - 1;
    if (heading_height_ >= 1) {
      for (int c = first_column; c <= last_column; ++c) {
        if (c > first_column) out.push_back(sep);
        WideText h = HeadingOf(c);
        std::replace(h.begin(), h.end(), u'\n', u' ');
        out += h;
      }
      out += u"\r\n";
    }
  }
  for (int r = first_row; r <= last_row; ++r) {
    if (r > first_row) out += u"\r\n";
    for (int c = first_column; c <= last_column; ++c) {
      if (c > first_column) out.push_back(sep);
      if (c == -1) {
        out += Utf8ToWide(r >= 0 && r < row_count_ ? RowHeadingOrEmpty(r) : kError);
      } else {
        Colour colour = GetCellTextColour(c, r);
        out += Utf8ToWide(GetDisplayText(c, r, colour));
      }
    }
  }
  return WideToUtf8(out);
}

std::string GridModel::PasteText(std::string_view text) {
  std::string refused;
  int column = 0, row = 0;
  if (highlighted_column_ >= 0) {
    column = highlighted_column_;
    row = highlighted_row_;
  }
  const std::vector<std::string> lines = SplitText(text, '\n');
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string line = lines[k];
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = SplitText(line, '\t');
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const long long c = static_cast<long long>(column) + static_cast<long long>(i);
      const long long r = static_cast<long long>(row) + static_cast<long long>(k);
      if (c >= column_count_ || r >= row_count_) continue;  // beyond the grid: dropped
      double v = 0.0;
      const std::string field = Trimmed(fields[i]);
      if (descriptions_[static_cast<std::size_t>(c) + 1].kind == kNumberText && !field.empty() && !ReadNumber(field, v)) {
        if (refused.empty()) refused = fields[i];
        continue;
      }
      SetCellText(static_cast<int>(c), static_cast<int>(r), fields[i], true);
    }
  }
  ContentChanged();
  return refused;
}

}  // namespace uilib
