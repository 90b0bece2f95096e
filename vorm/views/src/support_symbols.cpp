#include "vormviews/support_symbols.hpp"

#include <cmath>

#include "talv/kinds.hpp"

namespace vormviews {

using uilib::Cross;
using uilib::Dot;
using uilib::Normalised;
using uilib::Vector3D;
namespace gl = uilib::gl;

namespace {

constexpr int kRigidColour = 16;
constexpr int kSupportColour = 20;
constexpr int kHighlightColour = 13;

bool Usable(Vector3D v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.Length() > 0.0;
}

}  // namespace

SupportSymbols::SupportSymbols(uilib::CBaseGLView& view, std::function<uilib::ColourRef(int)> colourOf, Vector3D up)
    : view_(view), colourOf_(std::move(colourOf)), up_(Normalised(up)) {}

Vector3D SupportSymbols::H1() const { return uilib::PerpendicularXY(up_.x, up_.y); }
Vector3D SupportSymbols::H2() const { return Normalised(Cross(H1(), up_)); }

void SupportSymbols::SetColourIndex(int index) {
  if (colourOf_) view_.SetColour(colourOf_(view_.currentItem ? kHighlightColour : index));
}

void SupportSymbols::DrawGathered(uilib::CBaseGLView& view, const std::vector<Line3D>& lines) {
  uilib::GlCalls* g = view.Gl();
  if (!g || lines.empty()) return;
  g->Disable(gl::Lighting);
  g->Begin(gl::Lines);
  for (const Line3D& l : lines) {
    view.SetTranslucent(l.translucent);
    view.SetColour(l.colour);
    g->Vertex(l.a.x, l.a.y, l.a.z);
    g->Vertex(l.b.x, l.b.y, l.b.z);
  }
  g->End();
  g->Enable(gl::Lighting);
}

void SupportSymbols::Line(Vector3D a, Vector3D b) {
  if (gather) {
    gather->push_back({a, b, view_.CurrentColour(), view_.CurrentAlpha() != 1.0f});
    return;
  }
  uilib::GlCalls* g = view_.Gl();
  if (!g) return;
  g->Disable(gl::Lighting);
  g->Begin(gl::Lines);
  g->Vertex(a.x, a.y, a.z);
  g->Vertex(b.x, b.y, b.z);
  g->End();
  g->Enable(gl::Lighting);
}

void SupportSymbols::DrawArrow(double a, Vector3D q, Vector3D v, bool reversed) {
  if (!Usable(v) || !std::isfinite(a) || a <= 0.0) return;
  v = Normalised(v);
  if (!reversed) {
    Line(q, q + v * (2.0 * a));
    view_.DrawTube(q + v * (2.0 * a), q + v * (3.0 * a), 0.6 * a, 0.0, true);
  } else {
    Line(q + v * (3.0 * a), q + v * a);
    view_.DrawTube(q + v * a, q, 0.6 * a, 0.0, true);
  }
}

void SupportSymbols::DrawBlock(Vector3D a, Vector3D b, double w) { view_.DrawBlock(a, b, w, up_); }

void SupportSymbols::DrawSpring(double d, Vector3D t, Vector3D v) {
  uilib::GlCalls* g = view_.Gl();
  if (!g || !Usable(v) || !std::isfinite(d)) return;
  v = Normalised(v);
  const double r = 0.24 * d;
  const double s = 2.6 * d / 80.0;
  const Vector3D k1 = uilib::PerpendicularXY(v.x, v.y);
  const Vector3D k2 = Normalised(Cross(v, k1));
  // The lead, five turns of 16 points, the top.
  Vector3D points[84];
  int n = 0;
  points[n++] = t;
  points[n++] = t + v * (40.0 * s);
  for (int i = 0; i < 80; ++i) {
    const double phi = i * uilib::Pi / 8.0;
    points[n++] = t + (k1 * std::cos(phi) + k2 * std::sin(phi)) * r + v * ((40.0 + i) * s);
  }
  points[n++] = t + v * (120.0 * s);
  points[n++] = t + v * (160.0 * s);
  if (gather) {
    for (int i = 1; i < n; ++i) Line(points[i - 1], points[i]);
    return;
  }
  g->Disable(gl::Lighting);
  g->Begin(gl::LineStrip);
  for (int i = 0; i < n; ++i) g->Vertex(points[i].x, points[i].y, points[i].z);
  g->End();
  g->Enable(gl::Lighting);
}

void SupportSymbols::SupportArrow(Vector3D p, double d) { DrawArrow(d, p - up_ * (0.5 * d), up_ * -1.0, true); }

void SupportSymbols::Guide(Vector3D p, double d, Vector3D s) {
  const Vector3D hp = Normalised(Cross(s, up_));
  DrawArrow(d, p - hp * (0.5 * d), hp * -1.0, true);
  DrawArrow(d, p + hp * (0.5 * d), hp, true);
}

void SupportSymbols::DoubleGuide(Vector3D p, double d) {
  for (const Vector3D& h : {H1(), H2()}) {
    DrawArrow(d, p - h * (0.5 * d), h * -1.0, true);
    DrawArrow(d, p + h * (0.5 * d), h, true);
  }
}

void SupportSymbols::LineStop(Vector3D p, double d, Vector3D s) {
  const Vector3D f = p - up_ * (2.5 * d);
  Line(p - up_ * (0.5 * d), f);
  DrawArrow(d, f, s * -1.0, true);
  DrawArrow(d, f, s, true);
}

void SupportSymbols::ConstantEffort(Vector3D p, double d) {
  const Vector3D t = p + up_ * (0.5 * d);
  DrawArrow(d, t, up_, false);
  SetColourIndex(kRigidColour);
  view_.DrawTube(t + up_ * (0.4 * d), t + up_ * (1.6 * d), 0.6 * d, 0.6 * d, true);
  SetColourIndex(kSupportColour);
}

void SupportSymbols::TwinSpring(Vector3D p, double d, Vector3D s) {
  const Vector3D ht =
      std::fabs(Dot(Normalised(s), up_)) > 0.99999 ? Vector3D(1.0, 0.0, 0.0) : Normalised(Cross(up_, s));
  DrawSpring(d, p + ht * d, up_);
  DrawSpring(d, p - ht * d, up_);
  Line(p + ht * d, p - ht * d);
}

void SupportSymbols::DrawSupport(int type, Vector3D p, double d, Vector3D s) {
  if (!std::isfinite(d) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  s = Normalised(s);
  switch (talv::support_kind(type)) {
    case talv::SupportKind::Hanger:  // clamp and rod
      view_.DrawTube(p + s * (0.2 * d), p - s * (0.2 * d), 1.1 * d, 1.1 * d, true);
      view_.DrawTube(p, p + up_ * (3.0 * d), 0.1 * d, 0.1 * d, true);
      break;
    case talv::SupportKind::Support:
      SupportArrow(p, d);
      break;
    case talv::SupportKind::Anchor:
      DrawBlock(p + s * (0.1 * d), p - s * (0.1 * d), 2.0 * d);
      break;
    case talv::SupportKind::LineStop:
      LineStop(p, d, s);
      break;
    case talv::SupportKind::Spring:
      DrawSpring(d, p + up_ * (0.5 * d), up_);
      break;
    case talv::SupportKind::Guide:
      Guide(p, d, s);
      break;
    case talv::SupportKind::ConstantEffort:
      ConstantEffort(p, d);
      break;
    case talv::SupportKind::GuidedSupport:
      Guide(p, d, s);
      SupportArrow(p, d);
      break;
    case talv::SupportKind::StoppedSupport:
      LineStop(p, d, s);
      SupportArrow(p, d);
      break;
    case talv::SupportKind::DoubleGuide:
      DoubleGuide(p, d);
      break;
    case talv::SupportKind::TwinSpring:
      TwinSpring(p, d, s);
      break;
    case talv::SupportKind::DoubleGuidedSupport:
      DoubleGuide(p, d);
      DrawArrow(d, p - H1() * (1.5 * d), up_ * -1.0, true);
      DrawArrow(d, p + H1() * (1.5 * d), up_ * -1.0, true);
      break;
    case talv::SupportKind::TranslationalAnchor:  // a disc
      view_.DrawTube(p + s * (0.1 * d), p - s * (0.1 * d), 2.0 * d, 2.0 * d, true);
      break;
    case talv::SupportKind::Definable:
      Cage(p, 0.7 * d);
      break;
    default:  // "No support" and none
      break;
  }
}

void SupportSymbols::Cage(Vector3D p, double h) {
  for (const auto& [a, b] : uilib::CBaseGLView::CubeEdges(p, h, H1(), H2(), up_)) Line(a, b);
}

void SupportSymbols::DrawSelectionPoint(Vector3D p, double d) {
  if (!std::isfinite(d) || d <= 0.0) return;
  Line(p, p + up_ * (3.0 * d));
  view_.DrawTube(p + up_ * (2.7 * d), p + up_ * (3.3 * d), 0.6 * d, 0.6 * d, true);
}

void SupportSymbols::DrawNozzle(Vector3D p, Vector3D n, double diameter) {
  if (!Usable(n)) return;
  n = Normalised(n);
  view_.DrawTube(p + n * (0.1 * diameter), p - n * (0.1 * diameter), 2.0 * diameter, 2.0 * diameter, true);
}

}  // namespace vormviews
