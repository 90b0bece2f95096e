// The results program's three-dimensional view, on the shared OpenGL view window (uiviews'
// CGLViewWidget): the pipes of the shown branches as lit solids from display list 500, built in
// stages only when the content changes, the current pipe and point in the highlight colour, and
// over them, painted through Qt at their projected positions, the labels and the axes indicator.
// Output renders into a framebuffer object at 1/Quality of the output size and is scaled onto the
// page or bitmap. A context without the OpenGL 1.1 functions shows message 16 and leaves the view
// empty.
#pragma once
#include <functional>

#include "result_view.hpp"
#include "uiviews/gl_view_widget.hpp"
#include "uiviews/text_layout_cache.hpp"

namespace oxel {

class COpenGLView : public uilib::CGLViewWidget, public CResultView {
 public:
  static constexpr unsigned SolidsList = 500;
  // List 500 with coarse bends, the quick stand-in of a large job's list.
  static constexpr unsigned QuickSolidsList = 501;
  // The pipes' centre lines, unlit: the quick stand-in while the widest pipe is narrower than
  // QuickLinesBelowPixels on screen, where the solids' triangles are smaller than a pixel.
  static constexpr unsigned QuickLinesList = 502;
  static constexpr double QuickLinesBelowPixels = 2.0;

  explicit COpenGLView(QWidget* parent = nullptr);

  // Marks the lists out of date and redraws.
  void Rebuild() override;
  void Redraw(bool) override { update(); }
  void RepaintNow() override { repaint(); }
  QSize ClientSize() const override { return size(); }
  QWidget* Widget() override { return this; }
  QImage RenderImage(QSize size) override;
  void DrawForOutput(QPainter& painter) override;
  void ShowError(const std::string& text) override;

  // Colour index of an element kind: 0 pipe, 4 rigid, 5 special (13 while highlighting).
  static int ElementColourIndex(int kind, bool highlight);
  void SetElementColour(int kind);
  void DrawCurrentPosition();
  // The labels, the axes indicator and the legend of the model's colours over a frame
  // `width` by `height` pixels.
  void PaintOverlay(QPainter& painter, int width, int height);
  // Renders the frame off-screen at `size` divided by `quality` (1 when not 1, 2 or 4), then
  // scaled up to `size`; a null image (after message 18 or 17) when it could not.
  QImage RenderScaled(QSize size, int quality);
  double BuildProgress() const override;

  // The builds of list 500 started so far (for the tests).
  int recordings = 0;
  // The cost of one stage of the list build (a bend costs 500, any other pipe 1).
  double partCost = 5000.0;

 protected:
  uilib::CGfxView& GfxView() override { return *this; }
  void ReportFailure(Failure failure) override;
  void FetchSettings() override;
  bool HasModel() const override;
  // List 500 (built in stages when out of date); while a large job's list is being built, its
  // quick stand-in once that is whole.
  bool DrawLists(const uilib::StagedList::Clock::time_point* deadline) override;
  std::vector<ListStep> ListSteps(bool quick) const override;
  // The current position over the list.
  void DrawOverLists() override;
  // Whether list 500 is whole.
  std::vector<double> ListsCallState() const override { return {solidsList_.Whole() ? 1.0 : 0.0}; }
  // A printed page gets the texts drawn on the page itself, not into the rendered picture.
  void PaintTexts(QPainter& painter, int width, int height) override {
    if (!textsOnPage_) PaintOverlay(painter, width, height);
  }
  void ForgetLists() override {
    solidsList_.Forget();
    quickList_.Forget();
    linesList_.Forget();
  }

 private:
  // Each pipe of [first, last) of the list's work that is on a shown branch, with its index and ends.
  void ForEachShownPipe(int first, int last,
                        const std::function<void(int, const results::ResultPipe&, uilib::Vector3D, uilib::Vector3D)>& fn);
  // The pipes [first, last) of the list's work into the list being recorded.
  void CompilePipes(int first, int last);
  // The supports of the shown branches, by the kind of their labels: an anchor a block across
  // its pipe, 2 diameters wide, as the editor draws one; a constraint the edges of a cube 1.4
  // diameters wide about its point (the results say what a constraint holds, not its shape).
  void DrawSupports();
  // A pipe's two ends in view axes; false when a point index is invalid.
  bool PipeEnds(const results::ResultPipe& pipe, uilib::Vector3D& a, uilib::Vector3D& b);
  void DrawPipeSolid(const results::ResultPipe& pipe, uilib::Vector3D a, uilib::Vector3D b);
  // A bend's solid, `diameter` wide when given (else the pipe's, 1.2 times it for the current item).
  void DrawBendSolid(const results::ResultPipe& pipe, double diameter = 0.0);
  // The pipe `index` in the high table's colours: each half in its end's colour (a bend piece
  // by piece along its arc).
  void DrawShadedSolid(int index, const results::ResultPipe& pipe, uilib::Vector3D a, uilib::Vector3D b);
  // The pipes [first, last) as centre lines (a bend through its arc's ends and middle), each in
  // its element colour, lighting off.
  void CompileCentreLines(int first, int last);
  // Whether the quick frame at the current camera draws the centre lines.
  bool QuickLinesSuffice() const;

  uilib::StagedList solidsList_{SolidsList};
  uilib::StagedList quickList_{QuickSolidsList};
  uilib::StagedList linesList_{QuickLinesList};
  bool quick_ = false;
  bool textsOnPage_ = false;
  double widest_ = 0.0;  // the widest solid of the list, in model units
  std::vector<int> pipes_;  // the pipes of the list being built
  int colourGeneration_ = -1;  // the high table's colours the lists were recorded with
};

}  // namespace oxel
