// The symbols of supports and nozzles in the editor's three-dimensional view, built from arrows,
// blocks, spring coils and the solids of CBaseGLView, all sized by the outside diameter d of the
// pipe at the label. Positions and directions are OpenGL coordinates (after ModelToGL); U is the
// vertical, OpenGL's y axis. The caller sets the symbol colour; a symbol changes it only where its
// shape has a part of another colour.
#pragma once
#include <functional>
#include <vector>

#include "uilib/geometry.hpp"
#include "uiviews/base_gl_view.hpp"

namespace vormviews {

class SupportSymbols {
 public:
  // `colourOf` gives the colour of a colour-map index (the no-colour value when there is none).
  SupportSymbols(uilib::CBaseGLView& view, std::function<uilib::ColourRef(int)> colourOf,
                 uilib::Vector3D up = uilib::Vector3D(0.0, 1.0, 0.0));

  static constexpr int FirstType = 1, LastType = 15;

  // The symbol of support type 1..15 at P on a pipe along S: a "Definable" (8) one a cage, the
  // edges of a cube 1.4 d wide about P; other types, and "No support" (13), draw nothing.
  void DrawSupport(int type, uilib::Vector3D p, double d, uilib::Vector3D s);
  // A hanger selection point: a rod up from P 3 d long ending in a ball 0.6 d across.
  void DrawSelectionPoint(uilib::Vector3D p, double d);
  // A disc square to the nozzle direction n, of twice the nozzle diameter.
  void DrawNozzle(uilib::Vector3D p, uilib::Vector3D n, double diameter);

  // Primitives. An arrow of size a: not reversed, its tail at q pointing along v; reversed, its tip
  // at q pointing along -v. A zero direction draws nothing.
  void DrawArrow(double a, uilib::Vector3D q, uilib::Vector3D v, bool reversed);
  // A block of w x w cross-section centred on the segment A-B.
  void DrawBlock(uilib::Vector3D a, uilib::Vector3D b, double w);
  // A spring standing on t along v: lead 1.3 d, five turns of radius 0.24 d, top 5.2 d above t.
  void DrawSpring(double d, uilib::Vector3D t, uilib::Vector3D v);

  // The horizontal directions of the guides: H1 from the vertical, H2 square to both.
  uilib::Vector3D H1() const;
  uilib::Vector3D H2() const;

  // The unlit lines of the symbols (shafts, coils), each with the colour in effect. When `gather`
  // is set they go there instead of to the GL, for the caller to draw together (a line drawn on
  // its own switches the lighting off and on around it, which costs the renderer more than the
  // line); the quick lists' coarse symbols are drawn so.
  struct Line3D {
    uilib::Vector3D a, b;
    uilib::ColourRef colour;
    bool translucent;
  };
  std::vector<Line3D>* gather = nullptr;
  // Draws gathered lines as one unlit batch, each in its colour.
  static void DrawGathered(uilib::CBaseGLView& view, const std::vector<Line3D>& lines);

 private:
  void Line(uilib::Vector3D a, uilib::Vector3D b);
  void SupportArrow(uilib::Vector3D p, double d);
  void Guide(uilib::Vector3D p, double d, uilib::Vector3D s);
  void DoubleGuide(uilib::Vector3D p, double d);
  void LineStop(uilib::Vector3D p, double d, uilib::Vector3D s);
  void ConstantEffort(uilib::Vector3D p, double d);
  // The twelve edges of a cube of half width h about P, square to U, H1 and H2.
  void Cage(uilib::Vector3D p, double h);
  void TwinSpring(uilib::Vector3D p, double d, uilib::Vector3D s);
  void SetColourIndex(int index);

  uilib::CBaseGLView& view_;
  std::function<uilib::ColourRef(int)> colourOf_;
  uilib::Vector3D up_;
};

}  // namespace vormviews
