// The substructure exchange file: its size and layout, a job with every record kind exported and
// imported into a job of other loadcases, the loadcase rules, and damaged files refused with the
// job unchanged.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>

#include "editops/exchange.hpp"
#include "editops_fixture.hpp"
#include "plat/folders.hpp"
#include "plat/version.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"

namespace editops_test {
namespace {

using editops::ExchangeFile;
using editops::LoadcaseMap;

// Gives an empty vector when the file cannot be opened, so a missing file shows up as a size of 0
// in the caller's checks.
std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Replaces the whole content, so a shorter damaged version leaves no bytes of the longer file
// behind it.
void WriteBytes(const std::string& path, const std::vector<char>& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}
// Overwrites four bytes in place, in the machine's byte order. memcpy is used because the offset
// need not be aligned; the caller must make sure that at + 4 lies within the buffer.
void PutI4(std::vector<char>& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The exchange tests run in a temporary data folder with scripted message boxes and a loadcase
// chooser that stands in for the dialog. BuildFullJob fills the document with linked records,
// which a test then exports, changes as bytes or as a decoded file, and imports again. dialogs_
// and cancel_ let a test see whether the chooser was reached and make it refuse.
class ExchangeTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    ui_ = std::make_unique<plat::ScopedUiServices>(scripted_);
    // Job loadcase names are mapped to the file's of the same name.
    editops::SetLoadcaseMapChooser([this](const std::vector<std::string>& job, const std::vector<std::string>& file,
                                          LoadcaseMap& map) {
      // Counted before the cancel check, so a cancelled dialog counts as shown.
      ++dialogs_;
      if (cancel_) return false;
      // The map goes from job position to file position. A job of OPE, SUS and a file of SUS, OPE
      // give 0 to 1 and 1 to 0; a job name the file does not have is not written here.
      for (std::size_t i = 0; i < job.size(); ++i)
        for (std::size_t s = 0; s < file.size(); ++s)
          if (job[i] == file[s]) map[static_cast<int>(i)] = static_cast<int>(s);
      return true;
    });
  }
  void TearDown() override {
    // The chooser captures this fixture and must be removed before the fixture is destroyed.
    editops::SetLoadcaseMapChooser(nullptr);
    ui_.reset();
    EditopsTest::TearDown();
  }

  // The order of the names sets the loadcase positions, which index the per-loadcase values in the
  // tests.
  void Loadcases(std::initializer_list<const char*> names) {
    for (const char* n : names) Doc().AddLoadcase(CLoadcase(n, 6, 0, 0));
  }

  // Two branches A1-B1 (two pipes) and B1-C1 (one pipe) with every kind of record.
  void BuildFullJob() {
    // SUS is position 0 and OPE position 1 in the values below.
    Loadcases({"SUS", "OPE"});
    CBranchData bd;
    bd.material = "CS";
    bd.contents_density = 1000.0;
    const int bdi = Doc().AddBranchData(bd);
    CMaterial cs;
    cs.code = "CS";
    cs.description = "Job carbon steel";
    cs.density = 7850.0;
    Doc().AddMaterial(cs);
    std::vector<int> pts1, pts2;
    b1_ = Branch(2, "A1", "B1", -1, 0.0, 0.0, &pts1, bdi);
    // Starting at the last point of the first branch makes B1 a shared point. The empty start
    // label adds no second label there.
    b2_ = Branch(1, "", "C1", pts1.back(), 0.0, 0.0, &pts2, bdi);
    // Per-loadcase data: SUS 1, OPE 2.
    CLoadcaseData ld;
    // The first index is the table and the second the loadcase. The values differ by loadcase, so
    // a swapped or unmapped position shows after the import.
    ld.items[0][0] = 1.0f;
    ld.items[0][1] = 2.0f;
    ld.items[3][0] = 11.0f;
    ld.items[3][1] = 12.0f;
    CBranch b;
    Doc().GetBranch(b1_, b);
    b.loadcase_data = Doc().AddLoadcaseData(ld);
    CThermalData td;
    td.tables[2][0] = 5.0f;
    td.tables[2][1] = 6.0f;
    b.thermal_data = Doc().AddThermalData(td);
    // GetBranch filled a copy, so the new record indices reach the document only through this
    // call.
    Doc().SetBranch(b1_, b);

    // Pipe records: a fitting key of a job fitting, a reducer, a special part.
    Doc().AddJobFitting(vormtest::Fitting("V", "JV1", "Job valve", "100", "150", 300.0, 1));
    TFittingKey key;
    // The key finds its fitting by code, nominal size and rating, not by index, so these must
    // equal the fields of the job fitting added above.
    key.code = "JV1";
    key.kind = "V";
    key.nominal = "100";
    key.rating = "150";
    TPipe p;
    const std::vector<int> pipes = Doc().GetBranchPipeIndices(b1_, true);
    Doc().GetPipe(pipes[0], p);
    p.fitting = Doc().AddFittingKey(key);
    CReducer red;
    red.nominal1 = "150";
    red.nominal2 = "100";
    red.length = 50.0;
    p.reducer = Doc().AddReducer(red);
    Doc().SetPipe(pipes[0], p);
    TSpecial sp;
    sp.name = "Strainer";
    sp.drawing_code = "SP1";
    Doc().AddSpecial(sp);
    // The data record is tied to its definition by the drawing code SP1, so an import has to bring
    // both.
    CSpecialData sd;
    sd.drawing_code = "SP1";
    sd.axes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Doc().GetPipe(pipes[1], p);
    p.special = Doc().AddSpecialData(sd);
    Doc().SetPipe(pipes[1], p);

    // The middle point of branch 1: a bend of the job, a SIF marker and a cold pull.
    CBend bend;
    bend.name = "JB1";
    Doc().AddJobBend(bend);
    TVormPoint mid;
    Doc().GetPoint(pts1[1], mid);
    // The point stores the bend's name and no index, so the name must also resolve in the job that
    // imports it.
    mid.SetBendName("JB1");
    CSIFMarker sif;
    sif.code = "W1";
    mid.sif_marker = Doc().AddSIFMarker(sif);
    CColdPull pull;
    // With this switch at 0 the displacements per loadcase count; with 1 the applied flags would.
    pull.axial = 0;
    pull.dx[0] = 3.0;
    pull.dx[1] = 4.0;
    pull.dy[0] = pull.dy[1] = pull.dz[0] = pull.dz[1] = 0.0;
    mid.cold_pull = Doc().AddColdPull(pull);
    Doc().SetPoint(pts1[1], mid);

    // Label records: A1 a nozzle with displacement, B1 a tee with a definable support, C1 a
    // point force and a hanger selection point.
    TBranchEndLabel a1 = editops::GetLabelByName("A1");
    // GetLabelByName returns a copy, so the index is needed to write the changed label back with
    // Set.
    const int ia1 = Doc().FindLabel("A1");
    TNozzle noz;
    noz.nominal = "150";
    noz.direction = {1.0, 0.0, 0.0};
    a1.nozzle = Doc().AddNozzle(noz);
    CAnchorDisp disp;
    // The displacement is 1 for SUS and 2 for OPE, so the two must change places in a job that
    // lists OPE first.
    disp.values[0] = {1, 0, 0, 0, 0, 0};
    disp.values[1] = {2, 0, 0, 0, 0, 0};
    a1.anchor_disp = Doc().AddAnchorDisp(disp);
    Doc().Labels().Set(ia1, a1);

    const int ib1 = Doc().FindLabel("B1");
    TBranchEndLabel b1 = editops::GetLabelByName("B1");
    CTee tee;
    tee.type = "T1";
    b1.tee = Doc().AddTee(tee);
    TUserSupport us;
    us.count = 2;
    us.lines[0].type = "T";
    us.lines[0].direction = "Y";
    // A support line names its loadcase by text, so it has to be translated by name and not by
    // position. The second line has none and must pass unchanged.
    us.lines[0].loadcase = "OPE";
    us.lines[1].type = "R";
    us.lines[1].direction = "X";
    const int usi = Doc().AddUserSupport(us);
    CSupport sup;
    sup.type = 8;
    // i1 is an index into the user supports, so an import that renumbers those records must change
    // it too.
    sup.i1 = usi;
    b1.support = Doc().AddSupport(sup);
    Doc().Labels().Set(ib1, b1);

    const int ic1 = Doc().FindLabel("C1");
    TBranchEndLabel c1 = editops::GetLabelByName("C1");
    CPointForce force;
    force.values[0] = {10, 0, 0, 0, 0, 0};
    force.values[1] = {20, 0, 0, 0, 0, 0};
    c1.point_force = Doc().AddPointForce(force);
    TSelectionPoint sel;
    sel.deflection_limit = 25.0;
    c1.selection_point = Doc().AddSelectionPoint(sel);
    c1.text_offset = 17;
    Doc().Labels().Set(ic1, c1);
    // Makes both branches active, which is what the export takes as the substructure.
    Doc().SetWholeModel(true);
  }

  // Must be declared before env_, whose initialiser uses its path. Members are destroyed in
  // reverse order, so the environment is restored before the folder goes.
  talvtest::TempDir data_{"exchange"};
  talvtest::ScopedEnv env_{"TALV_DATA_DIR", data_.path()};
  plat::ScriptedUiServices scripted_;
  std::unique_ptr<plat::ScopedUiServices> ui_;
  int dialogs_ = 0;
  bool cancel_ = false;
  int b1_ = -1, b2_ = -1;
};

TEST_F(ExchangeTest, ExportWithoutSelectionHoldsHeaderLoadcasesAndEmptyTables) {
  Loadcases({"SUS", "OPE", "OCC"});
  ASSERT_EQ(Doc().GetBranchCount(), 0);
  Branch(1, "A1", "B1");  // not selected: nothing of it goes
  ASSERT_TRUE(editops::ExportSubstructure());
  const std::vector<char> b = ReadBytes(editops::ExchangeFilePath());
  // 64 version + code + edition + (count + 3 names of 32) + 23 empty table counts + branch count.
  EXPECT_EQ(b.size(), 64u + 4 + 4 + (4 + 3 * 32) + 23 * 4 + 4);
  EXPECT_EQ(vormtest::Text(b, 0, plat::GetVersionText().size()), plat::GetVersionText());
  EXPECT_EQ(b[plat::GetVersionText().size()], '\0');
  // The loadcase count follows the 64-byte version and two 4-byte fields, hence offset 72.
  EXPECT_EQ(vormtest::I4(b, 72), 3);
  // Comparing four bytes includes the terminating zero of the name.
  EXPECT_EQ(std::string(b.data() + 76, 4), std::string("SUS\0", 4));
  // Names take 32 bytes each, so the third one starts 64 bytes after the first, at 140.
  EXPECT_EQ(vormtest::Text(b, 76 + 64, 3), "OCC");
  // The names end at 76 + 96 = 172. The 96 bytes left are 24 counts: the 23 tables and the
  // branches.
  for (std::size_t at = 172; at < b.size(); at += 4) EXPECT_EQ(vormtest::I4(b, at), 0) << at;
}

TEST_F(ExchangeTest, UserSupportRecordIs39632Bytes) {
  EXPECT_EQ(editops::kExchangeUserSupportSize, 1632u + 500u * 76u);
  ExchangeFile f;
  // Subtracting the size of an empty file leaves just what one record adds, as the table's count
  // is already in it.
  const std::size_t empty = editops::EncodeExchangeFile(f).size();
  TUserSupport us;
  us.count = 1;
  us.lines[0].type = "T";
  f.user_supports.emplace_back(4, us);
  // The record has one line in use but is written with room for 500. The extra 4 bytes are the
  // index stored with it.
  EXPECT_EQ(editops::EncodeExchangeFile(f).size() - empty, 4u + 39632u);
}

TEST_F(ExchangeTest, ExportOverLongerFileLeavesNoOldTail) {
  BuildFullJob();
  ASSERT_TRUE(editops::ExportSubstructure());
  const auto full = ReadBytes(editops::ExchangeFilePath()).size();
  // With no branch active, the second export holds only the header, the loadcases and empty
  // tables.
  Doc().SetWholeModel(false);
  ASSERT_TRUE(editops::ExportSubstructure());
  const auto shorter = ReadBytes(editops::ExchangeFilePath()).size();
  EXPECT_LT(shorter, full);
  // Two loadcases give 64 + 8 + 68 + 92 + 4 = 236 bytes, so a tail of the first export would show
  // in the size.
  EXPECT_EQ(shorter, 64u + 4 + 4 + (4 + 2 * 32) + 23 * 4 + 4);
}

TEST_F(ExchangeTest, FailedExportShowsMessageAndKeepsPreviousFile) {
  BuildFullJob();
  ASSERT_TRUE(editops::ExportSubstructure());
  const auto before = ReadBytes(editops::ExchangeFilePath());
  EXPECT_EQ(before.size() > 300, true);
  // A folder in the file's place cannot be replaced, whatever the rights of the user.
  const std::string path = editops::ExchangeFilePath();
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  // The file inside keeps the folder from being empty, so it can be neither overwritten nor
  // removed as an empty folder.
  WriteBytes(path + "/keep", before);
  EXPECT_FALSE(editops::ExportSubstructure());
  ASSERT_EQ(scripted_.shown().size(), 1u);
  EXPECT_EQ(scripted_.shown()[0].caption, "File Create");
  EXPECT_NE(scripted_.shown()[0].text.find(path), std::string::npos);
  EXPECT_EQ(ReadBytes(path + "/keep"), before);
  // The iterator does not go into subfolders, so the one entry counted is the folder at the
  // exchange path, without the file in it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(plat::GetDataFolder()),
                          std::filesystem::directory_iterator()), 1);  // no temporary file left
}

TEST_F(ExchangeTest, ImportIntoJobOfReorderedLoadcasesRemapsEverything) {
  BuildFullJob();
  ASSERT_TRUE(editops::ExportSubstructure());

  // The importing job: loadcases OPE, SUS (reversed), one branch of its own, and a material
  // "CS" of its own already.
  host_.doc = std::make_unique<TDoc>(vormtest::NewDoc());
  // The assignment above destroyed the exporting document without going through ReplaceDocument,
  // so the current document pointer must be renewed before any editing function runs.
  editops::SetCurrentDocument(host_.doc.get());
  Loadcases({"OPE", "SUS"});
  CMaterial cs;
  cs.code = "CS";
  cs.description = "Importing job's steel";
  Doc().AddMaterial(cs);
  // This branch takes the label A1, to force a clash with the imported A1, and gives the job a
  // highest branch number to count on from.
  Branch(1, "X1", "A1", -1, 0.0, 500.0);
  // New branches are appended, so this count is the index expected for the first imported one.
  const int branches_before = Doc().GetBranchCount();

  std::string message;
  ASSERT_TRUE(editops::ImportSubstructure(message)) << message;
  EXPECT_EQ(message, "");
  EXPECT_EQ(dialogs_, 1);

  // The group of the new branches, in the order of their old indices.
  const int g = Doc().FindGroup("Imported substructure");
  ASSERT_NE(g, -1);
  TGroup group;
  Doc().GetGroup(g, group);
  ASSERT_EQ(group.members.size(), 2u);
  EXPECT_EQ(group.members[0], branches_before);
  EXPECT_EQ(group.members[1], branches_before + 1);

  CBranch nb1, nb2;
  ASSERT_TRUE(Doc().GetBranch(group.members[0], nb1));
  ASSERT_TRUE(Doc().GetBranch(group.members[1], nb2));
  EXPECT_EQ(nb1.number, 2);  // one above the job's highest
  EXPECT_EQ(nb2.number, 3);
  EXPECT_EQ(nb1.end, nb2.start);  // the shared point stays shared
  EXPECT_EQ(Doc().GetBranchPipeIndices(group.members[0], true).size(), 2u);

  // Labels: A1 is taken in the job, so the imported one gets a new name; its nozzle and
  // displacement come along. The text placement is kept.
  EXPECT_NE(Doc().FindLabel("B1"), -1);
  const int c1 = Doc().FindLabel("C1");
  ASSERT_NE(c1, -1);
  TBranchEndLabel lc1;
  Doc().GetLabel(c1, lc1);
  EXPECT_EQ(lc1.text_offset, 17);
  EXPECT_EQ(lc1.point, nb2.end);
  TBranchEndLabel la1;
  // The label has been renamed, so it is looked up by its point and not by name.
  const int a1 = Doc().FindLabelAtPoint(nb1.start);
  ASSERT_NE(a1, -1);
  Doc().GetLabel(a1, la1);
  EXPECT_NE(la1.name.str(), "A1");
  TNozzle noz;
  ASSERT_TRUE(Doc().GetNozzle(la1.nozzle, noz));
  EXPECT_EQ(noz.nominal.str(), "150");

  // Per-loadcase values follow the names: the job's position 0 is OPE (file position 1).
  CLoadcaseData ld;
  ASSERT_TRUE(Doc().GetLoadcaseData(nb1.loadcase_data, ld));
  EXPECT_FLOAT_EQ(ld.items[0][0], 2.0f);
  EXPECT_FLOAT_EQ(ld.items[0][1], 1.0f);
  EXPECT_FLOAT_EQ(ld.items[3][0], 12.0f);
  // The exporting job never set table 6, so a 2 here can only have come from table 0.
  EXPECT_FLOAT_EQ(ld.items[6][0], 2.0f);  // table 6 from table 0
  CThermalData td;
  ASSERT_TRUE(Doc().ThermalData().Get(nb1.thermal_data, td));
  EXPECT_FLOAT_EQ(td.tables[2][0], 6.0f);
  EXPECT_FLOAT_EQ(td.tables[2][1], 5.0f);
  CAnchorDisp disp;
  ASSERT_TRUE(Doc().GetAnchorDisp(la1.anchor_disp, disp));
  EXPECT_DOUBLE_EQ(disp.values[0][0], 2.0);
  EXPECT_DOUBLE_EQ(disp.values[1][0], 1.0);
  CPointForce force;
  ASSERT_TRUE(Doc().GetPointForce(lc1.point_force, force));
  EXPECT_DOUBLE_EQ(force.values[0][0], 20.0);
  EXPECT_DOUBLE_EQ(force.values[1][0], 10.0);
  // The job has two loadcases, so position 2 gets no file value and ends unset.
  EXPECT_DOUBLE_EQ(force.values[2][0], UnsetValue);
  TSelectionPoint sel;
  ASSERT_TRUE(Doc().GetSelectionPoint(lc1.selection_point, sel));
  EXPECT_DOUBLE_EQ(sel.deflection_limit, 25.0);

  // The definable support's line of OPE names the job's OPE; the tee stays at the junction.
  TBranchEndLabel lb1;
  Doc().GetLabel(Doc().FindLabel("B1"), lb1);
  CSupport sup;
  ASSERT_TRUE(Doc().GetSupport(lb1.support, sup));
  EXPECT_EQ(sup.type, 8);
  TUserSupport us;
  // Reaching the two lines through i1 shows that the index was changed to that of the imported
  // support.
  ASSERT_TRUE(Doc().GetUserSupport(sup.i1, us));
  ASSERT_EQ(us.count, 2);
  EXPECT_EQ(us.lines[0].loadcase.str(), "OPE");
  EXPECT_EQ(us.lines[1].direction.str(), "X");
  // B1 joins two pipes only: its tee is dropped as at any point that is no junction.
  EXPECT_EQ(lb1.tee, -1);

  // The middle point: bend name resolving in the job's bends, SIF marker, cold pull remapped.
  const std::vector<int> pipes = Doc().GetBranchPipeIndices(group.members[0], true);
  TPipe p0, p1;
  Doc().GetPipe(pipes[0], p0);
  Doc().GetPipe(pipes[1], p1);
  TVormPoint mid;
  // The end of the first pipe is the middle point of the branch, the one with the bend, the marker
  // and the cold pull.
  ASSERT_TRUE(Doc().GetPoint(p0.end, mid));
  EXPECT_EQ(mid.bend.str(), "JB1");
  CBend bend;
  EXPECT_TRUE(Doc().FindJobBend("JB1", bend));
  CSIFMarker sif;
  ASSERT_TRUE(Doc().GetSIFMarker(mid.sif_marker, sif));
  EXPECT_EQ(sif.code.str(), "W1");
  CColdPull pull;
  ASSERT_TRUE(Doc().GetColdPull(mid.cold_pull, pull));
  EXPECT_DOUBLE_EQ(pull.dx[0], 4.0);
  EXPECT_DOUBLE_EQ(pull.dx[1], 3.0);
  // The geometry is imported at its old coordinates, with no shift away from the job's own branch.
  EXPECT_DOUBLE_EQ(mid.x, 100.0);

  // Pipe records: fitting key with its job fitting, reducer, special part with its definition.
  TFittingKey key;
  ASSERT_TRUE(Doc().GetFittingKey(p0.fitting, key));
  EXPECT_EQ(key.code.str(), "JV1");
  CFitting fit;
  // Looking the fitting up by the key's fields shows that its definition came along with the key.
  EXPECT_TRUE(Doc().LookUpFitting(fit, "JV1", "100", "150", true));
  CReducer red;
  EXPECT_TRUE(Doc().GetReducer(p0.reducer, red));
  CSpecialData sd;
  ASSERT_TRUE(Doc().SpecialDataRecords().Get(p1.special, sd));
  EXPECT_NE(Doc().FindSpecial("SP1"), -1);
  EXPECT_EQ(sd.drawing_code.str(), "SP1");

  // The job's own material "CS" is kept and not doubled.
  int cs_count = 0;
  for (int i = 0; i < Doc().GetMaterialCount(); ++i) {
    CMaterial m;
    // GetMaterial's result is checked first so that a slot without a material is not compared.
    if (Doc().GetMaterial(i, m) && m.code == "CS") {
      ++cs_count;
      EXPECT_EQ(m.description.str(), "Importing job's steel");
    }
  }
  EXPECT_EQ(cs_count, 1);
  // A last check over the whole job that pipes and points still refer to each other after the
  // renumbering.
  EXPECT_TRUE(Doc().CheckPipeEnds(false));
}

TEST_F(ExchangeTest, ImportIntoExportingJobDuplicatesWithNewNamesAndNumberedGroup) {
  BuildFullJob();
  TGroup g;
  // The name the import would give its group is already in use, which leads to the number 1 in the
  // new group's name.
  g.name = "Imported substructure";
  g.members = {b1_};
  Doc().AddGroup(g);
  ASSERT_TRUE(editops::ExportSubstructure());
  const int labels_before = static_cast<int>(editops::GetLabelNames().size());
  std::string message;
  ASSERT_TRUE(editops::ImportSubstructure(message)) << message;
  // The job has the labels A1, B1 and C1. The import adds three more, and all must have new names
  // because the old ones are taken.
  EXPECT_EQ(static_cast<int>(editops::GetLabelNames().size()), labels_before * 2);
  EXPECT_NE(Doc().FindGroup("Imported substructure 1"), -1);
  int cs_count = 0;
  for (int i = 0; i < Doc().GetMaterialCount(); ++i) {
    CMaterial m;
    if (Doc().GetMaterial(i, m) && m.code == "CS") ++cs_count;
  }
  EXPECT_EQ(cs_count, 1);
}

TEST_F(ExchangeTest, OtherDesignCodeWarnsAndImports) {
  BuildFullJob();
  ASSERT_TRUE(editops::ExportSubstructure());
  auto b = ReadBytes(editops::ExchangeFilePath());
  // The design code follows the 64-byte version. Adding 1 modulo 10 gives another one-digit code:
  // 3 becomes 4 and 9 becomes 0.
  PutI4(b, 64, (editops::GetDesignCode() + 1) % 10);
  WriteBytes(editops::ExchangeFilePath(), b);
  std::string message;
  // The import succeeds and still returns a message, so a text in message does not by itself mean
  // failure.
  ASSERT_TRUE(editops::ImportSubstructure(message));
  EXPECT_EQ(message,
            "Warning: The imported geometry came from a model created for\na different design code and should be "
            "checked carefully.\n\n");
}

TEST_F(ExchangeTest, CancelledMappingLeavesJobUnchanged) {
  BuildFullJob();
  ASSERT_TRUE(editops::ExportSubstructure());
  // The encoded job is compared byte for byte, which also catches a change that no single getter
  // would show.
  const auto before = Doc().EncodeJobFile();
  cancel_ = true;
  // A marker text, to show that cancelling clears the message and does not leave the caller's old
  // one.
  std::string message = "x";
  EXPECT_FALSE(editops::ImportSubstructure(message));
  EXPECT_EQ(message, "");
  EXPECT_EQ(Doc().EncodeJobFile(), before);
}

TEST_F(ExchangeTest, MissingFileIsReported) {
  std::string message;
  // The data folder is new for this test, so there is no exchange file in it.
  EXPECT_FALSE(editops::ImportSubstructure(message));
  EXPECT_EQ(message, "No exported substructure found.");
}

// Each damaged file is refused before the loadcase dialog, naming the table, with the job unchanged.
TEST_F(ExchangeTest, DamagedFilesAreRefusedWithJobUnchanged) {
  BuildFullJob();
  ASSERT_TRUE(editops::ExportSubstructure());
  const auto good = ReadBytes(editops::ExchangeFilePath());
  // Some cases change the decoded records and encode them again, which spares them byte offsets
  // into the later tables.
  ExchangeFile parsed;
  std::string error;
  ASSERT_TRUE(editops::DecodeExchangeFile(good, parsed, error)) << error;
  // Offset of the branch data count: after the header and the two loadcase names.
  const std::size_t branch_data_count = 64 + 4 + 4 + 4 + 2 * 32;

  // Each case builds its damaged bytes when it is run, from the unchanged good file or its decoded
  // form. The expected text need only be a part of the message.
  struct Case {
    const char* name;
    std::function<std::vector<char>()> make;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"other release",
       [&] {
         auto b = good;
         // The replacement differs from the first character whatever that is, so the version can
         // never match by chance.
         b[0] = b[0] == '9' ? '8' : '9';
         return b;
       },
       "The geometry cannot be imported as the data came from a different version of TALV."},
      {"truncated",
       [&] { return std::vector<char>(good.begin(), good.end() - 10); },
       "table of branches"},
      {"count beyond the file",
       [&] {
         auto b = good;
         // The count is far beyond what the remaining bytes could hold, so it must be refused
         // before entries are read.
         PutI4(b, branch_data_count, 1000000);
         return b;
       },
       "the table of branch data counts 1000000 entries, more than the file holds"},
      {"negative count",
       [&] {
         auto b = good;
         PutI4(b, branch_data_count, -2);
         return b;
       },
       "the table of branch data has a negative count (-2)"},
      {"user support of 501 lines",
       [&] {
         ExchangeFile f = parsed;
         // A support has room for 500 lines. The encoder writes the count as given, so 501 gets
         // into the file and the check falls to the import.
         f.user_supports.at(0).second.count = 501;
         return editops::EncodeExchangeFile(f);
       },
       "the table of user-definable supports holds a support of 501 lines"},
      {"label reference without entry",
       [&] {
         ExchangeFile f = parsed;
         f.labels.at(0).point = 9999;
         return editops::EncodeExchangeFile(f);
       },
       "the table of labels refers to point 9999, which the table of points does not hold"},
      {"pipe reference without entry",
       [&] {
         ExchangeFile f = parsed;
         f.branches.at(0).pipes.at(0).reducer = 77;
         return editops::EncodeExchangeFile(f);
       },
       "the table of branches refers to reducer 77"},
      {"too short for the version",
       [&] { return std::vector<char>(good.begin(), good.begin() + 20); },
       "the version field is cut short"},
  };
  const auto before = Doc().EncodeJobFile();
  for (const Case& c : cases) {
    WriteBytes(editops::ExchangeFilePath(), c.make());
    std::string message;
    // Reset for each case, so that a dialog shown in one is not counted in the next.
    dialogs_ = 0;
    EXPECT_FALSE(editops::ImportSubstructure(message)) << c.name;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(dialogs_, 0) << c.name;
    // The job is compared after each case, so the name printed is that of the file that changed
    // it.
    EXPECT_EQ(Doc().EncodeJobFile(), before) << c.name;
  }
}

// ---------------------------------------------------------------- loadcase rules

TEST(LoadcaseRules, LoadcaseDataTablesMovedAndTable6FromTable0) {
  CLoadcaseData file;
  // File loadcase 1 holds table number + 1 in each of the 13 tables, so a value tells which table
  // it came from.
  for (std::size_t k = 0; k < 13; ++k) file.items[k][1] = static_cast<float>(k + 1);
  // Job loadcases 0 and 2 both take file loadcase 1, and -1 leaves job loadcase 1 without a
  // source.
  const CLoadcaseData out = editops::MapLoadcaseData(file, {{0, 1}, {1, -1}, {2, 1}});
  for (std::size_t k : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u}) {
    EXPECT_FLOAT_EQ(out.items[k][0], static_cast<float>(k + 1));
    EXPECT_FLOAT_EQ(out.items[k][2], static_cast<float>(k + 1));
    EXPECT_FLOAT_EQ(out.items[k][1], UnsetFloat);
  }
  // Table 6 held 7 in the file. The 1 is the value of table 0, so table 6 itself was not used.
  EXPECT_FLOAT_EQ(out.items[6][0], 1.0f);
  // Tables 9 to 12 held 10 to 13 in the file but are not carried over.
  for (std::size_t k = 9; k < 13; ++k) EXPECT_FLOAT_EQ(out.items[k][0], UnsetFloat);
}

TEST(LoadcaseRules, ColdPullFlagsOrDisplacementsByItsSwitch) {
  CColdPull axial;
  axial.axial = 1;
  axial.applied[0] = 1;
  axial.applied[1] = 0;
  axial.applied[50] = 1;
  // Job loadcase 0 takes the file's flag 1, which is 0, and job loadcase 1 takes flag 0, which is
  // 1. Loadcase 2 has no source and gets 0. The last argument is the number of job loadcases.
  const CColdPull a = editops::MapColdPull(axial, {{0, 1}, {1, 0}, {2, -1}}, 3);
  EXPECT_EQ(a.applied[0], 0);
  EXPECT_EQ(a.applied[1], 1);
  EXPECT_EQ(a.applied[2], 0);
  EXPECT_EQ(a.applied[50], 1);  // beyond the job's loadcases: as read
  CColdPull general;
  general.axial = 0;
  general.dx[0] = 7.0;
  const CColdPull g = editops::MapColdPull(general, {{0, -1}, {1, 0}}, 2);
  // A loadcase without a source gets a displacement of 0 here, not the unset value used for
  // loadcase data.
  EXPECT_DOUBLE_EQ(g.dx[0], 0.0);
  EXPECT_DOUBLE_EQ(g.dx[1], 7.0);
}

TEST(LoadcaseRules, PointForceWithSwitchKeptWholeAnchorSwitchCleared) {
  CPointForce f;
  f.flag = 1;
  f.values[5][0] = 9.0;
  // The map gives loadcase 0 no source and does not mention 5, yet the value stays: with the flag
  // set, the force is not mapped at all.
  EXPECT_DOUBLE_EQ(editops::MapPointForce(f, {{0, -1}}).values[5][0], 9.0);
  CAnchorDisp d;
  d.flag = 1;
  d.values[0][2] = 3.0;
  // An anchor displacement is mapped even with its flag set, and the flag comes out as 0.
  const CAnchorDisp out = editops::MapAnchorDisp(d, {{0, 0}});
  EXPECT_EQ(out.flag, 0);
  EXPECT_DOUBLE_EQ(out.values[0][2], 3.0);
}

TEST(LoadcaseRules, UserSupportLinesTranslatedMergedAndCompacted) {
  const std::vector<std::string> job{"J0", "J1", "J2"}, file{"F0", "F1", "F2"};
  TUserSupport s;
  s.count = 5;
  s.lines[0].type = "T";
  s.lines[0].loadcase = "F1";  // two job loadcases take F1: the higher one names it
  s.lines[1].type = "T";
  s.lines[1].loadcase = "F2";  // unmapped, next line without type: merged
  s.lines[2].loadcase = "F0";
  s.lines[3].type = "R";       // no loadcase: as it is
  s.lines[4].loadcase = "F2";  // unmapped, no type: blanked
  editops::MapUserSupportLines(s, {{0, 1}, {1, 0}, {2, 1}}, job, file);
  ASSERT_EQ(s.count, 3);
  EXPECT_EQ(s.lines[0].loadcase.str(), "J2");
  EXPECT_EQ(s.lines[1].type.str(), "T");
  EXPECT_EQ(s.lines[1].loadcase.str(), "J1");
  EXPECT_EQ(s.lines[2].type.str(), "R");
  // The slot after the last line in use must be blank, not a leftover from before the lines moved
  // up.
  EXPECT_TRUE(s.lines[3].type.empty());
}

TEST(LoadcaseRules, UserSupportOfUnmappedLinesEndsEmpty) {
  TUserSupport s;
  s.count = 2;
  s.lines[0].loadcase = "F0";
  s.lines[1].loadcase = "F0";
  // Neither line has a type or a mapped loadcase, so both are dropped and the count falls to 0.
  editops::MapUserSupportLines(s, {{0, -1}}, {"J0"}, {"F0"});
  EXPECT_EQ(s.count, 0);
}

}  // namespace
}  // namespace editops_test
