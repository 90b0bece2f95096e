// The DXF text of small jobs, read back by group code: the arbitrary axis, bend arcs, support
// symbols, the view frame, the text heights and the template's markers and handles.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export_fixture.hpp"
#include "talvtest/temp_dir.hpp"
#include "vormexport/dxf.hpp"

namespace {

using exporttest::AllOptions;
using exporttest::Job;
using exporttest::SetCamera;
using uilib::Vector3D;

const std::string kMiniTemplate = "0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n#VORM_NEXTHANDLE\n0\nENDSEC\n#VORM_ENTITIES\n0\nEOF\n";

struct Entity {
  std::string kind;
  std::multimap<int, std::string> groups;
  double Real(int code) const { return std::stod(groups.find(code)->second); }
  std::string Text(int code) const { return groups.find(code)->second; }
  Vector3D Point(int code) const { return {Real(code), Real(code + 10), Real(code + 20)}; }
};

// The entities of the ENTITIES sections, in order.
std::vector<Entity> Entities(const std::string& text) {
  const std::vector<std::string> l = talvtest::lines_of(text);
  std::vector<Entity> out;
  bool inside = false;
  for (std::size_t i = 0; i + 1 < l.size(); i += 2) {
    const int code = std::stoi(l[i]);
    const std::string& v = l[i + 1];
    if (code == 2 && v == "ENTITIES") inside = true;
    if (!inside) continue;
    if (code == 0 && v == "ENDSEC") {
      inside = false;
    } else if (code == 0) {
      out.push_back({v, {}});
    } else if (!out.empty()) {
      out.back().groups.emplace(code, v);
    }
  }
  return out;
}

std::vector<Entity> OfKind(const std::vector<Entity>& all, const std::string& kind) {
  std::vector<Entity> out;
  for (const Entity& e : all)
    if (e.kind == kind) out.push_back(e);
  return out;
}

void ExpectNear(Vector3D a, Vector3D b, double tol = 1e-5) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Model co-ordinates of a point given in the OCS of n.
Vector3D FromOcs(Vector3D p, Vector3D n) {
  Vector3D ax, ay;
  vormexport::ArbitraryAxis(n, ax, ay);
  return p.x * ax + p.y * ay + p.z * n;
}

class DxfGeometry : public ::testing::Test {
 protected:
  void TearDown() override { uilib::ResetCamera(); }
  std::string Export(const Job& job, const vormexport::TDXFOptions& o, const std::string& tmpl = kMiniTemplate) {
    const auto view = SetCamera(job.doc);
    const vormexport::DxfViewFrame f = vormexport::MeasureViewFrame(view.width, view.height, {0, 1, 0}, 45.0);
    return vormexport::BuildDxfText(tmpl, o, job.doc, f);
  }
};

TEST(ArbitraryAxis, FollowsTheDxfReference) {
  struct Case {
    Vector3D n, ax, ay;
  } cases[] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  for (const Case& c : cases) {
    Vector3D ax, ay;
    vormexport::ArbitraryAxis(c.n, ax, ay);
    ExpectNear(ax, c.ax);
    ExpectNear(ay, c.ay);
  }
}

TEST(DxfTextHeight, NinetiethBelow5000HundredthFromThere) {
  const std::pair<double, int> cases[] = {{4500, 50}, {5000, 50}, {9000, 90}, {89, 0}};
  for (auto [h, expected] : cases) EXPECT_EQ(vormexport::DxfTextHeight(h), expected) << h;
}

TEST_F(DxfGeometry, BendCentresOfNinetyAndSixtyDegrees) {
  // Centre = P + R / cos(theta / 2) unit(d2 - d1): 90 degrees (-100, 100, 0), 60 degrees
  // (-R tan 30, R, 0) = (-57.735027, 100, 0).
  struct Case {
    Vector3D far_end, centre;
  } cases[] = {{{0, 1000, 0}, {-100, 100, 0}}, {{500, 866.0254037844386, 0}, {-57.735027, 100, 0}}};
  for (const Case& c : cases) {
    Job j;
    j.Bend("R100", 100.0);
    const int a = j.Point(-1000, 0, 0), p = j.Point(0, 0, 0, "R100"), b = j.Point(c.far_end.x, c.far_end.y, c.far_end.z);
    j.Run({a, p, b});
    const auto arcs = OfKind(Entities(Export(j, {})), "ARC");
    ASSERT_EQ(arcs.size(), 1u);
    const Vector3D n = arcs[0].Point(210);
    ExpectNear(n, {0, 0, -1});  // d2 x d1 of legs turning anti-clockwise in the XY plane
    ExpectNear(FromOcs(arcs[0].Point(10), n), c.centre);
    EXPECT_DOUBLE_EQ(arcs[0].Real(40), 100.0);
  }
}

TEST_F(DxfGeometry, TeesAndStraightPointsGetNoArc) {
  Job j;
  j.Bend("R100", 100.0);
  const int a = j.Point(0, 0, 0), m = j.Point(1000, 0, 0, "R100"), b = j.Point(2000, 0, 0), t = j.Point(1000, 0, 1000);
  j.Run({a, m, b});
  j.Run({m, t});
  EXPECT_TRUE(OfKind(Entities(Export(j, {})), "ARC").empty());
}

TEST_F(DxfGeometry, ZUpGuideOnAPipeAlongYIsDrawnAcrossTheVerticalAxis) {
  Job j;
  const int a = j.Point(0, 0, 0), c = j.Point(0, 1000, 0);
  j.Run({a, c});
  j.Label("A", a);
  j.Label("C", c, 6);
  vormexport::TDXFOptions o;
  o.supports = true;
  const auto view = SetCamera(j.doc, "Z");
  const auto f = vormexport::MeasureViewFrame(view.width, view.height, {0, 0, 1}, 45.0);
  const auto lines = OfKind(Entities(vormexport::BuildDxfText(kMiniTemplate, o, j.doc, f)), "LINE");
  // One pipe line, then the rails: D = (0, -1, 0) from C, H = Z x D = (1, 0, 0).
  ASSERT_EQ(lines.size(), 3u);
  ExpectNear(lines[1].Point(10), {100, 700, 0});
  ExpectNear(lines[1].Point(11), {100, 1300, 0});
  ExpectNear(lines[2].Point(10), {-75, 700, 0});
  ExpectNear(lines[2].Point(11), {-75, 1300, 0});
  EXPECT_EQ(lines[1].Text(8), "2");
  EXPECT_EQ(lines[1].Text(39), "3");
}

TEST_F(DxfGeometry, SupportsOffDrawNoSymbolButKeepTheLabelText) {
  Job j;
  const int a = j.Point(0, 0, 0), b = j.Point(1000, 0, 0);
  j.Run({a, b});
  j.Label("A", a, 3);
  j.Label("B", b, 2);
  vormexport::TDXFOptions o = AllOptions();
  o.supports = false;
  const auto all = Entities(Export(j, o));
  EXPECT_EQ(OfKind(all, "LINE").size(), 1u);
  EXPECT_EQ(OfKind(all, "TEXT").size(), 2u);
  o.supports = true;
  const auto with = Entities(Export(j, o));
  // anchor: two strokes; support: a post and a filled triangle
  EXPECT_EQ(OfKind(with, "LINE").size(), 4u);
  EXPECT_EQ(OfKind(with, "SOLID").size(), 1u);
}

TEST_F(DxfGeometry, FlangeIsABoxWithItsCodeAndPlainLineWithoutFittings) {
  Job j;
  const int a = j.Point(0, 0, 0), b = j.Point(1000, 0, 0);
  j.Run({a, b});
  vormdoc::TFittingKey key;
  key.code = "WN150";
  key.kind = "F";
  const int k = j.doc.AddFittingKey(key);
  vormdoc::TPipe p;
  j.doc.GetPipe(0, p);
  p.fitting = k;
  j.doc.SetPipe(0, p);
  const auto with = Entities(Export(j, AllOptions()));
  const auto lines = OfKind(with, "LINE");
  ASSERT_EQ(lines.size(), 4u);
  for (const Entity& l : lines) EXPECT_EQ(l.Text(39), "3");
  const auto texts = OfKind(with, "TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text(1), "WN150");
  const auto without = OfKind(Entities(Export(j, {})), "LINE");
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(without[0].Text(39), "0");
}

TEST_F(DxfGeometry, HandlesStartAtTwiceTheMarkerValueAndTheSeedFollowsTheLast) {
  // 10 branch slots and 20 pipes: P = 30 + 80 = 110, raised to 610 (262); entities from 1220 (4c4).
  Job j;
  for (int b = 0; b < 10; ++b) {
    std::vector<int> pts;
    for (int k = 0; k < 3; ++k) pts.push_back(j.Point(k * 1000.0, b * 1000.0, 0));
    j.Run(pts);
  }
  const std::string text = Export(j, {});
  const auto all = Entities(text);
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all.front().Text(5), "4c4");
  EXPECT_EQ(all.back().Text(5), "4d7");
  EXPECT_NE(text.find("$HANDSEED\n5\n4d8\n"), std::string::npos);
}

TEST_F(DxfGeometry, TemplateCommentsAreDroppedAndEveryEntitiesMarkerGetsASection) {
  Job j;
  const int a = j.Point(0, 0, 0), b = j.Point(1000, 0, 0);
  j.Run({a, b});
  const std::string tmpl = "# a comment\n#VORM_ENTITIES \n0\nX\n#VORM_ENTITIES\n#VORM_ENTITIES\n0\nEOF\n";
  const std::string text = Export(j, {}, tmpl);
  EXPECT_EQ(text.find("comment"), std::string::npos);
  const auto all = Entities(text);
  ASSERT_EQ(all.size(), 2u);  // the marker with a trailing blank is dropped as a comment
  EXPECT_EQ(all[0].Text(5), "3f6");  // P = 3 + 4, raised to 507
  EXPECT_EQ(all[1].Text(5), "3f7");
  // The last line end of the template gives an empty last line.
  EXPECT_EQ(text.substr(text.size() - 6), "\nEOF\n\n");
}

TEST_F(DxfGeometry, ViewHeightAlongTheVerticalAxisAndInAPlanView) {
  Job j = exporttest::FixtureJob();
  // Model units per pixel: extent size / (zoom x the window's smaller side).
  auto per_pixel = [] {
    return uilib::ViewCamera().extent.GetSize() / (uilib::ViewCamera().viewport.GetZoom() * uilib::ViewCamera().viewport.GetScale());
  };
  auto view = SetCamera(j.doc);
  auto f = vormexport::MeasureViewFrame(view.width, view.height, {0, 1, 0}, 45.0);
  // Elevation 30: the window's left edge rises 600 px x cos 30 along Y.
  EXPECT_NEAR(f.Height, 600 * per_pixel() * std::cos(30.0 * uilib::Pi / 180.0), 1e-6 * f.Height);
  EXPECT_EQ(f.TextHeight, vormexport::DxfTextHeight(f.Height));
  ExpectNear(f.Normal, uilib::Cross(f.Down, f.Right));
  // A plan view looks along the vertical axis: the height is the window's own, not 0.
  view = SetCamera(j.doc, "Y", 0.0, 90.0);
  f = vormexport::MeasureViewFrame(view.width, view.height, {0, 1, 0}, 0.0);
  ExpectNear(f.Normal, {0, 1, 0}, 1e-9);
  EXPECT_NEAR(f.Height, 600 * per_pixel(), 1e-6 * f.Height);
  EXPECT_GT(f.TextHeight, 0);
}

TEST_F(DxfGeometry, TwistAndTextRotationFollowTheViewRotation) {
  Job j = exporttest::FixtureJob();
  const auto view = SetCamera(j.doc);
  vormexport::TDXFOptions o;
  o.support_labels = true;
  for (double rotation : {45.0, 135.0, 90.0}) {
    auto f = vormexport::MeasureViewFrame(view.width, view.height, {0, 1, 0}, rotation);
    Vector3D ax, ay;
    vormexport::ArbitraryAxis(f.Normal, ax, ay);
    const double a = uilib::AngleBetween(ax, f.Right) * 180.0 / uilib::Pi;
    EXPECT_NEAR(f.Twist, rotation > 90 ? 360 - a : a, 1e-9);
    const auto texts = OfKind(Entities(vormexport::BuildDxfText(kMiniTemplate, o, j.doc, f)), "TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].Real(50), rotation > 0 && rotation < 90 ? 360 - a : a, 1e-5);
    EXPECT_EQ(texts[0].Text(40), std::to_string(f.TextHeight));
  }
}

// A front view of the XY plane: screen down is -Y, right is +X, the viewer on +Z.
vormexport::DxfViewFrame FrontView() {
  vormexport::DxfViewFrame f;
  f.Down = {0, -1, 0};
  f.Right = {1, 0, 0};
  f.Normal = uilib::Cross(f.Down, f.Right);
  f.TextHeight = 50;
  return f;
}

// Each support type's entities, on a horizontal pipe and on a riser alike: a definable support
// without lines is a square, the double guided support its rails and post; only "No support"
// draws nothing.
TEST(DxfSupports, EntitiesOfEachSupportTypeOnAPipeAndOnARiser) {
  struct Case {
    int type;
    std::size_t lines, circles, solids;
  } cases[] = {{1, 1, 1, 0},  {2, 1, 0, 1},  {3, 2, 0, 0},  {4, 2, 0, 0},  {5, 9, 0, 0},
               {6, 2, 0, 0},  {7, 8, 0, 0},  {8, 4, 0, 0},  {9, 3, 0, 1},  {10, 3, 0, 1},
               {11, 4, 0, 0}, {12, 19, 0, 0}, {13, 0, 0, 0}, {14, 5, 0, 1}, {15, 5, 0, 1}};
  uilib::ResetCamera();  // vertical axis Y
  vormexport::TDXFOptions o;
  o.supports = true;
  for (const bool riser : {false, true})
    for (const Case& c : cases) {
      Job j;
      const int a = j.Point(0, 0, 0), b = riser ? j.Point(0, 1000, 0) : j.Point(1000, 0, 0);
      j.Run({a, b});
      j.Label("S", a, c.type);
      const auto all = Entities(vormexport::BuildDxfText(kMiniTemplate, o, j.doc, FrontView()));
      SCOPED_TRACE(std::to_string(c.type) + (riser ? " on a riser" : ""));
      EXPECT_EQ(OfKind(all, "LINE").size(), c.lines + 1);  // and the pipe
      EXPECT_EQ(OfKind(all, "CIRCLE").size(), c.circles);
      EXPECT_EQ(OfKind(all, "SOLID").size(), c.solids);
    }
}

// An anchor's cross in a front view, at a point of a horizontal pipe and at the top of a riser.
TEST(DxfSupports, AnchorCrossInAFrontViewOnAPipeAndOnARiser) {
  uilib::ResetCamera();  // vertical axis Y
  vormexport::TDXFOptions o;
  o.supports = true;
  Job j;
  const int a = j.Point(0, 0, 0), b = j.Point(1000, 0, 0), up = j.Point(1000, 1000, 0);
  j.Run({a, b, up});
  j.Label("A", a, 3);
  j.Label("U", up, 3);  // only a vertical pipe there
  const auto lines = OfKind(Entities(vormexport::BuildDxfText(kMiniTemplate, o, j.doc, FrontView())), "LINE");
  ASSERT_EQ(lines.size(), 6u);
  ExpectNear(lines[2].Point(10), {200, -200, 0});
  ExpectNear(lines[2].Point(11), {-200, 200, 0});
  ExpectNear(lines[3].Point(10), {200, 200, 0});
  ExpectNear(lines[3].Point(11), {-200, -200, 0});
  ExpectNear(lines[4].Point(10), {1200, 800, 0});
  ExpectNear(lines[5].Point(11), {800, 800, 0});
}

// A guide on a riser seen from the front: two rails along the riser, 600 long about the point,
// one 100 to the right of it and one 75 to the left (the horizontal nearest the screen's right).
TEST(DxfSupports, AGuideOnARiserHasItsRailsBesideIt) {
  uilib::ResetCamera();  // vertical axis Y
  vormexport::TDXFOptions o;
  o.supports = true;
  Job j;
  const int a = j.Point(0, 0, 0), g = j.Point(0, 2000, 0), top = j.Point(0, 3000, 0);
  j.Run({a, g, top});
  j.Label("G", g, 6);
  const auto lines = OfKind(Entities(vormexport::BuildDxfText(kMiniTemplate, o, j.doc, FrontView())), "LINE");
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t k : {2u, 3u}) {
    const Vector3D from = lines[k].Point(10), to = lines[k].Point(11);
    EXPECT_NEAR(from.x, k == 2 ? 100.0 : -75.0, 1e-6);
    EXPECT_NEAR(to.x, from.x, 1e-6);
    EXPECT_NEAR(std::min(from.y, to.y), 1700.0, 1e-6);
    EXPECT_NEAR(std::max(from.y, to.y), 2300.0, 1e-6);
  }
}

TEST(DxfTexts, FittingCodeTextsByPrecedenceAndLabelRules) {
  Job j;
  const int a = j.Point(0, 0, 0), b = j.Point(1000, 0, 0), c = j.Point(2000, 0, 0), d = j.Point(3000, 0, 0);
  j.Run({a, b, c, d});
  j.Label("A", a, 2);  // a support: not a local label
  j.Label("D", d);
  vormdoc::TFittingKey key;
  key.code = "WN150";
  key.kind = "F";
  vormdoc::TPipe p;
  j.doc.GetPipe(0, p);
  p.fitting = j.doc.AddFittingKey(key);
  p.reducer = 0;
  j.doc.SetPipe(0, p);
  j.doc.GetPipe(1, p);
  p.rigid = 0;
  p.special = 0;
  j.doc.SetPipe(1, p);
  j.doc.GetPipe(2, p);
  p.fitting = 0;
  j.doc.SetPipe(2, p);
  vormexport::TDXFOptions o;
  o.fitting_codes = true;
  o.local_labels = true;
  std::vector<std::string> texts;
  for (const Entity& e : OfKind(Entities(vormexport::BuildDxfText(kMiniTemplate, o, j.doc, FrontView())), "TEXT"))
    texts.push_back(e.Text(1));
  EXPECT_EQ(texts, (std::vector<std::string>{"D", "REDUCER", "RIGID", "WN150"}));
}

}  // namespace
