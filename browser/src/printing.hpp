// Printing of a listing: how many characters and lines fit on a sheet and the print run. The
// sheets are planned by logic.cpp's BuildPrintIndex; lines per sheet, the planning and the
// drawing of the sheets are the shared listing printing of uigraphics.
#pragma once
#include <QFont>
#include <cstdint>
#include <functional>
#include <vector>

class QPrinter;
class QWidget;

namespace browser {

class ListingFile;
struct BrowserSettings;

struct PrintMetrics {
  int charsPerLine = 140;
  int linesPerPage = 80;
};

// The printer font: the listing font at pointSize for the printer's resolution.
QFont PrinterFont(const BrowserSettings& s, const QPrinter& printer);
// Metrics on the printer given, or on the system's default printer when none is given;
// 140 characters and 80 lines without any printer.
PrintMetrics ComputePrintMetrics(const BrowserSettings& s, QPrinter* printer = nullptr);

// The page range chosen in the print dialog (listing pages from 1; to is exclusive as the
// dialog's numbering has one page more than the listing).
struct PrintChoice {
  bool range = false;
  int from = 1, to = 1;
};
// The print dialog: shows it over the parent with pages 1 .. maxPage and fills the choice;
// false when cancelled. Tests and the hidden start may install another.
using PrintDialogHook = std::function<bool(QPrinter&, QWidget* parent, int maxPage, PrintChoice&)>;
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);
bool RunPrintDialog(QPrinter& printer, QWidget* parent, int maxPage, PrintChoice& choice);

// The page setup dialog over the parent for the printer; false when cancelled. Tests install
// another.
using PageSetupHook = std::function<bool(QPrinter&, QWidget* parent)>;
PageSetupHook SetPageSetupHook(PageSetupHook hook);
// Print setup: the page setup dialog on a printer set up from the settings; a confirmed choice
// goes into the settings' orientation (the caller stores it). False when cancelled.
bool RunPrintSetup(QWidget* parent, BrowserSettings& s);
// Puts the settings' sheet orientation on the printer (printing, preview and the metrics alike).
void ApplyPageSetup(QPrinter& printer, const BrowserSettings& s);

// Prints the listing: dialog (unless direct), metrics, sheets. Returns the number of sheets
// printed (0 when cancelled or empty). topLine follows the sheet being drawn.
int PrintListing(QWidget* parent, ListingFile& file, const BrowserSettings& s, bool direct);
// The print preview window over the parent, all listing pages, never the EOF line.
void PreviewListing(QWidget* parent, ListingFile& file, const BrowserSettings& s);

}  // namespace browser
