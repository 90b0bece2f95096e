#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "libfiles/support_catalogue.hpp"
#include "test_util.hpp"

namespace libfiles {
namespace {

using test::TempDir;

std::vector<std::string> Codes(const auto& seq) {
  std::vector<std::string> out;
  for (const auto& e : seq) out.push_back(e.code.str());
  return out;
}

TEST(SupportOrder, LoadsEqualWithinTheToleranceSortByCode) {
  std::vector<CCLSSizeCode> v{{"B", 0, 1000.0}, {"A", 0, 1000.0 + 5e-11}};
  std::sort(v.begin(), v.end());
  EXPECT_EQ(Codes(v), (std::vector<std::string>{"A", "B"}));
  v = {{"A", 0, 1000.001}, {"B", 0, 1000.0}};
  std::sort(v.begin(), v.end());
  EXPECT_EQ(Codes(v), (std::vector<std::string>{"B", "A"}));
}

TEST(SupportOrder, TravelCodesCompareTravelExactly) {
  std::vector<CCLSTravelCode> v{{"A", 0, 100.0 + 1e-12}, {"B", 0, 100.0}};
  std::sort(v.begin(), v.end());
  EXPECT_EQ(Codes(v), (std::vector<std::string>{"B", "A"}));
}

TEST(SupportOrder, UserEntriesComeAfterSystemEntries) {
  std::vector<CVLSSupportCode> s{{"U", 1, 1.0}, {"S", 0, 500.0}};
  std::sort(s.begin(), s.end());
  EXPECT_EQ(Codes(s), (std::vector<std::string>{"S", "U"}));
  std::vector<CVLSSizeCode> z{{"U", 1, 0, 1.0}, {"S", 0, 9e9, 500.0}, {"T", 0, 0, 400.0}};
  std::sort(z.begin(), z.end());
  EXPECT_EQ(Codes(z), (std::vector<std::string>{"T", "S", "U"}));  // minimum load takes no part
  std::vector<CCLSManufac> m{{"A", 1}, {"Z", 0}, {"AB", 0}};
  std::sort(m.begin(), m.end());
  EXPECT_EQ(m[0].name.str(), "AB");
  EXPECT_EQ(m[1].name.str(), "Z");
  EXPECT_EQ(m[2].name.str(), "A");
}

class CatalogueModel : public ::testing::Test {
 protected:
  CCLSManufac cls{"MAKER", 0};
  CVLSManufac vls{"MAKER", 0};
  void SetUp() override {
    CCLSTravelCode t("T1", 0, 50.0);
    t.size_codes = {{"S1", 0, 100.0}, {"S2", 0, 200.0}, {"S3", 0, 300.0}};
    cls.travel_codes.push_back(t);
    vls.size_codes = {{"Z1", 0, 10.0, 100.0}};
    vls.support_codes = {{"P1", 0, 25.0}};
  }
};

TEST_F(CatalogueModel, AddTravelCodeUpdatesOnlyAGivenTravelOrAppends) {
  cls.AddTravelCode({"T1", 1, UnsetValue});
  EXPECT_EQ(cls.travel_codes[0].travel, 50.0);
  EXPECT_EQ(cls.travel_codes[0].user, 0);
  cls.AddTravelCode({"T1", 1, 75.0});
  EXPECT_EQ(cls.travel_codes[0].travel, 75.0);
  EXPECT_EQ(cls.travel_codes[0].size_codes.size(), 3u);
  CCLSTravelCode fresh("T2", 1, 100.0);
  fresh.size_codes = {{"X", 1, 1.0}, {"Y", 1, 2.0}};
  cls.AddTravelCode(fresh);
  ASSERT_EQ(cls.travel_codes.size(), 2u);
  EXPECT_EQ(Codes(cls.travel_codes[1].size_codes), (std::vector<std::string>{"X", "Y"}));
}

TEST_F(CatalogueModel, VariableSizeCodeUpdateKeepsAnUnsetMinimum) {
  vls.AddSizeCode({"Z1", 1, UnsetValue, 150.0});
  EXPECT_EQ(vls.size_codes[0].max_load, 150.0);
  EXPECT_EQ(vls.size_codes[0].min_load, 10.0);
  EXPECT_EQ(vls.size_codes[0].user, 0);
  vls.AddSupportCode({"P1", 1, UnsetValue});
  EXPECT_EQ(vls.support_codes[0].max_travel, 25.0);
  vls.AddSupportCode({"P2", 1, 50.0});
  EXPECT_EQ(vls.support_codes.size(), 2u);
}

TEST_F(CatalogueModel, LookupsAreExactAndCaseSensitive) {
  EXPECT_TRUE(cls.HasTravelCode("T1"));
  EXPECT_FALSE(cls.HasTravelCode("t1"));
  EXPECT_FALSE(cls.HasTravelCode("T"));
  EXPECT_TRUE(cls.HasSizeCode("T1", "S2"));
  EXPECT_FALSE(cls.HasSizeCode("T9", "S2"));
  CCLSSizeCode out("KEEP", 1, 9.0);
  EXPECT_FALSE(cls.GetSizeCode("T1", "s2", out));
  EXPECT_EQ(out.code.str(), "KEEP");
  EXPECT_TRUE(cls.GetSizeCode("T1", "S2", out));
  EXPECT_EQ(out.max_load, 200.0);
  CCLSTravelCode t;
  EXPECT_TRUE(cls.GetTravelCode("T1", t));
  EXPECT_EQ(t.size_codes.size(), 3u);
  EXPECT_TRUE(vls.HasSupportCode("P1"));
  EXPECT_FALSE(vls.HasSizeCode("z1"));
}

TEST_F(CatalogueModel, RemovingTheMiddleEntryKeepsTheOthersInOrder) {
  cls.RemoveSizeCode("T1", "S2");
  EXPECT_EQ(Codes(cls.travel_codes[0].size_codes), (std::vector<std::string>{"S1", "S3"}));
  cls.RemoveSizeCode("T9", "S1");  // missing travel code: nothing happens
  cls.RemoveTravelCode("T9");
  EXPECT_EQ(cls.travel_codes[0].size_codes.size(), 2u);
  cls.AddSizeCode("T1", {"S4", 1, 400.0});
  EXPECT_EQ(Codes(cls.travel_codes[0].size_codes), (std::vector<std::string>{"S1", "S3", "S4"}));
}

// ---- records ----

std::vector<char> Bytes(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }

std::string WriteCLS(const CCLSManufac& m) {
  std::ostringstream o;
  WriteCLSManufac(o, m);
  return o.str();
}

std::string WriteVLS(const CVLSManufac& m) {
  std::ostringstream o;
  WriteVLSManufac(o, m);
  return o.str();
}

TEST(SupportRecords, ConstantLoadRecordLayout) {
  CCLSManufac empty("NONE", 1);
  std::vector<char> b = Bytes(WriteCLS(empty));
  ASSERT_EQ(b.size(), 69u);
  EXPECT_EQ(std::string(b.data()), "NONE");
  EXPECT_TRUE(std::all_of(b.begin() + 4, b.begin() + 64, [](char c) { return c == 0; }));
  EXPECT_EQ(b[64], 1);
  EXPECT_EQ(test::I4At(b, 65), 0);

  CCLSManufac m("MAKER", 0);
  CCLSTravelCode t("T50", 1, 50.5);
  t.size_codes = {{"A", 0, 1000.0}, {"B", 1, 2000.0}};
  m.travel_codes.push_back(t);
  b = Bytes(WriteCLS(m));
  ASSERT_EQ(b.size(), 148u);  // 69 + 29 + 2 x 25
  EXPECT_EQ(test::I4At(b, 65), 1);
  EXPECT_EQ(std::string(b.data() + 69), "T50");
  EXPECT_EQ(b[69 + 16], 1);                 // travel code flag before the number
  EXPECT_EQ(test::R8At(b, 69 + 17), 50.5);  // unaligned double
  EXPECT_EQ(test::I4At(b, 69 + 25), 2);
  EXPECT_EQ(std::string(b.data() + 98), "A");
  EXPECT_EQ(test::R8At(b, 98 + 16), 1000.0);
  EXPECT_EQ(b[98 + 24], 0);                 // size code flag after the number
  EXPECT_EQ(b[123 + 24], 1);
}

TEST(SupportRecords, VariableLoadRecordLayout) {
  CVLSManufac m("MAKER", 1);
  m.size_codes = {{"Z1", 0, 10.0, 100.0}, {"Z2", 0, 100.0, 200.0}};
  m.support_codes = {{"P1", 1, 25.0}};
  std::vector<char> b = Bytes(WriteVLS(m));
  ASSERT_EQ(b.size(), 168u);  // 73 + 2 x 33 + 29
  EXPECT_EQ(b[64], 1);
  EXPECT_EQ(test::I4At(b, 65), 2);
  EXPECT_EQ(test::R8At(b, 69 + 16), 10.0);
  EXPECT_EQ(test::R8At(b, 69 + 24), 100.0);
  EXPECT_EQ(test::I4At(b, 69 + 66), 1);
  EXPECT_EQ(std::string(b.data() + 139 + 4), "P1");
  EXPECT_EQ(test::R8At(b, 139 + 20), 25.0);
  EXPECT_EQ(b[139 + 28], 1);
}

TEST(SupportRecords, ReaderSkipsTheLeadFieldAndSorts) {
  CVLSManufac m("MAKER", 0);
  m.size_codes = {{"Z2", 0, 1.0, 200.0}, {"Z1", 0, 1.0, 100.0}};
  m.support_codes = {{"P2", 0, 50.0}, {"P1", 0, 25.0}};
  std::string s = WriteVLS(m);
  std::memset(s.data() + 73 + 66, 0x7F, 4);  // arbitrary lead field of an older release
  std::istringstream in(s);
  CVLSManufac r;
  ASSERT_TRUE(ReadVLSManufac(in, r));
  EXPECT_EQ(Codes(r.size_codes), (std::vector<std::string>{"Z1", "Z2"}));
  EXPECT_EQ(Codes(r.support_codes), (std::vector<std::string>{"P1", "P2"}));
}

TEST(SupportRecords, NegativeOrOversizedCountsFailTheRecord) {
  CCLSManufac m("MAKER", 0);
  std::string s = WriteCLS(m);
  std::int32_t bad = -1;
  std::memcpy(s.data() + 65, &bad, 4);
  std::istringstream in(s);
  CCLSManufac r;
  EXPECT_FALSE(ReadCLSManufac(in, r));
  bad = 0x7FFFFFFF;  // promises far more than the data holds
  std::memcpy(s.data() + 65, &bad, 4);
  std::istringstream in2(s + std::string(40, '\0'));
  CCLSManufac r2;
  EXPECT_FALSE(ReadCLSManufac(in2, r2));
}

// ---- files ----

class CatalogueFiles : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path cls_path = dir / "usrcls.dat";
  std::filesystem::path vls_path = dir / "usrvls.dat";

  static CCLSManufac Maker(const std::string& name) {
    CCLSManufac m(name, 1);
    CCLSTravelCode t2("T2", 1, 200.0), t1("T1", 1, 100.0);
    t2.size_codes = {{"C2", 1, 2000.0}, {"C1", 1, 1000.0}};
    t1.size_codes = {{"C1", 1, 1000.0}};
    m.travel_codes = {t2, t1};  // out of order
    return m;
  }
};

TEST_F(CatalogueFiles, MissingOrEmptyFileIsAnEmptyCatalogue) {
  EXPECT_TRUE(ReadCLSFile(cls_path).empty());
  test::WriteBytes(cls_path, {});
  EXPECT_TRUE(ReadCLSFile(cls_path).empty());
  EXPECT_TRUE(ReadVLSFile(vls_path).empty());
}

TEST_F(CatalogueFiles, ReadingSortsAndWritingKeepsTheSortedOrder) {
  WriteCLSFile(cls_path, {Maker("M")});
  auto list = ReadCLSFile(cls_path);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(Codes(list[0].travel_codes), (std::vector<std::string>{"T1", "T2"}));
  EXPECT_EQ(Codes(list[0].travel_codes[1].size_codes), (std::vector<std::string>{"C1", "C2"}));
  // Read and written back unchanged: the same bytes.
  std::vector<char> sorted = test::ReadBytes(cls_path);
  WriteCLSFile(cls_path, list);
  auto again = ReadCLSFile(cls_path);
  WriteCLSFile(cls_path, again);
  EXPECT_EQ(test::ReadBytes(cls_path), Bytes(WriteCLS(list[0])));
  EXPECT_EQ(sorted.size(), test::ReadBytes(cls_path).size());
  // An entry appended after loading is written at the end of its sequence.
  list[0].AddTravelCode({"T0", 1, 1.0});
  WriteCLSFile(cls_path, list);
  std::vector<char> b = test::ReadBytes(cls_path);
  EXPECT_EQ(std::string(b.data() + b.size() - 29), "T0");
}

TEST_F(CatalogueFiles, ATruncatedSecondManufacturerIsDropped) {
  std::string s = WriteCLS(Maker("FIRST")) + WriteCLS(Maker("SECOND"));
  std::size_t first = WriteCLS(Maker("FIRST")).size();
  test::WriteBytes(cls_path, std::vector<char>(s.begin(), s.begin() + first + 10));
  auto list = ReadCLSFile(cls_path);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name.str(), "FIRST");
  // Cut inside a size code entry of the second one.
  test::WriteBytes(cls_path, std::vector<char>(s.begin(), s.end() - 3));
  EXPECT_EQ(ReadCLSFile(cls_path).size(), 1u);
}

TEST_F(CatalogueFiles, SameNamedManufacturers) {
  std::string c = WriteCLS(Maker("SAME")) + WriteCLS(Maker("SAME"));
  test::WriteBytes(cls_path, Bytes(c));
  EXPECT_EQ(ReadCLSFile(cls_path).size(), 1u);
  EXPECT_EQ(ReadCLSFile(cls_path, false).size(), 2u);
  CVLSManufac v("SAME", 0);
  test::WriteBytes(vls_path, Bytes(WriteVLS(v) + WriteVLS(v)));
  EXPECT_EQ(ReadVLSFile(vls_path).size(), 2u);
}

TEST_F(CatalogueFiles, VariableLoadFileRoundTripsByteForByte) {
  CVLSManufac a("A", 1), b("B", 1);
  a.size_codes = {{"Z1", 1, 10.0, 100.0}, {"Z2", 1, UnsetValue, 200.0}};
  a.support_codes = {{"P1", 1, 25.0}};
  std::vector<char> bytes = Bytes(WriteVLS(a) + WriteVLS(b));
  test::WriteBytes(vls_path, bytes);
  auto list = ReadVLSFile(vls_path);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(IsUnset(list[0].size_codes[1].min_load));
  WriteVLSFile(vls_path, list);
  EXPECT_EQ(test::ReadBytes(vls_path), bytes);
}

}  // namespace
}  // namespace libfiles
