// The browser's settings: one key of the settings store, "Software\QRN\Browser\", with four
// sections for each of the two listing kinds (TALV and DRIX).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plat/settings.hpp"

namespace browser {

// The browser's own key class: "Software\QRN\Browser\" + section, opened on construction.
class CReg : public plat::Base_Reg {
 public:
  explicit CReg(const std::string& section);
};

inline constexpr char kBrowserKey[] = "Software\\QRN\\Browser\\";

// A colour as the settings hold it: red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;

// What the listing font is remembered by.
struct ListingFont {
  int height = -11;
  int weight = 700;
  int italic = 0;
  int underline = 0;
  int strikeOut = 0;
  std::string faceName = "Courier New";
};

struct WindowPlacement {
  int width = 768, height = 558, top = 10, left = 10;
};

struct ColourSetting {
  const char* text;   // shown in the colour dialog
  const char* value;  // value name in the Screen section
  ColorRef def;
};
// Hard page break, soft page break, left margin, right margin, background.
extern const ColourSetting kColourSettings[5];

struct ViewColours {
  ColorRef hard = 16711680, soft = 125, left = 65535, right = 16776960, background = 16777215;
};

// The settings record of the main frame.
struct BrowserSettings {
  bool talvMode = false;
  ColorRef textColor = 0;
  int scaleFactor = 110;
  int pointSize = 7;
  ListingFont listingFont;
  int leftMargin = 5;
  int topMargin = 3;
  int rowDisplacement = 20;
  int printEOF = -1;
  std::vector<std::string> highlightTexts;
  WindowPlacement windowPlacement;
  // Sheet orientation chosen in Print setup: 1 portrait, 2 landscape ("Orientation" in the
  // Settings section, default portrait).
  int orientation = 1;

  std::string Section(const char* what) const { return std::string(talvMode ? "TALV" : "DRIX") + what; }

  void ReadSettings();  // Font, Settings, Screen, Windows, then the orientation
  void ReadFontSection();
  void WriteFontSection() const;
  void ReadScreenSection();
  void WriteScreenSection() const;
  void ReadSettingsSection();
  void WriteSettingsSection() const;
  void ReadWindowsSection();
  // state: 1 normal, 2 minimised, 3 maximised; the placement is the normal rectangle.
  void WriteWindowsSection(int state, const WindowPlacement& normal) const;
  int ReadWindowState() const;
  void ReadOrientation();
  void WriteOrientation() const;
};

ViewColours LoadColours(bool talvMode);

}  // namespace browser
