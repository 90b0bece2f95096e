// The model view's output (a printed page, a bitmap file or the clipboard), its page border and
// axis triad, and colour coding.
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <memory>

#include "editops/editops.hpp"
#include "plat/ui_services.hpp"
#include "uigraphics/bitmap_dialogs.hpp"
#include "uilib/text.hpp"
#include "uiviews/bitmap_file.hpp"
#include "vormdoc/varying_data.hpp"
#include "vormviews/view_host.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormviews {

namespace {

bool RunBitmapDialog(uilib::BitmapSettings& settings) { return uilib::ShowBitmapDialog(settings, false) == 1; }

CVormView::BitmapDialogRunner& BitmapRunner() {
  static CVormView::BitmapDialogRunner runner = RunBitmapDialog;
  return runner;
}

void ReportOutputError(const std::string& context) {
  plat::Ui().MessageBox(nullptr, "Error in " + context, "Error", plat::MB_ICONERROR);
}

// Resets what an output changes for its duration, on every way out.
struct OutputScope {
  uilib::CGfxView& view;
  std::unique_ptr<uilib::PrintLayout> layout;
  OutputScope(uilib::CGfxView& v, const uilib::PrintViewSettings& options)
      : view(v), layout(std::make_unique<uilib::PrintLayout>(options)) {
    view.printLayout = layout.get();
  }
  ~OutputScope() {
    view.outputDC = nullptr;
    view.printLayout = nullptr;
  }
};

// The picture of the view with the output's background and selection highlight.
void RenderWith(CVormView& view, uilib::ColourRef background, bool hideSelection) {
  ColourCodingState& cc = ColourCoding();
  const uilib::ColourRef oldBackground = uilib::ViewBackgroundColour;
  const bool oldHighlight = cc.show_selection_highlight;
  uilib::ViewBackgroundColour = background;
  cc.show_selection_highlight = !hideSelection;
  view.RenderOffscreen();
  uilib::ViewBackgroundColour = oldBackground;
  cc.show_selection_highlight = oldHighlight;
}

}  // namespace

CVormView::BitmapDialogRunner CVormView::SetBitmapDialogRunner(BitmapDialogRunner runner) {
  BitmapDialogRunner old = std::move(BitmapRunner());
  BitmapRunner() = runner ? std::move(runner) : BitmapDialogRunner(RunBitmapDialog);
  return old;
}

void CVormView::DrawOutputBorder() {
  if (!outputDC || !printLayout || !printLayout->settings.show_border) return;
  uilib::PrintLayout& l = *printLayout;
  outputDC->save();
  outputDC->setPen(QPen(Qt::black, PageFramePenWidth()));
  outputDC->drawRect(l.left_offset, l.top_offset, l.printable_width, l.printable_height);
  outputDC->restore();
  if (l.settings.show_header) {
    int y = 0;
    DrawTitleBlock(y);
    l.top_offset += y;
    l.printable_height -= y;
  }
}

void CVormView::PrintView(const uilib::PrintViewSettings& options, const std::string& folder) {
  OutputScope scope(*this, options);
  uilib::PrintLayout& layout = *scope.layout;
  const std::string pdf = Gfx().GetModelName() + ".pdf";
  if (!SelectPrinter(layout, Gfx().GetPrintTitle(), folder.empty() ? pdf : (std::filesystem::path(folder) / pdf).string()))
    return;
  std::unique_ptr<QPrinter> printer(static_cast<QPrinter*>(layout.device));
  layout.ReleaseDC();
  layout.device = printer.get();
  layout.ComputePrintArea();
  QPainter painter;
  if (!painter.begin(printer.get())) {
    ReportOutputError("StartDoc error");
    layout.ReleaseDC();
    return;
  }
  outputDC = &painter;
  DrawOutputBorder();
  PrepareOutput(0);
  ReloadColours();
  RenderWith(*this, uilib::MakeRgb(255, 255, 255), options.hide_selection);
  RestoreScreenView();
  ReloadColours();
  outputDC = nullptr;
  if (!painter.end()) ReportOutputError("EndDoc error (the end of the document)");
  layout.ReleaseDC();
}

QImage CVormView::RenderBitmap(const uilib::PrintViewSettings& options, const uilib::BitmapSettings& bitmap) {
  OutputScope scope(*this, options);
  uilib::PrintLayout& layout = *scope.layout;
  // A picture that keeps the black background falls back to the screen's map, not to "Print".
  if (ViewHost* host = GetViewHost(); host && host->ColourMaps())
    layout.settings.colour_map =
        uilib::OutputColourMap(*host->ColourMaps(), options.colour_map, bitmap.black_background != 0);
  uilib::ViewFontScale = bitmap.font_scale / 10.0;
  const QSize client = ClientSize();
  layout.page_width = bitmap.width;
  layout.page_height =
      client.width() > 0 ? static_cast<int>(static_cast<double>(client.height()) / client.width() * bitmap.width) : 0;
  // Pixels per inch of the screen, so margins and the title block measure as on the screen.
  const int dpm = static_cast<int>(std::lround(ScreenDpiX() / 0.0254));
  if (options.show_header) {
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(dpm);
    probe.setDotsPerMeterY(dpm);
    QPainter measure(&probe);
    outputDC = &measure;
    layout.page_height += GetTitleBlockHeight();
    outputDC = nullptr;
  }
  QImage image(std::max(1, layout.page_width + 1), std::max(1, layout.page_height + 1), QImage::Format_RGB32);
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  const uilib::ColourRef background =
      bitmap.black_background != 0 ? uilib::ViewBackgroundColour : uilib::MakeRgb(255, 255, 255);
  // The whole image in the picture's background, so that the border row and column match it.
  image.fill(ToQColor(background));
  {
    QPainter painter(&image);
    outputDC = &painter;
    layout.device = &image;
    layout.ComputePrintArea();
    DrawOutputBorder();
    painter.save();
    const int printable = layout.printable_height;
    layout.printable_height = layout.page_height;
    PrepareOutput(0);
    ReloadColours();
    RenderWith(*this, background, options.hide_selection);
    RestoreScreenView();
    ReloadColours();
    layout.printable_height = printable;
    painter.restore();
    outputDC = nullptr;
  }
  layout.ReleaseDC();
  uilib::ViewFontScale = -1.0;
  return image;
}

bool CVormView::SaveViewAsBitmap(const uilib::PrintViewSettings& options, const std::string& folder) {
  uilib::BitmapSettings bitmap;
  bitmap.Load(kVormSubkey);
  const std::string name = Gfx().GetModelName() + ".bmp";
  bitmap.SetFileName(folder.empty() ? name : (std::filesystem::path(folder) / name).string());
  if (!BitmapRunner()(bitmap)) return false;
  bitmap.Save(kVormSubkey);
  const QImage image = RenderBitmap(options, bitmap);
  if (bitmap.copy_to_clipboard != 0) {
    QApplication::clipboard()->setImage(image);
    return true;
  }
  const uilib::ColourRef bg = bitmap.black_background != 0 ? uilib::ViewBackgroundColour : uilib::MakeRgb(255, 255, 255);
  return uilib::SaveBitmapFile(bitmap.FileName(), image, bitmap.monochrome != 0, ToQColor(bg).rgb());
}

void CVormView::DrawAxisTriad(QPainter& painter, int bottom) {
  QFont font("Arial");
  font.setPointSizeF(9.0 * uilib::EffectiveViewFontScale());
  const QFontMetrics m(font, painter.device());
  const int cx = m.horizontalAdvance("AAAA");
  const int L = static_cast<int>(std::trunc(3.0 * cx / 2.0));
  const QPoint origin(L, bottom - L);
  struct End {
    int dx, dy;
    bool front;
  };
  std::array<End, 3> ends{};
  const uilib::Vector3D axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k) {
    double u, v, w;
    uilib::ViewCamera().orientation.Project(axes[k].x, axes[k].y, axes[k].z, u, v, w);
    ends[static_cast<std::size_t>(k)] = {static_cast<int>(std::trunc(cx * u)), static_cast<int>(std::trunc(cx * v)),
                                         w > 0.0};
  }
  if (ends[0].dx == ends[1].dx && ends[1].dx == ends[2].dx && ends[0].dy == ends[1].dy && ends[1].dy == ends[2].dy)
    return;
  painter.save();
  const QColor colour = ToQColor(GetColourPen(8));
  painter.setFont(font);
  for (int k = 0; k < 3; ++k) {
    const End& e = ends[static_cast<std::size_t>(k)];
    const QPoint end(origin.x() + e.dx, origin.y() - e.dy);
    painter.setPen(QPen(colour, OutputPenWidth(1), e.front ? Qt::SolidLine : Qt::DotLine));
    painter.drawLine(origin, end);
    const QString letter(QChar("XYZ"[k]));
    const int w = m.horizontalAdvance(letter);
    const int x = e.dx == 0 ? end.x() - w / 2 : e.dx < 0 ? end.x() - w : end.x();
    // Screen y runs down: a negative view offset lies below the origin.
    const int y = e.dy < 0 ? end.y() + m.ascent() : end.y() - m.descent();
    painter.drawText(x, y, letter);
  }
  painter.restore();
}

void CVormView::ApplyColourCoding(const std::string& title, int item, int loadcase,
                                  const std::vector<uilib::ColourEntry>& legend, bool highlight) {
  ColourCodingState& cc = ColourCoding();
  cc.pipe_colours.clear();
  cc.point_colours.clear();
  const vormdoc::TDoc* d = editops::CurrentDocument();
  const auto kind = item >= 0 && item < vormdoc::kVaryingDataItems
                        ? vormdoc::VaryingDataItems[static_cast<std::size_t>(item)].kind
                        : vormdoc::VaryingKind::Other;
  if (d && (item == 24 || item == 25)) {
    cc.point_colours.assign(static_cast<std::size_t>(d->GetPointCount()), 0);
    for (int j = 0; j < d->GetPointCount(); ++j) {
      uilib::ColourRef& c = cc.point_colours[static_cast<std::size_t>(j)];
      if (item == 24) {
        const int label = d->FindLabelAtPoint(j);
        if (label == -1) continue;
        std::size_t running = 0;
        for (int r = 0; r < d->GetRaftCount(); ++r) {
          vormdoc::TSeismicRaft raft;
          if (!d->GetRaft(r, raft)) continue;
          for (std::int32_t l : raft.labels)
            // A raft beyond the legend has no colour of its own.
            if (l == label && running < legend.size()) c = legend[running].colour;
          ++running;
        }
      } else {
        vormdoc::TVormPoint p;
        if (d->GetPoint(j, p) && p.cold_pull != -1 && !legend.empty()) c = legend.front().colour;
      }
    }
  } else if (d) {
    cc.show_selection_highlight = highlight;
    const bool textItem = item >= 0 && item < vormdoc::kVaryingDataItems &&
                          vormdoc::VaryingDataItems[static_cast<std::size_t>(item)].text;
    std::vector<vormdoc::TDoc::BranchSet> groups;
    if (item == 13) groups = d->GroupConnectedBranches(false);
    for (int i = 0; i < d->GetPipeCount(); ++i) {
      cc.pipe_colours.push_back(ColourCodingState::Uncoded);
      vormdoc::TPipe p;
      vormdoc::CBranch br;
      if (!d->GetPipe(i, p) || !d->GetBranch(p.branch, br)) continue;
      double value = vormdoc::UnsetValue;
      std::string text;
      if (item == 13) {
        for (std::size_t g = 0; g < groups.size() && text.empty(); ++g)
          for (const vormdoc::TDoc::BranchEntry& e : groups[g])
            if (e.index == p.branch) {
              text = "Group " + uilib::DoubleToString(static_cast<double>(g + 1));
              break;
            }
      } else if (kind != vormdoc::VaryingKind::Other) {
        d->GetPipeItemValue(i, item, loadcase, value, text);
      }
      for (const uilib::ColourEntry& e : legend)
        if (textItem ? e.name == text : std::fabs(e.number - value) < 1e-8) cc.pipe_colours.back() = e.colour;
    }
  }
  cc.title = title;
  cc.legend = legend;
  Rebuild();
}

void CVormView::ClearColourCoding() {
  Gfx().SetColourCodingMode(false);
  ColourCodingState& cc = ColourCoding();
  cc.point_colours.clear();
  cc.pipe_colours.clear();
  cc.legend.clear();
  cc.show_selection_highlight = true;
  Rebuild();
}

}  // namespace vormviews
