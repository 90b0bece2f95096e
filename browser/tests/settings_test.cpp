#include <gtest/gtest.h>

#include "settings.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace browser {
namespace {

TEST(Settings, FirstStartDefaultsByMode) {
  uilib::dlgtest::DialogTestEnv env;
  BrowserSettings t;
  t.talvMode = true;
  t.ReadSettings();
  EXPECT_EQ(t.listingFont.weight, 700);
  EXPECT_EQ(t.listingFont.height, -11);
  EXPECT_EQ(t.listingFont.faceName, "Courier New");
  EXPECT_EQ(t.pointSize, 7);
  EXPECT_EQ(t.scaleFactor, 110);
  EXPECT_EQ(t.leftMargin, 5);
  EXPECT_EQ(t.topMargin, 3);
  EXPECT_EQ(t.rowDisplacement, 20);
  EXPECT_EQ(t.printEOF, -1);
  EXPECT_EQ(t.highlightTexts, (std::vector<std::string>{"WARNING", "ERROR"}));
  EXPECT_EQ(t.windowPlacement.width, 768);
  EXPECT_EQ(t.windowPlacement.height, 558);
  EXPECT_EQ(t.windowPlacement.left, 10);

  BrowserSettings d;
  d.ReadSettings();
  EXPECT_EQ(d.listingFont.weight, 400);
  EXPECT_EQ(d.pointSize, 11);
  EXPECT_EQ(d.scaleFactor, 100);
  EXPECT_EQ(d.topMargin, 0);
  EXPECT_EQ(d.rowDisplacement, 0);
}

TEST(Settings, ModesAreSeparateAndStoredUnderTheBrowserKey) {
  uilib::dlgtest::DialogTestEnv env;
  BrowserSettings t;
  t.talvMode = true;
  t.ReadSettings();
  t.leftMargin = 9;
  t.WriteScreenSection();
  EXPECT_EQ(CReg("TALVScreen").GetInt("Left Margin", 0), 9);
  plat::Base_Reg raw;
  raw.Init(plat::RegRoot::CurrentUser, "Software\\QRN\\Browser\\", "TALVScreen");
  EXPECT_EQ(raw.GetInt("Left Margin", 0), 9);
  BrowserSettings d;
  d.ReadSettings();
  EXPECT_EQ(d.leftMargin, 5);
}

TEST(Settings, HighlightValues) {
  uilib::dlgtest::DialogTestEnv env;
  {
    CReg reg("TALVSettings");
    reg.SetString("Highlight2", "NOTE");
    reg.SetString("Highlight4", "CAUTION");
  }
  BrowserSettings s;
  s.talvMode = true;
  s.ReadSettingsSection();
  EXPECT_EQ(s.highlightTexts, (std::vector<std::string>{"NOTE", "CAUTION"}));
  // A shorter list clears the values above it, so nothing removed comes back.
  s.highlightTexts = {"ONLY"};
  s.printEOF = 0;
  s.WriteSettingsSection();
  s.ReadSettingsSection();
  EXPECT_EQ(s.highlightTexts, (std::vector<std::string>{"ONLY"}));
  EXPECT_EQ(s.printEOF, 0);
  s.highlightTexts.clear();
  s.WriteSettingsSection();
  s.ReadSettingsSection();
  EXPECT_EQ(s.highlightTexts, (std::vector<std::string>{"WARNING", "ERROR"}));
}

TEST(Settings, FontAndColours) {
  uilib::dlgtest::DialogTestEnv env;
  BrowserSettings s;
  s.talvMode = true;
  s.ReadFontSection();
  s.listingFont.faceName = std::string(40, 'F');
  s.listingFont.italic = 1;
  s.WriteFontSection();
  s.ReadFontSection();
  EXPECT_EQ(s.listingFont.faceName, std::string(31, 'F'));
  EXPECT_EQ(s.listingFont.italic, 1);
  const ViewColours c = LoadColours(true);
  EXPECT_EQ(c.hard, 16711680u);
  EXPECT_EQ(c.soft, 125u);
  EXPECT_EQ(c.left, 65535u);
  EXPECT_EQ(c.right, 16776960u);
  EXPECT_EQ(c.background, 16777215u);
  CReg("TALVScreen").SetInt("Soft Color", 255);
  EXPECT_EQ(LoadColours(true).soft, 255u);
  EXPECT_EQ(LoadColours(false).soft, 125u);
}

}  // namespace
}  // namespace browser
