// Print and bitmap settings of the model views: the options record kept in two copies under the
// program's settings key ("\PrintView" for printing, "\Bitmap" for bitmaps), and the page layout
// that turns the margins into the printable rectangle of a device.
#pragma once
#include <string>

#include "uigraphics/colour_maps.hpp"

class QPaintDevice;

namespace uilib {

struct PrintViewSettings {
  bool printing = true;  // true: the print copy; false: the bitmap copy
  bool portrait = false;
  bool show_border = true;
  bool show_header = true;
  bool additional_text = false;  // print `text` in the header
  bool hide_selection = false;
  bool show_location = true;
  bool hide_graphics = false;
  double left_margin = 1.0;  // inches
  double right_margin = 0.75;
  double top_margin = 0.75;
  double bottom_margin = 0.75;
  double pipe_highlight = 2.0;
  double point_highlight = 2.0;
  int line_thickness = 1;  // pixels
  bool font_outlines = false;
  int quality = 2;  // 1 High, 2 Medium, 4 Low
  std::string colour_map = kPrintMap;  // the shipped map for white paper
  std::string text;

  // Stores the flag and reads the copy of that output from `subkey` + "\PrintView" or "\Bitmap".
  void Load(const std::string& subkey, bool printing_copy);
  // Writes every value to the key of the copy; false when a value could not be written (the
  // store has then reported it).
  bool Save(const std::string& subkey) const;
};

// Registry numbers that are not integers are kept as thousandths, truncated toward zero.
int ToThousandths(double v);

class PrintLayout {
 public:
  explicit PrintLayout(const PrintViewSettings& s) : settings(s) {}

  int printable_width = 0;
  int printable_height = 0;
  int left_offset = 0;
  int top_offset = 0;
  QPaintDevice* device = nullptr;  // printer or image; not owned unless handed over
  PrintViewSettings settings;
  int page_width = 0;   // device pixels, filled by the caller
  int page_height = 0;

  // The printable rectangle from the device's resolution (its logical dots per inch).
  void ComputePrintArea();
  // The same for a resolution given directly.
  void ComputePrintArea(int dpi_x, int dpi_y);
  // Deletes a device that was handed over, then forgets it.
  void DeleteDC();
  // Forgets the device without deleting it (it belongs to the printing code).
  void ReleaseDC() { device = nullptr; }
};

}  // namespace uilib
