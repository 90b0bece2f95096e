// The conversion step: converters written by the test record the argument list and working
// folder they were started with; a stale keyword file is never imported. And the round trip of
// a free-format input through the free-format converter into the editor's document.
#include <sys/stat.h>

#include "import_fixture.hpp"
#include "textconv/converter.hpp"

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
  EXPECT_EQ(doc.GetAnalysisParams().model_name.str(), "model");
  EXPECT_NE(doc.FindLabel("A"), -1);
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

TEST_F(ImportConversion, AStaleKeywordFileIsNeverImported) {
  Stub("textconv", false);
  Write("model.CNV", "LABEL=STALE,0,0,0\n");
  EXPECT_THROW(vormimport::PrepareKeywordFile(Write("model.INP", "input"), programs.path(), messages),
               vormimport::ImportError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/model.CNV"));
  Write("model.CNV", "LABEL=STALE,0,0,0\n");
  EXPECT_FALSE(ImportFile("model.INP", programs.path()));
  EXPECT_EQ(doc.FindLabel("STALE"), -1);
  EXPECT_EQ(Run("textconv").size(), 2u);  // the record of the second start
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

  TDoc back{std::filesystem::path(LIBFILES_SHARE_DIR)};
  back.DecodeJobFile(doc.EncodeJobFile());
  EXPECT_EQ(back.Labels().CountInUse(), 7);
  EXPECT_EQ(back.FindLabel("D70"), doc.FindLabel("D70"));
}
