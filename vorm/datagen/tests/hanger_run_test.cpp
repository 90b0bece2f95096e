// The automatic hanger selection run with stand-in programs: the selection points file, the
// program sequence and the selected supports read back into the job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editops/editops.hpp"
#include "plat/ui_services.hpp"
#include "rt/units.hpp"
#include "vormdatagen/run.hpp"
#include "writer_fixture.hpp"

namespace {

using namespace vormdoc;
namespace fs = std::filesystem;

class HangerRun : public vormdatagen::TDatagenRun {
 public:
  using TDatagenRun::TDatagenRun;
  std::vector<std::vector<std::string>> started;
  std::vector<bool> waited;
  std::vector<std::string> boxes;
  bool edit_answer = false;

 protected:
  void StartProgram(const std::vector<std::string>& args, bool wait) override {
    started.push_back(args);
    waited.push_back(wait);
  }
  void ShowMessage(const std::string& text) override { boxes.push_back(text); }
  bool EditHangerParameters() override { return edit_answer; }
};

// A (anchor) - M (2000 mm, a selection point and a vertical force of -100 N in W) - B (anchor);
// loadcases W (weight), H (thermal) and O (operational).
class HangerSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin_);
    for (const char* p : {"free", "statics", "hanger", "hangercheck"})
      if (!fs::exists(fs::path(bin_) / p))
        fs::create_symlink(fs::path(TALV_TEST_DIR) / "datagen_fake_child", fs::path(bin_) / p);
    const int data = vormtool::SetUpTestJob(doc_, "HGR");
    doc_.AddLoadcase(CLoadcase("O", 6, 0, 0));
    CLoadcaseData lcd;
    doc_.LoadcaseDataRecords().Get(data, lcd);
    for (int item : {0, 2, 3, 4, 5}) lcd.items[static_cast<std::size_t>(item)][2] = lcd.items[static_cast<std::size_t>(item)][0];
    doc_.LoadcaseDataRecords().Set(data, lcd);
    vormtool::AddTestBranch(doc_, {{0, 0, 0}, {2000, 0, 0}}, "A", "M", data);
    vormtool::AddTestBranch(doc_, {{2000, 0, 0}, {4000, 0, 0}}, "M", "B", data);
    for (const char* name : {"A", "B"}) {
      CSupport s;
      s.type = 3;
      Edit(name, [&](TBranchEndLabel& l) { l.support = doc_.AddSupport(s); });
    }
    TSelectionPoint p;
    p.rigid_allowed = 1;
    p.deflection_limit = 5.0;
    p.spring_allowed = 1;
    p.load_variation = 25.0;
    p.spring_manufacturer = "ACME SPRINGS";
    p.constant_manufacturer = "ACME CONSTANTS";
    p.multiple_springs = 1;
    p.maximum_number = 2;
    const int sp = doc_.SelectionPoints().Add(p);
    CPointForce f;
    f.values[0][1] = -100.0;
    CSupport old;
    old.type = 2;
    Edit("M", [&](TBranchEndLabel& l) {
      l.selection_point = sp;
      l.point_force = doc_.AddPointForce(f);
      l.support = doc_.AddSupport(old);
    });
    SetRoles({1, 2, 3});
    editops::SetCurrentDocument(&doc_);
  }
  void TearDown() override { editops::SetCurrentDocument(nullptr); }

  template <class F>
  void Edit(const std::string& name, F f) {
    TBranchEndLabel l;
    ASSERT_TRUE(doc_.Labels().Get(doc_.FindLabel(name), l));
    f(l);
    doc_.Labels().Set(doc_.FindLabel(name), l);
  }
  void SetRoles(std::vector<int> roles) {
    THangerDesign h;
    h.defined = 1;
    for (std::size_t i = 0; i < roles.size(); ++i) h.roles[i] = roles[i];
    doc_.SetHangerLoadcaseRoles(h);
  }
  std::unique_ptr<HangerRun> MakeRun() {
    auto run = std::make_unique<HangerRun>(doc_, true, false);
    run->SetJobPath(job_);
    run->program_folder = bin_;
    run->options = vormdatagen::DatagenOptions{};
    return run;
  }
  void Script(const std::string& program, const std::string& text) {
    std::ofstream(dir_.file("fake_" + program + ".txt")) << text;
  }
  static bool Has(vormdatagen::TDatagenRun& run, const std::string& text) {
    for (const auto& l : run.Messages().Lines())
      if (l.text == text) return true;
    return false;
  }
  CSupport SupportAt(const std::string& name) {
    TBranchEndLabel l;
    CSupport s;
    s.type = -1;
    if (doc_.Labels().Get(doc_.FindLabel(name), l)) doc_.Supports().Get(l.support, s);
    return s;
  }
  double VerticalForceAt(const std::string& name, int lc) {
    TBranchEndLabel l;
    CPointForce f;
    doc_.Labels().Get(doc_.FindLabel(name), l);
    doc_.PointForces().Get(l.point_force, f);
    return f.values[static_cast<std::size_t>(lc)][1];
  }

  talvtest::TempDir dir_{"datagen_hangers"};
  std::string bin_ = dir_.file("bin");
  std::string job_ = dir_.file("HGR");
  TDoc doc_ = dgtest::NewDoc();
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices scoped_{ui_};
};

TEST_F(HangerSelection, SelectionPointsFile) {
  auto run = MakeRun();
  run->WriteSelectionPoints();
  const auto lines = talvtest::lines_of(talvtest::read_file(job_ + ".HS3"));
  const std::string point = std::string("M       ") + "ACME SPRINGS" + std::string(28, ' ') + "ACME CONSTANTS" +
                            std::string(26, ' ') + "5       " + "A" + "2       " + "25";
  EXPECT_EQ(lines, (std::vector<std::string>{"W", "1", "H", "1", "O", "Y", "1", point}));
}

TEST_F(HangerSelection, SelectionPointsWithoutRigidOrSpringSupports) {
  TSelectionPoint p;
  doc_.SelectionPoints().Get(0, p);
  p.rigid_allowed = 0;
  p.spring_allowed = 0;
  p.deflection_limit = UnsetValue;
  doc_.SelectionPoints().Set(0, p);
  auto run = MakeRun();
  run->WriteSelectionPoints();
  const auto lines = talvtest::lines_of(talvtest::read_file(job_ + ".HS3"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7].substr(88), "0        0       0");
}

TEST_F(HangerSelection, MissingThermalRole) {
  SetRoles({1, 0, 3});
  auto run = MakeRun();
  run->Run();
  EXPECT_EQ(run->Messages().Errors(), 1);
  EXPECT_TRUE(Has(*run, "ERROR:At least one thermal case must be defined"));
  EXPECT_FALSE(Has(*run, "free done"));
  EXPECT_FALSE(fs::exists(job_ + ".HSW"));
}

TEST_F(HangerSelection, ParametersNeverSetAndTheDialogCancelled) {
  doc_ = dgtest::NewDoc();
  vormtool::BuildStraightJob(doc_, "HGR");
  auto run = MakeRun();
  run->Run();
  EXPECT_TRUE(Has(*run, "ERROR:AHS Parameters not completed"));
  EXPECT_TRUE(Has(*run, "ERROR:Weight case not defined"));
  EXPECT_FALSE(Has(*run, "free done"));
}

// Two springs: k = (3000 - 1000) N x 2 / 50 mm = 80 N/mm, a twin spring of 40 N/mm with the
// installed deflection of 20 mm, the point's manufacturer and the codes.
TEST_F(HangerSelection, SpringSelectedAndIncluded) {
  Script("hangercheck", "out hangercheck done\nfile HNG\nhsi M S 2 50 3000 1000 2000 20 C1 SZ3\n");
  ui_.QueueAnswer(6);
  auto run = MakeRun();
  run->Run();
  EXPECT_TRUE(Has(*run, "Selected support(s) included.")) << run->Messages().Text();
  std::vector<std::string> order;
  for (const auto& l : run->Messages().Lines())
    if (l.text.ends_with(" done")) order.push_back(l.text);
  EXPECT_EQ(order, (std::vector<std::string>{"free done", "statics done", "hanger done", "free done", "statics done",
                                             "hangercheck done"}));
  for (const char* ext : {"SVW", "SVO", "HS3", "HNG", "HSI", "INP"}) EXPECT_TRUE(fs::exists(job_ + "." + ext)) << ext;
  for (const char* ext : {"HSW", "HS2", "SV1", "BIN"}) EXPECT_FALSE(fs::exists(job_ + "." + ext)) << ext;
  ASSERT_EQ(run->started.size(), 1u);
  EXPECT_EQ(run->started[0][1], job_ + ".HNG");
  // The editor goes on while the browser shows the report.
  EXPECT_FALSE(run->waited[0]);
  const CSupport s = SupportAt("M");
  EXPECT_EQ(s.type, 12);
  EXPECT_DOUBLE_EQ(s.d1, 40.0);
  EXPECT_NEAR(s.d2, 20.0, 1e-6);
  EXPECT_EQ(s.manufacturer.str(), "ACME SPRINGS");
  EXPECT_EQ(s.catalogue_type.str(), "C1");
  EXPECT_EQ(s.catalogue_size.str(), "SZ3");
  EXPECT_EQ(VerticalForceAt("M", 0), 0.0);
  EXPECT_TRUE(doc_.IsModified());
}

TEST_F(HangerSelection, OtherSelections) {
  struct Case {
    std::string record;
    int type;
    double d1;
    std::string manufacturer;
  };
  const Case cases[] = {
      {"M S 3 50 3000 1000 2000 20 C1 SZ3", 5, 120.0, ""},
      {"M C 0 0 0 0 2500 0 X X", 7, 2500.0, ""},
      {"M R 0 0 0 0 0 0 X X", 1, UnsetValue, ""},
      {"M ? 0 0 0 0 0 0 X X", -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    TearDown();
    doc_ = dgtest::NewDoc();
    SetUp();
    Script("hangercheck", "file HNG\nhsi " + c.record + "\n");
    ui_.Clear();
    ui_.QueueAnswer(6);
    auto run = MakeRun();
    run->Run();
    const CSupport s = SupportAt("M");
    EXPECT_EQ(s.type, c.type);
    if (c.type != -1) {
      EXPECT_NEAR(s.d1, c.d1, 1e-6);
      EXPECT_EQ(s.manufacturer.str(), c.manufacturer);
    }
    EXPECT_EQ(VerticalForceAt("M", 0), 0.0);
  }
}

// A count beyond the file's length is refused and the job stays as it was; No keeps the job
// unchanged too.
TEST_F(HangerSelection, RefusedOrDiscardedSelectionsLeaveTheJob) {
  for (const std::string& script : {std::string("file HNG\nhsi M S 2 50 3000 1000 2000 20 C1 SZ3\nhsicount 5\n"),
                                    std::string("file HNG\nhsi M S 2 50 3000 1000 2000 20 C1 SZ3\n")}) {
    const bool refused = script.find("hsicount") != std::string::npos;
    SCOPED_TRACE(refused);
    Script("hangercheck", script);
    ui_.Clear();
    ui_.QueueAnswer(refused ? 6 : 7);
    doc_.SetModified(false);
    auto run = MakeRun();
    run->Run();
    EXPECT_TRUE(Has(*run, "Selected support(s) not included.")) << run->Messages().Text();
    EXPECT_EQ(SupportAt("M").type, 2);
    EXPECT_EQ(VerticalForceAt("M", 0), -100.0);
    EXPECT_FALSE(doc_.IsModified());
  }
}

// A full disk while the road writes the selection points file or copies a model's input to the
// job's input or its results aside (failures injected in the run time's file layer): the road
// stops with a message naming the file and the cause. The selection points file stays as it was;
// the job's input and results, which the road removes at its start, are not left cut, and the
// file that was to be copied stays.
TEST_F(HangerSelection, AFullDiskStopsTheRoadWithTheFilesAsTheyWere) {
  const struct {
    const char* ext;
    const char* message;
    const char* not_started;
    const char* kept;   // the file copied, still there; empty: none
  } cases[] = {
      {".HS3", "ERROR:Unable to write ", "free done", ""},
      {".INP", "ERROR:Unable to copy ", "free done", ".HSW"},
      {".SVW", "ERROR:Unable to copy ", "hanger done", ".SV1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    const std::string path = job_ + c.ext;
    std::ofstream(path) << "the file of an earlier run\n";
    // The file stands where no run of the job recorded it: the question whether to replace it
    // is answered Yes, so that the road gets as far as the write that fails.
    ui_.QueueAnswer(plat::IDYES);
    rt::inject_file_faults(c.ext, 2, "");
    auto run = MakeRun();
    run->Run();
    rt::inject_file_faults("", 0, "");
    const std::string text = run->Messages().Text();
    const auto at = text.find(c.message);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find("No space left on device"), std::string::npos) << line;
    EXPECT_FALSE(Has(*run, c.not_started)) << text;
    EXPECT_FALSE(Has(*run, "Selected support(s) included.")) << text;
    if (*c.kept == 0)
      EXPECT_EQ(talvtest::read_file(path), "the file of an earlier run\n");
    else
      EXPECT_FALSE(fs::exists(path)) << "a cut copy";
    if (*c.kept != 0) {
      EXPECT_TRUE(fs::exists(job_ + c.kept));
    }
    fs::remove(path);
  }
}

// The hanger road records its inputs before the programs run, so that a road that a full disk
// stops later (when the record could no longer be written) leaves them known as the job's own.
TEST_F(HangerSelection, TheInputsAreRecordedBeforeTheProgramsRun) {
  Script("free", "copy runs seen\nexit 4\n");
  auto run = MakeRun();
  run->Run();
  EXPECT_TRUE(Has(*run, "ERROR:Hanger Selection Failed")) << run->Messages().Text();
  const std::string seen = talvtest::read_file(job_ + ".seen");
  for (const char* input : {"HGR.HSW ", "HGR.HS2 ", "HGR.HS3 "}) EXPECT_NE(seen.find(input), std::string::npos) << seen;
}

// Record first: the inputs are named in the record of the job's runs before any is written, so
// a disk with room for an input but not for the record leaves no file that the next run takes
// for the engineer's. A record that cannot be written stops the road with nothing written.
TEST_F(HangerSelection, TheInputsAreRecordedBeforeTheyAreWritten) {
  fs::create_directory(job_ + ".runs");  // a record that cannot be written
  auto run = MakeRun();
  run->Run();
  const std::string text = run->Messages().Text();
  EXPECT_NE(text.find("ERROR:The record of this job's runs could not be written ("), std::string::npos) << text;
  EXPECT_NE(text.find("and the files it would name are not written"), std::string::npos) << text;
  EXPECT_FALSE(Has(*run, "free done")) << text;
  for (const char* ext : {".HSW", ".HS2", ".HS3"}) EXPECT_FALSE(fs::exists(job_ + ext)) << ext;
  // The next run finds no file of the job's name that its record does not hold.
  fs::remove(job_ + ".runs");
  auto next = MakeRun();
  next->Run();
  EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
  EXPECT_TRUE(Has(*next, "free done")) << next->Messages().Text();
}

// A file recorded as being written is the run's own whatever stands there (the write may have
// been cut by a full disk); once recorded with its stamp, a change to it makes it another's.
TEST_F(HangerSelection, AFileRecordedAsBeingWrittenIsTheJobsOwn) {
  auto run = MakeRun();
  ASSERT_TRUE(run->RecordRunFiles({"HSW"}));
  EXPECT_NE(talvtest::read_file(job_ + ".runs").find("\nHGR.HSW -\n"), std::string::npos)
      << talvtest::read_file(job_ + ".runs");
  std::ofstream(job_ + ".HSW") << "1,HGR\n3,1,A";  // cut short
  EXPECT_TRUE(run->ForeignFiles(true).empty());
  ASSERT_TRUE(run->RecordRunFiles());
  EXPECT_TRUE(run->ForeignFiles(true).empty());
  std::ofstream(job_ + ".HSW", std::ios::app) << ",M,0.0\n";
  EXPECT_EQ(run->ForeignFiles(true), std::vector<std::string>{job_ + ".HSW"});
}

TEST_F(HangerSelection, FailedSelectionProgram) {
  Script("hanger", "exit 4\n");
  auto run = MakeRun();
  run->Run();
  EXPECT_TRUE(Has(*run, "ERROR:Unexpected process failure : returned 4"));
  EXPECT_TRUE(Has(*run, "ERROR:Support Selection Failed"));
  EXPECT_EQ(run->Messages().Lines().back().text, "ERROR:Hanger Selection Failed");
  EXPECT_FALSE(Has(*run, "hangercheck done"));
}

// The weight/thermal input frees the selection point's label in the weight case and removes
// its vertical force there.
TEST_F(HangerSelection, HangerInputsOfTheSelectionPoint) {
  auto run = MakeRun();
  run->Writer().run_kind = 1;
  THangerDesign h;
  doc_.GetHangerLoadcases(h);
  run->Writer().SetHangerRoles(h);
  run->Writer().WriteInputFile("HSW");
  const auto lines = talvtest::lines_of(talvtest::read_file(job_ + ".HSW"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "9,M,T,Y,,,,W"), lines.end());
  EXPECT_NE(run->Messages().Text().find("WARNING:M: Vertical pt force removed"), std::string::npos);
}

}  // namespace

// Another job's hanger input under the job's name: the hanger run asks before it writes any file,
// and No leaves the folder as it was.
TEST_F(HangerSelection, AsksBeforeReplacingAHangerInputItDidNotWrite) {
  std::ofstream(job_ + ".HS2") << "another job's input\n";
  ui_.QueueAnswer(plat::IDNO);
  auto run = MakeRun();
  run->Run();
  ASSERT_FALSE(ui_.shown().empty());
  EXPECT_NE(ui_.shown()[0].text.find("HGR.HS2"), std::string::npos) << ui_.shown()[0].text;
  EXPECT_EQ(talvtest::read_file(job_ + ".HS2"), "another job's input\n");
  EXPECT_FALSE(fs::exists(job_ + ".HSW"));
  EXPECT_FALSE(Has(*run, "Selected support(s) included."));
}

// The batch run's hanger road refuses the file it did not write, naming it, without a question.
TEST_F(HangerSelection, BatchHangerRunRefusesAFileItDidNotWrite) {
  std::ofstream(job_ + ".HS2") << "another job's input\n";
  auto run = std::make_unique<HangerRun>(doc_, true, true);
  run->SetJobPath(job_);
  run->program_folder = bin_;
  run->options = vormdatagen::DatagenOptions{};
  run->Run();
  EXPECT_TRUE(ui_.shown().empty());
  EXPECT_TRUE(Has(*run, "ERROR:Files not written by this job's runs: HGR.HS2")) << run->Messages().Text();
  EXPECT_EQ(talvtest::read_file(job_ + ".HS2"), "another job's input\n");
  EXPECT_FALSE(fs::exists(job_ + ".HSW"));
}

// The question whether to replace files the run did not write has No as its default button.
TEST_F(HangerSelection, TheQuestionAboutAnotherFileDefaultsToNo) {
  std::ofstream(job_ + ".HS2") << "another job's input\n";
  auto run = MakeRun();
  run->Run();
  ASSERT_FALSE(ui_.shown().empty());
  const plat::ShownBox& box = ui_.shown()[0];
  EXPECT_EQ(box.kind, plat::ShownBox::Kind::Message);
  EXPECT_EQ(box.caption, "Files not written by this job");
  EXPECT_EQ(box.style & plat::kMbButtonsMask, plat::MB_YESNO);
  EXPECT_NE(box.style & plat::MB_DEFBUTTON2, 0u);
}

// A job in inches: the deflection limit typed as 0.4 in reaches the selection program, which
// compares it with movements in millimetres, as 0.4 x 25.4 = 10.16 mm.
TEST_F(HangerSelection, TheDeflectionLimitReachesTheProgramInMillimetres) {
  TCurrentState st;
  doc_.GetCurrentState(st);
  st.units[kUnitProjectionLength] = "in";
  doc_.SetCurrentState(st);
  TSelectionPoint p;
  doc_.SelectionPoints().Get(0, p);
  p.deflection_limit = 0.4;
  doc_.SelectionPoints().Set(0, p);
  auto run = MakeRun();
  run->WriteSelectionPoints();
  const auto lines = talvtest::lines_of(talvtest::read_file(job_ + ".HS3"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7].substr(88, 8), "10.16   ");
}

// Each run puts the selected support in the slot of the one it replaces: three runs leave the job
// with as many support records as one.
TEST_F(HangerSelection, RepeatedRunsDoNotAddSupportRecords) {
  Script("hangercheck", "file HNG\nhsi M S 2 50 3000 1000 2000 20 C1 SZ3\n");
  int after_first = 0;
  for (int i = 0; i < 3; ++i) {
    ui_.Clear();
    ui_.QueueAnswer(6);
    auto run = MakeRun();
    run->Run();
    ASSERT_TRUE(Has(*run, "Selected support(s) included.")) << run->Messages().Text();
    if (i == 0) after_first = doc_.Supports().Count();
    EXPECT_EQ(doc_.Supports().Count(), after_first);
    EXPECT_EQ(SupportAt("M").type, 12);
  }
  EXPECT_EQ(after_first, 3);  // the two anchors and M's support, whose slot the selection took
}
