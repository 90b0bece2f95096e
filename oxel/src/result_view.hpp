// What the two views of the results program share: the view base with the job's title texts, the
// output operations the main frame calls on whichever view is active, and the drawing of the
// labels (results labels, user labels, high-table rank labels) and of the axes indicator through
// Qt at their projected window positions.
#pragma once
#include <QFont>
#include <QFontMetrics>
#include <functional>
#include <QImage>
#include <QWidget>

#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/high_table.hpp"
#include "uiviews/gfx_view.hpp"
#include "uiviews/text_layout_cache.hpp"

namespace oxel {

QColor ToQColor(uilib::ColourRef c);

class CResultView : public uilib::CGfxView {
 public:
  uilib::Base_Gfx& GetGfxInterface() override { return oxfw::GetGfxInterface(); }
  // A drawn label's text under the position (the label font, offsets unscaled).
  bool BeginLabelDrag(int x, int y, int& label, QRect& rect) override;
  // Makes the named map the program's current one (the frame's list); false when there is none
  // of that name.
  bool SelectColourMap(const std::string& name) override { return colourMapSelector && colourMapSelector(name); }
  std::function<bool(const std::string&)> colourMapSelector;
  std::string GetTitleText(int index) override;

  // Whether the views mark the current point and pipe (an output may hide them).
  bool currentMarker = true;
  // The labels: the longest run drawn together (1: label by label, each drawn), and the runs the
  // last picture drew (for the tests and the benchmark).
  int longestLabelRun = 1 << 30;
  int labelRuns = 0;

  virtual QWidget* Widget() = 0;
  // While the high table's colours are drawn, the box at the window's upper right that their
  // legend takes with a line's gap before and below it; else an empty size. The fit keeps the
  // model clear of it.
  QSize LegendCorner(QSize size);
  // A change of the colours that brings the legend over a shown pipe refits the model beside it;
  // where the legend lies clear, the camera stays as the user left it.
  void CameraPrepared() override;
  // While the high table's colours are drawn: where their legend, laid out for a picture of
  // `size` on `device`, would cover a shown pipe, the model is fitted beside or below it (one fit
  // of the program's camera, keeping the legend's box clear); true when it was.
  bool KeepLegendClear(QSize size, const QPaintDevice* device);
  // The ends of the gestures: a label drag moves the label, a left click within 4 pixels picks
  // the nearest pipe, a right click the nearest point; pans and rotations finish.
  void OnButtonUp(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers modifiers = {}) override;
  // The picture of the given size (the window's picture is one of the window's size).
  virtual QImage RenderImage(QSize size) = 0;
  // The view onto `outputDC` over the print layout (title block and camera already prepared).
  virtual void DrawForOutput(QPainter& painter) = 0;

 protected:
  // The label font of the display settings scaled by `scale` (the views' text scale); on a
  // printed page from kLeastPrintPoints to kMostPrintPoints.
  static constexpr double kLeastPrintPoints = 7.0, kMostPrintPoints = 12.0;
  QFont LabelFont(double scale) const;
  // The labels in the painter's font (DrawResultLabels) through the view's text cache, which a
  // new label font clears; the runs drawn go to `labelRuns`.
  void DrawLabels(QPainter& p, double offsetScale, const QColor& extraColour);
  // While the model is drawn in the high table's colours: their legend whole at the upper right
  // of a picture of `size` (LayOutColourLegend), its texts in the colour that reads on the
  // background in force.
  void DrawColourLegend(QPainter& p, QSize size);
  uilib::TextLayoutCache texts_;

 private:
  QFont labelFont_;
  int seenColours_ = -1;
};

// Where DrawColourLegend writes the legend in a picture of `size`: the title lines, then a line
// per band, a swatch of its colour before its text, in `font` where the legend fits whole a line
// inside the picture's edges; else the bands in columns, and where those do not fit either, in a
// smaller font.
struct ColourLegendLayout {
  QFont font;
  QRect area;  // the whole legend
  int line = 1, ascent = 0;
  int columns = 1, bandsPerColumn = 1, columnWidth = 0;
};
ColourLegendLayout LayOutColourLegend(const QFont& font, const QPaintDevice* device, QSize size);
QColor ToQColor(const oxfw::PipeColour& c);
// A band's colour as the views draw it, on the pipes and in the legend alike: itself where it
// reads on the background in force, else shaded until it does (uiviews'
// ReadableShadeOnViewBackground), so that "Not ranked" shows on a mid grey and the bands stay
// apart there.
inline QColor BandColourOnView(const oxfw::PipeColour& c) { return uilib::ReadableShadeOnViewBackground(ToQColor(c)); }
// The current point and pipe while the model is in the high table's colours: white on a dark
// background, black on a light one (paper), outside the colours of the bands. The current pipe
// is outlined in it, its own bands kept inside the outline.
inline QColor ModelColoursHighlight() { return uilib::TextColourOnViewBackground(); }

// The label font of the display settings, scaled by the view's text scale.
QFont ResultLabelFont(const uilib::DisplaySettings& ds, double textScale);

// A label as the views draw it: its identifier (the results label's index, 100000 + the user
// label's, 200000 + the rank label's), trimmed text, point, offset and colour.
struct DrawnLabel {
  int id = -1;
  std::string text;
  uilib::Vector3D at;
  int dx = 0, dy = 0;
  QColor colour;
  // Earlier labels of the walk whose text starts at the same window position (their points
  // coincide in the view and their offsets are equal): the text goes that many lines lower.
  int stack = 0;
};
// Every label that may be drawn, in drawing order (results labels, user labels, rank labels).
void ForEachDrawnLabel(const QColor& extraColour, const std::function<void(const DrawnLabel&)>& fn);
// The text rectangle: from the point's window position moved by the offset times `scale`,
// centred on it vertically.
QRect LabelTextRect(const DrawnLabel& l, const QFontMetrics& fm, double scale);
// The same for a text `width` by `height` pixels.
QRect LabelTextRect(const DrawnLabel& l, int width, int height, double scale);
// The first drawn label whose text rectangle (in `font`, offsets unscaled) holds the position.
bool GetLabelAt(const QFont& font, int x, int y, int& id, QRect& rect);

// The labels that may be drawn, each at its point moved by its offset (times `offsetScale`) with
// a leader line back to the point; user and rank labels in `extraColour`. In the painter's font,
// the texts measured and laid out through `texts`. The labels go in runs of
// one colour of at most `longestRun`: a run's texts, then its lines in one call; those wholly
// outside the painter's device are left out. With `longestRun` 1 every label is drawn, text then
// line, one by one. The leader lines `lineWidth` device pixels wide. Returns the runs drawn.
int DrawResultLabels(QPainter& p, double offsetScale, const QColor& extraColour, uilib::TextLayoutCache& texts,
                     int longestRun = 1 << 30, int lineWidth = 1);

// The axes indicator in `colour` at the lower left of a window `height` pixels high, in the
// painter's current font, its lines `lineWidth` device pixels wide.
void DrawAxesIndicator(QPainter& p, int height, const QColor& colour, int lineWidth = 1);

}  // namespace oxel
