// Bends by name, the bend library changes and the reducer library.
#include <sstream>

#include "editops_fixture.hpp"
#include "libfiles/reducer.hpp"
#include "plat/folders.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"

namespace editops_test {
namespace {

using namespace editops;

CBend MakeBend(const std::string& name, double radius = 1.5) {
  CBend b;
  b.name = name;
  b.radius_length = radius;
  return b;
}

class BendsTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    for (int i = 0; i < 11; ++i) Point(10.0 * i);
    for (int i : {4, 9}) Bend(i, "B3");
    Bend(6, "B5");
    Doc().JobBends() = {MakeBend("B1"), MakeBend("B3"), MakeBend("B5")};
  }
  void Bend(int point, const std::string& name) {
    TVormPoint p;
    Doc().GetPoint(point, p);
    p.SetBendName(name);
    Doc().SetPoint(point, p);
  }
  std::string BendAt(int point) { return GetPointRecord(point).bend.str(); }
};

TEST_F(BendsTest, RenameMapMovesThePointsAndReplacesTheJobBends) {
  ApplyBendLibraryChanges({MakeBend("B7"), MakeBend("B1", 9.0)}, {{"B3", "B7"}});
  EXPECT_EQ(BendAt(4), "B7");
  EXPECT_EQ(BendAt(9), "B7");
  EXPECT_EQ(BendAt(6), "B5");
  const auto& bends = Doc().GetJobBends();
  ASSERT_EQ(bends.size(), 2u);  // the first entry, then B7; the list's B1 does not replace it
  EXPECT_EQ(bends[0].GetName(), "B1");
  EXPECT_EQ(bends[0].radius_length, 1.5);
  EXPECT_EQ(bends[1].GetName(), "B7");
  EXPECT_EQ(GetLastUndoText(), "modify bend library");
}

TEST_F(BendsTest, EmptyNewNameRemovesTheBendsAndUnusedOldNamesChangeNothing) {
  ApplyBendLibraryChanges({}, {{"B3", ""}, {"B9", "B2"}});
  EXPECT_EQ(BendAt(4), "");
  EXPECT_EQ(BendAt(9), "");
  EXPECT_EQ(FindBendUses("B2"), std::vector<int>{});
}

TEST_F(BendsTest, RenamesAreCollectedBeforeAnyIsApplied) {
  ApplyBendLibraryChanges({}, {{"B3", "B5"}, {"B5", "B8"}});
  EXPECT_EQ(BendAt(4), "B5");
  EXPECT_EQ(BendAt(6), "B8");
}

TEST_F(BendsTest, NamesUsesAndDefinitions) {
  Doc().JobBends() = {MakeBend("B1"), MakeBend("B5"), MakeBend("B2"), MakeBend("B1")};
  EXPECT_EQ(GetJobBendNames(), (std::vector<std::string>{"B1", "B2", "B5"}));
  EXPECT_EQ(GetBendNamesInUse(), (std::vector<std::string>{"B3", "B5", "B3"}));
  EXPECT_EQ(FindBendUses("B3"), (std::vector<int>{4, 9}));
  EXPECT_EQ(FindBendUses("").size(), 8u);  // every point that is no bend
  CBend b;
  EXPECT_TRUE(IsJobBend("B2", b));
  EXPECT_FALSE(IsJobBend("ZZ", b));
  const CBend missing = GetBendDefinition("A-NAME-OF-TWENTY-CHARS");
  EXPECT_EQ(missing.GetName(), "A-NAME-OF-TWENT");
  EXPECT_EQ(missing.radius_length, CBend().radius_length);
  SetCurrentBranch(0);
  TCurrentState s;
  Doc().GetCurrentState(s);
  s.point = 6;
  Doc().SetCurrentState(s);
  CBend at;
  ASSERT_TRUE(GetBendAtCurrentPoint(at));
  EXPECT_EQ(at.GetName(), "B5");
  s.point = 99;
  Doc().SetCurrentState(s);
  EXPECT_FALSE(GetBendAtCurrentPoint(at));
}

TEST_F(BendsTest, BendRecordsStopAtTheEndOfTheData) {
  std::string bytes;
  const std::int32_t count = 3;  // claims three, holds one and a half
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  const std::vector<char> one = libfiles::EncodeBend(MakeBend("R1", 2.5));
  bytes.append(one.begin(), one.end());
  bytes.append(one.begin(), one.begin() + 100);
  std::istringstream in(bytes);
  const auto list = ReadBendRecords(in);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].GetName(), "R1");
  EXPECT_EQ(list[0].radius_length, 2.5);
  std::istringstream empty("");
  EXPECT_TRUE(ReadBendRecords(empty).empty());
}

libfiles::ReducerLibraryEntry Reducer(const char* large, const char* small) {
  libfiles::ReducerLibraryEntry e;
  e.large = large;
  e.small = small;
  e.length = 5.0;
  return e;
}

TEST_F(EditopsTest, ReducerLibraryIsReadAndOrdered) {
  talvtest::TempDir dir("editops_sysred");
  talvtest::ScopedEnv env("TALV_DATA_DIR", dir.path());
  const std::string file = plat::GetDataFolder() + "/SYSRED.DAT";
  libfiles::WriteReducerFile(file, {Reducer("6 IN", "4 IN"), Reducer("4 IN", "3 IN"), Reducer("6 IN", "3 IN")});
  // A cut last record is left out.
  std::string bytes = talvtest::read_file(file);
  const std::vector<char> extra = libfiles::EncodeReducer(Reducer("8 IN", "6 IN"));
  bytes.append(extra.begin(), extra.begin() + 20);
  talvtest::write_file(file, bytes);
  LoadReducerLibrary();
  std::vector<std::string> order;
  for (const auto& e : Doc().GetReducerLibrary()) order.push_back(e.large.str() + "x" + e.small.str());
  EXPECT_EQ(order, (std::vector<std::string>{"4 INx3 IN", "6 INx3 IN", "6 INx4 IN"}));
  std::filesystem::remove(file);
  LoadReducerLibrary();
  EXPECT_TRUE(Doc().GetReducerLibrary().empty());
}

}  // namespace
}  // namespace editops_test
