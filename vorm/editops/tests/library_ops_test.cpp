// Bends of the job and the fitting listing.
#include <filesystem>

#include "editops/group_ops.hpp"
#include "editops_fixture.hpp"
#include "talvtest/temp_dir.hpp"

namespace editops_test {
namespace {

class LibraryOpsTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    ui_ = std::make_unique<plat::ScopedUiServices>(scripted_);
    editops::SetModelName("PLANT1");
  }
  void TearDown() override {
    ui_.reset();
    EditopsTest::TearDown();
  }
  static CBend Bend(const char* name, int type) {
    CBend b;
    b.name = name;
    b.type = type;
    return b;
  }
  static editops::CTaggedFitting Entry(const char* code, const char* nominal, const char* rating, double length,
                                       double weight, double inertia, int units = 1, int tag = 0) {
    editops::CTaggedFitting e;
    e.fitting = vormtest::Fitting("V", code, "Gate valve", nominal, rating, length);
    e.fitting.weight = weight;
    e.fitting.inertia = inertia;
    e.fitting.units = units;
    e.tag = tag;
    return e;
  }

  plat::ScriptedUiServices scripted_;
  std::unique_ptr<plat::ScopedUiServices> ui_;
};

TEST_F(LibraryOpsTest, StoreJobBendReplacesOnlyABendOfItsName) {
  const int before = Doc().GetJobBendCount();
  if (before == 0) {
    editops::StoreJobBend(Bend("B1", 1));
    EXPECT_EQ(Doc().GetJobBendCount(), 1);
  } else {
    Doc().AddJobBend(Bend("B1", 1));
  }
  const int count = Doc().GetJobBendCount();
  editops::StoreJobBend(Bend("B2", 1));  // none of that name: nothing gained
  EXPECT_EQ(Doc().GetJobBendCount(), count);
  editops::StoreJobBend(Bend("B1", 2));
  CBend b;
  ASSERT_TRUE(Doc().FindJobBend("B1", b));
  EXPECT_EQ(b.type, 2);
  EXPECT_EQ(Doc().GetJobBendCount(), count);
}

TEST_F(LibraryOpsTest, SetBendAtCurrentPointAddsAndNamesIt) {
  std::vector<int> pts;
  Branch(2, "A1", "B1", -1, 0.0, 0.0, &pts);
  Doc().SetCurrentPoint(pts[1], 0);
  Doc().AddJobBend(Bend("B1", 1));
  editops::SetBendAtCurrentPoint(Bend("B7", 1));
  CBend b;
  EXPECT_TRUE(Doc().FindJobBend("B7", b));
  TVormPoint p;
  Doc().GetPoint(pts[1], p);
  EXPECT_EQ(p.bend.str(), "B7");
}

// Three entries of one code, 50, 50 and 80; an imperial entry of a second code; an entry tagged 1.
TEST_F(LibraryOpsTest, GoldenFittingListing) {
  const std::vector<editops::CTaggedFitting> entries{
      Entry("GV", "50", "PN16", 230.0, 12.5, 0.05),
      Entry("GV", "50", "PN40", 250.0, 14.0, 0.06),
      Entry("GV", "80", "PN16", 310.5, 25.25, 0.126),
      Entry("HIDE", "10", "X", 1.0, 1.0, 1.0, 1, 1),
      Entry("IV", "4", "150", 9.0, 120.0, 3.5, 0),
  };
  // Columns: nominal 8 left, 5 blanks, rating 8 left, 4 blanks, then each number 10 wide right,
  // its unit and 3 blanks.
  auto sp = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
  const std::string header = "Nominal    Rating          Length          Weight       Rotary Inertia\n";
  const std::string want = "Local Valves : Job PLANT1\n"
                           "GV        Gate valve\n\n" +
                           header + "50" + sp(11) + "PN16" + sp(12) + "230.00mm" + sp(8) + "12.50kg" + sp(9) +
                           "0.05kgm2\n" + sp(13) + "PN40" + sp(12) + "250.00mm" + sp(8) + "14.00kg" + sp(9) +
                           "0.06kgm2\n" + "80" + sp(11) + "PN16" + sp(12) + "310.50mm" + sp(8) + "25.25kg" + sp(9) +
                           "0.13kgm2\n" + "IV        Gate valve\n\n" + header + "4" + sp(12) + "150" + sp(9) +
                           sp(6) + "9.00in" + sp(7) + "120.00lb" + sp(9) + "3.50lbft2\n";
  EXPECT_EQ(editops::FittingListingText("V", entries), want);

  talvtest::TempDir dir("listing");
  ASSERT_TRUE(editops::WriteFittingListing(dir.file("valves.txt"), "V", entries));
  EXPECT_EQ(dir.read("valves.txt"), want);
  EXPECT_TRUE(scripted_.shown().empty());
}

TEST_F(LibraryOpsTest, ListingStartingWithEmptyCodeHasNoHeaderAndOtherKindNoName) {
  const std::string text = editops::FittingListingText("Q", {Entry("", "50", "A", 1.0, 2.0, 3.0)});
  EXPECT_EQ(text, "Local  : Job PLANT1\n50" + std::string(11, ' ') + "A" + std::string(17, ' ') + "1.00mm" +
                      std::string(9, ' ') + "2.00kg" + std::string(9, ' ') + "3.00kgm2\n");
}

TEST_F(LibraryOpsTest, UnwritableListingIsReported) {
  talvtest::TempDir dir("listing");
  std::filesystem::create_directory(dir.file("taken"));
  EXPECT_FALSE(editops::WriteFittingListing(dir.file("taken"), "F", {Entry("GV", "50", "A", 1, 1, 1)}));
  ASSERT_EQ(scripted_.shown().size(), 1u);
  EXPECT_NE(scripted_.shown()[0].text.find("Unable to write the fitting listing."), std::string::npos);
}

}  // namespace
}  // namespace editops_test
