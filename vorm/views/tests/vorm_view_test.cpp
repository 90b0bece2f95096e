#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <filesystem>

#include "uigraphics/bitmap_dialogs.hpp"
#include "uiwidgets/controls.hpp"

#include "talvtest/pdf_pages.hpp"
#include "talvtest/temp_dir.hpp"
#include "view_scene.hpp"
#include "view_snapshot.hpp"
#include "views_fixture.hpp"
#include "vormviews/child_view.hpp"
#include "vormviews/colour_coding_dialog.hpp"

using namespace views_test;
using vormviews::CChildView;
using vormviews::ColourCoding;

namespace {

class ViewTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    view = std::make_unique<CChildView>();
    view->resize(1000, 600);
    uilib::SetViewportSize(1000, 600);
  }
  void TearDown() override {
    view->ClearColourCoding();
    view.reset();
    ViewsTest::TearDown();
  }
  QImage Paint() {
    QImage image(view->size(), QImage::Format_RGB32);
    QPainter p(&image);
    view->PaintWindow(p);
    return image;
  }
  static int CountNot(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != colour;
    return n;
  }
  std::unique_ptr<CChildView> view;
};

// A user's choice in a combo box.
void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

}  // namespace

TEST_F(ViewTest, TitleTexts) {
  editops::SetModelName("PLANT");
  editops::SetCalculationId("C-1");
  EXPECT_EQ(view->GetTitleText(0).rfind("TALV VORM Interactive Data Entry System version ", 0), 0u);
  EXPECT_EQ(view->GetTitleText(1), "Calculation");
  EXPECT_EQ(view->GetTitleText(2), "C-1");
  EXPECT_EQ(view->GetTitleText(3), "Job Name");
  EXPECT_EQ(view->GetTitleText(4), "PLANT");
  EXPECT_EQ(view->GetTitleText(5), Gfx().GetCaption());
  EXPECT_EQ(view->GetTitleText(6), "Error");
  EXPECT_EQ(Gfx().GetPrintTitle(), "VORM: PLANT");
}

TEST_F(ViewTest, WithoutAJobOnlyTheBackgroundIsPainted) {
  views_scene::BuildLineWithBend(Doc());
  frame_.has_job = false;
  uilib::ViewBackgroundColour = 0;
  EXPECT_EQ(CountNot(Paint(), qRgb(0, 0, 0)), 0);
  frame_.has_job = true;
  Gfx().FitModelToView();
  EXPECT_GT(CountNot(Paint(), qRgb(0, 0, 0)), 500);
}

// Options > Background colour... white with a screen map made for black (every colour white):
// the pipes, points and the axes take black, the colour that reads there.
TEST_F(ViewTest, OnAWhiteBackgroundAScreenMapOfWhiteReads) {
  views_scene::BuildLineWithBend(Doc());
  uilib::ColourMapList::SlotMap white;
  for (int slot = 0; slot < uilib::kColourSlots; ++slot) white[slot] = uilib::MakeRgb(255, 255, 255);
  frame_.maps.SetMap(uilib::kScreenMap, white);
  uilib::ViewBackgroundColour = uilib::MakeRgb(255, 255, 255);
  PlanCamera();
  Doc().FitViewToModel();
  view->ReloadColours();
  const QImage image = Paint();
  uilib::ViewBackgroundColour = 0;
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 80;
  EXPECT_GT(dark, 500);
  // The first pipe's middle, (3000, 0, 0): black.
  const uilib::ScreenPoint m = uilib::WorldToScreen(3000, 0, 0);
  int darkest = 255;
  for (int y = m.y - 2; y <= m.y + 2; ++y) darkest = std::min(darkest, qGray(image.pixel(m.x, y)));
  EXPECT_LT(darkest, 80);
}

// On a light grey the map's white pipes take black, and the current pipe keeps the hue of its
// highlight (darkened as far as it must be to read there), not black like every other pipe.
TEST_F(ViewTest, OnALightGreyTheCurrentPipeKeepsItsHighlight) {
  views_scene::BuildLineWithBend(Doc());
  uilib::ColourMapList::SlotMap screen;  // made for black: white, the highlight red
  for (int slot = 0; slot < uilib::kColourSlots; ++slot) screen[slot] = uilib::MakeRgb(255, 255, 255);
  screen[8] = uilib::MakeRgb(255, 0, 0);
  frame_.maps.SetMap(uilib::kScreenMap, screen);
  const uilib::ColourRef grey = uilib::MakeRgb(0xd3, 0xd3, 0xd3);
  uilib::ViewBackgroundColour = grey;
  PlanCamera();
  Doc().FitViewToModel();
  view->ReloadColours();
  const QImage image = Paint();
  uilib::ViewBackgroundColour = 0;
  // The pixel most unlike the background a pixel or two across the pipe at a model point.
  const auto ink = [&](double x) {
    const uilib::ScreenPoint m = uilib::WorldToScreen(x, 0, 0);
    QColor best = vormviews::ToQColor(grey);
    for (int y = m.y - 2; y <= m.y + 2; ++y)
      if (uilib::Contrast(image.pixelColor(m.x, y), vormviews::ToQColor(grey)) >
          uilib::Contrast(best, vormviews::ToQColor(grey)))
        best = image.pixelColor(m.x, y);
    return best;
  };
  const QColor current = ink(750), plain = ink(3000);
  EXPECT_LT(qGray(plain.rgb()), 80);
  EXPECT_GE(uilib::Contrast(current, vormviews::ToQColor(grey)), uilib::kLeastReadableContrast);
  EXPECT_GT(std::max({current.red(), current.green(), current.blue()}) -
                std::min({current.red(), current.green(), current.blue()}),
            60);
}

// Fit to screen in a narrow window leaves room for the labels: a run of pipe from ANC1 to an
// anchor ANC2, fitted to windows 330 to 600 pixels wide, shows ANC2's cross and text whole, no
// ink on the window's edge columns.
TEST_F(ViewTest, FitToScreenInANarrowWindowKeepsTheLabelsWhole) {
  const int a = Doc().AddPoint(vormdoc::TVormPoint(0, 0, 0)), b = Doc().AddPoint(vormdoc::TVormPoint(6000, 0, 0));
  vormdoc::CBranch br;
  br.start = a;
  br.end = b;
  vormdoc::TPipe pipe(a, b);
  pipe.branch = Doc().AddBranch(br);
  pipe.pipe_data = 0;
  Doc().SetCurrentPoint(a, Doc().AddPipe(pipe));
  views_scene::AddSupportLabel(Doc(), a, "ANC1", 3);
  views_scene::AddSupportLabel(Doc(), b, "ANC2", 3);
  Gfx().ModelViewSettings().support_labels = Gfx().ModelViewSettings().supports = true;
  view->FetchDisplaySettings();
  for (const int width : {330, 400, 500, 600}) {
    SCOPED_TRACE(width);
    view->resize(width, 300);
    uilib::SetViewportSize(width, 300);
    PlanCamera();
    Doc().FitViewToModel();
    const QImage image = Paint();
    const QRgb background = image.pixel(width / 2, 2);
    int edge = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x : {0, 1, width - 2, width - 1}) edge += image.pixel(x, y) != background;
    EXPECT_EQ(edge, 0);
  }
}

TEST_F(ViewTest, AClickSelectsThePipeAndAnEmptyRightClickShowsNoMenu) {
  const int a = Point(0), b = Point(1000), c = Point(2000);
  const int br = BranchOf(a, c);
  Pipe(a, b, br);
  const int second = Pipe(b, c, br);
  Label(a, "A");
  Label(c, "C");
  PlanCamera();
  TVormPoint pc;
  Doc().GetPoint(c, pc);
  const uilib::ScreenPoint sc = uilib::WorldToScreen(pc.x, pc.y, pc.z);
  int menus = 0;
  const auto old = vormviews::CVormView::SetPointMenuRunner([&](vormviews::CVormView&, QPoint) {
    ++menus;
    return 401;
  });
  Doc().SetCurrentPoint(a, 0);
  view->OnLButtonDown(sc.x, sc.y + 3);
  view->OnLButtonUp(sc.x + 1, sc.y + 3, false);
  EXPECT_EQ(Gfx().GetCurrentPoint(), c);
  vormdoc::TCurrentState st;
  Gfx().GetCurrentState(st);
  EXPECT_EQ(st.pipe, second);
  EXPECT_FALSE(view->OnContextMenu(sc.x + 300, sc.y + 300, false));
  EXPECT_EQ(menus, 0);
  EXPECT_TRUE(view->OnContextMenu(sc.x + 2, sc.y - 2, false));
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(frame_.commands, std::vector<int>{401});
  vormviews::CVormView::SetPointMenuRunner(old);
}

TEST_F(ViewTest, APrintIsOnePdfPage) {
  views_scene::BuildLineWithBend(Doc());
  Gfx().FitModelToView();
  talvtest::TempDir dir;
  const std::string pdf = dir.path() + "/view.pdf";
  std::string proposed, name;
  const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
    proposed = printer.outputFileName().toStdString();
    name = printer.docName().toStdString();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  uilib::PrintViewSettings options;
  view->PrintView(options, dir.path());
  uilib::CGfxView::SetPrinterChooser(previous);
  // The dialog shows the document's name and proposes the model's name in the job's folder.
  EXPECT_EQ(name, Gfx().GetPrintTitle());
  EXPECT_EQ(proposed, QFileInfo(QString::fromStdString(dir.path() + "/" + Gfx().GetModelName() + ".pdf")).absoluteFilePath().toStdString());
  EXPECT_EQ(talvtest::PdfPageCount(pdf), 1);
  EXPECT_EQ(view->printLayout, nullptr);
  EXPECT_EQ(view->outputDC, nullptr);
  EXPECT_EQ(uilib::ViewCamera().viewport.GetWidth(), 1000);  // back to the window
}

// On paper the axis triad's lines are a screen pixel wide (1/96 inch, 0.75 points), not a
// printer's dot (0.06 points): painted at 288 per inch (4 pixels a point), a row across the
// triad's Y line, 2 points below its letter, meets some 3 pixels of it.
TEST_F(ViewTest, TheTriadPrintsAPixelWide) {
  views_scene::BuildLineWithBend(Doc());
  Gfx().FitModelToView();
  talvtest::TempDir dir;
  const std::string pdf = dir.path() + "/lines.pdf";
  const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  uilib::PrintViewSettings options;
  options.show_border = false;
  view->PrintView(options, dir.path());
  uilib::CGfxView::SetPrinterChooser(previous);
  const std::vector<talvtest::PdfPageWords> pages = talvtest::PdfWords(pdf);
  ASSERT_FALSE(pages.empty());
  const QImage page(QString::fromStdString(talvtest::PdfPagePicture(pdf, 1, 288)));
  ASSERT_FALSE(page.isNull());
  const auto px = [](double points) { return static_cast<int>(std::lround(points * 4)); };
  const auto y = std::find_if(pages[0].words.begin(), pages[0].words.end(),
                              [](const talvtest::PdfWord& w) { return w.text == "Y"; });
  ASSERT_NE(y, pages[0].words.end());
  int across = 0;
  for (int x = px(y->x_min - 4); x <= px(y->x_max + 4); ++x) {
    const QColor c = page.pixelColor(x, px(y->y_max + 2));
    across += std::min({c.red(), c.green(), c.blue()}) < 200;
  }
  EXPECT_GE(across, 2);
  EXPECT_LE(across, 5);
}

TEST_F(ViewTest, BitmapOfWidth2500FromA1000By600Window) {
  views_scene::BuildLineWithBend(Doc());
  Gfx().FitModelToView();
  uilib::PrintViewSettings options;
  options.show_header = false;
  uilib::BitmapSettings bitmap;
  bitmap.width = 2500;
  const QImage image = view->RenderBitmap(options, bitmap);
  EXPECT_EQ(image.width(), 2501);
  EXPECT_EQ(image.height(), 1501);
  EXPECT_DOUBLE_EQ(uilib::ViewFontScale, -1.0);
  EXPECT_DOUBLE_EQ(view->symbolScale, 1.0);
}

// The pixels of a picture in each slot colour of a map that differs from the background, by slot.
std::map<int, int> SlotPixels(const QImage& image, const uilib::ColourMapList::SlotMap& map, QRgb background) {
  std::map<QRgb, int> slot_of;
  for (const auto& [slot, colour] : map)
    if (vormviews::ToQColor(colour).rgb() != background) slot_of.emplace(vormviews::ToQColor(colour).rgb(), slot);
  std::map<int, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (auto it = slot_of.find(image.pixel(x, y) | 0xFF000000u); it != slot_of.end()) ++counts[it->second];
  return counts;
}

// With the shipped maps a bitmap on white is drawn in the map its settings name ("Print" by
// default): the pipe colour and at least two more of the map's colours (the current point's
// highlight and the flange symbol, with the labels when they are shown), none of the screen's
// coloured slots; one that keeps the black background and names no map is drawn in "Screen".
TEST_F(ViewTest, BitmapsAreDrawnInTheMapOfTheirSettings) {
  frame_.maps = uilib::ColourMapList(std::string(LIBFILES_SHARE_DIR) + "/colours.dat");
  const auto* print = frame_.maps.GetMap(uilib::kPrintMap);
  const auto* screen = frame_.maps.GetMap(uilib::kScreenMap);
  ASSERT_NE(print, nullptr);
  ASSERT_NE(screen, nullptr);
  uilib::ColourMapList::SlotMap coloured;  // a grey may also be an edge of black text
  for (const auto& [slot, c] : *screen)
    if (!((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF))) coloured[slot] = c;
  views_scene::BuildLineWithBend(Doc());
  Gfx().FitModelToView();
  uilib::PrintViewSettings options;
  options.show_header = false;
  uilib::BitmapSettings bitmap;
  bitmap.width = 1000;
  const QRgb white = QColor(Qt::white).rgb();
  const QImage image = view->RenderBitmap(options, bitmap);
  const auto counts = SlotPixels(image, *print, white);
  int shown = 0;
  for (const auto& [slot, pixels] : counts) shown += pixels >= 10;
  EXPECT_GE(shown, 3);
  EXPECT_GT(counts.count(7) ? counts.at(7) : 0, 100);  // the pipe centre-lines
  EXPECT_TRUE(SlotPixels(image, coloured, white).empty());
  EXPECT_EQ(frame_.maps.CurrentMap(), uilib::kScreenMap);  // the screen's map again afterwards
  // A map of the settings that does not exist: "Screen" on the black background.
  options.colour_map = "Gone";
  bitmap.black_background = 1;
  const QImage dark = view->RenderBitmap(options, bitmap);
  const QRgb black = vormviews::ToQColor(uilib::ViewBackgroundColour).rgb();
  int bright = 0;
  for (const auto& [slot, pixels] : SlotPixels(dark, *screen, black)) bright += pixels >= 10;
  EXPECT_GE(bright, 3);
}

// The output options' line thickness widens the model's lines on paper and in pictures: the
// dark pixels of the pipe centre-lines (black in the "Print" map; the axis triad is red, the
// page border left out) of a picture drawn 4 pixels thick are about four times those of one drawn
// 1 pixel thick (a line's length times its width; at least three times, for the ends).
TEST_F(ViewTest, ThePrintLineThicknessWidensThePipes) {
  frame_.maps = uilib::ColourMapList(std::string(LIBFILES_SHARE_DIR) + "/colours.dat");
  views_scene::BuildLineWithBend(Doc());
  Gfx().FitModelToView();
  uilib::PrintViewSettings options;
  options.show_header = false;
  options.show_border = false;
  options.hide_selection = true;
  uilib::BitmapSettings bitmap;
  bitmap.width = 1000;
  const auto dark_pixels = [&](int thickness) {
    options.line_thickness = thickness;
    const QImage image = view->RenderBitmap(options, bitmap);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += c.red() < 100 && c.green() < 100 && c.blue() < 100;
      }
    return n;
  };
  const int thin = dark_pixels(1), thick = dark_pixels(4);
  ASSERT_GT(thin, 300);
  EXPECT_GT(thick, 3 * thin);
  EXPECT_EQ(dark_pixels(1), thin);  // the screen's pens again after each picture
}

TEST_F(ViewTest, SaveViewAsBitmapWritesTheChosenFile) {
  views_scene::BuildLineWithBend(Doc());
  Gfx().FitModelToView();
  talvtest::TempDir dir;
  const std::string file = dir.path() + "/v.bmp";
  const auto old = vormviews::CVormView::SetBitmapDialogRunner([&](uilib::BitmapSettings& s) {
    EXPECT_EQ(s.FileName(), Gfx().GetModelName() + ".bmp");
    s.SetFileName(file);
    s.copy_to_clipboard = 0;
    s.width = 500;
    return true;
  });
  uilib::PrintViewSettings options;
  options.show_header = false;
  ASSERT_TRUE(view->SaveViewAsBitmap(options));
  QImage read(QString::fromStdString(file));
  EXPECT_EQ(read.width(), 501);
  EXPECT_EQ(read.height(), 301);
  // A file that cannot be created is reported with its name.
  const auto bad = vormviews::CVormView::SetBitmapDialogRunner([&](uilib::BitmapSettings& s) {
    s.SetFileName(dir.path() + "/no/such/folder/v.bmp");
    s.copy_to_clipboard = 0;
    return true;
  });
  EXPECT_FALSE(view->SaveViewAsBitmap(options));
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_NE(ui_.shown().back().text.find("v.bmp"), std::string::npos);
  vormviews::CVormView::SetBitmapDialogRunner(old);
}

// The real dialog: it proposes the model's name in the job's folder, once, and OK writes the
// bitmap there.
TEST_F(ViewTest, SaveViewAsBitmapThroughTheDialogWritesInTheJobFolder) {
  views_scene::BuildLineWithBend(Doc());
  Gfx().FitModelToView();
  talvtest::TempDir dir;
  const std::string expected = (std::filesystem::path(dir.path()) / (Gfx().GetModelName() + ".bmp")).string();
  const auto old = vormviews::CVormView::SetBitmapDialogRunner(nullptr);
  std::string proposed;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<uilib::CBitmapDlg*>(QApplication::activeModalWidget());
    if (!dlg) return;
    seen = true;
    proposed = dlg->GetText(1262);
    dlg->SetChecked(3017, false);
    dlg->SetText(1276, "400");
    dlg->SendCommand(uilib::kIdOk);
  });
  uilib::PrintViewSettings options;
  options.show_header = false;
  const bool saved = view->SaveViewAsBitmap(options, dir.path());
  vormviews::CVormView::SetBitmapDialogRunner(old);
  ASSERT_TRUE(seen);
  EXPECT_EQ(proposed, expected);
  EXPECT_TRUE(saved);
  EXPECT_EQ(QImage(QString::fromStdString(expected)).width(), 401);
  EXPECT_TRUE(ui_.shown().empty());
}

// Two pipe data records: the pipes of each size take the colour of its legend entry.
TEST_F(ViewTest, ColourCodingByNominalSize) {
  const int a = Point(0), b = Point(1000), c = Point(2000);
  const int br = BranchOf(a, c);
  CPipeData small("100", "40", "", 0, 0, 0), large("150", "40", "", 0, 0, 0);
  const int ds = Doc().AddPipeData(small), dl = Doc().AddPipeData(large);
  const int p1 = Pipe(a, b, br, ds), p2 = Pipe(b, c, br, dl);
  const std::vector<uilib::ColourEntry> legend = {{0, "150", 11}, {0, "999", 22}};
  view->UseColourCodingSettings();
  view->ApplyColourCoding("Nominal size", 18, 0, legend, false);
  const auto& cc = ColourCoding();
  ASSERT_EQ(cc.pipe_colours.size(), static_cast<std::size_t>(Doc().GetPipeCount()));
  EXPECT_EQ(cc.pipe_colours[static_cast<std::size_t>(p1)], vormviews::ColourCodingState::Uncoded);
  EXPECT_EQ(cc.pipe_colours[static_cast<std::size_t>(p2)], 11u);
  EXPECT_FALSE(cc.show_selection_highlight);
  EXPECT_EQ(cc.title, "Nominal size");
  EXPECT_TRUE(Gfx().IsColourCodingMode());
  view->ClearColourCoding();
  EXPECT_TRUE(cc.pipe_colours.empty());
  EXPECT_TRUE(cc.legend.empty());
  EXPECT_TRUE(cc.show_selection_highlight);
  EXPECT_FALSE(Gfx().IsColourCodingMode());
}

// The legend on the screen (black), in a bitmap on paper (white) and in one that keeps the black
// background: the title and every name are written in the background's text colour (contrast at
// least 4.5), each name after a sample line of its coding colour, though the colours themselves
// read badly there (navy and dim grey on black, pale yellow on white). The line lies across the
// middle of the window, away from the legend at the top left.
TEST_F(ViewTest, TheLegendWritesTheNamesInTheBackgroundsTextColourAfterASampleOfTheirColours) {
  const int a = Point(0), b = Point(6000);
  Pipe(a, b, BranchOf(a, b));
  PlanCamera();
  Doc().FitViewToModel();
  const uilib::ColourRef navy = uilib::MakeRgb(40, 40, 90), grey = uilib::MakeRgb(80, 80, 80),
                        pale = uilib::MakeRgb(255, 255, 170);
  view->ApplyColourCoding("Nominal size", 18, 0, {{0, "2IN", navy}, {0, "6IN", grey}, {0, "8IN", pale}}, false);
  uilib::PrintViewSettings options;
  options.show_header = false;
  options.show_border = false;
  uilib::BitmapSettings paper;
  paper.width = 1000;
  uilib::BitmapSettings dark = paper;
  dark.black_background = 1;
  const std::pair<const char*, QImage> pictures[] = {
      {"screen", Paint()}, {"paper", view->RenderBitmap(options, paper)}, {"black bitmap", view->RenderBitmap(options, dark)}};
  for (const auto& [what, image] : pictures) {
    const QColor background = image.pixelColor(image.width() - 1, 0);
    const auto readable = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = std::max(0, y0); y <= y1; ++y)
        for (int x = std::max(0, x0); x <= x1; ++x) n += uilib::Contrast(image.pixelColor(x, y), background) >= 4.5;
      return n;
    };
    int firstTop = image.height();
    for (uilib::ColourRef c : {navy, grey, pale}) {
      const QColor colour = vormviews::ToQColor(c);
      // The sample: the rows with a run of at least 15 pixels of the colour (a text's edge may
      // take a grey of its own here and there).
      QRect sample;
      for (int y = 0; y < 250; ++y)
        for (int x = 0, run = 0; x < 300; ++x) {
          run = image.pixelColor(x, y) == colour ? run + 1 : 0;
          if (run >= 15) sample |= QRect(x - run + 1, y, run, 1);
        }
      ASSERT_FALSE(sample.isEmpty()) << what << ": no sample of " << colour.name().toStdString();
      EXPECT_GE(sample.width(), 20) << what;
      EXPECT_GE(sample.height(), 2) << what;
      EXPECT_LE(sample.height(), 10) << what;
      firstTop = std::min(firstTop, sample.top());
      // The name to the right of its sample: readable pixels, not written in the entry's colour.
      const QRect name(sample.right() + 2, sample.top() - 8, 60, sample.height() + 16);
      EXPECT_GE(readable(name.left(), name.top(), name.right(), name.bottom()), 10) << what << " " << colour.name().toStdString();
      if (uilib::Contrast(colour, background) < uilib::kLeastReadableContrast) {
        int own = 0;
        for (int y = name.top(); y <= name.bottom(); ++y)
          for (int x = name.left(); x <= name.right(); ++x) own += image.pixelColor(x, y) == colour;
        EXPECT_LE(own, 3) << what << " " << colour.name().toStdString();  // a text edge's grey, not a name in it
      }
    }
    EXPECT_GE(readable(0, 0, 200, firstTop - 6), 20) << what << ": the title";
  }
}

// Coded by nominal size with a legend of 2IN alone, a 6IN pipe has no entry: it is drawn in the
// "Pipe centre-lines" colour of the map in effect, the screen's on the screen and the print map's
// in a bitmap on paper, never in a colour of its own (white would vanish on paper).
TEST_F(ViewTest, APipeWithoutALegendEntryIsDrawnInTheMapsPipeColour) {
  const QColor onScreen(0, 200, 0), onPaper(200, 0, 100);
  frame_.maps.SetMap(uilib::kScreenMap, {{7, uilib::MakeRgb(0, 200, 0)}});
  frame_.maps.SetMap(uilib::kPrintMap, {{7, uilib::MakeRgb(200, 0, 100)}});
  const int a = Point(0), b = Point(6000);
  Pipe(a, b, BranchOf(a, b), Doc().AddPipeData(CPipeData("6IN", "STD", "", 0, 0, 0)));
  PlanCamera();
  Doc().FitViewToModel();
  view->ApplyColourCoding("Nominal size", 18, 0, {{0, "2IN", uilib::MakeRgb(40, 40, 90)}}, false);
  uilib::PrintViewSettings options;
  options.show_header = false;
  options.show_border = false;
  uilib::BitmapSettings paper;
  paper.width = 1000;
  const std::pair<QColor, QImage> pictures[] = {{onScreen, Paint()}, {onPaper, view->RenderBitmap(options, paper)}};
  for (const auto& [colour, image] : pictures) {
    // The line across the middle of the picture, in the pipe colour at a quarter, half and three
    // quarters of the width.
    for (int x : {image.width() / 4, image.width() / 2, 3 * image.width() / 4}) {
      int own = 0;
      for (int y = 0; y < image.height(); ++y) own += image.pixelColor(x, y) == colour;
      EXPECT_GE(own, 2) << colour.name().toStdString() << " at " << x;
    }
  }
  view->ClearColourCoding();
}

TEST_F(ViewTest, ARaftBeyondTheLegendGivesNoColour) {
  const int p0 = Point(0), p1 = Point(1000);
  const int l0 = Label(p0, "R0"), l1 = Label(p1, "R1");
  TSeismicRaft r0, r1;
  r0.labels = {l0};
  r1.labels = {l1};
  Doc().AddRaft(r0);
  Doc().AddRaft(r1);
  view->ApplyColourCoding("Seismic rafts", 24, 0, {{0, "first", 77}}, true);
  const auto& cc = ColourCoding();
  ASSERT_GE(cc.point_colours.size(), 2u);
  EXPECT_EQ(cc.point_colours[static_cast<std::size_t>(p0)], 77u);
  EXPECT_EQ(cc.point_colours[static_cast<std::size_t>(p1)], 0u);
}

// Remembered {100: red, 200: grey}; temperatures 100.0004, 150, 200 give red, the first default
// colour not in use (grey is), and grey.
TEST_F(ViewsTest, TemperatureLegendKeepsRememberedColours) {
  CLoadcase lc;
  lc.name = "OPE";
  Doc().AddLoadcase(lc);
  const double temps[3] = {100.0004, 150.0, 200.0};
  int previous = Point(0);
  for (int i = 0; i < 3; ++i) {
    CLoadcaseData d;
    d.items[0][0] = static_cast<float>(temps[i]);
    const int next = Point(1000.0 * (i + 1));
    CBranch b;
    b.start = previous;
    b.end = next;
    b.loadcase_data = Doc().AddLoadcaseData(d);
    Pipe(previous, next, Doc().AddBranch(b));
    previous = next;
  }
  const uilib::ColourRef red = uilib::MakeRgb(255, 0, 0), grey = uilib::MakeRgb(128, 128, 128);
  Doc().SetColourCoding({{100.0, static_cast<std::int32_t>(red)}, {200.0, static_cast<std::int32_t>(grey)}});
  const auto legend = vormviews::ColourCodingLegend(0, 0);
  ASSERT_EQ(legend.size(), 3u);
  EXPECT_EQ(legend[0].colour, red);
  EXPECT_EQ(legend[1].colour, uilib::MakeRgb(80, 80, 255));
  EXPECT_EQ(legend[2].colour, grey);
  EXPECT_TRUE(vormviews::ColourCodingLegend(4, -1).empty());  // "Weight factor" without a loadcase
  EXPECT_EQ(vormviews::DefaultColourCodingColour(8), vormviews::DefaultColourCodingColour(0));
}

TEST_F(ViewTest, TheDialogUsesTheLastChosenKind) {
  const int a = Point(0), b = Point(1000);
  Pipe(a, b, BranchOf(a, b));
  vormviews::ColourCodingItem = 18;
  vormviews::TColourCodingDlg dlg(nullptr, *view);
  uilib::dlgtest::ShowDialog(dlg);
  EXPECT_EQ(dlg.Combo(vormviews::TColourCodingDlg::kPipeCombo)->currentIndex(), 1);
  Choose(dlg.Combo(vormviews::TColourCodingDlg::kBranchCombo), 1);  // "Material"
  EXPECT_EQ(dlg.Combo(vormviews::TColourCodingDlg::kPipeCombo)->currentIndex(), 0);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(vormviews::ColourCodingItem, 7);
  EXPECT_EQ(ColourCoding().title, "Material");
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
}

TEST_F(ViewTest, OkWithoutAnItemKeepsTheDialogOpen) {
  vormviews::TColourCodingDlg dlg(nullptr, *view);
  uilib::dlgtest::ShowDialog(dlg);
  for (int id : {vormviews::TColourCodingDlg::kPointCombo, vormviews::TColourCodingDlg::kPipeCombo,
                 vormviews::TColourCodingDlg::kBranchCombo, vormviews::TColourCodingDlg::kLoadcaseDataCombo})
    dlg.Combo(id)->setCurrentIndex(0);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), 0);
  EXPECT_TRUE(ColourCoding().legend.empty());
}

// The snapshot program's picture: 1001 x 601 pixels of 24 bits, black at the top corners, with
// the pipework drawn.
TEST_F(ViewsTest, TheSnapshotIsA24BitPictureOfTheLine) {
  talvtest::TempDir dir;
  const std::string file = dir.path() + "/snapshot.bmp";
  vormviews::SetViewHost(nullptr);
  ASSERT_TRUE(views_test::SaveLineSnapshot(Doc(), file));
  vormviews::SetViewHost(&frame_);
  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_GE(bytes.size(), 54);
  EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(bytes[28])), 24);  // bits per pixel
  const QImage image = QImage::fromData(bytes, "BMP");
  ASSERT_EQ(image.width(), 1001);
  ASSERT_EQ(image.height(), 601);
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1000, 0), qRgb(0, 0, 0));
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != qRgb(0, 0, 0);
  EXPECT_GT(drawn, 1000);
}

TEST_F(ViewTest, DraggingALabelMovesItsText) {
  const int a = Point(0), b = Point(1000);
  Pipe(a, b, BranchOf(a, b));
  const int l = Label(b, "B");
  PlanCamera();
  Gfx().ModelViewSettings().local_labels = true;
  view->FetchDisplaySettings();
  TVormPoint pb;
  Doc().GetPoint(b, pb);
  const uilib::ScreenPoint sb = uilib::WorldToScreen(pb.x, pb.y, pb.z);
  // The text starts 30 pixels right of its point and is centred on the point's height.
  view->OnLButtonDown(sb.x + 32, sb.y);
  ASSERT_TRUE(view->draggingLabel);
  EXPECT_EQ(view->draggedLabel, l);
  view->OnLButtonUp(sb.x + 42, sb.y + 5, false);
  TBranchEndLabel rec;
  Doc().GetLabel(l, rec);
  EXPECT_EQ(rec.text_angle, 40);
  EXPECT_EQ(rec.text_offset, 5);
  // Pressing beside any text pans instead.
  view->OnLButtonDown(sb.x - 200, sb.y - 200);
  EXPECT_FALSE(view->draggingLabel);
  EXPECT_TRUE(view->panning);
}

// Records that refer to slots not in use are skipped one by one while the view is drawn.
TEST_F(ViewTest, DrawingSkipsRecordsThatAreNotInUse) {
  const int a = Point(0), b = Point(1000), c = Point(2000), gone = Point(3000);
  const int br = BranchOf(a, c);
  Pipe(a, b, br);
  TPipe broken(b, gone);
  broken.branch = br;
  broken.fitting = 77;
  Doc().AddPipe(broken);
  Pipe(b, c, br);
  Doc().RemovePoint(gone);
  TBranchEndLabel l;
  l.point = c;
  l.name = "C";
  l.support = 55;
  l.tee = 66;
  Doc().AddLabel(l);
  TVormPoint pa;
  Doc().GetPoint(a, pa);
  pa.note = 99;
  pa.sif_marker = 98;
  Doc().SetPoint(a, pa);
  uilib::DisplaySettings& s = Gfx().ModelViewSettings();
  s.fittings = s.supports = s.dot_points = s.fitting_codes = s.local_labels = s.sifs = s.bend_codes = true;
  view->showAttributes = true;
  PlanCamera();
  EXPECT_GT(CountNot(Paint(), qRgb(0, 0, 0)), 100);
}

// A hanger selection point is drawn as one (a rod with a ring, the label in the selection points'
// colour) until a support stands at it; with the rigid support the selection included, the label
// is drawn as that support. With "No support" at it, it is still to be chosen.
TEST_F(ViewTest, ASelectionPointWhoseSupportIsIncludedIsDrawnAsTheSupport) {
  // Colours that read on the screen's black background, as drawn.
  const QColor supports(0, 255, 255), selection(255, 255, 0);
  frame_.maps.SetMap(uilib::kScreenMap, {{1, uilib::MakeRgb(150, 150, 150)}, {2, uilib::MakeRgb(0, 255, 255)},
                                         {6, uilib::MakeRgb(255, 255, 0)}, {7, uilib::MakeRgb(0, 200, 0)}});
  const int a = Point(0), b = Point(6000);
  Pipe(a, b, BranchOf(a, b));
  const int label = Label(b, "SP1");
  TBranchEndLabel l;
  ASSERT_TRUE(Doc().GetLabel(label, l));
  l.selection_point = Doc().AddSelectionPoint(TSelectionPoint());
  Doc().Labels().Set(label, l);
  uilib::DisplaySettings& s = Gfx().ModelViewSettings();
  s.supports = s.support_labels = s.local_labels = true;
  PlanCamera();
  const auto count = [this](const QColor& colour) {
    const QImage image = Paint();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
  };
  view->ReloadColours();
  EXPECT_GT(count(selection), 20) << "a selection point still to be chosen";
  CSupport rigid;
  rigid.set_kind(talv::SupportKind::Hanger);
  l.support = Doc().AddSupport(rigid);
  Doc().Labels().Set(label, l);
  EXPECT_EQ(count(selection), 0) << "its rigid support included";
  EXPECT_GT(count(supports), 20);
  CSupport none;
  none.set_kind(talv::SupportKind::NoSupport);
  Doc().Supports().Set(l.support, none);
  EXPECT_GT(count(selection), 20) << "with No support";
}
