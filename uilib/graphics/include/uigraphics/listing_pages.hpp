// Printed pages of a listing. A listing page (between form feeds) can hold more lines than fit
// on a sheet, so printing works in printed pages: runs of at most L lines of one listing page.
// The plan is the mapping index: the first listing line of each printed page in printing order,
// then the line after the last printed line.
#pragma once
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QFontMetrics;
class QPainter;
class QPrinter;

namespace uilib {

// The print dialog's page fields.
struct ListingPrintRange {
  int from_page = 1;   // F
  int to_page = 1;     // T: printing stops before this listing page (T = max prints to the end)
  int min_page = 1;
  int max_page = 1;
  bool page_numbers = false;  // the range choice "page numbers" (or selection); else all pages
};

struct ListingPrintPlan {
  std::vector<std::int32_t> mapping;  // one entry per printed page, then the closing entry
  bool print_to_end = false;
  int PageCount() const { return mapping.empty() ? 0 : static_cast<int>(mapping.size()) - 1; }
};

// How many printed pages a listing page of e lines takes at L lines a page.
enum class ListingPageCount {
  kRunsPlusOne,  // e / L + 1: a page of a multiple of L lines ends in a printed page without lines
  kRoundedUp,    // e / L rounded up, at least one: only an empty listing page gives an empty sheet
};

// The failure reason PlanListingPages gives when the mapping index cannot be held in memory.
inline constexpr char kListingPlanNoMemory[] = "Unable to allocate memory for Mapping Index.";

// Before the print dialog: page limits 1 to N (N = page index entries, one more than the
// listing's pages) and the range preset to all of them.
void BeginListingPrint(const std::vector<std::int32_t>& page_index, ListingPrintRange& range);

// After the print dialog: turns the chosen listing pages into printed pages of at most
// `lines_per_page` lines, fills the plan and writes the printed page numbers back into the range
// (F to F + C - 1). False, with the reason in *error and the plan emptied, when the lines per
// page are below 1, the page index is not ascending or the plan cannot be held in memory
// (kListingPlanNoMemory).
bool PlanListingPages(const std::vector<std::int32_t>& page_index, int lines_per_page,
                      ListingPrintRange& range, ListingPrintPlan& plan, std::string* error = nullptr,
                      ListingPageCount count = ListingPageCount::kRunsPlusOne);

// How listing lines are laid out on a sheet. The defaults print from the top left corner of the
// printable area at the font's own line height.
struct ListingSheetLayout {
  double vertical_scale = 1.0;  // vertical logical units are this many device pixels
  int extra_line_spacing = 0;   // added to the font's line height, in vertical logical units
  int left_margin = 0;          // characters (average width) left empty before each line
  int top_margin = 0;           // lines left empty above the first line
};

// Listing lines that fit on one page of the printer in the font: the printable height over the
// line height (character height, external leading and the extra spacing) in the scaled units,
// less the top margin, and less one more when the extra spacing is not a whole number of font
// line heights. Not kept at 1 or above: a result below 1 means that no line fits.
int ListingLinesPerPage(QPrinter& printer, const QFont& font, const ListingSheetLayout& layout = {});

// Gives the text of a listing line (from 0).
using ListingLineText = std::function<QString(std::int32_t line)>;
// Called on the last printed page after its lines, painter scaled and the font selected, with the
// baseline of its last line (one line height above the first line's for a page without lines).
using ListingEndMark = std::function<void(QPainter&, const QFontMetrics&, int last_baseline, int line_height)>;

// Prints the printed pages of the plan, one listing line per text line, each line's top at
// (top margin + its place on the page) line heights. False when there is nothing to print or the
// printer could not be started (reported through the UI services).
bool PrintListingPages(QPrinter& printer, const std::vector<std::string>& lines,
                       const ListingPrintPlan& plan, const QFont& font);
bool PrintListingPages(QPrinter& printer, const ListingLineText& line_text, const ListingPrintPlan& plan,
                       const QFont& font, const ListingSheetLayout& layout = {},
                       const ListingEndMark& end_mark = {});

}  // namespace uilib
