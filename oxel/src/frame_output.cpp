// The main frame's output commands: printing the view (one page, or one per anchor or
// constraint) and the view's bitmap into a file or onto the clipboard, each after its settings
// dialog.
#include <QClipboard>
#include <algorithm>
#include <cmath>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include "centre_line_view.hpp"
#include "main_frame.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/result_window.hpp"
#include "results/results.hpp"
#include "plat/ui_services.hpp"
#include "uigraphics/bitmap_dialogs.hpp"
#include "uigraphics/print_view_dialog.hpp"
#include "uilib/filename.hpp"
#include "uiviews/bitmap_file.hpp"

namespace oxel {

namespace {

constexpr uilib::ColourRef kWhite = 0xFFFFFF;

// The background for an output for its duration.
class BackgroundFor {
 public:
  explicit BackgroundFor(uilib::ColourRef c) : previous_(uilib::ViewBackgroundColour) { uilib::ViewBackgroundColour = c; }
  ~BackgroundFor() { uilib::ViewBackgroundColour = previous_; }

 private:
  uilib::ColourRef previous_;
};

// The lowest row of a white picture that holds anything else, -1 when it is all white.
int LowestInk(const QImage& picture) {
  for (int y = picture.height() - 1; y >= 0; --y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return y;
  return -1;
}

}  // namespace

std::vector<int> CMainFrame::PrintAllPoints(int steppingMode) {
  std::vector<int> points;
  const int kind = steppingMode == 5 ? 1 : steppingMode == 6 ? 2 : -1;
  if (kind < 0) return points;
  for (const results::ResultLabel& l : oxfw::Data::Job.GetResultModel().labels)
    if (l.support == kind) points.push_back(l.point);
  return points;
}

bool CMainFrame::PrintView(const uilib::PrintViewSettings& options) { return PrintPages(options, {}); }

bool CMainFrame::PrintPages(const uilib::PrintViewSettings& options, const std::vector<int>& points) {
  uilib::PrintLayout layout(options);
  // The document is named by the job ("OXEL: " and the model name), for the print queue and as a
  // PDF file's title; printing to a PDF file proposes the model's name in the job's folder.
  auto& gfx = oxfw::GetGfxInterface();
  const std::string& results = oxfw::Data::ResultsPath;
  const std::string folder = results.find('/') != std::string::npos ? uilib::FolderOfPath(results) : std::string();
  const std::string pdf = gfx.GetModelName() + ".pdf";
  if (!view_->SelectPrinter(layout, gfx.GetPrintTitle(), folder.empty() ? pdf : folder + "/" + pdf)) return false;
  layout.ComputePrintArea();
  const bool marker = view_->currentMarker;
  view_->currentMarker = !options.hide_selection;
  oxfw::CResManager* manager = ResultManager();
  const bool forms = manager && oxfw::HasPrintedForms(*manager);
  {
    BackgroundFor white(kWhite);
    QPainter painter(layout.device);
    view_->outputDC = &painter;
    view_->printLayout = &layout;
    // The border and title block of a page, in page co-ordinates; gives the height they take.
    const auto pageFrame = [&] {
      int y = 0;
      painter.resetTransform();
      painter.setClipping(false);
      if (options.show_border) {
        painter.setPen(QPen(Qt::black, view_->PageFramePenWidth()));
        painter.drawRect(layout.left_offset, layout.top_offset, layout.printable_width, layout.printable_height);
        painter.setPen(QPen(Qt::black, view_->OutputPenWidth(1)));
        if (options.show_header) view_->DrawTitleBlock(y);
      }
      return y;
    };
    // Below the frame the view keeps the window's proportions and takes at most half of what is
    // left when result windows are open (their grids follow it), else all of it.
    const auto viewHeight = [&](int frame) {
      const int rest = layout.printable_height - frame;
      if (!forms) return rest;
      const QSize client = view_->ClientSize();
      const double w = layout.printable_width;
      const double ratio = client.width() > 0 ? static_cast<double>(client.height()) / client.width() : 1.0;
      return static_cast<int>(w * std::min(ratio, rest / (2.0 * w)));
    };
    const std::size_t pages = points.empty() ? 1 : points.size();
    for (std::size_t k = 0; k < pages; ++k) {
      if (!points.empty()) {
        // The move repaints the window, which must draw for the screen meanwhile.
        view_->outputDC = nullptr;
        view_->printLayout = nullptr;
        oxfw::GetGfxInterface().MoveToPoint(points[k]);
        view_->outputDC = &painter;
        view_->printLayout = &layout;
        if (k > 0)
          if (auto* printer = dynamic_cast<QPrinter*>(layout.device)) printer->newPage();
      }
      int y = pageFrame();
      if (!options.hide_graphics || !points.empty()) {
        const int height = viewHeight(y), pageHeight = layout.printable_height;
        layout.printable_height = height;
        view_->PrepareOutput(y);
        view_->DrawForOutput(painter);
        view_->RestoreScreenView();
        layout.printable_height = pageHeight;
        y += height;
      }
      if (forms) {
        painter.resetTransform();
        painter.setClipping(false);
        painter.translate(layout.left_offset, layout.top_offset);
        oxfw::FormsPrintState state;
        state.painter = &painter;
        state.pageWidth = layout.printable_width;
        state.pageHeight = layout.printable_height;
        state.newPage = [&]() -> int {
          auto* printer = dynamic_cast<QPrinter*>(layout.device);
          if (!printer || !printer->newPage()) return 0;
          const int frame = pageFrame();
          painter.translate(layout.left_offset, layout.top_offset);
          return frame;
        };
        oxfw::PrintForms(*manager, state, y);
      }
    }
    painter.end();
  }
  view_->currentMarker = marker;
  view_->outputDC = nullptr;
  view_->printLayout = nullptr;
  layout.DeleteDC();
  view_->Redraw(false);
  return true;
}

QImage CMainFrame::BitmapOf(const uilib::BitmapSettings& options, int pageWidth) {
  return PagePicturesOf(options, pageWidth, 0).front();
}

std::vector<QImage> CMainFrame::PagePicturesOf(const uilib::BitmapSettings& options, int pageWidth, int pageHeight) {
  const double previousScale = uilib::ViewFontScale;
  // A picture shrunk onto a page would shrink its texts with it: they are drawn larger by as
  // much, so that they keep at least the font scale's size on the page.
  const int width = std::max(1, options.width);
  const double shrink = pageWidth > 0 ? static_cast<double>(width + 1) / pageWidth : 1.0;
  const double fontScale = std::max(options.font_scale / 10.0, shrink);
  uilib::ViewFontScale = fontScale;
  // The bitmap's copy of the print options: its title block, and its line thickness, which a
  // picture for a page draws as wide on that page as a printed page does (times the shrink).
  uilib::PrintViewSettings frame;
  frame.Load("OXEL", false);
  const double pictureScale = pageWidth > 0 ? shrink : 1.0;
  // The title blocks' rules as wide on the page as the view's lines are.
  struct PictureScale {
    uilib::CGfxView& view;
    double previous;
    ~PictureScale() { view.pictureScale = previous; }
  } scale{*view_, view_->pictureScale};
  view_->pictureScale = pictureScale;
  QImage image;
  {
    BackgroundFor background(options.black_background ? uilib::ViewBackgroundColour : kWhite);
    // "Print" on white, the screen's map when the picture keeps the black background.
    colourMaps_.SetCurrentMap(uilib::OutputColourMap(colourMaps_, "", options.black_background != 0));
    image = ViewBitmap(width, pictureScale, frame.line_thickness);
    colourMaps_.SetCurrentMap(uilib::kScreenMap);
    image = UnderTitleBlock(image, frame);
  }
  std::vector<QImage> pictures;
  // With result windows open their grids go below the view, as on a printed page.
  oxfw::CResManager* manager = ResultManager();
  if (manager && oxfw::HasPrintedForms(*manager) && !image.isNull()) {
    QImage probe(1, 1, QImage::Format_RGB32);
    int extra = 0;
    // The grids of a picture for a page stand on that page as large as on a printed page.
    oxfw::SetExportFontScale(pageWidth > 0 ? std::max(fontScale, shrink * oxfw::PrintedGridScale()) : fontScale);
    {
      QPainter measure(&probe);
      extra = oxfw::ManagerPrintHeight(*manager, measure, image.width());
    }
    // The most picture pixels a page shows without shrinking the picture below its width's scale.
    const int most = pageWidth > 0 && pageHeight > 0
                         ? static_cast<int>(static_cast<double>(pageHeight) * width / (pageWidth + 1))
                         : 0;
    const bool paged = most > image.height() && image.height() + extra > most;
    QImage sheet(image.width(), paged ? most : image.height() + extra, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, image);
    oxfw::FormsPrintState state;
    state.painter = &painter;
    state.pageWidth = sheet.width();
    state.pageHeight = sheet.height();
    // Each further picture under the title block again, as each printed page has its frame.
    if (paged)
      state.newPage = [&]() -> int {
        painter.end();
        pictures.push_back(sheet);
        sheet = QImage(image.width(), most, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        const int top = DrawTitleBlockInto(&sheet, sheet.width(), frame);
        painter.begin(&sheet);
        return top;
      };
    oxfw::PrintForms(*manager, state, image.height());
    oxfw::SetExportFontScale(-1.0);
    painter.end();
    // The last of several pictures ends a little below the last of its grids.
    if (paged) sheet = sheet.copy(0, 0, sheet.width(), std::min(sheet.height(), LowestInk(sheet) + 1 + 20));
    pictures.push_back(sheet);
  } else {
    pictures.push_back(image);
  }
  uilib::ViewFontScale = previousScale;
  if (options.monochrome)
    for (QImage& picture : pictures) picture = picture.convertToFormat(QImage::Format_Mono);
  return pictures;
}

QImage CMainFrame::UnderTitleBlock(const QImage& view, const uilib::PrintViewSettings& frame) {
  if (!frame.show_border || !frame.show_header || view.isNull()) return view;
  QImage sheet(view.width(), view.height() + DrawTitleBlockInto(nullptr, view.width(), frame), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  const int y = DrawTitleBlockInto(&sheet, sheet.width(), frame);
  QPainter(&sheet).drawImage(0, y, view);
  return sheet;
}

int CMainFrame::DrawTitleBlockInto(QImage* sheet, int width, const uilib::PrintViewSettings& frame) {
  if (!frame.show_border || !frame.show_header || width < 1) return 0;
  uilib::PrintLayout layout(frame);
  layout.printable_width = width - 1;
  // The title block measured and drawn at the screen's resolution, as the view's texts are.
  const int dpm = static_cast<int>(std::lround(view_->ScreenDpiX() / 0.0254));
  if (sheet) {
    sheet->setDotsPerMeterX(dpm);
    sheet->setDotsPerMeterY(dpm);
  }
  QImage probe(1, 1, QImage::Format_RGB32);
  probe.setDotsPerMeterX(dpm);
  probe.setDotsPerMeterY(dpm);
  QPainter* const previousDC = view_->outputDC;
  uilib::PrintLayout* const previousLayout = view_->printLayout;
  view_->printLayout = &layout;
  int y = 0;
  {
    QPainter painter(sheet ? sheet : &probe);
    view_->outputDC = &painter;
    if (sheet) {
      painter.setPen(QPen(Qt::black, view_->OutputPenWidth(1)));
      view_->DrawTitleBlock(y);
    } else {
      y = view_->GetTitleBlockHeight();
    }
  }
  view_->outputDC = previousDC;
  view_->printLayout = previousLayout;
  return y;
}

bool CMainFrame::OutputBitmap(const uilib::BitmapSettings& options) {
  const QImage image = BitmapOf(options);
  if (options.copy_to_clipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
      plat::Ui().MessageBox(this, "SetClipboardData failure", "OXEL", plat::MB_ICONERROR);
      return false;
    }
    clipboard->setImage(image);
    return true;
  }
  const uilib::ColourRef back = options.black_background ? uilib::ViewBackgroundColour : kWhite;
  return uilib::SaveBitmapFile(options.FileName(), image, options.monochrome != 0, ToQColor(back).rgb());
}

void CMainFrame::RunOutputCommand(int command) {
  auto& gfx = oxfw::GetGfxInterface();
  if (command == kCmdPrintAll && gfx.GetSteppingMode() != 5 && gfx.GetSteppingMode() != 6) {
    ShowCatalogueMessage(12, "");
    return;
  }
  if (command == kCmdSaveBitmap) {
    uilib::BitmapSettings options;
    options.Load("OXEL");
    options.SetFileName(gfx.GetModelName() + ".bmp");
    uilib::CBitmapDlg dlg(&options, false);
    if (runDialog(dlg) != uilib::kIdOk) return;
    options.Save("OXEL");
    OutputBitmap(options);
    return;
  }
  uilib::PrintViewSettings options;
  options.Load("OXEL", true);
  uilib::CPrintViewDlg dlg(this, &options, false);
  dlg.SetMarginsInMillimetres(uilib::IsMetricLengthUnit(oxfw::Data::GetUnitLabel(0)));
  const int answer = runDialog(dlg);
  colourMaps_.Load();  // the dialog may have changed the colour maps
  colourMaps_.SetCurrentMap("Screen");
  if (answer != uilib::kIdOk) return;
  options.Save("OXEL");
  if (command == kCmdPrintAll)
    PrintPages(options, PrintAllPoints(gfx.GetSteppingMode()));
  else
    PrintView(options);
}

}  // namespace oxel
