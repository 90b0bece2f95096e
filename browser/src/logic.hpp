// The browser's rules that need no window: status texts, vertical scrolling, page numbers,
// soft page breaks, highlighting, the search and the jump, and cutting listing pages into
// printed sheets. The view, the main frame and the printing call these.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace browser {

class ListingFile;

// Decimal text of a whole number (no grouping, no leading zeros).
std::string NumberText(std::int64_t n);

// Scroll requests of the vertical scroll handler.
enum class VScroll { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Thumb, End, PrevPage = 998, NextPage = 999 };

// The parts of a view that the rules move.
struct ViewState {
  std::int32_t topLine = 0;
  std::int32_t pageNumber = 0;
  std::int32_t foundLine = -1;
  std::int32_t firstColumn = 0;
  std::int32_t screenLines = 1;
  std::int32_t printCharsPerLine = 140;
  std::int32_t printLinesPerPage = 80;
};

// The listing page (from 1) that holds the top line: the smallest k of 1 .. n-1 with
// top < pageStarts[k]; 0 when there is none.
std::int32_t CurrentPage(const std::vector<std::int32_t>& pageStarts, std::int32_t topLine);

// New top line for a vertical request; thumb is the track position for Thumb. The page
// number is worked out again afterwards.
void VerticalScroll(ViewState& v, VScroll req, std::int32_t lineCount,
                    const std::vector<std::int32_t>& pageStarts, std::int32_t thumb = 0);
// Largest top line: the view can scroll 3 lines past the point where the last line reaches
// the bottom, to make room for the EOF mark.
std::int32_t LargestTopLine(std::int32_t lineCount, std::int32_t screenLines);

// Horizontal requests: delta -1, +1, -5, +5, or an absolute thumb position; limited to
// 0 .. longestLine.
std::int32_t HorizontalScroll(std::int32_t firstColumn, int delta, bool absolute, std::int32_t longestLine);

// Left margin eaten first by the horizontal scroll: returns {margin, column} to draw with.
struct MarginColumn { int margin, column; };
MarginColumn EffectiveMargin(int leftMargin, int firstColumn);

// Index p (from 0) of the listing page of line i as the view estimates it from pageNumber.
int DrawPageIndex(const std::vector<std::int32_t>& pageStarts, std::int32_t pageNumber, std::int32_t line);
// A printed sheet begins at line i within listing page p (not at the page's own start).
bool IsSoftBreak(const std::vector<std::int32_t>& pageStarts, std::int32_t line, int p, int linesPerPage);

// True when the upper-cased text holds one of the highlight texts (held in upper case).
bool IsHighlighted(const std::string& text, const std::vector<std::string>& highlightTexts);

// One search pass as the find dialog asks for it. Returns true when the user agreed to go on
// from the other end (the caller then searches again). The questions go through plat::Ui().
bool SearchListing(ListingFile& file, ViewState& v, const std::string& findText, bool matchCase,
                   bool down);

// The jump dialog's check of a typed number: 0 when it is to be ignored (empty, 0, negative or
// not a number), else the number; too large sets *message to the error text.
enum class JumpKind { Line = 1, Page = 2 };
std::int64_t ParseJumpNumber(const std::string& text);
std::string JumpTooLargeText(JumpKind kind, std::int64_t max);
// The refusal of the number 0, which names no page or line.
std::string JumpZeroText(JumpKind kind);
// Moves the view: line number or page number from 1, kept inside the listing.
void JumpTo(ViewState& v, JumpKind kind, std::int64_t number, std::int32_t lineCount,
            const std::vector<std::int32_t>& pageStarts);

// Printed sheets of listing pages first .. last (from 1, inclusive): the first line of every
// sheet, then the end line. A listing page takes ceil(lines / linesPerPage) sheets, at least one.
// Empty when no sheet is printed; std::bad_alloc when the index cannot be held in memory.
std::vector<std::int32_t> BuildPrintIndex(const std::vector<std::int32_t>& pageStarts, int first, int last,
                                          int linesPerPage);

}  // namespace browser
