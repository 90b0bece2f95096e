// The DXF export end to end: the fixture job written from the data folder's template and read
// back with ezdxf, repeated exports, the file dialog and the failures.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export_fixture.hpp"
#include "plat/ui_services.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"
#include "vormexport/dxf.hpp"
#include "vormrules/support_rules.hpp"
#include "vormbase/message_catalogue.hpp"

namespace {

using exporttest::AllOptions;
using exporttest::FixtureJob;
using exporttest::SetCamera;

const std::string kTemplate = std::string(LIBFILES_SHARE_DIR) + "/base.dxf";

// What the checker says about a file, one fact a line.
std::vector<std::string> Check(const std::string& path) {
  talvtest::RunOptions o;
  o.out_file = path + ".check";
  const talvtest::RunResult r = talvtest::run({TALV_PYTHON, DXF_CHECKER, path}, o);
  EXPECT_TRUE(r.exited) << r.out;
  EXPECT_EQ(r.status, 0) << r.out;
  return talvtest::lines_of(r.out);
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& head) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(head, 0) == 0) out.push_back(l);
  return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DxfExport : public ::testing::Test {
 protected:
  void TearDown() override { uilib::ResetCamera(); }
  talvtest::TempDir dir{"vormexport"};
};

TEST_F(DxfExport, FixtureReadsBackWithItsEntitiesLayersArcAndHandles) {
  exporttest::Job job = FixtureJob();
  const auto view = SetCamera(job.doc);
  const std::string path = dir.path() + "/export_fixture.dxf";
  vormexport::WriteDxfFromTemplate(path, AllOptions(), job.doc, kTemplate, view);
  if (const char* out = std::getenv("TALV_TEST_OUTPUT"); out && *out)
    std::filesystem::copy_file(path, std::string(out) + "/export_fixture.dxf",
                               std::filesystem::copy_options::overwrite_existing);

  const std::vector<std::string> facts = Check(path);
  EXPECT_TRUE(Has(facts, "STRUCTURE ok"));
  EXPECT_TRUE(Has(facts, "AUDIT_ERRORS 0"));
  EXPECT_TRUE(Has(facts, "DUPLICATE_HANDLES 0"));
  for (const char* layer : {"LAYER 0", "LAYER 1", "LAYER 2", "STYLE STANDARD"}) EXPECT_TRUE(Has(facts, layer)) << layer;
  // One branch slot and two pipes: P = 3 + 8 = 11, raised to 511; the entities run from 2 x 511
  // = 1022 (3fe) to 1031 (407), and the next handle after them is 408.
  EXPECT_TRUE(Has(facts, "HANDSEED 408"));
  EXPECT_TRUE(Has(facts, "MAXHANDLE 407"));

  const auto lines = Starting(facts, "LINE ");
  const std::vector<std::string> expected_lines = {
      // the pipes, short of the bend point by R tan 45 = 100
      "LINE 3fe 1 0.000 0.000 0.000 900.000 0.000 0.000",
      "LINE 3ff 1 1000.000 0.000 100.000 1000.000 0.000 1000.000",
      // the guide at C on the pipe along Z seen from C, D = (0, 0, -1), H = Y x D = (-1, 0, 0):
      // rails at C + 100 H and C - 75 H from C + 300 D to C - 300 D
      "LINE 405 2 900.000 0.000 700.000 900.000 0.000 1300.000",
      "LINE 406 2 1075.000 0.000 700.000 1075.000 0.000 1300.000"};
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], expected_lines[0]);
  EXPECT_EQ(lines[1], expected_lines[1]);
  EXPECT_EQ(lines[2].substr(0, 10), "LINE 403 2");  // the two anchor strokes
  EXPECT_EQ(lines[3].substr(0, 10), "LINE 404 2");
  EXPECT_EQ(lines[4], expected_lines[2]);
  EXPECT_EQ(lines[5], expected_lines[3]);

  // d1 = (1, 0, 0), d2 = (0, 0, 1): centre B + 100 (-1, 0, 1), normal d2 x d1 = (0, 1, 0), whose
  // OCS has Ax = (-1, 0, 0), Ay = (0, 0, 1); the arc runs from T2 - C = (100, 0, 0) at 180 degrees
  // to T1 - C = (0, 0, -100) at 270, its middle at C + 100 (cos 45, 0, -sin 45).
  const auto arcs = Starting(facts, "ARC ");
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0],
            "ARC 407 1 r 100.000 extrusion 0.000 1.000 0.000 angles 180.000 270.000 centre 900.000 0.000 100.000 "
            "mid 970.711 0.000 29.289");

  const auto texts = Starting(facts, "TEXT ");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].substr(0, 13), "TEXT 400 0 A ");
  EXPECT_EQ(texts[1].substr(0, 13), "TEXT 401 0 B ");
  EXPECT_EQ(texts[2].substr(0, 13), "TEXT 402 0 C ");
  EXPECT_EQ(Starting(facts, "CIRCLE ").size() + Starting(facts, "SOLID ").size(), 0u);
}

// The numbers of the facts of one kind, in order (the handle and layer left out).
std::vector<double> NumbersOf(const std::vector<std::string>& facts, const std::string& head) {
  std::vector<double> out;
  for (const std::string& l : Starting(facts, head)) {
    std::istringstream in(l);
    std::string word;
    int k = 0;
    while (in >> word)
      if (++k > 3) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == 0) out.push_back(v);
      }
  }
  return out;
}

// The fixture job in inches (every length divided by 25.4) draws the same picture as in
// millimetres: each line of a symbol, each bend arc and each text height is the millimetre one
// divided by 25.4. So the guide's rails, 600 mm long beside an NPS 8 pipe of 219.1 mm (2.74
// diameters), are 23.622 in beside its 8.625 in, 2.74 diameters too; and the header names the
// drawing's unit: $INSUNITS 4 (millimetres), 1 (inches).
TEST_F(DxfExport, AnInchJobDrawsItsSymbolsAndTextsAtTheSameSize) {
  exporttest::Job mm = FixtureJob();
  exporttest::Job in;
  vormdoc::TCurrentState cs;
  in.doc.GetCurrentState(cs);
  cs.units[vormdoc::kUnitProjectionLength] = cs.units[vormdoc::kUnitBendRadius] = "in";
  in.doc.SetCurrentState(cs);
  in.Bend("B", 100.0 / 25.4);
  const int a = in.Point(0, 0, 0), b = in.Point(1000 / 25.4, 0, 0, "B"), c = in.Point(1000 / 25.4, 0, 1000 / 25.4);
  in.Run({a, b, c});
  in.Label("A", a, 3);
  in.Label("C", c, 6);
  std::map<std::string, std::vector<std::string>> facts;
  for (auto* job : {&mm, &in}) {
    const std::string name = job == &mm ? "mm" : "in";
    const auto view = SetCamera(job->doc);
    const std::string path = dir.path() + "/" + name + ".dxf";
    vormexport::WriteDxfFromTemplate(path, AllOptions(), job->doc, kTemplate, view);
    facts[name] = Check(path);
    EXPECT_TRUE(Has(facts[name], "AUDIT_ERRORS 0")) << name;
  }
  EXPECT_TRUE(Has(facts["mm"], "INSUNITS 4"));
  EXPECT_TRUE(Has(facts["in"], "INSUNITS 1"));
  for (const char* kind : {"LINE ", "ARC ", "TEXT "}) {
    SCOPED_TRACE(kind);
    const std::vector<double> m = NumbersOf(facts["mm"], kind), i = NumbersOf(facts["in"], kind);
    ASSERT_EQ(m.size(), i.size());
    ASSERT_FALSE(m.empty());
    for (std::size_t k = 0; k < m.size(); ++k) {
      // Angles and directions of the arc are the same numbers in both.
      const bool length = std::string(kind) != "ARC " || (k == 0 || k >= 6);
      EXPECT_NEAR(i[k], length ? m[k] / 25.4 : m[k], 0.0015) << k;
    }
  }
  // The guide's last rail runs along the pipe from C + 300 D to C - 300 D: 600 / 25.4 = 23.622 in.
  const std::vector<std::string> rail{Starting(facts["in"], "LINE ").back()};
  const std::vector<double> r = NumbersOf(rail, "LINE ");
  ASSERT_EQ(r.size(), 6u);
  EXPECT_NEAR(std::hypot(r[3] - r[0], r[4] - r[1], r[5] - r[2]), 600 / 25.4, 0.002);
}

// A riser from a vessel nozzle N with a spring S on it, then a one-way rest R (the Support page's
// definable rest) and an anchor E on the horizontal run: the drawing read back with ezdxf has
// support strokes (layer 2) about each of the four, and the rest's filled triangle.
TEST_F(DxfExport, ARiserANozzleAndAOneWayRestDrawTheirSymbols) {
  exporttest::Job job;
  const int n = job.Point(0, 0, 0), s = job.Point(0, 1500, 0), t = job.Point(0, 3000, 0),
            r = job.Point(2000, 3000, 0), e = job.Point(4000, 3000, 0);
  job.Run({n, s, t, r, e});
  const int nozzle = job.Label("N", n);
  vormdoc::TBranchEndLabel l;
  ASSERT_TRUE(job.doc.Labels().Get(nozzle, l));
  l.nozzle = job.doc.AddNozzle(vormdoc::TNozzle{});
  job.doc.Labels().Set(nozzle, l);
  job.Label("S", s, 5);
  const int rest = job.Label("R", r, 8);
  ASSERT_TRUE(job.doc.Labels().Get(rest, l));
  vormdoc::CSupport support;
  ASSERT_TRUE(job.doc.GetSupport(l.support, support));
  support.i1 = job.doc.UserSupportItems().Add(vormdoc::TUserSupportItem{});
  job.doc.Supports().Set(l.support, support);
  auto lines = std::make_unique<vormdoc::TUserSupport>();
  fittingdlgs::MakeOneWayRest(*lines, "Y");
  ASSERT_TRUE(job.doc.SetUserSupport(support.i1, *lines));
  job.Label("E", e, 3);
  const auto view = SetCamera(job.doc);
  const std::string path = dir.path() + "/riser.dxf";
  vormexport::WriteDxfFromTemplate(path, AllOptions(), job.doc, kTemplate, view);
  const std::vector<std::string> facts = Check(path);
  EXPECT_TRUE(Has(facts, "AUDIT_ERRORS 0"));
  // The middles of the support strokes.
  std::vector<uilib::Vector3D> middles;
  for (const std::string& line : Starting(facts, "LINE ")) {
    std::istringstream in(line);
    std::string kind, handle, layer;
    double c[6];
    in >> kind >> handle >> layer >> c[0] >> c[1] >> c[2] >> c[3] >> c[4] >> c[5];
    if (layer == "2") middles.push_back({(c[0] + c[3]) / 2, (c[1] + c[4]) / 2, (c[2] + c[5]) / 2});
  }
  for (const auto& [name, at] : std::map<std::string, uilib::Vector3D>{
           {"N", {0, 0, 0}}, {"S", {0, 1500, 0}}, {"R", {2000, 3000, 0}}, {"E", {4000, 3000, 0}}}) {
    const auto near = std::count_if(middles.begin(), middles.end(),
                                    [&](const uilib::Vector3D& m) { return (m - at).Length() < 500.0; });
    EXPECT_GE(near, 1) << name;
  }
  EXPECT_EQ(Starting(facts, "SOLID ").size(), 1u);
}

TEST_F(DxfExport, TwoExportsOfOneViewAreIdentical) {
  exporttest::Job job = FixtureJob();
  const auto view = SetCamera(job.doc);
  const std::string a = dir.path() + "/a.dxf", b = dir.path() + "/b.dxf";
  vormexport::WriteDxfFromTemplate(a, AllOptions(), job.doc, kTemplate, view);
  vormexport::WriteDxfFromTemplate(b, AllOptions(), job.doc, kTemplate, view);
  EXPECT_FALSE(talvtest::read_file(a).empty());
  EXPECT_EQ(talvtest::read_file(a), talvtest::read_file(b));
}

TEST_F(DxfExport, EmptyJobHasTheLeastSeedNoEntityAndLooksDown) {
  exporttest::Job job;
  const auto view = SetCamera(job.doc);
  const std::string path = dir.path() + "/empty.dxf";
  vormexport::WriteDxfFromTemplate(path, AllOptions(), job.doc, kTemplate, view);
  const std::string text = talvtest::read_file(path);
  EXPECT_NE(text.find("$HANDSEED\n5\n1f4\n"), std::string::npos);
  EXPECT_NE(text.find("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n"), std::string::npos);
  EXPECT_NE(text.find("\n16\n0.000000\n26\n0.000000\n36\n1.000000\n"), std::string::npos);
  const std::vector<std::string> facts = Check(path);
  EXPECT_TRUE(Has(facts, "STRUCTURE ok"));
  EXPECT_TRUE(Has(facts, "AUDIT_ERRORS 0"));
  EXPECT_TRUE(Has(facts, "VIEWDIR 0.000 0.000 1.000"));
}

// ---- the command: file dialog and messages

class DxfCommand : public DxfExport {
 protected:
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  exporttest::Job job = FixtureJob();
  vormexport::DxfViewSize view = SetCamera(job.doc);
  std::string data = std::string(LIBFILES_SHARE_DIR);
};

TEST_F(DxfCommand, AsksForTheFileWithTheModelNameAndWritesIt) {
  vormdoc::TAnalysisParams a = job.doc.GetAnalysisParams();
  a.model_name = "PLANT";
  job.doc.SetAnalysisParams(a);
  const std::string path = dir.path() + "/plant.dxf";
  ui.QueueFile(path);
  vormexport::ExportViewToDxf(nullptr, job.doc, AllOptions(), view, data);
  ASSERT_EQ(ui.shown().size(), 1u);
  const plat::FileDialogRequest& req = ui.shown()[0].file;
  EXPECT_EQ(req.kind, plat::FileDialogRequest::Kind::Save);
  EXPECT_EQ(req.filter, "DXF image files (*.DXF)|*.DXF|");
  EXPECT_EQ(req.default_ext, ".DXF");
  EXPECT_EQ(req.initial_name, "PLANT");
  EXPECT_TRUE(req.overwrite_prompt);
  EXPECT_NE(talvtest::read_file(path).find("ENTITIES"), std::string::npos);
}

TEST_F(DxfCommand, CancelledDialogWritesNothingAndSaysNothing) {
  ui.QueueFile(std::nullopt);
  vormexport::ExportViewToDxf(nullptr, job.doc, AllOptions(), view, data);
  EXPECT_EQ(ui.shown().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(DxfCommand, MissingTemplateShows215AndCreatesNoFile) {
  const std::string path = dir.path() + "/out.dxf";
  ui.QueueFile(path);
  vormexport::ExportViewToDxf(nullptr, job.doc, AllOptions(), view, dir.path() + "/no-such-folder");
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[1].text, "Unable to open BASE.DXF. Please contact TALV support.");
  EXPECT_EQ(ui.shown()[1].style & plat::kMbButtonsMask, plat::MB_OK);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DxfCommand, OutputThatCannotBeCreatedShows216) {
  ui.QueueFile(dir.path() + "/missing-folder/out.dxf");
  vormexport::ExportViewToDxf(nullptr, job.doc, AllOptions(), view, data);
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[1].text, vormshell::MessageCatalogue(216));
  EXPECT_EQ(ui.shown()[1].text, "Unable to open output DXF file. Please contact TALV support.");
}

TEST_F(DxfCommand, TargetThatCannotBeReplacedShows216AndStays) {
  // A folder in the file's place cannot be replaced by the file.
  const std::string path = dir.path() + "/taken.dxf";
  std::filesystem::create_directory(path);
  talvtest::write_file(path + "/inside", "kept");
  ui.QueueFile(path);
  vormexport::ExportViewToDxf(nullptr, job.doc, AllOptions(), view, data);
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[1].text, vormshell::MessageCatalogue(216));
  EXPECT_EQ(talvtest::read_file(path + "/inside"), "kept");
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(DxfCommand, WriteFailureShows216AndLeavesTheOldFile) {
  const std::string path = dir.path() + "/old.dxf";
  talvtest::write_file(path, "old drawing");
  ui.QueueFile(path);
  // Writes beyond a small file-size limit fail (the signal ignored), as on a full disk.
  struct sigaction ignore{}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  vormexport::ExportViewToDxf(nullptr, job.doc, AllOptions(), view, data);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &previous, nullptr);
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[1].text, vormshell::MessageCatalogue(216));
  EXPECT_EQ(talvtest::read_file(path), "old drawing");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
