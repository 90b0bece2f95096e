#include "uiviews/gl_recorder.hpp"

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

// `open` is the index of the primitive begun and not yet ended, -1 for none.
void GlRecorder::Collect(const std::vector<Call>& calls, std::vector<Primitive>& out, long& open,
                         Vector3D& normal, std::array<float, 4>& colour, int depth) const {
  if (depth > kMaxNesting) return;
  for (const Call& c : calls) {
    Primitive* p = open >= 0 ? &out[static_cast<std::size_t>(open)] : nullptr;
    if (c.name == "Begin") {
      out.push_back(Primitive{});
      open = static_cast<long>(out.size()) - 1;
      out.back().mode = static_cast<unsigned>(c.args[0]);
    } else if (c.name == "End") {
      open = -1;
    } else if (c.name == "Normal") {
      normal = Vector3D(c.args[0], c.args[1], c.args[2]);
      if (p) ++p->normalCalls;
    } else if (c.name == "Colour") {
      colour = {float(c.args[0]), float(c.args[1]), float(c.args[2]), float(c.args[3])};
    } else if (c.name == "Vertex") {
      if (p) {
        p->vertices.emplace_back(c.args[0], c.args[1], c.args[2]);
        p->normals.push_back(normal);
        p->colours.push_back(colour);
      }
    } else if (c.name == "CallList") {
      if (const auto* inner = List(static_cast<unsigned>(c.args[0]))) Collect(*inner, out, open, normal, colour, depth + 1);
    }
  }
}

std::vector<GlRecorder::Primitive> GlRecorder::Primitives(const std::vector<Call>& calls) const {
  std::vector<Primitive> out;
  long open = -1;
  Vector3D normal(0.0, 0.0, 1.0);
  std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
  Collect(calls, out, open, normal, colour, 0);
  if (open >= 0) out.pop_back();  // never ended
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
