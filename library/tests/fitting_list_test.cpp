#include <gtest/gtest.h>

#include "libfiles/fitting_list.hpp"

using namespace libfiles;

namespace {

CFitting Rec(const std::string& code, const std::string& nominal, const std::string& rating, int user = 2,
             const std::string& kind = "F", double length = 100.0) {
  CFitting f;
  f.kind = kind;
  f.code = code;
  f.description = "D " + code;
  f.user = user;
  f.nominal = nominal;
  f.rating = rating;
  f.length = length;
  f.weight = 10.0;
  f.inertia = 1.0;
  return f;
}

std::vector<std::string> Texts(const std::vector<CTaggedFitting>& list, bool nominal) {
  std::vector<std::string> out;
  for (const auto& t : list) out.push_back(nominal ? t.nominal.str() : t.rating.str());
  return out;
}

}  // namespace

TEST(FittingList, NominalSizesInchesThenMillimetresThenOthersEachByNumber) {
  FittingCatalogue lib;
  for (const char* n : {"10IN", "6IN", "150MM", "80MM", "DN50"}) AddFittingToCatalogue(lib, Rec("A", n, "150"));
  EXPECT_EQ(Texts(CollectFittings(lib, {}, false, "F"), true),
            (std::vector<std::string>{"6IN", "10IN", "80MM", "150MM", "DN50"}));
}

TEST(FittingList, RatingsNumbersThenPnThenOtherTexts) {
  FittingCatalogue lib;
  for (const char* r : {"300", "150", "PN16", "PN10", "CLASS A"}) AddFittingToCatalogue(lib, Rec("A", "6IN", r));
  EXPECT_EQ(Texts(CollectFittings(lib, {}, false, ""), false),
            (std::vector<std::string>{"150", "300", "PN10", "PN16", "CLASS A"}));
  // The library manager's order agrees on the sizes.
  auto flat = FlattenCatalogue(lib);
  std::sort(flat.begin(), flat.end(), FittingOrder);
  EXPECT_EQ(flat[0].rating.str(), "150");
  EXPECT_EQ(flat[4].rating.str(), "CLASS A");
}

TEST(FittingList, SourcesAndTags) {
  FittingCatalogue lib, local;
  AddFittingToCatalogue(lib, Rec("SYS", "6IN", "150", 2));
  AddFittingToCatalogue(lib, Rec("USR", "6IN", "150", 1));
  AddFittingToCatalogue(lib, Rec("VAL", "6IN", "150", 2, "V"));
  AddFittingToCatalogue(local, Rec("SYS", "6IN", "150"));   // also in the library: tag 2
  AddFittingToCatalogue(local, Rec("SYS", "6IN", "300"));   // local only: tag 0
  AddFittingToCatalogue(local, Rec("AAA", "6IN", "150"));   // local only: tag 0
  const auto list = CollectFittings(lib, local, true, "F");
  ASSERT_EQ(list.size(), 5u);
  std::vector<std::pair<std::string, int>> got;
  for (const auto& t : list) got.emplace_back(t.code.str() + "/" + t.rating.str(), t.tag);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                     {"SYS/150", 1}, {"USR/150", 1}, {"SYS/150", 2}, {"AAA/150", 0}, {"SYS/300", 0}}));
  EXPECT_EQ(CollectFittings(lib, local, false, "F").size(), 2u);
  EXPECT_EQ(CollectFittings(lib, local, false, "").size(), 3u);  // every kind
}

TEST(FittingList, LookUps) {
  FittingCatalogue cat;
  AddFittingToCatalogue(cat, Rec("B", "6IN", "150"));
  AddFittingToCatalogue(cat, Rec("A", "6IN", "150"));
  CFitting f;
  EXPECT_TRUE(FindCatalogueFitting(cat, "A", "6IN", "150", f));
  EXPECT_EQ(f.description.str(), "D A");
  EXPECT_FALSE(FindCatalogueFitting(cat, "A", "6IN", "300", f));
  EXPECT_TRUE(CatalogueHasNominal(cat, "A", "6IN"));
  EXPECT_FALSE(CatalogueHasNominal(cat, "A", "8IN"));
  EXPECT_TRUE(CatalogueHasRating(cat, "B", "6IN", "150"));
  EXPECT_EQ(GetCodeDescription(cat, "B"), "D B");
  EXPECT_EQ(GetCodeDescription(cat, "C"), "");
  EXPECT_EQ(FindCodeByDescription(cat, "D B"), "B");
  EXPECT_EQ(FindCodeByDescription(cat, "none"), "");
}

TEST(FittingList, NearlyEqualIsRelative) {
  EXPECT_TRUE(NearlyEqual(100.0, 100.00001));  // relative 1e-7
  EXPECT_FALSE(NearlyEqual(100.0, 100.001));   // relative 1e-5
  EXPECT_TRUE(NearlyEqual(0.0, 0.0));
}

TEST(AppendLibraryRecord, ExtendsAfterTheLastWholeRecord) {
  const auto dir = std::filesystem::temp_directory_path() / ("append_rec_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "usrflg.dat";
  std::vector<char> rec(116, 'a');
  std::vector<char> bytes(rec);
  bytes.insert(bytes.end(), 50, 'b');  // a short last record
  WriteFileReplacing(path, bytes);
  std::string note;
  ASSERT_TRUE(AppendLibraryRecord(path, std::vector<char>(116, 'c'), &note));
  EXPECT_NE(note.find("50 bytes"), std::string::npos);
  auto back = ReadFileBytes(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 232u);
  EXPECT_EQ((*back)[115], 'a');
  EXPECT_EQ((*back)[116], 'c');
  std::filesystem::remove_all(dir);
}
