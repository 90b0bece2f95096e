#include "settings.hpp"

namespace browser {

CReg::CReg(const std::string& section) { Init(plat::RegRoot::CurrentUser, kBrowserKey, section); }

const ColourSetting kColourSettings[5] = {
    {"Hard page break", "Hard Color", 16711680},
    {"Soft page break", "Soft Color", 125},
    {"Left page margin", "Left Color", 65535},
    {"Right page margin", "Right Color", 16776960},
    {"Background", "Background Color", 16777215},
};

void BrowserSettings::ReadSettings() {
  ReadFontSection();
  ReadSettingsSection();
  ReadScreenSection();
  ReadWindowsSection();
  ReadOrientation();
}

void BrowserSettings::ReadOrientation() {
  orientation = CReg(Section("Settings")).GetInt("Orientation", 1) == 2 ? 2 : 1;
}

void BrowserSettings::WriteOrientation() const { CReg(Section("Settings")).SetInt("Orientation", orientation); }

void BrowserSettings::ReadFontSection() {
  CReg reg(Section("Font"));
  textColor = static_cast<ColorRef>(reg.GetInt("Color", 0));
  scaleFactor = reg.GetInt("Scale Factor", talvMode ? 110 : 100);
  pointSize = reg.GetInt("Point Size", talvMode ? 7 : 11);
  listingFont = ListingFont{};
  listingFont.height = reg.GetInt("Height", -11);
  listingFont.weight = reg.GetInt("Weight", talvMode ? 700 : 400);
  listingFont.italic = reg.GetInt("Italic", 0);
  listingFont.underline = reg.GetInt("Underline", 0);
  listingFont.strikeOut = reg.GetInt("StrikeOut", 0);
  listingFont.faceName = reg.GetString("Face Name", "Courier New");
  // The face name field holds 31 characters; a longer stored name is cut there.
  if (listingFont.faceName.size() > 31) {
    std::string& f = listingFont.faceName;
    std::size_t n = 0, chars = 0;
    while (n < f.size() && chars < 31) {
      ++n;
      while (n < f.size() && (static_cast<unsigned char>(f[n]) & 0xC0) == 0x80) ++n;
      ++chars;
    }
    f.resize(n);
  }
}

void BrowserSettings::WriteFontSection() const {
  CReg reg(Section("Font"));
  reg.SetInt("Color", static_cast<int>(textColor));
  reg.SetInt("Scale Factor", scaleFactor);
  reg.SetInt("Point Size", pointSize);
  reg.SetInt("Height", listingFont.height);
  reg.SetInt("Weight", listingFont.weight);
  reg.SetInt("Italic", listingFont.italic);
  reg.SetInt("Underline", listingFont.underline);
  reg.SetInt("StrikeOut", listingFont.strikeOut);
  reg.SetString("Face Name", listingFont.faceName);
}

void BrowserSettings::ReadScreenSection() {
  CReg reg(Section("Screen"));
  leftMargin = reg.GetInt("Left Margin", 5);
  topMargin = reg.GetInt("Top Margin", talvMode ? 3 : 0);
  rowDisplacement = reg.GetInt("RowDisplacement", talvMode ? 20 : 0);
}

void BrowserSettings::WriteScreenSection() const {
  CReg reg(Section("Screen"));
  reg.SetInt("Left Margin", leftMargin);
  reg.SetInt("Top Margin", topMargin);
  reg.SetInt("RowDisplacement", rowDisplacement);
}

void BrowserSettings::ReadSettingsSection() {
  CReg reg(Section("Settings"));
  highlightTexts.clear();
  for (int k = 1; k <= 5; ++k) {
    std::string text = reg.GetString("Highlight" + std::to_string(k), "");
    if (!text.empty()) highlightTexts.push_back(std::move(text));
  }
  if (highlightTexts.empty()) highlightTexts = {"WARNING", "ERROR"};
  printEOF = reg.GetInt("EOF flag", -1);
}

// The values above the list's length are emptied, so that a text removed in the highlight
// dialog does not come back at the next reading.
void BrowserSettings::WriteSettingsSection() const {
  CReg reg(Section("Settings"));
  reg.SetInt("EOF flag", printEOF);
  for (int k = 1; k <= 5; ++k) {
    const std::string name = "Highlight" + std::to_string(k);
    if (k <= static_cast<int>(highlightTexts.size()))
      reg.SetString(name, highlightTexts[static_cast<std::size_t>(k - 1)]);
    else if (!reg.GetString(name, "").empty())
      reg.SetString(name, "");
  }
}

void BrowserSettings::ReadWindowsSection() {
  CReg reg(Section("Windows"));
  windowPlacement.left = reg.GetInt("Main Left Offset", 10);
  windowPlacement.top = reg.GetInt("Main Top Offset", 10);
  windowPlacement.width = reg.GetInt("Main Width", 768);
  windowPlacement.height = reg.GetInt("Main Height", 558);
}

void BrowserSettings::WriteWindowsSection(int state, const WindowPlacement& normal) const {
  CReg reg(Section("Windows"));
  reg.SetInt("Window State", state);
  reg.SetInt("Main Left Offset", normal.left);
  reg.SetInt("Main Top Offset", normal.top);
  reg.SetInt("Main Width", normal.width);
  reg.SetInt("Main Height", normal.height);
}

int BrowserSettings::ReadWindowState() const { return CReg(Section("Windows")).GetInt("Window State", 1); }

ViewColours LoadColours(bool talvMode) {
  CReg reg(std::string(talvMode ? "TALV" : "DRIX") + "Screen");
  ViewColours c;
  ColorRef* out[5] = {&c.hard, &c.soft, &c.left, &c.right, &c.background};
  for (int k = 0; k < 5; ++k)
    *out[k] = static_cast<ColorRef>(reg.GetInt(kColourSettings[k].value, static_cast<int>(kColourSettings[k].def)));
  return c;
}

}  // namespace browser
