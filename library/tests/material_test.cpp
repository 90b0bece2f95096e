#include <gtest/gtest.h>

#include <random>

#include "libfiles/editor_libraries.hpp"
#include "libfiles/material.hpp"
#include "test_util.hpp"

namespace libfiles {
namespace {

using test::TempDir;

CMaterial Material(const std::string& code, const std::string& description, int editable = 1) {
  CMaterial m;
  m.code = code;
  m.description = description;
  m.editable = editable;
  m.density = 7850.0;
  m.base_temperature = 20.0;
  return m;
}

TEST(MaterialRecord, FieldOffsets) {
  CMaterial m = Material("CS", "Carbon steel");
  m.units = 0;
  m.isotropic = 0;
  m.modulus_temps[0] = 70.0f;
  m.modulus[0] = 29.5f;
  m.circ_poisson = 0.3f;
  m.expansion_temps[99] = 1000.0f;
  m.expansion[0] = 6.4f;
  m.asme3_type = 3;
  auto b = EncodeMaterial(m);
  ASSERT_EQ(b.size(), kMaterialRecordSize);
  EXPECT_EQ(std::string(b.data()), "CS");
  EXPECT_EQ(std::string(b.data() + 12), "Carbon steel");
  EXPECT_EQ(test::I4At(b, 52), 0);
  EXPECT_EQ(test::I4At(b, 56), 0);
  EXPECT_EQ(test::R8At(b, 60), 7850.0);
  EXPECT_EQ(test::R8At(b, 68), 20.0);
  float f;
  std::memcpy(&f, b.data() + 76, 4);
  EXPECT_EQ(f, 70.0f);
  std::memcpy(&f, b.data() + 196, 4);
  EXPECT_EQ(f, 29.5f);
  std::memcpy(&f, b.data() + 796, 4);
  EXPECT_EQ(f, 0.3f);
  std::memcpy(&f, b.data() + 800 + 99 * 4, 4);
  EXPECT_EQ(f, 1000.0f);
  std::memcpy(&f, b.data() + 1200, 4);
  EXPECT_EQ(f, 6.4f);
  EXPECT_EQ(test::I4At(b, 1600), 1);
  EXPECT_EQ(test::I4At(b, 1604), 3);
}

TEST(MaterialRecord, AnyRecordRoundTripsByteForByte) {
  std::mt19937 rng(7);
  std::vector<char> rec(kMaterialRecordSize);
  for (auto& c : rec) c = static_cast<char>(rng());  // also bytes after terminators, NaN patterns
  EXPECT_EQ(EncodeMaterial(DecodeMaterial(rec.data())), rec);
}

TEST(MaterialRecord, FullWidthCodeIsNotRunOnIntoTheDescription) {
  std::vector<char> rec = EncodeMaterial(Material("X", "Description"));
  std::memcpy(rec.data(), "ABCDEFGHIJKL", 12);
  CMaterial m = DecodeMaterial(rec.data());
  EXPECT_EQ(m.code.view(), "ABCDEFGHIJKL");
  EXPECT_EQ(m.description.view(), "Description");
}

TEST(MaterialRecord, TablesEndAtTheFirstUnsetValue) {
  CMaterial m;
  for (std::size_t i = 0; i < 30; ++i) {
    m.modulus_temps[i] = static_cast<float>(100 * i);
    m.modulus[i] = i < 5 ? 29.0f : static_cast<float>(UnsetValue);
  }
  EXPECT_EQ(TableLength(m.modulus), 5u);
  m.expansion.fill(6.5f);
  EXPECT_EQ(TableLength(m.expansion), 100u);
}

TEST(MaterialOrder, ReadOnlyFirstThenDescriptionThenCode) {
  std::vector<CMaterial> v{Material("B", "Steel"), Material("A", "Steel"), Material("Z", "Zinc", 0),
                           Material("C", "Aluminium")};
  std::sort(v.begin(), v.end(), MaterialLess);
  std::vector<std::string> codes;
  for (const auto& m : v) codes.push_back(m.code.str());
  EXPECT_EQ(codes, (std::vector<std::string>{"Z", "C", "A", "B"}));
}

class MaterialFiles : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path user = dir / kUserMaterialFile;
};

TEST_F(MaterialFiles, MissingEmptyAndPartialFiles) {
  bool opened = true;
  EXPECT_TRUE(ReadMaterialFile(user, &opened).empty());
  EXPECT_FALSE(opened);
  test::WriteBytes(user, {});
  EXPECT_TRUE(ReadMaterialFile(user, &opened).empty());
  EXPECT_TRUE(opened);
  WriteMaterialFile(user, {Material("A", "a"), Material("B", "b")});
  auto bytes = test::ReadBytes(user);
  bytes.insert(bytes.end(), 1607, 'x');
  test::WriteBytes(user, bytes);
  EXPECT_EQ(ReadMaterialFile(user).size(), 2u);
}

TEST_F(MaterialFiles, WriteAndReadBackGiveTheSameBytesInListOrder) {
  std::vector<CMaterial> list{Material("Z", "last added"), Material("A", "first")};
  WriteMaterialFile(user, list);
  auto first = test::ReadBytes(user);
  ASSERT_EQ(first.size(), 2 * kMaterialRecordSize);
  EXPECT_EQ(std::string(first.data()), "Z");  // the file is not sorted
  WriteMaterialFile(user, ReadMaterialFile(user));
  EXPECT_EQ(test::ReadBytes(user), first);
}

TEST_F(MaterialFiles, EditorLibraryNeedsTheSystemFileAndKeepsSystemEntries) {
  MaterialLibrary lib;
  WriteMaterialFile(user, {Material("U1", "user"), Material("S1", "user copy")});
  EXPECT_FALSE(LoadMaterialLibrary(dir.path(), lib));  // no sysmat.dat
  EXPECT_EQ(lib.size(), 2u);
  WriteMaterialFile(dir / kSystemMaterialFile, {Material("S1", "system", 0)});
  EXPECT_TRUE(LoadMaterialLibrary(dir.path(), lib));
  ASSERT_EQ(lib.size(), 2u);  // emptied once the system file opened, then refilled
  EXPECT_EQ(lib.at("S1").description.str(), "system");
}

}  // namespace
}  // namespace libfiles
