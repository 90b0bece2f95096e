// The centre-line view's window, its pens, the drawing pass and the current element.
#include "vormviews/child_view.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "editops/editops.hpp"
#include "vormviews/centre_line.hpp"

namespace vormviews {

CChildView::CChildView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  // A click gives the view the keyboard, for the keys that turn and pan it.
  setFocusPolicy(Qt::ClickFocus);
  ReloadColours();
}

CChildView::~CChildView() = default;

int CChildView::LabelTextWidth(const QFont& font, const std::string& text) const {
  return texts_.Advance(font, this, QString::fromStdString(text));
}

void CChildView::Rebuild() {
  texts_.Clear();
  Redraw(true);
}

QColor CChildView::Colour(int entry) { return ToQColor(GetColourPen(entry)); }

void CChildView::ReloadColours() {
  // On paper and in pictures the model's lines take the output options' line thickness (in
  // screen pixels, as wide on paper at 96 per inch), as the results program's views do; on
  // screen they are one pixel wide.
  const int k = printing_ && printLayout ? std::clamp(printLayout->settings.line_thickness, 1, 100) : 1;
  lineWidth_ = OutputPenWidth(k);
  wideWidth_ = OutputPenWidth(3 * k);
  colourCodingWidth_ = OutputPenWidth(3 * k);
  normalPen_ = QPen(Colour(7), lineWidth_);
  fittingPen_ = QPen(Colour(10), lineWidth_);
  substructurePen_ = QPen(Colour(11), wideWidth_);
}

bool CChildView::event(QEvent* e) {
  if (uilib::ForwardGfxViewEvent(*this, e)) return true;
  return QWidget::event(e);
}

void CChildView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintWindow(p);
  DrawOverlay(p);
}

void CChildView::PaintWindow(QPainter& p) {
  PrepareCamera();
  FetchDisplaySettings();
  p.fillRect(rect(), ToQColor(uilib::ViewBackgroundColour));
  if (!Gfx().HasJobDocument()) return;
  outputDC = &p;
  DrawModel(p);
  DrawAxisTriad(p, height());
  outputDC = nullptr;
}

void CChildView::RenderOffscreen() {
  if (!outputDC) return;
  FetchDisplaySettings();
  printing_ = true;
  ReloadColours();
  if (uilib::ViewBackgroundColour != uilib::MakeRgb(255, 255, 255) && printLayout)
    outputDC->fillRect(0, 0, printLayout->printable_width, printLayout->printable_height,
                       ToQColor(uilib::ViewBackgroundColour));
  DrawModel(*outputDC);
  DrawAxisTriad(*outputDC, printLayout ? printLayout->printable_height : height());
  printing_ = false;
  ReloadColours();
}

bool CChildView::Project(int point, QPoint& at) const {
  if (inPass_) {
    if (point < 0 || static_cast<std::size_t>(point) >= projectedOk_.size() || !projectedOk_[static_cast<std::size_t>(point)])
      return false;
    at = projected_[static_cast<std::size_t>(point)];
    return true;
  }
  vormdoc::TVormPoint p;
  if (!vormviews::GetGfxInterface().GetPoint(point, p)) return false;
  const uilib::ScreenPoint s = uilib::WorldToScreen(p.x, p.y, p.z);
  at = QPoint(s.x, s.y);
  return true;
}

void CChildView::TextAt(QPainter& p, int x, int y, const std::string& text, int align) {
  const QString t = QString::fromStdString(text);
  const uilib::TextLayoutCache::Metrics m = texts_.FontMetrics(p);
  const int w = texts_.Advance(p, t);
  if (align & Qt::AlignRight) x -= w;
  else if (align & Qt::AlignHCenter) x -= w / 2;
  if (align & Qt::AlignTop) y += m.ascent;
  else if (align & Qt::AlignBottom) y -= m.descent;
  // A line's height around the text covers glyphs that reach beyond their advance.
  if (!area_.Meets(x, y - m.ascent, x + w, y + m.descent, m.height)) return;
  const QPen pen = p.pen();
  p.setPen(textColour_);
  texts_.DrawText(p, x, y, t);
  p.setPen(pen);
}

void CChildView::MeasureLines(const QPainter& p, const std::vector<std::string>& lines, int& h, int& w) {
  h = texts_.FontMetrics(p).height;
  w = 0;
  for (const std::string& l : lines) w = std::max(w, texts_.Advance(p, QString::fromStdString(l)));
}

// ---- the drawing pass

bool CChildView::InScope(int pipe) const {
  const int branch = vormviews::GetGfxInterface().GetBranchOfPipe(pipe);
  return branch >= 0 && static_cast<std::size_t>(branch) < inScope_.size() && inScope_[static_cast<std::size_t>(branch)] != 0;
}

bool CChildView::SelectElementPen(QPainter& p, int pipe, int kind) {
  const bool inScope = InScope(pipe);
  bool hidden = false;
  if (groupEditing_) {
    if (inScope) {
      p.setPen(substructurePen_);
      textColour_ = Colour(11);
    } else if (selective_) {
      hidden = true;
    }
  } else if (!inScope && selective_) {
    hidden = true;
  }
  const std::vector<uilib::ColourRef>& colours = ColourCoding().pipe_colours;
  if (colours.size() <= static_cast<std::size_t>(pipe)) {
    if (!inScope || selective_) {
      p.setPen(kind == 0 ? normalPen_ : fittingPen_);
      if (kind != 0) textColour_ = Colour(7);
    }
  } else {
    const uilib::ColourRef c = colours[static_cast<std::size_t>(pipe)];
    p.setPen(QPen(c == ColourCodingState::Uncoded ? Colour(7) : ToQColor(c), colourCodingWidth_));
  }
  return !hidden;
}

void CChildView::DrawPipe(QPainter& p, int pipe, const vormdoc::TPipe& rec) {
  const QPen before = p.pen();
  const int kind = rec.special >= 0 ? 1 : rec.reducer >= 0 ? 4 : rec.fitting != -1 ? 2 : rec.rigid != -1 ? 3 : 0;
  const bool shown = SelectElementPen(p, pipe, kind);
  if (shown) {
    if (rec.special >= 0) {
      DrawSpecial(p, rec.start, rec.end, rec.special, false);
    } else if (rec.reducer >= 0) {
      DrawReducer(p, pipe, rec.start, rec.end, rec.reducer);
    } else if (rec.fitting != -1) {
      DrawFitting(p, rec.start, rec.end, rec.fitting);
    } else if (rec.rigid != -1) {
      DrawRigid(p, rec.start, rec.end);
    } else {
      DrawPipeLine(p, pipe, rec.start, rec.end);
      if (displaySettings && displaySettings->dot_points) {
        for (int end : {rec.start, rec.end}) {
          if (inPass_ && !dots_.DrawsAt(end, pipe)) continue;
          DrawPointDot(p, end, GetColourPen(7));
          vormdoc::TVormPoint pt;
          if (Gfx().GetPoint(end, pt) && pt.cold_pull != -1) DrawPointDot(p, end, GetColourPen(9));
        }
      }
    }
    for (int end : {rec.start, rec.end}) {
      vormdoc::TVormPoint pt;
      if (Gfx().GetPoint(end, pt) && !pt.bend.str().empty()) DrawBend(p, end, false);
    }
  }
  p.setPen(before);
}

void CChildView::BeginPass(QPainter& p) {
  const QFont font = LabelFont();
  if (font != labelFont_) {
    texts_.Clear();
    labelFont_ = font;
  }
  const int points = std::max(0, Gfx().GetPointCount());
  projected_.assign(static_cast<std::size_t>(points), QPoint());
  projectedOk_.assign(static_cast<std::size_t>(points), 0);
  for (int j = 0; j < points; ++j) {
    vormdoc::TVormPoint pt;
    if (!Gfx().GetPoint(j, pt)) continue;
    const uilib::ScreenPoint s = uilib::WorldToScreen(pt.x, pt.y, pt.z);
    projected_[static_cast<std::size_t>(j)] = QPoint(s.x, s.y);
    projectedOk_[static_cast<std::size_t>(j)] = 1;
  }
  // The pipes that dot their ends: the plain ones shown (as DrawPipe and SelectElementPen choose).
  dots_.Reset();
  if (displaySettings && displaySettings->dot_points) {
    for (int i = 0; i < Gfx().GetPipeCount(); ++i) {
      vormdoc::TPipe rec;
      if (!Gfx().GetPipe(i, rec) || rec.special >= 0 || rec.reducer >= 0 || rec.fitting != -1 || rec.rigid != -1) continue;
      if (selective_ && !InScope(i)) continue;
      dots_.Offer(rec.start, i);
      dots_.Offer(rec.end, i);
    }
  }
  area_ = uilib::VisibleArea::Of(p);
  texts_.BeginFrame(p);
  inPass_ = true;
}

void CChildView::EndPass() {
  inPass_ = false;
  texts_.EndFrame();
  area_ = uilib::VisibleArea();
}

void CChildView::DrawModel(QPainter& p) {
  if (!p.isActive()) return;
  editops::FreezeActiveBranches(true);
  const std::vector<int> active = editops::GetActiveBranches();
  const int branches = editops::CurrentDocument() ? editops::CurrentDocument()->GetBranchCount() : 0;
  inScope_.assign(static_cast<std::size_t>(std::max(0, branches)), 0);
  for (int b : active)
    if (b >= 0 && b < branches) inScope_[static_cast<std::size_t>(b)] = 1;
  groupEditing_ = editops::IsGroupEditing();
  selective_ = editops::IsSelectiveDisplay();
  visible_ = selective_ ? Gfx().GetVisibleBranchFlags() : std::vector<char>();
  BeginPass(p);
  p.save();
  p.setBackgroundMode(Qt::TransparentMode);
  p.setFont(LabelFont());
  p.setPen(normalPen_);
  textColour_ = Colour(7);

  for (int i = 0; i < Gfx().GetPipeCount(); ++i) {
    vormdoc::TPipe rec;
    if (Gfx().GetPipe(i, rec)) DrawPipe(p, i, rec);
  }

  // While only a selection is shown, the marks at points follow the visible branches.
  const auto passes = [this](int point) {
    if (!selective_) return true;
    vormdoc::TVormPoint pt;
    if (!Gfx().GetPoint(point, pt)) return false;
    for (std::int32_t s : pt.pipes) {
      const int b = s == -1 ? -1 : Gfx().GetBranchOfPipe(s);
      if (b >= 0 && static_cast<std::size_t>(b) < visible_.size() && visible_[static_cast<std::size_t>(b)]) return true;
    }
    return false;
  };

  for (int i = 0; i < Gfx().GetLabelCount(); ++i) {
    vormdoc::TBranchEndLabel label;
    if (!Gfx().GetLabel(i, label) || !passes(label.point)) continue;
    DrawLabel(p, label);
    if (label.support != -1) DrawSupport(p, label.support, label.point);
    if (Gfx().IsDrawnAsSelectionPoint(label)) DrawSelectionPoint(p, label.point);
  }

  const ColourCodingState& cc = ColourCoding();
  for (int j = 0; j < Gfx().GetPointCount(); ++j) {
    vormdoc::TVormPoint pt;
    QPoint at;
    if (!Gfx().GetPoint(j, pt) || !Project(j, at)) continue;
    const bool shown = passes(j);
    if (shown && displaySettings && displaySettings->sifs && pt.sif_marker != -1) {
      vormdoc::CSIFMarker marker;
      textColour_ = Colour(10);
      TextAt(p, at.x() + 5, at.y() - 5, Gfx().GetSIFMarker(pt.sif_marker, marker) ? marker.code.str() : "Unknown SIF",
             Qt::AlignLeft | Qt::AlignBaseline);
    }
    // The crosses and the note symbol reach 10 pixels around the point (the crosses' pen 5 wide).
    if (!area_.Meets(at, 16)) continue;
    if (shown && static_cast<std::size_t>(j) < cc.point_colours.size() && cc.point_colours[static_cast<std::size_t>(j)]) {
      p.save();
      p.setPen(QPen(ToQColor(cc.point_colours[static_cast<std::size_t>(j)]), 5));
      p.drawLine(at.x() - 10, at.y() - 10, at.x() + 10, at.y() + 10);
      p.drawLine(at.x() - 10, at.y() + 10, at.x() + 10, at.y() - 10);
      p.restore();
    }
    if (pt.note != -1 && editops::CurrentDocument() && editops::CurrentDocument()->Notes().InUse(pt.note)) {
      p.save();
      p.setPen(QPen(Qt::white, 1));
      const int x = at.x(), y = at.y();
      const QPoint fold[] = {{x - 5, y - 10}, {x + 1, y - 10}, {x + 5, y - 6}, {x + 1, y - 6}, {x + 1, y - 10}};
      const QPoint sheet[] = {{x + 5, y - 6}, {x + 5, y + 10}, {x - 5, y + 10}, {x - 5, y - 10}};
      p.drawPolyline(fold, 5);
      p.drawPolyline(sheet, 4);
      p.restore();
    }
  }

  DrawLegendAndStatus(p);
  DrawCurrentElement(p, true);
  const int current = Gfx().GetCurrentPoint();
  if (axesHighlighted && Gfx().IsPointVisible(current)) DrawLocalAxes(p, current, highlightAxes, true);
  if (vectorShown) DrawPointToPointVector(p);
  p.restore();
  EndPass();
  editops::FreezeActiveBranches(false);
}

void CChildView::DrawCurrentElement(QPainter& p, bool highlight) {
  if (!ColourCoding().show_selection_highlight) return;
  int width = lineWidth_;
  if (printing_ && printLayout) width = static_cast<int>(width * printLayout->settings.pipe_highlight);
  const QPen highlightPen(Colour(8), std::max(1, width));
  vormdoc::TCurrentState st;
  if (!Gfx().GetCurrentState(st)) return;
  DrawPointDot(p, st.point, GetColourPen(8));
  const QPen before = p.pen();
  p.setPen(highlight ? highlightPen : fittingPen_);
  textColour_ = highlight ? Colour(8) : Colour(10);
  vormdoc::TPipe pipe;
  if (Gfx().GetPipe(st.pipe, pipe)) {
    if (pipe.special >= 0) {
      DrawSpecial(p, pipe.start, pipe.end, pipe.special, true);
      DrawPipeAttributeBox(p, SpecialAttributeLines(Gfx(), pipe.special), pipe.start, pipe.end);
    } else if (pipe.reducer >= 0) {
      DrawReducer(p, st.pipe, pipe.start, pipe.end, pipe.reducer);
      DrawPipeAttributeBox(p, ReducerAttributeLines(Gfx(), pipe.reducer), pipe.start, pipe.end);
    } else if (pipe.fitting != -1) {
      DrawFitting(p, pipe.start, pipe.end, pipe.fitting);
      DrawPipeAttributeBox(p, FittingAttributeLines(Gfx(), pipe.fitting), pipe.start, pipe.end);
    } else if (pipe.rigid != -1) {
      DrawRigid(p, pipe.start, pipe.end);
      DrawPipeAttributeBox(p, RigidAttributeLines(Gfx(), pipe.rigid), pipe.start, pipe.end);
    } else {
      if (!highlight) p.setPen(normalPen_);
      DrawPipeLine(p, st.pipe, pipe.start, pipe.end);
    }
  }
  if (Gfx().IsDirectionChange(st.point)) DrawBend(p, st.point, true);
  if (Gfx().IsJunction(st.point)) ShowTeeDetails(p, st.point);
  p.setPen(before);
}

}  // namespace vormviews
