#include "uiviews/gfx_view.hpp"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "report/report_window.hpp"
#include "uigraphics/colour_maps.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {

namespace {

bool ShowPrintDialog(QPrinter& printer) {
  QPrintDialog dialog(&printer);
  PreparePrintDialog(dialog);
  return dialog.exec() == QDialog::Accepted;
}

CGfxView::PrinterChooser& Chooser() {
  static CGfxView::PrinterChooser chooser = ShowPrintDialog;
  return chooser;
}

int Trunc(double v) {
  Point2D p;
  p.x = v;
  return p.X();
}

// Text with its top-left corner at (x, y), as the title block places its lines.
void TextAt(QPainter& p, int x, int y, const std::string& text) {
  p.drawText(x, y + QFontMetrics(p.font(), p.device()).ascent(), QString::fromStdString(text));
}

int TextWidth(const QFont& f, const QPaintDevice* device, const std::string& text) {
  return QFontMetrics(f, device).horizontalAdvance(QString::fromStdString(text));
}

}  // namespace

void PreparePrintDialog(QPrintDialog& dialog) {
  // Printing to a PDF file stays on offer: on a machine without a printer it is the only way.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
}

double EffectiveViewFontScale() { return ViewFontScale > 0.0 ? ViewFontScale : 1.0; }

namespace {
QColor QColourOf(ColourRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

ColourRef ReadableOnViewBackground(ColourRef colour) {
  const QColor c = ReadableOn(QColourOf(colour), QColourOf(ViewBackgroundColour));
  return MakeRgb(c.red(), c.green(), c.blue());
}

QColor TextColourOnViewBackground() { return TextColourOn(QColourOf(ViewBackgroundColour)); }

QColor ReadableShadeOnViewBackground(const QColor& colour) {
  return ReadableShadeOn(colour, QColourOf(ViewBackgroundColour));
}

ColourRef ViewColourOfEntry(int entry, ColourRef colour) {
  if (entry != kHighlightEntry && entry != kHighlight3DEntry) return ReadableOnViewBackground(colour);
  const QColor c = ReadableShadeOnViewBackground(QColourOf(colour));
  return MakeRgb(c.red(), c.green(), c.blue());
}

CGfxView::PrinterChooser CGfxView::SetPrinterChooser(PrinterChooser chooser) {
  PrinterChooser old = std::move(Chooser());
  Chooser() = chooser ? std::move(chooser) : PrinterChooser(ShowPrintDialog);
  return old;
}

namespace {

// The view that last told the program-wide camera its window's size.
const CGfxView*& SizedView() {
  static const CGfxView* view = nullptr;
  return view;
}

}  // namespace

CGfxView::~CGfxView() {
  // Its window goes: the camera no longer has one (unless another view has told its own since).
  if (SizedView() == this) {
    SizedView() = nullptr;
    SetViewWindowSize(0, 0);
  }
}

void CGfxView::PrepareCamera() {
  if (printLayout) return;
  const QSize client = ClientSize();
  if (client.width() > 0 && client.height() > 0) {
    if (ViewCamera().viewport.GetWidth() != client.width() || ViewCamera().viewport.GetHeight() != client.height() ||
        ViewWindowWidth() != client.width() || ViewWindowHeight() != client.height()) {
      SizedView() = this;
      SetViewWindowSize(client.width(), client.height());
    }
  }
  // A model never fitted (a new job's first points) gets the extent of its points.
  if (!ViewCamera().extent.HasCentre() || !(ViewCamera().extent.GetSize() > 0.0)) GetGfxInterface().FitModelToView();
  CameraPrepared();
}

int CGfxView::ScreenDpiX() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? static_cast<int>(s->logicalDotsPerInchX()) : 96;
}

std::string CGfxView::TitleDateText() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  const std::size_t n = std::strftime(text, sizeof text, "%d/%m/%Y %H:%M", &local);
  return std::string(text, n);
}

// ---- gestures

void CGfxView::OnButtonUp(Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {}

void CGfxView::OnContextMenuAt(QPoint, bool) {}

void CGfxView::OnLButtonDown(int x, int y) {
  if (zoomByDragging) {
    zoomBandActive = true;
    zoomBand[0] = zoomBand[4] = QPoint(x, y);
    zoomBand[1].setX(-1);
    return;
  }
  int label = -1;
  QRect rect;
  if (BeginLabelDrag(x, y, label, rect)) {
    draggedLabel = label;
    draggedLabelRect = rect;
    draggingLabel = true;
  } else {
    panning = true;
  }
  anchor = lastPoint = QPoint(x, y);
}

void CGfxView::OnMButtonDown(int x, int y, bool shift) {
  anchor = lastPoint = QPoint(x, y);
  if (shift) rotating = true;
  else panning = true;
}

void CGfxView::OnMouseMove(int x, int y) {
  if (zoomBandActive) {
    BandStep(x, y);
    return;
  }
  if (draggingLabel) {
    lastPoint = QPoint(x, y);
    OverlayChanged();
  }
  if (panning) {
    PanStep(x, y);
    Redraw(false);
  }
  if (rotating) {
    RotateByDrag(QPoint(x, y));
    Redraw(false);
  }
}

void CGfxView::FitBandCorner(int x, int y) {
  zoomBand[2] = QPoint(x, y);
  const int dx = x - zoomBand[0].x(), dy = y - zoomBand[0].y();
  const int w = ViewCamera().viewport.GetWidth(), h = ViewCamera().viewport.GetHeight();
  if (dx != 0 && dy != 0 && w > 0) {
    const double r = static_cast<double>(h) / w;
    const double slope = static_cast<double>(dy) / dx;
    const double s = slope < 0.0 ? -1.0 : 1.0;
    if (r > std::fabs(slope)) {
      zoomBand[2].setY(zoomBand[0].y() + Trunc(s * dx * r));
    } else if (r > 0.0) {
      zoomBand[2].setX(zoomBand[0].x() + Trunc(s * dy / r));
    }
  }
  zoomBand[1] = QPoint(zoomBand[0].x(), zoomBand[2].y());
  zoomBand[3] = QPoint(zoomBand[2].x(), zoomBand[0].y());
}

void CGfxView::BandStep(int x, int y) {
  FitBandCorner(x, y);
  OverlayChanged();
}

bool CGfxView::FitBandToWindow(QPoint p) {
  FitBandCorner(p.x(), p.y());
  return zoomBand[2].x() != zoomBand[0].x() && zoomBand[2].y() != zoomBand[0].y();
}

void CGfxView::ZoomToBand() {
  const QPoint a = zoomBand[0], b = zoomBand[2];
  if (a.x() == b.x() || a.y() == b.y()) return;
  const QSize client = ClientSize();
  ViewCamera().viewport.SetCentre(Point2D((a.x() + b.x()) / 2, (a.y() + b.y()) / 2).ToView(ViewCamera().viewport));
  const double k = std::min(static_cast<double>(client.width()) / std::abs(a.x() - b.x()),
                            static_cast<double>(client.height()) / std::abs(a.y() - b.y()));
  ViewCamera().viewport.SetZoom(ViewCamera().viewport.GetZoom() * k);
  RepaintNow();
}

void CGfxView::SetZoomByDragging(bool on) {
  zoomByDragging = on;
  if (!on) {
    zoomBandActive = false;
    Redraw(false);
  }
}

void CGfxView::CentreOnPixel(int px, int py) {
  ViewCamera().viewport.SetCentre(Point2D(px, py).ToView(ViewCamera().viewport));
}

void CGfxView::PanStep(int x, int y) {
  anchor = lastPoint;
  CentreOnPixel(ViewCamera().viewport.GetWidth() / 2 + lastPoint.x() - x,
                ViewCamera().viewport.GetHeight() / 2 + lastPoint.y() - y);
  lastPoint = QPoint(x, y);
  Redraw(false);
  RepaintNow();
}

void CGfxView::PanTo(QPoint p) { PanStep(p.x(), p.y()); }

void CGfxView::RotateByDrag(QPoint p) {
  const int dx = p.x() - anchor.x(), dy = p.y() - anchor.y();
  Base_Gfx& gfx = GetGfxInterface();
  const auto steps = [this](int n, auto&& step) {
    for (int i = 0; i < n; ++i) {
      step();
      Redraw(false);
      RepaintNow();
    }
  };
  if (dx > 10) steps(dx / 10, [&] { gfx.RotateViewRight(2.0); });
  else if (dx < -10) steps(-dx / 10, [&] { gfx.RotateViewLeft(2.0); });
  if (dx > 10 || dx < -10) anchor = p;
  if (dy > 10) steps(dy / 10, [&] { gfx.RaiseViewpoint(2.0); });
  else if (dy < -10) steps(-dy / 10, [&] { gfx.LowerViewpoint(2.0); });
  if (dy > 10 || dy < -10) anchor = p;
}

void CGfxView::OnMouseWheel(int x, int y, int delta, bool shift, bool ctrl) {
  if (shift || ctrl || !ViewCamera().extent.HasCentre()) return;
  const Vector3D m = ScreenPointToWorld(x, y);
  if (delta > 0) ViewCamera().viewport.ZoomIn();
  else ViewCamera().viewport.ZoomOut();
  const ScreenPoint q = WorldToScreen(m);
  const Vector3D a = Point2D(q).ToView(ViewCamera().viewport), b = Point2D(x, y).ToView(ViewCamera().viewport);
  ViewCamera().viewport.Pan(a.x - b.x, a.y - b.y);
  Redraw(false);
}

void CGfxView::OnSize(int width, int height, bool minimised) {
  if (!minimised && width > 0 && height > 0) {
    SizedView() = this;
    SetViewWindowSize(width, height);
  }
  Redraw(false);
}

void CGfxView::Refresh(bool refreshPanes) {
  Redraw(refreshPanes);
  RepaintNow();
}

void CGfxView::NudgeLeft() {
  CentreOnPixel(ViewCamera().viewport.GetWidth() / 2 - 10, ViewCamera().viewport.GetHeight() / 2);
  Redraw(false);
}

void CGfxView::NudgeRight() {
  CentreOnPixel(ViewCamera().viewport.GetWidth() / 2 + 10, ViewCamera().viewport.GetHeight() / 2);
  Redraw(false);
}

void CGfxView::NudgeUp() {
  CentreOnPixel(ViewCamera().viewport.GetWidth() / 2, ViewCamera().viewport.GetHeight() / 2 - 10);
  Redraw(false);
}

void CGfxView::NudgeDown() {
  CentreOnPixel(ViewCamera().viewport.GetWidth() / 2, ViewCamera().viewport.GetHeight() / 2 + 10);
  Redraw(false);
}

void CGfxView::OnZoomIn() {
  GetGfxInterface().ZoomInAtCurrentPoint();
  Redraw(false);
}

void CGfxView::OnZoomOut() {
  GetGfxInterface().ZoomOut();
  Redraw(false);
}

void CGfxView::SetBackgroundColour(ColourRef c) {
  ViewBackgroundColour = c;
  Rebuild();
}

ColourRef CGfxView::GetColourPen(int entry) { return ViewColourOfEntry(entry, GetGfxInterface().GetColour(entry)); }

Vector3D CGfxView::ScreenPointToWorld(double x, double y) const { return ScreenToWorld(Trunc(x), Trunc(y)); }

void CGfxView::AutoPanTo(Vector3D p) {
  if (!displaySettings || !displaySettings->auto_pan) return;
  if (EnsurePointVisible(ViewCamera().viewport, ViewCamera().extent, ViewCamera().orientation, p)) Redraw(false);
}

QFont CGfxView::CreateBoldFont() {
  QFont f("Arial");
  f.setPointSizeF(9.0 * EffectiveViewFontScale());
  f.setWeight(QFont::Bold);
  return f;
}

QFont CGfxView::CreateItalicFont() {
  QFont f("Arial");
  f.setPointSizeF(9.0 * EffectiveViewFontScale());
  f.setItalic(true);
  return f;
}

void CGfxView::DrawOverlay(QPainter& painter) {
  const bool band = zoomBandActive && zoomBand[1].x() != -1;
  if (!band && !draggingLabel) return;
  painter.save();
  // Drawn in difference mode so the dotted lines show on any background.
  painter.setCompositionMode(QPainter::CompositionMode_Difference);
  painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  if (band) painter.drawPolyline(zoomBand.data(), static_cast<int>(zoomBand.size()));
  if (draggingLabel) painter.drawRect(draggedLabelRect.translated(lastPoint - anchor));
  painter.restore();
}

// ---- output

bool CGfxView::SelectPrinter(PrintLayout& layout, const std::string& docName, const std::string& pdfPath) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setFullPage(true);
  if (!docName.empty()) printer->setDocName(QString::fromStdString(docName));
  if (!pdfPath.empty()) rep::ProposePdfFile(*printer, pdfPath);
  if (!Chooser()(*printer)) return false;
  printer->setPageOrientation(layout.settings.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
  layout.page_width = page.width();
  layout.page_height = page.height();
  layout.device = printer.release();
  return true;
}

void CGfxView::PrepareOutput(int yOffset) {
  if (!printLayout) return;
  // The map the settings name; "Print" when there is none of that name (paper is white).
  if (!SelectColourMap(printLayout->settings.colour_map)) SelectColourMap(kPrintMap);
  Viewport& vp = ViewCamera().viewport;
  const double s0 = vp.GetScale(), w0 = vp.GetWidth(), h0 = vp.GetHeight();
  SetViewportSize(printLayout->printable_width, printLayout->printable_height);
  const double s1 = vp.GetScale();
  // The window shows w0/s0 by h0/s0 of the view plane at its zoom, the output w1/s1 by h1/s1:
  // where the output's proportions differ, the picture is made smaller until all of it fits.
  if (s0 > 0.0 && s1 > 0.0 && w0 > 0.0 && h0 > 0.0) {
    const double fit = std::min({1.0, (vp.GetWidth() / s1) / (w0 / s0), (vp.GetHeight() / s1) / (h0 / s0)});
    if (fit < 1.0) {
      if (screenZoom_ == 0.0) screenZoom_ = vp.GetZoom();
      vp.SetZoom(screenZoom_ * fit);
    }
  }
  if (outputDC) {
    outputDC->resetTransform();
    outputDC->translate(printLayout->left_offset, printLayout->top_offset + yOffset);
    // The view keeps inside the page frame's lines and the rule over it (3 pixels wide).
    const int inset = PageFramePenWidth() / 2 + 1;
    outputDC->setClipRect(
        QRect(inset, inset, printLayout->printable_width - 2 * inset, printLayout->printable_height - 2 * inset));
  }
  symbolScale = s0 != 0.0 ? s1 / s0 : 1.0;
  const int outputDpi = outputDC && outputDC->device() ? outputDC->device()->logicalDpiX() : ScreenDpiX();
  textScale = outputDpi > 0 ? ScreenDpiX() * symbolScale / outputDpi : symbolScale;
  lineThickness = printLayout->settings.line_thickness;
}

int CGfxView::GetTitleBlockHeight() const {
  if (!outputDC) return 0;
  const int h = QFontMetrics(CreateBoldFont(), outputDC->device()).height(), pad = h / 2;
  const bool location = printLayout && printLayout->settings.show_location;
  const bool extra = printLayout && printLayout->settings.additional_text;
  return (location ? 4 * h + 6 * pad : 3 * h + 4 * pad) + (extra ? h + 2 * pad : 0);
}

void CGfxView::DrawTitleBlock(int& y) {
  if (!outputDC || !printLayout) return;
  QPainter& p = *outputDC;
  const QPaintDevice* device = p.device();
  p.save();
  const QFont f1 = CreateBoldFont(), f2 = CreateItalicFont();
  p.setFont(f1);
  const int h = QFontMetrics(f1, device).height(), pad = h / 2;
  const int L = printLayout->left_offset, T = printLayout->top_offset;
  const int R = L + printLayout->printable_width;
  std::array<std::string, 6> text;
  for (int i = 0; i < 6; ++i) text[i] = GetTitleText(i);
  const auto line = [&] { p.drawLine(L, T + y, R, T + y); };

  TextAt(p, L + pad, T + pad, text[0]);
  y += h + 2 * pad;
  line();

  const std::string date = TitleDateText();
  const int cw = std::max(TextWidth(f1, device, text[1]), TextWidth(f1, device, text[2]));
  const int rw = std::max(TextWidth(f1, device, "Report Created"), TextWidth(f1, device, date));
  const int rh = 2 * h + 2 * pad;
  const auto cell = [&](int x, const std::string& upper, const std::string& lower) {
    p.setFont(f2);
    TextAt(p, x, T + y + pad, upper);
    p.setFont(f1);
    TextAt(p, x, T + y + h + pad, lower);
  };
  cell(L + pad, text[1], text[2]);
  p.drawLine(L + 2 * pad + cw, T + y, L + 2 * pad + cw, T + y + rh);
  cell(L + 3 * pad + cw, text[3], text[4]);
  p.drawLine(R - (2 * pad + rw), T + y, R - (2 * pad + rw), T + y + rh);
  cell(R - rw - pad, "Report Created", date);
  y += rh;
  line();

  const auto clippedLine = [&](const std::string& s) {
    p.save();
    p.setFont(f1);
    p.setClipRect(QRect(L + pad, T + y + pad, R - L - 2 * pad, h), Qt::IntersectClip);
    TextAt(p, L + pad, T + y + pad, s);
    p.restore();
    y += h + 2 * pad;
    line();
  };
  if (printLayout->settings.show_location) clippedLine(text[5]);
  if (printLayout->settings.additional_text) clippedLine(printLayout->settings.text);
  p.restore();
}

double CGfxView::OutputPixelScale() const {
  // A picture's pixels are the screen's (times the picture's scale on its page), whatever
  // resolution the image states.
  if (!printLayout || !outputDC || !outputDC->device() || outputDC->device()->devType() != QInternal::Printer)
    return pictureScale > 0.0 ? pictureScale : 1.0;
  const int dpi = outputDC->device()->logicalDpiX();
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

int CGfxView::PageFramePenWidth() const { return OutputPenWidth(3); }

int CGfxView::OutputPenWidth(double screenPixels) const {
  return std::max(1, static_cast<int>(std::lround(screenPixels * OutputPixelScale())));
}

void CGfxView::RestoreScreenView() {
  SelectColourMap(kScreenMap);
  symbolScale = 1.0;
  textScale = 1.0;
  lineThickness = 1;
  const QSize client = ClientSize();
  SetViewportSize(client.width(), client.height());
  if (screenZoom_ != 0.0) ViewCamera().viewport.SetZoom(screenZoom_);
  screenZoom_ = 0.0;
}

// ---- events of a widget

bool ForwardGfxViewEvent(CGfxView& view, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      if (e->button() == Qt::LeftButton) view.OnLButtonDown(p.x(), p.y());
      else if (e->button() == Qt::MiddleButton)
        view.OnMButtonDown(p.x(), p.y(), e->modifiers().testFlag(Qt::ShiftModifier));
      else return false;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      view.OnButtonUp(e->button(), e->position().toPoint(), e->modifiers());
      return true;
    }
    case QEvent::ContextMenu: {
      auto* e = static_cast<QContextMenuEvent*>(event);
      view.OnContextMenuAt(e->pos(), e->modifiers().testFlag(Qt::ShiftModifier));
      return true;
    }
    case QEvent::MouseMove: {
      const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      view.OnMouseMove(p.x(), p.y());
      return true;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const QPoint p = e->position().toPoint();
      view.OnMouseWheel(p.x(), p.y(), e->angleDelta().y(), e->modifiers().testFlag(Qt::ShiftModifier),
                        e->modifiers().testFlag(Qt::ControlModifier));
      return true;
    }
    case QEvent::Resize: {
      const QSize s = static_cast<QResizeEvent*>(event)->size();
      view.OnSize(s.width(), s.height(), false);
      return true;
    }
    default: return false;
  }
}

}  // namespace uilib
