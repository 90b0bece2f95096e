// The run sequence without widgets, on jobs built through the document, with fake child
// programs (fake_child.cpp) in a program folder of the test's own and scripted answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editops/editops.hpp"
#include "plat/ui_services.hpp"
#include "starters/tlrun.hpp"
#include "vormdatagen/run.hpp"
#include "vormdoc/design_codes.hpp"
#include "writer_fixture.hpp"

namespace {

using namespace vormdoc;
namespace fs = std::filesystem;

// The design code (and edition) of the job, with empty code data confirmed.
void SetCode(TDoc& doc, int code, int apph = 0) {
  TAnalysisParams ap = doc.GetAnalysisParams();
  ap.design_code = code;
  ap.appendix_h = apph;
  doc.SetAnalysisParams(ap);
  const std::vector<char> none(kCodeDataSize, 0);
  doc.SetCodeData(code, ap.code_year, none.data(), none.size(), true);
}

// ASME III 2013 with one Class 2 combination of W and H.
void SetAsme3(TDoc& doc) {
  TAnalysisParams ap = doc.GetAnalysisParams();
  ap.design_code = 4;
  ap.code_year = FindEditionSlot(4, 2013);
  doc.SetAnalysisParams(ap);
  CBranchData bd;
  doc.GetBranchData(0, bd);
  bd.asme3_class = 2;
  bd.yield_stress = 240.0;
  doc.BranchDataRecords().Set(0, bd);
  TAsme3Data code;
  code.class23_count = 1;
  code.class23[0].sustained = "W";
  code.class23[0].thermal = "H";
  code.class23[0].service_level = 1;
  const std::vector<char> bytes = EncodeRecord(code);
  doc.SetCodeData(4, ap.code_year, bytes.data(), bytes.size(), true);
}

class TestRun : public vormdatagen::TDatagenRun {
 public:
  using TDatagenRun::TDatagenRun;
  std::vector<std::vector<std::string>> started;
  std::vector<bool> waited;
  int closes = 0;
  int ended = 0;
  std::uint32_t forced_result = 0;
  bool force = false;

 protected:
  void StartProgram(const std::vector<std::string>& args, bool wait) override {
    started.push_back(args);
    waited.push_back(wait);
  }
  void RequestClose() override { ++closes; }
  void OnRunEnded() override { ++ended; }
  std::uint32_t RunChild(const std::vector<std::string>& args, int mode) override {
    return force ? forced_result : TDatagenRun::RunChild(args, mode);
  }
};

class RunSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin_);
    for (const char* p : {"free", "xdata", "tlrun", "statics", "hanger", "hangercheck"})
      fs::create_symlink(fs::path(TALV_TEST_DIR) / "datagen_fake_child", fs::path(bin_) / p);
    vormtool::BuildStraightJob(doc_, "RUN");
    editops::SetCurrentDocument(&doc_);
  }
  void TearDown() override { editops::SetCurrentDocument(nullptr); }

  std::unique_ptr<TestRun> MakeRun(bool batch = false, bool hangers = false) {
    auto run = std::make_unique<TestRun>(doc_, hangers, batch);
    run->SetJobPath(job_);
    run->program_folder = bin_;
    run->options = vormdatagen::DatagenOptions{};
    return run;
  }
  void Script(const std::string& program, const std::string& text) {
    std::ofstream(dir_.file("fake_" + program + ".txt")) << text;
  }
  static std::vector<std::string> Texts(vormdatagen::TDatagenRun& run) {
    std::vector<std::string> out;
    for (const auto& l : run.Messages().Lines()) out.push_back(l.text);
    return out;
  }
  static bool Has(vormdatagen::TDatagenRun& run, const std::string& text) {
    for (const auto& l : run.Messages().Lines())
      if (l.text == text) return true;
    return false;
  }

  talvtest::TempDir dir_{"datagen_run"};
  std::string bin_ = dir_.file("bin");
  std::string job_ = dir_.file("RUN");
  TDoc doc_ = dgtest::NewDoc();
  plat::ScriptedUiServices ui_;
  plat::ScopedUiServices scoped_{ui_};
};

TEST_F(RunSequence, OrdinaryRunAsksTwiceAndReachesTheAnalysis) {
  ui_.QueueAnswer(plat::IDYES);
  ui_.QueueAnswer(plat::IDYES);
  auto run = MakeRun();
  run->Run();
  ASSERT_EQ(ui_.shown().size(), 2u);
  EXPECT_EQ(ui_.shown()[0].text, "Proceed to Validation?");
  EXPECT_EQ(ui_.shown()[0].instruction, "Data generation complete");
  EXPECT_EQ(ui_.shown()[1].text, "Proceed to Analysis?");
  EXPECT_EQ(ui_.shown()[1].instruction, "Validation complete");
  EXPECT_TRUE(run->AnalysisComplete());
  EXPECT_EQ(run->closes, 0);
  EXPECT_EQ(run->ended, 1);
  const auto t = Texts(*run);
  EXPECT_EQ(t.front(), "Generating data for job " + job_);
  EXPECT_EQ(t[1].size(), std::string("05-03-2024   09:07").size());
  EXPECT_EQ(t[3], "Deleting old files...");
  EXPECT_EQ(t.back(), "Analysis complete");
  EXPECT_TRUE(Has(*run, "free done"));
  EXPECT_TRUE(Has(*run, "tlrun done"));
  EXPECT_TRUE(Has(*run, "Validation... "));
  EXPECT_TRUE(Has(*run, "Validation successful"));
  // TL1, TL2 and SV1 were left; TL3 and TL4 were not.
  EXPECT_EQ(run->ExistingOutputFiles(),
            (std::vector<std::string>{"Validation output file (.TL1)", "Static analysis output file (.TL2)",
                                      "OXEL results file (.SV1)"}));
  EXPECT_TRUE(run->started.empty());
}

TEST_F(RunSequence, NoToValidationEndsTheRun) {
  ui_.QueueAnswer(plat::IDNO);
  auto run = MakeRun();
  run->Run();
  EXPECT_FALSE(Has(*run, "free done"));
  EXPECT_EQ(Texts(*run).back(), "Data generated.");
  EXPECT_EQ(run->ended, 1);
  EXPECT_TRUE(fs::exists(job_ + ".INP"));
}

TEST_F(RunSequence, BatchModeAsksNothingAndClosesAfterTheAnalysis) {
  auto run = MakeRun(true);
  run->options.display_tl1 = true;  // not in batch mode
  run->Run();
  EXPECT_TRUE(ui_.shown().empty());
  EXPECT_TRUE(run->started.empty());
  EXPECT_TRUE(run->AnalysisComplete());
  EXPECT_EQ(run->closes, 1);
}

TEST_F(RunSequence, AutomaticOptionsAndTheValidationListing) {
  auto run = MakeRun();
  run->options.auto_validate = run->options.auto_analyse = run->options.display_tl1 = true;
  run->Run();
  EXPECT_TRUE(ui_.shown().empty());
  ASSERT_EQ(run->started.size(), 1u);
  EXPECT_EQ(run->started[0], (std::vector<std::string>{bin_ + "/browser", job_ + ".TL1", "/TALV"}));
  EXPECT_TRUE(run->waited[0]);
  EXPECT_TRUE(run->AnalysisComplete());
}

// Exit codes, missing result files and the lines they give; the validation listing is shown
// (not waiting) after a failed validation.
TEST_F(RunSequence, FailedValidation) {
  Script("free", "out ERROR- BAD CARD\nfile TL1\nexit 3\n");
  auto run = MakeRun(true);
  run->Run();
  const auto t = Texts(*run);
  const std::vector<std::string> tail(t.end() - 3, t.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"ERROR- BAD CARD", "ERROR:Unexpected process failure : returned 3",
                                            "ERROR:Validation failed."}));
  ASSERT_EQ(run->started.size(), 1u);
  EXPECT_EQ(run->started[0][1], job_ + ".TL1");
  EXPECT_FALSE(run->waited[0]);
  EXPECT_EQ(run->closes, 0);
  EXPECT_FALSE(run->AnalysisComplete());
  EXPECT_EQ(run->ended, 1);
}

TEST_F(RunSequence, ZeroExitWithoutItsFileCountsAsFailed) {
  Script("tlrun", "out no results\n");
  auto run = MakeRun(true);
  run->Run();
  EXPECT_FALSE(Has(*run, "ERROR:Unexpected process failure : returned 0"));
  EXPECT_EQ(Texts(*run).back(), "ERROR:Analysis failed.");
  EXPECT_EQ(run->closes, 0);
}

TEST_F(RunSequence, ResultCodesAsTheListShowsThem) {
  for (const auto& [code, text] : std::vector<std::pair<std::uint32_t, std::string>>{
           {3u, "3"}, {3221225477u, "3.22123e+09"}, {2u, "2"}}) {
    auto run = MakeRun(true);
    run->force = true;
    run->forced_result = code;
    EXPECT_FALSE(run->RunProgram("free", {}, vormdatagen::kValidationLines));
    EXPECT_EQ(run->Messages().Lines().back().text, "ERROR:Unexpected process failure : returned " + text);
    EXPECT_EQ(run->Messages().Errors(), 1);
  }
}

// Popup mode reads the exit code: a failing child fails the step (without the captured modes'
// result line).
TEST_F(RunSequence, PopupModeReadsTheExitCode) {
  Script("free", "exit 1\n");
  auto run = MakeRun(true);
  run->options.process = 2;
  run->Run();
  EXPECT_FALSE(Has(*run, "ERROR:Unexpected process failure : returned 1"));
  EXPECT_EQ(Texts(*run).back(), "ERROR:Validation failed.");
}

TEST_F(RunSequence, ArgumentsAndCapturedLines) {
  Script("free", "args\nfile BIN\nlong 1025\nlong 1024\nout WARNING- A\nout         continued\nraw last\n");
  auto run = MakeRun(true);
  run->Run();
  EXPECT_TRUE(Has(*run, "ARG:" + bin_ + "/free"));
  EXPECT_TRUE(Has(*run, "ARG:" + job_));
  EXPECT_TRUE(Has(*run, "Unknown message received"));
  EXPECT_TRUE(Has(*run, std::string(1024, 'x')));
  EXPECT_TRUE(Has(*run, "        continued"));
  // The last line without a line feed is shown too.
  EXPECT_TRUE(Has(*run, "last"));
  // Captured lines change no count.
  EXPECT_EQ(run->Messages().Errors(), 0);
}

TEST_F(RunSequence, AnalysisSwitches) {
  struct Case {
    int code;
    int apph;
    std::vector<std::string> switches;
  };
  for (const Case& c : {Case{5, 0, {"/NOAPPH"}}, Case{3, 1, {"/APPH"}}, Case{5, 1, {}}, Case{3, 0, {}}}) {
    SetCode(doc_, c.code, c.apph);
    auto run = MakeRun(true);
    EXPECT_EQ(run->AnalysisSwitches(), c.switches) << c.code << " " << c.apph;
  }
}

TEST_F(RunSequence, WarningsStopTheRunWhenAsked) {
  auto run = MakeRun(true);
  run->options.fail_if_warnings = true;
  run->Run();
  ASSERT_GT(run->Messages().Warnings(), 0);
  EXPECT_EQ(Texts(*run).back(), "Validation cancelled.");
  EXPECT_TRUE(fs::exists(job_ + ".INP"));
  EXPECT_FALSE(Has(*run, "free done"));
}

TEST_F(RunSequence, AnOldFileThatCannotBeDeletedStopsTheRun) {
  fs::create_directories(job_ + ".TL2/inside");
  auto run = MakeRun(true);
  run->Run();
  const auto t = Texts(*run);
  EXPECT_EQ(t[t.size() - 2], "ERROR:Unable to delete old intermediate and output files.");
  EXPECT_EQ(t.back(), "You may have the Browser or OXEL open on results files for this job.");
  EXPECT_EQ(run->ended, 0);
  EXPECT_FALSE(fs::exists(job_ + ".INP"));
}

TEST_F(RunSequence, SuppressedLoadcases) {
  CLoadcase h;
  doc_.GetLoadcase(1, h);
  h.included = 0;
  doc_.SetLoadcase(1, h);
  {
    auto run = MakeRun(true);  // asked in batch mode too; closed: the run ends without a line
    const auto before = run->Messages().Lines().size();
    run->Run();
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].instruction, "Suppressed loadcases detected");
    EXPECT_EQ(ui_.shown()[0].text,
              "The following loadcases have been disabled for the analysis, from the Loadcase Names screen: H");
    EXPECT_EQ(run->Messages().Lines().size(), before + 4);  // header lines and "Deleting old files..."
    EXPECT_FALSE(fs::exists(job_ + ".INP"));
  }
  ui_.Clear();
  ui_.QueueAnswer(200);
  auto run = MakeRun(true);
  run->Run();
  EXPECT_FALSE(run->Writer().full_analysis);
  EXPECT_TRUE(run->AnalysisComplete());
}

TEST_F(RunSequence, NoForceLoadcaseWarnsOfTheWeight) {
  CLoadcase w;
  doc_.GetLoadcase(0, w);
  w.type = 3;
  doc_.SetLoadcase(0, w);
  auto run = MakeRun(true);
  run->Writer().full_analysis = true;
  EXPECT_TRUE(run->CheckBeforeGeneration());
  EXPECT_TRUE(Has(*run, "WARNING:Initial branch has no weight (factors) - check spring supports"));
}

// An ASME III job: the extra data step runs when validation left the .PPI beside the .ASM; a
// validation that left no .PPI is a failed validation, not an analysis without the extra data.
TEST_F(RunSequence, Asme3ExtraDataStep) {
  SetAsme3(doc_);
  {
    Script("free", "file BIN\nfile TL1\nfile PPI\n");
    auto run = MakeRun(true);
    run->Run();
    ASSERT_TRUE(fs::exists(job_ + ".ASM")) << run->Messages().Text();
    EXPECT_TRUE(Has(*run, "Extra Data Validation... "));
    EXPECT_TRUE(Has(*run, "xdata done"));
  }
  Script("free", "file BIN\nfile TL1\n");
  auto run = MakeRun(true);
  run->Run();
  EXPECT_FALSE(Has(*run, "xdata done"));
  EXPECT_FALSE(Has(*run, "tlrun done"));
  EXPECT_EQ(Texts(*run).back(), "ERROR:Validation failed.");
}

TEST_F(RunSequence, OldFormatSupplementaryFile) {
  SetAsme3(doc_);
  std::ofstream(job_ + ".ASM") << "OLD DATA\n";
  ui_.QueueAnswer(7);
  auto run = MakeRun();
  EXPECT_TRUE(run->CheckBeforeGeneration());
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].instruction, "Existing ASM file found");
  EXPECT_EQ(talvtest::read_file(job_ + ".AS1"), "OLD DATA\n");
  EXPECT_FALSE(fs::exists(job_ + ".ASM"));
  // The editor's own file (first line "#") is replaced without a question.
  std::ofstream(job_ + ".ASM") << "# written by the editor\n";
  ui_.Clear();
  EXPECT_TRUE(run->CheckBeforeGeneration());
  EXPECT_TRUE(ui_.shown().empty());
  EXPECT_FALSE(fs::exists(job_ + ".ASM"));
  // Closing the question: "Validation cancelled".
  std::ofstream(job_ + ".ASM") << "OLD\n";
  EXPECT_FALSE(run->CheckBeforeGeneration());
  EXPECT_EQ(run->Messages().Lines().back().text, "ERROR:Validation cancelled");
}

}  // namespace

// A job whose hanger selection point has no support yet: the run stops before validation, says
// that the hanger selection comes first and offers it; Yes asks for the hanger selection dialog.
TEST_F(RunSequence, HangerSelectionPointWithoutSupportOffersTheHangerSelection) {
  struct Case {
    int answer;
    bool requested;
  };
  for (const Case c : {Case{plat::IDYES, true}, Case{plat::IDNO, false}}) {
    SCOPED_TRACE(c.answer);
    doc_ = dgtest::NewDoc();
    const int data = vormtool::SetUpTestJob(doc_, "RUN");
    vormtool::AddTestBranch(doc_, {{0, 0, 0}, {2000, 0, 0}}, "A", "HS1", data);
    vormtool::AddTestBranch(doc_, {{2000, 0, 0}, {4000, 0, 0}}, "HS1", "B", data);
    for (int i = 0; i < doc_.Labels().Count(); ++i) {
      TBranchEndLabel l;
      if (!doc_.Labels().Get(i, l)) continue;
      if (l.name.str() == "HS1") {
        l.selection_point = doc_.SelectionPoints().Add(TSelectionPoint{});
      } else {
        CSupport s;
        s.type = 3;
        l.support = doc_.AddSupport(s);
      }
      doc_.Labels().Set(i, l);
    }
    ui_.QueueAnswer(c.answer);
    auto run = MakeRun();
    run->Run();
    EXPECT_TRUE(Has(*run, "ERROR:HS1 has not had a support selected"));
    EXPECT_TRUE(Has(*run, vormdatagen::kHangerSelectionFirst));
    EXPECT_TRUE(Has(*run, "Validation cancelled."));
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown().back().instruction, "Hanger selection comes first");
    EXPECT_EQ(run->HangerSelectionRequested(), c.requested);
    EXPECT_EQ(run->closes, c.requested ? 1 : 0);
    EXPECT_FALSE(Has(*run, "free done"));
  }
}

// ---- files the run did not write

// The engineer's own input and listing under the job's name (the listing spelt in lower case,
// which the chain's programs would open all the same): the batch run refuses, naming both, and
// leaves every file as it was; nothing runs.
TEST_F(RunSequence, BatchRunRefusesFilesItDidNotWrite) {
  dir_.write("RUN.INP", "1,THE ENGINEER'S OWN INPUT\n");
  dir_.write("run.tl2", "the engineer's own listing\n");
  auto run = MakeRun(true);
  run->Run();
  EXPECT_FALSE(run->AnalysisComplete());
  EXPECT_TRUE(Has(*run, "ERROR:Files not written by this job's runs: RUN.INP, run.tl2")) << run->Messages().Text();
  EXPECT_FALSE(Has(*run, "Deleting old files..."));
  EXPECT_FALSE(Has(*run, "free done"));
  EXPECT_EQ(talvtest::read_file(dir_.file("RUN.INP")), "1,THE ENGINEER'S OWN INPUT\n");
  EXPECT_EQ(talvtest::read_file(dir_.file("run.tl2")), "the engineer's own listing\n");
  EXPECT_TRUE(ui_.shown().empty());
}

// The ordinary run asks, naming the files: No leaves them; Yes runs and replaces them.
TEST_F(RunSequence, QuestionNamesTheFilesItDidNotWrite) {
  struct Case {
    int answer;
    bool complete;
  };
  for (const Case c : {Case{plat::IDNO, false}, Case{plat::IDYES, true}}) {
    SCOPED_TRACE(c.answer);
    ui_.Clear();
    dir_.write("RUN.INP", "1,THE ENGINEER'S OWN INPUT\n");
    ui_.QueueAnswer(c.answer);
    auto run = MakeRun();
    run->options.auto_validate = run->options.auto_analyse = true;
    run->Run();
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown()[0].caption, "Files not written by this job");
    EXPECT_NE(ui_.shown()[0].style & plat::MB_DEFBUTTON2, 0u);  // Return answers No
    EXPECT_NE(ui_.shown()[0].text.find("\n    RUN.INP"), std::string::npos) << ui_.shown()[0].text;
    EXPECT_EQ(run->AnalysisComplete(), c.complete);
    EXPECT_EQ(talvtest::read_file(dir_.file("RUN.INP")) == "1,THE ENGINEER'S OWN INPUT\n", !c.complete);
  }
}

// The run's own files of an earlier run are replaced without a question; one put in the place of
// one of them since is another's.
TEST_F(RunSequence, ItsOwnEarlierFilesAreReplacedWithoutAQuestion) {
  for (int i = 0; i < 2; ++i) {
    auto run = MakeRun(true);
    run->Run();
    EXPECT_TRUE(run->AnalysisComplete()) << run->Messages().Text();
  }
  EXPECT_TRUE(ui_.shown().empty());
  dir_.write("RUN.TL2", "a listing copied in from elsewhere, longer than the fake one\n");
  auto run = MakeRun(true);
  run->Run();
  EXPECT_FALSE(run->AnalysisComplete());
  EXPECT_TRUE(Has(*run, "ERROR:Files not written by this job's runs: RUN.TL2")) << run->Messages().Text();
  EXPECT_TRUE(fs::exists(dir_.file("RUN.INP")));
}

// The record of the runs is written anew: a link placed at its name is replaced, and the file it
// named stays as it was. A record that cannot be written (a folder in its place) is reported with
// the reason and stays as it was.
TEST_F(RunSequence, TheRecordOfTheRunsIsWrittenAnewOrItsFailureReported) {
  dir_.write("other.txt", "a file of the engineer's\n");
  fs::create_symlink(dir_.file("other.txt"), dir_.file("RUN.runs"));
  fs::create_symlink(dir_.file("other.txt"), dir_.file("RUN.runs.new"));
  auto run = MakeRun(true);
  run->Run();
  EXPECT_TRUE(run->AnalysisComplete()) << run->Messages().Text();
  EXPECT_EQ(talvtest::read_file(dir_.file("other.txt")), "a file of the engineer's\n");
  EXPECT_FALSE(fs::is_symlink(dir_.file("RUN.runs")));
  EXPECT_NE(talvtest::read_file(dir_.file("RUN.runs")).find("RUN.INP "), std::string::npos);
  for (const auto& e : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().filename().string().find(".RUN.runs"), std::string::npos) << e.path();

  // A job whose files stand in no record: the run writes them all, then fails to record them.
  for (const auto& e : fs::directory_iterator(dir_.path()))
    if (e.path().filename().string().rfind("RUN.", 0) == 0) fs::remove(e.path());
  fs::create_directory(dir_.file("RUN.runs"));
  auto again = MakeRun(true);
  again->Run();
  const std::string text = again->Messages().Text();
  const auto at = text.find("ERROR:The record of this job's runs could not be written (");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find("The record of this job's runs", at + 10), std::string::npos) << "said once";
  EXPECT_NE(text.find("Is a directory", at), std::string::npos) << text;
  EXPECT_TRUE(fs::is_directory(dir_.file("RUN.runs")));
}

// A dead weight factor of 0.2 typed for the occasional case SEISX on one of two branches: the run
// warns that the case loads one branch only; typed on both, it says nothing.
TEST_F(RunSequence, WarnsWhenAnOccasionalCaseWeighsSomeBranchesOnly) {
  for (const bool both : {false, true}) {
    SCOPED_TRACE(both);
    doc_ = dgtest::NewDoc();
    const int first = vormtool::SetUpTestJob(doc_, "RUN");
    const int seis = doc_.AddLoadcase(CLoadcase("SEISX", 3, 0, 0));
    CLoadcaseData lcd;
    doc_.LoadcaseDataRecords().Get(first, lcd);
    lcd.items[3][static_cast<std::size_t>(seis)] = 137.9f;
    const int second = doc_.LoadcaseDataRecords().Add(lcd);
    lcd.items[4][static_cast<std::size_t>(seis)] = 0.2f;
    doc_.LoadcaseDataRecords().Set(first, lcd);
    if (both) doc_.LoadcaseDataRecords().Set(second, lcd);
    vormtool::AddTestBranch(doc_, {{0, 0, 0}, {2000, 0, 0}}, "A", "M", first);
    vormtool::AddTestBranch(doc_, {{2000, 0, 0}, {4000, 0, 0}}, "M", "B", second);
    auto run = MakeRun(true);
    ASSERT_TRUE(run->CheckBeforeGeneration());
    EXPECT_EQ(Has(*run, "WARNING:Occasional case SEISX has weight factors on 1 of 2 branches only (Loadcase > Data "
                        "edits the current branch, or every branch of the group being edited)"),
              !both)
        << run->Messages().Text();
  }
}

// A BS 806 job with Appendix H at tees: the run driver's last step, Appendix H, is not part of the
// suite and fails after the code check left its results. The run says what was left out and ends
// complete; a failure before that (the results file missing, another step's line) stays a failure.
TEST_F(RunSequence, AppendixHLeftOutAfterACompleteCodeCheck) {
  struct Case {
    const char* script;
    bool complete;
  };
  const std::string apph_line = std::string("out ") + tlrun::kAppendixHFailed + "1\n";
  for (const Case& c : {Case{"file SV1\nfile TL3\n", true}, Case{"file TL3\n", false}}) {
    SCOPED_TRACE(c.script);
    fs::remove(dir_.file("RUN.SV1"));
    Script("tlrun", std::string(c.script) + apph_line + "exit 1\n");
    SetCode(doc_, 5, 1);
    auto run = MakeRun(true);
    run->Run();
    EXPECT_EQ(run->AnalysisComplete(), c.complete) << run->Messages().Text();
    EXPECT_EQ(Has(*run, "WARNING:The code check's results are complete. BS 806 Appendix H at tees is not available in "
                        "this suite and was left out (Edit > Analysis parameters)."),
              c.complete);
    EXPECT_EQ(Has(*run, "ERROR:Analysis failed."), !c.complete);
  }
  Script("tlrun", "file SV1\nout Error: Stress analysis failed, returned 1\nexit 1\n");
  auto run = MakeRun(true);
  run->Run();
  EXPECT_FALSE(run->AnalysisComplete());
}
