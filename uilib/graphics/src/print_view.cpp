#include "uigraphics/print_view.hpp"

#include <QPaintDevice>
#include <climits>
#include <cmath>

#include "plat/settings.hpp"

namespace uilib {

int ToThousandths(double v) {
  const double t = std::trunc(v * 1000.0);
  if (std::isnan(t)) return 0;
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

namespace {

std::string KeyOf(const std::string& subkey, bool printing) {
  return subkey + (printing ? "\\PrintView" : "\\Bitmap");
}

bool Flag(const plat::CReg& reg, const char* name, int def) { return reg.GetInt(name, def) == 1; }

}  // namespace

void PrintViewSettings::Load(const std::string& subkey, bool printing_copy) {
  printing = printing_copy;
  plat::CReg reg(KeyOf(subkey, printing));
  if (printing) {
    left_margin = reg.GetInt("LeftMargin", 1000) / 1000.0;
    right_margin = reg.GetInt("RightMargin", 1000) / 1000.0;
    top_margin = reg.GetInt("TopMargin", 1000) / 1000.0;
    bottom_margin = reg.GetInt("BottomMargin", 1000) / 1000.0;
    portrait = Flag(reg, "Portrait", 1);
  } else {
    portrait = false;
    left_margin = right_margin = top_margin = bottom_margin = 0.0;
  }
  pipe_highlight = reg.GetInt("HiPipeFactor", 1000) / 1000.0;
  point_highlight = reg.GetInt("HiPointFactor", 1000) / 1000.0;
  show_border = Flag(reg, "ShowBorder", 1);
  show_header = Flag(reg, "ShowHeader", 1);
  additional_text = Flag(reg, "AdditionalText", 0);
  show_location = Flag(reg, "ShowLocation", 1);
  hide_selection = Flag(reg, "HideSelection", 0);
  font_outlines = Flag(reg, "FontOutlines", 0);
  hide_graphics = Flag(reg, "HideGraphics", 0);
  quality = reg.GetInt("Quality", 1);
  line_thickness = reg.GetInt("LineThickness", 3);
  text = reg.GetString("Text", "");
  colour_map = reg.GetString("ColourMap", kPrintMap);
}

bool PrintViewSettings::Save(const std::string& subkey) const {
  plat::CReg reg(KeyOf(subkey, printing));
  int failed = 0;
  auto num = [&](const char* name, int v) { failed |= reg.SetInt(name, v) != 0; };
  auto flag = [&](const char* name, bool v) { num(name, v ? 1 : 0); };
  num("LeftMargin", ToThousandths(left_margin));
  num("RightMargin", ToThousandths(right_margin));
  num("TopMargin", ToThousandths(top_margin));
  num("BottomMargin", ToThousandths(bottom_margin));
  num("HiPipeFactor", ToThousandths(pipe_highlight));
  num("HiPointFactor", ToThousandths(point_highlight));
  num("Quality", quality);
  num("LineThickness", line_thickness);
  flag("Portrait", portrait);
  flag("ShowBorder", show_border);
  flag("ShowHeader", show_header);
  flag("AdditionalText", additional_text);
  flag("ShowLocation", show_location);
  flag("HideSelection", hide_selection);
  flag("FontOutlines", font_outlines);
  flag("HideGraphics", hide_graphics);
  failed |= reg.SetString("ColourMap", colour_map) != 0;
  failed |= reg.SetString("Text", text) != 0;
  return failed == 0;
}

void PrintLayout::ComputePrintArea() {
  if (!device) return;
  ComputePrintArea(device->logicalDpiX(), device->logicalDpiY());
}

void PrintLayout::ComputePrintArea(int lpx, int lpy) {
  left_offset = static_cast<int>(lpx * settings.left_margin);
  top_offset = static_cast<int>(lpy * settings.top_margin);
  printable_width = static_cast<int>((page_width - left_offset) - lpx * settings.right_margin);
  printable_height = static_cast<int>((page_height - top_offset) - lpy * settings.bottom_margin);
}

void PrintLayout::DeleteDC() {
  delete device;
  device = nullptr;
}

}  // namespace uilib
