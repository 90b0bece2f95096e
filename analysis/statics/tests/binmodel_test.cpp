#include "statics/binmodel.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "small_job.hpp"

using namespace binmodel;

// The readers of other programs rely on these record lengths (framing form, closing records).
TEST(BinRecords, ByteLengths) {
  EXPECT_EQ(encode(PieceRecord{}).size(), 88u);
  EXPECT_EQ(encode(Header3{}).size(), 404u);
  EXPECT_EQ(encode(Header4{}).size(), 4u + 19 * 4);
  EXPECT_EQ(encode(Header7{}).size(), 4u + 9 * 4);
  EXPECT_EQ(encode(SpecialRecord{}).size(), 4u + 12 * 4 + 21 * 8);
  EXPECT_EQ(encode(BranchHead{}).size(), 4u + 4 + 8 + 24 + 8 + 24);
  EXPECT_EQ(encode(BranchUnits{}).size(), 4u + 8 * 4 + 12);
  EXPECT_EQ(encode(LoadUnits{}).size(), 4u + 9 * 4);
  EXPECT_EQ(encode(LoadCaseRecord{}).size(), 4u + 15 * 4);
  EXPECT_EQ(encode(CombinationRecord{}).size(), 4u + 18 * 4);
  Header8 h8;
  h8.names.assign(16, Label("CASE"));
  EXPECT_EQ(encode(h8).size(), 132u);
  Header11 h11;
  h11.items.resize(2);
  EXPECT_EQ(encode(h11).size(), 4u + 2 * 36);
}

TEST(BinRecords, FieldOrderIsTheFileOrder) {
  Header4 h;
  h.nanch = 11; h.nbran = 12; h.iscm = 45; h.fmu = 0.25f; h.iord = 99;
  auto b = encode(h);
  rt::ByteReader r(b);
  r.skip(4);
  EXPECT_EQ(r.i4(), 11);
  EXPECT_EQ(r.i4(), 12);
  r.skip(4 * 12);
  EXPECT_EQ(r.i4(), 45);
  EXPECT_FLOAT_EQ(r.r4(), 0.25f);
  r.skip(8);
  EXPECT_EQ(r.i4(), 99);
  EXPECT_TRUE(r.at_end());
}

TEST(BinRecords, ShortRecordNamesTheRecord) {
  auto b = encode(PieceRecord{});
  b.resize(60);
  PieceRecord p;
  try {
    decode(b, p, "piece record 3 of branch 2");
    FAIL() << "no error";
  } catch (const rt::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("piece record 3 of branch 2"), std::string::npos) << e.what();
  }
}

// The reals a reader takes from a model file are finite and at most 1E30 in size: the range
// check numbers the items in file order (array elements and nested records counted one by one).
TEST(BinRecords, RangeCheckFindsTheFirstRealOutOfRange) {
  PieceRecord p;
  EXPECT_EQ(fields::first_out_of_range(p), 0);
  p.sifi[7] = -1e30f;                 // the bound as a 4-byte real holds it
  EXPECT_EQ(fields::first_out_of_range(p), 0);
  p.sifi[7] = -1.01e30f;
  EXPECT_EQ(fields::first_out_of_range(p), 22);   // tag, 3 projections, ki, 4, 2, 1, 2, then the 8th SIF
  p.pri[1] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(fields::first_out_of_range(p), 3);
  BranchHead h;
  h.g1[2] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(fields::first_out_of_range(h), 6);
  ConstraintRecord c;
  c.cases.resize(2);
  c.ncases = 2;
  c.cases[1].v[0] = 2e30f;
  EXPECT_EQ(fields::first_out_of_range(c), 4 + 3 + 1 + 4 + 2);   // tag, label, type, dir, cosines, n, case 1, lvec
  Header4 h4;
  h4.nanch = INT32_MAX;               // integers are no concern of it
  EXPECT_EQ(fields::first_out_of_range(h4), 0);
}

TEST(BinRecords, ReaderTakesFewerItemsThanTheRecordHolds) {
  // The origin record may hold further items; the reader takes the three doubles.
  rt::ByteWriter w;
  w.r8(1); w.r8(2); w.r8(3); w.i4(77);
  Origin o;
  decode(w.buffer(), o, "origin");
  EXPECT_EQ(o.orset[2], 3.0);
}

TEST(BinRecords, CountBeyondTheRecordIsRefusedBeforeStorage) {
  ConnectivityList list;
  list.ends = {1, -2};
  auto b = encode(list);
  ConnectivityList back;
  back.count = 1 << 30;
  EXPECT_THROW(decode(b, back, "connectivity list"), rt::FormatError);
  back.count = -1;
  EXPECT_THROW(decode(b, back, "connectivity list"), rt::FormatError);
  back.count = 2;
  decode(b, back, "connectivity list");
  EXPECT_EQ(back.ends, (std::vector<i32>{1, -2}));
}

// The whole small job: record order and contents read back with the same descriptions.
TEST(BinModelWriter, SmallJobRecordSequence) {
  Model m = testjob::small_model();
  MemoryRecords recs;
  write_model(m, recs);
  HeaderSummary h = read_header(recs);
  EXPECT_EQ(h.h1.ncalc, "SMALLJOB");
  EXPECT_EQ(h.h4.nbran, 2);
  EXPECT_EQ(h.h4.nrhv, 3);
  EXPECT_EQ(h.h4.noend, 3);
  EXPECT_EQ(h.h4.iscm, 47);
  ASSERT_EQ(h.names.size(), 3u);
  EXPECT_EQ(h.names[2], "EXP");
  // No records 10 and 11: the chain follows record 9.
  ConnectivityHead ch;
  ConnectivityList cl;
  std::vector<char> rec;
  ASSERT_TRUE(recs.next(rec));
  decode(rec, ch, "chain");
  EXPECT_EQ(ch.name, "A");
  EXPECT_EQ(ch.icount, 1);
  ASSERT_TRUE(recs.next(rec));
  cl.count = ch.icount;
  decode(rec, cl, "chain list");
  EXPECT_EQ(cl.ends, std::vector<i32>{1});
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(recs.next(rec));   // items B and C
  TagOnly t;
  ASSERT_TRUE(recs.next(rec));
  decode(rec, t, "tag");
  BranchIndex bi;
  for (int b = 1; b <= 2; ++b) {
    ASSERT_TRUE(recs.next(rec));
    decode(rec, bi, "index");
    EXPECT_EQ(bi.branch, b);
  }
  ASSERT_TRUE(recs.next(rec));   // origin
  ASSERT_TRUE(recs.next(rec));   // skipped
  ASSERT_TRUE(recs.next(rec));
  decode(rec, t, "tag");
  EXPECT_EQ(t.tag, "3");         // no specials: the first branch follows
  BranchHead bh;
  ASSERT_TRUE(recs.next(rec));
  decode(rec, bh, "head");
  EXPECT_EQ(bh.is, 1);
  EXPECT_EQ(bh.jel2, "B");
  EXPECT_EQ(bh.g2[0], 1.0);
  ASSERT_TRUE(recs.next(rec));   // units
  PieceRecord p;
  ASSERT_TRUE(recs.next(rec));
  decode(rec, p, "piece");
  EXPECT_FLOAT_EQ(p.pri[0], 1000.0f);
  ASSERT_TRUE(recs.next(rec));
  EXPECT_EQ(rec.size(), 88u);    // closing record of full length
  decode(rec, p, "piece");
  EXPECT_EQ(p.tag, "#");
  ASSERT_TRUE(recs.next(rec));   // load units
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(recs.next(rec));
  ASSERT_TRUE(recs.next(rec));   // cold pull
  ASSERT_TRUE(recs.next(rec));
  decode(rec, t, "tag");
  EXPECT_EQ(t.tag, "3");         // another branch follows
  // Branch 2: head, units, piece, "#", load units, 3 cases, cold pull, closing tag.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(recs.next(rec));
  ASSERT_TRUE(recs.next(rec));
  decode(rec, t, "tag");
  EXPECT_NE(t.tag, "3");
  EXPECT_FALSE(recs.next(rec));
}

TEST(BinModelWriter, SpecialGroupAndOptionalHeaders) {
  Model m = testjob::small_model();
  m.specials = SpecialGroup{};
  m.specials->units.lunit = "MM";
  m.specials->units.funit = "N";
  m.specials->records.resize(2);
  m.h10.triples = {{1, 2, -1}};
  m.h11.items.resize(1);
  m.sync_counts();
  EXPECT_EQ(m.h4.nspec, 2);
  EXPECT_EQ(m.h9.inodd, 1);
  MemoryRecords recs;
  write_model(m, recs);
  const auto& r = recs.records();
  // Header records 10 and 11 follow record 9.
  EXPECT_EQ(r[9].size(), 4u + 12);
  EXPECT_EQ(r[10].size(), 4u + 36);
  // After chain (6), its tag, 2 index records, origin and skipped: "2", units, 2 specials, "#", "3".
  std::size_t at = 11 + 6 + 1 + 2 + 2;
  TagOnly t;
  decode(r[at], t, "tag");
  EXPECT_EQ(t.tag, "2");
  EXPECT_EQ(r[at + 4].size(), encode(SpecialRecord{}).size());
  SpecialRecord close;
  decode(r[at + 4], close, "special");
  EXPECT_EQ(close.tag, "#");
  decode(r[at + 5], t, "tag");
  EXPECT_EQ(t.tag, "3");
}

TEST(BinModelReader, HeaderRefusesLoadVectorCountBeyondCapacity) {
  Model m = testjob::small_model();
  m.h4.nrhv = kMaxLoadCases + 1;
  MemoryRecords recs;
  write_model(m, recs);
  EXPECT_THROW(read_header(recs), rt::FormatError);
}

TEST(BinModelReader, HeaderOfTruncatedFile) {
  Model m = testjob::small_model();
  MemoryRecords recs;
  write_model(m, recs);
  recs.records().resize(5);
  try {
    read_header(recs);
    FAIL();
  } catch (const rt::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("header record 6"), std::string::npos) << e.what();
  }
}
