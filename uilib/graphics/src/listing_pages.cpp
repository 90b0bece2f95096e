#include "uigraphics/listing_pages.hpp"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <new>

#include "plat/ui_services.hpp"

namespace uilib {

namespace {

// Printed pages of a listing page of e lines at L lines a page.
std::int64_t PrintedPagesOf(std::int32_t e, int L, ListingPageCount count) {
  if (count == ListingPageCount::kRoundedUp) return std::max<std::int64_t>(1, (std::int64_t{e} + L - 1) / L);
  return e / L + 1;
}

double VerticalScale(const ListingSheetLayout& layout) {
  return layout.vertical_scale > 0 ? layout.vertical_scale : 1.0;
}

}  // namespace

void BeginListingPrint(const std::vector<std::int32_t>& page_index, ListingPrintRange& range) {
  const int n = static_cast<int>(page_index.size());
  range.min_page = 1;
  range.max_page = n;
  range.from_page = 1;
  range.to_page = n;
}

bool PlanListingPages(const std::vector<std::int32_t>& page_index, int L, ListingPrintRange& range,
                      ListingPrintPlan& plan, std::string* error, ListingPageCount page_count) {
  auto fail = [&](const std::string& why) {
    plan.mapping.clear();
    if (error) *error = why;
    return false;
  };
  const int n = static_cast<int>(page_index.size());
  plan.print_to_end = false;
  if (n < 1) return fail("The listing has no page index.");
  for (int k = 1; k < n; ++k)
    if (page_index[static_cast<std::size_t>(k)] < page_index[static_cast<std::size_t>(k - 1)])
      return fail("The page index of the listing is not in order.");
  if (L < 1) return fail("The print font is too large for the paper: not one line fits on a page.");

  const int F = range.from_page;
  const int T = range.to_page;
  plan.print_to_end = T == n;

  // Listing pages first..last (1-based); pages outside the listing are not chosen.
  int first, last;
  if (range.page_numbers) {
    first = F;
    last = T - 1;
  } else {
    first = 1;
    last = T - F;
  }
  first = std::max(first, 1);
  last = std::min(last, n - 1);

  std::int64_t count = 0;
  for (int k = first; k <= last; ++k) {
    const std::int32_t e = page_index[static_cast<std::size_t>(k)] - page_index[static_cast<std::size_t>(k - 1)];
    count += PrintedPagesOf(e, L, page_count);
  }
  try {
    plan.mapping.clear();
    plan.mapping.reserve(static_cast<std::size_t>(count + 1));
  } catch (const std::bad_alloc&) {
    return fail(kListingPlanNoMemory);
  } catch (const std::length_error&) {
    return fail(kListingPlanNoMemory);
  }
  for (int k = first; k <= last; ++k) {
    const std::int32_t s = page_index[static_cast<std::size_t>(k - 1)];
    const std::int64_t pages = PrintedPagesOf(page_index[static_cast<std::size_t>(k)] - s, L, page_count);
    for (std::int64_t i = 0; i < pages; ++i) plan.mapping.push_back(static_cast<std::int32_t>(s + i * L));
  }
  // The line after the last chosen page: the entry that follows it in the page index.
  const int closing = std::clamp(range.page_numbers ? T - 1 : T - F, 0, n - 1);
  plan.mapping.push_back(page_index[static_cast<std::size_t>(closing)]);

  const int c = static_cast<int>(count);
  range.to_page = F + c - 1;
  range.max_page = F + c - 1;
  return true;
}

int ListingLinesPerPage(QPrinter& printer, const QFont& font, const ListingSheetLayout& layout) {
  const QFontMetrics fm(font, &printer);
  const int row = fm.height() + fm.leading();
  const int h = row + layout.extra_line_spacing;
  if (h <= 0) return 0;
  const QRectF mm = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  int lines = static_cast<int>(mm.height() / VerticalScale(layout) / 25.4 * printer.logicalDpiY() / h);
  lines -= layout.top_margin;
  // A spacing that is not a whole number of rows can leave the last line short of room.
  if (layout.extra_line_spacing != 0 && row > 0 && layout.extra_line_spacing % row != 0) --lines;
  return lines;
}

bool PrintListingPages(QPrinter& printer, const std::vector<std::string>& lines, const ListingPrintPlan& plan,
                       const QFont& font) {
  const ListingLineText text = [&lines](std::int32_t line) {
    if (line < 0 || line >= static_cast<std::int32_t>(lines.size())) return QString();
    return QString::fromStdString(lines[static_cast<std::size_t>(line)]);
  };
  return PrintListingPages(printer, text, plan, font);
}

bool PrintListingPages(QPrinter& printer, const ListingLineText& line_text, const ListingPrintPlan& plan,
                       const QFont& font, const ListingSheetLayout& layout, const ListingEndMark& end_mark) {
  const int pages = plan.PageCount();
  if (pages < 1) return false;
  QPainter p;
  if (!p.begin(&printer)) {
    plat::Ui().MessageBox(nullptr, "Error in StartDoc error: the printer did not accept the print job",
                          "Error", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  const QFont device_font(font, &printer);
  const QFontMetrics fm(device_font, &printer);
  const int h = std::max(1, fm.height() + fm.leading() + layout.extra_line_spacing);
  const int x = layout.left_margin * fm.averageCharWidth();
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !printer.newPage()) {
      plat::Ui().MessageBox(nullptr, "Error in StartPage error: the printer did not accept a new page",
                            "Error", plat::MB_OK | plat::MB_ICONERROR);
      break;
    }
    p.save();
    p.scale(1.0, VerticalScale(layout));
    p.setFont(device_font);
    p.setPen(Qt::black);
    const std::int32_t begin = plan.mapping[static_cast<std::size_t>(page)];
    const std::int32_t end = plan.mapping[static_cast<std::size_t>(page) + 1];
    int baseline = (layout.top_margin - 1) * h + fm.ascent();
    for (std::int32_t line = begin; line < end; ++line) {
      baseline += h;
      p.drawText(x, baseline, line_text(line));
    }
    if (end_mark && page + 1 == pages) end_mark(p, fm, baseline, h);
    p.restore();
  }
  p.end();
  return true;
}

}  // namespace uilib
