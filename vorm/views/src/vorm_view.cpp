// The model view base: gestures on the job, the point menu, label dragging and the title texts.
#include "vormviews/vorm_view.hpp"

#include <QFontMetrics>
#include <QMenu>
#include <QWidget>
#include <cstdlib>

#include "editops/editops.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "plat/version.hpp"
#include "uigraphics/bitmap_dialogs.hpp"
#include "vormviews/view_host.hpp"

namespace vormviews {

namespace {

int RunPointMenu(CVormView& view, QPoint at) {
  QMenu menu;
  QAction* label = menu.addAction("Label...");
  QAction* note = menu.addAction("Note...");
  QWidget* w = dynamic_cast<QWidget*>(&view);
  QAction* chosen = menu.exec(w ? w->mapToGlobal(at) : at);
  return chosen == label ? 401 : chosen == note ? 32906 : 0;
}

CVormView::PointMenuRunner& MenuRunner() {
  static CVormView::PointMenuRunner runner = RunPointMenu;
  return runner;
}

}  // namespace

ColourCodingState& ColourCoding() {
  static ColourCodingState state;
  return state;
}

CVormView::PointMenuRunner CVormView::SetPointMenuRunner(PointMenuRunner runner) {
  PointMenuRunner old = std::move(MenuRunner());
  MenuRunner() = runner ? std::move(runner) : PointMenuRunner(RunPointMenu);
  return old;
}

CVormView::CVormView() {
  vormdoc::CVormReg background("Background");
  uilib::ViewBackgroundColour = static_cast<uilib::ColourRef>(background.GetInt("Colour", 0));
  vormdoc::CVormReg display("Display");
  showAttributes = display.GetInt("Attributes", 0) != 0;
}

CVormView::~CVormView() = default;

uilib::Base_Gfx& CVormView::GetGfxInterface() { return vormviews::GetGfxInterface(); }

bool CVormView::SelectColourMap(const std::string& name) {
  ViewHost* host = GetViewHost();
  uilib::ColourMapList* maps = host ? host->ColourMaps() : nullptr;
  return maps && maps->SetCurrentMap(name);
}

void CVormView::Redraw(bool refreshPanes) {
  InvalidateWindow();
  if (refreshPanes && Gfx().HasJobDocument()) Gfx().UpdatePanes();
}

std::string CVormView::GetTitleText(int index) {
  switch (index) {
    case 0: return "TALV VORM Interactive Data Entry System version " + plat::VersionText(plat::GetFileVersion());
    case 1: return "Calculation";
    case 2: return Gfx().GetCalculationId();
    case 3: return "Job Name";
    case 4: return Gfx().GetModelName();
    case 5: return Gfx().GetCaption();
    default: return "Error";
  }
}

QFont CVormView::LabelFont() const {
  QFont f(displaySettings ? QString::fromStdString(displaySettings->label_face_name) : QString("Arial"));
  const int size = displaySettings ? displaySettings->label_size : 90;
  f.setPointSizeF(std::max(1.0, size * textScale / 10.0));
  if (displaySettings) {
    f.setWeight(static_cast<QFont::Weight>(std::clamp(displaySettings->label_weight, 1, 1000)));
    f.setItalic(displaySettings->label_italics);
  }
  return f;
}

int CVormView::LabelTextWidth(const QFont& font, const std::string& text) const {
  const QWidget* w = dynamic_cast<const QWidget*>(this);
  return (w ? QFontMetrics(font, w) : QFontMetrics(font)).horizontalAdvance(QString::fromStdString(text));
}

QRect CVormView::LabelTextRect(const vormdoc::TBranchEndLabel& label, const QFont& font, double scale) const {
  const QWidget* w = dynamic_cast<const QWidget*>(this);
  const QFontMetrics m = w ? QFontMetrics(font, w) : QFontMetrics(font);
  vormdoc::TVormPoint p;
  vormviews::GetGfxInterface().GetPoint(label.point, p);
  const uilib::ScreenPoint at = uilib::WorldToScreen(p.x, p.y, p.z);
  const int cx = LabelTextWidth(font, label.name.str()), cy = m.height();
  const int x = at.x + static_cast<int>(label.text_angle * scale);
  const int y = at.y + static_cast<int>(label.text_offset * scale) - cy / 2;
  return QRect(x, y, cx, cy);
}

bool CVormView::BeginLabelDrag(int x, int y, int& label, QRect& rect) {
  if (!displaySettings) return false;
  const QFont font = LabelFont();
  for (int i = 0; i < Gfx().GetLabelCount(); ++i) {
    vormdoc::TBranchEndLabel l;
    uilib::ColourRef first, second;
    if (!Gfx().GetLabel(i, l) || !Gfx().GetLabelColours(l, *displaySettings, first, second)) continue;
    const QRect r = LabelTextRect(l, font, 1.0);
    if (r.contains(x, y)) {
      label = i;
      rect = r;
      OverlayChanged();
      return true;
    }
  }
  return false;
}

void CVormView::OnButtonUp(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton)
    OnLButtonUp(p.x(), p.y(), modifiers == Qt::ShiftModifier);
  else if (button == Qt::MiddleButton)
    OnMButtonUp(p.x(), p.y());
}

void CVormView::OnLButtonUp(int x, int y, bool shiftOnly) {
  if (zoomByDragging) {
    if (FitBandToWindow(QPoint(x, y))) ZoomToBand();
    zoomBandActive = false;
    SetZoomByDragging(false);
    return;
  }
  if (draggingLabel) {
    Gfx().MoveLabelText(draggedLabel, x - anchor.x(), y - anchor.y());
    draggingLabel = false;
    Redraw(false);
    return;
  }
  if (std::abs(x - anchor.x()) <= 4 && std::abs(y - anchor.y()) <= 4) {
    int pipe = -1, point = -1;
    Gfx().HitTest(0, x, y, pipe, point);
    panning = false;
    if (point != -1) Gfx().SelectHit(pipe, point, shiftOnly);
    Redraw(true);
    return;
  }
  if (panning) {
    panning = false;
    PanTo(QPoint(x, y));
  }
}

void CVormView::OnMButtonUp(int x, int y) {
  if (std::abs(x - anchor.x()) > 4 || std::abs(y - anchor.y()) > 4) {
    if (panning) PanTo(QPoint(x, y));
    else if (rotating) RotateByDrag(QPoint(x, y));
  }
  panning = rotating = false;
  Redraw(true);
}

bool CVormView::OnContextMenu(int x, int y, bool shift) {
  int pipe = -1, point = -1;
  Gfx().HitTest(1, x, y, pipe, point);
  if (point == -1) return false;
  Gfx().SelectHit(pipe, point, shift);
  Redraw(true);
  const int command = MenuRunner()(*this, QPoint(x, y));
  if (command != 0)
    if (ViewHost* host = GetViewHost()) host->OnMenuCommand(command);
  return true;
}

void CVormView::FetchDisplaySettings() { displaySettings = &Gfx().GetDisplaySettings(); }

void CVormView::UseColourCodingSettings() { Gfx().SetColourCodingMode(true); }

void CVormView::SetHighlight(const std::array<double, 9>& axes) {
  highlightAxes = axes;
  axesHighlighted = true;
  Refresh(false);
}

void CVormView::ClearHighlight() {
  axesHighlighted = false;
  Refresh(false);
}

}  // namespace vormviews
