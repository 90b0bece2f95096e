#include "printing.hpp"

#include <QFontMetrics>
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
#include "settings.hpp"
#include "uilib/text.hpp"

namespace browser {

namespace {

PrintDialogHook& Hook() {
  static PrintDialogHook hook;
  return hook;
}

double Scale(const BrowserSettings& s) { return s.scaleFactor > 0 ? s.scaleFactor / 100.0 : 1.0; }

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
    printer = own.get();
  }
  const QFont font = PrinterFont(s, *printer);
  const QFontMetrics fm(font, printer);
  const QRectF mm = printer->pageLayout().paintRect(QPageLayout::Millimeter);
  const int avg = std::max(1, fm.averageCharWidth());
  m.charsPerLine = static_cast<int>(static_cast<int>(mm.width() / 25.4) * printer->logicalDpiX() / avg);
  const int row = s.rowDisplacement + fm.leading() + fm.height();
  m.linesPerPage = row > 0 ? static_cast<int>(mm.height() / Scale(s) / 25.4 * printer->logicalDpiY() / row) : 1;
  if (s.topMargin != 0) m.linesPerPage -= s.topMargin;
  if (s.rowDisplacement != 0 && fm.leading() + fm.height() > 0 &&
      s.rowDisplacement % (fm.leading() + fm.height()) != 0)
    m.linesPerPage -= 1;
  m.linesPerPage = std::max(1, m.linesPerPage);
  m.charsPerLine = std::max(1, m.charsPerLine);
  return m;
}

void DrawSheet(QPainter& p, QPrinter& printer, ListingFile& file, const BrowserSettings& s,
               const std::vector<std::int32_t>& index, std::size_t sheet, bool eofLine) {
  if (sheet + 1 >= index.size()) return;
  p.save();
  p.scale(1.0, Scale(s));
  const QFont font = PrinterFont(s, printer);
  p.setFont(font);
  const QFontMetrics fm(font, &printer);
  const int h = fm.height() + s.rowDisplacement + fm.leading();
  const int x = s.leftMargin * fm.averageCharWidth();
  int y = s.topMargin * h;
  p.setPen(Qt::black);
  for (std::int32_t i = index[sheet]; i < index[sheet + 1]; ++i) {
    y += h;
    p.drawText(x, y, LineText(file, i));
  }
  if (eofLine) {
    const int width = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    p.drawLine(0, y + 2 * h, width, y + 2 * h);
    const QString eof = QStringLiteral("EOF");
    const QRect box(width / 2, y + h - fm.ascent(), fm.horizontalAdvance(eof), fm.height());
    p.fillRect(box, Qt::black);
    p.setPen(Qt::white);
    p.drawText(width / 2, y + h, eof);
  }
  p.restore();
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
  if (index.size() < 2) return 0;
  QPainter p;
  if (!p.begin(&printer)) return 0;
  const std::size_t sheets = index.size() - 1;
  for (std::size_t k = 0; k < sheets; ++k) {
    if (k > 0) printer.newPage();
    const bool eof = s.printEOF != 0 && includesLast && !preview && k + 1 == sheets;
    DrawSheet(p, printer, file, s, index, k, eof);
  }
  p.end();
  return static_cast<int>(sheets);
}

}  // namespace

int PrintListing(QWidget* parent, ListingFile& file, const BrowserSettings& s, bool direct) {
  if (file.pageStarts.size() < 2) return 0;
  QPrinter printer(QPrinter::HighResolution);
  const int E = static_cast<int>(file.pageStarts.size());
  PrintChoice choice{false, 1, E};
  if (!direct && !RunPrintDialog(printer, parent, E, choice)) return 0;
  const bool includesLast = choice.range ? choice.to == E : true;
  const int first = choice.range ? choice.from : 1;
  const int last = choice.range ? choice.to - 1 : E - 1;
  return PrintSheets(printer, file, s, first, last, includesLast, false);
}

void PreviewListing(QWidget* parent, ListingFile& file, const BrowserSettings& s) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dlg(&printer, parent);
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [&](QPrinter* pr) {
    PrintSheets(*pr, file, s, 1, static_cast<int>(file.pageStarts.size()) - 1, true, true);
  });
  dlg.exec();
}

}  // namespace browser
