// The reader of the libraries before 6.02: data chains of the right length, the walks over the
// three old libraries, and damaged files (links outside the file, rings, short and long chains,
// truncation), which end the walk with the entries found before and a description of the damage.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "libfiles/old_library.hpp"
#include "old_library_writer.hpp"
#include "talvtest/temp_dir.hpp"

namespace libfiles {
namespace {

using test::OldLibWriter;

// Three valves and two flanges in one file, as the old fitting library held them.
OldLibWriter FittingFile() {
  OldLibWriter w;
  const int gv = w.AddCode("GV", "V", "Gate valve");
  const int g4 = w.AddNominal(gv, "4IN");
  w.AddRating(g4, "150", 0, 9.0, 85.0, 0.5);
  w.AddRating(g4, "300", 0, 11.5, 120.0, 0.75);
  w.AddRating(g4, "600", 0, 1.0, 1.0, 1.0, 0);  // not in use
  const int bv = w.AddCode("BV", "V", "Ball valve");
  w.AddRating(w.AddNominal(bv, "100MM"), "PN16", 1, 230.0, 40.0, 0.1);
  const int wn = w.AddCode("WN", "F", "Weld neck flange");
  const int w4 = w.AddNominal(wn, "4IN");
  w.AddRating(w4, "150", 0, 3.0, 17.0, 0.05);
  w.AddRating(w4, "300", 0, 3.38, 26.0, 0.08);
  return w;
}

// The k-th code entry under the root.
int CodeAt(const OldLibWriter& w, int k) {
  int at = w.Get(OldLibWriter::kRoot, 8);
  while (k-- > 0) at = w.Get(at, 4);
  return at;
}

std::vector<CFitting> Fittings(const std::vector<char>& bytes, std::string* damage = nullptr) {
  OldLibReader r;
  EXPECT_EQ(r.OpenBytes(bytes), 0);
  auto out = CollectOldFittings(r);
  if (damage) *damage = r.Damage();
  return out;
}

TEST(OldLibrary, DataTakesOneRecordPer17BytesStarted) {
  EXPECT_EQ(OldDataRecords(48), 3u);
  EXPECT_EQ(OldDataRecords(56), 4u);
  EXPECT_EQ(OldDataRecords(1604), 95u);
  EXPECT_EQ(OldDataRecords(17), 1u);
  EXPECT_EQ(OldDataRecords(18), 2u);
  OldLibWriter w;
  char data[56];
  for (int k = 0; k < 56; ++k) data[k] = static_cast<char>(k + 1);
  w.AddData(OldLibWriter::kRoot, "D", data, sizeof data);
  EXPECT_EQ(w.Records(), 2 + 1 + 4);  // record 0, the root, the entry and its four data records
  OldLibReader r;
  ASSERT_EQ(r.OpenBytes(w.Bytes()), 0);
  std::string name;
  ASSERT_EQ(r.Child(name), 0);
  EXPECT_EQ(name, "D");
  char back[56] = {};
  ASSERT_EQ(r.Read(56, back), 0);
  EXPECT_EQ(std::memcmp(back, data, 56), 0);
  // A chain of four records read as 48 bytes (three) or 72 (five) is refused.
  EXPECT_EQ(r.Read(48, back), OldLibReader::kBad);
  char more[72];
  EXPECT_EQ(r.Read(72, more), OldLibReader::kBad);
  EXPECT_FALSE(r.Damage().empty());
  // The root has a child: it holds no data.
  EXPECT_EQ(r.Prev(name), 0);
  EXPECT_EQ(name, "ROOT");
  EXPECT_EQ(r.Read(56, back), OldLibReader::kNone);
  EXPECT_EQ(r.Prev(name), OldLibReader::kNone);
}

TEST(OldLibrary, FindVisitsTheChildrenAndComesBack) {
  OldLibWriter w;
  const int a = w.Add(OldLibWriter::kRoot, "A");
  w.Add(a, "X");
  w.Add(a, "Y");
  OldLibReader r;
  ASSERT_EQ(r.OpenBytes(w.Bytes()), 0);
  std::string name;
  ASSERT_EQ(r.Child(name), 0);
  EXPECT_EQ(r.Find("Z"), 1);
  EXPECT_EQ(r.Current(), a);
  EXPECT_EQ(r.Find("Y"), 0);
  EXPECT_EQ(r.Find("Q"), 1);  // no children: stays
  EXPECT_EQ(r.Prev(name), 0);
  EXPECT_EQ(name, "A");
  EXPECT_TRUE(r.Damage().empty());
}

TEST(OldLibrary, TheFittingWalkTakesEveryRatingInUse) {
  const auto f = Fittings(FittingFile().Bytes());
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0].code.str(), "GV");
  EXPECT_EQ(f[0].kind.str(), "V");
  EXPECT_EQ(f[0].description.str(), "Gate valve");
  EXPECT_EQ(f[0].nominal.str(), "4IN");
  EXPECT_EQ(f[0].rating.str(), "150");
  EXPECT_EQ(f[0].units, 0);
  EXPECT_EQ(f[0].user, 1);
  EXPECT_EQ(f[0].length, 9.0);
  EXPECT_EQ(f[0].weight, 85.0);
  EXPECT_EQ(f[0].inertia, 0.5);
  EXPECT_EQ(f[1].rating.str(), "300");
  EXPECT_EQ(f[2].code.str(), "BV");
  EXPECT_EQ(f[2].rating.str(), "PN16");
  EXPECT_EQ(f[2].units, 1);
  EXPECT_EQ(f[3].kind.str(), "F");
  EXPECT_EQ(f[4].length, 3.38);
}

TEST(OldLibrary, PipeSizesTakeTheNominalDataOfTheirNominalSize) {
  OldLibWriter w;
  const int n = w.AddPipeNominal("4IN", 4.5, 4.0, 6.0, 0, 1);
  w.AddSchedule(n, "40", 0.237, 1);
  w.AddSchedule(n, "80", 0.337, 0);
  w.AddSchedule(n, "XXS", 0.674, 1);
  OldLibReader r;
  ASSERT_EQ(r.OpenBytes(w.Bytes()), 0);
  const auto p = CollectOldPipeSizes(r);
  ASSERT_EQ(p.size(), 3u);
  for (const auto& s : p) {
    EXPECT_EQ(s.nominal.str(), "4IN");
    EXPECT_EQ(s.diameter, 4.5);
    EXPECT_EQ(s.short_radius, 4.0);
    EXPECT_EQ(s.long_radius, 6.0);
    EXPECT_EQ(s.units, 0);
    EXPECT_EQ(s.nominal_user, 1);
    EXPECT_EQ(s.od_flag, 1);
  }
  EXPECT_EQ(p[1].schedule.str(), "80");
  EXPECT_EQ(p[1].wall, 0.337);
  EXPECT_EQ(p[1].schedule_user, 0);
}

TEST(OldLibrary, MaterialsNotEditableAreLeftOut) {
  OldLibWriter w;
  CMaterial a;
  a.code = "OLD1";
  a.description = "Old steel";
  a.density = 7800.0;
  CMaterial b = a;
  b.code = "OLD2";
  b.editable = 0;
  w.AddMaterial(a);
  w.AddMaterial(b);
  OldLibReader r;
  ASSERT_EQ(r.OpenBytes(w.Bytes()), 0);
  const auto m = CollectOldMaterials(r);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].code.str(), "OLD1");
  EXPECT_EQ(m[0].density, 7800.0);
  EXPECT_EQ(m[0].asme3_type, -1);  // bytes 1604 to 1607 are not in the old record
}

TEST(OldLibrary, DamagedFilesEndTheWalkWithWhatWasFound) {
  struct Case {
    const char* what;
    void (*damage)(OldLibWriter&);
    std::size_t found;
  };
  const Case cases[] = {
      {"next link outside the file", [](OldLibWriter& w) { w.Set(CodeAt(w, 1), 4, 100000); }, 3},
      {"negative link", [](OldLibWriter& w) { w.Set(CodeAt(w, 1), 4, -7); }, 3},
      {"ring among the codes", [](OldLibWriter& w) { w.Set(CodeAt(w, 2), 4, CodeAt(w, 0)); }, 5},
      {"child is the root", [](OldLibWriter& w) { w.Set(CodeAt(w, 0), 8, OldLibWriter::kRoot); }, 3},
      {"data chain cut short",
       [](OldLibWriter& w) {
         // The first data record of GV's TYPE_DAT ends its chain at once.
         const int type = w.Get(CodeAt(w, 0), 8);
         w.Set(w.Get(type, 12), 0, -1);
       },
       3},
      {"data chain without an end",
       [](OldLibWriter& w) {
         const int type = w.Get(CodeAt(w, 0), 8);
         const int d = w.Get(type, 12);
         w.Set(w.Get(w.Get(d, 0), 0), 0, d);  // the last record points back to the first
       },
       3},
  };
  for (const Case& c : cases) {
    OldLibWriter w = FittingFile();
    c.damage(w);
    std::string damage;
    EXPECT_EQ(Fittings(w.Bytes(), &damage).size(), c.found) << c.what;
    EXPECT_FALSE(damage.empty()) << c.what;
  }
}

TEST(OldLibrary, TruncatedFilesNeverReadPastTheirEnd) {
  const std::vector<char> whole = FittingFile().Bytes();
  for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
    std::vector<char> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    std::string damage;
    const auto f = Fittings(part, &damage);
    EXPECT_LE(f.size(), 5u);
    if (f.size() < 5) {
      EXPECT_FALSE(damage.empty()) << cut;
    }
  }
}

TEST(OldLibrary, SlotsOpenFilesReadOnlyAndOnlyOnce) {
  talvtest::TempDir dir("oldlib");
  const std::string path = dir.path() + "/vmfitt.dat";
  {
    const auto bytes = FittingFile().Bytes();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  OldLibInit();
  EXPECT_EQ(OldLibOpen(10, path), 1);
  EXPECT_EQ(OldLibOpen(2, dir.path() + "/missing.dat"), 1);
  ASSERT_EQ(OldLibOpen(2, path), 0);
  EXPECT_EQ(OldLibOpen(2, path), 1);
  std::string name;
  EXPECT_EQ(OldLibChild(2, name), 0);
  EXPECT_EQ(name, "GV");
  EXPECT_EQ(OldLibFind(2, "TYPE_DAT"), 0);
  char type[48];
  EXPECT_EQ(OldLibRead(2, sizeof type, type), 0);
  EXPECT_STREQ(type + 4, "Gate valve");
  EXPECT_EQ(OldLibRewind(2), 0);
  EXPECT_EQ(OldLibClose(2), 0);
  EXPECT_EQ(OldLibClose(2), 1);
  EXPECT_EQ(OldLibChild(3, name), 1);
}

}  // namespace
}  // namespace libfiles
