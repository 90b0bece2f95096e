#include <gtest/gtest.h>

#include <cmath>

#include "doc_fixture.hpp"
#include "uilib/view.hpp"

using namespace vormdoc;

namespace {

TDoc JobIn(const char* length_unit) {
  TDoc doc = vormtest::NewDoc();
  TCurrentState st;
  doc.GetCurrentState(st);
  st.units[kUnitProjectionLength] = length_unit;
  doc.SetCurrentState(st);
  return doc;
}

class ViewFit : public ::testing::Test {};

}  // namespace

TEST(LengthText, DecimalsByTheLengthUnit) {
  EXPECT_EQ(JobIn("m").FormatLength(1.23456), "1.2346");
  EXPECT_EQ(JobIn("m").FormatLength(2.0), "2.0000");
  EXPECT_EQ(JobIn("mm").FormatLength(1234.56), "1234.6");
  EXPECT_EQ(JobIn("in").FormatLength(-0.04), "-0.0");
  EXPECT_EQ(JobIn("M").FormatLength(1.0), "1.0");  // exactly "m"
}

TEST_F(ViewFit, TheExtentIsTheBoxOfThePoints) {
  TDoc doc = vormtest::NewDoc();
  doc.Points().Add(TVormPoint(0, 0, 0));
  doc.Points().Add(TVormPoint(10, 4, 2));
  doc.Points().Add(TVormPoint(500, 500, 500));
  doc.Points().Remove(2);
  doc.FitModelExtent();
  const uilib::Vector3D c = doc.GetCamera().extent.GetCentre();
  EXPECT_EQ(c.x, 5.0);
  EXPECT_EQ(c.y, 2.0);
  EXPECT_EQ(c.z, 1.0);
  EXPECT_DOUBLE_EQ(doc.GetCamera().extent.GetSize(), 14.0);
  TDoc empty = vormtest::NewDoc();
  empty.FitModelExtent();
  EXPECT_FALSE(empty.GetCamera().extent.HasCentre());
}

TEST_F(ViewFit, AnEmptyModelOrOnePointSetsZoomOne) {
  {
    TDoc empty = vormtest::NewDoc();
    empty.GetCamera().viewport.ZoomIn();
    empty.FitViewToModel();
    EXPECT_EQ(empty.GetCamera().viewport.GetZoom(), 1.0);
  }
  TDoc doc = vormtest::NewDoc();
  TBranchEndLabel l;
  l.point = doc.Points().Add(TVormPoint(3, 4, 5));
  doc.Labels().Add(l);
  doc.GetCamera().viewport.ZoomIn();
  doc.FitViewToModel();
  EXPECT_EQ(doc.GetCamera().viewport.GetZoom(), 1.0);
}

// The extent fits the pipe: centre (500, 0, 0), size 1400, so the pipe spans 1000 * 20000 / 1400 =
// 14285.71 view units along x; the new job's camera (45/30) shows cos 45 of that across (10101.5)
// and sin 30 sin 45 of it up (5050.8). In 800 x 600 a view unit is 0.03 pixels at zoom 1; the
// width is filled first, 666.67 pixels (1/1.2 of 800): zoom 666.67 / (0.03 * 10101.5) =
// 14/9 sqrt 2 = 2.19989, from a camera zoomed out as far as Zoom Out goes, at zoom 1, or zoomed in.
TEST_F(ViewFit, ThePipesFillTheWindowWithAMarginWhateverTheZoomBefore) {
  TDoc doc = vormtest::NewDoc();
  TPipe p(doc.Points().Add(TVormPoint(0, 0, 0)), doc.Points().Add(TVormPoint(1000, 0, 0)));
  doc.Pipes().Add(p);
  doc.GetCamera().viewport.SetSize(800, 600);
  for (double before : {1.0, 0.01, 1e5}) {
    doc.GetCamera().viewport.SetZoom(before);
    doc.GetCamera().viewport.SetCentre(before * 3.0, -before);
    doc.FitViewToModel();
    EXPECT_NEAR(doc.GetCamera().viewport.GetZoom(), 14.0 / 9.0 * std::sqrt(2.0), 1e-6) << before;
    int x0, y0, x1, y1;
    doc.WorldToScreen(x0, y0, 0, 0, 0);
    doc.WorldToScreen(x1, y1, 1000, 0, 0);
    EXPECT_NEAR((x0 + x1) / 2.0, 400.0, 1.0) << before;  // centred
    EXPECT_NEAR((y0 + y1) / 2.0, 300.0, 1.0) << before;
    EXPECT_NEAR(x0, 400 - 333.33, 1.0) << before;
    EXPECT_NEAR(x1, 400 + 333.33, 1.0) << before;
  }
}

TEST_F(ViewFit, OnlyTheVisiblePartWhenAsked) {
  TDoc doc = vormtest::NewDoc();
  CBranch br;
  const int b = doc.Branches().Add(br);
  const int p0 = doc.Points().Add(TVormPoint(0, 0, 0)), p1 = doc.Points().Add(TVormPoint(100, 0, 0));
  TPipe p(p0, p1);
  p.branch = b;
  const int q = doc.Pipes().Add(p);
  for (int end : {p0, p1}) {
    TVormPoint pt = doc.Points().Slot(end);
    pt.pipes[0] = q;
    doc.Points().Set(end, pt);
  }
  TBranchEndLabel far;
  far.point = doc.Points().Add(TVormPoint(1000, 0, 0));  // on no visible branch
  doc.Labels().Add(far);
  TGroup g;
  g.members = {b};
  doc.SetCurrentGroup(doc.AddGroup(g));
  doc.SetVisiblePartOnly(true);
  doc.GetCamera().viewport.SetSize(800, 600);

  doc.FitViewToModel();
  const double visible_zoom = doc.GetCamera().viewport.GetZoom();
  doc.SetVisiblePartOnly(false);
  doc.GetCamera().viewport.SetZoom(1.0);
  doc.FitViewToModel();
  EXPECT_GT(visible_zoom, 5.0 * doc.GetCamera().viewport.GetZoom());  // the far label widened it
}
