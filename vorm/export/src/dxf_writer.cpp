// The DXF text of a job: the template copied line by line with its three markers replaced by
// the next-handle value, the viewport of the current view and the ENTITIES section (pipes,
// label texts, support symbols, fitting codes, bend arcs).
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "uilib/geometry.hpp"
#include "uilib/view.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/unit_factor.hpp"
#include "vormrules/support_rules.hpp"
#include "vormexport/dxf.hpp"

namespace vormexport {

using uilib::Vector3D;
using vormdoc::TDoc;
using vormdoc::TPipe;
using vormdoc::TVormPoint;

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr int kLeastNextHandle = 500;

// Fixed-point with six decimals, independent of the process locale.
std::string Real(double v) {
  std::array<char, 64> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) return "0.000000";
  return std::string(buf.data(), r.ptr);
}

std::string Hex(int v) {
  std::array<char, 16> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, 16);
  return std::string(buf.data(), r.ptr);
}

Vector3D At(const TVormPoint& p) { return {p.x, p.y, p.z}; }

Vector3D OcsOf(Vector3D p, Vector3D n) {
  Vector3D ax, ay;
  ArbitraryAxis(n, ax, ay);
  return {uilib::Dot(ax, p), uilib::Dot(ay, p), uilib::Dot(n, p)};
}

double AngleDegrees(Vector3D a, Vector3D b) { return uilib::AngleBetween(a, b) * kDegrees; }

// The far end of the pipe seen from the point.
int FarEnd(const TPipe& pipe, int point) { return pipe.start == point ? pipe.end : pipe.start; }

// The first two pipe slots of the point that are in use, in slot order; false with fewer.
bool FirstTwoPipes(const TVormPoint& p, int& a, int& b, int* count = nullptr) {
  a = b = -1;
  int n = 0;
  for (int pipe : p.pipes) {
    if (pipe == -1) continue;
    if (n == 0) a = pipe;
    else if (n == 1) b = pipe;
    ++n;
  }
  if (count) *count = n;
  return n >= 2;
}

class EntityWriter {
 public:
  // `per_mm`: model length units per millimetre. Symbols and texts are sized in millimetres of
  // the model, so that they take the same size on the drawing whatever the job's length unit.
  EntityWriter(std::string& out, const TDoc& doc, const DxfViewFrame& frame, int& handle, double per_mm)
      : out_(out), doc_(doc), f_(frame), handle_(handle), per_mm_(per_mm) {}

  void Section(const TDXFOptions& o) {
    Put("0", "SECTION");
    Put("2", "ENTITIES");
    Pipes(o);
    LabelTexts(o);
    Supports(o);
    FittingCodes(o);
    Bends();
    Put("0", "ENDSEC");
  }

 private:
  void Put(const std::string& code, const std::string& value) {
    out_ += code;
    out_ += '\n';
    out_ += value;
    out_ += '\n';
  }
  void PutReal(const char* code, double v) { Put(code, Real(v)); }
  void PutPoint(int base, Vector3D p) {
    PutReal(std::to_string(base).c_str(), p.x);
    PutReal(std::to_string(base + 10).c_str(), p.y);
    PutReal(std::to_string(base + 20).c_str(), p.z);
  }
  void Start(const char* kind, const char* layer, const char* subclass) {
    Put("0", kind);
    Put("5", Hex(handle_++));
    Put("100", "AcDbEntity");
    Put("8", layer);
    Put("100", subclass);
  }

  // A size given in millimetres, in model units.
  double S(double mm) const { return mm * per_mm_; }
  // The text height: the view frame's in a millimetre model; in another unit the same rule on the
  // view's height in millimetres, brought back to the model's unit.
  std::string TextHeight() const {
    if (per_mm_ == 1.0) return std::to_string(f_.TextHeight);
    return Real(DxfTextHeight(f_.Height / per_mm_) * per_mm_);
  }

  // ---- entity records
  void Line(Vector3D a, Vector3D b, int layer, int thickness) {
    const std::string l = std::to_string(layer);
    Start("LINE", l.c_str(), "AcDbLine");
    Put("39", std::to_string(thickness));
    PutPoint(10, a);
    PutPoint(11, b);
  }
  void Symbol(Vector3D a, Vector3D b) { Line(a, b, 1, 3); }
  void Stroke(Vector3D a, Vector3D b) { Line(a, b, 2, 3); }
  void Circle(Vector3D centre, Vector3D n) {
    Start("CIRCLE", "2", "AcDbCircle");
    Put("39", "3");
    PutPoint(10, OcsOf(centre, n));
    Put("40", per_mm_ == 1.0 ? std::string("60") : Real(S(60)));
    PutPoint(210, n);
  }
  void Text(Vector3D insertion, double rotation, const std::string& text) {
    Start("TEXT", "0", "AcDbText");
    PutPoint(10, insertion);
    PutPoint(210, f_.Normal);
    Put("40", TextHeight());
    Put("1", text);
    PutReal("50", rotation);
    Put("100", "AcDbText");
  }
  void Solid(Vector3D p1, Vector3D p2, Vector3D p3) {
    Start("SOLID", "2", "AcDbTrace");
    PutPoint(10, p1);
    PutPoint(11, p2);
    PutPoint(12, p3);
    PutPoint(13, p3);
    PutPoint(210, f_.Normal);
  }
  void Arc(Vector3D centre, double r, Vector3D n, double start, double end) {
    Start("ARC", "1", "AcDbCircle");
    PutPoint(10, OcsOf(centre, n));
    PutReal("40", r);
    PutPoint(210, n);
    Put("100", "AcDbArc");
    PutReal("50", start);
    PutReal("51", end);
  }

  // ---- pipes and in-line symbols
  // The pipe's ends as drawn: short of each end by the length its bend takes up.
  bool DrawnEnds(const TPipe& pipe, Vector3D& a, Vector3D& b) const {
    TVormPoint s, e;
    if (!doc_.GetPoint(pipe.start, s) || !doc_.GetPoint(pipe.end, e)) return false;
    const Vector3D u = uilib::Normalised(At(e) - At(s));
    a = At(s) + doc_.GetBendLength(pipe.start) * u;
    b = At(e) - doc_.GetBendLength(pipe.end) * u;
    return true;
  }
  Vector3D Cross(Vector3D a, Vector3D b) const {
    const double theta = AngleDegrees(a - b, f_.Right);
    return theta <= 45.0 || theta >= 135.0 ? f_.Down : f_.Right;
  }
  void Reducer(Vector3D a, Vector3D b) {
    const Vector3D w = Cross(a, b);
    Symbol(a - S(100) * w, a + S(100) * w);
    Symbol(b - S(150) * w, b + S(150) * w);
    Symbol(a - S(100) * w, b - S(150) * w);
    Symbol(a + S(100) * w, b + S(150) * w);
  }
  void Valve(Vector3D a, Vector3D b) {
    const Vector3D w = Cross(a, b);
    Symbol(a - S(150) * w, a + S(150) * w);
    Symbol(b - S(150) * w, b + S(150) * w);
    Symbol(a - S(150) * w, b + S(150) * w);
    Symbol(a + S(150) * w, b - S(150) * w);
  }
  void Flange(Vector3D a, Vector3D b) {
    const Vector3D w = Cross(a, b);
    Symbol(a - S(150) * w, a + S(150) * w);
    Symbol(b - S(150) * w, b + S(150) * w);
    Symbol(a - S(150) * w, b - S(150) * w);
    Symbol(a + S(150) * w, b + S(150) * w);
  }
  void Special(Vector3D a, Vector3D b) {
    const Vector3D w = Cross(a, b);
    const Vector3D m1 = a + (b - a) * (1.0 / 3.0), m2 = a + (b - a) * (2.0 / 3.0);
    Symbol(a - S(150) * w, a + S(150) * w);
    Symbol(b - S(150) * w, b + S(150) * w);
    Symbol(a - S(150) * w, m1 + S(150) * w);
    Symbol(m1 + S(150) * w, m2 - S(150) * w);
    Symbol(b + S(150) * w, m2 - S(150) * w);
  }
  template <class Visit>
  void ForEachBranchPipe(Visit visit) const {
    for (int branch = 0; branch < doc_.GetBranchCount(); ++branch) {
      std::vector<TPipe> list;
      doc_.GetBranchPipeList(branch, list, true, true);
      for (const TPipe& pipe : list) visit(pipe);
    }
  }
  void Pipes(const TDXFOptions& o) {
    ForEachBranchPipe([&](const TPipe& pipe) {
      Vector3D a, b;
      DrawnEnds(pipe, a, b);
      if (pipe.reducer >= 0 && o.fittings) {
        Reducer(a, b);
      } else if (pipe.fitting >= 0 && o.fittings) {
        vormdoc::TFittingKey key;
        doc_.GetFittingKey(pipe.fitting, key);
        if (key.kind.str() == "V") Valve(a, b);
        else if (key.kind.str() == "F") Flange(a, b);
      } else if (pipe.special >= 0 && o.fittings) {
        Special(a, b);
      } else {
        Line(a, b, 1, 0);
      }
    });
  }

  // ---- bend arcs
  void Bends() {
    for (int i = 0; i < doc_.GetPointCount(); ++i) {
      TVormPoint p;
      if (!doc_.GetPoint(i, p)) continue;
      int first = -1, second = -1, count = 0;
      FirstTwoPipes(p, first, second, &count);
      TPipe p1, p2;
      if (count != 2 || !doc_.GetPipe(first, p1) || !doc_.GetPipe(second, p2)) continue;
      TVormPoint o1, o2;
      if (!doc_.GetPoint(FarEnd(p1, i), o1) || !doc_.GetPoint(FarEnd(p2, i), o2)) continue;
      Vector3D a1, b1, a2, b2;
      DrawnEnds(p1, a1, b1);
      DrawnEnds(p2, a2, b2);
      const Vector3D t1 = p1.start == i ? a1 : b1, t2 = p2.start == i ? a2 : b2;
      const Vector3D at = At(p);
      const Vector3D d1 = uilib::Normalised(at - At(o1)), d2 = uilib::Normalised(At(o2) - at);
      if (uilib::AngleBetween(d1, d2) <= 0.001) continue;
      const double r = doc_.GetBendRadius(p.bend.str(), p2);
      if (r < 0.00001) continue;
      const Vector3D c = uilib::BendCentre(d1, d2, at, r);
      const Vector3D nb = uilib::Normalised(uilib::Cross(d2, d1));
      Vector3D ax, ay;
      ArbitraryAxis(nb, ax, ay);
      auto angle = [&](Vector3D t) {
        const double a = AngleDegrees(ax, t - c);
        return uilib::Dot(ay, c) > uilib::Dot(ay, t) ? 360.0 - a : a;
      };
      Arc(c, r, nb, angle(t2), angle(t1));
    }
  }

  // ---- supports
  // Where a symbol or text of the point goes: the point, or the middle of its bend arc.
  Vector3D SymbolPosition(const TVormPoint& p, int index) const {
    if (!doc_.IsDirectionChange(index)) return At(p);
    TVormPoint q;
    int first = -1, second = -1;
    TPipe p1, p2;
    TVormPoint a, b;
    if (!doc_.GetPoint(index, q) || !FirstTwoPipes(q, first, second) || !doc_.GetPipe(first, p1) ||
        !doc_.GetPipe(second, p2) || !doc_.GetPoint(FarEnd(p1, index), a) || !doc_.GetPoint(FarEnd(p2, index), b))
      return At(p);
    const Vector3D at = At(q);
    const double theta = uilib::AngleBetween(uilib::Normalised(at - At(a)), uilib::Normalised(At(b) - at));
    const double r = doc_.GetBendRadius(q.bend.empty() ? std::string() : q.bend.str(), p2);
    Vector3D t1, t2, m;
    uilib::BendTangentPoints(r, theta / 2.0, At(a), At(b), at, t1, t2, m);
    return m;
  }
  // The horizontal perpendicular of a pipe direction about the job's vertical axis; for a riser,
  // which has none, the horizontal direction nearest the screen's right (or its down).
  Vector3D Across(Vector3D d) const {
    const Vector3D h = uilib::Cross(f_.Vertical, d);
    if (h.Length() > 1e-6) return h;
    const Vector3D& v = f_.Vertical;
    for (const Vector3D& s : {f_.Right, f_.Down}) {
      const Vector3D flat = s - uilib::Dot(s, v) * v;
      if (flat.Length() > 1e-6) return uilib::Normalised(flat);
    }
    return h;
  }
  void SupportPost(Vector3D q) {
    const Vector3D& down = f_.Down;
    const Vector3D& right = f_.Right;
    Stroke(q + S(10) * down, q + S(400) * down);
    Solid(OcsOf(q + S(10) * down, f_.Normal), OcsOf(q + S(110) * down + S(50) * right, f_.Normal),
          OcsOf(q + S(110) * down - S(50) * right, f_.Normal));
  }
  void AnchorCross(Vector3D p) {
    const Vector3D d = S(200) * f_.Down, r = S(200) * f_.Right;
    Stroke(p + d + r, p - d - r);
    Stroke(p - d + r, p + d - r);
  }
  void LineStop(Vector3D p, Vector3D d) {
    const Vector3D h = Across(d);
    Stroke(p + S(75) * d + S(300) * h, p + S(75) * d - S(300) * h);
    Stroke(p - S(75) * d + S(300) * h, p - S(75) * d - S(300) * h);
  }
  void GuideRails(Vector3D p, Vector3D d) {
    const Vector3D h = Across(d);
    Stroke(p + S(300) * d + S(100) * h, p - S(300) * d + S(100) * h);
    Stroke(p + S(300) * d - S(75) * h, p - S(300) * d - S(75) * h);
  }
  Vector3D Up(Vector3D p, double k) const { return p - S(k) * f_.Down; }
  void Spring(Vector3D p) {
    const Vector3D r = S(75) * f_.Right;
    Stroke(p, Up(p, 60));
    Stroke(Up(p, 60), Up(p, 90) - r);
    Stroke(Up(p, 90) - r, Up(p, 120) + r);
    Stroke(Up(p, 120) + r, Up(p, 150) - r);
    Stroke(Up(p, 150) - r, Up(p, 180) + r);
    Stroke(Up(p, 180) + r, Up(p, 210) - r);
    Stroke(Up(p, 210) - r, Up(p, 240) + r);
    Stroke(Up(p, 240) + r, Up(p, 270));
    Stroke(Up(p, 270), Up(p, 330));
  }
  void Constant(Vector3D p) {
    const Vector3D r = S(75) * f_.Right, c = S(25) * f_.Right;
    Stroke(p, Up(p, 200));
    Stroke(Up(p, 200) + r, Up(p, 200) - r);
    Stroke(Up(p, 200) + r, Up(p, 400) + r);
    Stroke(Up(p, 400) + r, Up(p, 400) - r);
    Stroke(Up(p, 400) - r, Up(p, 200) - r);
    Stroke(Up(p, 250) - c, Up(p, 250) + c);
    Stroke(Up(p, 250) - c, Up(p, 350) - c);
    Stroke(Up(p, 350) - c, Up(p, 350) + c);
  }
  // A definable support that is not drawn as another kind: a square about the point.
  void Cage(Vector3D q) {
    const Vector3D d = S(150) * f_.Down, r = S(150) * f_.Right;
    Stroke(q - d - r, q - d + r);
    Stroke(q - d + r, q + d + r);
    Stroke(q + d + r, q + d - r);
    Stroke(q + d - r, q - d - r);
  }
  void Hanger(Vector3D q, Vector3D d) {
    Stroke(q - S(60) * f_.Down, q - S(400) * f_.Down);
    Circle(q, d);
  }
  // Every support the views draw: the label's support by the kind it is drawn as, a nozzle as
  // the anchor it is, a hanger selection point as the hanger to come. On a riser the pipe's
  // direction is the riser's.
  void Supports(const TDXFOptions& o) {
    if (!o.supports) return;
    const std::string vertical = doc_.GetVerticalAxis().substr(0, 1);
    for (int i = 0; i < doc_.GetPointCount(); ++i) {
      vormdoc::TBranchEndLabel label;
      TVormPoint p;
      if (!doc_.GetLabel(doc_.FindLabelAtPoint(i), label) || !doc_.GetPoint(i, p)) continue;
      int pipe = -1;
      for (int k : p.pipes) {
        if (k == -1) continue;
        if (pipe == -1) pipe = k;
        if (!doc_.IsVerticalPipe(k)) {
          pipe = k;
          break;
        }
      }
      if (pipe == -1) continue;
      Vector3D d;
      doc_.GetPipeVector(pipe, d.x, d.y, d.z, true, label.point);
      const Vector3D q = SymbolPosition(p, label.point);
      vormdoc::CSupport s;
      if (label.support == -1 || !doc_.GetSupport(label.support, s)) {
        // A nozzle without a support of its own anchors the pipe end to its vessel.
        if (label.nozzle != -1) AnchorCross(q);
        else if (label.selection_point != -1) Hanger(q, d);
        continue;
      }
      using K = talv::SupportKind;
      switch (fittingdlgs::DrawnSupportKind(doc_, s, vertical)) {
        case K::Hanger: Hanger(q, d); break;
        case K::Support: SupportPost(q); break;
        case K::Anchor: AnchorCross(q); break;
        case K::LineStop: LineStop(q, d); break;
        case K::Spring: Spring(q); break;
        case K::Guide: GuideRails(q, d); break;
        case K::ConstantEffort: Constant(q); break;
        case K::Definable: Cage(q); break;
        case K::GuidedSupport:
          GuideRails(q, d);
          SupportPost(q);
          break;
        case K::StoppedSupport:
          LineStop(q, d);
          SupportPost(q);
          break;
        case K::DoubleGuide:
          GuideRails(q, d);
          GuideRails(q, Across(d));
          break;
        case K::TwinSpring: {
          const Vector3D h = S(150) * Across(d);
          Stroke(q + h, q - h);
          Spring(q + h);
          Spring(q - h);
          break;
        }
        case K::DoubleGuidedSupport:
          GuideRails(q, d);
          GuideRails(q, Across(d));
          SupportPost(q);
          break;
        case K::TranslationalAnchor:
          GuideRails(q, d);
          LineStop(q, d);
          SupportPost(q);
          break;
        default: break;  // "No support" and unknown types draw nothing
      }
    }
  }

  // ---- texts
  void TextAt(Vector3D x, const std::string& text) {
    Vector3D ax, ay;
    ArbitraryAxis(f_.Normal, ax, ay);
    const Vector3D y = x + S(150) * f_.Right;
    const double a = AngleDegrees(ax, f_.Right);
    const double rot = f_.Rotation;
    const bool turned = (rot > 0.0 && rot < 90.0) || (rot > -90.0 && rot < 0.0);
    Text({uilib::Dot(ax, y), uilib::Dot(ay, y), uilib::Dot(f_.Normal, y)}, turned ? 360.0 - a : a, text);
  }
  void LabelTexts(const TDXFOptions& o) {
    for (int i = 0; i < doc_.GetPointCount(); ++i) {
      vormdoc::TBranchEndLabel label;  // point -1, no name, no attachments
      TVormPoint p;                    // a free slot: the origin without pipes, bend or marker
      doc_.GetLabel(doc_.FindLabelAtPoint(i), label);
      doc_.GetPoint(i, p);
      const bool bend = !p.bend.empty() && o.bend_codes;
      const bool plain = label.support == -1 && label.point_force == -1 && label.nozzle == -1 && label.tee == -1;
      const bool shown = (label.support != -1 && o.support_labels) || (label.point_force != -1 && o.point_force_labels) ||
                         (label.nozzle != -1 && o.nozzle_labels) || (label.tee != -1 && o.tee_labels) || bend ||
                         (p.sif_marker != -1 && o.sifs) || (o.local_labels && !label.name.empty() && plain);
      if (!shown) continue;
      const Vector3D x = SymbolPosition(p, label.point);
      std::string text = label.name.str();
      if (bend) {
        vormdoc::CBend b;
        b.name.assign("");
        text = doc_.FindBend(p.bend.str(), b) ? b.name.str() : std::string();
      }
      TextAt(x, text);
    }
  }
  void FittingCodes(const TDXFOptions& o) {
    if (!o.fitting_codes) return;
    ForEachBranchPipe([&](const TPipe& pipe) {
      if (pipe.rigid == -1 && pipe.special == -1 && pipe.reducer == -1 && pipe.fitting == -1) return;
      TVormPoint start;
      doc_.GetPoint(pipe.start, start);
      std::string text;
      if (pipe.rigid != -1) {
        text = "RIGID";
      } else if (pipe.special != -1) {
        vormdoc::CSpecialData s;
        doc_.SpecialDataRecords().Get(pipe.special, s);
        text = s.drawing_code.str();
      } else if (pipe.reducer != -1) {
        text = "REDUCER";
      } else {
        vormdoc::TFittingKey key;
        doc_.GetFittingKey(pipe.fitting, key);
        text = key.code.str();
      }
      TextAt(At(start), text);
    });
  }

  std::string& out_;
  const TDoc& doc_;
  const DxfViewFrame& f_;
  int& handle_;
  double per_mm_;
};

void WriteViewport(std::string& out, const DxfViewFrame& f) {
  auto put = [&out](const char* code, const std::string& value) {
    out += code;
    out += '\n';
    out += value;
    out += '\n';
  };
  for (const char* code : {"12", "22", "13", "23"}) put(code, "0.0");
  for (const char* code : {"14", "24", "15", "25"}) put(code, "10.0");
  // A job without points gives no direction: the drawing is then seen from above.
  const bool none = f.Normal.Length() == 0.0;
  const Vector3D n = none ? Vector3D(0.0, 0.0, 1.0) : f.Normal;
  put("16", Real(n.x));
  put("26", Real(n.y));
  put("36", Real(n.z));
  put("17", Real(f.Target.x));
  put("27", Real(f.Target.y));
  put("37", Real(f.Target.z));
  put("40", Real(f.Height));
  put("41", "1.0");
  put("42", "100");
  put("43", "0.0");
  put("44", "0.0");
  put("50", "0.0");
  put("51", Real(f.Twist));
}

}  // namespace

void ArbitraryAxis(Vector3D n, Vector3D& ax, Vector3D& ay) {
  constexpr double kLimit = 1.0 / 64.0;
  ax = std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit ? uilib::Cross({0.0, 1.0, 0.0}, n)
                                                          : uilib::Cross({0.0, 0.0, 1.0}, n);
  uilib::NormaliseVector(ax);
  ay = uilib::Cross(n, ax);
  uilib::NormaliseVector(ay);
}

int DxfTextHeight(double h) { return static_cast<int>(h < 5000.0 ? h / 90.0 : h / 100.0); }

DxfViewFrame MeasureViewFrame(int width, int height, Vector3D vertical, double rotation) {
  DxfViewFrame f;
  f.Rotation = rotation;
  f.Vertical = vertical;
  const Vector3D origin = uilib::ScreenToWorld(0, 0);
  f.Down = uilib::Normalised(uilib::ScreenToWorld(0, 10) - origin);
  f.Right = uilib::Normalised(uilib::ScreenToWorld(10, 0) - origin);
  f.Normal = uilib::Cross(f.Down, f.Right);
  Vector3D ax, ay;
  ArbitraryAxis(f.Normal, ax, ay);
  f.Target = uilib::ScreenToWorld(width / 2, height / 2);
  const Vector3D left_edge = origin - uilib::ScreenToWorld(0, height);
  f.Height = uilib::Dot(left_edge, vertical);
  // Looking along the vertical axis the left edge has no vertical extent: the window's height
  // is then measured along the screen's down direction, so that the viewport and the texts keep
  // a height.
  if (std::fabs(uilib::Dot(f.Normal, vertical)) > 0.9999) f.Height = -uilib::Dot(left_edge, f.Down);
  f.TextHeight = DxfTextHeight(f.Height);
  const double a = AngleDegrees(ax, f.Right);
  f.Twist = rotation > 90.0 || rotation < -90.0 ? 360.0 - a : a;
  return f;
}

namespace {

// The job's length unit, in which the model's co-ordinates are.
std::string LengthUnit(const TDoc& doc) {
  vormdoc::TCurrentState st;
  doc.GetCurrentState(st);
  return st.units[vormdoc::kUnitProjectionLength].str();
}

// The $INSUNITS code of a length unit: 1 inches, 2 feet, 4 millimetres, 5 centimetres, 6 metres,
// 0 (no unit) for any other text.
int InsertionUnitsCode(const std::string& unit) {
  std::string u;
  for (char c : unit) u += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (u == "in") return 1;
  if (u == "ft") return 2;
  if (u == "mm") return 4;
  if (u == "cm") return 5;
  if (u == "m") return 6;
  return 0;
}

// The header variable $INSUNITS put before the end of the HEADER section, unless the template
// names it itself.
void NameDrawingUnit(std::string& out, int code) {
  const std::size_t header = out.find("\n2\nHEADER\n");
  if (header == std::string::npos) return;
  const std::size_t end = out.find("\n0\nENDSEC\n", header);
  if (end == std::string::npos || out.substr(header, end - header).find("\n9\n$INSUNITS\n") != std::string::npos)
    return;
  out.insert(end + 1, "9\n$INSUNITS\n70\n" + std::to_string(code) + "\n");
}

}  // namespace

std::string BuildDxfText(const std::string& template_text, const TDXFOptions& options, const TDoc& doc,
                         const DxfViewFrame& frame) {
  const std::string unit = LengthUnit(doc);
  const double per_mm = vormdoc::UnitFactor("mm", unit);
  int pipes = 0;
  for (int i = 0; i < doc.GetPipeCount(); ++i) {
    TPipe p;
    if (doc.GetPipe(i, p)) ++pipes;
  }
  int next = 3 * doc.GetBranchCount() + 4 * pipes;
  if (next < kLeastNextHandle) next += kLeastNextHandle;
  // Entities take their handles from 2 P on; the next-handle value is the one after the last
  // entity written (P when there is none), so objects added later cannot reuse a handle. The
  // value is known only after the entities, so its place is filled in at the end.
  int handle = 2 * next;
  std::string out;
  out.reserve(template_text.size() + 4096);
  std::vector<std::size_t> seed_at;
  std::istringstream in(template_text);
  std::string line;
  for (bool more = true; more;) {
    more = static_cast<bool>(std::getline(in, line));
    // After a final line end the last read yields an empty line, which is copied as such.
    if (!more && (template_text.empty() || template_text.back() != '\n')) break;
    if (!more) line.clear();
    if (line == "#VORM_VIEWPORT") {
      WriteViewport(out, frame);
    } else if (line == "#VORM_ENTITIES") {
      EntityWriter(out, doc, frame, handle, per_mm).Section(options);
    } else if (line == "#VORM_NEXTHANDLE") {
      seed_at.push_back(out.size());
    } else if (line.empty() || line[0] != '#') {  // other lines beginning with "#" are dropped
      out += line;
      out += '\n';
    }
  }
  const std::string seed = Hex(handle == 2 * next ? next : handle) + "\n";
  for (auto it = seed_at.rbegin(); it != seed_at.rend(); ++it) out.insert(*it, seed);
  NameDrawingUnit(out, InsertionUnitsCode(unit));
  return out;
}

}  // namespace vormexport
