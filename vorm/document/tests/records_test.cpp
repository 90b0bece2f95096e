#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "doc_fixture.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/fitting_records.hpp"
#include "vormdoc/geometry_records.hpp"
#include "vormdoc/load_records.hpp"
#include "vormdoc/ccarr.hpp"
#include "vormdoc/pipe_sizes.hpp"

using namespace vormdoc;
using vormtest::I4;
using vormtest::R8;
using vormtest::Text;

namespace {

template <class T>
std::size_t Bytes() {
  return EncodeRecord(T{}).size();
}

}  // namespace

TEST(Records, StoredSizes) {
  struct Case {
    const char* name;
    std::size_t actual, expected;
  };
  const Case cases[] = {
      {"TVormPoint", Bytes<TVormPoint>(), 68},        {"TPipe", Bytes<TPipe>(), 32},
      {"CBranch", Bytes<CBranch>(), 56},              {"TBranchEndLabel", Bytes<TBranchEndLabel>(), 61},
      {"CBranchData", Bytes<CBranchData>(), 172},     {"CPipeData", Bytes<CPipeData>(), 112},
      {"CTee", Bytes<CTee>(), 208},                   {"CSupport", Bytes<CSupport>(), 160},
      {"TNozzle", Bytes<TNozzle>(), 225},             {"TVesselData", Bytes<TVesselData>(), 169},
      {"CReducer", Bytes<CReducer>(), 192},           {"CRigid", Bytes<CRigid>(), 168},
      {"CSpecialData", Bytes<CSpecialData>(), 96},    {"TSpecial", Bytes<TSpecial>(), 248},
      {"TFittingKey", Bytes<TFittingKey>(), 56},      {"CSIFMarker", Bytes<CSIFMarker>(), 152},
      {"TUserSupportLine", Bytes<TUserSupportLine>(), 76}, {"TUserSupportItem", Bytes<TUserSupportItem>(), 2004},
      {"CColdPull", Bytes<CColdPull>(), 2820},        {"CPointForce", Bytes<CPointForce>(), 4804},
      {"CMRSCase", Bytes<CMRSCase>(), 1968},          {"CLoadcase", Bytes<CLoadcase>(), 100},
      {"CLoadcaseData", Bytes<CLoadcaseData>(), 5200}, {"CThermalData", Bytes<CThermalData>(), 2800},
      {"CTrig", Bytes<CTrig>(), 320},                 {"TResponseSpectra", Bytes<TResponseSpectra>(), 8072},
      {"TSRSCase", Bytes<TSRSCase>(), 60},            {"TSRSComb", Bytes<TSRSComb>(), 12},
      {"TTimeHistDef", Bytes<TTimeHistDef>(), 64},    {"TSelectionPoint", Bytes<TSelectionPoint>(), 114},
      {"AdaptingGroup", Bytes<AdaptingGroup>(), 224}, {"CMaterial", Bytes<CMaterial>(), 1608},
      {"CBend", Bytes<CBend>(), 236},                 {"CFitting", Bytes<CFitting>(), 116},
      {"CPipeSize", Bytes<CPipeSize>(), 72},          {"TCurrentState", Bytes<TCurrentState>(), 808},
      {"TAnalysisParams", Bytes<TAnalysisParams>(), 2209}, {"TDynamicsParams", Bytes<TDynamicsParams>(), 105},
      {"THangerDesign", Bytes<THangerDesign>(), 412}, {"TFrictionParams", Bytes<TFrictionParams>(), 4413},
      {"TLoadcaseCombinations", Bytes<TLoadcaseCombinations>(), 7604}, {"TAsme3Data", Bytes<TAsme3Data>(), 11208},
      {"TEN13480Data", Bytes<TEN13480Data>(), 332},   {"TEN13480Block", Bytes<TEN13480Block>(), 16612},
      {"TBS806Table", Bytes<TBS806Table>(), 8236},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(Records, LabelImage) {
  TBranchEndLabel l;
  l.name = "ABCDEFGH";  // 8 characters and the terminator fill the field
  l.support = 7;
  l.point = 3;
  const auto b = EncodeRecord(l);
  EXPECT_EQ(I4(b, 0), 3);
  EXPECT_EQ(Text(b, 4, 9), "ABCDEFGH");
  EXPECT_EQ(b[12], '\0');
  EXPECT_EQ(I4(b, 13), 7);
  EXPECT_EQ(I4(b, 17), -1);  // tee
  EXPECT_EQ(I4(b, 37), 0);   // freed anchor
  EXPECT_EQ(I4(b, 41), 30);  // text angle
  EXPECT_EQ(I4(b, 45), 0);
  EXPECT_EQ(I4(b, 57), -1);
  // A longer name is cut to its field.
  l.name = "ABCDEFGHIJ";
  EXPECT_EQ(l.name.str(), "ABCDEFGH");
}

TEST(Records, NozzleCarriesItsVesselAt56) {
  TNozzle n;
  n.nominal = "6IN";
  n.vessel.method = 2;
  n.vessel.flexible = 1;
  const auto b = EncodeRecord(n);
  EXPECT_EQ(Text(b, 0, 16), "6IN");
  EXPECT_EQ(R8(b, 32), 0.0);  // orientation not entered
  EXPECT_EQ(I4(b, 56), 2);
  EXPECT_EQ(R8(b, 56 + 32), 0.0);  // vessel axis (0, 1, 0)
  EXPECT_EQ(R8(b, 56 + 40), 1.0);
  EXPECT_EQ(R8(b, 56 + 48), 0.0);
  EXPECT_EQ(b[56 + 72], 1);                 // the flexibility byte
  EXPECT_EQ(R8(b, 56 + 73), UnsetValue);    // radial flexibility right after it, unaligned
  EXPECT_EQ(R8(b, 56 + 113), 0.0);          // reduction
  EXPECT_EQ(I4(b, 56 + 137), 0);
}

TEST(Records, DefaultsOfPipeworkRecords) {
  const auto branch = EncodeRecord(CBranch{});
  for (std::size_t at = 0; at < 56; at += 4) EXPECT_EQ(I4(branch, at), -1) << at;

  const auto bd = EncodeRecord(CBranchData{});
  EXPECT_EQ(Text(bd, 0, 12), "");
  for (std::size_t at = 12; at < 132; at += 8) EXPECT_EQ(R8(bd, at), UnsetValue) << at;
  EXPECT_EQ(I4(bd, 132), 0);
  EXPECT_EQ(I4(bd, 136), -1);
  EXPECT_EQ(I4(bd, 168), -1);

  const auto pt = EncodeRecord(TVormPoint(1.5, -2.0, 3.0));
  EXPECT_EQ(R8(pt, 8), -2.0);
  EXPECT_EQ(I4(pt, 24), -1);
  EXPECT_EQ(I4(pt, 36), -1);
  EXPECT_EQ(pt[40], '\0');
  EXPECT_EQ(I4(pt, 64), -1);

  const auto pipe = EncodeRecord(TPipe(4, 9));
  EXPECT_EQ(I4(pipe, 0), 4);
  EXPECT_EQ(I4(pipe, 4), 9);
  for (std::size_t at = 8; at < 32; at += 4) EXPECT_EQ(I4(pipe, at), -1);

  const auto tee = EncodeRecord(CTee{});
  EXPECT_EQ(I4(tee, 16), -1);
  EXPECT_EQ(R8(tee, 24), UnsetValue);
  EXPECT_EQ(R8(tee, 56), 1.0);  // thickening factor
  EXPECT_EQ(R8(tee, 200), UnsetValue);

  const auto sup = EncodeRecord(CSupport{});
  EXPECT_EQ(I4(sup, 4), 13);
  EXPECT_EQ(R8(sup, 56), UnsetValue);
  EXPECT_EQ(Text(sup, 64, 64), "");
}

TEST(Records, PipeDataTextOfSixteenCharactersHasNoTerminator) {
  const std::string sixteen = "1234567890ABCDEF";
  CPipeData d(sixteen, "STD", "150#", 1.5, 12.5, 0.0);
  const auto b = EncodeRecord(d);
  EXPECT_EQ(std::string(b.data(), 16), sixteen);
  EXPECT_EQ(Text(b, 16, 16), "STD");
  EXPECT_EQ(R8(b, 48), 1.5);
  EXPECT_EQ(R8(b, 56), UnsetValue);
  EXPECT_EQ(R8(b, 64), 12.5);
  EXPECT_EQ(R8(b, 104), UnsetValue);
  const CPipeData back = DecodeRecord<CPipeData>(b);
  EXPECT_EQ(back.nominal.view(), sixteen);
  EXPECT_EQ(EncodeRecord(back), b);
}

TEST(Records, FloatTablesHoldTheFloatFormOfNotGiven) {
  const auto b = EncodeRecord(CLoadcaseData{});
  for (std::size_t at : {std::size_t{0}, std::size_t{400 * 7 + 4}, std::size_t{5196}}) {
    std::uint32_t bits;
    std::memcpy(&bits, b.data() + at, 4);
    EXPECT_EQ(bits, 0xBEA69872u) << at;
  }
  const auto th = EncodeRecord(CThermalData{});
  EXPECT_FLOAT_EQ(*reinterpret_cast<const float*>(th.data() + 1996), UnsetFloat);
  EXPECT_EQ(I4(th, 2000), 0);  // the further floats are zero
}

TEST(Records, LoadcaseNameIsCutToEightCharacters) {
  CLoadcase lc("OPERATING-HOT", 6, 3, 1);
  const auto b = EncodeRecord(lc);
  EXPECT_EQ(Text(b, 0, 12), "OPERATIN");
  EXPECT_EQ(I4(b, 12), 6);
  EXPECT_EQ(I4(b, 16), 3);
  EXPECT_EQ(I4(b, 20), 1);
  EXPECT_EQ(I4(b, 24), 0);              // live weight: no override
  EXPECT_EQ(R8(b, 24 + 12), UnsetValue);
  EXPECT_EQ(I4(b, 96), 1);              // included
  EXPECT_EQ(I4(EncodeRecord(CLoadcase{}), 12), 8);
}

TEST(Records, OtherDefaults) {
  const auto cp = EncodeRecord(CColdPull{});
  EXPECT_EQ(I4(cp, 0), 1);
  EXPECT_EQ(I4(cp, 4), 1);
  EXPECT_EQ(I4(cp, 8), 0);
  EXPECT_EQ(R8(cp, 12), UnsetValue);
  EXPECT_EQ(I4(cp, 416), 0);
  EXPECT_EQ(R8(cp, 2812), UnsetValue);

  const CMRSCase eq;
  EXPECT_EQ(eq.count, 0);
  for (const auto& e : eq.entries) EXPECT_EQ(e.raft, -1);
  const auto mrs = EncodeRecord(eq);
  EXPECT_EQ(I4(mrs, 48 + 64 * 29), -1);
  EXPECT_EQ(R8(mrs, 48 + 64 * 29 + 56), UnsetValue);

  const auto trig = EncodeRecord(CTrig{});
  EXPECT_EQ(I4(trig, 0), -1);
  EXPECT_EQ(I4(trig, 260), 0);
  EXPECT_EQ(I4(trig, 264), 1);
  EXPECT_EQ(I4(trig, 292), 1);
  EXPECT_EQ(R8(trig, 312), UnsetValue);

  EXPECT_EQ(I4(EncodeRecord(TSRSCase{}), 32), -1);
  EXPECT_EQ(I4(EncodeRecord(AdaptingGroup{}), 40), 26);

  const auto sel = EncodeRecord(TSelectionPoint{});
  EXPECT_EQ(I4(sel, 0), -1);
  EXPECT_EQ(R8(sel, 5), UnsetValue);
  EXPECT_EQ(R8(sel, 14), UnsetValue);
  EXPECT_EQ(I4(sel, 62), 0);

  const auto fr = EncodeRecord(TFrictionParams{});
  EXPECT_EQ(fr[0], 0);
  EXPECT_EQ(I4(fr, 1), 10);
  EXPECT_EQ(I4(fr, 9), 1);
  EXPECT_EQ(I4(fr, 13), 0);
}

TEST(Records, FixedBlockDefaults) {
  const auto st = EncodeRecord(TCurrentState{});
  EXPECT_EQ(I4(st, 0), -1);
  EXPECT_EQ(R8(st, 20), UnsetValue);
  EXPECT_EQ(I4(st, 76), -1);
  EXPECT_EQ(I4(st, 320), 1);
  EXPECT_EQ(R8(st, 408), 0.0);
  EXPECT_EQ(I4(st, 416), -1);
  EXPECT_EQ(I4(st, 804), -1);

  const auto ap = EncodeRecord(TAnalysisParams{});
  EXPECT_EQ(I4(ap, 0), 1);
  EXPECT_EQ(I4(ap, 20), -1);
  EXPECT_EQ(R8(ap, 28), UnsetValue);
  EXPECT_EQ(R8(ap, 1185), 0.3);
  EXPECT_EQ(I4(ap, 2205), 0);

  const auto dp = EncodeRecord(TDynamicsParams{});
  EXPECT_EQ(I4(dp, 9), 0);
  EXPECT_EQ(I4(dp, 33), 1);
  EXPECT_EQ(I4(dp, 37), 2);
  EXPECT_EQ(R8(dp, 41), 33.0);
  EXPECT_EQ(I4(dp, 49), 1);
  EXPECT_EQ(R8(dp, 81), UnsetValue);
  EXPECT_EQ(I4(dp, 89), 1);

  const auto lc = EncodeRecord(TLoadcaseCombinations{});
  EXPECT_EQ(I4(lc, 0), 0);
  EXPECT_EQ(R8(lc, 4 + 48), UnsetValue);
  EXPECT_EQ(I4(lc, 4 + 64), 0);
  EXPECT_EQ(R8(lc, 4 + 76 * 99 + 68), UnsetValue);

  const auto a3 = EncodeRecord(TAsme3Data{});
  EXPECT_EQ(I4(a3, 4), 0);
  EXPECT_EQ(I4(a3, 4 + 8), -1);
  EXPECT_EQ(I4(a3, 4 + 168 * 49 + 44), -1);
  EXPECT_EQ(I4(a3, 8404), 0);

  const auto en = EncodeRecord(TEN13480Block{});
  EXPECT_EQ(I4(en, 16604), 1);
  EXPECT_EQ(I4(en, 16608), 0);
}

TEST(Records, ReducerEndsAreOrdered) {
  struct Case {
    const char *n1, *n2, *end1;
  };
  const Case cases[] = {
      {"6IN", "8IN", "8IN"},     {"8IN", "6IN", "8IN"},   {"150MM", "6IN", "150MM"},
      {"6IN", "150MM", "150MM"}, {"ABC", "6IN", "ABC"},   {"6IN", "6IN", "6IN"},
  };
  for (const Case& c : cases) {
    const CReducer r = CReducer::FromOld(c.n1, c.n2, "S1", "S2", 10.0, -1.0);
    EXPECT_EQ(r.nominal1.view(), c.end1) << c.n1 << " " << c.n2;
    // The schedules travel with their ends.
    EXPECT_EQ(r.schedule1.view(), r.nominal1.view() == c.n1 ? "S1" : "S2");
  }
  const CReducer rd = CReducer::FromOld("6IN", "4IN", "", "", 5.0, -1.0);
  EXPECT_EQ(rd.sif_code.view(), "RD");
  EXPECT_EQ(rd.user_sif, UnsetValue);
  EXPECT_EQ(rd.length, 5.0);
  const CReducer user = CReducer::FromOld("6IN", "4IN", "", "", 5.0, 1.7);
  EXPECT_EQ(user.sif_code.view(), "I");
  EXPECT_EQ(user.user_sif, 1.7);
  EXPECT_EQ(EncodeRecord(user)[136], 0);  // reserved bytes zero
}

TEST(Records, TaggedPipeSizeOrder) {
  auto size = [](const char* nominal, double od, int units, int tag) {
    CTaggedPipeSize s;
    s.size.nominal = nominal;
    s.size.schedule = "STD";
    s.size.diameter = od;
    s.size.units = units;
    s.size.nominal_user = 0;
    s.tag = tag;
    return s;
  };
  // Diameters within 0.0001 mm tie: the nominal texts decide.
  EXPECT_TRUE(size("B", 168.3, 1, 1) < size("C", 168.30005, 1, 1));
  EXPECT_FALSE(size("C", 168.3, 1, 1) < size("B", 168.30005, 1, 1));
  // 6.625 in is 168.275 mm, below 168.3 mm.
  EXPECT_TRUE(size("X", 6.625, 0, 1) < size("A", 168.3, 1, 1));
  // "IN" wins over "MM" in one text: class 0 before a millimetre text.
  EXPECT_TRUE(size("6IN150MM", 500.0, 1, 1) < size("150MM", 100.0, 1, 1));
  // A tagged size before one of the job alone; then the tag value.
  EXPECT_TRUE(size("Z", 900.0, 1, 2) < size("A", 10.0, 1, 0));
  EXPECT_TRUE(size("A", 10.0, 1, 1) < size("A", 10.0, 1, 2));
  std::set<CTaggedPipeSize> set{size("4IN", 114.3, 1, 1), size("2IN", 60.3, 1, 1), size("3IN", 88.9, 1, 0)};
  EXPECT_EQ(set.begin()->size.nominal.view(), "2IN");
  EXPECT_EQ(set.rbegin()->size.nominal.view(), "3IN");
}

TEST(RecordTable, RoundTripKeepsRemovedSlots) {
  CCArr<CSupport> arr;
  CSupport s;
  s.type = 5;
  arr.Add(s);
  s.type = 3;
  arr.Add(s);
  arr.Remove(0);
  rt::ByteWriter w;
  WriteRecordTable(w, arr);
  ASSERT_EQ(w.size(), 4 + 2 * (4 + 160u));
  EXPECT_EQ(I4(w.buffer(), 4), 0);
  EXPECT_EQ(I4(w.buffer(), 8 + 4), 5);  // the removed slot's bytes
  rt::ByteReader r(w.buffer());
  CCArr<CSupport> back;
  back.Add(CSupport{});
  ReadRecordTable(r, back, "supports");
  EXPECT_TRUE(r.at_end());
  ASSERT_EQ(back.Count(), 2);
  EXPECT_FALSE(back.InUse(0));
  EXPECT_EQ(back.Slot(0).type, 5);
  CSupport got;
  ASSERT_TRUE(back.Get(1, got));
  EXPECT_EQ(got.type, 3);
}

TEST(RecordTable, DamagedCountsAreRefused) {
  for (std::int32_t count : {-1, 3, 1 << 30}) {
    rt::ByteWriter w;
    w.i4(count);
    w.i4(1);
    w.bytes(std::vector<char>(68).data(), 68);
    rt::ByteReader r(w.buffer());
    CCArr<TVormPoint> arr;
    EXPECT_THROW(ReadRecordTable(r, arr, "points"), rt::FormatError) << count;
  }
  // A table cut inside a record.
  rt::ByteWriter w;
  w.i4(1);
  w.i4(1);
  rt::ByteReader r(w.buffer());
  CCArr<TPipe> arr;
  EXPECT_THROW(ReadRecordTable(r, arr, "pipes"), rt::FormatError);
}
