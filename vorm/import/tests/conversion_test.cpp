// The conversion step: converters written by the test record the argument list and working
// folder they were started with; a stale keyword file is never imported. And the round trip of
// a free-format input through the free-format converter into the editor's document.
#include <sys/stat.h>

#include <algorithm>

#include "carbon_steel_host.hpp"
#include "import_fixture.hpp"
#include "talvtest/scoped_env.hpp"
#include "textconv/converter.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/record_io.hpp"

using namespace vormdoc;

namespace {

class ImportConversion : public importtest::ImportTest {
 protected:
  talvtest::TempDir programs{"vormimport_programs"};

  // A converter that writes its working folder and arguments to "<name>.run" in its working
  // folder and, when `writes`, the keyword file of the argument's base name.
  void Stub(const std::string& name, bool writes) {
    const std::string path = programs.path() + "/" + name;
    std::string script =
        "#!/bin/sh\n"
        "pwd > " + name + ".run\n"
        "for a in \"$@\"; do echo \"$a\" >> " + name + ".run; done\n";
    if (writes) script += "base=\"${1%.*}\"\nprintf 'CALC=" + name + "\\nLABEL=A,0,0,0\\n' > \"$base.CNV\"\n";
    talvtest::write_file(path, script);
    ::chmod(path.c_str(), 0755);
  }
  std::vector<std::string> Run(const std::string& name) const {
    return talvtest::lines_of(talvtest::read_file(dir.path() + "/" + name + ".run"));
  }
  bool ImportFile(const std::string& file, const std::string& program_folder) {
    vormimport::ImportRun run;
    run.program_folder = program_folder;
    run.show_boxes = false;
    return vormimport::ImportModelFile(doc, Write(file, "input"), run, messages);
  }
  std::string Folder() const { return std::filesystem::canonical(dir.path()).string(); }
};

}  // namespace

TEST_F(ImportConversion, AFreeFormatInputRunsTextconvWithItsLowerCaseName) {
  Stub("textconv", true);
  ASSERT_TRUE(ImportFile("model.inp", programs.path()));
  EXPECT_EQ(Run("textconv"), (std::vector<std::string>{Folder(), "model.inp"}));
  EXPECT_EQ(doc.GetAnalysisParams().calculation_id.str(), "textconv");
  // The job's own analysis input would be model.INP, the file imported: the job takes a name
  // whose files are not there.
  EXPECT_EQ(doc.GetAnalysisParams().model_name.str(), "model_1");
  EXPECT_NE(doc.FindLabel("A"), -1);
}

TEST(ImportedJobName, ANameWhoseInputOrJobFileIsThereIsNotTaken) {
  talvtest::TempDir dir{"vormimport_names"};
  const std::string long_base(31, 'L');
  struct Case {
    std::vector<std::string> files;
    std::string base, name;
  };
  const std::vector<Case> cases = {
      {{}, "JOB", "JOB"},
      {{"JOB.CNV", "JOB.BIN"}, "JOB", "JOB"},
      {{"job.inp"}, "JOB", "JOB_1"},
      {{"JOB.VWB"}, "JOB", "JOB_1"},
      {{"JOB.INP", "JOB_1.vwb", "job_2.INP"}, "JOB", "JOB_3"},
      {{long_base + ".INP"}, long_base, std::string(29, 'L') + "_1"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    for (const auto& f : c.files) dir.write(f, "x");
    EXPECT_EQ(vormimport::ImportedJobName(dir.path(), c.base), c.name) << c.files.size();
  }
}

// The converter's notes on what the keyword file cannot carry: a warning the user sees and the
// options dialog name them per branch in the terms of the windows where each is entered; notes
// of an earlier conversion are never taken for this one's.
//
// Both branches are 6IN/40 of the library: 6.625 in by 0.280 in, a bore of 6.065 in = 0.154051 m
// of pi/4 x 0.154051^2 = 0.0186388 m2, so 18.64 kg/m of contents is a density of 1000.06 kg/m3;
// the wall is 0.280 x 25.4 = 7.112 mm, which a corrosion of 7.112 - 5.221 = 1.891 mm brings to
// the corroded wall of 5.221 mm (and 3.112 mm to 4 mm); a corroded wall of 7.2 mm, which the
// size matched within 0.1 mm, leaves no corrosion to enter (not one of -0.088 mm). A note of a
// kind the import does not know is named as it stands.
TEST_F(ImportConversion, ValuesTheKeywordFileCannotCarryAreNamedPerBranch) {
  const std::string path = programs.path() + "/textconv";
  talvtest::write_file(path,
                       "#!/bin/sh\nbase=\"${1%.*}\"\n"
                       "printf 'LABEL=A,0,0,0\\nLABEL=B,1000,0,0\\nLABEL=C,2000,0,0\\nSTARTLABEL=A\\nPIPEDATA=6IN,40\\n"
                       "ENDLABEL=B\\nENDLABEL=C\\n' > \"$base.CNV\"\n"
                       "if [ -e notes ]; then printf 'A|B|contents|18.64 kg/m\\nA|B|corroded|5.221 mm\\n"
                       "B|C|corroded|4 mm, 7.2 mm\\nB|C|flange|FL at line 12\\n' > \"$base.CNV.notes\"; fi\n");
  ::chmod(path.c_str(), 0755);
  std::vector<std::string> shown_lost;
  vormimport::ImportRun run;
  run.program_folder = programs.path();
  run.show_boxes = false;
  run.options_dialog = [&](const std::string&, const std::vector<std::string>& lost) { shown_lost = lost; };
  Write("notes", "");
  ASSERT_TRUE(vormimport::ImportModelFile(doc, Write("line.INP", "input"), run, messages));
  const std::string where =
      ": Pipe > Data, Internal corrosion and Manufacturer's tolerance (%), which set the current pipe, or each "
      "pipe of a substructure selected with Substructure > Define/select)";
  const std::vector<std::string> expected = {
      "Branch A to B: contents 18.64 kg/m (enter the contents density 1000.1 kg/m3: Branch > Data, Contents); "
      "corroded wall 5.221 mm (of the 7.112 mm wall of 6IN/40, a corrosion of 1.891 mm with no tolerance" + where,
      "Branch B to C: corroded wall 4 mm (of the 7.112 mm wall of 6IN/40, a corrosion of 3.112 mm with no tolerance" +
          where + "; corroded wall 7.2 mm (of the 7.112 mm wall of 6IN/40, no corrosion: the corroded wall is not thinner" +
          where + "; flange FL at line 12"};
  EXPECT_EQ(shown_lost, expected);
  bool warned = false;
  for (const auto& m : messages)
    if (m.caption == "Warning" && m.text.find(expected[1]) != std::string::npos) warned = true;
  EXPECT_TRUE(warned);

  // The next conversion writes no notes: the old ones are not read.
  std::filesystem::remove(dir.path() + "/notes");
  messages.clear();
  TDoc second{std::filesystem::path(LIBFILES_SHARE_DIR)};
  ASSERT_TRUE(vormimport::ImportModelFile(second, dir.path() + "/line.INP", run, messages));
  EXPECT_TRUE(shown_lost.empty());
  for (const auto& m : messages) EXPECT_EQ(m.text.find("cannot carry"), std::string::npos) << m.text;
}

// The keyword file counts the lines of its notes: one whose notes are missing or cut is refused,
// since the values they name would be lost without a word; the notes of single cards are named
// with their line and text.
TEST_F(ImportConversion, AKeywordFileWithoutItsNotesIsRefused) {
  const std::string keywords = "NOTES=2\nLABEL=A,0,0,0\nLABEL=B,1000,0,0\n";
  const std::string notes = "A|B|contents|18.6 kg/m\n|12|the dead-weight direction Z of load case SEIS|1,WEIGHT,SEIS,Z\n";
  vormimport::ImportRun run;
  run.show_boxes = false;
  std::vector<std::string> shown_lost;
  run.options_dialog = [&](const std::string&, const std::vector<std::string>& lost) { shown_lost = lost; };
  for (const std::string& given : {std::string(), std::string("A|B|contents|18.6 kg/m\n")}) {
    SCOPED_TRACE(given.empty() ? "no notes" : "one of the two lines");
    std::filesystem::remove(dir.path() + "/job.CNV.notes");
    if (!given.empty()) Write("job.CNV.notes", given);
    messages.clear();
    TDoc job{std::filesystem::path(LIBFILES_SHARE_DIR)};
    EXPECT_FALSE(vormimport::ImportModelFile(job, Write("job.CNV", keywords), run, messages));
    bool said = false;
    for (const auto& m : messages) said = said || m.text.find("values of its input that it cannot carry") != std::string::npos;
    EXPECT_TRUE(said) << (messages.empty() ? "" : messages.front().text);
  }
  Write("job.CNV.notes", notes);
  messages.clear();
  ASSERT_TRUE(vormimport::ImportModelFile(doc, Write("job.CNV", keywords), run, messages));
  EXPECT_EQ(shown_lost,
            (std::vector<std::string>{"Branch A to B: contents 18.6 kg/m (enter the contents density: Branch > Data, Contents)",
                                      "Line 12 (\"1,WEIGHT,SEIS,Z\"): the dead-weight direction Z of load case SEIS"}));
}

TEST_F(ImportConversion, ALegacyDatabaseIsPassedByItsBaseName) {
  Stub("vormconv", true);
  ASSERT_TRUE(ImportFile("MODEL.VD3", programs.path()));
  EXPECT_EQ(Run("vormconv"), (std::vector<std::string>{Folder(), "MODEL"}));
  EXPECT_EQ(doc.GetAnalysisParams().calculation_id.str(), "vormconv");
}

TEST_F(ImportConversion, APlantDesignFileGoesToPxfconvWhichWritesNothing) {
  Stub("pxfconv", false);
  EXPECT_FALSE(ImportFile("plant.PXF", programs.path()));
  EXPECT_EQ(Run("pxfconv"), (std::vector<std::string>{Folder(), "plant.pxf"}));
  EXPECT_EQ(messages, (std::vector<vormimport::ImportMessage>{{"Import failed", "File conversion error"}}));
  // The stand-in of the build says that such files are not supported and leaves no file.
  messages.clear();
  EXPECT_FALSE(ImportFile("plant.pxf", TALV_BIN_DIR));
  EXPECT_EQ(messages, (std::vector<vormimport::ImportMessage>{{"Import failed", "File conversion error"}}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/plant.CNV"));
}

// A keyword file and its notes already beside the input are never imported, and a conversion
// that fails leaves both as they were; one that succeeds replaces them and leaves nothing else.
TEST_F(ImportConversion, AStaleKeywordFileIsNeverImported) {
  Stub("textconv", false);
  Write("model.CNV", "LABEL=STALE,0,0,0\n");
  Write("model.CNV.notes", "|1|old notes|1,X\n");
  EXPECT_THROW(vormimport::PrepareKeywordFile(Write("model.INP", "input"), programs.path(), messages),
               vormimport::ImportError);
  EXPECT_EQ(talvtest::read_file(dir.path() + "/model.CNV"), "LABEL=STALE,0,0,0\n");
  EXPECT_EQ(talvtest::read_file(dir.path() + "/model.CNV.notes"), "|1|old notes|1,X\n");
  std::filesystem::remove(dir.path() + "/model.CNV.notes");
  EXPECT_FALSE(ImportFile("model.INP", programs.path()));
  EXPECT_EQ(doc.FindLabel("STALE"), -1);
  EXPECT_EQ(Run("textconv").size(), 2u);  // the record of the second start
  EXPECT_EQ(talvtest::read_file(dir.path() + "/model.CNV"), "LABEL=STALE,0,0,0\n");
  Stub("textconv", true);
  ASSERT_TRUE(ImportFile("model.INP", programs.path()));
  EXPECT_EQ(doc.FindLabel("STALE"), -1);
  EXPECT_NE(doc.FindLabel("A"), -1);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"model.CNV", "model.INP", "textconv.run"}));
}

TEST_F(ImportConversion, AConverterThatCannotBeStartedIsNamed) {
  EXPECT_FALSE(ImportFile("model.inp", programs.path()));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text.rfind("Unable to start textconv: ", 0), 0u) << messages[0].text;
  EXPECT_EQ(messages[1].text, "File conversion error");
}

TEST_F(ImportConversion, KeywordFilesAndOtherFilesRunNoProgram) {
  Stub("textconv", true);
  Stub("vormconv", true);
  for (const char* name : {"direct.CNV", "direct.cnv", "notes.txt"}) {
    EXPECT_EQ(vormimport::PrepareKeywordFile(dir.path() + "/" + name, programs.path(), messages),
              std::filesystem::absolute(dir.path() + "/" + name).string());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/textconv.run"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/vormconv.run"));
  ASSERT_TRUE(vormimport::ImportModelFile(doc, Write("notes.txt", "CALC=NOTES\n"), {}, messages));
  EXPECT_EQ(doc.GetAnalysisParams().calculation_id.str(), "NOTES");
}

namespace {

struct Host : textconv::ConverterHost {
  std::vector<std::string> lines;
  void AddLine(const std::string& line) override { lines.push_back(line); }
  bool ChooseMaterials(const textconv::CFreeFormatConverter&, std::map<double, std::string>&) override { return false; }
};

}  // namespace

TEST_F(ImportConversion, TheSampleJobRoundTripsThroughTheFreeFormatConverter) {
  const std::string sample = talvtest::read_file(TALV_SOURCE_DIR "/examples/SAMPLE.INP");
  ASSERT_FALSE(sample.empty());
  Host host;
  textconv::TextconvOptions options;
  options.MatchPipes = options.MatchMaterials = options.MatchTemperatures = false;
  options.Ambient = 20;
  textconv::CFreeFormatConverter converter(host, options);
  const std::string keywords = converter.ConvertText(sample);
  ASSERT_FALSE(keywords.empty());
  ASSERT_TRUE(ImportText(keywords)) << (messages.empty() ? "" : messages.front().text);
  EXPECT_TRUE(messages.empty()) << messages.front().text;

  // Seven labels, six branches; the tee at T30 as the file gives it, supports at B20, S40, L50.
  EXPECT_EQ(doc.Labels().CountInUse(), 7);
  EXPECT_EQ(doc.Branches().CountInUse(), 6);
  CTee tee;
  ASSERT_TRUE(doc.GetTee(LabelNamed("T30").tee, tee));
  EXPECT_EQ(tee.type.str(), "T3");
  for (const char* name : {"B20", "S40", "L50"}) {
    CSupport s;
    ASSERT_TRUE(doc.GetSupport(LabelNamed(name).support, s)) << name;
    EXPECT_EQ(s.type, 8) << name;
  }
  // Free ends: A10 without data and C60 with only an anchor displacement get nozzles; D70 has
  // a point force, zero in every loadcase, which is cleared.
  EXPECT_NE(LabelNamed("A10").nozzle, -1);
  EXPECT_NE(LabelNamed("C60").nozzle, -1);
  EXPECT_EQ(LabelNamed("D70").nozzle, -1);
  CPointForce force;
  ASSERT_TRUE(doc.GetPointForce(LabelNamed("D70").point_force, force));
  EXPECT_EQ(force.flag, 1);
  std::vector<std::string> lines;
  bool error = false, warning = false;
  doc.CheckModelConnectivity(lines, error, warning);
  EXPECT_FALSE(error);
  for (const auto& l : lines) EXPECT_EQ(l.find("(ERROR)"), std::string::npos) << l;

  // Each LCDATA line makes a record and the import's compaction renumbers them: the current
  // state (what Loadcase > Data shows) still names its branch's record, 10 bar in every case.
  TCurrentState st;
  doc.GetCurrentState(st);
  CBranch current;
  ASSERT_TRUE(doc.Branches().Get(st.branch, current));
  EXPECT_EQ(st.loadcase_data, current.loadcase_data);
  CLoadcaseData shown;
  ASSERT_TRUE(doc.GetLoadcaseData(st.loadcase_data, shown));
  for (int lc = 0; lc < 3; ++lc) EXPECT_FLOAT_EQ(shown.items[2][static_cast<std::size_t>(lc)], 1.0f) << lc;

  TDoc back{std::filesystem::path(LIBFILES_SHARE_DIR)};
  back.DecodeJobFile(doc.EncodeJobFile());
  EXPECT_EQ(back.Labels().CountInUse(), 7);
  EXPECT_EQ(back.FindLabel("D70"), doc.FindLabel("D70"));
}

namespace {

// The LCDATA line of the loadcase in a keyword text, cut into its values.
std::vector<std::string> LcData(const std::string& keywords, const std::string& loadcase) {
  const std::string start = "\nLCDATA=" + loadcase + ",";
  const std::size_t at = keywords.find(start);
  if (at == std::string::npos) return {};
  const std::size_t end = keywords.find('\n', at + 1);
  return vormimport::TCnvImporter::SplitFields(keywords.substr(at + 8, end - at - 8), 12);
}

}  // namespace

// The sample input through the converter with the build's system library: every branch has
// the density of carbon steel, the carbon steels are offered, and with A106B chosen the
// temperatures come from its tables (ASME B31.3 Table C-6 moduli, Section II Part D TE-1 mean
// coefficients from 70 deg.F, as in library/data/materials.txt).
//
// Density: 28.2025 kg/m over pi/4 (168.3^2 - 154.08^2) = 3600.457 mm2 is 7833.0 kg/m3, and
// 16.0407 kg/m over pi/4 (114.3^2 - 102.26^2) = 2047.833 mm2 7833.0 too; A106B has 489 lb/ft3
// = 489 x 0.453592205289268 / 0.3048^3 = 7833.03 kg/m3.
//
// Moduli in N/mm2 (x 1e6 x 4.44822 / 25.4^2 per Mpsi): 29.5 at 70 F = 203395.1, 28.8 at 200 F
// = 198568.8, 28.3 at 300 F = 195121.6, 27.7 at 400 F = 190984.7.
//   SUS and EXP, 203390: 200 - (203390 - 198568.8) / (203395.1 - 198568.8) x 130 = 70.137 F
//   = 21.19 C; OPE, 191390: 400 - (191390 - 190984.7) / (195121.6 - 190984.7) x 100 = 390.20 F
//   = 199.00 C.
// Expansion strain from the ambient A = 20 C = 68 F, e(T) = ((70 - 68) aA + (T - 70) aT) / 1e6
// with aA = 6.2 + 68/70 x 0.2 = 6.39429 (between 6.2 at 0 F and 6.4 at 70 F), aT linear in T
// between table points, as the editor's input writer computes it:
//   OPE and EXP, 2.214 mm/m lies between e(350) = 1.97279e-3 and e(400) = 2.35579e-3, where
//   aT = 7.0 + 0.002 u for u = T - 350: (u + 280)(7.0 + 0.002 u) = 2214 - 12.7886, so
//   0.002 u^2 + 7.56 u - 241.2114 = 0, u = 31.6414, T = 381.641 F = 194.245 C;
//   SUS, 0: the ambient itself, 68 F = 20 C (e(68) = (2 aA - 2 aA) / 1e6 = 0).
TEST_F(ImportConversion, TheSampleInputMatchesItsCarbonSteelAndDeducesTheTemperatures) {
  talvtest::ScopedEnv library{"TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string()};
  importtest::CarbonSteelHost host;
  textconv::TextconvOptions options;  // pipes, materials and temperatures matched, ambient 20
  textconv::CFreeFormatConverter converter(host, options);
  const std::string keywords = converter.ConvertText(talvtest::read_file(TALV_SOURCE_DIR "/examples/SAMPLE.INP"));
  for (const auto& l : host.lines) EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
  ASSERT_EQ(host.offered.size(), 1u);
  EXPECT_NEAR(host.offered.begin()->first, 7833.0, 0.1);
  const auto& codes = host.offered.begin()->second;
  for (const char* steel : {"A106B", "A53B", "API5LB", "A333-6"})
    EXPECT_NE(std::find(codes.begin(), codes.end(), steel), codes.end()) << steel;
  // Every one of the six branches takes the choice.
  std::size_t n = 0;
  for (std::size_t at = keywords.find("\nBRANCHDATA=A106B\n"); at != std::string::npos;
       at = keywords.find("\nBRANCHDATA=A106B\n", at + 1))
    ++n;
  EXPECT_EQ(n, 6u) << keywords;
  // Position 1: the temperature from the expansion; position 10: from Young's modulus.
  const auto f = [](const std::vector<std::string>& v, std::size_t i) {
    return v.size() > i && !v[i].empty() ? std::stod(v[i]) : -1e9;
  };
  const auto sus = LcData(keywords, "SUS"), ope = LcData(keywords, "OPE"), exp = LcData(keywords, "EXP");
  EXPECT_NEAR(f(sus, 1), 20.0, 1e-4);
  EXPECT_NEAR(f(sus, 10), 21.19, 0.01);
  EXPECT_NEAR(f(ope, 1), 194.245, 1e-3);
  EXPECT_NEAR(f(ope, 10), 199.00, 0.01);
  EXPECT_NEAR(f(exp, 1), 194.245, 1e-3);
  EXPECT_NEAR(f(exp, 10), 21.19, 0.01);
}

// The free-format converter's ASME III lines are read: the Class 1 loading, the Class 2/3
// combination and each branch's class.
TEST_F(ImportConversion, TheFreeFormatConvertersCodeLinesAndBranchClassesAreRead) {
  importtest::CarbonSteelHost host;
  textconv::TextconvOptions options;
  options.MatchPipes = options.MatchMaterials = options.MatchTemperatures = false;
  textconv::CFreeFormatConverter converter(host, options);
  const std::string keywords = converter.ConvertText(
      "1,A\n1\n1\n1\n1\n1\n1,Y,ASM3,2013\n1,N\n1,NM\n3,1,A,B,0,0,0,,,,2\n4,UNITS,MM,MM,MM,MM\n"
      "4,1000,0,0,,,168.3,7.11\n3,2,B,C\n4,0,1000,0\n5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.138\n"
      "5,OPE,2,10,0.2,0.138\nQ,100,A,W,SUS,T,OPE\nR,SUS,,OPE,,B\n");
  ASSERT_FALSE(keywords.empty());
  ASSERT_TRUE(ReadOnly(keywords)) << (messages.empty() ? keywords : messages.front().text);
  const auto d = Asme3Data();
  ASSERT_EQ(d.class1_count, 1);
  EXPECT_EQ(d.class1[0].cycles, 100);
  EXPECT_EQ(d.class1[0].loadcases[0].str(), "SUS");
  EXPECT_EQ(d.class1[0].loadcases[1].str(), "OPE");
  ASSERT_EQ(d.class23_count, 1);
  EXPECT_EQ(d.class23[0].sustained.str(), "SUS");
  EXPECT_EQ(d.class23[0].thermal.str(), "OPE");
  EXPECT_EQ(d.class23[0].service_level, 1);
  for (const auto& [branch, expected] : {std::pair{0, 2}, std::pair{1, 0}}) {
    CBranch b;
    CBranchData bd;
    ASSERT_TRUE(doc.GetBranch(branch, b));
    ASSERT_TRUE(doc.GetBranchData(b.branch_data, bd));
    EXPECT_EQ(bd.asme3_class, expected) << branch;
  }
}
