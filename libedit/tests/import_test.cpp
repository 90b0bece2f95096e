// The import of the libraries before 6.02 from the fitting, pipe geometry and materials dialogs:
// a test-built old fitting file with three valves and two flanges, an old pipe file, an old
// materials file, an empty and a damaged file, and the refused unlock.
#include <fstream>

#include "fitting_dlg.hpp"
#include "materials_dlg.hpp"
#include "old_library_writer.hpp"
#include "pipes_dlg.hpp"
#include "test_util.hpp"

namespace libedit::test {
namespace {

using libfiles::test::OldLibWriter;
using uilib::dlgtest::ShowDialog;

class ImportTest : public LibeditTest {
 protected:
  std::string WriteOld(const OldLibWriter& w, const std::string& name) {
    const auto bytes = w.Bytes();
    const std::string path = temp_.file(name);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  static OldLibWriter Fittings() {
    OldLibWriter w;
    const int gv = w.AddCode("GV", "V", "Gate valve");
    const int g4 = w.AddNominal(gv, "4IN");
    w.AddRating(g4, "150", 0, 9.0, 85.0, 0.5);
    w.AddRating(g4, "300", 0, 11.5, 120.0, 0.75);
    w.AddRating(g4, "600", 0, 1.0, 1.0, 1.0, 0);  // not in use
    w.AddRating(w.AddNominal(w.AddCode("BV", "V", "Ball valve"), "100MM"), "PN16", 1, 230.0, 40.0, 0.1);
    const int w4 = w.AddNominal(w.AddCode("WN", "F", "Weld neck flange"), "4IN");
    w.AddRating(w4, "150", 0, 3.0, 17.0, 0.05);
    w.AddRating(w4, "300", 0, 3.38, 26.0, 0.08);
    return w;
  }
  template <class Dlg>
  std::unique_ptr<Dlg> Open() {
    auto dlg = std::make_unique<Dlg>(frame_.get());
    ShowDialog(*dlg);
    return dlg;
  }
  std::vector<std::string> Imported() const {
    std::vector<std::string> out;
    for (const auto& b : env_.ui.shown()) {
      if (b.text.rfind("Imported ", 0) == 0) {
        EXPECT_EQ(b.caption, "User System Library");
        out.push_back(b.text);
      }
    }
    return out;
  }
  int Messages(int n) const {
    int count = 0;
    for (const auto& b : env_.ui.shown()) count += b.text == LibMessage(n);
    return count;
  }
};

TEST_F(ImportTest, ValvesAndFlangesComeFromTheirOwnDialogs) {
  const std::string path = WriteOld(Fittings(), "vmfitt.dat");
  {
    auto dlg = Open<CValveDlg>();
    env_.ui.QueueFile(path);
    dlg->MenuCommand(CFittingDlg::kImport)->trigger();
    EXPECT_EQ(env_.ui.shown().front().text, LibMessage(18));
    const plat::ShownBox& file = env_.ui.shown()[1];
    EXPECT_EQ(file.file.title, "Open Pre-6.02 Fitting Library");
    EXPECT_TRUE(file.file.must_exist);
    EXPECT_NE(file.file.initial_name.find("vmfitt.dat"), std::string::npos);
    EXPECT_EQ(Imported(), (std::vector<std::string>{"Imported fitting GV:4IN/150", "Imported fitting GV:4IN/300",
                                                    "Imported fitting BV:100MM/PN16"}));
    EXPECT_EQ(Messages(19), 0);
    EXPECT_EQ(Texts(dlg->TreeCtrl(), dlg->RootItem()),
              (std::vector<std::string>{"BV : Ball valve", "GV : Gate valve"}));
    EXPECT_TRUE(dlg->Modified());
  }
  const auto valves = FileBytes("usrval.dat");
  ASSERT_EQ(valves.size(), 3 * libfiles::kFittingRecordSize);
  EXPECT_EQ(libfiles::DecodeFitting(valves.data()).user, 1);

  env_.ui.Clear();
  {
    auto dlg = Open<CFlangeDlg>();
    env_.ui.QueueFile(path);
    dlg->MenuCommand(CFittingDlg::kImport)->trigger();
    EXPECT_EQ(Imported(), (std::vector<std::string>{"Imported fitting WN:4IN/150", "Imported fitting WN:4IN/300"}));
  }
  env_.ui.Clear();
  {
    auto dlg = Open<CRigidLibDlg>();
    env_.ui.QueueFile(path);
    dlg->MenuCommand(CFittingDlg::kImport)->trigger();
    EXPECT_TRUE(Imported().empty());
    EXPECT_EQ(Messages(19), 1);
    EXPECT_FALSE(dlg->Modified());
  }
  EXPECT_FALSE(FileExists("usrrig.dat"));
}

TEST_F(ImportTest, AFileThatCannotBeOpenedCancelAndARefusedUnlockChangeNothing) {
  auto dlg = Open<CValveDlg>();
  env_.ui.QueueFile(temp_.file("missing.dat"));
  dlg->MenuCommand(CFittingDlg::kImport)->trigger();
  EXPECT_EQ(env_.ui.shown().back().text, LibMessage(36));
  env_.ui.QueueFile(std::nullopt);
  dlg->MenuCommand(CFittingDlg::kImport)->trigger();
  EXPECT_EQ(env_.ui.shown().back().kind, plat::ShownBox::Kind::File);
  EXPECT_FALSE(dlg->Modified());

  CPipesDlg pipes(nullptr);  // no main frame: nothing may change
  ShowDialog(pipes);
  const std::size_t shown = env_.ui.shown().size();
  pipes.MenuCommand(CPipesDlg::kImport)->trigger();
  EXPECT_EQ(env_.ui.shown().size(), shown);
}

TEST_F(ImportTest, ADamagedFileGivesTheEntriesBeforeTheDamageAndAWarning) {
  OldLibWriter w = Fittings();
  // BV's next link points back to GV: the codes run in a ring.
  const int gv = w.Get(OldLibWriter::kRoot, 8);
  const int bv = w.Get(gv, 4);
  w.Set(bv, 4, gv);
  const std::string path = WriteOld(w, "ring.dat");
  auto dlg = Open<CValveDlg>();
  env_.ui.QueueFile(path);
  dlg->MenuCommand(CFittingDlg::kImport)->trigger();
  EXPECT_EQ(Imported().size(), 3u);
  const plat::ShownBox& warning = env_.ui.shown().back();
  EXPECT_NE(warning.text.find("is damaged"), std::string::npos) << warning.text;
  EXPECT_NE(warning.text.find(path), std::string::npos) << warning.text;
  EXPECT_EQ(warning.style, static_cast<unsigned>(plat::MB_OK | plat::MB_ICONWARNING));
}

TEST_F(ImportTest, PipeSizesKeepTheirUserFlagsAndEachScheduleTakesTheNominalData) {
  OldLibWriter w;
  const int n = w.AddPipeNominal("4IN", 4.5, 4.0, 6.0, 0, 1);
  w.AddSchedule(n, "40", 0.237, 1);
  w.AddSchedule(n, "80", 0.337, 1);
  w.AddSchedule(n, "160", 0.531, 1);
  const std::string path = WriteOld(w, "vmpipe.dat");
  {
    auto dlg = Open<CPipesDlg>();
    env_.ui.QueueFile(path);
    dlg->MenuCommand(CPipesDlg::kImport)->trigger();
    EXPECT_EQ(env_.ui.shown().front().file.title, "Open Pre-6.02 Pipe Geometry Library");
    EXPECT_EQ(Imported(), (std::vector<std::string>{"Imported pipe size 4IN/40", "Imported pipe size 4IN/80",
                                                    "Imported pipe size 4IN/160"}));
    EXPECT_EQ(Texts(dlg->TreeCtrl(), FindItem(dlg->TreeCtrl(), {"Pipe Sizes", "4IN"})),
              (std::vector<std::string>{"40", "80", "160"}));
    // An empty old file: nothing happens.
    env_.ui.Clear();
    env_.ui.QueueFile(WriteOld(OldLibWriter(), "empty.dat"));
    dlg->MenuCommand(CPipesDlg::kImport)->trigger();
    EXPECT_EQ(env_.ui.shown().size(), 1u);
  }
  const auto file = libfiles::ReadPipeFile(FilePath("usrpip.dat"));
  ASSERT_EQ(file.size(), 3u);
  for (const auto& p : file) {
    EXPECT_EQ(p.diameter, 4.5);
    EXPECT_EQ(p.nominal_user, 1);
    EXPECT_EQ(p.od_flag, 1);
  }
}

TEST_F(ImportTest, MaterialsAreAppendedAndUnsavedChangesKept) {
  libfiles::CMaterial existing;
  existing.code = "OLD1";
  existing.description = "Kept";
  libfiles::WriteMaterialFile(FilePath("usrmat.dat"), {existing});
  OldLibWriter w;
  libfiles::CMaterial m;
  m.code = "OLD1";  // a code that exists already is appended all the same
  m.description = "Old carbon steel";
  m.density = 7833.0;
  w.AddMaterial(m);
  m.code = "OLD2";
  m.editable = 0;  // not imported
  w.AddMaterial(m);
  auto dlg = Open<CMaterialsDlg>();
  dlg->SelectTab(1);
  ASSERT_TRUE(dlg->SelectItem("Kept"));
  dlg->SendCommand(CMaterialsDlg::kCopy);  // not yet written
  ASSERT_EQ(dlg->Materials(true).size(), 2u);
  env_.ui.QueueFile(WriteOld(w, "vmmatt.dat"));
  dlg->MenuCommand(CMaterialsDlg::kImport)->trigger();
  EXPECT_EQ(Imported(), (std::vector<std::string>{"Imported material OLD1 : Old carbon steel"}));
  ASSERT_EQ(dlg->Materials(true).size(), 3u);
  EXPECT_EQ(dlg->Materials(true)[1].description.str(), "Copy 1 of Kept");
  EXPECT_EQ(dlg->Materials(true)[2].density, 7833.0);
  EXPECT_EQ(dlg->Materials(true)[2].asme3_type, -1);
  EXPECT_TRUE(dlg->Modified());
  // An old file without materials: message 22.
  OldLibWriter none;
  libfiles::CMaterial locked;
  locked.editable = 0;
  none.AddMaterial(locked);
  env_.ui.QueueFile(WriteOld(none, "none.dat"));
  dlg->MenuCommand(CMaterialsDlg::kImport)->trigger();
  EXPECT_EQ(env_.ui.shown().back().text, LibMessage(22));
  EXPECT_EQ(dlg->Materials(true).size(), 3u);
}

}  // namespace
}  // namespace libedit::test
