#include "shapes.hpp"

#include <cmath>
#include <cstdio>
#include <map>

#include "centre_line_view.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "results/results.hpp"

namespace oxel {

using uilib::Vector3D;

namespace {

// The translations of a pipe end for a loadcase or a mode; zero where the job holds none.
Vector3D EndDisplacement(const oxfw::CShapesParams& params, bool mode, int index, int point, int pipe) {
  int branch = -1, position = 0, number = 0, type = 0;
  bool atStart = false;
  std::string label, end;
  oxfw::Data::GetLocationDescription(point, pipe, branch, position, number, atStart, type, label, end);
  if (branch < 0) return {};
  double d[6] = {0, 0, 0, 0, 0, 0};
  if (mode) {
    if (!params.modeShapes || !params.modeShapes->GetModeDeflections(index, branch, position, atStart, d)) return {};
  } else {
    oxfw::Data::Job.GetDeflections(branch, position, atStart, index, d);
  }
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(d[k]) || results::IsUndefined(d[k])) return {};
  return {d[0], d[1], d[2]};
}

// Every pipe's segments displaced by its end displacements times `factor`.
void AddPipes(const oxfw::CShapesParams& params, bool mode, int index, double factor, ShapeRecord& r) {
  auto& gfx = oxfw::GetGfxInterface();
  const int pipes = gfx.GetPipeCount();
  for (int i = 0; i < pipes; ++i) {
    results::ResultPipe pipe;
    if (!gfx.GetPipe(i, pipe)) continue;
    Vector3D a, b;
    try {
      a = gfx.GetPointCoordinates(pipe.point1);
      b = gfx.GetPointCoordinates(pipe.point2);
    } catch (const uilib::Base_Gfx::InvalidIndex&) {
      continue;
    }
    const Vector3D d1 = factor * EndDisplacement(params, mode, index, pipe.point1, i);
    const Vector3D d2 = factor * EndDisplacement(params, mode, index, pipe.point2, i);
    results::BendArcRecord arc;
    if ((pipe.type == 2 || pipe.type == 6) && pipe.arc >= 0 && gfx.GetBend(pipe.arc, arc)) {
      const std::vector<Vector3D> points = BendArcPoints(arc.centre, arc.a, arc.b, arc.radius);
      for (std::size_t k = 1; k < points.size(); ++k) {
        r.starts.push_back(points[k - 1] + d1 + (d2 - d1) * ((k - 1) / 9.0));
        r.ends.push_back(points[k] + d1 + (d2 - d1) * (k / 9.0));
        r.startPoints.push_back(-1);
        r.endPoints.push_back(-2);
      }
      continue;
    }
    r.starts.push_back(a + d1);
    r.ends.push_back(b + d2);
    r.startPoints.push_back(pipe.point1);
    r.endPoints.push_back(pipe.point2);
  }
}

std::string ShapeName(const oxfw::CShapesParams& params, bool mode, int index) {
  if (mode) return ModeShapeName(index, params.modeShapes ? params.modeShapes->GetFrequency(index) : 0.0);
  const auto& cases = oxfw::Data::Loadcases;
  return index >= 0 && index < static_cast<int>(cases.size()) ? cases[static_cast<std::size_t>(index)].name : "";
}

}  // namespace

unsigned StillShapeColour(int n) {
  static const unsigned colours[4] = {0x00FF33, 0xFF00FF, 0x888800, 0x0088FF};
  return colours[((n % 4) + 4) % 4];
}

std::string ModeShapeName(int mode, double frequency) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", frequency);
  return "Mode " + std::to_string(mode + 1) + ": " + buf + " Hz";
}

std::vector<ShapeRecord> BuildStillShapes(const oxfw::CShapesParams& params) {
  std::vector<ShapeRecord> shapes;
  if (!params.display || params.animate) return shapes;
  int n = 0;
  auto add = [&](bool mode, int index) {
    ShapeRecord r;
    r.name = ShapeName(params, mode, index);
    r.colour = StillShapeColour(n++);
    AddPipes(params, mode, index, mode ? params.modesScale : params.staticsScale, r);
    shapes.push_back(std::move(r));
  };
  for (std::size_t c = 0; c < params.loadcaseShown.size(); ++c)
    if (params.loadcaseShown[c]) add(false, static_cast<int>(c));
  for (std::size_t m = 0; m < params.modeShown.size(); ++m)
    if (params.modeShown[m]) add(true, static_cast<int>(m));
  return shapes;
}

std::vector<ShapeRecord> BuildAnimation(const oxfw::CShapesParams& params) {
  std::vector<ShapeRecord> frames;
  bool mode = false;
  int index = -1;
  if (!params.display || !params.animate || !params.AnimatedShape(mode, index)) return frames;
  const double scale = mode ? params.modesScale : params.staticsScale;
  const int count = oxfw::CShapesParams::FrameCount(mode);
  for (int k = 0; k < count; ++k) {
    ShapeRecord r;
    r.name = ShapeName(params, mode, index);
    r.colour = kAnimationColour;
    AddPipes(params, mode, index, scale * oxfw::CShapesParams::FrameFactor(k), r);
    frames.push_back(std::move(r));
  }
  return frames;
}

int FrameStepper::Step(int frames) {
  if (frames <= 1) return index_ = 0;
  if (rising_) {
    if (++index_ >= frames - 1) {
      index_ = frames - 1;
      rising_ = false;
    }
  } else if (--index_ <= 0) {
    index_ = 0;
    rising_ = true;
  }
  return index_;
}

}  // namespace oxel
