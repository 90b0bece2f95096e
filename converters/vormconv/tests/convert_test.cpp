// End-to-end runs of vormconv on synthetic databases written by the test-side builder; every
// expected line is worked out by hand from the record layouts and field layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "legacy_test_db.hpp"
#include "textconv/keyword_file.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"
#include "vormconv/vormconv.hpp"

using namespace vormtest;

namespace {

talvtest::RunResult Convert(const talvtest::TempDir& dir, const std::string& arg) {
  talvtest::RunOptions o;
  o.folder = dir.path();
  o.out_file = dir.file("console.txt");
  return talvtest::run({std::string(TALV_BIN_DIR) + "/vormconv", arg}, o);
}

std::vector<std::string> Lines(const std::string& text) { return talvtest::lines_of(text); }
bool Has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST(Vormconv, ConvertsTheSyntheticDatabase) {
  talvtest::TempDir dir("vormconv");
  Db db;
  db.Write(dir, "PLANT");
  const auto r = Convert(dir, dir.file("PLANT.VD3"));
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0) << r.out;
  const auto console = Lines(r.out);
  EXPECT_EQ(console, (std::vector<std::string>{"Exporting titles", "Exporting input units", "Exporting user libraries",
                                               "Exporting loadcase names", "Exporting labels", "Exporting geometry",
                                               "Branch    1", "Branch    2", "Finished"}));
  const std::string text = dir.read("PLANT.CNV");
  const auto l = Lines(text);

  // Job group.
  const std::vector<std::string> head = {
      "CALC=TESTJOB",
      "TITLE=" + PadTo("FIRST TITLE", 72),
      "TITLE=" + std::string(72, 'A'),  // the last six of 78 characters are cut
      "TITLE=" + Blanks(72),
      "TITLE=" + Blanks(72),
      "TITLE=" + Blanks(72),
      "DESIGNCODE=31.1  ,1980",
      "STATICS=Y",
      "DYNAMICS=N,       0,   5,SRS,TEN%    ,      12.500",
      "VERTICAL=Y",  // blank axis letters are XYZ
      "OUTPUT=NM  ",
      "DEFBEND=BEND1   ",
      "AMBIENT=    20.00000",
      "INPUTUNIT=       TEMPERATURE,deg.C       ",
      "INPUTUNIT=      SPECIAL_FLEX,N/mm        ",
      "INPUTUNIT=       PROJ_LENGTH,m           ",
      "INPUTUNIT=       BEND_RADIUS,mm          ",
      "INPUTUNIT=      OD_THICKNESS,m           ",
      "INPUTUNIT=            WEIGHT,kg          ",
      "INPUTUNIT=        YOUNGS_MOD,N/mm2       ",
      "INPUTUNIT=         ALLOWABLE,N/mm2       ",
      "INPUTUNIT=       ANCHOR_DISP,mm          ",
      "INPUTUNIT=       POINT_FORCE,N ,mm       ",
      "INPUTUNIT= SUPPORT_STIFFNESS,N/mm        ",
      "INPUTUNIT=      SUPPORT_DISP,mm          ",
      "INPUTUNIT=          PRESSURE,bar         ",
      "INPUTUNIT=           DENSITY,kg/m3       ",
      "INPUTUNIT=          TH_FORCE,N           ",
      "INPUTUNIT=         TH_MOMENT,Nm          ",
      "INPUTUNIT=     RAFT_MOVEMENT,mm          ",
      "INPUTUNIT=           SPECTRA,G           ",
      // Libraries: names newest first; SIZE1 is the deeper size node.
      "USERFIT=RED1    ,R ,6     ,4     ,STD ,     1.50000,     2.50000,     3.50000,OTHER   ,   7,     4.50000",
      "USERFIT=ELB1    ,E ,4     ,      ,STD ,     1.50000,     2.50000,     3.50000,OTHER   ,   7,     4.50000",
      // Terms 1, 2, 3, 7, 8, 12 over 1000, the others over 1e6; term 4 absent: empty.
      "SPECIAL=FLX1    ,     1.00000,     2.00000,     3.00000",
      "  1000.000    ,  1000.000    ,  1000.000    ,,  1.000000    ,  1.000000    ,  1000.000    ",
      "  1000.000    ,  1.000000    ,  1.000000    ,  1.000000    ,  1000.000    ,  1.000000    ,  1.000000    ",
      "  1.000000    ,  1.000000    ,  1.000000    ,  1.000000    ,  1.000000    ,  1.000000    ,  1.000000    ",
      // Load cases: SUS has a weight definition with a blank direction.
      "LOADCASE=SUS     ,D ,     0.00000,     0.00000,    -9.81000,",
      "LOADCASE=OPE     ,N ,     0.00000,     0.00000,     0.00000,",
      // Labels in point order.
      "LABEL=A1      ,      0.0000,      0.0000,      0.0000",
      "CONSTRAINT=AN,  ,     1.00000,     2.00000,     3.00000,,     4.00000,     5.00000,    -6.00000,",
      "ENDCONSTRAINT=",
      "POINTFORCE=SUS     ,    10.00000,,,,,,",
      "POINTFORCE=OPE     ,    20.00000,,,,,,",
      "ENDPOINTFORCE=",
      "LABEL=B3      ,   1000.0000,    500.0000,      0.0000",
      "TEE=TE,     1.50000,",
      // Geometry: R4 and R3 times the ft-to-m factor 0.3048; A3 times 1000; no cold pull: zeros.
      "BRANCHDATA=CS      ,     1.00000,     1.21920,     5.00000,     0.91440,     2.00000,     6.00000,     7.00000,"
      "       1",
      // Position 10, the modulus temperature, repeats the case's temperature.
      "LCDATA=SUS     ,    20.00000,     0.00000,     1.00000,     1.50000,,     0.00000,     0.00000,     0.00000,,"
      "    20.00000,",
      "LCDATA=OPE     ,   200.00000,    10.00000,     2.00000,     1.50000,     2.00000,     0.00000,     0.00000,"
      "     0.00000,     3.00000,   200.00000,",
      "STARTLABEL=A1      ",
      "PIPEDATA=4     ,STD ,    ,     0.50000,     2.00000",
      "BACFIT=RED1    ,4     ,6     ,STD ",  // the group at the end of the pipe, last first
      "BACFIT=ELB1    ,4     ,4     ,STD ",
      "PROJ=  1000.00000,     0.00000,     0.00000",
      "ENDLABEL=B3      ",
      "DCODE=O,SUS     ,OPE     ,        ,      1.5000,            ,   3, ",
  };
  ASSERT_EQ(l.size(), head.size()) << text;
  for (std::size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i], head[i]) << "line " << i + 1;
  // The checker of the keyword file passes every line, the blank-padded matrix fields of SPECIAL too.
  for (const auto& issue : cnv::CheckKeywordFile(text)) ADD_FAILURE() << issue.line << ": " << issue.text;
}

// The calculation name as the analysis programs hold it: blanks at its ends removed, one inside kept.
TEST(Vormconv, TheCalculationNameLosesTheBlanksAtItsEnds) {
  talvtest::TempDir dir("vormconv_name");
  Db db;
  db.Job("80", "N", "31.1  ", "BEND1   ", " PLANT 1 ");
  db.Write(dir, "PLANT");
  const auto r = Convert(dir, dir.file("PLANT.VD3"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Lines(dir.read("PLANT.CNV")).front(), "CALC=PLANT 1");
}

TEST(Vormconv, FileNamesFollowTheArgument) {
  talvtest::TempDir dir("vormconv");
  // A folder path of more than 32 characters; a mixed-case extension stays part of the name.
  const std::string sub = "a_folder_whose_name_alone_is_longer_than_thirty_two";
  std::filesystem::create_directory(dir / sub);
  Db db;
  db.t = TreeBuilder();
  db.Write(dir, sub + "/job.Vd3");
  auto r = Convert(dir, "  " + dir.file(sub + "/job.Vd3") + "   ");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / (sub + "/job.Vd3.CNV")));
  db.Write(dir, sub + "/JOB");
  r = Convert(dir, dir.file(sub + "/JOB.vd3"));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / (sub + "/JOB.CNV")));
  // An empty tree gives the job group with its start-up values and nothing of the model.
  const auto l = Lines(dir.read(sub + "/JOB.CNV"));
  EXPECT_EQ(l.front(), "CALC=");
  EXPECT_TRUE(Has(l, "DESIGNCODE=      ,2000"));
  EXPECT_TRUE(Has(l, "AMBIENT="));
}

// Without a database to convert the program says how it is called and ends with 1.
// No database named, or a second argument the converter would pass over: the usage line.
TEST(Vormconv, NoArgumentGivesTheUsageLine) {
  talvtest::TempDir dir("vormconv");
  talvtest::RunOptions o;
  o.folder = dir.path();
  o.out_file = dir.file("console.txt");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""}, std::vector<std::string>{"A", "B"}}) {
    std::vector<std::string> command{std::string(TALV_BIN_DIR) + "/vormconv"};
    command.insert(command.end(), args.begin(), args.end());
    const auto r = talvtest::run(command, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("usage: vormconv DATABASE.VD3", 0), 0u) << r.out;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / ".CNV"));
}

// A failed run writes no keyword file, and one already there stays as it was.
TEST(Vormconv, MissingOrEmptyDatabaseFilesEndWithoutAKeywordFile) {
  for (const char* missing : {"VD1", "VD2", "VD3"}) {
    for (bool empty : {false, true}) {
      SCOPED_TRACE(std::string(missing) + (empty ? " empty" : " missing"));
      talvtest::TempDir dir("vormconv");
      Db db;
      db.Write(dir, "P");
      if (empty) dir.write(std::string("P.") + missing, "");
      else std::filesystem::remove(dir / (std::string("P.") + missing));
      dir.write("P.CNV", "DEFBEND=0\n");
      const auto r = Convert(dir, dir.file("P.VD3"));
      EXPECT_NE(r.status, 0);
      EXPECT_NE(r.out.find(std::string("P.") + missing), std::string::npos) << r.out;
      EXPECT_EQ(dir.read("P.CNV"), "DEFBEND=0\n");
      EXPECT_FALSE(std::filesystem::exists(dir / "P.JNL"));
    }
  }
}

// Stops of the run and databases beyond their tables: a console message naming the fault, a
// non-zero exit and no keyword file.
TEST(Vormconv, BadDatabasesAndStopsEndNonZeroWithoutAKeywordFile) {
  struct Case {
    const char* what;
    std::function<void(Db&)> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"point-force sheet missing", [](Db& d) { d.t.Put({17, 3}, Cat({8, 0}, Pack("B3      "))); d.t = [&] {
         // Rebuild without sheet 6: a fresh builder holding only the label with the point-force bit.
         TreeBuilder t;
         t.Put({17, 1}, Cat({8, 0}, Pack("A1      ")));
         return t;
       }(); },
       "\n \n"},
      {"pipe missing",
       [](Db& d) {
         const std::vector<Vd2Point> p = d.points;
         d.points[1].pipes[1] = 7;  // point 2 names pipe 7, which the pipe sheet lacks
         d.points[2].pipes[0] = 7;
         (void)p;
       },
       "cannot find pipe"},
      {"101 orientation entries",
       [](Db& d) { d.ori.assign(101, Vd2Orientation{0, "      ", "    "}); },
       "101 orientation entries"},
      {"101 load cases", [](Db& d) { d.t.Word({5, 0}, 101); }, "101 load cases"},
      {"36 constraint groups", [](Db& d) { d.t.Word({2, 1, 0}, 36); }, "36 groups"},
      {"500 branch index entries",
       [](Db& d) {
         W index(1000, kFreeSlot);
         index[499] = R(500.0f);
         d.t.Put({1, 0}, index);
       },
       "branch index"},
      {"56 raft labels",
       [](Db& d) {
         d.t.Put({4, 1, 0}, {});  // placeholder, replaced below
         TreeBuilder t;
         W job = {0, 0, R(0), R(20.0f), 0};
         job = Cat(job, Pack(Blanks(406) + "YY" + Blanks(25)));
         t.Put({4, 1}, job);
         const int raft = t.Node({19, 1});
         t.Put(t.Add(raft, 3), W(56, 0) = [] { W w(56, 0); w[55] = 56; return w; }());
         t.Put(t.Add(raft, 2), Reals({}, 6));
         t.Put(t.Add(raft, 1), W{4});
         d.t = t;
         d.fits.clear();
       },
       "56 labels"},
      {"101 spectra",
       [](Db& d) {
         TreeBuilder t;
         W job = {0, 0, R(0), R(20.0f), 0};
         job = Cat(job, Pack(Blanks(406) + "YY" + Blanks(25)));
         t.Put({4, 1}, job);
         for (int s = 1; s <= 101; ++s) t.Put({18, s, 0}, {s, 1, 1, 1, 1});
         d.t = t;
         d.fits.clear();
       },
       "101 spectra"},
      // A damaged database's NaN is refused, naming its record, never written as a value.
      {"an ambient temperature that is not a number",
       [](Db& d) {
         d.ambient = std::nanf("");
         d.Job("80", "N");
       },
       "job record 4,1: the ambient temperature is not a number"},
      {"a weight vector that is not a number",
       [](Db& d) {
         W comp(45, R(0));
         comp[2] = R(std::nanf(""));
         d.t.Put({2010, 3}, comp);
       },
       "is not a number (the record read last: 2010,3)"},
      // Counts are bounded by what the file can hold before they are used: a page count of
      // NaN's bits ran for hours, one of ten million for minutes.
      {"a page count of NaN's bits", [](Db& d) { d.t.Word({16, 15, 0}, 0x7FC00000); },
       "design-code data sheet 15: the page count 2143289344 lies beyond what the tree file can hold (0 to "},
      {"ten million pages", [](Db& d) { d.t.Word({16, 15, 0}, 10000000); }, "the page count 10000000 lies beyond"},
      {"a spectrum of more points than its blocks hold",
       [](Db& d) {
         d.Job("80", "Y");
         d.t.Put({18, 11, 0}, {1, 5, 1, 2, 0x7FC00000});
         d.t.Put({18, 11, 1}, Reals({1}, 1));
         d.t.Put({18, 11, 2}, Reals({2}, 1));
       },
       "spectrum 1: 2143289344 points, but its 2 value blocks hold at most 100"},
      // A row of the special flexibility matrix has no keyword: its values are checked all the same.
      {"a special flexibility term that is not a number",
       [](Db& d) {
         W terms(21, R(1.0e6f));
         terms[8] = R(std::nanf(""));
         d.t.Put({13, d.t.Name("FLX1  "), 1}, terms);
       },
       "is not a number (the record read last: 13,"},
      {"orientation entry beyond the table",
       [](Db& d) {
         d.ori = {{5, "NOZ1  ", "N1  "}};
         d.t.Put({17, 3}, Cat({1, 3}, Pack("B3      ")));
       },
       "orientation entry 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    talvtest::TempDir dir("vormconv");
    Db db;
    c.spoil(db);
    db.Write(dir, "P");
    const auto r = Convert(dir, dir.file("P.VD3"));
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(("\n" + r.out).find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "P.CNV"));
  }
}

talvtest::RunResult ConvertDb(Db& db, const talvtest::TempDir& dir, std::vector<std::string>& lines) {
  db.Write(dir, "P");
  auto r = Convert(dir, dir.file("P.VD3"));
  lines = Lines(dir.read("P.CNV"));
  return r;
}

TEST(Vormconv, DesignCodeYearsCompleteToFourDigits) {
  for (const auto& [year, full] : std::vector<std::pair<std::string, std::string>>{{"49", "2049"}, {"50", "1950"}, {"  ", "2000"}}) {
    talvtest::TempDir dir("vormconv");
    Db db;
    db.Job(year, "N");
    std::vector<std::string> l;
    ASSERT_EQ(ConvertDb(db, dir, l).status, 0);
    EXPECT_TRUE(Has(l, "DESIGNCODE=31.1  ," + full)) << year;
    // Year "80" alone selects data sheet 15 for this code; the others read sheet 23 (absent here).
    EXPECT_FALSE(Has(l, "DCODE=O,SUS     ,OPE     ,        ,      1.5000,            ,   3, "));
  }
}

TEST(Vormconv, ColdPullGivesItsLoadCaseValuesAndItsMarker) {
  talvtest::TempDir dir("vormconv");
  Db db;
  db.t.Word({8, 1, 0}, 1);  // after pipe 1
  db.t.Put({8, 1, 1}, Reals({1, 2}, 2));
  db.t.Put({8, 1, 2}, Reals({0, 0}, 2));
  db.t.Put({8, 1, 3}, Reals({0, 10}, 2));
  std::vector<std::string> l;
  ASSERT_EQ(ConvertDb(db, dir, l).status, 0);
  // Cold pull in ft to the projection unit m: times 0.3048.
  EXPECT_TRUE(Has(l, "LCDATA=SUS     ,    20.00000,     0.00000,     1.00000,     1.50000,,     0.30480,     0.00000,"
                     "     0.00000,,    20.00000,"));
  EXPECT_TRUE(Has(l, "LCDATA=OPE     ,   200.00000,    10.00000,     2.00000,     1.50000,     2.00000,     0.60960,"
                     "     0.00000,     3.04800,     3.00000,   200.00000,"));
  const auto proj = std::find(l.begin(), l.end(), "PROJ=  1000.00000,     0.00000,     0.00000");
  ASSERT_NE(proj, l.end());
  EXPECT_EQ(*(proj + 1), "COLDPULL=");
  EXPECT_EQ(*(proj + 2), "ENDLABEL=B3      ");
}

TEST(Vormconv, ABranchOfTwentyFivePipesIsWrittenWholeAlongItsOwnPipes) {
  talvtest::TempDir dir("vormconv");
  Db db;
  db.t = TreeBuilder();
  db.t.Word({5, 0}, 0);
  db.points.clear();
  for (int p = 1; p <= 26; ++p)
    db.points.push_back({100.0f * static_cast<float>(p - 1), 0, 0, {p > 1 ? p - 1 : p, p > 1 && p < 26 ? p : 0, 0, 0}});
  // Point 5 lists first a pipe of branch 2 that leads off to point 27.
  db.points[4].pipes[0] = 99, db.points[4].pipes[1] = 4, db.points[4].pipes[2] = 5;
  db.points.push_back({400, 100, 0, {99, 0, 0, 0}});
  for (int k = 1; k <= 25; ++k) db.t.Put({30, k}, Cat({k, k + 1, 0, 0, 0, 1, R(0.5f), R(2.0f)}, Pack("4     STD     ")));
  db.t.Put({30, 99}, Cat({5, 27, 0, 0, 0, 2, R(0.5f), R(2.0f)}, Pack("4     STD     ")));
  W index(1000, kFreeSlot);
  index[0] = R(1.0f), index[499] = R(1.0f), index[500] = R(1.0f);
  db.t.Put({1, 0}, index);
  db.t.Put({1, 1}, Cat(Cat({R(1), R(2), R(3), R(4), R(5), 1, 26}, Pack("CS      1")), {R(6), R(7), R(8), R(9)}));
  db.t.Put({17, 1}, Cat({0, 0}, Pack("S       ")));
  db.t.Put({17, 26}, Cat({0, 0}, Pack("E       ")));
  db.fits.clear();
  std::vector<std::string> l;
  ASSERT_EQ(ConvertDb(db, dir, l).status, 0);
  EXPECT_EQ(std::count(l.begin(), l.end(), "PROJ=   100.00000,     0.00000,     0.00000"), 24);
  EXPECT_EQ(l.back(), "ENDLABEL=E       ");
}

TEST(Vormconv, RepeatedSequenceKeysAreReportedAndEachEntryVisitedOnce) {
  talvtest::TempDir dir("vormconv");
  Db db;
  W index(1000, kFreeSlot);
  index[0] = R(2.0f), index[1] = R(1.0f), index[499] = R(2.0f), index[500] = R(0.0f), index[501] = R(0.0f);
  db.t.Put({1, 0}, index);  // branch 2 has no record: skipped
  std::vector<std::string> l;
  const auto r = ConvertDb(db, dir, l);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("is repeated"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(l.begin(), l.end(), "STARTLABEL=A1      "), 1);
}

TEST(Vormconv, AMissingNozzleVectorIsAnEmptyPositionAndAnUnknownUnitIsNamed) {
  talvtest::TempDir dir("vormconv");
  Db db;
  db.ori = {{5, "NOZ1  ", "N1  "}};
  db.t.Put({17, 3}, Cat({1, 1}, Pack("B3      ")));
  db.t.Put({4, 2}, Pack("C N MMM MMM XXKGM FT    BA  N MMN MMMMN MMMMN MMG MMN N M "));
  std::vector<std::string> l;
  const auto r = ConvertDb(db, dir, l);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(l, "NOZZLE=,,,NOZ1  ,N1  "));
  EXPECT_NE(r.out.find("unit code \"XX\""), std::string::npos) << r.out;
  // The unknown length unit counts as 1 metre per unit: R4 and R3 as stored.
  EXPECT_TRUE(Has(l, "BRANCHDATA=CS      ,     1.00000,     4.00000,     5.00000,     3.00000,     2.00000,     6.00000,"
                     "     7.00000,       1"));
}

TEST(Vormconv, SpectraComeOutInNumberOrderWithTheirScales) {
  talvtest::TempDir dir("vormconv");
  Db db;
  db.Job("80", "Y");
  const int order[3] = {3, 1, 2};
  for (int k = 0; k < 3; ++k) {
    const int s = order[k];
    db.t.Put({18, 10 + s, 0}, {s, 5, 1, 2, 1});
    db.t.Put({18, 10 + s, 1}, Reals({static_cast<float>(s)}, 1));       // second values (older)
    db.t.Put({18, 10 + s, 2}, Reals({0.5f * static_cast<float>(s)}, 1));  // first values (newest)
  }
  db.t.Put({18, 20, 0}, {4, 5, 1, 1, 0});  // no points: not exported
  const int raft = db.t.Node({19, 1});
  db.t.Put(db.t.Add(raft, 3), [] { W w(56, 0); return w; }());
  db.t.Put(db.t.Add(raft, 2), Reals({1, 2, 3, 4, 5, 6}, 6));
  db.t.Put(db.t.Add(raft, 1), W{7});
  db.t.Word({24, 1}, 0), db.t.Put({24, 2}, {1, 2, 3}), db.t.Put({24, 3}, {4, 5, 6}), db.t.Word({24, 4}, 2);
  std::vector<std::string> l;
  const auto r = ConvertDb(db, dir, l);
  ASSERT_EQ(r.status, 0) << r.out;
  const auto first = std::find(l.begin(), l.end(), "SPECTRUM=SpectrumNumber   1,  1,5,LIN,LOG");
  ASSERT_NE(first, l.end());
  const std::vector<std::string> want = {
      "SPECTRUM=SpectrumNumber   1,  1,5,LIN,LOG", "SPECTRUM=      0.5000,      1.0000", "ENDSPECTRUM=",
      "SPECTRUM=SpectrumNumber   2,  2,5,LIN,LOG", "SPECTRUM=      1.0000,      2.0000", "ENDSPECTRUM=",
      "SPECTRUM=SpectrumNumber   3,  3,5,LIN,LOG", "SPECTRUM=      1.5000,      3.0000", "ENDSPECTRUM=",
      "RAFT=  7,   1.000,   2.000,   3.000,   4.000,   5.000,   6.000", "ENDRAFT=",
      // Combinations newest first.
      "SRSCOMB=  4,  5,  6", "SRSCOMB=  1,  2,  3"};
  EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(want.size())), want);
  EXPECT_NE(r.out.find("Exporting dynamics information"), std::string::npos);
}

}  // namespace
