// What the three-dimensional view draws over its solids in window pixels each frame: the label
// names with their leader lines, the axis triad, the note pages, the colour-coding crosses, the
// colour-coding legend and the selection caption. The items are computed here from the job and the
// camera (uilib's projection, the one the GL frame uses) and painted through Qt, so names keep every
// character (UTF-8) and texts their size in pixels at any zoom.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "uilib/view.hpp"
#include "uiviews/base_gfx.hpp"
#include "vormviews/gfx_interface.hpp"

namespace vormviews {

struct OverlayLine {
  double x1, y1, x2, y2;  // window pixels
  uilib::ColourRef colour;
  float width = 1.0f;
  bool dashed = false;
};

struct OverlayText {
  double x, y;  // the left end of the base line, window pixels
  std::string text;
  uilib::ColourRef colour;
};

struct Overlay {
  std::vector<OverlayLine> lines;
  std::vector<OverlayText> texts;
};

// The label font's measures in pixels of the device drawn on.
struct TextMeasure {
  std::function<double(const std::string&)> width;
  double height = 12.0;            // of a line of text
  double externalLeading = 0.0;
  double heightOfA = 12.0;         // of the text "A"
};

struct OverlayInput {
  const uilib::DisplaySettings* settings = nullptr;
  TextMeasure font;
  int width = 0, height = 0;     // the window (or the bitmap) in pixels
  int divisor = 1;               // bitmap divisor while rendering off-screen
  double symbolScale = 1.0;
  bool selective = false;        // selective display: labels of hidden branches are left out
  std::string legendTitle;
  std::vector<std::pair<std::string, uilib::ColourRef>> legend;
  uilib::ColourRef background = 0;  // the picture's: the legend is written in its text colour
  std::string selectionCaption;
  std::vector<uilib::ColourRef> pointColours;  // colour coding of points; 0 not marked
  std::function<uilib::ColourRef(int)> colourOf;
};

class View3DOverlay {
 public:
  View3DOverlay(const GfxInterface& gfx, const uilib::Viewport& vp, const uilib::ModelExtent& extent,
                const uilib::ViewOrientation& orientation)
      : gfx_(gfx), vp_(vp), extent_(extent), orientation_(orientation) {}

  // Labels and triad, then the note pages, then legend and caption, then the coding crosses, then
  // the markers of supports too small to see. The legend: the title, then each entry's sample
  // line in its colour and its name, title and names in the background's text colour.
  Overlay Build(const OverlayInput& in) const;

  void AddLabels(const OverlayInput& in, Overlay& out) const;
  void AddTriad(const OverlayInput& in, Overlay& out) const;
  void AddNoteMarkers(Overlay& out) const;
  void AddLegend(const OverlayInput& in, Overlay& out) const;
  void AddCodingMarkers(const OverlayInput& in, Overlay& out) const;
  // A support whose solid symbol (three pipe diameters high) would be under 12 pixels on the
  // screen, as on a large job seen whole, gets an arrow of 20 pixels in the support colour at its
  // point, so that every support shows at any size.
  void AddSupportMarkers(const OverlayInput& in, Overlay& out) const;

  // The window position of a model point.
  uilib::Point2D Window(uilib::Vector3D p) const;

 private:
  const GfxInterface& gfx_;
  const uilib::Viewport& vp_;
  const uilib::ModelExtent& extent_;
  const uilib::ViewOrientation& orientation_;
};

}  // namespace vormviews
