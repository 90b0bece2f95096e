// The editor's three-dimensional view, on the shared OpenGL view window (uiviews' CGLViewWidget):
// the model solids of ModelSolids from display lists 100 and 102, built in stages, the
// current-position marker, and over them, painted through Qt, the labels, the axis triad, note
// pages, colour-coding crosses, legend and selection caption. Printing and bitmap export render
// into a framebuffer object of the printable size divided by the image quality and draw it scaled
// into the output. A context without the OpenGL 1.1 functions shows message 208 and leaves the
// view empty.
#pragma once
#include <QFont>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "uiviews/gl_view_widget.hpp"
#include "uiviews/text_layout_cache.hpp"
#include "vormviews/model_solids.hpp"
#include "vormviews/view3d_overlay.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormviews {

class COpenGLView : public uilib::CGLViewWidget, public CVormView {
 public:
  static constexpr int CommandOpenGL = 32837;      // "3D visualisation (OpenGL)"
  static constexpr int CommandCentreLine = 32844;  // "Centre-line representation"

  explicit COpenGLView(QWidget* parent = nullptr);
  ~COpenGLView() override;

  // uilib::CGfxView and CVormView
  void Rebuild() override;
  void RepaintNow() override;
  QSize ClientSize() const override;
  void InvalidateWindow() override;
  // Keeps no colour-dependent drawing tools: colours are looked up while drawing.
  void ReloadColours() override {}
  // The frame into outputDC over the print layout's printable area, at its image quality.
  void RenderOffscreen() override;
  QFont LabelFont() const override;
  // uilib::CBaseGLView
  void ShowError(const std::string& text) override;

  // The arrow between the two points of the point-to-point offset dialog (vectorFrom, vectorTo),
  // its head L = the width of "AAAA" in 9-point Arial long, in screen sizes.
  void DrawOffsetArrow();
  // The items painted over the frame.
  Overlay BuildOverlay() const;
  void PaintOverlay(QPainter& painter, const Overlay& overlay) const;
  // Renders the frame off-screen at `area`'s size divided by the quality (1, 2 or 4) and draws it
  // scaled into `area` of the painter; false (after message 207 or 206) when it could not.
  bool RenderInto(QPainter& target, const QRect& area, int quality, uilib::ColourRef background);
  double BuildProgress() const override;

  // The builds of list 100 started so far (for the view's tests and the benchmark).
  int compilations = 0;
  // The cost of one stage of a list build (a bend costs 500, a straight 1, a label 20).
  double partCost = 5000.0;

 protected:
  uilib::CGfxView& GfxView() override { return *this; }
  void ReportFailure(Failure failure) override;
  void FetchSettings() override;
  // Lists 100 and 102 (built in stages when dirty) with the insulation mode's blending; while a
  // large job's lists are being built, their quick stand-in once it is whole.
  bool DrawLists(const uilib::StagedList::Clock::time_point* deadline) override;
  // Lists 100 and 102 as the insulation mode calls them, or the quick stand-in of list 100.
  std::vector<ListStep> ListSteps(bool quick) const override;
  // The current position over the lists.
  void DrawOverLists() override;
  // The insulation mode, and which lists are whole.
  std::vector<double> ListsCallState() const override;
  void PaintTexts(QPainter& painter, int width, int height) override;
  void ForgetLists() override;

 private:
  TextMeasure Measure(const QFont& font) const;
  // The texts over the frame laid out once per font and kept across frames, measured and drawn
  // as the screen's font metrics give them (QFontMetricsF).
  mutable uilib::TextLayoutCache texts_{65536};
  // The whole lists as the insulation mode calls them.
  std::vector<ListStep> WholeSteps() const;

  ModelSolids solids_;
  uilib::StagedList solidsList_{ModelSolids::SolidsList};
  uilib::StagedList insulationList_{ModelSolids::InsulationList};
  // List 100 with coarse bends, for a job whose list 100 is built in stages.
  uilib::StagedList quickList_{ModelSolids::QuickSolidsList};
  bool quick_ = false;
};

}  // namespace vormviews
