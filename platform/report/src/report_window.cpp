#include "report/report_window.hpp"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>
#include <vector>
#include <QVBoxLayout>

#include "plat/ui_services.hpp"

namespace rep {

void LayOutReport(QTextDocument& text, const Document& doc) {
  QTextOption option = text.defaultTextOption();
  option.setWrapMode(QTextOption::WordWrap);
  text.setDefaultTextOption(option);
  text.setHtml(QString::fromStdString(ToHtml(doc)));
}

namespace {

constexpr double kUnitsPerInch = 96;  // the text document's length unit
// Text units at a page's end that a row cannot use (the page's margin, a table's last border).
constexpr double kPageEndSlack = 8;
// Height in inches of a printed page's line with its number.
constexpr double kPageNumberLine = 0.3;

// The text document's tables that stand for the document's table blocks, in order (the header
// table first, when the document has a header), each with the row that begins its block's rows
// (1 when the table starts with its row of column widths).
struct LaidOutTable {
  QTextTable* table = nullptr;
  const Block* block = nullptr;
  int firstRow = 0;
};

std::vector<LaidOutTable> TablesOf(QTextDocument& text, const Document& doc) {
  std::vector<QTextTable*> tables;
  for (QTextFrame* f : text.rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(f)) tables.push_back(t);
  std::vector<const Block*> blocks;
  for (const Block& b : doc.blocks)
    if (b.kind == Block::Kind::Table && !b.rows.empty()) blocks.push_back(&b);
  std::vector<LaidOutTable> out;
  const std::size_t skip = tables.size() > blocks.size() ? tables.size() - blocks.size() : 0;  // the header
  for (std::size_t k = 0; k < blocks.size() && skip + k < tables.size(); ++k) {
    QTextTable* t = tables[skip + k];
    const int extra = t->rows() - static_cast<int>(blocks[k]->rows.size());
    if (extra < 0) continue;  // not the table of that block
    out.push_back({t, blocks[k], extra});
  }
  return out;
}

// The top and bottom of a table row in the laid-out text.
double RowTop(QTextDocument& text, QTextTable* t, int row) {
  return text.documentLayout()->blockBoundingRect(t->cellAt(row, 0).firstCursorPosition().block()).top();
}
double RowBottom(QTextDocument& text, QTextTable* t, int row) {
  double bottom = 0;
  for (int c = 0; c < t->columns(); ++c) {
    const QTextTableCell cell = t->cellAt(row, c);
    if (cell.row() != row) continue;
    bottom = std::max(bottom, text.documentLayout()->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
  }
  return bottom;
}

// The report laid out on pages `width` by `height` text units, each table's heading rows heading
// every page it runs onto.
void LayOutPages(QTextDocument& text, const Document& doc, double width, double height) {
  LayOutReport(text, doc);
  text.setTextWidth(width);
  text.setPageSize(QSizeF(width, height));
  for (LaidOutTable& t : TablesOf(text, doc)) {
    const std::size_t h = HeadingRows(*t.block);
    if (h == 0) continue;
    QTextTableFormat f = t.table->format();
    f.setHeaderRowCount(t.firstRow + static_cast<int>(h));
    t.table->setFormat(f);
  }
}

// The first group of rows that a page end cuts but that fits on a page below its headings: the
// index of its table block and the row before which the page ends instead (0: before the table,
// so that no headings stand alone at a page end). False when there is none.
bool FirstCutGroup(QTextDocument& text, const Document& doc, double pageHeight, std::size_t& blockIndex,
                   std::size_t& cutRow) {
  const auto page = [pageHeight](double y) { return static_cast<long>(std::floor(y / pageHeight)); };
  for (const LaidOutTable& t : TablesOf(text, doc)) {
    const Block& b = *t.block;
    const std::size_t h = HeadingRows(b);
    const double headings =
        h == 0 ? 0.0 : RowBottom(text, t.table, t.firstRow + static_cast<int>(h) - 1) - RowTop(text, t.table, 0);
    for (std::size_t i = h; i < b.rows.size(); ++i) {
      if (!StartsGroup(b, i)) continue;
      std::size_t last = i;
      while (last + 1 < b.rows.size() && !StartsGroup(b, last + 1)) ++last;
      const int first = t.firstRow + static_cast<int>(i), end = t.firstRow + static_cast<int>(last);
      const double top = RowTop(text, t.table, first), bottom = RowBottom(text, t.table, end);
      // The page's bottom margin and the table's last border take a few units more.
      if (page(top) == page(bottom + kPageEndSlack) || bottom - top > pageHeight - headings - 2 * kPageEndSlack)
        continue;
      const std::size_t cut = i == h ? 0 : i;
      // A table that begins its page already has nowhere better to go.
      if (cut == 0 && page(RowTop(text, t.table, 0) - 8) != page(RowTop(text, t.table, 0))) continue;
      blockIndex = static_cast<std::size_t>(t.block - doc.blocks.data());
      cutRow = cut;
      return true;
    }
  }
  return false;
}

}  // namespace

Document PaginateReport(const Document& doc, double width, double pageHeight) {
  Document pages = doc;
  // One page end a turn, laid out afresh each time; never more turns than rows.
  std::size_t rows = 0;
  for (const Block& b : doc.blocks) rows += b.rows.size();
  for (std::size_t turn = 0; turn <= rows; ++turn) {
    QTextDocument text;
    LayOutPages(text, pages, width, pageHeight);
    std::size_t k = 0, cut = 0;
    if (!FirstCutGroup(text, pages, pageHeight, k, cut)) break;
    Block pageEnd;
    pageEnd.kind = Block::Kind::Break;
    if (cut == 0) {
      pages.blocks.insert(pages.blocks.begin() + static_cast<std::ptrdiff_t>(k), pageEnd);
      continue;
    }
    // The table goes on, under its headings, on the next page.
    Block rest = pages.blocks[k];
    const std::size_t h = HeadingRows(rest);
    rest.rows.erase(rest.rows.begin() + static_cast<std::ptrdiff_t>(h), rest.rows.begin() + static_cast<std::ptrdiff_t>(cut));
    pages.blocks[k].rows.resize(cut);
    pages.blocks.insert(pages.blocks.begin() + static_cast<std::ptrdiff_t>(k) + 1, {pageEnd, rest});
  }
  return pages;
}

void PrintReport(const Document& doc, QPrinter& printer) {
  // A4 (or the printer's paper) with half-inch margins; upright when the report fits across,
  // on its side when it does not, and drawn smaller when it is wider than that too.
  QTextDocument text;
  LayOutReport(text, doc);
  printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
  printer.setPageOrientation(QPageLayout::Portrait);
  const auto bodyWidth = [&printer] {
    return printer.pageLayout().paintRect(QPageLayout::Inch).width() * kUnitsPerInch;
  };
  text.setTextWidth(bodyWidth());
  // The widest table with its cell padding, or what the laid-out text needs when a word widens
  // it (the header's table fills the width it is given, so it widens nothing).
  const double needed = std::max(WidestTable(doc) * kUnitsPerInch + 16, text.idealWidth());
  if (needed > bodyWidth() + 0.5) printer.setPageOrientation(QPageLayout::Landscape);
  const QRectF body = printer.pageLayout().paintRect(QPageLayout::Inch);
  const double width = std::max(body.width() * kUnitsPerInch, needed);
  const double scale = body.width() * kUnitsPerInch / width;  // 1, or less for a report too wide
  // The page's last line, under the report, holds its number.
  const double height = (body.height() - kPageNumberLine) * kUnitsPerInch / scale;
  QTextDocument pages;
  LayOutPages(pages, PaginateReport(doc, width, height), width, height);
  QPainter painter;
  if (!painter.begin(&printer)) return;
  const double toDevice = printer.resolution() / kUnitsPerInch * scale;
  QFont numberFont("Arial");
  numberFont.setPointSizeF(9);
  const QRectF numberLine(0, (body.height() - kPageNumberLine) * printer.resolution(),
                          body.width() * printer.resolution(), kPageNumberLine * printer.resolution());
  for (int page = 0; page < pages.pageCount(); ++page) {
    if (page > 0) printer.newPage();
    painter.save();
    painter.scale(toDevice, toDevice);
    painter.translate(0, -page * height);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, page * height, width, height);
    painter.setClipRect(context.clip);
    pages.documentLayout()->draw(&painter, context);
    painter.restore();
    painter.save();
    painter.setFont(QFont(numberFont, &printer));
    painter.setPen(Qt::black);
    painter.drawText(numberLine, Qt::AlignHCenter | Qt::AlignBottom,
                     QString("Page %1 of %2").arg(page + 1).arg(pages.pageCount()));
    painter.restore();
  }
  painter.end();
}

void PrepareReportPrinter(QPrinter& printer, const Document& doc) {
  printer.setDocName(QString::fromStdString(ReportTitle(doc)));
  // Printing to a PDF file proposes the report's name in the job's folder.
  ProposePdfFile(printer, ReportPath(doc, ".pdf"));
}

void ProposePdfFile(QPrinter& printer, const std::string& path) {
  const QString chosen = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
  printer.setOutputFileName(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
  if (!chosen.isEmpty()) printer.setPrinterName(chosen);
}

bool PrintReportToPdf(const Document& doc, const std::string& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setPageSize(QPageSize(QPageSize::A4));
  PrintReport(doc, printer);
  const QFileInfo info(QString::fromStdString(path));
  return info.exists() && info.size() > 0;
}

ReportWindow::ReportWindow(Document doc, QWidget* parent) : QWidget(parent, Qt::Window), doc_(std::move(doc)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(ReportTitle(doc_)));
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton("Print", this);
  auto* save = new QPushButton("Save", this);
  buttons->addWidget(print);
  buttons->addWidget(save);
  buttons->addStretch();
  layout->addLayout(buttons);
  view_ = new QTextBrowser(this);
  LayOutReport(*view_->document(), doc_);
  // The view's own cursor moved along with the text laid out: the report opens at its top.
  view_->moveCursor(QTextCursor::Start);
  layout->addWidget(view_);
  // 800 x 900 where the screen's work area holds it, else as much of it as the area holds (room
  // left for the frame's borders and title bar).
  QSize size(800, 900);
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    size = size.boundedTo(QSize(std::max(area.width() - 16, 200), std::max(area.height() - 40, 200)));
    move(area.topLeft());
  }
  resize(size);
  connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
}

bool ReportWindow::SaveTo(const std::string& path) {
  const bool pdf = QFileInfo(QString::fromStdString(path)).suffix().compare("pdf", Qt::CaseInsensitive) == 0;
  const bool ok = pdf ? PrintReportToPdf(doc_, path) : SaveHtml(doc_, path);
  if (!ok) plat::Ui().MessageBox(this, "The report could not be saved to " + path, "Save Report", plat::MB_ICONERROR);
  return ok;
}

void ReportWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void ReportWindow::OnPrint() {
  QPrinter printer(QPrinter::HighResolution);
  PrepareReportPrinter(printer, doc_);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintReport(doc_, printer);
}

void ReportWindow::OnSave() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.title = "Save Report";
  req.filter = "HTML files (*.htm)|*.htm|PDF files (*.pdf)|*.pdf|";
  req.default_ext = "htm";
  req.initial_name = ReportPath(doc_, ".htm");
  req.overwrite_prompt = true;
  if (const auto path = plat::Ui().ChooseFile(this, req)) SaveTo(*path);
}

void WindowBackend::Show(Document doc) {
  auto* w = new ReportWindow(std::move(doc));
  last_window_ = w;
  w->show();
}

}  // namespace rep
