#include "printing.hpp"

#include <algorithm>

#include <QFontMetrics>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "listing_file.hpp"
#include "logic.hpp"
#include "report/report_window.hpp"
#include "settings.hpp"
#include "uigraphics/listing_pages.hpp"
#include "uilib/text.hpp"

namespace browser {

namespace {

PrintDialogHook& Hook() {
  static PrintDialogHook hook;
  return hook;
}

PageSetupHook& SetupHook() {
  static PageSetupHook hook;
  return hook;
}

// The sheet layout of the settings: vertical scale (per cent), extra line spacing and margins.
uilib::ListingSheetLayout SheetLayout(const BrowserSettings& s) {
  uilib::ListingSheetLayout layout;
  layout.vertical_scale = s.scaleFactor > 0 ? s.scaleFactor / 100.0 : 1.0;
  layout.extra_line_spacing = s.rowDisplacement;
  layout.left_margin = s.leftMargin;
  layout.top_margin = s.topMargin;
  return layout;
}

QString LineText(ListingFile& file, std::int64_t i) {
  std::string t = file.ReadLine(i);
  std::string clean;
  clean.reserve(t.size());
  for (char c : t)
    if (c != '\r' && c != '\n' && c != '\f') clean += (c == '\t' ? ' ' : c);
  const auto w = uilib::Utf8ToWide(clean);
  return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
}

}  // namespace

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook) {
  PrintDialogHook old = std::move(Hook());
  Hook() = std::move(hook);
  return old;
}

PageSetupHook SetPageSetupHook(PageSetupHook hook) {
  PageSetupHook old = std::move(SetupHook());
  SetupHook() = std::move(hook);
  return old;
}

void ApplyPageSetup(QPrinter& printer, const BrowserSettings& s) {
  printer.setPageOrientation(s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool RunPrintSetup(QWidget* parent, BrowserSettings& s) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPageSetup(printer, s);
  bool ok = false;
  if (SetupHook()) {
    ok = SetupHook()(printer, parent);
  } else {
    QPageSetupDialog dlg(&printer, parent);
    ok = dlg.exec() == QDialog::Accepted;
  }
  if (!ok) return false;
  s.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  return true;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, int maxPage, PrintChoice& choice) {
  if (Hook()) return Hook()(printer, parent, maxPage, choice);
  QPrintDialog dlg(&printer, parent);
  dlg.setMinMax(1, maxPage);
  dlg.setFromTo(1, maxPage);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dlg.exec() != QDialog::Accepted) return false;
  choice.range = printer.printRange() == QPrinter::PageRange;
  choice.from = choice.range ? printer.fromPage() : 1;
  choice.to = choice.range ? printer.toPage() : maxPage;
  return true;
}

QFont PrinterFont(const BrowserSettings& s, const QPrinter& printer) {
  QFont f(QString::fromStdString(s.listingFont.faceName));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setWeight(static_cast<QFont::Weight>(std::clamp(s.listingFont.weight / 1, 100, 900)));
  f.setItalic(s.listingFont.italic != 0);
  f.setUnderline(s.listingFont.underline != 0);
  f.setStrikeOut(s.listingFont.strikeOut != 0);
  const int px = static_cast<int>(std::lround(std::max(1, s.pointSize) * printer.logicalDpiY() / 72.0));
  f.setPixelSize(std::max(1, px));
  return f;
}

PrintMetrics ComputePrintMetrics(const BrowserSettings& s, QPrinter* given) {
  PrintMetrics m;
  std::unique_ptr<QPrinter> own;
  QPrinter* printer = given;
  if (!printer) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return m;
    own = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    ApplyPageSetup(*own, s);
    printer = own.get();
  }
  const QFont font = PrinterFont(s, *printer);
  const QFontMetrics fm(font, printer);
  const QRectF mm = printer->pageLayout().paintRect(QPageLayout::Millimeter);
  const int avg = std::max(1, fm.averageCharWidth());
  m.charsPerLine = static_cast<int>(static_cast<int>(mm.width() / 25.4) * printer->logicalDpiX() / avg);
  m.linesPerPage = std::max(1, uilib::ListingLinesPerPage(*printer, font, SheetLayout(s)));
  m.charsPerLine = std::max(1, m.charsPerLine);
  return m;
}

namespace {

// Lays out and prints the sheets of listing pages first .. last onto the printer.
int PrintSheets(QPrinter& printer, ListingFile& file, const BrowserSettings& s, int first, int last,
                bool includesLast, bool preview) {
  const PrintMetrics m = ComputePrintMetrics(s, &printer);
  std::vector<std::int32_t> index;
  try {
    index = BuildPrintIndex(file.pageStarts, first, last, m.linesPerPage);
  } catch (const std::bad_alloc&) {
    std::puts("Unable to allocate memory for Mapping Index.  Exiting ...");
    std::exit(-1);
  }
  uilib::ListingPrintPlan plan;
  plan.mapping = std::move(index);
  if (plan.PageCount() < 1) return 0;
  // The end of the listing: a rule two lines below the last line, "EOF" white on black above it.
  uilib::ListingEndMark eof;
  if (s.printEOF != 0 && includesLast && !preview)
    eof = [&printer](QPainter& p, const QFontMetrics& fm, int y, int h) {
      const int width = printer.pageLayout().paintRectPixels(printer.resolution()).width();
      p.drawLine(0, y + 2 * h, width, y + 2 * h);
      const QString text = QStringLiteral("EOF");
      p.fillRect(QRect(width / 2, y + h - fm.ascent(), fm.horizontalAdvance(text), fm.height()), Qt::black);
      p.setPen(Qt::white);
      p.drawText(width / 2, y + h, text);
    };
  const auto text = [&file](std::int32_t line) { return LineText(file, line); };
  if (!uilib::PrintListingPages(printer, text, plan, PrinterFont(s, printer), SheetLayout(s), eof)) return 0;
  return plan.PageCount();
}

}  // namespace

int PrintListing(QWidget* parent, ListingFile& file, const BrowserSettings& s, bool direct) {
  if (file.pageStarts.size() < 2) return 0;
  QPrinter printer(QPrinter::HighResolution);
  ApplyPageSetup(printer, s);
  // The dialog offers the listing's pages, 1 to N, and a range prints its first to its last page.
  const int N = file.PageCount();
  PrintChoice choice{false, 1, N};
  // Printing to a PDF file proposes the listing's own name and folder (SAMPLE.TL3.pdf).
  if (!direct && !file.FileName().empty()) rep::ProposePdfFile(printer, file.FileName() + ".pdf");
  if (!direct && !RunPrintDialog(printer, parent, N, choice)) return 0;
  const int first = choice.range ? std::clamp(choice.from, 1, N) : 1;
  const int last = choice.range ? std::clamp(choice.to, first, N) : N;
  return PrintSheets(printer, file, s, first, last, last == N, false);
}

void PreviewListing(QWidget* parent, ListingFile& file, const BrowserSettings& s) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPageSetup(printer, s);
  QPrintPreviewDialog dlg(&printer, parent);
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [&](QPrinter* pr) {
    PrintSheets(*pr, file, s, 1, static_cast<int>(file.pageStarts.size()) - 1, true, true);
  });
  dlg.exec();
}

}  // namespace browser
