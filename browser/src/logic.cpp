#include "logic.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>

#include "listing_file.hpp"
#include "plat/ui_services.hpp"
#include "uigraphics/listing_pages.hpp"
#include "uilib/text.hpp"

namespace browser {

std::string NumberText(std::int64_t n) { return std::to_string(n); }

std::int32_t CurrentPage(const std::vector<std::int32_t>& pageStarts, std::int32_t topLine) {
  const auto n = static_cast<std::int32_t>(pageStarts.size());
  for (std::int32_t k = 1; k < n; ++k)
    if (topLine < pageStarts[static_cast<std::size_t>(k)]) return k;
  return 0;
}

std::int32_t LargestTopLine(std::int32_t lineCount, std::int32_t screenLines) {
  return std::max<std::int32_t>(0, lineCount - screenLines + 3);
}

void VerticalScroll(ViewState& v, VScroll req, std::int32_t lineCount,
                    const std::vector<std::int32_t>& pageStarts, std::int32_t thumb) {
  if (v.pageNumber == 0) v.pageNumber = 1;
  const std::int32_t L = LargestTopLine(lineCount, v.screenLines);
  const auto start = [&](std::int32_t k) {  // first line of page k (from 1), or the end entry
    if (pageStarts.empty()) return 0;
    const auto i = std::clamp<std::int64_t>(k - 1, 0, static_cast<std::int64_t>(pageStarts.size()) - 1);
    return pageStarts[static_cast<std::size_t>(i)];
  };
  std::int32_t& top = v.topLine;
  switch (req) {
    case VScroll::LineUp: top = std::max(0, top - 1); break;
    case VScroll::LineDown: top = std::min(L, top + 1); break;
    case VScroll::PageUp: top = std::max(0, top - v.screenLines); break;
    case VScroll::PageDown: top = std::min(L, top + v.screenLines); break;
    case VScroll::Top: top = 0; break;
    case VScroll::Bottom: top = L; break;
    case VScroll::Thumb: top = std::clamp(thumb, 0, L); break;
    case VScroll::End: break;
    case VScroll::PrevPage:
      if (v.pageNumber >= 2) top = start(v.pageNumber - 1);
      break;
    case VScroll::NextPage: top = start(v.pageNumber + 1); break;
  }
  v.pageNumber = CurrentPage(pageStarts, top);
}

std::int32_t HorizontalScroll(std::int32_t firstColumn, int delta, bool absolute, std::int32_t longestLine) {
  const std::int64_t c = absolute ? delta : static_cast<std::int64_t>(firstColumn) + delta;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, 0, std::max(0, longestLine)));
}

MarginColumn EffectiveMargin(int margin, int column) {
  if (margin > 0 && column > 0) {
    if (column < margin) return {margin - column, 0};
    return {0, column - margin};
  }
  return {std::max(margin, 0), std::max(column, 0)};
}

int DrawPageIndex(const std::vector<std::int32_t>& ps, std::int32_t n, std::int32_t i) {
  if (n <= 0 || ps.empty()) return 0;
  const auto at = [&](std::int64_t k) {  // first line of page k (from 1)
    return ps[static_cast<std::size_t>(std::clamp<std::int64_t>(k - 1, 0, static_cast<std::int64_t>(ps.size()) - 1))];
  };
  if (i >= at(n + 1) && n < static_cast<std::int32_t>(ps.size())) return n;
  if (i >= at(n)) return n - 1;
  return std::max(0, n - 2);
}

bool IsSoftBreak(const std::vector<std::int32_t>& ps, std::int32_t i, int p, int linesPerPage) {
  if (ps.empty() || linesPerPage < 1) return false;
  const auto last = static_cast<int>(ps.size()) - 1;
  const std::int32_t first = ps[static_cast<std::size_t>(std::clamp(p, 0, last))];
  const std::int64_t r = static_cast<std::int64_t>(i) - first;
  if (r <= 0 || r / linesPerPage == 0 || r % linesPerPage != 0) return false;
  return p + 1 > last || i <= ps[static_cast<std::size_t>(p + 1)];
}

bool IsHighlighted(const std::string& text, const std::vector<std::string>& highlightTexts) {
  if (highlightTexts.empty()) return false;
  const std::string upper = uilib::ToUpper(text);
  if (uilib::IsNoMessagesCount(upper)) return false;
  for (const auto& h : highlightTexts)
    if (upper.find(h) != std::string::npos) return true;
  return false;
}

bool SearchListing(ListingFile& file, ViewState& v, const std::string& findText, bool matchCase, bool down) {
  const std::string needle = matchCase ? findText : uilib::ToUpper(findText);
  const std::int32_t L = file.LineCount();
  std::int64_t i = v.foundLine == -1 ? v.topLine : (down ? std::int64_t{v.foundLine} + 1 : std::int64_t{v.foundLine} - 1);
  const auto hit = [&](std::int64_t line) {
    std::string text = file.ReadLine(line);
    if (!matchCase) text = uilib::ToUpper(text);
    return text.find(needle) != std::string::npos;
  };
  if (down) {
    for (; i >= 0 && i < L; ++i) {
      if (hit(i)) {
        v.topLine = v.foundLine = static_cast<std::int32_t>(i);
        return false;
      }
    }
    if (plat::Ui().MessageBox(nullptr, "End of file.  Continue from start of file?", "Search",
                              plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES) {
      v.topLine = 0;
      v.foundLine = -1;
      return true;
    }
    return false;
  }
  for (; i >= 0 && i < L; --i) {
    if (hit(i)) {
      v.topLine = i > 6 ? static_cast<std::int32_t>(i - 6) : 0;
      v.foundLine = static_cast<std::int32_t>(i);
      return false;
    }
  }
  if (plat::Ui().MessageBox(nullptr, "Start of file.  Continue from end of file?", "Search",
                            plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES) {
    v.foundLine = -1;
    v.topLine = std::max(0, L - 1);
    return true;
  }
  return false;
}

std::int64_t ParseJumpNumber(const std::string& text) {
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(s, &end, 10);
  if (end == s || n <= 0) return 0;
  if (errno == ERANGE || n > INT32_MAX) return INT64_MAX;  // too large for any listing
  return n;
}

std::string JumpZeroText(JumpKind kind) {
  return kind == JumpKind::Page ? "Page 0 does not exist: pages are numbered from 1."
                                : "Line 0 does not exist: lines are numbered from 1.";
}

std::string JumpTooLargeText(JumpKind kind, std::int64_t max) {
  return std::string(kind == JumpKind::Page ? "Page " : "Line ") + " too large (max " + NumberText(max) + ").";
}

void JumpTo(ViewState& v, JumpKind kind, std::int64_t number, std::int32_t lineCount,
            const std::vector<std::int32_t>& pageStarts) {
  if (number < 1 || lineCount < 1) return;
  if (kind == JumpKind::Line) {
    v.topLine = static_cast<std::int32_t>(std::min<std::int64_t>(number, lineCount) - 1);
  } else if (kind == JumpKind::Page && !pageStarts.empty()) {
    const auto k = std::min<std::int64_t>(number, static_cast<std::int64_t>(pageStarts.size())) - 1;
    v.topLine = pageStarts[static_cast<std::size_t>(k)];
  }
  v.pageNumber = CurrentPage(pageStarts, v.topLine);
}

std::vector<std::int32_t> BuildPrintIndex(const std::vector<std::int32_t>& ps, int first, int last, int lpp) {
  uilib::ListingPrintRange range;
  uilib::BeginListingPrint(ps, range);
  range.page_numbers = true;
  range.from_page = first;
  range.to_page = last + 1;  // the shared range stops before its last page
  uilib::ListingPrintPlan plan;
  std::string error;
  if (!uilib::PlanListingPages(ps, lpp, range, plan, &error, uilib::ListingPageCount::kRoundedUp)) {
    if (error == uilib::kListingPlanNoMemory) throw std::bad_alloc();
    return {};
  }
  if (plan.PageCount() < 1) return {};
  return std::move(plan.mapping);
}

}  // namespace browser
