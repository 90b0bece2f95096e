/*
 * Builds and serves the grid that code compliance dialogs edit, and moves its contents to and from
 * a record. LayoutGrid sizes columns and headings; the grid's signals then ask OnDropList for
 * choices and report edits to OnCellChanged. The Read functions turn cell text into field values,
 * and the Fail functions show a refusal, select the cell and return false, so a row check can end
 * with their result. Loadcases are fetched at construction and serve both the drop lists and the
 * name checks. StoreImage writes the finished record and closes the dialog.
 */
#include "codedlg/code_dlg.hpp"

#include "codedlg/b31_records.hpp"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "editops/editops.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace codedlg {

// Works back from each grid to its label: the section's layouts are searched for the one holding
// the grid, that layout is located in the section's QGridLayout, and the label is taken from
// column 0 of the same row. An id without a control, or a row without a label there, is passed
// over.
void AlignGridsWithLabels(uilib::CTableDialog& dlg, std::initializer_list<int> grids) {
  for (int id : grids) {
    QWidget* grid = dlg.Control(id);
    QWidget* section = grid ? grid->parentWidget() : nullptr;
    if (!section) continue;
    for (QLayout* cell : section->findChildren<QLayout*>()) {
      if (cell->indexOf(grid) < 0) continue;
      cell->setAlignment(grid, Qt::AlignLeft | Qt::AlignTop);
      // The label of the grid's row: the widget in the first column of the section's layout.
      auto* rows = qobject_cast<QGridLayout*>(section->layout());
      // The test of rows sits in the loop condition, so a section whose layout is not a
      // QGridLayout runs no pass.
      for (int i = 0; rows && i < rows->count(); ++i) {
        if (rows->itemAt(i)->layout() != cell) continue;
        int row = 0, column = 0, row_span = 0, column_span = 0;
        rows->getItemPosition(i, &row, &column, &row_span, &column_span);
        QLayoutItem* first = rows->itemAtPosition(row, 0);
        QLayout* label_cell = first ? first->layout() : nullptr;
        QLabel* label = label_cell && label_cell->count() > 0 ? qobject_cast<QLabel*>(label_cell->itemAt(0)->widget()) : nullptr;
        if (!label) continue;
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_cell->setAlignment(label, Qt::AlignLeft | Qt::AlignTop);
      }
    }
  }
}

using uilib::Colour;
using uilib::Rgb;

// The difference is relative, so an unset value that picked up rounding on the way still counts as
// unset: off by one part in ten million gives 1e-7, under the limit, while x = 0 gives 1 and
// counts as given.
bool IsNotGiven(double x) {
  const double u = vormdoc::UnsetValue;
  return std::fabs((x - u) / u) < 1e-6;
}

std::string NumberText(double x) { return uilib::DoubleToString(x); }

// An unset value shows as a blank cell, and ReadReal turns the blank back into UnsetValue.
std::string RealCellText(double x) { return IsNotGiven(x) ? std::string() : NumberText(x); }

// Numbers start at 1, so 0 and below show as blank; ReadDynamic reads a blank as 0.
std::string DynamicCellText(int n) { return n < 1 ? std::string() : std::to_string(n); }

// ---- SCodeGrid

SCodeGrid::SCodeGrid() : loadcases_(editops::GetLoadcases()) {}

SCodeGrid::~SCodeGrid() = default;

void SCodeGrid::SetLoadcaseColumn(int column, bool flag) {
  if (column >= 0 && column < kColumns) loadcase_column_[column] = flag;
}

bool SCodeGrid::IsLoadcaseColumn(int column) const {
  return column >= 0 && column < kColumns && loadcase_column_[column];
}

// Text in a loadcase column is coloured by the modulus mode of the loadcase it names. A name that
// matches none, or a mode outside 0 to 2, stays black.
void SCodeGrid::SetCellText(int column, int row, const std::string& text) {
  if (IsLoadcaseColumn(column)) {
    Colour colour = Rgb(0, 0, 0);
    for (const auto& lc : loadcases_) {
      if (lc.name.str() != text) continue;
      switch (lc.modulus_mode) {
        case 0: colour = Rgb(0, 140, 0); break;
        case 1: colour = Rgb(255, 0, 0); break;
        case 2: colour = Rgb(0, 0, 0); break;
        default: break;
      }
    }
    SetCellColours(column, row, colour, Rgb(255, 255, 255));
  }
  // The fourth argument picks another overload, so this is not a recursive call.
  SetCellText(column, row, text, true);
}

// ---- CCodeDlg

CCodeDlg::CCodeDlg(const uilib::DialogTemplate& t, QWidget* parent)
    : CVormDialog(t, parent),
      design_code_(editops::GetDesignCode()),
      design_code_year_(editops::GetDesignCodeYear()),
      loadcases_(editops::GetLoadcases()),
      dynamics_type_(editops::IsDynamicsAnalysis() ? editops::GetDynamicsAnalysisType() : 0),
      grid_(new SCodeGrid) {
  grid_->setParent(this);  // owned by the dialog also when the template has no grid 1101
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [this](int column, int row, int, std::vector<uilib::DropItem>* items) {
                     if (items) OnDropList(column, row, *items);
                   });
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this,
                   [this](int, int column, int row) { OnCellChanged(column, row); });
  QObject::connect(grid_, &uilib::SGrid::rowClicked, this, [this](int row) { OnRowHeadingClick(row); });
}

CCodeDlg::~CCodeDlg() = default;

bool CCodeDlg::OnInitDialog() {
  // The grid is attached before the base class initialises the dialog. A template without this
  // control leaves the grid hidden rather than floating over the dialog.
  if (!grid_->SubclassDlgItem(kGrid, this)) grid_->hide();
  CVormDialog::OnInitDialog();
  return true;
}

void CCodeDlg::AddLoadcasesOfType(std::vector<uilib::DropItem>& list, int type) const {
  for (std::size_t i = 0; i < loadcases_.size(); ++i) {
    const auto& lc = loadcases_[i];
    // Type 8 as a request takes every loadcase, and a request for type 1 also takes those of type
    // 7. The item's number is the index in loadcases_, not a position in the filtered list.
    if (lc.type == type || type == 8 || (type == 1 && lc.type == 7))
      list.push_back({lc.name.str(), lc.DisplayColour(), static_cast<int>(i)});
  }
}

// Names used in other rows of the column are left out. The row being edited is not counted as
// taken, so its present choice stays on offer. Unlike AddLoadcasesOfType, a request for type 1
// does not bring in type 7.
void CCodeDlg::AddLoadcasesOfTypeNotInColumn(std::vector<uilib::DropItem>& list, int type, const SCodeGrid& grid,
                                             int column, int row) const {
  std::vector<std::string> taken;
  for (int r = 0; r < grid.GetRowCount(); ++r)
    if (r != row) taken.push_back(grid.GetCellText(column, r));
  for (std::size_t i = 0; i < loadcases_.size(); ++i) {
    const auto& lc = loadcases_[i];
    if (lc.type != type && type != 8) continue;
    if (std::find(taken.begin(), taken.end(), lc.name.str()) != taken.end()) continue;
    list.push_back({lc.name.str(), lc.DisplayColour(), static_cast<int>(i)});
  }
}

void CCodeDlg::AddDynamicCases(std::vector<uilib::DropItem>& list) const {
  std::vector<int> numbers;
  // Type 1 numbers cases and combinations in one run: 3 cases and 2 combinations give 1 to 5. Type
  // 2 uses the numbers the cases carry, which need not be in order, hence the sort below. Type 0,
  // no dynamics analysis, leaves the list empty.
  switch (dynamics_type_) {
    case 1: {
      const int n = static_cast<int>(editops::GetSrsCases().size() + editops::GetSrsCombinations().size());
      for (int i = 1; i <= n; ++i) numbers.push_back(i);
      break;
    }
    case 2:
      for (const auto& c : editops::GetMrsCases()) numbers.push_back(c.number);
      break;
    case 3:
      numbers.push_back(1);
      break;
    default:
      break;
  }
  std::sort(numbers.begin(), numbers.end());
  for (int n : numbers) list.push_back({std::to_string(n), Rgb(0, 0, 0), n});
}

bool CCodeDlg::IsKnownLoadcaseName(const std::string& text) const {
  // A blank cell means no loadcase and must pass, or unused cells would be refused.
  if (text.empty()) return true;
  for (const auto& lc : loadcases_)
    if (lc.name.str() == text) return true;
  return false;
}

std::string CCodeDlg::UnknownLoadcaseText(const std::string& text) { return text + " is not a valid loadcase name."; }

bool CCodeDlg::IsValidLoadcaseName(const std::string& text) {
  if (IsKnownLoadcaseName(text)) return true;
  ShowMessage(UnknownLoadcaseText(text));
  return false;
}

long CCodeDlg::OnRowHeadingClick(int row) {
  // 6 is the Yes answer; any other leaves the row alone.
  if (uilib::AskYesNo("Delete the entire row?", this, "Delete row") == 6 && grid_->Contains(0, row))
    grid_->ClearRow(row);
  return 0;
}

namespace {

// The words of the text in lines that fit `width` pixels of the grid's font.
std::string WrappedHeading(const std::string& text, int width, const QFontMetrics& m) {
  std::string out, line;
  std::istringstream words(text);
  for (std::string w; words >> w;) {
    const std::string longer = line.empty() ? w : line + " " + w;
    // The 6 pixels match what HeadingWordWidth adds, so a column sized by it fits its longest
    // word. A width of 60 leaves 54 for text. The first word of a line is taken whatever its
    // width, so no empty line arises.
    if (!line.empty() && m.horizontalAdvance(QString::fromStdString(longer)) > width - 6) {
      out += (out.empty() ? "" : "\n") + line;
      line = w;
    } else {
      line = longer;
    }
  }
  // The loop writes a line only when the next word overflows it, so the last one is still pending
  // here.
  if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
  return out;
}

// The width a heading needs so that none of its words is cut: the widest word and the grid's
// margins (2 pixels of cell border and 2 of text inset on each side).
int HeadingWordWidth(const std::string& text, const QFontMetrics& m) {
  int widest = 0;
  std::istringstream words(text);
  for (std::string w; words >> w;) widest = std::max(widest, m.horizontalAdvance(QString::fromStdString(w)));
  // A blank heading asks for nothing, and the column keeps its own width.
  return widest == 0 ? 0 : widest + 6;
}

}  // namespace

void CCodeDlg::LayoutGrid(int rows, const std::vector<CodeColumn>& columns, const std::vector<std::string>& headings,
                          int row_heading_width, bool numbered) {
  grid_->SetColumnCount(static_cast<int>(columns.size()));
  grid_->SetRowCount(rows);
  if (numbered) {
    std::vector<std::string> numbers;
    for (int i = 0; i < rows; ++i) numbers.push_back(std::to_string(i + 1));
    grid_->SetRowHeadings(numbers);
  }
  const QFontMetrics m(grid_->CellFont());
  // Entry 0 of headings belongs to the row headings, at column -1, so column c reads entry c + 1.
  // A list that is too short gives blank headings.
  const auto heading = [&](int c) {
    const std::size_t i = static_cast<std::size_t>(c + 1);
    return i < headings.size() ? headings[i] : std::string();
  };
  // A column is at least as wide as the longest word of its heading, so that no word is cut.
  std::vector<int> widths;
  for (std::size_t c = 0; c < columns.size(); ++c)
    widths.push_back(std::max(columns[c].width, HeadingWordWidth(heading(static_cast<int>(c)), m)));
  row_heading_width = std::max(row_heading_width, HeadingWordWidth(heading(-1), m));
  grid_->SetRowHeadingWidth(row_heading_width);
  int lines = 0;
  for (int c = -1; c < static_cast<int>(columns.size()) && !headings.empty(); ++c) {
    const std::string wrapped =
        WrappedHeading(heading(c), c < 0 ? row_heading_width : widths[static_cast<std::size_t>(c)], m);
    // Every heading shares one height, set by the tallest: two lines give 2 * 15 + 4 = 34 pixels.
    // With no headings the loop is skipped, lines stays 0 and the heading row gets no height.
    lines = std::max(lines, static_cast<int>(std::count(wrapped.begin(), wrapped.end(), '\n')) + 1);
    if (c < 0)
      grid_->SetHeadingText(-1, uilib::Utf8ToWide(wrapped));
    else
      grid_->SetColumnHeading(c, wrapped);
  }
  grid_->SetHeadingHeight(lines == 0 ? 0 : lines * 15 + 4);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const CodeColumn& col = columns[c];
    grid_->SetColumn(static_cast<int>(c), col.drop_down ? 1 : 0, col.kind, widths[c], 0);
    if (col.loadcase) grid_->SetLoadcaseColumn(static_cast<int>(c), true);
  }
  grid_->FitWindow();
}

// The caller's image sets the number of bytes requested, so it must already have the record's
// size.
std::vector<char> CCodeDlg::LoadImage(std::vector<char> image) const {
  editops::GetComplianceBlock(image.data(), image.size());
  return image;
}

void CCodeDlg::StoreImage(const std::vector<char>& image) {
  // The undo step comes before the write, so that it can hold the block as it was.
  vormdoc::PushUndo("edit code compliance");
  editops::SetComplianceBlock(image.data(), image.size());
  EndDialog(uilib::kIdOk);
}

std::string CCodeDlg::CellText(int column, int row) const { return grid_->GetCellText(column, row); }

// On refusal the message has been shown and the field keeps its old value. A blank cell is
// accepted and clears the field.
bool CCodeDlg::ReadLoadcase(int column, int row, vormdoc::CText<12>& field) {
  const std::string text = CellText(column, row);
  // The refusal names the row and the column, as the row checks do.
  if (!IsKnownLoadcaseName(text)) return FailText(UnknownLoadcaseText(text), column, row);
  field.assign(text);
  return true;
}

int CCodeDlg::ReadDynamic(int column, int row) const {
  const std::string text = CellText(column, row);
  // Text without leading digits gives 0, and "12a" gives 12.
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

double CCodeDlg::ReadReal(int column, int row) const {
  const std::string text = CellText(column, row);
  return text.empty() ? vormdoc::UnsetValue : uilib::TextToDouble(text.c_str());
}

void CCodeDlg::SelectGridCell(int column, int row) { grid_->SelectCell(column, row, false); }

bool CCodeDlg::Fail(int message, int column, int row) {
  return FailText(vormshell::MessageCatalogue(message), column, row);
}

bool CCodeDlg::Fail(const RowFault& fault, int row) {
  // Message number 0 means that the fault brings its own text.
  return fault.message != 0 ? Fail(fault.message, fault.column, row) : FailText(fault.text, fault.column, row);
}

// A refusal names the row and the column it concerns.
bool CCodeDlg::FailText(const std::string& text, int column, int row) {
  std::string heading = Grid().GetColumnHeading(column);
  // LayoutGrid wraps headings with line breaks, which would split the message. Row 2 under a
  // heading wrapped as "Stress" and "Scale" reads "Row 3, Stress Scale: ...".
  for (char& c : heading)
    if (c == '\n') c = ' ';
  ShowMessage("Row " + std::to_string(row + 1) + (heading.empty() ? "" : ", " + heading) + ": " + text);
  SelectGridCell(column, row);
  return false;
}

}  // namespace codedlg
