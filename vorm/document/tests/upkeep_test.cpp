#include <gtest/gtest.h>
#include <sys/stat.h>

#include "doc_fixture.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "plat/folders.hpp"

using namespace vormdoc;
using vormtest::Fitting;
using vormtest::NewDoc;

namespace {

// A document whose data folder and user data folder are fresh temporary folders, with small
// known libraries.
class Upkeep : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramLibraries().fittings.clear();
    ProgramLibraries().pipe_sizes.clear();
    ProgramLibraries().materials.clear();
    data = plat::GetDataFolder();
    user = plat::GetUserDataFolder(false);
  }
  // A user library file, in the user data folder.
  std::vector<char> File(const std::string& name) const {
    return libfiles::ReadFileBytes(std::filesystem::path(user) / name).value_or(std::vector<char>());
  }
  talvtest::TempDir dir{"vormdoc_upkeep"};
  talvtest::ScopedEnv env{"TALV_DATA_DIR", dir.path()};
  talvtest::ScopedEnv user_env{"TALV_USER_DATA_DIR", dir.path() + "/user"};
  TDoc doc = NewDoc();
  std::string data;
  std::string user;
};

}  // namespace

TEST_F(Upkeep, MaterialsCheck) {
  auto add_branch = [&](const char* code) {
    CBranchData bd;
    bd.material = code;
    CBranch b;
    b.branch_data = doc.BranchDataRecords().Add(bd);
    doc.Branches().Add(b);
  };
  CMaterial sys;
  sys.code = "SYS";
  sys.editable = 0;
  ProgramLibraries().materials["SYS"] = sys;
  add_branch("SYS");
  std::vector<std::string> lines;
  bool shown = false;
  doc.CheckMaterialsLibrary(lines, [&](auto&, auto&, auto&) { shown = true; });
  EXPECT_FALSE(shown);
  EXPECT_EQ(lines, (std::vector<std::string>{"Materials library entries are fully consistent."}));

  CMaterial user;
  user.code = "USR";
  user.editable = 1;
  user.density = 7850.0;
  ProgramLibraries().materials["USR"] = user;
  CMaterial changed = user;
  changed.code = "CHG";
  ProgramLibraries().materials["CHG"] = changed;
  changed.density = 7800.0;
  doc.Materials().Add(changed);
  add_branch("USR");
  add_branch("CHG");
  add_branch("NOPE");
  std::set<std::string> missing, differing, local;
  doc.CheckMaterialsLibrary(lines, [&](const auto& m, const auto& d, const auto& l) {
    missing = m;
    differing = d;
    local = l;
  });
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(missing, (std::set<std::string>{"NOPE"}));
  EXPECT_EQ(differing, (std::set<std::string>{"CHG"}));
  EXPECT_EQ(local, (std::set<std::string>{"USR"}));
}

TEST_F(Upkeep, CopyFittingToUserLibrary) {
  auto& cat = ProgramLibraries().fittings;
  libfiles::AddFittingToCatalogue(cat, Fitting("F", "WN", "Weld neck", "6IN", "150#"));
  libfiles::AddFittingToCatalogue(cat, Fitting("V", "GATE", "Gate valve", "6IN", "150#"));
  EXPECT_EQ(doc.CopyFittingToUserLibrary(Fitting("F", "WN", "Weld neck", "6IN", "150#")), 1);
  EXPECT_TRUE(File("usrflg.dat").empty());
  EXPECT_EQ(doc.CopyFittingToUserLibrary(Fitting("F", "WN", "Other", "6IN", "300#")), 2);
  EXPECT_EQ(doc.CopyFittingToUserLibrary(Fitting("V", "GATE", "Gate valve", "6IN", "300#")), 0);
  const auto file = File("usrval.dat");
  ASSERT_EQ(file.size(), 116u);
  EXPECT_EQ(libfiles::DecodeFitting(file.data()).user, 1);
  CFitting f;
  EXPECT_TRUE(doc.LookUpFitting(f, "GATE", "6IN", "300#", false));

  // A broken record at the end is dropped, not kept in front of the new one.
  std::vector<char> broken = file;
  broken.resize(116 + 50, 'x');
  libfiles::WriteFileReplacing(std::filesystem::path(user) / "usrval.dat", broken);
  std::string note;
  EXPECT_EQ(doc.CopyFittingToUserLibrary(Fitting("V", "GATE", "Gate valve", "8IN", "150#")), 0);
  EXPECT_EQ(doc.CopyFittingToUserLibrary(Fitting("V", "GATE", "Gate valve", "4IN", "150#"), &note), 0);
  EXPECT_EQ(File("usrval.dat").size(), 3 * 116u);
}

TEST_F(Upkeep, FailedWriteLeavesTheCatalogue) {
  // A folder in place of the user file makes the rename fail, also for root.
  std::filesystem::create_directories(std::filesystem::path(user) / "usrflg.dat" / "x");
  std::string note;
  EXPECT_EQ(doc.CopyFittingToUserLibrary(Fitting("F", "NEW", "New", "6IN", "150#"), &note), 3);
  CFitting f;
  EXPECT_FALSE(doc.LookUpFitting(f, "NEW", "6IN", "150#", false));
  EXPECT_FALSE(note.empty());
  libfiles::FittingCatalogue set;
  libfiles::AddFittingToCatalogue(set, Fitting("F", "NEW", "New", "6IN", "150#", 10.0, 1));
  std::string error;
  EXPECT_FALSE(doc.ReplaceLibraryFittingsOfKind(set, "F", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ProgramLibraries().fittings.count("NEW"), 0u);
}

// The user's own libraries go to the user data folder; the shared library folder, which an
// installation owned by root keeps read-only, is left as it is.
TEST_F(Upkeep, UserLibrariesAreWrittenInTheUserDataFolder) {
  CMaterial m;
  m.code = "MINE";
  m.description = "My steel";
  ASSERT_EQ(doc.CopyMaterialToUserLibrary(m), 0);
  libfiles::FittingCatalogue set;
  libfiles::AddFittingToCatalogue(set, Fitting("F", "UF", "User", "6IN", "150#", 10.0, 1));
  ASSERT_TRUE(doc.ReplaceLibraryFittingsOfKind(set, "F"));
  EXPECT_EQ(File("usrmat.dat").size(), libfiles::kMaterialRecordSize);
  EXPECT_EQ(File("usrflg.dat").size(), 116u);
  for (const std::string& folder : {data, std::string(LIBFILES_SHARE_DIR)})
    for (const char* name : {"usrmat.dat", "usrflg.dat"})
      EXPECT_FALSE(std::filesystem::exists(libfiles::ResolveLibraryFile(folder, name))) << folder << " " << name;
  // A new document reads them back from there.
  TDoc again = NewDoc();
  CMaterial back;
  EXPECT_TRUE(again.FindLibraryMaterial(back, "MINE"));
}

TEST_F(Upkeep, CopyPipeSizeToUserLibrary) {
  CPipeSize p;
  p.nominal = "6IN";
  p.schedule = "STD";
  p.diameter = 168.3;
  p.long_radius = 229.0;
  p.short_radius = 152.0;
  EXPECT_EQ(doc.CopyPipeSizeToUserLibrary("6IN", "STD"), 5);
  doc.AddJobPipeSize(p, false);
  EXPECT_EQ(doc.CopyPipeSizeToUserLibrary("6IN", "STD"), 0);
  EXPECT_EQ(File("usrpip.dat").size(), 72u);
  EXPECT_EQ(doc.CopyPipeSizeToUserLibrary("6IN", "STD"), 2);
  CPipeSize q = p;
  q.schedule = "XS";
  q.diameter = 168.30005;
  doc.AddJobPipeSize(q, true);
  EXPECT_EQ(doc.CopyPipeSizeToUserLibrary("6IN", "XS"), 0);
  q.schedule = "XXS";
  q.diameter = 168.301;
  doc.AddJobPipeSize(q, true);
  EXPECT_EQ(doc.CopyPipeSizeToUserLibrary("6IN", "XXS"), 1);
  EXPECT_EQ(File("usrpip.dat").size(), 144u);
}

TEST_F(Upkeep, ReplaceFittingsOfKind) {
  libfiles::AddFittingToCatalogue(ProgramLibraries().fittings, Fitting("V", "OLD", "Old valve", "6IN", "150#"));
  libfiles::AddFittingToCatalogue(doc.JobFittings(), Fitting("V", "OLD", "Old valve", "6IN", "150#"));
  libfiles::AddFittingToCatalogue(doc.JobFittings(), Fitting("V", "FL1", "As valve", "6IN", "150#"));
  libfiles::AddFittingToCatalogue(ProgramLibraries().fittings, Fitting("V", "FL1", "As valve", "6IN", "150#"));
  libfiles::FittingCatalogue set;
  for (const char* n : {"4IN", "6IN"})
    for (const char* r : {"150#", "300#", "600#"}) libfiles::AddFittingToCatalogue(set, Fitting("F", "UF", "User", n, r, 10.0, 1));
  libfiles::AddFittingToCatalogue(set, Fitting("F", "SF", "System", "6IN", "150#", 10.0, 2));
  ASSERT_TRUE(doc.ReplaceLibraryFittingsOfKind(set, "F"));
  EXPECT_EQ(File("usrflg.dat").size(), 6 * 116u);
  EXPECT_EQ(ProgramLibraries().fittings.count("SF"), 1u);
  doc.SetModified(false);
  doc.ReplaceJobFittingsOfKind(set, "F");
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.JobFittings().count("UF"), 1u);

  ASSERT_TRUE(doc.ReplaceLibraryFittingsOfKind({}, "V"));
  EXPECT_TRUE(File("usrval.dat").empty());
  EXPECT_EQ(ProgramLibraries().fittings.count("OLD"), 0u);
  doc.ReplaceJobFittingsOfKind({}, "V");
  EXPECT_EQ(doc.JobFittings().count("OLD"), 0u);
  doc.AddJobFitting(Fitting("R", "RIG", "Rigid", "6IN", "R"));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(Upkeep, PipeGeometryReport) {
  const std::string heading =
      "LOCAL LIBRARY PIPE GEOMETRY\n***************************\n\n"
      "Diameters are outside diameters except for control bore pipes\nwhere the quoted value is inside diameter.\n";
  EXPECT_EQ(doc.PipeGeometryReport(), heading);
  CPipeSize p;
  p.nominal = "4IN";
  p.diameter = 114.3;
  p.long_radius = 152.4;
  p.short_radius = 101.6;
  p.nominal_user = 0;
  for (auto [s, w] : {std::pair{"STD", 6.02}, std::pair{"XS", 8.56}, std::pair{"XXS", 17.12}}) {
    p.schedule = s;
    p.wall = w;
    doc.AddJobPipeSize(p, false);
  }
  p.nominal = "LONGNAME10";
  p.od_flag = 0;
  p.schedule = "A";
  doc.AddJobPipeSize(p, false);
  const std::string columns =
      "\nNominal  Control Bore  Units   Diameter   Long Radius   Short Radius   Schedule  Thickness\n";
  const std::string expected =
      heading + columns +
      "4IN     " "       " "No " "      " "mm" "    " "  114.300" "    " "   152.400" "     " "   101.600" "   "
      "STD       " "6.020    \n" +
      std::string(71, ' ') + "XS        8.560    \n" + std::string(71, ' ') + "XXS       17.120   \n" + columns +
      "LONGNAME10" "       " "Yes" "      " "mm" "    " "  114.300" "    " "   152.400" "     " "   101.600" "   "
      "A         17.120   \n";
  EXPECT_EQ(doc.PipeGeometryReport(), expected);
  const std::string path = dir.file("report.txt");
  ASSERT_TRUE(doc.WritePipeGeometryReport(path));
  EXPECT_EQ(talvtest::read_file(path), expected);
  std::string error;
  EXPECT_FALSE(doc.WritePipeGeometryReport(dir.file("no/such/folder/r.txt"), &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(Upkeep, TeeRemovedBelowThreePipes) {
  const int c = doc.AddPoint(TVormPoint(0, 0, 0));
  int pipes[3];
  for (int i = 0; i < 3; ++i) {
    TPipe p(c, doc.AddPoint(TVormPoint(i + 1.0, 0, 0)));
    pipes[i] = doc.AddPipe(p);
  }
  TBranchEndLabel l;
  l.point = c;
  l.tee = doc.AddTee(CTee{});
  const int label = doc.Labels().Add(l);
  doc.RemoveTeeIfNotJunction(c);
  EXPECT_TRUE(doc.Tees().InUse(0));
  doc.DetachPipeFromPoint(pipes[2], c);
  doc.RemoveTeeIfNotJunction(c);
  EXPECT_FALSE(doc.Tees().InUse(0));
  doc.Labels().Get(label, l);
  EXPECT_EQ(l.tee, -1);
}
