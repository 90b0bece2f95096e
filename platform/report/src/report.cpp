#include "report/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace rep {

Backend::~Backend() = default;

std::string SafeFileName(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) ? '_' : c;
  }
  for (std::size_t p; (p = out.find("..")) != std::string::npos;) out.replace(p, 2, "_");
  const auto first = out.find_first_not_of(". ");
  out = first == std::string::npos ? std::string() : out.substr(first);
  return out.empty() ? "report" : out;
}

// ---------------------------------------------------------------------------------------------
// DocumentBackend

void DocumentBackend::SetHeader(const std::string& title, const std::string& subtitle,
                                const std::string& label1, const std::string& value1,
                                const std::string& label2, const std::string& value2,
                                const std::string& label3, const std::string& value3) {
  doc_.header = {title, subtitle, label1, value1, label2, value2, label3, value3};
}

void DocumentBackend::SetFileName(const std::string& name) {
  // The reports pass the job's path without extension, a blank and the title: the folder part
  // says where the file goes, the rest is its name.
  const std::size_t slash = name.find_last_of('/');
  doc_.folder = slash == std::string::npos ? std::string() : name.substr(0, slash == 0 ? 1 : slash);
  doc_.file_name = SafeFileName(slash == std::string::npos ? name : name.substr(slash + 1));
}

std::string ReportPath(const Document& doc, const std::string& extension) {
  const std::string name = (doc.file_name.empty() ? std::string("report") : doc.file_name) + extension;
  if (doc.folder.empty()) return name;
  return doc.folder.back() == '/' ? doc.folder + name : doc.folder + "/" + name;
}

std::string ReportTitle(const Document& doc) {
  std::string title;
  for (const Block& b : doc.blocks)
    if (b.kind == Block::Kind::Paragraph && b.text.find_first_not_of(' ') != std::string::npos) {
      title = b.text;
      break;
    }
  const std::string job = doc.header.size() > 3 ? doc.header[3] : std::string();
  std::string out = title.empty() ? doc.file_name : job.empty() ? title : job + " " + title;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

void DocumentBackend::RAddText(const std::string& text) {
  Block b;
  b.kind = Block::Kind::Paragraph;
  b.text = text;
  b.font = text_font_;
  doc_.blocks.push_back(std::move(b));
}

Block& DocumentBackend::OpenTable() {
  if (!table_open_) {
    Block b;
    b.kind = Block::Kind::Table;
    doc_.blocks.push_back(std::move(b));
    table_open_ = true;
  }
  return doc_.blocks.back();
}

void DocumentBackend::RAddCell(const std::string& text) {
  OpenTable();
  Cell c = cell_;
  c.text = text;
  row_.cells.push_back(std::move(c));
}

void DocumentBackend::RNextRow(std::int32_t style) {
  Block& t = OpenTable();
  row_.style = style;
  t.rows.push_back(std::move(row_));
  row_ = Row{};
}

void DocumentBackend::RAddTable() {
  if (!row_.cells.empty()) RNextRow(0);
  table_open_ = false;
}

void DocumentBackend::RAddBreak() {
  RAddTable();
  Block b;
  b.kind = Block::Kind::Break;
  doc_.blocks.push_back(std::move(b));
}

void DocumentBackend::Display() {
  RAddTable();
  Document done = std::move(doc_);
  // The next report starts from the library's defaults, not from the fonts this one ended with.
  doc_ = Document{};
  cell_ = Cell{};
  text_font_ = Font{};
  table_open_ = false;
  row_ = Row{};
  Show(std::move(done));
}

// ---------------------------------------------------------------------------------------------
// TraceBackend

namespace {
std::string Num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

void TraceBackend::SetHeader(const std::string& title, const std::string& subtitle,
                             const std::string& label1, const std::string& value1,
                             const std::string& label2, const std::string& value2,
                             const std::string& label3, const std::string& value3) {
  Add("SetHeader", title + "|" + subtitle + "|" + label1 + "|" + value1 + "|" + label2 + "|" + value2 +
                       "|" + label3 + "|" + value3);
}
void TraceBackend::SetFileName(const std::string& name) { Add("SetFileName", name); }
void TraceBackend::RAddText(const std::string& text) { Add("RAddText", text); }
void TraceBackend::RAddTable() { Add("RAddTable", ""); }
void TraceBackend::RNextRow(std::int32_t style) { Add("RNextRow", Num(style)); }
void TraceBackend::RAddCell(const std::string& text) { Add("RAddCell", text); }
void TraceBackend::TblCellWidth(double v) { Add("TblCellWidth", Num(v)); }
void TraceBackend::TblCellHeight(double v) { Add("TblCellHeight", Num(v)); }
void TraceBackend::TblCellJust(std::int32_t v) { Add("TblCellJust", Num(v)); }
void TraceBackend::TxtFontName(const std::string& v) { Add("TxtFontName", v); }
void TraceBackend::TxtFontSize(std::int32_t v) { Add("TxtFontSize", Num(v)); }
void TraceBackend::TxtFontBold(std::int32_t v) { Add("TxtFontBold", Num(v)); }
void TraceBackend::TxtFontItal(std::int32_t v) { Add("TxtFontItal", Num(v)); }
void TraceBackend::TxtFontUndl(std::int32_t v) { Add("TxtFontUndl", Num(v)); }
void TraceBackend::TblFontName(const std::string& v) { Add("TblFontName", v); }
void TraceBackend::TblFontSize(std::int32_t v) { Add("TblFontSize", Num(v)); }
void TraceBackend::TblFontBold(std::int32_t v) { Add("TblFontBold", Num(v)); }
void TraceBackend::TblFontItal(std::int32_t v) { Add("TblFontItal", Num(v)); }
void TraceBackend::TblFontUndl(std::int32_t v) { Add("TblFontUndl", Num(v)); }
void TraceBackend::RAddBreak() { Add("RAddBreak", ""); }
void TraceBackend::Display() { Add("Display", ""); }

// ---------------------------------------------------------------------------------------------
// HTML

namespace {

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FontStyle(const Font& f) {
  std::ostringstream s;
  s << "font-family:'" << Escape(f.name) << "'; font-size:" << f.size << "pt;";
  if (f.bold) s << " font-weight:bold;";
  if (f.italic) s << " font-style:italic;";
  if (f.underline) s << " text-decoration:underline;";
  return s.str();
}

const char* Align(std::int32_t j) {
  switch (j) {
    case kRight: return "right";
    case kCentre: return "center";
    default: return "left";
  }
}

}  // namespace

namespace {

bool BlankText(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool BlankRow(const Row& r) {
  return std::all_of(r.cells.begin(), r.cells.end(), [](const Cell& c) { return BlankText(c.text); });
}

bool BoldRow(const Row& r) {
  bool any = false;
  for (const Cell& c : r.cells) {
    if (BlankText(c.text)) continue;
    if (!c.font.bold) return false;
    any = true;
  }
  return any;
}

}  // namespace

std::size_t HeadingRows(const Block& table) {
  std::size_t headings = 0;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (BoldRow(table.rows[i]))
      headings = i + 1;
    else if (!BlankRow(table.rows[i]))
      break;
  }
  return headings < table.rows.size() ? headings : 0;
}

bool StartsGroup(const Block& table, std::size_t i) {
  const std::size_t h = HeadingRows(table);
  if (i < h || i >= table.rows.size()) return false;
  if (i == h) return true;
  const Row& r = table.rows[i];
  return !r.cells.empty() && !BlankText(r.cells[0].text);
}

double TableWidth(const Block& table) {
  double widest = 0;
  for (const Row& r : table.rows) {
    double w = 0;
    for (const Cell& c : r.cells) w += std::max(0.0, c.width);
    widest = std::max(widest, w);
  }
  return widest;
}

double WidestTable(const Document& doc) {
  double widest = 0;
  for (const Block& b : doc.blocks)
    if (b.kind == Block::Kind::Table) widest = std::max(widest, TableWidth(b));
  return widest;
}

namespace {

// Cell edges in thousandths of an inch, so that sums of the same widths meet exactly.
long Edge(double inches) { return std::lround(inches * 1000.0); }
int Pixels(long thousandths) { return static_cast<int>((thousandths * 96 + 500) / 1000); }

// One table of the report: every row's cells stand at their own positions from the left edge,
// so the grid has a column between each two neighbouring cell edges of any row, and each cell
// spans the columns between its own edges.
void TableHtml(std::ostringstream& h, const Block& b, bool newPage) {
  std::vector<long> edges{0};
  for (const Row& r : b.rows) {
    long x = 0;
    for (const Cell& c : r.cells) {
      x += Edge(std::max(0.0, c.width));
      edges.push_back(x);
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  const std::size_t columns = edges.size() - 1;
  const auto column = [&](long x) {
    return static_cast<std::size_t>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
  };
  // A column that no cell fills alone gets its width from a first row of empty cells.
  std::vector<bool> alone(columns, false);
  for (const Row& r : b.rows) {
    long x = 0;
    for (const Cell& c : r.cells) {
      const long next = x + Edge(std::max(0.0, c.width));
      const std::size_t a = column(x), z = column(next);
      if (z == a + 1) alone[a] = true;
      x = next;
    }
  }
  h << "<table cellspacing=\"0\" cellpadding=\"1\" width=\"" << Pixels(edges.back())
    << "\" style=\"border-collapse:collapse;" << (newPage ? " page-break-before:always;" : "") << "\">\n";
  if (std::find(alone.begin(), alone.end(), false) != alone.end()) {
    h << "<tr style=\"font-size:1pt;\">";
    for (std::size_t k = 0; k < columns; ++k)
      h << "<td width=\"" << Pixels(edges[k + 1] - edges[k]) << "\" style=\"padding:0; font-size:1pt;\"></td>";
    h << "</tr>\n";
  }
  for (const Row& r : b.rows) {
    h << "<tr>";
    long x = 0;
    for (const Cell& c : r.cells) {
      const long next = x + Edge(std::max(0.0, c.width));
      const std::size_t a = column(x), z = column(next);
      x = next;
      if (z == a) continue;  // a cell without width takes no place
      h << "<td align=\"" << Align(c.justification) << "\"";
      if (z > a + 1) h << " colspan=\"" << (z - a) << "\"";
      h << " width=\"" << Pixels(edges[z] - edges[a]) << "\" style=\"height:" << c.height
        << "in; " << FontStyle(c.font);
      if (r.style == kBorderedRow) h << " border-bottom:1px solid black;";
      h << "\">" << Escape(c.text) << "</td>";
    }
    h << "</tr>\n";
  }
  h << "</table>\n";
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string ToHtml(const Document& doc) {
  std::ostringstream h;
  h << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>"
    << Escape(doc.header.empty() ? doc.file_name : doc.header[0]) << "</title>\n</head><body>\n";
  if (doc.header.size() == 8) {
    h << "<table class=\"header\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">\n"
      << "<tr><td colspan=\"2\" style=\"font-weight:bold;\">" << Escape(doc.header[0]) << "</td></tr>\n";
    if (!doc.header[1].empty())
      h << "<tr><td colspan=\"2\">" << Escape(doc.header[1]) << "</td></tr>\n";
    for (int i = 2; i < 8; i += 2)
      h << "<tr><td>" << Escape(doc.header[i]) << "</td><td>" << Escape(doc.header[i + 1]) << "</td></tr>\n";
    h << "</table>\n<hr>\n";
  }
  for (std::size_t k = 0; k < doc.blocks.size(); ++k) {
    const Block& b = doc.blocks[k];
    const bool tableFollows = k + 1 < doc.blocks.size() && doc.blocks[k + 1].kind == Block::Kind::Table;
    const bool afterBreak = k > 0 && doc.blocks[k - 1].kind == Block::Kind::Break;
    switch (b.kind) {
      case Block::Kind::Paragraph: {
        // A paragraph of blanks keeps its height but shows no underline.
        Font font = b.font;
        if (Blank(b.text)) font.underline = false;
        h << "<p style=\"" << FontStyle(font) << " white-space:pre-wrap;\">" << Escape(b.text) << "</p>\n";
        break;
      }
      case Block::Kind::Break:
        // A table after the break starts the page itself: an empty block between two tables
        // would not end the page.
        if (!tableFollows) h << "<div style=\"page-break-after:always;\"></div>\n";
        break;
      case Block::Kind::Table:
        TableHtml(h, b, afterBreak);
        break;
    }
  }
  h << "</body></html>\n";
  return h.str();
}

bool SaveHtml(const Document& doc, const std::string& path) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << ToHtml(doc);
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The current back end

namespace {
std::unique_ptr<Backend>& Installed() {
  static std::unique_ptr<Backend> b = std::make_unique<DocumentBackend>();
  return b;
}
}  // namespace

Backend& CurrentBackend() { return *Installed(); }

std::unique_ptr<Backend> SetReportBackend(std::unique_ptr<Backend> backend) {
  auto previous = std::move(Installed());
  Installed() = backend ? std::move(backend) : std::make_unique<DocumentBackend>();
  return previous;
}

}  // namespace rep
