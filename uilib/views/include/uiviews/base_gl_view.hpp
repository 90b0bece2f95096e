// The OpenGL side shared by the solid model views of the editor and of the results program: the
// colour and translucency state, the solids built from CrossSection rings (tubes, graded tubes,
// bends swept with 64 segments, bands, caps, the corner filler, the ball) and the frame set-up
// (fixed state, projection, model-view transformation, the vertical-axis permutation). Everything
// goes through a GlCalls, so the geometry can be recorded and checked without a GL context.
#pragma once
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "uilib/geometry.hpp"
#include "uilib/view.hpp"
#include "uiviews/base_gfx.hpp"
#include "uiviews/cross_section.hpp"
#include "uiviews/gl_calls.hpp"

namespace uilib {

class CBaseGLView {
 public:
  // The value no colour has: the first real colour always reaches the GL.
  static constexpr ColourRef NoColour = 1234567;
  // The arc points of a bend: 64 bands, a step of 1.4 degrees on a right angle, whose chords stay
  // within a tenth of a pixel of the arc while the bend's radius is under 1,000 pixels; a bend is
  // 2,432 vertices (64 bands of 19 ring points each side), so a large job's lists stay small.
  static constexpr int BendArcPoints = 65;
  // The arc points of a bend in the coarse solids of the quick lists, which stand in for a large
  // model's lists while a new camera's picture of them is being drawn.
  // Three: a bend in two bands, its ends and its middle on the arc.
  static constexpr int QuickBendArcPoints = 3;
  // The coarse solids' bands and caps take every third point of the ring (six facets).
  static constexpr int QuickRingStep = 3;
  // Half-extent of the projection on the window's shorter side.
  static constexpr double HalfExtent = 10000.0;

  explicit CBaseGLView(GlCalls* gl = nullptr) : gl_(gl) {}
  virtual ~CBaseGLView() = default;
  CBaseGLView(const CBaseGLView&) = delete;
  CBaseGLView& operator=(const CBaseGLView&) = delete;

  void SetGl(GlCalls* gl) { gl_ = gl; }
  GlCalls* Gl() const { return gl_; }

  virtual void ShowError(const std::string& text) = 0;
  // Issues the colour (R in the low byte) with the current alpha when it differs from the current
  // one; the no-colour value (a failed lookup) leaves the current colour.
  virtual void SetColour(ColourRef rgb);
  // Alpha 0.4 on, 1.0 off; a change issues the current colour again.
  void SetTranslucent(bool on);
  ColourRef CurrentColour() const { return colour_; }
  // The next SetColour reaches the GL whatever it is (a display list about to be recorded must
  // carry its own first colour).
  void ForgetColour() { colour_ = NoColour; }
  float CurrentAlpha() const { return alpha_; }

  // Solids, in the coordinates the caller's transformation expects. Degenerate input (a zero
  // length, a zero or non-finite direction) draws nothing.
  // A tube (a cone when the diameters differ); graded: 4 segments per smaller diameter of length,
  // plus one, with the colour stepping from c0 to c1. Caps are left out while the current-item flag is set.
  void DrawTube(Vector3D p0, Vector3D p1, double d0, double d1, bool caps, bool graded = false, ColourRef c0 = 0,
                ColourRef c1 = 0);
  // A block of w x w cross-section centred on the segment A-B, its sides square to `up` and to
  // A-B (to x where A-B runs along `up`): the anchors' symbol of the 3D views.
  void DrawBlock(Vector3D a, Vector3D b, double w, Vector3D up);
  // The twelve edges of a cube of half width h about P along the axes a, b and c (unit vectors).
  static std::array<std::array<Vector3D, 2>, 12> CubeEdges(Vector3D p, double h, Vector3D a, Vector3D b, Vector3D c);
  // The arc of radius r about the centre c from the tangent point on the incoming pipe (direction a)
  // to the one on the outgoing pipe (b), in BendArcPoints points (QuickBendArcPoints when coarse);
  // half: only the half next to the incoming pipe.
  void DrawBend(Vector3D c, Vector3D a, Vector3D b, double r, double diameter, bool half);
  // The same bend whole, its half next to the incoming pipe in `first`, the other in `second`:
  // two sweeps, the second going on from the first's last ring, as closed as one.
  void DrawBendInTwoColours(Vector3D c, Vector3D a, Vector3D b, double r, double diameter, ColourRef first,
                            ColourRef second);
  // Bends of one shape (angle, radius, diameter, whole or half) shared by a large model's lists: while
  // `shareBends` is set, a bend whose shape has a list of its own is drawn as a call of that list
  // turned and moved into the bend's place, and one whose shape has none yet is drawn in place and
  // its shape noted. CompileBendShapes compiles the noted shapes' lists; it is called between two
  // lists' compilations (a list cannot be compiled inside another). The shapes' lists stay for the
  // context's life, as lists being replayed may call them; ForgetBendShapes forgets them with the
  // context. At most MaxBendShapes shapes are kept (a list of 2,432 vertices each, some 60 KB in
  // the GL); a bend of a shape beyond them is drawn in place.
  static constexpr unsigned FirstBendShapeList = 9000000;
  static constexpr int MaxBendShapes = 512;
  bool shareBends = false;
  void CompileBendShapes();
  void ForgetBendShapes();
  int BendShapeCount() const { return static_cast<int>(shapes_.size()); }
  // The `count` points of that arc, its ends included; false (no points) for a degenerate bend,
  // which DrawBend leaves out.
  static bool BendArc(Vector3D c, Vector3D a, Vector3D b, double r, int count, std::vector<Vector3D>& arc);
  void SweepRing(const Vector3D* points, int count, Vector3D c, Vector3D a, Vector3D b, double diameter, bool half);
  // One closed quadrilateral strip between two rings, with the normals of the normal rings (rings at the origin).
  void DrawBand(const CrossSection& a, const CrossSection& na, const CrossSection& b, const CrossSection& nb);
  // A triangle fan from p over the ring, with the normal n throughout.
  void DrawCap(Vector3D p, const CrossSection& ring, Vector3D n);
  // The two wedge fillers closing a corner without a bend radius at q between the incoming unit
  // direction u1 and the outgoing u2, for pipes of diameter d.
  void DrawCorner(Vector3D q, Vector3D u1, Vector3D u2, double d);
  // A ball: 20 bands pole to pole about the y axis, 20 sectors each, normals pointing outwards.
  void DrawBall(Vector3D centre, double radius);
  // The length of a corner filler along its pipe: (d/2) tan(theta/2).
  static double CornerFillerLength(double d, double theta);

  // Centre-lines of thin solids. While `gatherCentreLines` is set (a program's solids list being
  // compiled), each tube and bend drawn also notes its centre-line (a bend's
  // in CentreLineArcPoints points), its widest diameter and the colour in force.
  // DrawThinCentreLines draws, without lighting and each in its colour, the centre-lines of those
  // that show less than ThinPixels across at the camera: the triangles of a solid under a pixel
  // across cover a pixel's centre only here and there, so it would vanish, while its centre-line
  // keeps every pixel it passes. Wider solids draw as they are, nothing over them.
  static constexpr double ThinPixels = 1.5;
  // Nine points, eight chords: a right-angle bend's chords stay within 0.03 pixels of its arc while
  // its radius is under 14 pixels, ten diameters of a pipe drawn as its centre-line.
  static constexpr int CentreLineArcPoints = 9;
  bool gatherCentreLines = false;
  // The centre-lines come from the coarse solids (a quick list built first, over the same items:
  // the same lines), not from the solids themselves.
  bool centreLinesFromCoarse = false;
  void ForgetCentreLines();
  void DrawThinCentreLines(const Viewport& vp, const ModelExtent& extent);
  std::size_t CentreLineCount() const { return centreLineCount_; }

  // Frame set-up.
  enum class NormalRule { Normalise, Rescale };
  // Rescaling from version 1.2 on; normalising for 1.1 and when there is no readable version.
  static NormalRule NormalRuleFor(const std::string& versionText);
  struct OrthoBox {
    double left, right, bottom, top;
  };
  // Half-extent 10000 on the shorter side (ratios in single precision).
  static OrthoBox ProjectionBox(int width, int height);
  // The permutation that makes the model's vertical axis OpenGL's y axis.
  static Vector3D ModelToGL(Vector3D p, Vector3D vertical);
  Vector3D ModelToGL(Vector3D p) const { return ModelToGL(p, vertical_); }
  void SetVerticalDirection(Vector3D v) { vertical_ = v; }
  Vector3D VerticalDirection() const { return vertical_; }

  // The fixed state of a new context: smoothing hint, clear colour, projection, material, culling of
  // back faces (front faces clockwise), the normal rule of the GL's version, lighting, colour
  // material and depth test.
  void InitGL(ColourRef background, double zoom);
  // Viewport and orthographic projection for the current width and height; nothing while either is 0.
  void SetProjection(double zoom);
  // The model-view matrix of the camera: a cube of the extent's size fills the shorter side at zoom 1.
  void SetModelView(const Viewport& vp, const ViewOrientation& o, const ModelExtent& extent);
  // Window pixels per model unit at that camera (the model-view scale on the shorter side).
  double PixelsPerUnit(const Viewport& vp, const ModelExtent& extent) const;

  // Shared view state.
  bool currentItem = false;  // drawing the current-position marker: no tube caps
  // Drawing the coarse solids of the quick lists: bends of QuickBendArcPoints, bands and caps on
  // every QuickRingStep-th ring point, no tube caps.
  bool coarse = false;
  bool offscreen = false;    // rendering into a bitmap: the paint handler draws nothing
  bool listsDirty = true;    // the display lists are compiled again before the next frame
  int bitmapDivisor = 1;
  int viewportWidth = 0;
  int viewportHeight = 0;
  // Framebuffer pixels per window pixel (a high-density screen's device pixel ratio; 1 off screen):
  // the GL viewport covers the viewport's width and height times it, so that the picture fills the
  // window where the labels and the picking place the model.
  double pixelRatio = 1.0;

 protected:
  GlCalls* gl_;

 private:
  // The model-view matrix's scale: model units to the projection's units, in single precision.
  static double ModelScale(const Viewport& vp, const ModelExtent& extent);
  ColourRef colour_ = NoColour;
  float alpha_ = 1.0f;
  Vector3D vertical_;
  // The ring swept along bends; each sweep turns it on from where the last one left it.
  CrossSection sweep_{100.0};
  // A bend's shape: its angle in nanoradians, radius and diameter in single precision, half.
  using BendShapeKey = std::tuple<long long, float, float, bool>;
  struct BendShape {
    double theta, radius, diameter;
    bool half;
  };
  bool DrawSharedBend(Vector3D c, Vector3D a, Vector3D b, double r, double diameter, bool half);
  std::map<BendShapeKey, unsigned> shapes_;
  std::map<BendShapeKey, BendShape> wanted_;
  // The centre-lines of one colour: while gathering in the order drawn, once sorted by diameter
  // (narrowest first) so that a frame draws those thinner than its limit as one array.
  struct CentreLines {
    std::vector<float> diameters;   // one a line
    std::vector<double> vertices;   // six a line: its two ends
    bool sorted = true;
  };
  void NoteCentreLine(Vector3D a, Vector3D b, double diameter, ColourRef colour);
  std::map<ColourRef, CentreLines> centreLines_;
  std::size_t centreLineCount_ = 0;
  std::vector<double> lineNormals_;  // the arrays' normals (unused: the lines are drawn unlit)
};

}  // namespace uilib
