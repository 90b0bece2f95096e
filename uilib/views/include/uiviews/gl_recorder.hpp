// GlCalls that records every call instead of drawing, for tests: the calls in order, the contents
// of each display list, and the primitives (vertices with the normal and colour in effect at each)
// that a stretch of calls draws, with called lists replayed in place and the matrices given by
// MultMatrix applied (between PushMatrix and PopMatrix; the camera's calls are not), and where the
// camera the calls set puts a point on the window.
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "uilib/geometry.hpp"
#include "uiviews/gl_calls.hpp"

namespace uilib {

class GlRecorder : public GlCalls {
 public:
  struct Call {
    std::string name;  // the GL function's name without "gl", e.g. "Vertex", "CallList"
    std::vector<double> args;
  };
  struct Primitive {
    unsigned mode = 0;
    std::vector<Vector3D> vertices;
    std::vector<Vector3D> normals;              // the normal in effect at each vertex
    std::vector<std::array<float, 4>> colours;  // the colour in effect at each vertex
    int normalCalls = 0;                        // Normal calls between Begin and End
  };

  explicit GlRecorder(std::string version = "2.1 Mesa") : version_(std::move(version)) {}

  // Calls made outside a list being compiled (a compiled list's calls go to the list).
  const std::vector<Call>& Log() const { return log_; }
  // A compiled list's calls; null for a list never compiled or deleted.
  const std::vector<Call>* List(unsigned list) const;
  // The primitives the calls draw, called lists replayed; a Begin without End is left out.
  std::vector<Primitive> Primitives(const std::vector<Call>& calls) const;
  std::vector<Primitive> Primitives() const { return Primitives(log_); }
  std::vector<Primitive> ListPrimitives(unsigned list) const;
  // Where a vertex lands through the camera that the log's calls (outside lists) leave in force:
  // the last Viewport, the projection and model-view matrices built by LoadIdentity, Ortho,
  // Translate, Rotate, Scale, MultMatrix, PushMatrix and PopMatrix. x and y are window pixels
  // from the top left corner of a window `windowHeight` pixels high, depth the normalised depth
  // (a point beyond -1 or 1 is cut away by the near or far plane).
  struct WindowPoint {
    double x = 0.0, y = 0.0, depth = 0.0;
  };
  WindowPoint WindowOf(Vector3D vertex, int windowHeight) const;
  // Names of the calls in order, for checking a sequence.
  static std::vector<std::string> Names(const std::vector<Call>& calls);
  // Capabilities switched on by the calls of the log (lists called from the log included).
  bool IsEnabled(unsigned cap) const { return enabled_.count(cap) != 0; }
  void Reset() { log_.clear(); lists_.clear(); enabled_.clear(); }
  void SetVersionText(std::string text) { version_ = std::move(text); }

  void Begin(unsigned mode) override { Add("Begin", {double(mode)}); }
  void End() override { Add("End", {}); }
  void Normal(double x, double y, double z) override { Add("Normal", {x, y, z}); }
  void Vertex(double x, double y, double z) override { Add("Vertex", {x, y, z}); }
  void Colour(float r, float g, float b, float a) override { Add("Colour", {r, g, b, a}); }
  void RasterPos(double x, double y, double z) override { Add("RasterPos", {x, y, z}); }
  void LineWidth(float width) override { Add("LineWidth", {width}); }
  void NewList(unsigned list, unsigned mode) override;
  void EndList() override;
  void CallList(unsigned list) override;
  void DeleteLists(unsigned list, int range) override;
  void Enable(unsigned cap) override;
  void Disable(unsigned cap) override;
  void BlendFunc(unsigned s, unsigned d) override { Add("BlendFunc", {double(s), double(d)}); }
  void DepthMask(bool write) override { Add("DepthMask", {write ? 1.0 : 0.0}); }
  void CullFace(unsigned face) override { Add("CullFace", {double(face)}); }
  void FrontFace(unsigned mode) override { Add("FrontFace", {double(mode)}); }
  void Hint(unsigned t, unsigned m) override { Add("Hint", {double(t), double(m)}); }
  void ColorMaterial(unsigned f, unsigned m) override { Add("ColorMaterial", {double(f), double(m)}); }
  void Material(unsigned face, unsigned name, const float* values) override;
  void ClearColour(float r, float g, float b, float a) override { Add("ClearColour", {r, g, b, a}); }
  void Clear(unsigned mask) override { Add("Clear", {double(mask)}); }
  void Flush() override { Add("Flush", {}); }
  std::string VersionText() override { return version_; }
  void Viewport(int x, int y, int w, int h) override { Add("Viewport", {double(x), double(y), double(w), double(h)}); }
  void MatrixMode(unsigned mode) override { Add("MatrixMode", {double(mode)}); }
  void LoadIdentity() override { Add("LoadIdentity", {}); }
  void Ortho(double l, double r, double b, double t, double n, double f) override { Add("Ortho", {l, r, b, t, n, f}); }
  void PushMatrix() override { Add("PushMatrix", {}); }
  void PopMatrix() override { Add("PopMatrix", {}); }
  void Translate(double x, double y, double z) override { Add("Translate", {x, y, z}); }
  void Rotate(double a, double x, double y, double z) override { Add("Rotate", {a, x, y, z}); }
  void Scale(double x, double y, double z) override { Add("Scale", {x, y, z}); }
  void MultMatrix(const double* m) override { Add("MultMatrix", std::vector<double>(m, m + 16)); }

 private:
  void Add(std::string name, std::vector<double> args);
  using Matrix = std::array<double, 16>;
  struct CollectState {
    long open = -1;  // the index of the primitive begun and not yet ended, -1 for none
    Vector3D normal{0.0, 0.0, 1.0};
    std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Matrix> matrices;  // the stack, the current matrix last
  };
  void Collect(const std::vector<Call>& calls, std::vector<Primitive>& out, CollectState& state, int depth) const;
  void ApplyState(const std::vector<Call>& calls, int depth);

  std::string version_;
  std::vector<Call> log_;
  std::map<unsigned, std::vector<Call>> lists_;
  std::set<unsigned> enabled_;
  bool compiling_ = false;
  unsigned compiled_ = 0;
  std::vector<Call> compiling_calls_;
};

}  // namespace uilib
