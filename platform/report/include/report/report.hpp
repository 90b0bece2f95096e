// Report window layer: the calls of the report window library, collected into a document of
// paragraphs, tables and page breaks, and the back ends that consume them (a call trace for
// tests, HTML text, a window with Print and Save). The part in this header needs no Qt.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rep {

// Row style of RNextRow that draws a separator line under the row.
inline constexpr std::int32_t kBorderedRow = 102;
// Cell justification codes.
enum Justification : std::int32_t { kRight = 0, kLeft = 1, kCentre = 2 };

struct Font {
  std::string name = "Arial";
  std::int32_t size = 10;
  bool bold = false, italic = false, underline = false;
  bool operator==(const Font&) const = default;
};

struct Cell {
  std::string text;
  double width = 2.0, height = 0.25;  // inches
  std::int32_t justification = kLeft;
  Font font;
};
struct Row {
  std::vector<Cell> cells;
  std::int32_t style = 0;             // kBorderedRow or 0
};
struct Block {
  enum class Kind { Paragraph, Table, Break };
  Kind kind = Kind::Paragraph;
  std::string text;                   // paragraph
  Font font;                          // paragraph
  std::vector<Row> rows;              // table
};

struct Document {
  std::vector<std::string> header;    // title, subtitle, three label and value pairs
  std::string folder;                 // the folder part of the name given to SetFileName, or empty
  std::string file_name;              // the rest of that name, made safe: see SafeFileName
  std::vector<Block> blocks;
};

// A name from a report (the job's model name and the report's name) as a plain file name:
// path separators, ".." and control characters become "_", leading dots and blanks go; an
// empty result becomes "report".
std::string SafeFileName(const std::string& name);

// Where the report's file goes: its folder, its file name and the extension (".htm").
std::string ReportPath(const Document& doc, const std::string& extension);

// What the report is called where it is shown: the job of its header (the header's first value)
// and its title (its first paragraph that is not blank), as they stand apart from control
// characters, which become blanks; the file name when the report has no such paragraph.
std::string ReportTitle(const Document& doc);

// The report window library's calls. Texts are UTF-8.
class Backend {
 public:
  virtual ~Backend();
  virtual void SetHeader(const std::string& title, const std::string& subtitle,
                         const std::string& label1, const std::string& value1,
                         const std::string& label2, const std::string& value2,
                         const std::string& label3, const std::string& value3) = 0;
  virtual void SetFileName(const std::string& name) = 0;
  virtual void RAddText(const std::string& text) = 0;
  virtual void RAddTable() = 0;
  virtual void RNextRow(std::int32_t style) = 0;
  virtual void RAddCell(const std::string& text) = 0;
  virtual void TblCellWidth(double inches) = 0;
  virtual void TblCellHeight(double inches) = 0;
  virtual void TblCellJust(std::int32_t code) = 0;
  virtual void TxtFontName(const std::string& name) = 0;
  virtual void TxtFontSize(std::int32_t size) = 0;
  virtual void TxtFontBold(std::int32_t on) = 0;
  virtual void TxtFontItal(std::int32_t on) = 0;
  virtual void TxtFontUndl(std::int32_t on) = 0;
  virtual void TblFontName(const std::string& name) = 0;
  virtual void TblFontSize(std::int32_t size) = 0;
  virtual void TblFontBold(std::int32_t on) = 0;
  virtual void TblFontItal(std::int32_t on) = 0;
  virtual void TblFontUndl(std::int32_t on) = 0;
  virtual void RAddBreak() = 0;
  // Shows the finished report and returns at once.
  virtual void Display() = 0;
};

// Builds a Document from the calls. Cells and rows gather into the open table until RAddTable;
// a row not ended by RNextRow is ended by RAddTable. SetFileName takes a path: the part up to
// its last "/" is the document's folder, the rest its (safe) file name. Display hands the
// document to Show and starts a new one with the default fonts and cell geometry.
class DocumentBackend : public Backend {
 public:
  void SetHeader(const std::string& title, const std::string& subtitle, const std::string& label1,
                 const std::string& value1, const std::string& label2, const std::string& value2,
                 const std::string& label3, const std::string& value3) override;
  void SetFileName(const std::string& name) override;
  void RAddText(const std::string& text) override;
  void RAddTable() override;
  void RNextRow(std::int32_t style) override;
  void RAddCell(const std::string& text) override;
  void TblCellWidth(double inches) override { cell_.width = inches; }
  void TblCellHeight(double inches) override { cell_.height = inches; }
  void TblCellJust(std::int32_t code) override { cell_.justification = code; }
  void TxtFontName(const std::string& name) override { text_font_.name = name; }
  void TxtFontSize(std::int32_t size) override { text_font_.size = size; }
  void TxtFontBold(std::int32_t on) override { text_font_.bold = on != 0; }
  void TxtFontItal(std::int32_t on) override { text_font_.italic = on != 0; }
  void TxtFontUndl(std::int32_t on) override { text_font_.underline = on != 0; }
  void TblFontName(const std::string& name) override { cell_.font.name = name; }
  void TblFontSize(std::int32_t size) override { cell_.font.size = size; }
  void TblFontBold(std::int32_t on) override { cell_.font.bold = on != 0; }
  void TblFontItal(std::int32_t on) override { cell_.font.italic = on != 0; }
  void TblFontUndl(std::int32_t on) override { cell_.font.underline = on != 0; }
  void RAddBreak() override;
  void Display() override;

  // The document built since the last Display.
  const Document& document() const { return doc_; }

 protected:
  // Receives each finished document; the default keeps it as last_shown().
  virtual void Show(Document doc) { last_ = std::move(doc); }

 public:
  const Document& last_shown() const { return last_; }

 private:
  Block& OpenTable();
  Document doc_, last_;
  Cell cell_;                         // geometry and font of the next cell
  Font text_font_;
  bool table_open_ = false;
  Row row_;
};

// Records every call as one line, e.g. "RAddCell(Pipe)" or "TblCellWidth(0.5)", for tests.
class TraceBackend : public Backend {
 public:
  void SetHeader(const std::string& title, const std::string& subtitle, const std::string& label1,
                 const std::string& value1, const std::string& label2, const std::string& value2,
                 const std::string& label3, const std::string& value3) override;
  void SetFileName(const std::string& name) override;
  void RAddText(const std::string& text) override;
  void RAddTable() override;
  void RNextRow(std::int32_t style) override;
  void RAddCell(const std::string& text) override;
  void TblCellWidth(double inches) override;
  void TblCellHeight(double inches) override;
  void TblCellJust(std::int32_t code) override;
  void TxtFontName(const std::string& name) override;
  void TxtFontSize(std::int32_t size) override;
  void TxtFontBold(std::int32_t on) override;
  void TxtFontItal(std::int32_t on) override;
  void TxtFontUndl(std::int32_t on) override;
  void TblFontName(const std::string& name) override;
  void TblFontSize(std::int32_t size) override;
  void TblFontBold(std::int32_t on) override;
  void TblFontItal(std::int32_t on) override;
  void TblFontUndl(std::int32_t on) override;
  void RAddBreak() override;
  void Display() override;

  std::vector<std::string> calls;

 private:
  void Add(const std::string& name, const std::string& args) { calls.push_back(name + "(" + args + ")"); }
};

// The heading rows that a table's page repeats: its leading rows that are bold (every cell with
// text) or blank, up to the last bold one, when rows follow them; 0 without such rows.
std::size_t HeadingRows(const Block& table);
// Whether row `i` of a table starts a group of rows that stays on one page where it fits: the
// first row after the headings, and every row whose first cell has text (a label's further rows,
// and the blank row before the next label, have their first cell blank).
bool StartsGroup(const Block& table, std::size_t i);

// The width of a table in inches (its widest row), and of the widest table of the document.
double TableWidth(const Block& table);
double WidestTable(const Document& doc);

// The document as a complete HTML page (UTF-8): the header as a table at the top, paragraphs,
// page breaks, and each table on a grid of its own: every cell stands where the widths of the
// cells before it in its row put it and spans the grid columns up to its own right edge, so rows
// of different cell widths keep their own columns. Cells do not wrap; bordered rows have a line
// underneath; a paragraph of blanks shows no underline.
std::string ToHtml(const Document& doc);
// Writes ToHtml to the path through a temporary file and a rename. False when that fails.
bool SaveHtml(const Document& doc, const std::string& path);

// The back end the program's reports use. Without SetReportBackend a DocumentBackend that keeps
// what it shows; the graphical programs install the window back end (report_window.hpp).
Backend& CurrentBackend();
// Installs a back end (nullptr restores the default); returns the previous one.
std::unique_ptr<Backend> SetReportBackend(std::unique_ptr<Backend> backend);

}  // namespace rep
