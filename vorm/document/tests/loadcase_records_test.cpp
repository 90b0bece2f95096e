/*
 * Checks the binary images of the loadcase records, both the current layout and the older ones
 * that can still be read. Encoding is tested by reading numbers and names back at fixed byte
 * offsets; decoding is tested by writing old blocks field by field and passing them on with a
 * version number, which picks the layout. The decoded fields end up in the current types, with
 * not-given values where the old layout had nothing. Further tests cover the types a design code
 * admits, the display colour, the refusal of short blocks and the BS 806 table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rt/binio.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/loadcase_layouts.hpp"

using namespace vormdoc;

namespace {

// Copies the bytes out instead of casting the pointer, so the offset need not be aligned.
std::int32_t I4(const std::vector<char>& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
// The copy is needed here because the records are packed: row 1 of the BS 806 table has its factor
// at 1236 + 140 + 12 = 1388, which is no multiple of 8.
double R8(const std::vector<char>& b, std::size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
// Cuts the field at its first zero byte. Without one, find returns npos and substr keeps all n
// characters.
std::string Text(const std::vector<char>& b, std::size_t at, std::size_t n) {
  std::string s(b.data() + at, n);
  return s.substr(0, s.find('\0'));
}

// Pads with zero bytes up to n or cuts there. A text of exactly n characters fills the field and
// leaves no terminator.
void Name(rt::ByteWriter& w, const std::string& s, std::size_t n) {
  std::string f = s;
  f.resize(n, '\0');
  w.bytes(f.data(), n);
}

// A weight-direction block with its own direction.
void Direction(rt::ByteWriter& w, const char* axis, double x, double y, double z) {
  // The flag, the axis name and three doubles make a block of 4 + 8 + 24 = 36 bytes.
  w.i4(1);
  Name(w, axis, 8);
  w.r8(x), w.r8(y), w.r8(z);
}

// Compares the stored bytes, so nothing but the exact pattern written to a record counts as not
// given.
bool Unset(float v) { return std::memcmp(&v, &UnsetFloat, 4) == 0; }

}  // namespace

TEST(LoadcaseRecords, DefaultImage) {
  const std::vector<char> b = EncodeRecord(CLoadcase());
  // The size is 12 for the name, 12 for three integers, 72 for two direction blocks and 4 for the
  // included flag.
  ASSERT_EQ(b.size(), 100u);
  EXPECT_EQ(Text(b, 0, 12), "");
  EXPECT_EQ(I4(b, 12), 8);
  EXPECT_EQ(I4(b, 20), 0);
  // The second block starts 36 bytes after the first. Within a block the coordinates come after
  // the flag and the axis name, at 12, 20 and 28.
  for (std::size_t block : {24u, 60u}) {
    EXPECT_EQ(I4(b, block), 0);
    EXPECT_EQ(Text(b, block + 4, 8), "");
    for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(R8(b, block + 12 + 8 * c), UnsetValue);
  }
  EXPECT_EQ(I4(b, 96), 1);
  // The data record: every float "not given" with the bit pattern 0xBEA69872.
  const std::vector<char> d = EncodeRecord(CLoadcaseData());
  // 13 items of 100 loadcases at 4 bytes each give 5200. The float read below is the last one,
  // item 12 of loadcase 99, at 4800 + 396.
  ASSERT_EQ(d.size(), 5200u);
  std::uint32_t bits;
  std::memcpy(&bits, d.data() + 400 * 12 + 396, 4);
  EXPECT_EQ(bits, 0xBEA69872u);
}

TEST(LoadcaseRecords, NamedConstructor) {
  const CLoadcase lc("ABCDEFGHIJKL", 3, 7, 2);
  // The constructor keeps eight characters, although the field in the record is twelve bytes long.
  EXPECT_EQ(lc.name.view(), "ABCDEFGH");
  EXPECT_EQ(lc.type, 3);
  EXPECT_EQ(lc.order, 7);
  EXPECT_EQ(lc.modulus_mode, 2);
  EXPECT_EQ(lc.included, 1);
  EXPECT_EQ(lc.live.override_, 0);
  EXPECT_EQ(lc.dead.z, UnsetValue);
  EXPECT_TRUE(CLoadcase("", 1, 1, 0).name.empty());
}

TEST(LoadcaseRecords, DisplayColour) {
  const struct {
    int mode;
    std::uint32_t colour;
  } cases[] = {{0, 0x008C00}, {1, 0x0000FF}, {2, 0}, {-1, 0}, {9, 0}};
  // Modes 0 and 1 have a colour of their own; mode 2 and the values outside the range fall back to
  // 0.
  for (const auto& c : cases) EXPECT_EQ(CLoadcase("X", 1, 1, c.mode).DisplayColour(), c.colour) << c.mode;
}

// The admitted types per design code, written out from the rule: piping codes 1 3 4, BS 806 all
// of 1 to 5, every code 6 and 7, support movement by code, edition and flag.
TEST(LoadcaseRecords, TypeRule) {
  // Type 9 is the one that varies within a code: code 1 has it in 2014 but not in 2013, code 4 has
  // it with the flag and lacks it without. A code outside the table, such as -1 or 10, is left
  // with 6 and 7.
  const struct {
    int code, year;
    bool flag;
    const char* admitted;
  } cases[] = {
      {0, 2014, true, "67"},     {1, 2013, true, "13467"},  {1, 2014, false, "134679"}, {1, 2020, false, "134679"},
      {2, 2020, true, "13467"},  {3, 2020, true, "13467"},  {4, 2020, false, "13467"},  {4, 2020, true, "134679"},
      {5, 2020, true, "1234567"}, {6, 2020, true, "67"},    {7, 2020, true, "13467"},   {8, 2020, true, "67"},
      {9, 1990, false, "134679"}, {10, 2020, true, "67"},   {-1, 2020, true, "67"},
  };
  for (const auto& c : cases) {
    // Collects the admitted types as digits in ascending order. The loop starts below and ends
    // above the types in use, so a wrongly admitted -1, 10 or 11 would show as extra characters.
    std::string got;
    for (int type = -1; type <= 11; ++type)
      if (IsLoadcaseTypeAllowed(type, c.code, c.year, c.flag)) got += std::to_string(type);
    EXPECT_EQ(got, c.admitted) << "code " << c.code << " year " << c.year << " flag " << c.flag;
  }
}

TEST(LoadcaseRecords, VersionTable) {
  using D = LoadcaseDataLayout;
  using L = LoadcaseLayout;
  // Rows stand on both sides of a change, such as 604000 with six items and 604001 with seven.
  // Loadcase and data layouts change at different versions, so they are listed separately. Data
  // sizes are items times 100 loadcases times value size: 6 x 100 x 8 = 4800, 7 x 100 x 4 = 2800.
  const struct {
    int version;
    LoadcaseLayouts layouts;
    std::size_t case_size, data_size;
  } cases[] = {
      {0, {D::Doubles6, L::Old60}, 60, 4800},      {600201, {D::Doubles6, L::Old60}, 60, 4800},
      {600202, {D::Floats6, L::Old60}, 60, 2400},  {601300, {D::Floats6, L::Old60}, 60, 2400},
      {601301, {D::Floats6, L::Old96}, 96, 2400},  {603000, {D::Floats6, L::Old96}, 96, 2400},
      {603001, {D::Floats6, L::Old96}, 96, 2400},  {604000, {D::Floats6, L::Old96}, 96, 2400},
      {604001, {D::Floats7, L::Old96}, 96, 2800},  {604109, {D::Floats7, L::Old96}, 96, 2800},
      {604110, {D::Current, L::Old96}, 96, 5200},  {608000, {D::Current, L::Old96}, 96, 5200},
      {608001, {D::Current, L::Current}, 100, 5200}, {700000, {D::Current, L::Current}, 100, 5200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadcaseLayoutsForVersion(c.version), c.layouts) << c.version;
    EXPECT_EQ(LoadcaseRecordSize(c.version), c.case_size) << c.version;
    EXPECT_EQ(LoadcaseDataRecordSize(c.version), c.data_size) << c.version;
  }
}

TEST(LoadcaseRecords, SixtyByteLoadcaseConverts) {
  rt::ByteWriter w;
  Name(w, "TWELVECHARSX", 12);
  w.i4(4), w.i4(3), w.i4(5);  // type, order, a non-zero modulus flag
  Direction(w, "-Y", 0.0, -1.0, 0.0);
  const CLoadcase lc = DecodeLoadcase(w.buffer(), 601300);
  // The name fills its old field without a terminator and is cut to eight characters on
  // conversion.
  EXPECT_EQ(lc.name.view(), "TWELVECH");
  EXPECT_EQ(lc.type, 4);
  EXPECT_EQ(lc.order, 3);
  // The 60-byte layout has a flag in this place, so the 5 turns into mode 1.
  EXPECT_EQ(lc.modulus_mode, 1);
  EXPECT_EQ(lc.live.override_, 1);
  EXPECT_EQ(lc.live.axis.view(), "-Y");
  EXPECT_EQ(lc.live.y, -1.0);
  // The old record has a single direction, which goes to live; dead has no source and keeps its
  // defaults.
  EXPECT_EQ(lc.dead.override_, 0);
  EXPECT_TRUE(lc.dead.axis.empty());
  EXPECT_EQ(lc.dead.x, UnsetValue);
  EXPECT_EQ(lc.dead.y, UnsetValue);
  EXPECT_EQ(lc.dead.z, UnsetValue);
  EXPECT_EQ(lc.included, 1);
  // A zero flag is ambient.
  TOldLoadcase old;
  old.modulus_flag = 0;
  EXPECT_EQ(CLoadcase(old).modulus_mode, 0);
}

TEST(LoadcaseRecords, NinetySixByteLoadcaseConverts) {
  rt::ByteWriter w;
  Name(w, "HOT1", 12);
  w.i4(6), w.i4(2), w.i4(2);
  Direction(w, "", 0.6, 0.0, 0.8);
  Direction(w, "X", UnsetValue, UnsetValue, UnsetValue);
  // One image serves the whole span of the 96-byte layout, from its first version 601301 to its
  // last, 608000. The third number is a mode here and not a flag, so 2 survives.
  for (int version : {601301, 603001, 604001, 604110, 608000}) {
    const CLoadcase lc = DecodeLoadcase(w.buffer(), version);
    EXPECT_EQ(lc.name.view(), "HOT1");
    EXPECT_EQ(lc.type, 6);
    EXPECT_EQ(lc.order, 2);
    EXPECT_EQ(lc.modulus_mode, 2);
    EXPECT_EQ(lc.live.z, 0.8);
    EXPECT_EQ(lc.dead.axis.view(), "X");
    EXPECT_EQ(lc.included, 1);
  }
  // The current layout carries its own included flag.
  CLoadcase now("OCC", 3, 1, 0);
  now.included = 0;
  // The stored 0 has to survive; the older layouts have no such field and yield 1.
  EXPECT_EQ(DecodeLoadcase(EncodeRecord(now), 608001).included, 0);
}

TEST(LoadcaseRecords, OldDataLayoutsConvert) {
  // Value j of old item k is 100 k + j + 0.5 (exact in a float); old item 2, loadcase 7 not given.
  auto value = [](int k, int j) { return 100.0 * k + j + 0.5; };
  // Writes item after item with 100 loadcases each, as doubles or floats, so one generator serves
  // the three old data layouts.
  auto block = [&](int items, bool doubles) {
    rt::ByteWriter w;
    for (int k = 0; k < items; ++k)
      for (int j = 0; j < 100; ++j) {
        const double v = (k == 2 && j == 7) ? UnsetValue : value(k, j);
        if (doubles)
          w.r8(v);
        else
          w.r4(static_cast<float>(v));
      }
    return w.buffer();
  };
  // The six-item layouts: old item 0 to 0, old 1..5 to 2..6.
  const struct {
    int version;
    std::vector<char> bytes;
  } six[] = {{600201, block(6, true)}, {600202, block(6, false)}, {604000, block(6, false)}};
  for (const auto& c : six) {
    const CLoadcaseData d = DecodeLoadcaseData(c.bytes, c.version);
    const int to[6] = {0, 2, 3, 4, 5, 6};
    for (int k = 0; k < 6; ++k)
      for (int j : {0, 7, 99}) {
        // Old item 3, loadcase 99 is 399.5 and has to turn up at items[4][99]. The gap at old item
        // 2, loadcase 7 is looked up at items[3][7].
        const float got = d.items[static_cast<std::size_t>(to[k])][static_cast<std::size_t>(j)];
        if (k == 2 && j == 7)
          EXPECT_TRUE(Unset(got)) << c.version;  // the double "not given" narrows to the float one
        else
          EXPECT_EQ(got, static_cast<float>(value(k, j))) << c.version << " item " << k << " value " << j;
      }
    // Items without an old source must be not given in all 100 columns; a zero would pass for a
    // real value.
    for (int item : {1, 7, 8, 9, 10, 11, 12})
      for (int j = 0; j < 100; ++j) EXPECT_TRUE(Unset(d.items[static_cast<std::size_t>(item)][static_cast<std::size_t>(j)]));
  }
  // The seven-item layout keeps its items in place.
  const CLoadcaseData d7 = DecodeLoadcaseData(block(7, false), 604001);
  // Item 1 already exists in this layout. Applying the shift of the six-item layouts would move
  // its 105.5 to item 2.
  EXPECT_EQ(d7.items[1][5], static_cast<float>(value(1, 5)));
  EXPECT_EQ(d7.items[6][99], static_cast<float>(value(6, 99)));
  EXPECT_TRUE(Unset(d7.items[7][0]));
  EXPECT_TRUE(Unset(d7.items[12][99]));
  // The current layout is read as it stands.
  CLoadcaseData now;
  now.items[12][3] = 42.0f;
  EXPECT_EQ(DecodeLoadcaseData(EncodeRecord(now), 604110).items[12][3], 42.0f);
  // A default old record (an empty slot) converts to an all-unset record.
  const CLoadcaseData empty{TOldLoadcaseData1()};
  for (const auto& item : empty.items)
    for (float v : item) EXPECT_TRUE(Unset(v));
}

TEST(LoadcaseRecords, ShortBlocksAreRefusedNamingTheRecord) {
  const struct {
    int version;
    std::size_t size;
    bool data;
    const char* name;
  } cases[] = {
      {600000, 59, false, "TOldLoadcase"},   {601301, 95, false, "COldLoadcase"},
      {608001, 99, false, "CLoadcase"},      {600000, 4799, true, "TOldLoadcaseData1"},
      {600202, 2399, true, "TOldLoadcaseData"}, {604001, 2799, true, "COldLoadcaseData"},
      {604110, 5199, true, "CLoadcaseData"}, {608001, 0, true, "CLoadcaseData"},
  };
  for (const auto& c : cases) {
    // The sizes are one byte short of their layout, except in the last case, which is an empty
    // block.
    const std::vector<char> bytes(c.size, '\0');
    try {
      if (c.data)
        DecodeLoadcaseData(bytes, c.version);
      else
        DecodeLoadcase(bytes, c.version);
      // Reached when decoding returns normally, which the test counts as a failure.
      ADD_FAILURE() << c.name << " accepted " << c.size << " bytes";
    } catch (const rt::FormatError& e) {
      // rfind with start 0 tests for a prefix. The space after the name keeps TOldLoadcaseData
      // from matching a message about TOldLoadcaseData1.
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.name) + " ", 0), 0u) << e.what();
    }
  }
}

TEST(BS806Table, LayoutAndDefaults) {
  TBS806Table t;
  EXPECT_EQ(t.occasional_count, 0);
  EXPECT_EQ(t.sectionalised, 0);
  for (const auto& row : t.occasional) {
    EXPECT_TRUE(row.sustained.empty());
    EXPECT_EQ(row.stress_factor, UnsetValue);
    for (const auto& n : row.loads) EXPECT_TRUE(n.empty());
  }
  std::vector<char> b = EncodeRecord(t);
  // A row takes 12 for its name, 8 for the factor and 10 x 12 for the loads, 140 in all; 50 rows
  // after the first 1236 bytes give 8236.
  ASSERT_EQ(b.size(), 8236u);
  // The two lists of 50 names start at 28 and 628 and end at 1228. The reserved integer sits
  // there, with the row count behind it at 1232.
  EXPECT_EQ(I4(b, 1228), 0);  // reserved
  EXPECT_EQ(R8(b, 1236 + 12), UnsetValue);
  EXPECT_EQ(R8(b, 1236 + 49 * 140 + 12), UnsetValue);

  t.sectionalised = 1;
  t.sustained = "SUS";
  t.non_intensified = "NIDW";
  t.max_range[0] = "OPE1";
  t.max_range[49] = "OPE50";
  t.hot_stress[0] = "HOT1";
  t.occasional_count = 2;
  t.occasional[1].sustained = "SUS";
  t.occasional[1].stress_factor = 1.2;
  t.occasional[1].loads[9] = "Dyn EQ";
  b = EncodeRecord(t);
  EXPECT_EQ(I4(b, 0), 1);
  EXPECT_EQ(Text(b, 4, 12), "SUS");
  EXPECT_EQ(Text(b, 16, 12), "NIDW");
  EXPECT_EQ(Text(b, 28, 12), "OPE1");
  EXPECT_EQ(Text(b, 28 + 49 * 12, 12), "OPE50");
  EXPECT_EQ(Text(b, 628, 12), "HOT1");
  EXPECT_EQ(I4(b, 1232), 2);
  EXPECT_EQ(Text(b, 1236 + 140, 12), "SUS");
  EXPECT_EQ(R8(b, 1236 + 140 + 12), 1.2);
  EXPECT_EQ(Text(b, 1236 + 140 + 20 + 9 * 12, 12), "Dyn EQ");
  EXPECT_EQ(DecodeRecord<TBS806Table>(b).occasional[1].loads[9].view(), "Dyn EQ");

  // Clear empties names and rows; the switch stays.
  t.Clear();
  EXPECT_EQ(t.sectionalised, 1);
  EXPECT_TRUE(t.sustained.empty());
  EXPECT_TRUE(t.non_intensified.empty());
  EXPECT_TRUE(t.max_range[49].empty());
  EXPECT_TRUE(t.hot_stress[0].empty());
  EXPECT_EQ(t.occasional_count, 0);
  // Clear puts the factor back to not given, as in a fresh table, and not to 0.
  EXPECT_EQ(t.occasional[1].stress_factor, UnsetValue);
  EXPECT_TRUE(t.occasional[1].loads[9].empty());
}
