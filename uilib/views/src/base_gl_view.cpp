#include "uiviews/base_gl_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace uilib {

namespace {

constexpr float kTranslucentAlpha = 0.4f;
// More segments than this for one graded tube would only be an absurd length-to-diameter ratio.
constexpr double kMaxGradedSegments = 1000000.0;
// Normals of two rings closer than this in every coordinate are issued once.
constexpr double kSameNormal = 1e-8;

bool Finite(Vector3D v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int Red(ColourRef c) { return static_cast<int>(c & 0xFFu); }
int Green(ColourRef c) { return static_cast<int>((c >> 8) & 0xFFu); }
int Blue(ColourRef c) { return static_cast<int>((c >> 16) & 0xFFu); }
ColourRef Rgb(int r, int g, int b) {
  auto channel = [](int v) { return static_cast<ColourRef>(std::clamp(v, 0, 255)); };
  return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

const CrossSection& UnitRing() {
  static const CrossSection ring(1.0);
  return ring;
}

void IssueNormal(GlCalls& gl, Vector3D n) {
  n = Normalised(n);
  gl.Normal(n.x, n.y, n.z);
}

void IssueVertex(GlCalls& gl, Vector3D v) { gl.Vertex(v.x, v.y, v.z); }

bool Differs(Vector3D a, Vector3D b) {
  return std::fabs(a.x - b.x) > kSameNormal || std::fabs(a.y - b.y) > kSameNormal ||
         std::fabs(a.z - b.z) > kSameNormal;
}

}  // namespace

void CBaseGLView::SetColour(ColourRef rgb) {
  if (rgb == colour_ || rgb == NoColour) return;
  colour_ = rgb;
  if (gl_) gl_->Colour(Red(rgb) / 255.0f, Green(rgb) / 255.0f, Blue(rgb) / 255.0f, alpha_);
}

void CBaseGLView::SetTranslucent(bool on) {
  const float alpha = on ? kTranslucentAlpha : 1.0f;
  if (alpha == alpha_) return;
  alpha_ = alpha;
  if (gl_ && colour_ != NoColour)
    gl_->Colour(Red(colour_) / 255.0f, Green(colour_) / 255.0f, Blue(colour_) / 255.0f, alpha_);
}

void CBaseGLView::DrawBand(const CrossSection& a, const CrossSection& na, const CrossSection& b,
                           const CrossSection& nb) {
  if (!gl_) return;
  // Each vertex carries the normal in effect for it: ring B's own only where it differs from A's.
  constexpr int kCount = 2 * (CrossSection::PointCount + 1);
  double vertices[3 * kCount], normals[3 * kCount];
  int at = 0;
  auto put = [&](Vector3D v, Vector3D n) {
    vertices[3 * at] = v.x, vertices[3 * at + 1] = v.y, vertices[3 * at + 2] = v.z;
    normals[3 * at] = n.x, normals[3 * at + 1] = n.y, normals[3 * at + 2] = n.z;
    ++at;
  };
  // Coarse: points 0, 3, .., 15, then 0 again.
  const int step = coarse ? QuickRingStep : 1;
  for (int k = 0; k <= CrossSection::PointCount; k += step) {
    const bool closing = k >= CrossSection::PointCount - (step - 1);
    const int j = closing ? 0 : k;
    const Vector3D n1 = na.WorldPoint(j), n2 = nb.WorldPoint(j);
    const Vector3D first = Normalised(n1);
    put(a.WorldPoint(j), first);
    put(b.WorldPoint(j), closing || Differs(n1, n2) ? Normalised(n2) : first);
  }
  gl_->DrawArrays(gl::QuadStrip, vertices, normals, at);
}

void CBaseGLView::DrawCap(Vector3D p, const CrossSection& ring, Vector3D n) {
  if (!gl_) return;
  GlCalls& gl = *gl_;
  gl.Begin(gl::TriangleFan);
  IssueNormal(gl, n);
  IssueVertex(gl, p);
  const int step = coarse ? QuickRingStep : 1;
  for (int k = 0; k < CrossSection::PointCount; k += step) {
    IssueNormal(gl, n);
    IssueVertex(gl, ring.WorldPoint(k));
  }
  if (coarse) {
    IssueNormal(gl, n);
    IssueVertex(gl, ring.WorldPoint(0));
  }
  gl.End();
}

void CBaseGLView::DrawBlock(Vector3D a, Vector3D b, double w, Vector3D up) {
  GlCalls* g = Gl();
  const Vector3D d = b - a;
  if (!g || !(d.Length() > 0.0) || !std::isfinite(d.Length()) || !std::isfinite(w)) return;
  const Vector3D u = Normalised(d);
  up = Normalised(up);
  const Vector3D s1 = std::fabs(Dot(u, up)) >= 0.96 ? Vector3D(1.0, 0.0, 0.0) : Normalised(Cross(u, up));
  const Vector3D s2 = Normalised(Cross(u, s1));
  const Vector3D centre = (a + b) * 0.5;
  // Half edges along the right-handed frame (u, s1, s2).
  const Vector3D axes[3] = {u * (d.Length() / 2.0), s1 * (w / 2.0), s2 * (w / 2.0)};
  for (int i = 0; i < 3; ++i) {
    const Vector3D& n = axes[i];
    const Vector3D& e1 = axes[(i + 1) % 3];
    const Vector3D& e2 = axes[(i + 2) % 3];
    for (double side : {1.0, -1.0}) {
      // e1 x e2 along the outward normal makes the face clockwise seen from outside.
      const Vector3D c = centre + n * side;
      const Vector3D f1 = side > 0 ? e1 : e2, f2 = side > 0 ? e2 : e1;
      const Vector3D normal = Normalised(n * side);
      g->Begin(gl::TriangleStrip);
      for (const Vector3D& v : {c - f1 - f2, c - f1 + f2, c + f1 - f2, c + f1 + f2}) {
        g->Normal(normal.x, normal.y, normal.z);
        g->Vertex(v.x, v.y, v.z);
      }
      g->End();
    }
  }
}

std::array<std::array<Vector3D, 2>, 12> CBaseGLView::CubeEdges(Vector3D p, double h, Vector3D a, Vector3D b,
                                                                Vector3D c) {
  a = a * h, b = b * h, c = c * h;
  std::array<std::array<Vector3D, 2>, 12> edges;
  std::size_t k = 0;
  for (double i : {-1.0, 1.0})
    for (double j : {-1.0, 1.0}) {
      edges[k++] = {p + a * i + b * j - c, p + a * i + b * j + c};
      edges[k++] = {p + a * i + c * j - b, p + a * i + c * j + b};
      edges[k++] = {p + b * i + c * j - a, p + b * i + c * j + a};
    }
  return edges;
}

void CBaseGLView::DrawTube(Vector3D p0, Vector3D p1, double d0, double d1, bool caps, bool graded, ColourRef c0,
                           ColourRef c1) {
  if (!Finite(p0) || !Finite(p1) || !std::isfinite(d0) || !std::isfinite(d1)) return;
  Vector3D D = p1 - p0;
  const double length = D.Length();
  if (length == 0.0) return;
  int n = 1;
  if (graded) {
    const double smaller = std::min(d0, d1);
    if (smaller > 0.0) n = 4 * static_cast<int>(std::min(std::trunc(length / smaller), kMaxGradedSegments)) + 1;
  }
  if (gatherCentreLines && coarse == centreLinesFromCoarse) {
    // A graded tube's line in the colour of its middle.
    const ColourRef colour =
        graded ? Rgb((Red(c0) + Red(c1)) / 2, (Green(c0) + Green(c1)) / 2, (Blue(c0) + Blue(c1)) / 2) : colour_;
    NoteCentreLine(p0, p1, std::max(std::fabs(d0), std::fabs(d1)), colour);
  }
  const double dd = (d0 - d1) / n;
  const Vector3D s = D * (1.0 / n);
  D = Normalised(D);

  CrossSection aligned = UnitRing();
  aligned.AlignTo(D);
  CrossSection previous = aligned;
  previous.diameter = d0;
  previous.centre = p0;
  const bool drawCaps = caps && !currentItem && !coarse;
  if (drawCaps) DrawCap(p0, previous, D * -1.0);

  const int dR = (Red(c1) - Red(c0)) / n, dG = (Green(c1) - Green(c0)) / n, dB = (Blue(c1) - Blue(c0)) / n;
  for (int i = 1; i <= n; ++i) {
    CrossSection next = previous.Moved(s);
    next.diameter = d0 - i * dd;
    if (graded) SetColour(Rgb(Red(c0) + i * dR, Green(c0) + i * dG, Blue(c0) + i * dB));
    DrawBand(previous, aligned, next, aligned);
    previous = next;
  }
  if (drawCaps) {
    previous.centre = p1;
    previous.diameter = d1;
    previous.AlignTo(D * -1.0);
    DrawCap(p1, previous, D);
  }
}

bool CBaseGLView::BendArc(Vector3D c, Vector3D a, Vector3D b, double r, int count, std::vector<Vector3D>& arc) {
  arc.clear();
  if (!Finite(c) || !Finite(a) || !Finite(b) || !std::isfinite(r) || count < 2) return false;
  if (a.Length() == 0.0 || b.Length() == 0.0) return false;
  a = Normalised(a);
  b = Normalised(b);
  const double theta = AngleBetween(a, b);
  if (std::fabs(theta) < 0.001) return false;
  const double cosine = std::cos(theta);
  const double h = std::sqrt((cosine + 1.0) / 2.0);
  if (h < 1e-5) return false;
  const double sine = std::sqrt(std::max(0.0, 1.0 - cosine * cosine));
  if (sine == 0.0) return false;
  const Vector3D N = (a - b) * (h / sine);
  const Vector3D M = (a + b) * (0.5 / h);
  arc.resize(static_cast<std::size_t>(count));
  const double step = theta / (count - 1);
  double t = -theta / 2.0;
  for (int k = 0; k < count; ++k) {
    const double tc = std::clamp(t, -theta / 2.0, theta / 2.0);
    arc[static_cast<std::size_t>(k)] = c + (M * std::sin(tc) + N * std::cos(tc)) * r;
    t += step;
  }
  return true;
}

void CBaseGLView::DrawBend(Vector3D c, Vector3D a, Vector3D b, double r, double diameter, bool half) {
  if (!std::isfinite(diameter)) return;
  std::vector<Vector3D> arc;
  if (gatherCentreLines && coarse == centreLinesFromCoarse && BendArc(c, a, b, r, CentreLineArcPoints, arc)) {
    const std::size_t last = half ? arc.size() / 2 : arc.size() - 1;
    for (std::size_t k = 1; k <= last; ++k) NoteCentreLine(arc[k - 1], arc[k], std::fabs(diameter), colour_);
  }
  if (shareBends && !coarse && DrawSharedBend(c, a, b, r, diameter, half)) return;
  if (!BendArc(c, a, b, r, coarse ? QuickBendArcPoints : BendArcPoints, arc)) return;
  SweepRing(arc.data(), static_cast<int>(arc.size()), c, Normalised(a), Normalised(b), diameter, half);
}

void CBaseGLView::DrawBendInTwoColours(Vector3D c, Vector3D a, Vector3D b, double r, double diameter, ColourRef first,
                                       ColourRef second) {
  if (!std::isfinite(diameter)) return;
  std::vector<Vector3D> arc;
  if (gatherCentreLines && coarse == centreLinesFromCoarse && BendArc(c, a, b, r, CentreLineArcPoints, arc)) {
    const std::size_t middle = arc.size() / 2;
    for (std::size_t k = 1; k < arc.size(); ++k)
      NoteCentreLine(arc[k - 1], arc[k], std::fabs(diameter), k <= middle ? first : second);
  }
  // Each half a sweep of at least three points.
  if (!BendArc(c, a, b, r, coarse ? std::max(QuickBendArcPoints, 5) : BendArcPoints, arc)) return;
  const int n = static_cast<int>(arc.size()), k = n / 2;
  SetColour(first);
  SweepRing(arc.data(), n, c, Normalised(a), Normalised(b), diameter, true);
  SetColour(second);
  const auto i = static_cast<std::size_t>(k);
  SweepRing(arc.data() + k, n - k, c, Normalised(arc[i + 1] - arc[i - 1]), Normalised(b), diameter, false);
}

bool CBaseGLView::DrawSharedBend(Vector3D c, Vector3D a, Vector3D b, double r, double diameter, bool half) {
  if (!gl_ || !Finite(c) || !Finite(a) || !Finite(b) || !std::isfinite(r) || a.Length() == 0.0 || b.Length() == 0.0)
    return false;
  a = Normalised(a);
  b = Normalised(b);
  const double theta = AngleBetween(a, b);
  // Degenerate bends and those that turn back on themselves go the way of every bend.
  if (!(theta >= 0.001) || theta > Pi - 0.001) return false;
  // The bend's own axes: the incoming direction, the outgoing one's part across it, their normal.
  const Vector3D across = Normalised(b - a * Dot(a, b));
  const Vector3D normal = Cross(a, across);
  const BendShapeKey key{std::llround(theta * 1e9), static_cast<float>(r), static_cast<float>(diameter), half};
  const auto shape = shapes_.find(key);
  if (shape == shapes_.end()) {
    if (static_cast<int>(shapes_.size() + wanted_.size()) < MaxBendShapes) wanted_.emplace(key, BendShape{theta, r, diameter, half});
    return false;
  }
  // The shape lies about the origin with its incoming direction along x and its plane x-y.
  const double m[16] = {a.x,      a.y,      a.z,      0.0, across.x, across.y, across.z, 0.0,
                        normal.x, normal.y, normal.z, 0.0, c.x,      c.y,      c.z,      1.0};
  gl_->PushMatrix();
  gl_->MultMatrix(m);
  gl_->CallList(shape->second);
  gl_->PopMatrix();
  return true;
}

void CBaseGLView::CompileBendShapes() {
  if (!gl_ || wanted_.empty()) return;
  const bool wasCoarse = coarse, wasSharing = shareBends;
  coarse = shareBends = false;
  std::vector<Vector3D> arc;
  for (const auto& [key, shape] : wanted_) {
    const Vector3D a(1.0, 0.0, 0.0), b(std::cos(shape.theta), std::sin(shape.theta), 0.0);
    if (!BendArc(Vector3D(), a, b, shape.radius, BendArcPoints, arc)) continue;
    const unsigned list = FirstBendShapeList + static_cast<unsigned>(shapes_.size());
    gl_->NewList(list, gl::Compile);
    SweepRing(arc.data(), static_cast<int>(arc.size()), Vector3D(), a, b, shape.diameter, shape.half);
    gl_->EndList();
    shapes_.emplace(key, list);
  }
  wanted_.clear();
  coarse = wasCoarse;
  shareBends = wasSharing;
}

void CBaseGLView::ForgetBendShapes() {
  shapes_.clear();
  wanted_.clear();
}

void CBaseGLView::SweepRing(const Vector3D* p, int count, Vector3D c, Vector3D a, Vector3D b, double diameter,
                            bool half) {
  if (!p || count < 3) return;
  sweep_.diameter = diameter;
  auto atOrigin = [](CrossSection ring) {
    ring.centre = Vector3D();
    return ring;
  };
  auto at = [](CrossSection ring, Vector3D centre) {
    ring.centre = centre;
    return ring;
  };
  sweep_.AlignAndRoll(a, Normalised(c - p[0]));
  CrossSection previous = sweep_;
  const int last = half ? count / 2 : count - 1;
  for (int i = 1; i < last; ++i) {
    sweep_.AlignAndRoll(Normalised(p[i + 1] - p[i - 1]), Normalised(c - p[i]));
    DrawBand(at(previous, p[i - 1]), atOrigin(previous), at(sweep_, p[i]), atOrigin(sweep_));
    previous = sweep_;
  }
  const Vector3D d = half ? Normalised(p[last + 1] - p[last - 1]) : b;
  sweep_.AlignAndRoll(d, Normalised(c - p[last]));
  DrawBand(at(previous, p[last - 1]), atOrigin(previous), at(sweep_, p[last]), atOrigin(sweep_));
}

void CBaseGLView::NoteCentreLine(Vector3D a, Vector3D b, double diameter, ColourRef colour) {
  CentreLines& lines = centreLines_[colour];
  lines.diameters.push_back(static_cast<float>(diameter));
  lines.vertices.insert(lines.vertices.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
  lines.sorted = false;
  ++centreLineCount_;
}

void CBaseGLView::ForgetCentreLines() {
  centreLines_.clear();
  centreLineCount_ = 0;
}

void CBaseGLView::DrawThinCentreLines(const Viewport& vp, const ModelExtent& extent) {
  if (!gl_ || centreLines_.empty()) return;
  const double pixels = PixelsPerUnit(vp, extent);
  if (!(pixels > 0.0)) return;
  const double limit = ThinPixels / pixels;
  bool drawing = false;
  for (auto& [colour, lines] : centreLines_) {
    if (!lines.sorted) {
      std::vector<std::size_t> order(lines.diameters.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(),
                       [&d = lines.diameters](std::size_t i, std::size_t j) { return d[i] < d[j]; });
      CentreLines by;
      by.diameters.reserve(order.size());
      by.vertices.reserve(lines.vertices.size());
      for (std::size_t i : order) {
        by.diameters.push_back(lines.diameters[i]);
        by.vertices.insert(by.vertices.end(), lines.vertices.begin() + static_cast<std::ptrdiff_t>(6 * i),
                           lines.vertices.begin() + static_cast<std::ptrdiff_t>(6 * i + 6));
      }
      lines = std::move(by);
    }
    const auto end = std::lower_bound(lines.diameters.begin(), lines.diameters.end(), limit);
    const int count = static_cast<int>(end - lines.diameters.begin());
    if (count == 0) continue;
    if (!drawing) {
      drawing = true;
      // Tested against the depth of what is drawn, writing none: a solid drawn after (the marker)
      // about as deep as a line under a pixel from it still shows.
      gl_->Disable(gl::Lighting);
      gl_->DepthMask(false);
    }
    if (lineNormals_.size() < 6 * static_cast<std::size_t>(count)) lineNormals_.resize(6 * static_cast<std::size_t>(count), 0.0);
    if (colour != NoColour) gl_->Colour(Red(colour) / 255.0f, Green(colour) / 255.0f, Blue(colour) / 255.0f, 1.0f);
    gl_->DrawArrays(gl::Lines, lines.vertices.data(), lineNormals_.data(), 2 * count);
  }
  if (!drawing) return;
  gl_->DepthMask(true);
  gl_->Enable(gl::Lighting);
  ForgetColour();
}

double CBaseGLView::CornerFillerLength(double d, double theta) { return d / (2.0 * std::tan((Pi - theta) / 2.0)); }

void CBaseGLView::DrawCorner(Vector3D q, Vector3D u1, Vector3D u2, double d) {
  if (!gl_ || !Finite(q) || !Finite(u1) || !Finite(u2) || !std::isfinite(d)) return;
  if (u1.Length() == 0.0 || u2.Length() == 0.0) return;
  u1 = Normalised(u1);
  u2 = Normalised(u2);
  const double theta = AngleBetween(u1, u2);
  if (theta < 0.001 || RadToDeg(theta) > 179.9) return;
  GlCalls& gl = *gl_;
  const Vector3D axes[2][2] = {{u2 * -1.0, u1 * -1.0}, {u1, u2}};  // second pipe, then first
  for (const auto& pair : axes) {
    const Vector3D pa = pair[0], partner = pair[1];
    const double e = CornerFillerLength(d, theta);
    const Vector3D reference = Normalised(Cross(pa, Cross(pa, partner)));
    CrossSection ring(d);
    ring.AlignAndRoll(pa, reference);
    gl.Begin(gl::TriangleStrip);
    for (int slice = 0; slice < 4; ++slice) {
      const double a0 = slice * theta / 8.0, a1 = (slice + 1) * theta / 8.0;
      for (int step = 0; step <= 17; ++step) {
        const int j = step % 17;
        const Vector3D radial = ring.points[j] * (d * 0.5);
        const double w = (1.0 + std::cos(j * CrossSection::Step)) / 2.0;
        const Vector3D base = q + radial - pa * e;
        IssueNormal(gl, ring.points[j]);
        IssueVertex(gl, base + pa * (d * w * std::tan(a0)));
        IssueNormal(gl, ring.points[j]);
        IssueVertex(gl, base + pa * (d * w * std::tan(a1)));
      }
    }
    gl.End();
  }
}

void CBaseGLView::DrawBall(Vector3D centre, double radius) {
  if (!gl_ || !Finite(centre) || !std::isfinite(radius) || radius <= 0.0) return;
  GlCalls& gl = *gl_;
  constexpr int kBands = 20, kSectors = 20;
  auto unit = [](double lat, double lon) {
    return Vector3D(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
  };
  for (int i = 0; i < kBands; ++i) {
    const double lat0 = Pi * i / kBands, lat1 = Pi * (i + 1) / kBands;
    gl.Begin(gl::QuadStrip);
    for (int k = 0; k <= kSectors; ++k) {
      const double lon = 2.0 * Pi * (k % kSectors) / kSectors;
      const Vector3D n0 = unit(lat0, lon), n1 = unit(lat1, lon);
      IssueNormal(gl, n0);
      IssueVertex(gl, centre + n0 * radius);
      IssueNormal(gl, n1);
      IssueVertex(gl, centre + n1 * radius);
    }
    gl.End();
  }
}

CBaseGLView::NormalRule CBaseGLView::NormalRuleFor(const std::string& text) {
  int major = 0, minor = 0;
  if (std::sscanf(text.c_str(), "%d.%d", &major, &minor) != 2) return NormalRule::Normalise;
  return (major > 1 || (major == 1 && minor >= 2)) ? NormalRule::Rescale : NormalRule::Normalise;
}

CBaseGLView::OrthoBox CBaseGLView::ProjectionBox(int width, int height) {
  if (height > width) {
    const double ratio = static_cast<float>(height) / static_cast<float>(width);
    return {-HalfExtent, HalfExtent, -HalfExtent * ratio, HalfExtent * ratio};
  }
  const double ratio = static_cast<float>(width) / static_cast<float>(height);
  return {-HalfExtent * ratio, HalfExtent * ratio, -HalfExtent, HalfExtent};
}

Vector3D CBaseGLView::ModelToGL(Vector3D p, Vector3D vertical) {
  if (vertical.x > 1e-5) return {p.z, p.x, p.y};
  if (vertical.z > 1e-5) return {p.y, p.z, p.x};
  return p;
}

void CBaseGLView::SetProjection(double zoom) {
  if (!gl_ || viewportWidth <= 0 || viewportHeight <= 0) return;
  GlCalls& gl = *gl_;
  const double ratio = pixelRatio > 0.0 ? pixelRatio : 1.0;
  gl.Viewport(0, 0, static_cast<int>(std::lround(viewportWidth * ratio)), static_cast<int>(std::lround(viewportHeight * ratio)));
  gl.MatrixMode(gl::Projection);
  gl.LoadIdentity();
  const OrthoBox box = ProjectionBox(viewportWidth, viewportHeight);
  // The model's cube is ViewUnits * zoom on edge about the centre; turned, its corners reach
  // sqrt(3) half edges from it in depth, so the depth range holds that much and no corner of the
  // model is cut away at any camera.
  const double depth = HalfExtent * zoom * std::sqrt(3.0) * 1.001;
  gl.Ortho(box.left, box.right, box.bottom, box.top, -depth, depth);
  gl.MatrixMode(gl::ModelView);
}

void CBaseGLView::InitGL(ColourRef background, double zoom) {
  if (!gl_) return;
  GlCalls& gl = *gl_;
  gl.Hint(gl::PolygonSmoothHint, gl::Nicest);
  gl.Disable(gl::LineSmooth);
  gl.ClearColour(Red(background) / 255.0f, Green(background) / 255.0f, Blue(background) / 255.0f, 1.0f);
  SetProjection(zoom);
  const float diffuse[4] = {0.6f, 0.6f, 0.6f, 1.0f};
  const float specular[4] = {0.4f, 0.4f, 0.4f, 0.8f};
  const float shininess[1] = {120.0f};
  gl.Material(gl::Front, gl::Diffuse, diffuse);
  gl.Material(gl::Front, gl::Specular, specular);
  gl.Material(gl::Front, gl::Shininess, shininess);
  gl.CullFace(gl::Back);
  gl.FrontFace(gl::Cw);
  gl.Enable(gl::CullFace);
  gl.Enable(NormalRuleFor(gl.VersionText()) == NormalRule::Rescale ? gl::RescaleNormal : gl::Normalize);
  gl.Enable(gl::Lighting);
  gl.Enable(gl::Light0);
  gl.ColorMaterial(gl::Front, gl::AmbientAndDiffuse);
  gl.Enable(gl::ColorMaterial);
  gl.Enable(gl::DepthTest);
  gl.Disable(gl::StencilTest);
}

void CBaseGLView::SetModelView(const Viewport& vp, const ViewOrientation& o, const ModelExtent& extent) {
  if (!gl_) return;
  GlCalls& gl = *gl_;
  const double zoom = vp.GetZoom();
  const Vector3D pan = vp.GetCentre();
  gl.MatrixMode(gl::ModelView);
  gl.LoadIdentity();
  gl.Translate(-zoom * pan.x, -zoom * pan.y, 0.0);
  gl.Rotate(o.GetElevation(), 1.0, 0.0, 0.0);
  gl.Rotate(o.GetRotation() - 90.0, 0.0, 1.0, 0.0);
  const double s = ModelScale(vp, extent);
  gl.Scale(s, s, s);
  const Vector3D c = ModelToGL(extent.GetCentre());
  gl.Translate(-c.x, -c.y, -c.z);
}

double CBaseGLView::ModelScale(const Viewport& vp, const ModelExtent& extent) {
  const double size = extent.GetSize() > 0.0 ? extent.GetSize() : 1.0;
  return static_cast<float>(vp.GetZoom() * ViewUnits / size);
}

double CBaseGLView::PixelsPerUnit(const Viewport& vp, const ModelExtent& extent) const {
  const int shorter = std::min(viewportWidth, viewportHeight);
  if (shorter <= 0) return 0.0;
  // The model view's scale, then the projection's shorter side.
  return ModelScale(vp, extent) * shorter / (2.0 * HalfExtent);
}

}  // namespace uilib
