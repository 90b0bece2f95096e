#include "uigraphics/bitmap_settings.hpp"

#include "plat/settings.hpp"

namespace uilib {

void BitmapSettings::Load(const std::string& subkey) {
  plat::CReg reg(subkey + "\\Bitmap");
  file_name_.clear();
  black_background = reg.GetInt("Black", 0) == 1 ? 1 : 0;
  copy_to_clipboard = reg.GetInt("Clipboard", 1) == 1 ? 1 : 0;
  monochrome = reg.GetInt("Monochrome", 0) == 1 ? 1 : 0;
  width = reg.GetInt("Width", 2500);
  font_scale = reg.GetInt("FontScale", 28);
}

bool BitmapSettings::Save(const std::string& subkey) const {
  plat::CReg reg(subkey + "\\Bitmap");
  int failed = 0;
  failed |= reg.SetInt("Black", black_background) != 0;
  failed |= reg.SetInt("Clipboard", copy_to_clipboard) != 0;
  failed |= reg.SetInt("Monochrome", monochrome) != 0;
  failed |= reg.SetInt("Width", width) != 0;
  failed |= reg.SetInt("FontScale", font_scale) != 0;
  return failed == 0;
}

bool BitmapSettings::SetFileName(const std::string& path) {
  if (path.size() > kMaxFileName) return false;
  file_name_ = path;
  return true;
}

}  // namespace uilib
