#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include "dialog_env.hpp"
#include "uigraphics/bitmap_dialogs.hpp"
#include "uigraphics/print_view_dialog.hpp"
#include "uilib/filename.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {
namespace {

using gtest_env::DialogSurroundings;
using namespace dlgtest;

TEST(PrintViewDialog, BorderAndHeaderEnabling) {
  DialogSurroundings s;
  PrintViewSettings p;
  p.additional_text = true;
  CPrintViewDlg dlg(nullptr, &p, true);
  ShowDialog(dlg);
  EXPECT_EQ(s.env.ui.shown().size(), 1u);  // no colour maps in the data folder
  EXPECT_EQ(s.env.ui.shown()[0].text, "Warning: no colour maps loaded");
  EXPECT_TRUE(dlg.Control(1168)->isEnabled());
  EXPECT_TRUE(dlg.Control(1172)->isEnabled());
  Click(dlg, 3028);  // border off
  EXPECT_FALSE(dlg.IsChecked(1168));
  EXPECT_FALSE(dlg.Control(1168)->isEnabled());
  EXPECT_FALSE(dlg.Control(1268)->isEnabled());
  EXPECT_FALSE(dlg.Control(1269)->isEnabled());
  EXPECT_FALSE(dlg.Control(1172)->isEnabled());
}

TEST(PrintViewDialog, QualityAndThickness) {
  DialogSurroundings s;
  PrintViewSettings p;
  p.quality = 3;
  p.line_thickness = 0;
  CPrintViewDlg dlg(nullptr, &p, false);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.Combo(1251)->currentIndex(), -1);
  EXPECT_EQ(dlg.GetText(1270), "");
  EXPECT_FALSE(dlg.IsShown(1067));
  dlg.SendCommand(kIdOk);
  ASSERT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_EQ(p.quality, 2);
  EXPECT_EQ(p.line_thickness, 0);
  EXPECT_EQ(p.colour_map, "");

  CPrintViewDlg low(nullptr, &p, false);
  ShowDialog(low);
  low.Combo(1251)->setCurrentIndex(2);
  low.SetText(1270, "2x");
  low.SendCommand(kIdOk);
  EXPECT_EQ(low.ResultCode(), 0);  // not a whole number
  low.SetText(1270, "4");
  low.SendCommand(kIdOk);
  EXPECT_EQ(p.quality, 4);
  EXPECT_EQ(p.line_thickness, 4);
}

TEST(PrintViewDialog, EmptyMarginRefusedBitmapCopyAccepted) {
  DialogSurroundings s;
  PrintViewSettings p;
  CPrintViewDlg dlg(nullptr, &p, false);
  ShowDialog(dlg);
  dlg.SetText(1160, "");
  dlg.SendCommand(kIdOk);
  EXPECT_EQ(s.env.ui.shown().back().text, "You must specify the top margin.");
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(p.top_margin, 0.75);

  // A negative margin is refused and not taken either.
  dlg.SetText(1160, "0.75");
  dlg.SetText(1158, "-0.5");
  dlg.SendCommand(kIdOk);
  EXPECT_EQ(s.env.ui.shown().back().text, "A margin cannot be negative.");
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_EQ(p.left_margin, 1.0);

  PrintViewSettings b;
  b.Load("VORM", false);
  CPrintViewDlg bitmap(nullptr, &b, false);
  ShowDialog(bitmap);
  EXPECT_EQ(bitmap.windowTitle().toStdString(), "Save View as Bitmap");
  EXPECT_FALSE(bitmap.Control(1158)->isEnabled());
  bitmap.SendCommand(kIdOk);
  EXPECT_EQ(bitmap.ResultCode(), kIdOk);
  EXPECT_FALSE(b.printing);
}

TEST(BitmapDialog, FreshSettingsAndPreset) {
  DialogSurroundings s;
  BitmapSettings b;
  b.Load("VORM");
  CBitmapDlg dlg(&b, false);
  dlg.SetPresetRunner([] { return 2; });  // "Export to a report"
  ShowDialog(dlg);
  EXPECT_TRUE(dlg.IsChecked(3017));
  EXPECT_FALSE(dlg.Control(1262)->isEnabled());
  EXPECT_FALSE(dlg.Control(3019)->isEnabled());
  EXPECT_EQ(dlg.GetText(1262), CurrentFolderWithSlash());
  Click(dlg, 3018);  // black background disables monochrome
  EXPECT_FALSE(dlg.Control(1066)->isEnabled());
  dlg.SendCommand(3016);
  EXPECT_EQ(dlg.GetText(1276), "2400");
  EXPECT_EQ(dlg.GetText(3004), "28");
  EXPECT_TRUE(dlg.IsChecked(1066));
  EXPECT_FALSE(dlg.Control(1066)->isEnabled());  // the preset does not update the enabling
}

// The spin beside the font scale runs from 1000 down to 1: its up arrow lowers the scale. The
// one beside the line thickness raises it.
TEST(BitmapDialog, FontScaleSpinRunsDownwards) {
  DialogSurroundings s;
  BitmapSettings b;
  b.Load("VORM");
  b.font_scale = 28;
  CBitmapDlg dlg(&b, false);
  ShowDialog(dlg);
  ASSERT_EQ(dlg.Spin(3029)->Buddy(), dlg.Control(3004));
  QTest::mouseClick(dlg.Spin(3029)->UpArrow(), Qt::LeftButton);
  EXPECT_EQ(dlg.GetText(3004), "27");
  QTest::mouseClick(dlg.Spin(3029)->DownArrow(), Qt::LeftButton);
  QTest::mouseClick(dlg.Spin(3029)->DownArrow(), Qt::LeftButton);
  EXPECT_EQ(dlg.GetText(3004), "29");
  dlg.SendCommand(kIdOk);
  ASSERT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_EQ(b.font_scale, 29);

  PrintViewSettings p;
  p.line_thickness = 3;
  CPrintViewDlg view(nullptr, &p, false);
  ShowDialog(view);
  ASSERT_EQ(view.Spin(3029)->Buddy(), view.Control(1270));
  QTest::mouseClick(view.Spin(3029)->UpArrow(), Qt::LeftButton);
  EXPECT_EQ(view.GetText(1270), "4");
  view.SendCommand(kIdOk);
  ASSERT_EQ(view.ResultCode(), kIdOk);
  EXPECT_EQ(p.line_thickness, 4);
}

// The document form is captioned for what it does, and its Specify button asks for a document.
TEST(BitmapDialog, TheWordDocumentFormHasItsOwnCaption) {
  DialogSurroundings s;
  BitmapSettings b;
  CBitmapDlg bitmap(&b, false);
  ShowDialog(bitmap);
  EXPECT_EQ(bitmap.windowTitle().toStdString(), "Save View To Bitmap");
  CBitmapDlg word(&b, true);
  ShowDialog(word);
  EXPECT_EQ(word.windowTitle().toStdString(), "Save All To Word");
  EXPECT_EQ(word.GetText(1175), "Word Document (append to existing or create new)");
}

TEST(BitmapDialog, NumbersAndTooLongPath) {
  DialogSurroundings s;
  BitmapSettings b;
  b.Load("VORM");
  CBitmapDlg dlg(&b, true);
  ShowDialog(dlg);
  EXPECT_FALSE(dlg.Control(3017)->isEnabled());
  EXPECT_EQ(dlg.GetText(1175), "Word Document (append to existing or create new)");
  dlg.SetText(1262, "/" + std::string(1100, 'p'));
  dlg.SetText(1276, "-5");
  dlg.SetText(3004, "0");
  dlg.SendCommand(kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);  // refused, not cut
  EXPECT_EQ(b.width, 2500);
  dlg.SetText(1262, "/tmp/view.bmp");
  dlg.SendCommand(kIdOk);
  ASSERT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_EQ(b.width, 0);
  EXPECT_EQ(b.font_scale, 1);
  EXPECT_EQ(b.copy_to_clipboard, 0);
  EXPECT_EQ(b.FileName(), "/tmp/view.bmp");

  CBitmapDlg again(&b, false);
  ShowDialog(again);
  again.SetText(1276, "");
  again.SendCommand(kIdOk);
  EXPECT_EQ(b.width, 0);  // an empty box keeps the record's width
}

}  // namespace
}  // namespace uilib
