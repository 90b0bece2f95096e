// Printed pages of a listing. A listing page (between form feeds) can hold more lines than fit
// on a sheet, so printing works in printed pages: runs of at most L lines of one listing page.
// The plan is the mapping index: the first listing line of each printed page in printing order,
// then the line after the last printed line.
#pragma once
#include <QFont>
#include <cstdint>
#include <string>
#include <vector>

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

// Before the print dialog: page limits 1 to N (N = page index entries, one more than the
// listing's pages) and the range preset to all of them.
void BeginListingPrint(const std::vector<std::int32_t>& page_index, ListingPrintRange& range);

// After the print dialog: turns the chosen listing pages into printed pages of at most
// `lines_per_page` lines, fills the plan and writes the printed page numbers back into the range
// (F to F + C - 1). False, with the reason in *error and the plan emptied, when the lines per
// page are below 1, the page index is not ascending or the plan cannot be held in memory.
bool PlanListingPages(const std::vector<std::int32_t>& page_index, int lines_per_page,
                      ListingPrintRange& range, ListingPrintPlan& plan, std::string* error = nullptr);

// Listing lines that fit on one page of the printer in the font.
int ListingLinesPerPage(QPrinter& printer, const QFont& font);

// Prints the printed pages of the plan, one listing line per text line. False when there is
// nothing to print or the printer could not be started (reported through the UI services).
bool PrintListingPages(QPrinter& printer, const std::vector<std::string>& lines,
                       const ListingPrintPlan& plan, const QFont& font);

}  // namespace uilib
