#include "uigraphics/listing_pages.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <new>

#include "plat/ui_services.hpp"

namespace uilib {

void BeginListingPrint(const std::vector<std::int32_t>& page_index, ListingPrintRange& range) {
  const int n = static_cast<int>(page_index.size());
  range.min_page = 1;
  range.max_page = n;
  range.from_page = 1;
  range.to_page = n;
}

bool PlanListingPages(const std::vector<std::int32_t>& page_index, int L, ListingPrintRange& range,
                      ListingPrintPlan& plan, std::string* error) {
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
    count += e / L + 1;
  }
  try {
    plan.mapping.clear();
    plan.mapping.reserve(static_cast<std::size_t>(count + 1));
  } catch (const std::bad_alloc&) {
    return fail("Unable to allocate memory for Mapping Index.");
  } catch (const std::length_error&) {
    return fail("Unable to allocate memory for Mapping Index.");
  }
  for (int k = first; k <= last; ++k) {
    const std::int32_t s = page_index[static_cast<std::size_t>(k - 1)];
    const std::int32_t pages = (page_index[static_cast<std::size_t>(k)] - s) / L;
    for (std::int32_t i = 0; i <= pages; ++i) plan.mapping.push_back(s + i * L);
  }
  // The line after the last chosen page: the entry that follows it in the page index.
  const int closing = std::clamp(range.page_numbers ? T - 1 : T - F, 0, n - 1);
  plan.mapping.push_back(page_index[static_cast<std::size_t>(closing)]);

  const int c = static_cast<int>(count);
  range.to_page = F + c - 1;
  range.max_page = F + c - 1;
  return true;
}

int ListingLinesPerPage(QPrinter& printer, const QFont& font) {
  const QFontMetrics fm(font, &printer);
  const int spacing = std::max(1, fm.lineSpacing());
  return static_cast<int>(printer.pageRect(QPrinter::DevicePixel).height()) / spacing;
}

bool PrintListingPages(QPrinter& printer, const std::vector<std::string>& lines, const ListingPrintPlan& plan,
                       const QFont& font) {
  const int pages = plan.PageCount();
  if (pages < 1) return false;
  QPainter p;
  if (!p.begin(&printer)) {
    plat::Ui().MessageBox(nullptr, "Error in StartDoc error: the printer did not accept the print job",
                          "Error", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  const QFont device_font(font, &printer);
  p.setFont(device_font);
  const QFontMetrics fm(device_font, &printer);
  const int spacing = std::max(1, fm.lineSpacing());
  for (int page = 0; page < pages; ++page) {
    if (page > 0 && !printer.newPage()) {
      plat::Ui().MessageBox(nullptr, "Error in StartPage error: the printer did not accept a new page",
                            "Error", plat::MB_OK | plat::MB_ICONERROR);
      break;
    }
    const std::int32_t begin = plan.mapping[static_cast<std::size_t>(page)];
    const std::int32_t end = plan.mapping[static_cast<std::size_t>(page) + 1];
    int y = fm.ascent();
    for (std::int32_t line = begin; line < end && line < static_cast<std::int32_t>(lines.size()); ++line) {
      if (line >= 0) p.drawText(0, y, QString::fromStdString(lines[static_cast<std::size_t>(line)]));
      y += spacing;
    }
  }
  p.end();
  return true;
}

}  // namespace uilib
