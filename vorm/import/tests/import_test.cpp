// The keyword file import: a whole model, the reader's rules, the keyword groups and their
// numbers (worked out by hand below), bad lines, the fixed stores and the finishing steps.
#include <cmath>
#include <map>
#include <sstream>

#include "import_fixture.hpp"
#include "plat/settings.hpp"
#include "textconv/keyword_file.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/record_io.hpp"

using namespace vormdoc;
using vormimport::TCnvImporter;
using uilib::IsUnset;

namespace {

class KeywordImport : public importtest::ImportTest {};

int InUse(const auto& container) { return container.CountInUse(); }

// A straight line A - B in millimetres: a 6 in weld neck flange of class 150 at A (3.50 in long
// in the library, 88.9 mm), two projections of 1000 mm, the last pipe to B, an anchor at B.
const char* const kModel =
    "DEFBEND=1.5D\n"
    "CALC=LINE1\n"
    "TITLE=Import test line\n"
    "DESIGNCODE=31.3,2018\n"
    "INPUTUNIT=PROJ_LENGTH,mm\n"
    "INPUTUNIT=TEMPERATURE,deg.C\n"
    "LOADCASE=OPE1,-Y\n"
    "LABEL=A,0,0,0\n"
    "LABEL=B,3000,0,0\n"
    "STARTLABEL=A\n"
    "BRANCHDATA=CS,1000,,,50,120,,,\n"
    "PIPEDATA=6IN,40,150,1.5,12.5\n"
    "LCDATA=OPE1,200,1.5,137.9,,,,,,1,\n"
    "FORFIT=WN,6IN,,150\n"
    "PROJ=1000,0,0\n"
    "PROJ=1000,0,0\n"
    "ENDLABEL=B\n"
    "SUPPORT=ANCHOR\n"
    "SPECTRUM=SITE 1,1,2,LOG,LOG\n"
    "SPECTRUM=0.5,0.1\n"
    "SPECTRUM=1.0,0.5\n"
    "SPECTRUM=0.25,2\n"
    "ENDSPECTRUM=\n"
    "RAFT=1,1,0,0,0,1,0\n"
    "RAFT=A\n"
    "RAFT=B\n"
    "ENDRAFT=\n"
    "MRSCASE=1,1,1,1.5,,1,0.5,,1,,10\n"
    "DCODES=OPE1,,,1,1,0\n";

}  // namespace

TEST_F(KeywordImport, TheKeywordTableIsTheConvertersTable) {
  // Each keyword of the converters' table is read by the handler of that name: a line of the
  // keyword alone (no values) never fails with the command failure box of another keyword.
  const auto& table = cnv::KeywordTable();
  EXPECT_EQ(table.size(), 58u);
  EXPECT_EQ(cnv::MatchKeyword("DCODES=A"), 34);
  EXPECT_EQ(cnv::MatchKeyword("DCODE=S"), 51);
}

TEST_F(KeywordImport, AWholeModelGivesItsRecords) {
  ASSERT_TRUE(ImportText(kModel)) << (messages.empty() ? "" : messages.front().text);
  EXPECT_TRUE(messages.empty()) << messages.front().text;
  const TAnalysisParams& a = doc.GetAnalysisParams();
  EXPECT_EQ(a.calculation_id.str(), "LINE1");
  EXPECT_EQ(a.comments[0].str(), "Import test line");
  EXPECT_EQ(a.design_code, 2);
  EXPECT_EQ(a.code_year, FindEditionSlot(2, 2018));
  EXPECT_EQ(a.model_name.str(), "model");
  EXPECT_DOUBLE_EQ(a.ambient, 20.0);  // no AMBIENT line, deg.C

  // Points A, B, two projection ends, the flange's far end: five; pipes: the flange piece, the
  // rest of the first pipe, the second pipe, the last pipe to B.
  EXPECT_EQ(InUse(doc.Points()), 5);
  EXPECT_EQ(InUse(doc.Pipes()), 4);
  ASSERT_EQ(InUse(doc.Branches()), 1);
  CBranch b;
  ASSERT_TRUE(doc.GetBranch(0, b));
  EXPECT_EQ(b.start, LabelNamed("A").point);
  EXPECT_EQ(b.end, LabelNamed("B").point);
  for (int i = 0; i < doc.GetPipeCount(); ++i) {
    TPipe p;
    if (doc.GetPipe(i, p)) {
      EXPECT_EQ(p.branch, 0) << i;
    }
  }
  CBranchData bd;
  ASSERT_TRUE(doc.GetBranchData(b.branch_data, bd));
  EXPECT_EQ(bd.material.str(), "CS");
  EXPECT_DOUBLE_EQ(bd.contents_density, 1000.0);
  EXPECT_DOUBLE_EQ(bd.insulation_thickness, 50.0);
  EXPECT_DOUBLE_EQ(bd.insulation_density, 120.0);

  // The flange: a pipe from A carrying the key, 88.9 mm long (3.50 in x 25.4).
  const int a_pipe = doc.GetFirstPipeAtPoint(LabelNamed("A").point);
  TPipe flange;
  ASSERT_TRUE(doc.GetPipe(a_pipe, flange));
  TFittingKey key;
  ASSERT_TRUE(doc.GetFittingKey(flange.fitting, key));
  EXPECT_EQ(key.code.str(), "WN");
  EXPECT_EQ(key.kind.str(), "F");
  EXPECT_EQ(key.nominal.str(), "6IN");
  EXPECT_EQ(key.rating.str(), "150");
  EXPECT_EQ(key.rating2.str(), "150");
  EXPECT_NEAR(doc.GetPipeLength(a_pipe), 88.9, 1e-9);
  CPipeData pd;
  ASSERT_TRUE(doc.GetPipeData(flange.pipe_data, pd));
  EXPECT_EQ(pd.nominal.str(), "6IN");
  EXPECT_EQ(pd.schedule.str(), "40");
  EXPECT_DOUBLE_EQ(pd.tolerance, 12.5);

  // The anchor at B; a nozzle at the free end A along the pipe, of the pipe's size.
  CSupport s;
  ASSERT_TRUE(doc.GetSupport(LabelNamed("B").support, s));
  EXPECT_EQ(s.type, 3);
  EXPECT_EQ(LabelNamed("B").nozzle, -1);
  TNozzle n;
  ASSERT_TRUE(doc.GetNozzle(LabelNamed("A").nozzle, n));
  EXPECT_NEAR(n.direction[0], 1.0, 1e-12);
  EXPECT_NEAR(n.direction[1], 0.0, 1e-12);
  EXPECT_EQ(n.nominal.str(), "6IN");
  EXPECT_EQ(n.schedule.str(), "40");

  // The loadcase with its weight direction, its data, and the modulus mode 2; the combination
  // row names it as its sustained case, so it is Sustained.
  CLoadcase lc;
  ASSERT_TRUE(doc.GetLoadcase(0, lc));
  EXPECT_EQ(lc.name.str(), "OPE1");
  EXPECT_EQ(lc.type, 1);
  EXPECT_EQ(lc.modulus_mode, 2);
  EXPECT_EQ(lc.live.override_, 1);
  EXPECT_EQ(lc.live.axis.str(), "-Y");
  TDynamicsParams d;
  doc.GetDynamicsParams(d);
  EXPECT_EQ(d.loadcase.str(), "OPE1");
  CLoadcaseData data;
  ASSERT_TRUE(doc.GetLoadcaseData(b.loadcase_data, data));
  EXPECT_FLOAT_EQ(data.items[0][0], 200.0f);
  EXPECT_FLOAT_EQ(data.items[2][0], 1.5f);
  EXPECT_FLOAT_EQ(data.items[3][0], 137.9f);
  EXPECT_FLOAT_EQ(data.items[6][0], 1.0f);

  // The spectrum in slot 1 (slot 0 the damping function's empty table).
  ASSERT_EQ(doc.ResponseSpectra().Count(), 2);
  TResponseSpectra sp;
  ASSERT_TRUE(doc.ResponseSpectra().Get(1, sp));
  EXPECT_EQ(sp.description.str(), "SITE1");
  EXPECT_EQ(sp.number, 1);
  EXPECT_EQ(sp.type, 1);
  EXPECT_EQ(sp.log_values, 1);
  EXPECT_EQ(sp.log_periods, 1);
  ASSERT_EQ(sp.count, 3);
  EXPECT_DOUBLE_EQ(sp.values[1], 1.0);
  EXPECT_DOUBLE_EQ(sp.periods[2], 2.0);

  // The raft over A and B, the earthquake on it, the combination row.
  ASSERT_EQ(doc.GetRaftCount(), 1);
  TSeismicRaft raft;
  ASSERT_TRUE(doc.GetRaft(0, raft));
  EXPECT_EQ(raft.number, 1);
  EXPECT_EQ(raft.description.str(), "Raft 1");
  EXPECT_EQ(raft.labels, (std::vector<std::int32_t>{doc.FindLabel("A"), doc.FindLabel("B")}));
  EXPECT_DOUBLE_EQ(raft.axes[4], 1.0);
  CMRSCase eq;
  ASSERT_TRUE(doc.EarthquakeCases().Get(doc.FindMrsCase(1), eq));
  EXPECT_EQ(eq.description.str(), "Earthquake number 1");
  ASSERT_EQ(eq.count, 1);
  EXPECT_EQ(eq.entries[0].raft, 1);
  EXPECT_DOUBLE_EQ(eq.entries[0].axes[0].scale, 1.5);
  EXPECT_TRUE(IsUnset(eq.entries[0].axes[0].movement));
  EXPECT_DOUBLE_EQ(eq.entries[0].axes[2].movement, 10.0);
  std::vector<char> bytes(TLoadcaseCombinations::kSize);
  doc.GetCodeData(2, a.code_year, bytes.data(), bytes.size());
  const auto comb = DecodeRecord<TLoadcaseCombinations>(bytes);
  ASSERT_EQ(comb.count, 1);
  EXPECT_EQ(comb.entries[0].sustained.str(), "OPE1");
  EXPECT_DOUBLE_EQ(comb.entries[0].stress_scale, 1.0);
  EXPECT_EQ(comb.entries[0].dynamic_occasional, 0);

  // The default bend of the DEFBEND line.
  CBend bend;
  ASSERT_TRUE(doc.FindJobBend("", bend));
  EXPECT_EQ(bend.radius_kind, 2);
  EXPECT_DOUBLE_EQ(bend.radius_multiple, 1.5);
}

TEST_F(KeywordImport, AnImportedModelPassesTheConnectivityCheckAndIsSavedAndReadBack) {
  ASSERT_TRUE(ImportText(kModel));
  std::vector<std::string> lines;
  bool error = false, warning = false;
  doc.CheckModelConnectivity(lines, error, warning);
  EXPECT_FALSE(error);
  EXPECT_FALSE(warning);
  for (const auto& l : lines) EXPECT_EQ(l.find("(ERROR)"), std::string::npos) << l;

  const std::vector<char> image = doc.EncodeJobFile();
  TDoc back{std::filesystem::path(LIBFILES_SHARE_DIR)};
  back.DecodeJobFile(image);
  EXPECT_EQ(back.EncodeJobFile(), image);
  EXPECT_EQ(back.Points().CountInUse(), 5);
  EXPECT_EQ(back.FindLabel("B"), doc.FindLabel("B"));
  EXPECT_EQ(back.GetRaftCount(), 1);
  EXPECT_EQ(back.ResponseSpectra().Count(), 2);
}

// ---------------------------------------------------------------- the reader's rules

TEST_F(KeywordImport, FieldCutting) {
  using F = std::vector<std::string>;
  EXPECT_EQ(TCnvImporter::SplitFields(" A1 , 0 , 0 , 0", 0), (F{"A1", "0", "0", "0"}));
  EXPECT_EQ(TCnvImporter::SplitFields("PIPE 1", 0), (F{"PIPE1"}));
  EXPECT_EQ(TCnvImporter::SplitFields("A,B,", 0), (F{"A", "B"}));
  EXPECT_EQ(TCnvImporter::SplitFields("A,B,", 4), (F{"A", "B", "", ""}));
  EXPECT_EQ(TCnvImporter::SplitFields(",,X", 1), (F{"", "", "X"}));
  EXPECT_EQ(TCnvImporter::SplitFields("", 2), (F{"", ""}));
}

TEST_F(KeywordImport, FieldReaders) {
  struct Case {
    const char* field;
    double real;
    int integer;
  };
  for (const Case& c : {Case{"", UnsetValue, -1}, Case{"2.5", 2.5, 2}, Case{"-7", -7.0, -7}, Case{"1e3", 1000.0, 1000}, Case{"2.0E1", 20.0, 20},
                        Case{"ABC", 0.0, 0}, Case{"12X", 12.0, 12}, Case{"99999999999", 99999999999.0, 0}}) {
    EXPECT_DOUBLE_EQ(TCnvImporter::ReadReal(c.field), c.real) << c.field;
    EXPECT_EQ(TCnvImporter::ReadInt(c.field), c.integer) << c.field;
  }
  EXPECT_EQ(TCnvImporter::ReadYesNo("Yes"), 1);
  EXPECT_EQ(TCnvImporter::ReadYesNo("n"), 0);
  EXPECT_EQ(TCnvImporter::ReadYesNo(""), -1);
  EXPECT_EQ(TCnvImporter::ReadYesNo("1"), -1);
}

TEST_F(KeywordImport, AFieldWithoutANumberReadsZeroNotAnEarlierValue) {
  ASSERT_TRUE(ReadOnly("LABEL=A,5,X,7\n"));
  EXPECT_DOUBLE_EQ(PointOf("A").x, 5.0);
  EXPECT_DOUBLE_EQ(PointOf("A").y, 0.0);
  EXPECT_DOUBLE_EQ(PointOf("A").z, 7.0);
}

TEST_F(KeywordImport, DCodeSIsNotDCodeAndAKeywordAloneHasAnEmptyValue) {
  ASSERT_TRUE(ReadOnly("DESIGNCODE=31.3,2018\nDCODES=SUS,,,1,1,0\nDCODE=S,OPE,,,2,2,1\nCALC\nENDSPECTRUM\n"));
  std::vector<char> bytes(TLoadcaseCombinations::kSize);
  doc.GetCodeData(2, doc.GetAnalysisParams().code_year, bytes.data(), bytes.size());
  const auto t = DecodeRecord<TLoadcaseCombinations>(bytes);
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.entries[0].sustained.str(), "SUS");
  EXPECT_EQ(t.entries[1].sustained.str(), "OPE");
  EXPECT_DOUBLE_EQ(t.entries[1].reduction_f, 2.0);
  EXPECT_EQ(t.entries[1].dynamic_occasional, 1);
  EXPECT_EQ(doc.GetAnalysisParams().calculation_id.str(), "");
}

// A design-code card of kind S as the free-format converter writes it: after the six values the
// SIF multiplier of the sustained stresses and the support movement case. A row without them
// leaves them not given (the input writer then takes 0.75), never 0.
TEST_F(KeywordImport, DCodeSKeepsTheSifMultiplierAndTheSupportMovementCase) {
  ASSERT_TRUE(ReadOnly("DESIGNCODE=31.3,2018\nDCODES=SUS,,,1,1,,0.75,MOVE\nDCODES=,,EXP,1,1,\n"));
  std::vector<char> bytes(TLoadcaseCombinations::kSize);
  doc.GetCodeData(2, doc.GetAnalysisParams().code_year, bytes.data(), bytes.size());
  const auto t = DecodeRecord<TLoadcaseCombinations>(bytes);
  ASSERT_EQ(t.count, 2);
  EXPECT_DOUBLE_EQ(t.entries[0].sif_multiplier, 0.75);
  EXPECT_EQ(t.entries[0].support_movement.str(), "MOVE");
  EXPECT_DOUBLE_EQ(t.entries[1].sif_multiplier, UnsetValue);
  EXPECT_EQ(t.entries[1].support_movement.str(), "");
  EXPECT_EQ(t.entries[1].thermal.str(), "EXP");
}

// f belongs to rows with a sustained and a thermal case (the code compliance window refuses it
// on others): the f = 1 the converter writes on a sustained-only or thermal-only row is left
// out; any other f stays, for the window to name.
TEST_F(KeywordImport, DCodeSLeavesOutTheNeutralFOfRowsThatTakeNone) {
  ASSERT_TRUE(ReadOnly("DESIGNCODE=31.3,2018\nDCODES=SUS,,,1,1,,0.75\nDCODES=,,EXP,1,1,\n"
                       "DCODES=SUS,,EXP,1,1,\nDCODES=SUS,,,1,0.8,\n"));
  std::vector<char> bytes(TLoadcaseCombinations::kSize);
  doc.GetCodeData(2, doc.GetAnalysisParams().code_year, bytes.data(), bytes.size());
  const auto t = DecodeRecord<TLoadcaseCombinations>(bytes);
  ASSERT_EQ(t.count, 4);
  EXPECT_DOUBLE_EQ(t.entries[0].reduction_f, UnsetValue);
  EXPECT_DOUBLE_EQ(t.entries[1].reduction_f, UnsetValue);
  EXPECT_DOUBLE_EQ(t.entries[2].reduction_f, 1.0);
  EXPECT_DOUBLE_EQ(t.entries[3].reduction_f, 0.8);
}

// ---------------------------------------------------------------- bad lines

struct BadLine {
  const char* lines;      // good lines, then the failing one
  const char* message;    // its own message; null: only the command failure box
  const char* failing;
};

class ImportBadLines : public importtest::ImportTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(ImportBadLines, FailTheirLineAndKeepTheLinesBefore) {
  const BadLine& c = GetParam();
  const std::string text = std::string("LABEL=K,1,2,3\n") + c.lines + "LABEL=AFTER,0,0,0\n";
  EXPECT_FALSE(ImportText(text));
  std::vector<vormimport::ImportMessage> expected;
  if (c.message) expected.push_back({"Error", c.message});
  expected.push_back({"Import failed", std::string("Import command (") + c.failing + ") failed"});
  EXPECT_EQ(messages, expected);
  EXPECT_NE(doc.FindLabel("K"), -1);
  EXPECT_EQ(doc.FindLabel("AFTER"), -1);
  // The boxes were shown in that order too.
  ASSERT_EQ(env.ui.shown().size(), expected.size());
  EXPECT_EQ(env.ui.shown().back().caption, "Import failed");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImportBadLines,
    ::testing::Values(
        BadLine{"PROJ=1,2\n", "Projection coordinates missing", "PROJ=1,2"},
        BadLine{"PROJ=nan,0,0\n", "Projection coordinates missing", "PROJ=nan,0,0"},
        BadLine{"PROJ=1e308,0,0\nPROJ=1e308,0,0\n", "Projection coordinates missing", "PROJ=1e308,0,0"},
        BadLine{"TITLE=1\nTITLE=2\nTITLE=3\nTITLE=4\nTITLE=5\nTITLE=6\n", "Too many TITLE strings", "TITLE=6"},
        BadLine{"DESIGNCODE=ASM3,2013\nDCODE=S,A,B,C,1,1,0\n", "Code compliance data does not match design code",
                "DCODE=S,A,B,C,1,1,0"},
        BadLine{"DESIGNCODE=XX,\n", "Design code year not given", "DESIGNCODE=XX,"},
        BadLine{"DESIGNCODE=XX,2018\n", "Design code not recognised", "DESIGNCODE=XX,2018"},
        BadLine{"DESIGNCODE=31.3,1901\n", "Invalid design code year", "DESIGNCODE=31.3,1901"},
        BadLine{"STATICS=1\n", "Don't understand STATICS command", "STATICS=1"},
        BadLine{"DYNAMICS=,,,,,\n", "Don't understand DYNAMICS command", "DYNAMICS=,,,,,"},
        BadLine{"VERTICAL=W\n", "Don't understand vertical direction", "VERTICAL=W"},
        BadLine{"OUTPUT=SI\n", "Don't understand output units", "OUTPUT=SI"},
        BadLine{"LABEL=L,0,,0\n", "Label coordinates missing", "LABEL=L,0,,0"},
        BadLine{"STARTLABEL=NONE\n", "Label not recognised", "STARTLABEL=NONE"},
        BadLine{"LOADCASE=TOOLONGNAME\n", "Loadcase name not valid", "LOADCASE=TOOLONGNAME"},
        BadLine{"LCDATA=OPE\n", "Loadcase name not recognised", "LCDATA=OPE"},
        BadLine{"INPUTUNIT=SPEED,m/s\n", "Input unit not recognised", "INPUTUNIT=SPEED,m/s"},
        BadLine{"FORFIT=NOFIT,6IN,,150\n", "Fitting not recognised", "FORFIT=NOFIT,6IN,,150"},
        BadLine{"FITPROJ=1,0,0,NOFIT,6IN,150,\n", "Unable to find fitting", "FITPROJ=1,0,0,NOFIT,6IN,150,"},
        BadLine{"POINTWISE=1,2\n", nullptr, "POINTWISE=1,2"},
        BadLine{"UNKNOWN=1\n", nullptr, "UNKNOWN=1"},
        BadLine{"SPECFORFIT=NOSPEC,1,0,0,0,1,0,0,0,1,+\n", nullptr, "SPECFORFIT=NOSPEC,1,0,0,0,1,0,0,0,1,+"}));

struct NoLabel {
  const char* line;
  const char* message;
};
class ImportLabelDataWithoutLabel : public importtest::ImportTest, public ::testing::WithParamInterface<NoLabel> {};

TEST_P(ImportLabelDataWithoutLabel, ShowsItsMessage) {
  // After a projection the current point carries no label.
  EXPECT_FALSE(ReadOnly(std::string("LABEL=A,0,0,0\nSTARTLABEL=A\nPROJ=100,0,0\n") + GetParam().line + "\n"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, ImportLabelDataWithoutLabel,
                         ::testing::Values(NoLabel{"SUPPORT=ANCHOR", "SUPPORT data is not after LABEL data"},
                                           NoLabel{"ENDCONSTRAINT=", "SUPPORT data is not after LABEL data"},
                                           NoLabel{"HANGER=Y,Y,,,,,,", "TEE data is not after LABEL data"},
                                           NoLabel{"TEE=T3,,", "TEE data is not after LABEL data"},
                                           NoLabel{"ENDANCHORDISP=", "NOZZLE data is not after LABEL data"},
                                           NoLabel{"NOZZLE=1,0,0,6IN,40", "NOZZLE data is not after LABEL data"},
                                           NoLabel{"POINTFORCE=,1,0,0,0,0,0", "NOZZLE data is not after LABEL data"}));

TEST_F(KeywordImport, AFileThatCannotBeReadEndsTheImportWithAMessage) {
  std::filesystem::create_directory(dir.path() + "/folder.CNV");
  vormimport::ImportRun run;
  EXPECT_FALSE(vormimport::ImportModelFile(doc, dir.path() + "/folder.CNV", run, messages));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().caption, "Import failed");
  messages.clear();
  EXPECT_FALSE(vormimport::ImportModelFile(doc, dir.path() + "/missing.CNV", run, messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Unable to open the keyword file " + dir.path() + "/missing.CNV");
}

TEST_F(KeywordImport, TruncatedAndBinaryInputNeverCrashes) {
  const std::string model = kModel;
  for (std::size_t cut = 0; cut < model.size(); cut += 7) {
    TDoc fresh{std::filesystem::path(LIBFILES_SHARE_DIR)};
    TCnvImporter im(fresh, false);
    im.SetShowBoxes(false);
    std::istringstream in(model.substr(0, cut));
    im.Read(in, true);
  }
  TCnvImporter im(doc, false);
  im.SetShowBoxes(false);
  const char raw[] = "SPECIAL=S1,1,2\n\0\0\xff,,,";
  std::istringstream in(std::string(raw, sizeof raw - 1));
  EXPECT_TRUE(im.Read(in, false));
}

// ---------------------------------------------------------------- fixed stores

TEST_F(KeywordImport, TheTwentyFirstWaitingFittingFailsItsLine) {
  std::string text = "LABEL=A,0,0,0\nSTARTLABEL=A\n";
  for (int k = 0; k < 21; ++k) text += "BACFIT=WN,6IN,,150\n";
  EXPECT_FALSE(ReadOnly(text));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "At most 20 fittings can wait for one pipe");
}

TEST_F(KeywordImport, TheFiveHundredAndFirstConstraintLineFailsItsLine) {
  std::string text = "LABEL=A,0,0,0\n";
  for (int k = 0; k < 501; ++k) text += "CONSTRAINT=T,Y,,,,,,,\n";
  TCnvImporter im(doc, false);
  im.SetShowBoxes(false);
  std::istringstream lines(text), end("ENDCONSTRAINT=\n");
  EXPECT_FALSE(im.Read(lines, false));
  ASSERT_EQ(im.Messages().size(), 2u);
  EXPECT_EQ(im.Messages()[0].text, "A user-definable support holds at most 500 lines");
  EXPECT_TRUE(im.Read(end, false));
  TUserSupport us;
  ASSERT_TRUE(doc.GetUserSupport(0, us));
  EXPECT_EQ(us.count, 500);
}

TEST_F(KeywordImport, TheThirtyFirstRaftLineOfAnEarthquakeFailsItsLine) {
  std::string text;
  for (int k = 0; k < 31; ++k) text += "MRSCASE=7,1,1,1,,1,1,,1,1,\n";
  EXPECT_FALSE(ReadOnly(text));
  EXPECT_EQ(messages[0].text, "The job holds at most 30 raft lines in an earthquake");
  CMRSCase c;
  ASSERT_TRUE(doc.EarthquakeCases().Get(doc.FindMrsCase(7), c));
  EXPECT_EQ(c.count, 30);
  EXPECT_EQ(doc.EarthquakeCases().CountInUse(), 1);
}

TEST_F(KeywordImport, RowsBeyondACodeTablesRoomFailTheirLine) {
  struct Case {
    const char* code;
    const char* line;
    int room;
    const char* message;
  };
  for (const Case& c : {Case{"DESIGNCODE=31.3,2018\n", "DCODES=A,B,C,1,1,0\n", 100, "The job holds at most 100 combination rows"},
                        Case{"DESIGNCODE=31.1,1980\n", "DCODE=O,A,B,C,1,,0\n", 50,
                             "The job holds at most 50 rows of the 1980 combination table"},
                        Case{"DESIGNCODE=ASM3,2013\n", "DCODE=R,A,B,C,,,0,B\n", 50,
                             "The job holds at most 50 ASME III combination rows"},
                        Case{"DESIGNCODE=ASM3,2013\n", "CLASS1=1,,W:DEADWT\n", 50, "The job holds at most 50 ASME III load set lines"},
                        Case{"DESIGNCODE=BS806,1993\n", "DCODE806_OCC=1.2,S:SUS\n", 50,
                             "The job holds at most 50 BS806 occasional rows"}}) {
    TDoc fresh{std::filesystem::path(LIBFILES_SHARE_DIR)};
    TCnvImporter im(fresh, false);
    im.SetShowBoxes(false);
    std::string text = c.code;
    for (int k = 0; k < c.room; ++k) text += c.line;
    std::istringstream good(text);
    ASSERT_TRUE(im.Read(good, false)) << c.line;
    std::istringstream bad(c.line);
    EXPECT_FALSE(im.Read(bad, false)) << c.line;
    ASSERT_EQ(im.Messages().size(), 2u) << c.line;
    EXPECT_EQ(im.Messages()[0].text, c.message);
  }
}

TEST_F(KeywordImport, TheFiftyFirstAsme3CombinationNeverOverwritesRowZero) {
  std::string text = "DESIGNCODE=ASM3,2013\nDCODE=R,FIRST,,,,,0,D\n";
  for (int k = 1; k < 51; ++k) text += "DCODE=R,OTHER,,,,,0,C\n";
  EXPECT_FALSE(ReadOnly(text));
  const auto d = Asme3Data();
  EXPECT_EQ(d.class23_count, 50);
  EXPECT_EQ(d.class23[0].sustained.str(), "FIRST");
  EXPECT_EQ(d.class23[0].service_level, 3);
  EXPECT_EQ(d.class23[1].service_level, 2);
}

// Service levels of another writer in lower case are the levels they name, and cycles written as
// a real the count they are: CLASS1=1E2,b is 100 cycles at level B, not 1 at none.
TEST_F(KeywordImport, LevelsInEitherCaseAndCyclesWrittenAsReals) {
  ASSERT_TRUE(ReadOnly("DESIGNCODE=ASM3,2013\nCLASS1=,,W:SUS\nCLASS1=1E2,b,M:CYC\nCLASS1=2.0E1,d,M:CYC\n"
                       "DCODE=R,SUS,OBE,,,,,b\nDCODE=R,SUS,SSE,,,,,d\n"));
  const auto d = Asme3Data();
  ASSERT_EQ(d.class1_count, 3);
  EXPECT_EQ(d.class1[1].cycles, 100);
  EXPECT_EQ(d.class1[1].level, 2);
  EXPECT_EQ(d.class1[2].cycles, 20);
  EXPECT_EQ(d.class1[2].level, 4);
  ASSERT_EQ(d.class23_count, 2);
  EXPECT_EQ(d.class23[0].service_level, 1);
  EXPECT_EQ(d.class23[1].service_level, 3);
}

TEST_F(KeywordImport, SpectrumPointsBeyondFiveHundredAreDroppedWithOneWarning) {
  std::string text = "SPECTRUM=BIG,2,1,,\n";
  for (int k = 0; k < 503; ++k) text += "SPECTRUM=" + std::to_string(k) + "," + std::to_string(k + 1) + "\n";
  text += "ENDSPECTRUM=\nSPECTRUM=SMALL,3,1,,\nSPECTRUM=1,1\nENDSPECTRUM=\n";
  ASSERT_TRUE(ReadOnly(text));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Warning");
  TResponseSpectra big, small;
  ASSERT_TRUE(doc.ResponseSpectra().Get(1, big));
  ASSERT_TRUE(doc.ResponseSpectra().Get(2, small));
  EXPECT_EQ(big.count, 500);
  EXPECT_DOUBLE_EQ(big.values[499], 499.0);
  EXPECT_EQ(small.count, 1);
  EXPECT_EQ(small.description.str(), "SMALL");
}

TEST_F(KeywordImport, TextsLongerThanTheirFieldAreCut) {
  ASSERT_TRUE(ReadOnly("CALC=" + std::string(40, 'C') + "\nTITLE=" + std::string(80, 'T') +
                       "\nLABEL=ABCDEFGHIJK,0,0,0\nINPUTUNIT=PROJ_LENGTH,ABCDEFGHIJKLMNOP\n"));
  EXPECT_EQ(doc.GetAnalysisParams().calculation_id.str(), std::string(31, 'C'));
  EXPECT_EQ(doc.GetAnalysisParams().comments[0].str(), std::string(71, 'T'));
  EXPECT_NE(doc.FindLabel("ABCDEFGH"), -1);
  TCurrentState s;
  doc.GetCurrentState(s);
  EXPECT_EQ(s.units[kUnitProjectionLength].str(), "ABCDEFGHIJK");
}

// ---------------------------------------------------------------- numbers of the keyword groups

TEST_F(KeywordImport, DynamicsParameters) {
  ASSERT_TRUE(ReadOnly("DYNAMICS=Y,,1105,SRS,ABSTEN,\n"));
  TDynamicsParams d;
  doc.GetDynamicsParams(d);
  EXPECT_EQ(doc.GetAnalysisParams().dynamics, 1);
  EXPECT_EQ(d.masters_given, 0);
  EXPECT_EQ(d.modal_output, 1);
  EXPECT_EQ(d.frequency_limit, 2);  // 1105 - 1000 - 100 = 5 Hz
  EXPECT_EQ(d.frequency_value, 5);
  EXPECT_EQ(d.type, 1);
  EXPECT_EQ(d.mode_combination, 0);
  EXPECT_EQ(d.directional_combination, 0);
  EXPECT_TRUE(IsUnset(d.zpa_cutoff));
  ASSERT_TRUE(ReadOnly("DYNAMICS=N,12,50,MRS,GROUP,25\n"));
  doc.GetDynamicsParams(d);
  EXPECT_EQ(d.masters_given, 1);
  EXPECT_EQ(d.masters, 12);
  EXPECT_EQ(d.frequency_limit, 1);
  EXPECT_EQ(d.frequency_value, 50);
  EXPECT_EQ(d.modal_output, 0);
  EXPECT_EQ(d.type, 2);
  EXPECT_EQ(d.mode_combination, 1);
  EXPECT_EQ(d.directional_combination, 1);
  EXPECT_DOUBLE_EQ(d.zpa_cutoff, 25.0);
  ASSERT_TRUE(ReadOnly("DYNAMICS=Y,,150,,,\n"));
  doc.GetDynamicsParams(d);
  EXPECT_EQ(d.frequency_limit, 2);
  EXPECT_EQ(d.frequency_value, 50);
}

// A loadcase's weight direction is that of its whole dead weight: the pipe's own weight (dead)
// and its contents (live) alike.
TEST_F(KeywordImport, WeightDirectionsApplyToTheWholeDeadWeight) {
  ASSERT_TRUE(ReadOnly("LOADCASE=A,N,1,0,0\nLOADCASE=B,C,0.6,0.8,0\nLOADCASE=C,\nLOADCASE=SEIS,Z\n"));
  CLoadcase a, b, c, seis;
  ASSERT_TRUE(doc.GetLoadcase(0, a) && doc.GetLoadcase(1, b) && doc.GetLoadcase(2, c) && doc.GetLoadcase(3, seis));
  for (const TWeightDirection* d : {&a.live, &a.dead}) EXPECT_EQ(d->override_, 0);
  for (const TWeightDirection* d : {&b.live, &b.dead}) {
    EXPECT_EQ(d->override_, 1);
    EXPECT_EQ(d->axis.str(), "");
    EXPECT_DOUBLE_EQ(d->x, 0.6);
    EXPECT_DOUBLE_EQ(d->y, 0.8);
    EXPECT_DOUBLE_EQ(d->z, 0.0);
  }
  for (const TWeightDirection* d : {&c.live, &c.dead}) EXPECT_EQ(d->override_, 0);
  for (const TWeightDirection* d : {&seis.live, &seis.dead}) {
    EXPECT_EQ(d->override_, 1);
    EXPECT_EQ(d->axis.str(), "Z");
  }
}

TEST_F(KeywordImport, UserFittingsAreConvertedToLibraryUnits) {
  // 10 in = 254 mm; 10 lb = 10 x 4.44822 / 9.80665 = 45.3592... / 10 = 4.53592 kg.
  ASSERT_TRUE(ReadOnly("INPUTUNIT=PROJ_LENGTH,in\nINPUTUNIT=DENSITY,lb/ft3\nUSERFIT=JF1,F,4IN,,150,10,10,,,,\n"));
  CFitting f;
  f.code = "JF1";
  f.nominal = "4IN";
  f.rating = "150";
  ASSERT_TRUE(doc.FindJobFitting(f, false));
  EXPECT_NEAR(f.length, 254.0, 1e-9);
  EXPECT_NEAR(f.weight, 4.53592, 1e-5);
  EXPECT_EQ(f.units, 1);
  EXPECT_EQ(f.kind.str(), "F");
}

TEST_F(KeywordImport, AFlangeOfHundredMillimetresTakesItsLengthInInches) {
  // 100 mm / 25.4 = 3.937 in of the pipe.
  ASSERT_TRUE(ReadOnly("USERFIT=JF2,F,6IN,,150,100,,,,,\nINPUTUNIT=PROJ_LENGTH,in\n"
                       "LABEL=A,0,0,0\nLABEL=B,20,0,0\nSTARTLABEL=A\nFORFIT=JF2,6IN,,150\nENDLABEL=B\n"));
  const int pipe = doc.GetFirstPipeAtPoint(LabelNamed("A").point);
  TPipe p;
  ASSERT_TRUE(doc.GetPipe(pipe, p));
  EXPECT_NE(p.fitting, -1);
  EXPECT_NEAR(doc.GetPipeLength(pipe), 100.0 / 25.4, 1e-9);
}

TEST_F(KeywordImport, AFittingWithoutALengthIsNotPlaced) {
  ASSERT_TRUE(ReadOnly("USERFIT=JF3,V,6IN,,150,,,,,,\nLABEL=A,0,0,0\nLABEL=B,20,0,0\nSTARTLABEL=A\n"
                       "FORFIT=JF3,6IN,,150\nENDLABEL=B\n"));
  EXPECT_EQ(doc.Pipes().CountInUse(), 1);
  EXPECT_EQ(doc.FittingKeys().CountInUse(), 1);  // the key stays in the job, unplaced
  TPipe p;
  ASSERT_TRUE(doc.GetPipe(0, p));
  EXPECT_EQ(p.fitting, -1);
}

TEST_F(KeywordImport, InconsistentLibraryFittingsAreReportedOnce) {
  // The library's 6 in class 150 weld neck flange is 3.50 in = 88.9 mm long; 90 mm differs. Its
  // 4 in flange is 3.00 in = 76.2 mm long and weighs 16.49 lb = 7.479738 kg, as the file says.
  ASSERT_TRUE(ImportText("INPUTUNIT=PROJ_LENGTH,mm\nUSERFIT=WN,F,6IN,,150,90,,,,,\nUSERFIT=WN,F,6IN,,150,90,,,,,\n"
                     "USERFIT=WN,F,4IN,,150,76.2,7.479738,,,,\n"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Warning");
  EXPECT_EQ(messages[0].text,
            "The following fittings are not consistent with the current system library.\n"
            "Using current system library values.\n\nWN,6IN/150\n");
}

TEST_F(KeywordImport, UserBendsTakeAFreeNameAndGoToTheirPoint) {
  // The second BX is defined after the first went into the job's bends: it becomes B1.
  ASSERT_TRUE(ReadOnly("USERFIT=BX,E,,,,,,,3D,,\nUSERFIT=MIT1,M,,,,,,,500,3,\nLABEL=A,0,0,0\nLABEL=B,1000,1000,0\n"
                       "STARTLABEL=A\nBACFIT=BX,,,\nFORFIT=MIT1,,,\nPROJ=1000,0,0\nUSERFIT=BX,E,,,,,,,LR,,\n"
                       "BACFIT=B1,,,\nENDLABEL=B\nBACFIT=UNKNOWN,,,\n"));
  EXPECT_EQ(messages, (std::vector<vormimport::ImportMessage>{{"Warning", "Fitting UNKNOWN not recognised"}}));
  TVormPoint corner;
  ASSERT_TRUE(doc.GetPoint(2, corner));
  EXPECT_EQ(corner.bend.str(), "BX");
  EXPECT_EQ(PointOf("A").bend.str(), "MIT1");
  EXPECT_EQ(PointOf("B").bend.str(), "B1");
  CBend bx, b1, m;
  ASSERT_TRUE(doc.FindJobBend("BX", bx));
  EXPECT_EQ(bx.radius_kind, 2);
  EXPECT_DOUBLE_EQ(bx.radius_multiple, 3.0);
  ASSERT_TRUE(doc.FindJobBend("B1", b1));
  EXPECT_EQ(b1.radius_kind, 0);
  ASSERT_TRUE(doc.FindJobBend("MIT1", m));
  EXPECT_EQ(m.type, 3);
  EXPECT_EQ(m.cuts, 3);
  EXPECT_EQ(m.radius_kind, 3);
  EXPECT_DOUBLE_EQ(m.radius_length, 500.0);
}

TEST_F(KeywordImport, SpecialPartsAndTheirPlacement) {
  ASSERT_TRUE(ReadOnly("SPECIAL=S1,100,5,\n1,2,3,4,5,6,7\n,,-325381818,,,,\n1,1,1,1,1,1,1\n"
                       "LABEL=A,0,0,0\nLABEL=B,1000,0,0\nLABEL=C,2000,0,0\nSTARTLABEL=A\n"
                       "SPECFORFIT=S1,1,0,0,0,1,0,0,0,1,+\nENDLABEL=B\n"
                       "SPECBACFIT=S1,1,0,0,0,1,0,0,0,1,+\nSPECBACFIT=S1,1,0,0,0,1,0,0,0,1,-\nENDLABEL=C\n"));
  TSpecial s;
  ASSERT_TRUE(doc.GetSpecial(doc.FindSpecial("S1"), s));
  EXPECT_DOUBLE_EQ(s.length_weight_inertia[0], 100.0);
  EXPECT_DOUBLE_EQ(s.terms[6], 7.0);
  EXPECT_TRUE(IsUnset(s.terms[9]));
  EXPECT_DOUBLE_EQ(s.terms[20], 1.0);
  const int pipe = doc.GetFirstPipeAtPoint(LabelNamed("A").point);
  TPipe p;
  ASSERT_TRUE(doc.GetPipe(pipe, p));
  CSpecialData d;
  ASSERT_TRUE(doc.SpecialDataRecords().Get(p.special, d));
  EXPECT_NEAR(doc.GetPipeLength(pipe), 100.0, 1e-9);
  EXPECT_EQ(d.user_axes, 1);
  EXPECT_DOUBLE_EQ(d.axes[4], 1.0);
  // Forward with the sense "+": the built-in end where the run enters the part, at A (the input
  // writer gives it back as "+").
  EXPECT_EQ(d.built_in_point, LabelNamed("A").point);
  // Backward from C: the first part 1900 to 2000, the second 1800 to 1900. "+" puts the built-in
  // end where the run enters the part (x = 1900 of the first), "-" where it leaves it (x = 1900
  // of the second).
  std::vector<double> built_in;
  for (int i = 0; i < doc.GetPipeCount(); ++i) {
    TPipe q;
    CSpecialData e;
    TVormPoint at;
    if (!doc.GetPipe(i, q) || i == pipe || !doc.SpecialDataRecords().Get(q.special, e)) continue;
    ASSERT_TRUE(doc.GetPoint(e.built_in_point, at));
    TVormPoint a, b;
    doc.GetPoint(q.start, a);
    doc.GetPoint(q.end, b);
    built_in.push_back(at.x);
    EXPECT_NEAR(std::fabs(a.x - b.x), 100.0, 1e-9);
  }
  ASSERT_EQ(built_in.size(), 2u);
  EXPECT_NEAR(built_in[0], 1900.0, 1e-9);
  EXPECT_NEAR(built_in[1], 1900.0, 1e-9);
}

// A vessel nozzle's flexibility: a special part of length 0 on the pipe of length 0 that its
// projection makes, placed as that pipe's part; one with a negative length is named, not placed.
TEST_F(KeywordImport, ASpecialPartOfLengthZeroIsPlacedAtItsPoint) {
  ASSERT_TRUE(ReadOnly("SPECIAL=S1,0,0,0\n1,,,,,,1\n,,,,,1,\n,,,1,,1,1\nSPECIAL=S2,-5,0,0\n,,,,,,\n,,,,,,\n,,,,,,\n"
                       "LABEL=N,0,0,0\nLABEL=B,1000,0,0\nSTARTLABEL=N\n"
                       "SPECFORFIT=S1,1,0,0,0,1,0,0,0,1,+\nPROJ=0,0,0\nSPECFORFIT=S2,1,0,0,0,1,0,0,0,1,+\nENDLABEL=B\n"));
  const int n = LabelNamed("N").point;
  const int pipe = doc.GetFirstPipeAtPoint(n);
  TPipe p;
  ASSERT_TRUE(doc.GetPipe(pipe, p));
  EXPECT_DOUBLE_EQ(doc.GetPipeLength(pipe), 0.0);
  CSpecialData d;
  ASSERT_TRUE(doc.SpecialDataRecords().Get(p.special, d));
  EXPECT_EQ(d.drawing_code.str(), "S1");
  EXPECT_EQ(d.built_in_point, n);
  int carrying = 0;
  for (int i = 0; i < doc.GetPipeCount(); ++i)
    if (TPipe q; doc.GetPipe(i, q) && q.special >= 0) ++carrying;
  EXPECT_EQ(carrying, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Special part S2 has no length that it can take of its pipe: not placed"}));
}

TEST_F(KeywordImport, LabelDataRecords) {
  ASSERT_TRUE(ReadOnly("LOADCASE=SUS\nLOADCASE=OPE\nLABEL=N1,0,0,0\nSUPPORT=FIXED\nTEE=ABC,1,2\n"
                       "POINTFORCE=,0,-1000,0,0,0,0\nENDPOINTFORCE=\nANCHORDISP=OPE,1,2,3,,,\nENDANCHORDISP=\n"
                       "HANGER=Y,n,MAKER,CE,25,10,A,2\nNOZZLE=0,1,0,4IN,STD\n"
                       "LABEL=N2,1,0,0\nCONSTRAINT=T,Y,,,,SUS,0.02,40,,\nENDCONSTRAINT=\nENDCONSTRAINT=\n"));
  const TBranchEndLabel n1 = LabelNamed("N1");
  CSupport s;
  ASSERT_TRUE(doc.GetSupport(n1.support, s));
  EXPECT_EQ(s.type, 8);
  CTee t;
  ASSERT_TRUE(doc.GetTee(n1.tee, t));
  EXPECT_EQ(t.type.str(), "");
  EXPECT_DOUBLE_EQ(t.value2, 2.0);
  CPointForce f;
  ASSERT_TRUE(doc.GetPointForce(n1.point_force, f));
  EXPECT_DOUBLE_EQ(f.values[0][1], -1000.0);
  EXPECT_DOUBLE_EQ(f.values[1][1], -1000.0);
  EXPECT_TRUE(IsUnset(f.values[2][1]));
  CAnchorDisp a;
  ASSERT_TRUE(doc.GetAnchorDisp(n1.anchor_disp, a));
  EXPECT_TRUE(IsUnset(a.values[0][0]));
  EXPECT_DOUBLE_EQ(a.values[1][2], 3.0);
  TSelectionPoint sp;
  ASSERT_TRUE(doc.GetSelectionPoint(n1.selection_point, sp));
  EXPECT_EQ(sp.lead, doc.FindLabel("N1"));
  EXPECT_EQ(sp.rigid_allowed, 1);
  EXPECT_EQ(sp.spring_allowed, 0);
  EXPECT_EQ(sp.spring_manufacturer.str(), "MAKER");
  EXPECT_DOUBLE_EQ(sp.deflection_limit, 25.0);
  EXPECT_EQ(sp.multiple_springs, 1);
  EXPECT_EQ(sp.maximum_number, 2);
  TNozzle n;
  ASSERT_TRUE(doc.GetNozzle(n1.nozzle, n));
  EXPECT_EQ(n.schedule.str(), "STD");
  CSupport s2;
  ASSERT_TRUE(doc.GetSupport(LabelNamed("N2").support, s2));
  EXPECT_EQ(s2.type, 8);
  TUserSupport us;
  ASSERT_TRUE(doc.GetUserSupport(s2.i1, us));
  EXPECT_EQ(us.count, 0);  // the second ENDCONSTRAINT: no lines
  ASSERT_TRUE(doc.GetUserSupport(0, us));
  ASSERT_EQ(us.count, 1);
  EXPECT_EQ(us.lines[0].loadcase.str(), "SUS");
  EXPECT_DOUBLE_EQ(us.lines[0].flexibility, 0.02);
  // ANCHORDISP with a name that is no loadcase fails.
  EXPECT_FALSE(ReadOnly("ANCHORDISP=OPX,1,2,3,,,\n"));
  EXPECT_EQ(messages[0].text, "Loadcase name not recognised");
}

TEST_F(KeywordImport, CodeComplianceLines) {
  ASSERT_TRUE(ReadOnly("DESIGNCODE=ASM3,2013\nCLASS1=1,,W:DEADWT,T:THERM1,Z:X,Q:NO,W\nCLASS1=5,,M:MECH\n"));
  const auto d = Asme3Data();
  ASSERT_EQ(d.class1_count, 2);
  EXPECT_EQ(d.class1[0].level, 0);
  EXPECT_EQ(d.class1[1].level, 1);
  EXPECT_EQ(d.class1[0].conditions[0], 0);
  EXPECT_EQ(d.class1[0].loadcases[0].str(), "DEADWT");
  EXPECT_EQ(d.class1[0].conditions[1], 2);
  EXPECT_EQ(d.class1[0].conditions[2], 4);
  EXPECT_EQ(d.class1[0].loadcases[2].str(), "(NULL)");
  EXPECT_EQ(d.class1[0].conditions[3], -1);
  EXPECT_TRUE(doc.IsCodeDataConfirmed());

  TDoc bs{std::filesystem::path(LIBFILES_SHARE_DIR)};
  TCnvImporter im(bs, false);
  im.SetShowBoxes(false);
  std::istringstream in("DESIGNCODE=BS806,1993\nDCODE806_SEC=Y,SUS,NIDW\nDCODE806_MSR=OPE1,OPE2\n"
                        "DCODE806_OCC=1.2,S:SUS,O:WIND,D:EQ,X:NO\n");
  ASSERT_TRUE(im.Read(in, false));
  std::vector<char> b806(TBS806Table::kSize);
  bs.GetCodeData(5, bs.GetAnalysisParams().code_year, b806.data(), b806.size());
  const auto t = DecodeRecord<TBS806Table>(b806);
  EXPECT_EQ(t.sectionalised, 1);
  EXPECT_EQ(t.non_intensified.str(), "NIDW");
  EXPECT_EQ(t.max_range[1].str(), "OPE2");
  EXPECT_EQ(t.max_range[2].str(), "");
  ASSERT_EQ(t.occasional_count, 1);
  EXPECT_EQ(t.occasional[0].sustained.str(), "SUS");
  EXPECT_DOUBLE_EQ(t.occasional[0].stress_factor, 1.2);
  EXPECT_EQ(t.occasional[0].loads[0].str(), "WIND");
  EXPECT_EQ(t.occasional[0].loads[1].str(), "Dyn EQ");
  EXPECT_EQ(t.occasional[0].loads[2].str(), "");
}

// The loadcases take the types their roles in the code compliance data give them, where the
// job's code has the type; a case in two roles, or in none, keeps "no type" (8).
TEST_F(KeywordImport, LoadcaseTypesFromTheCodeComplianceData) {
  struct Case {
    const char* lines;
    std::map<std::string, int> types;
  };
  const std::vector<Case> cases = {
      {"DESIGNCODE=31.3,2018\nLOADCASE=SUS\nLOADCASE=OPE\nLOADCASE=EXP\nLOADCASE=WIND\nLOADCASE=TWO\n"
       "DCODES=SUS,WIND,,1,1,0\nDCODES=,,EXP,1,1,0\nDCODES=TWO,,TWO,1,1,0\n",
       {{"SUS", 1}, {"OPE", 8}, {"EXP", 4}, {"WIND", 3}, {"TWO", 8}}},
      {"DESIGNCODE=BS806,1993\nLOADCASE=SUS\nLOADCASE=NIDW\nLOADCASE=HOT\nLOADCASE=WIND\nLOADCASE=OPE\n"
       "DCODE806_SEC=Y,SUS,NIDW\nDCODE806_MHS=HOT\nDCODE806_OCC=1.2,S:SUS,O:WIND\n",
       {{"SUS", 1}, {"NIDW", 2}, {"HOT", 5}, {"WIND", 3}, {"OPE", 8}}},
  };
  for (const Case& c : cases) {
    doc = TDoc(std::filesystem::path(LIBFILES_SHARE_DIR));
    ASSERT_TRUE(ImportText(c.lines)) << c.lines;
    for (int i = 0; i < doc.GetLoadcaseCount(); ++i) {
      CLoadcase lc;
      ASSERT_TRUE(doc.GetLoadcase(i, lc));
      EXPECT_EQ(lc.type, c.types.at(lc.name.str())) << lc.name.str();
    }
  }
}

TEST_F(KeywordImport, SpectrumCasesAndDamping) {
  ASSERT_TRUE(ReadOnly("SRSCASE=NEWMARK,0,-1,0,0.2,1.5,5,\nSRSCASE=,0.6,0.8,0,,,,3\nSRSCOMB=1,,2\n"
                       "SPECTRUM=S,4,2,,\nSPECTRUM=1,2\nENDSPECTRUM=\nDAMPING=2,LOG,\nDAMPING=5,0.1\nENDDAMPING=\n"));
  TSRSCase a, b;
  ASSERT_TRUE(doc.SpectrumCases().Get(0, a) && doc.SpectrumCases().Get(1, b));
  EXPECT_EQ(a.kind, 1);
  EXPECT_EQ(a.direction.str(), "-Y");
  EXPECT_TRUE(IsUnset(a.ratios[1]));
  EXPECT_EQ(a.spectrum, -1);
  EXPECT_EQ(b.direction.str(), "");
  EXPECT_DOUBLE_EQ(b.ratios[1], 0.8);
  EXPECT_EQ(b.spectrum, 3);
  TSRSComb comb;
  ASSERT_TRUE(doc.SpectrumCombinations().Get(0, comb));
  EXPECT_EQ(comb.earthquakes, (std::array<std::int32_t, 3>{1, -1, 2}));
  TResponseSpectra damping;
  ASSERT_TRUE(doc.ResponseSpectra().Get(0, damping));
  EXPECT_EQ(damping.description.str(), "Damping");
  EXPECT_EQ(damping.number, 4);  // kept from the spectrum before it
  EXPECT_EQ(damping.type, 2);
  EXPECT_EQ(damping.log_values, 1);
  EXPECT_EQ(damping.log_periods, 0);
  EXPECT_EQ(damping.count, 1);
}

TEST_F(KeywordImport, ColdPullCarriesTheLoadcaseDataValues) {
  ASSERT_TRUE(ReadOnly("COLDPULL=\nLOADCASE=OPE\nLCDATA=OPE,,,,,,5,,-2,,\nLABEL=A,0,0,0\nSTARTLABEL=A\n"
                       "PROJ=100,0,0\nCOLDPULL=\n"));
  TVormPoint p;
  ASSERT_TRUE(doc.GetPoint(1, p));
  CColdPull c;
  ASSERT_TRUE(doc.GetColdPull(p.cold_pull, c));
  EXPECT_EQ(doc.ColdPulls().CountInUse(), 1);
  EXPECT_DOUBLE_EQ(c.dx[0], 5.0);
  EXPECT_TRUE(IsUnset(c.dy[0]));
  EXPECT_DOUBLE_EQ(c.dz[0], -2.0);
  EXPECT_DOUBLE_EQ(c.dx[1], 0.0);
}

// ---------------------------------------------------------------- finishing steps

TEST_F(KeywordImport, TeesAtJunctionsAndNozzlesAtFreeEnds) {
  // J joins A-J, J-B and J-C (no fittings): T3. B joins J-B, B-E and B-F, whose pipe carries a
  // flange: NM. Free ends A, C, E and F get nozzles.
  ASSERT_TRUE(ImportText("INPUTUNIT=PROJ_LENGTH,mm\nLABEL=A,0,0,0\nLABEL=J,1000,0,0\nLABEL=B,2000,0,0\n"
                     "LABEL=C,1000,0,1000\nLABEL=E,3000,0,0\nLABEL=F,2000,0,1000\nLABEL=G,2000,1000,0\n"
                     "POINTFORCE=,0,0,,0,0,0\nENDPOINTFORCE=\nPIPEDATA=6IN,40\n"
                     "STARTLABEL=A\nENDLABEL=J\nENDLABEL=B\nSTARTLABEL=J\nENDLABEL=C\n"
                     "STARTLABEL=B\nENDLABEL=E\nSTARTLABEL=B\nFITENDLABEL=F,WN,6IN,150,\nSTARTLABEL=B\nENDLABEL=G\n"));
  CTee t;
  ASSERT_TRUE(doc.GetTee(LabelNamed("J").tee, t));
  EXPECT_EQ(t.type.str(), "T3");
  ASSERT_TRUE(doc.GetTee(LabelNamed("B").tee, t));
  EXPECT_EQ(t.type.str(), "NM");
  for (const char* free_end : {"A", "C", "E", "F"}) EXPECT_NE(LabelNamed(free_end).nozzle, -1) << free_end;
  EXPECT_EQ(LabelNamed("J").nozzle, -1);
  // G's point force was zero or not given in every loadcase: cleared, and no nozzle there.
  CPointForce f;
  ASSERT_TRUE(doc.GetPointForce(LabelNamed("G").point_force, f));
  EXPECT_EQ(f.flag, 1);
  EXPECT_EQ(LabelNamed("G").nozzle, -1);
  TNozzle n;
  ASSERT_TRUE(doc.GetNozzle(LabelNamed("C").nozzle, n));
  EXPECT_NEAR(n.direction[2], -1.0, 1e-12);  // from C back along the pipe to J
}

TEST_F(KeywordImport, TheSettingsTurnNozzlesAndTeesOff) {
  plat::CReg("VORM\\Import").SetInt("Nozzles", 0);
  plat::CReg("VORM\\Import").SetInt("TeeAssign", 0);
  ASSERT_TRUE(ImportText("LABEL=A,0,0,0\nLABEL=J,1000,0,0\nLABEL=B,2000,0,0\nLABEL=C,1000,0,1000\n"
                     "STARTLABEL=A\nENDLABEL=J\nENDLABEL=B\nSTARTLABEL=J\nENDLABEL=C\n"));
  EXPECT_EQ(doc.Nozzles().CountInUse(), 0);
  EXPECT_EQ(doc.Tees().CountInUse(), 0);
}

TEST_F(KeywordImport, AmbientTemperatureByTheTemperatureUnit) {
  ASSERT_TRUE(ImportText("INPUTUNIT=TEMPERATURE,deg.F\n"));
  EXPECT_DOUBLE_EQ(doc.GetAnalysisParams().ambient, 70.0);
}

TEST_F(KeywordImport, MergeModeKeepsTheJobsTitlesAmbientAndModulusModes) {
  TAnalysisParams a = doc.GetAnalysisParams();
  a.comments[0] = "Kept";
  doc.SetAnalysisParams(a);
  ASSERT_TRUE(ImportText("TITLE=New\nLOADCASE=OPE\nDEFBEND=LR\n", true));
  EXPECT_EQ(doc.GetAnalysisParams().comments[0].str(), "Kept");
  EXPECT_EQ(doc.GetAnalysisParams().comments[1].str(), "");
  EXPECT_TRUE(IsUnset(doc.GetAnalysisParams().ambient));
  CLoadcase lc;
  ASSERT_TRUE(doc.GetLoadcase(0, lc));
  EXPECT_EQ(lc.modulus_mode, 0);
  EXPECT_EQ(doc.GetJobBendCount(), 0);
}

TEST_F(KeywordImport, TheOptionsDialogIsShownWithTheDefaultBendText) {
  std::vector<std::string> shown;
  vormimport::ImportRun run;
  run.options_dialog = [&](const std::string& bend, const std::vector<std::string>&) { shown.push_back(bend); };
  ASSERT_TRUE(vormimport::ImportModelFile(doc, Write("a.CNV", "DEFBEND=0\n"), run, messages));
  ASSERT_TRUE(vormimport::ImportModelFile(doc, Write("b.CNV", "CALC=X\n"), run, messages));
  EXPECT_EQ(shown, (std::vector<std::string>{"zero", "ERROR"}));
}

TEST_F(KeywordImport, ReducersRigidFittingsAndSpecialPartsFromOneFile) {
  // The seed of the import's fuzz target: every keyword group in a job in inches.
  ASSERT_TRUE(ImportText(talvtest::read_file(TALV_SOURCE_DIR "/fuzz/corpus/cnvimport/dynamics_codes.CNV")))
      << (messages.empty() ? "" : messages.front().text);
  // The reducer of the CR line, 5 in long, on the pipe from A; the special part (10 in) next to
  // it with the sense "-": forward, its point is A's side of it.
  const int a = LabelNamed("A").point;
  const int first = doc.GetFirstPipeAtPoint(a);
  TPipe p;
  ASSERT_TRUE(doc.GetPipe(first, p));
  CReducer r;
  ASSERT_TRUE(doc.GetReducer(p.reducer, r));
  EXPECT_EQ(r.nominal1.str(), "6IN");
  EXPECT_EQ(r.nominal2.str(), "4IN");
  EXPECT_DOUBLE_EQ(r.length, 5.0);
  EXPECT_NEAR(doc.GetPipeLength(first), 5.0, 1e-9);
  int special_pipe = -1;
  for (int i = 0; i < doc.GetPipeCount(); ++i)
    if (TPipe q; doc.GetPipe(i, q) && q.special != -1) special_pipe = i;
  ASSERT_NE(special_pipe, -1);
  EXPECT_NEAR(doc.GetPipeLength(special_pipe), 10.0, 1e-9);
  TPipe sp;
  doc.GetPipe(special_pipe, sp);
  CSpecialData d;
  ASSERT_TRUE(doc.SpecialDataRecords().Get(sp.special, d));
  EXPECT_TRUE(d.built_in_point == sp.start || d.built_in_point == sp.end);
  // The user bend at the end of the projection (x = 50), the rigid fitting of the job on the
  // pipe to C.
  int bend_point = -1;
  for (int i = 0; i < doc.GetPointCount(); ++i)
    if (TVormPoint q; doc.GetPoint(i, q) && q.bend == "BEND1") bend_point = i;
  TVormPoint corner;
  ASSERT_TRUE(doc.GetPoint(bend_point, corner));
  EXPECT_DOUBLE_EQ(corner.x, 50.0);
  TPipe to_c;
  ASSERT_TRUE(doc.GetPipe(doc.GetFirstPipeAtPoint(LabelNamed("C").point), to_c));
  TFittingKey key;
  ASSERT_TRUE(doc.GetFittingKey(to_c.fitting, key));
  EXPECT_EQ(key.code.str(), "R1");
  EXPECT_EQ(key.kind.str(), "R");
  std::vector<std::string> lines;
  bool error = false, warning = false;
  doc.CheckModelConnectivity(lines, error, warning);
  EXPECT_FALSE(error);
}
