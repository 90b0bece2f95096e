// Image options of a view saved as a bitmap (file, clipboard, background, colour depth, size,
// text scale), kept under the program's settings key, subkey "\Bitmap".
#pragma once
#include <string>

namespace uilib {

class BitmapSettings {
 public:
  // The stored file-name field holds at most this many bytes.
  static constexpr std::size_t kMaxFileName = 1023;

  int black_background = 0;
  int copy_to_clipboard = 1;
  int monochrome = 0;
  int width = 2500;      // pixels; the height follows the view window's proportions
  int font_scale = 28;   // the views use font_scale / 10 as the text factor

  // File name emptied; the five values from `subkey` + "\Bitmap".
  void Load(const std::string& subkey);
  // Writes the five values (never the file name); false when one could not be written.
  bool Save(const std::string& subkey) const;

  const std::string& FileName() const { return file_name_; }
  // False, leaving the name as it was, for a path longer than the field.
  bool SetFileName(const std::string& path);

 private:
  std::string file_name_;
};

// The presets of the "Bitmap Properties Helper".
struct BitmapPreset {
  const char* label;
  bool monochrome;
  bool black_background;
  int width;
  int font_scale;
};
inline constexpr BitmapPreset kBitmapPresets[4] = {
    {"Small illustrative email", false, true, 800, 10},
    {"Detailed email", false, true, 1024, 12},
    {"Export to a report", true, false, 2400, 28},
    {"High quality colour output", false, false, 3000, 32},
};

}  // namespace uilib
