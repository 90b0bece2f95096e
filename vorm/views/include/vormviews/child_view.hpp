// The centre-line view: the whole job drawn as the projection of its centre-lines, every pipe as
// a line or as the stroke symbol of its fitting, with the points, bend codes, labels with their
// supports and tee markers, SIF codes, colour-coding marks, note symbols, the legend and the
// selection status, and the current element highlighted with its attribute boxes. The same
// drawing serves the window, a printed page and a bitmap.
#pragma once
#include <QPen>
#include <QWidget>
#include <string>
#include <vector>

#include "uiviews/drawing_pass.hpp"
#include "uiviews/text_layout_cache.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormviews {

class CChildView : public QWidget, public CVormView {
 public:
  explicit CChildView(QWidget* parent = nullptr);
  ~CChildView() override;

  // ---- CGfxView and CVormView
  // The document changed: the texts are laid out again.
  void Rebuild() override;
  void RepaintNow() override { repaint(); }
  QSize ClientSize() const override { return size(); }
  void InvalidateWindow() override { update(); }
  void ReloadColours() override;
  void RenderOffscreen() override;
  // Measured through the view's kept texts.
  int LabelTextWidth(const QFont& font, const std::string& text) const override;

  // The drawing pass into the painter (window, page or image coordinates already set).
  void DrawModel(QPainter& p);
  // The window's picture: the background, and with a job the model and the axis triad.
  void PaintWindow(QPainter& p);

  // Drawing operations (public for the 3D view's neighbours and the tests).
  // A plain pipe's line; at an end where a bend turns the line stops at the bend's tangent point
  // and the half of the arc on the pipe's side is drawn.
  void DrawPipeLine(QPainter& p, int pipe, int start, int end);
  void DrawPointDot(QPainter& p, int point, uilib::ColourRef colour);
  void DrawElementSymbol(QPainter& p, int start, int end, int kind, const std::string& code, int reversalPoint);
  void DrawStrokeSymbol(QPainter& p, int x1, int y1, int x2, int y2, int size, int kind, bool horizontal);
  void DrawFitting(QPainter& p, int start, int end, int fittingKey);
  void DrawReducer(QPainter& p, int pipe, int start, int end, int reducer);
  void DrawRigid(QPainter& p, int start, int end);
  void DrawSpecial(QPainter& p, int start, int end, int specialData, bool current);
  void DrawLocalAxes(QPainter& p, int point, const std::array<double, 9>& axes, bool highlighted);
  void DrawPointToPointVector(QPainter& p);
  void DrawBend(QPainter& p, int point, bool current);
  void ShowTeeDetails(QPainter& p, int point);
  void DrawPointAttributeBox(QPainter& p, const std::vector<std::string>& lines, int point);
  void DrawPipeAttributeBox(QPainter& p, const std::vector<std::string>& lines, int start, int end);
  void DrawLabel(QPainter& p, const vormdoc::TBranchEndLabel& label);
  void DrawSupport(QPainter& p, int support, int point);
  void DrawSupportArrow(QPainter& p, int x, int y);
  void DrawSelectionPoint(QPainter& p, int point);
  void DrawLegendAndStatus(QPainter& p);
  void DrawCurrentElement(QPainter& p, bool highlight);

  // The texts kept laid out across frames (cleared by a rebuild and by a change of the label font).
  const uilib::TextLayoutCache& TextCache() const { return texts_; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // The pen of one pipe of kind 0 plain, 1 special, 2 fitting, 3 rigid, 4 reducer; false when the
  // pipe is hidden.
  bool SelectElementPen(QPainter& p, int pipe, int kind);
  bool InScope(int pipe) const;
  // The pass's own data: the points' window positions, the pipe that dots each point, the area
  // shown. Items wholly outside the area are left out.
  void BeginPass(QPainter& p);
  void EndPass();
  // The box of a text line as TextAt places it, and the cached measures.
  void MeasureLines(const QPainter& p, const std::vector<std::string>& lines, int& h, int& w);
  void DrawPipe(QPainter& p, int pipe, const vormdoc::TPipe& rec);
  void DrawStrokePairs(QPainter& p, QPoint at, const uilib::Vector3D& stroke, const uilib::Vector3D& offset);
  bool GuidePipeDirection(int point, uilib::Vector3D& d, uilib::Vector3D& h);
  void TextAt(QPainter& p, int x, int y, const std::string& text, int align);
  bool Project(int point, QPoint& at) const;
  // The straight that the bend at `point` takes from `pipe`, with the half arc on its side in model
  // coordinates; 0 (arc emptied) where the corner is drawn sharp.
  double BendHalfArc(int point, int pipe, std::vector<uilib::Vector3D>& arc) const;
  QColor Colour(int entry);

  bool printing_ = false;
  QPen normalPen_, fittingPen_, substructurePen_;
  QColor textColour_;
  int lineWidth_ = 1, wideWidth_ = 3, colourCodingWidth_ = 3;
  // The drawing pass's scope of branches (one flag per branch slot) and modes.
  std::vector<char> inScope_, visible_;
  bool groupEditing_ = false, selective_ = false;
  mutable uilib::TextLayoutCache texts_;  // measuring a label's text for a drag keeps it too
  QFont labelFont_;
  bool inPass_ = false;
  uilib::VisibleArea area_;
  uilib::PointDots dots_;
  std::vector<QPoint> projected_;
  std::vector<char> projectedOk_;
};

}  // namespace vormviews
