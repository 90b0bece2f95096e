#include "uiviews/gl_recorder.hpp"

#include <algorithm>
#include <cmath>

namespace uilib {

namespace {
// Lists calling lists are followed this deep (GL's own nesting limit is 64).
constexpr int kMaxNesting = 64;
}  // namespace

void GlRecorder::Add(std::string name, std::vector<double> args) {
  Call call{std::move(name), std::move(args)};
  if (compiling_) {
    compiling_calls_.push_back(std::move(call));
    return;
  }
  if (call.name == "Enable") enabled_.insert(static_cast<unsigned>(call.args[0]));
  if (call.name == "Disable") enabled_.erase(static_cast<unsigned>(call.args[0]));
  log_.push_back(std::move(call));
}

void GlRecorder::NewList(unsigned list, unsigned mode) {
  Add("NewList", {double(list), double(mode)});
  compiling_ = true;
  compiled_ = list;
  compiling_calls_.clear();
}

void GlRecorder::EndList() {
  if (!compiling_) return;
  compiling_ = false;
  lists_[compiled_] = std::move(compiling_calls_);
  compiling_calls_.clear();
  Add("EndList", {double(compiled_)});
}

void GlRecorder::CallList(unsigned list) {
  const bool direct = !compiling_;
  Add("CallList", {double(list)});
  if (direct) {
    if (const auto* calls = List(list)) ApplyState(*calls, 0);
  }
}

void GlRecorder::ApplyState(const std::vector<Call>& calls, int depth) {
  if (depth > kMaxNesting) return;
  for (const Call& c : calls) {
    if (c.name == "Enable") enabled_.insert(static_cast<unsigned>(c.args[0]));
    if (c.name == "Disable") enabled_.erase(static_cast<unsigned>(c.args[0]));
    if (c.name == "CallList") {
      if (const auto* inner = List(static_cast<unsigned>(c.args[0]))) ApplyState(*inner, depth + 1);
    }
  }
}

void GlRecorder::DeleteLists(unsigned list, int range) {
  Add("DeleteLists", {double(list), double(range)});
  for (int i = 0; i < range; ++i) lists_.erase(list + static_cast<unsigned>(i));
}

void GlRecorder::Enable(unsigned cap) { Add("Enable", {double(cap)}); }
void GlRecorder::Disable(unsigned cap) { Add("Disable", {double(cap)}); }

void GlRecorder::Material(unsigned face, unsigned name, const float* v) {
  std::vector<double> args{double(face), double(name)};
  const int count = name == gl::Shininess ? 1 : 4;
  for (int i = 0; i < count; ++i) args.push_back(v[i]);
  Add("Material", std::move(args));
}

const std::vector<GlRecorder::Call>* GlRecorder::List(unsigned list) const {
  const auto it = lists_.find(list);
  return it == lists_.end() ? nullptr : &it->second;
}

namespace {

// m times (x, y, z, w), m column by column.
Vector3D Apply(const std::array<double, 16>& m, Vector3D v, double w) {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * w};
}

std::array<double, 16> Product(const std::array<double, 16>& a, const std::vector<double>& b) {
  std::array<double, 16> out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) out[4 * c + r] += a[4 * k + r] * b[static_cast<std::size_t>(4 * c + k)];
  return out;
}

}  // namespace

void GlRecorder::Collect(const std::vector<Call>& calls, std::vector<Primitive>& out, CollectState& state,
                         int depth) const {
  if (depth > kMaxNesting) return;
  for (const Call& c : calls) {
    Primitive* p = state.open >= 0 ? &out[static_cast<std::size_t>(state.open)] : nullptr;
    const Matrix& m = state.matrices.back();
    if (c.name == "Begin") {
      out.push_back(Primitive{});
      state.open = static_cast<long>(out.size()) - 1;
      out.back().mode = static_cast<unsigned>(c.args[0]);
    } else if (c.name == "End") {
      state.open = -1;
    } else if (c.name == "Normal") {
      state.normal = Apply(m, Vector3D(c.args[0], c.args[1], c.args[2]), 0.0);
      if (p) ++p->normalCalls;
    } else if (c.name == "Colour") {
      state.colour = {float(c.args[0]), float(c.args[1]), float(c.args[2]), float(c.args[3])};
    } else if (c.name == "Vertex") {
      if (p) {
        p->vertices.push_back(Apply(m, Vector3D(c.args[0], c.args[1], c.args[2]), 1.0));
        p->normals.push_back(state.normal);
        p->colours.push_back(state.colour);
      }
    } else if (c.name == "PushMatrix") {
      state.matrices.push_back(m);
    } else if (c.name == "PopMatrix") {
      if (state.matrices.size() > 1) state.matrices.pop_back();
    } else if (c.name == "MultMatrix" && c.args.size() == 16) {
      state.matrices.back() = Product(m, c.args);
    } else if (c.name == "CallList") {
      if (const auto* inner = List(static_cast<unsigned>(c.args[0]))) Collect(*inner, out, state, depth + 1);
    }
  }
}

GlRecorder::WindowPoint GlRecorder::WindowOf(Vector3D vertex, int windowHeight) const {
  const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<Matrix> modelView{identity}, projection{identity};
  std::vector<Matrix>* stack = &modelView;
  double viewport[4] = {0, 0, 0, 0};
  const auto times = [&](const std::vector<double>& m) { stack->back() = Product(stack->back(), m); };
  for (const Call& c : log_) {
    const std::vector<double>& a = c.args;
    if (c.name == "MatrixMode") {
      stack = a[0] == gl::Projection ? &projection : &modelView;
    } else if (c.name == "Viewport") {
      std::copy(a.begin(), a.begin() + 4, viewport);
    } else if (c.name == "LoadIdentity") {
      stack->back() = identity;
    } else if (c.name == "PushMatrix") {
      stack->push_back(stack->back());
    } else if (c.name == "PopMatrix") {
      if (stack->size() > 1) stack->pop_back();
    } else if (c.name == "MultMatrix" && a.size() == 16) {
      times(a);
    } else if (c.name == "Translate") {
      times({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, a[0], a[1], a[2], 1});
    } else if (c.name == "Scale") {
      times({a[0], 0, 0, 0, 0, a[1], 0, 0, 0, 0, a[2], 0, 0, 0, 0, 1});
    } else if (c.name == "Rotate") {
      // The rotation by a[0] degrees about the axis (a[1], a[2], a[3]) made a unit vector.
      const double length = std::sqrt(a[1] * a[1] + a[2] * a[2] + a[3] * a[3]);
      if (length == 0.0) continue;
      const double x = a[1] / length, y = a[2] / length, z = a[3] / length;
      const double angle = a[0] * 3.14159265358979323846 / 180.0, co = std::cos(angle), si = std::sin(angle), t = 1 - co;
      times({t * x * x + co, t * x * y + si * z, t * x * z - si * y, 0, t * x * y - si * z, t * y * y + co,
             t * y * z + si * x, 0, t * x * z + si * y, t * y * z - si * x, t * z * z + co, 0, 0, 0, 0, 1});
    } else if (c.name == "Ortho") {
      const double l = a[0], r = a[1], b = a[2], top = a[3], n = a[4], f = a[5];
      times({2 / (r - l), 0, 0, 0, 0, 2 / (top - b), 0, 0, 0, 0, -2 / (f - n), 0, -(r + l) / (r - l),
             -(top + b) / (top - b), -(f + n) / (f - n), 1});
    }
  }
  // Clip coordinates; an orthographic projection leaves w at 1, a perspective one does not.
  const Matrix& m = modelView.back();
  const Matrix& p = projection.back();
  const Vector3D eye = Apply(m, vertex, 1.0);
  const double eyeW = m[3] * vertex.x + m[7] * vertex.y + m[11] * vertex.z + m[15];
  const Vector3D clip = Apply(p, eye, eyeW);
  const double w = p[3] * eye.x + p[7] * eye.y + p[11] * eye.z + p[15] * eyeW;
  const double nx = clip.x / w, ny = clip.y / w, nz = clip.z / w;
  WindowPoint out;
  out.x = viewport[0] + (nx + 1.0) / 2.0 * viewport[2];
  out.y = windowHeight - (viewport[1] + (ny + 1.0) / 2.0 * viewport[3]);
  out.depth = nz;
  return out;
}

std::vector<GlRecorder::Primitive> GlRecorder::Primitives(const std::vector<Call>& calls) const {
  std::vector<Primitive> out;
  CollectState state;
  state.matrices.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  Collect(calls, out, state, 0);
  if (state.open >= 0) out.pop_back();  // never ended
  return out;
}

std::vector<GlRecorder::Primitive> GlRecorder::ListPrimitives(unsigned list) const {
  const auto* calls = List(list);
  return calls ? Primitives(*calls) : std::vector<Primitive>{};
}

std::vector<std::string> GlRecorder::Names(const std::vector<Call>& calls) {
  std::vector<std::string> names;
  names.reserve(calls.size());
  for (const Call& c : calls) names.push_back(c.name);
  return names;
}

}  // namespace uilib
