#include <gtest/gtest.h>

#include <QListWidget>
#include <filesystem>
#include <fstream>

#include "dialog_env.hpp"
#include "plat/folders.hpp"
#include "uigraphics/colour_map_dialogs.hpp"
#include "uiwidgets/controls.hpp"
#include "uilib/help.hpp"

namespace uilib {
namespace {

using gtest_env::DialogSurroundings;
using namespace dlgtest;

std::string ColoursFile() { return plat::GetDataFolder() + "/colours.dat"; }

class ColourEditor : public ::testing::Test {
 protected:
  ColourEditor() {
    ColourMapList maps(ColoursFile());
    ColourMapList::SlotMap screen, print;
    for (int i = 0; i < kColourSlots; ++i) {
      screen[i] = 0x10 + static_cast<ColourRef>(i);
      print[i] = 0;
    }
    maps.SetMap("Screen", screen);
    maps.SetMap("Black", print);
    EXPECT_TRUE(maps.Save());
    previous_ = SetColourChooser([this](QWidget*, ColourRef) -> std::optional<ColourRef> {
      ++chooser_calls;
      return MakeRgb(255, 0, 0);
    });
  }
  ~ColourEditor() override { SetColourChooser(previous_); }
  void Select(CColourMapDlg& dlg, const char* name) {
    auto found = dlg.List(1203)->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    dlg.List(1203)->setCurrentItem(found.front());
  }
  DialogSurroundings s;
  int chooser_calls = 0;
  ColourChooser previous_;
};

TEST_F(ColourEditor, ScreenCannotBeChanged) {
  CColourMapDlg dlg(nullptr);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.List(1203)->count(), 2);
  EXPECT_TRUE(dlg.ColourList().Entries().empty());
  Select(dlg, "Screen");
  EXPECT_FALSE(dlg.Button(3003)->isEnabled());
  EXPECT_EQ(dlg.GetText(1204), "You cannot change these colours");
  ASSERT_EQ(dlg.ColourList().Entries().size(), 21u);
  dlg.ColourList().ClickEntry(3);
  EXPECT_EQ(chooser_calls, 0);
}

TEST_F(ColourEditor, UnappliedChangeIsAskedForOnSelection) {
  CColourMapDlg dlg(nullptr);
  ShowDialog(dlg);
  Select(dlg, "Black");
  EXPECT_EQ(dlg.GetText(1204), "Click an entry to change the colour");
  dlg.ColourList().ClickEntry(2);
  EXPECT_EQ(chooser_calls, 1);
  EXPECT_TRUE(dlg.IsChanged());
  EXPECT_TRUE(dlg.Button(3005)->isEnabled());
  s.env.ui.QueueAnswer(plat::IDNO);
  Select(dlg, "Screen");
  ASSERT_EQ(s.env.ui.shown().size(), 1u);
  EXPECT_EQ(s.env.ui.shown()[0].text, "You have made changes to this colour map.\nDo you wish to save the changes?");
  EXPECT_EQ(dlg.Maps().GetMap("Black")->at(2), 0u);  // No discards the edit

  Select(dlg, "Black");
  dlg.ColourList().ClickEntry(2);
  dlg.SendCommand(3005);  // Apply
  EXPECT_EQ(dlg.Maps().GetMap("Black")->at(2), MakeRgb(255, 0, 0));
}

TEST_F(ColourEditor, AddReplacesAMapOfTheSameNameAndDeleteRemoves) {
  CColourMapDlg dlg(nullptr);
  dlg.SetNewMapRunner([](std::string& name, bool& all_black) {
    name = "Black";
    all_black = false;  // a copy of Screen
    return true;
  });
  ShowDialog(dlg);
  dlg.SendCommand(3007);
  EXPECT_EQ(dlg.List(1203)->count(), 2);
  EXPECT_EQ(dlg.Maps().GetMap("Black")->at(4), 0x14u);
  EXPECT_EQ(dlg.List(1203)->currentItem()->text().toStdString(), "Black");
  dlg.SendCommand(3003);
  EXPECT_EQ(dlg.List(1203)->count(), 1);
}

TEST_F(ColourEditor, WrittenOnOkOnly) {
  {
    CColourMapDlg dlg(nullptr);
    ShowDialog(dlg);
    Select(dlg, "Black");
    dlg.SendCommand(3003);
    dlg.SendCommand(kIdCancel);  // Escape and the close box leave the file as it was
  }
  EXPECT_EQ(ColourMapList(ColoursFile()).GetMapNames().size(), 2u);
  {
    CColourMapDlg dlg(nullptr);
    ShowDialog(dlg);
    Select(dlg, "Black");
    dlg.SendCommand(3003);
    dlg.SendCommand(kIdOk);
    EXPECT_EQ(dlg.ResultCode(), kIdOk);
  }
  EXPECT_EQ(ColourMapList(ColoursFile()).GetMapNames(), (std::vector<std::string>{"Screen"}));
}

// Help opens the colour map editor's page of the editor's help file, in every program, and the
// program's own help file is current again afterwards.
TEST_F(ColourEditor, HelpOpensItsPage) {
  const std::string folder = plat::GetDataFolder() + "/vorm/html";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/colour_map_editor_screen.htm") << "<html></html>";
  std::vector<std::string> pages;
  SetHelpViewer([&](QWidget*, const std::string& page) { pages.push_back(page); });
  SetHelpFile("oxel");
  CColourMapDlg dlg(nullptr);
  ShowDialog(dlg);
  dlg.SendCommand(kIdHelp);
  EXPECT_EQ(pages, (std::vector<std::string>{folder + "/colour_map_editor_screen.htm"}));
  EXPECT_EQ(GetHelpFile(), "oxel");
  EXPECT_TRUE(s.env.ui.shown().empty());  // no "cannot be found" message
  SetHelpViewer(nullptr);
  SetHelpFile("");
}

TEST(NewColourMap, NameRequired) {
  DialogSurroundings s;
  CNewColourMapDlg dlg(nullptr);
  ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(3018));
  dlg.SetText(1060, "   ");
  dlg.SendCommand(kIdOk);
  ASSERT_EQ(s.env.ui.shown().size(), 1u);
  EXPECT_EQ(s.env.ui.shown()[0].text, "You must enter a name for the new colour map.");
  dlg.SetText(1060, " Plot ");
  Click(dlg, 1206);
  dlg.SendCommand(kIdOk);
  EXPECT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_EQ(dlg.name, "Plot");
  EXPECT_FALSE(dlg.all_black);
}

}  // namespace
}  // namespace uilib

namespace uilib {
namespace {

// Every entry's name reads on the list's background whatever its colour, which its swatch shows:
// white on black, black on white (a mid grey named in itself on black read dimly).
TEST(ColourList, NamesReadOnTheBackground) {
  dlgtest::App();
  struct Case {
    ColourRef background, colour;
    QColor name;
  };
  const Case cases[] = {{MakeRgb(0, 0, 0), MakeRgb(255, 255, 0), QColor(Qt::white)},
                        {MakeRgb(0, 0, 0), MakeRgb(128, 128, 128), QColor(Qt::white)},
                        {MakeRgb(0, 0, 0), MakeRgb(80, 80, 255), QColor(Qt::white)},
                        {MakeRgb(0, 0, 0), MakeRgb(0, 0, 0), QColor(Qt::white)},
                        {MakeRgb(255, 255, 255), MakeRgb(255, 255, 0), QColor(Qt::black)}};
  for (const Case& c : cases) {
    TColourList list;
    list.SetBackgroundColour(c.background);
    list.SetEntries({{1.0, "6IN", c.colour}});
    const QColor name = list.item(0)->foreground().color();
    EXPECT_EQ(name, c.name) << c.colour;
    EXPECT_GE(Contrast(name, list.item(0)->background().color()), kLeastReadableContrast) << c.colour;
    EXPECT_EQ(list.Entries()[0].colour, c.colour);  // the entry keeps its own colour
  }
}

}  // namespace
}  // namespace uilib
