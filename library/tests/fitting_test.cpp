#include <gtest/gtest.h>

#include "libfiles/editor_libraries.hpp"
#include "libfiles/fitting.hpp"
#include "test_util.hpp"

namespace libfiles {
namespace {

using test::TempDir;

CFitting Fitting(const std::string& code, const std::string& nominal, const std::string& rating,
                 double length = 1.0, const std::string& description = "desc", int user = 1) {
  CFitting f;
  f.kind = "F";
  f.code = code;
  f.description = description;
  f.nominal = nominal;
  f.rating = rating;
  f.length = length;
  f.user = user;
  return f;
}

std::vector<char> FileOf(const std::vector<CFitting>& list) {
  std::vector<char> b;
  for (const auto& f : list) {
    auto r = EncodeFitting(f);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

TEST(FittingRecord, FieldOffsets) {
  CFitting f = Fitting("WN", "2IN", "150", 2.5);
  f.units = 0;
  f.weight = 9.0;
  auto b = EncodeFitting(f);
  ASSERT_EQ(b.size(), kFittingRecordSize);
  EXPECT_EQ(std::string(b.data()), "F");
  EXPECT_EQ(std::string(b.data() + 4), "WN");
  EXPECT_EQ(std::string(b.data() + 16), "desc");
  EXPECT_EQ(test::I4At(b, 56), 0);
  EXPECT_EQ(test::I4At(b, 60), 1);
  EXPECT_EQ(std::string(b.data() + 64), "2IN");
  EXPECT_EQ(std::string(b.data() + 76), "150");
  EXPECT_EQ(test::R8At(b, 88), 2.5);
  EXPECT_EQ(test::R8At(b, 96), 9.0);
  EXPECT_TRUE(IsUnset(test::R8At(b, 104)));
  EXPECT_EQ(test::I4At(b, 112), 0);
  CFitting d;
  EXPECT_EQ(d.units, 1);
  EXPECT_EQ(d.user, 2);
  EXPECT_TRUE(IsUnset(d.length));
}

TEST(FittingOrderTest, NominalSizesAndRatingsOfOneCode) {
  auto sorted_nominals = [](std::vector<std::string> names) {
    std::vector<CFitting> v;
    for (const auto& n : names) v.push_back(Fitting("C", n, "150"));
    std::sort(v.begin(), v.end(), FittingOrder);
    std::vector<std::string> out;
    for (const auto& f : v) out.push_back(f.nominal.str());
    return out;
  };
  EXPECT_EQ(sorted_nominals({"6IN", "1.5IN", "150MM", "25MM", "DN100"}),
            (std::vector<std::string>{"1.5IN", "6IN", "25MM", "150MM", "DN100"}));
  EXPECT_EQ(sorted_nominals({"DN50", "80MM", "10IN", "50MM", "2IN"}),
            (std::vector<std::string>{"2IN", "10IN", "50MM", "80MM", "DN50"}));

  auto sorted_ratings = [](std::vector<std::string> ratings) {
    std::vector<CFitting> v;
    for (const auto& r : ratings) v.push_back(Fitting("C", "2IN", r));
    std::sort(v.begin(), v.end(), FittingOrder);
    std::vector<std::string> out;
    for (const auto& f : v) out.push_back(f.rating.str());
    return out;
  };
  EXPECT_EQ(sorted_ratings({"CLASS A", "PN16", "300", "PN10", "150"}),
            (std::vector<std::string>{"150", "300", "PN10", "PN16", "CLASS A"}));
  EXPECT_EQ(sorted_ratings({"600", "300#"}), (std::vector<std::string>{"300#", "600"}));
  EXPECT_EQ(sorted_ratings({"PN40", "PN6"}), (std::vector<std::string>{"PN6", "PN40"}));

  // The user flag and the code come before everything else.
  EXPECT_TRUE(FittingOrder(Fitting("Z", "1IN", "150", 1, "d", 0), Fitting("A", "1IN", "150")));
  EXPECT_TRUE(FittingOrder(Fitting("A", "9IN", "150"), Fitting("B", "1IN", "150")));
}

class FittingFiles : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path path = dir / "usrflg.dat";
};

TEST_F(FittingFiles, LaterRecordsSetTheCodeAndRatingData) {
  auto bytes = FileOf({Fitting("WN", "2IN", "150", 1.0, "first"), Fitting("WN", "4IN", "150", 2.0, "second"),
                       Fitting("WN", "2IN", "150", 3.0, "third")});
  bytes.insert(bytes.end(), 115, 'x');  // a trailing part record
  test::WriteBytes(path, bytes);
  FittingCatalogue cat;
  EXPECT_EQ(ReadFittingFile(path, cat), 3);
  ASSERT_EQ(cat.size(), 1u);
  EXPECT_EQ(cat["WN"].description.str(), "third");
  EXPECT_EQ(cat["WN"].nominals["2IN"].ratings["150"].length, 3.0);
  WriteFittingFile(path, cat);
  auto all = test::ReadBytes(path);
  ASSERT_EQ(all.size(), 2 * kFittingRecordSize);
  EXPECT_EQ(std::string(all.data() + 16), "third");  // every record of the code carries it
  EXPECT_EQ(std::string(all.data() + 116 + 16), "third");
  EXPECT_EQ(ReadFittingFile(dir / "missing.dat", cat), -1);
}

TEST_F(FittingFiles, WritingWalksTheCatalogueAndSkipsEmptyLevels) {
  FittingCatalogue cat;
  AddFittingToCatalogue(cat, Fitting("B", "2IN", "300"));
  AddFittingToCatalogue(cat, Fitting("B", "2IN", "150"));
  AddFittingToCatalogue(cat, Fitting("A", "4IN", "150"));
  AddCodeToCatalogue(cat, Fitting("EMPTY", "", ""));
  AddNominalToCatalogue(cat, Fitting("A", "6IN", ""));
  EXPECT_EQ(cat.size(), 3u);
  EXPECT_EQ(cat["A"].nominals.size(), 2u);
  WriteFittingFile(path, cat);
  FittingCatalogue back;
  EXPECT_EQ(ReadFittingFile(path, back), 3);
  auto flat = FlattenCatalogue(back);
  std::vector<std::string> keys;
  for (const auto& f : flat) keys.push_back(f.code.str() + "/" + f.nominal.str() + "/" + f.rating.str());
  EXPECT_EQ(keys, (std::vector<std::string>{"A/4IN/150", "B/2IN/150", "B/2IN/300"}));
  // Read and written back: the same bytes.
  auto first = test::ReadBytes(path);
  WriteFittingFile(path, back);
  EXPECT_EQ(test::ReadBytes(path), first);
}

TEST_F(FittingFiles, EditorMergesUserOverSystemEntries) {
  CFitting sys = Fitting("WN", "2IN", "150", 2.5, "system", 2);
  WriteFittingFile(dir / "sysflg.dat", [&] {
    FittingCatalogue c;
    AddFittingToCatalogue(c, sys);
    AddFittingToCatalogue(c, Fitting("WN", "4IN", "150", 3.0, "system", 2));
    return c;
  }());
  FittingCatalogue c;
  AddFittingToCatalogue(c, Fitting("WN", "2IN", "150", 9.0, "user"));
  WriteFittingFile(path, c);
  FittingCatalogue cat;
  EXPECT_TRUE(LoadFlangeLibrary(dir.path(), cat));
  EXPECT_EQ(cat["WN"].description.str(), "user");
  EXPECT_EQ(cat["WN"].nominals["2IN"].ratings["150"].length, 9.0);
  EXPECT_EQ(cat["WN"].nominals["4IN"].ratings["150"].length, 3.0);
  FittingCatalogue none;
  EXPECT_FALSE(LoadValveLibrary(dir.path(), none));
  EXPECT_TRUE(LoadRigidLibrary(dir.path(), none));
}

// What the placing dialogs show of a library entry. 427.70 lb x 0.45359237 = 194.0 kg; 2.80 kg is
// a metric entry's own figure, shown without conversion.
TEST(FittingNote, LengthAndWeightInTheEntrysUnits) {
  CFitting f;
  f.units = 0;
  f.length = 16.5;
  f.weight = 427.70;
  EXPECT_EQ(FittingLibraryNote(f), "Length 16.5 in, weight 427.7 lb (194 kg)");
  f.length = 2.0625;
  f.weight = 17.99;  // 8.16 kg
  EXPECT_EQ(FittingLibraryNote(f), "Length 2.0625 in, weight 17.99 lb (8.2 kg)");
  f.weight = UnsetValue;
  EXPECT_EQ(FittingLibraryNote(f), "Length 2.0625 in, no weight in the library");
  f.units = 1;
  f.length = 111.3;
  f.weight = 2.8;
  EXPECT_EQ(FittingLibraryNote(f), "Length 111.3 mm, weight 2.8 kg");
  f.length = UnsetValue;
  f.weight = UnsetValue;
  EXPECT_EQ(FittingLibraryNote(f), "No length in the library, no weight in the library");
}

TEST(FittingNote, BlindFlangesByTheirDescription) {
  TFittingCode c;
  const struct {
    const char* description;
    bool blind;
  } cases[] = {{"Blind flange RF, ASME B16.5", true}, {"BLIND 600#", true}, {"Spectacle blind", true},
               {"Weld neck flange RF, ASME B16.5", false}, {"Slip-on flange RF, ASME B16.5", false}, {"", false}};
  for (const auto& k : cases) {
    c.description = k.description;
    EXPECT_EQ(IsBlindFlange(c), k.blind) << k.description;
  }
}

}  // namespace
}  // namespace libfiles
