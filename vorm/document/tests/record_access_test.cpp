#include <gtest/gtest.h>

#include "doc_fixture.hpp"
#include "vormdoc/reducer_size_pair.hpp"

using namespace vormdoc;
using vormtest::NewDoc;

namespace {

// Marks a record so that a copy can be told from a default one.
void Mark(CMRSCase& r, int v) { r.number = v; }
void Mark(CPointForce& r, int v) { r.flag = v; }
void Mark(CSpecialData& r, int v) { r.built_in_point = v; }
void Mark(TBranchEndLabel& r, int v) { r.point = v; }
void Mark(TResponseSpectra& r, int v) { r.number = v; }
int MarkOf(const CMRSCase& r) { return r.number; }
int MarkOf(const CPointForce& r) { return r.flag; }
int MarkOf(const CSpecialData& r) { return r.built_in_point; }
int MarkOf(const TBranchEndLabel& r) { return r.point; }
int MarkOf(const TResponseSpectra& r) { return r.number; }

// Get and Set of one container of the document: a free slot and an index out of range answer
// false alike, Set brings a free slot back, and neither marks the job modified.
template <class T>
void CheckGuardedAccess(TDoc& doc, CCArr<T>& arr) {
  T a, b;
  Mark(a, 11);
  Mark(b, 22);
  arr.Add(a);
  arr.Add(a);
  arr.Remove(1);
  doc.SetModified(false);

  T out;
  Mark(out, 99);
  for (int i : {1, 2, -1}) {
    EXPECT_FALSE(arr.Get(i, out)) << i;
    EXPECT_EQ(MarkOf(out), 99);
  }
  EXPECT_EQ(MarkOf(arr.Slot(1)), 11);  // the bytes of the removed record are still there
  ASSERT_TRUE(arr.Get(0, out));
  EXPECT_EQ(MarkOf(out), 11);

  EXPECT_FALSE(arr.Set(2, b));  // index equal to the slot count
  EXPECT_FALSE(arr.Set(-1, b));
  EXPECT_EQ(arr.Count(), 2);
  EXPECT_TRUE(arr.Set(1, b));
  EXPECT_TRUE(arr.InUse(1));
  ASSERT_TRUE(arr.Get(1, out));
  EXPECT_EQ(MarkOf(out), 22);
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace

TEST(RecordAccess, GuardedGetAndSet) {
  TDoc doc = NewDoc();
  CheckGuardedAccess(doc, doc.EarthquakeCases());
  CheckGuardedAccess(doc, doc.PointForces());
  CheckGuardedAccess(doc, doc.SpecialDataRecords());
  CheckGuardedAccess(doc, doc.Labels());
  CheckGuardedAccess(doc, doc.ResponseSpectra());
}

TEST(RecordAccess, ReducerSizePairDropsOuterBlanks) {
  const ReducerSizePair p("  6IN ", " 4 IN  ");
  EXPECT_EQ(p.large, "6IN");
  EXPECT_EQ(p.small, "4 IN");
  EXPECT_EQ(p, ReducerSizePair("6IN", "4 IN"));
  // Only blanks are trimmed.
  EXPECT_EQ(ReducerSizePair("\t6IN", "").large, "\t6IN");
}

TEST(RecordAccess, SetBendName) {
  TVormPoint p;
  p.SetBendName("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(p.bend.view(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(EncodeRecord(p)[24 + 16 + 15], '\0');  // the terminator stays in the field
  p.SetBendName("B1");
  EXPECT_EQ(p.bend.view(), "B1");
  p.SetBendName("");
  EXPECT_TRUE(p.bend.empty());
}

TEST(TimeHistoryFileSettings, DefaultBytesAndRoundTrip) {
  TTimeHistoryFileSettings s;
  rt::ByteWriter w;
  s.Write(w);
  const std::vector<char> expected{0x0A, 0, 0, 0, 'U', 'n', 'd', 'e', 'f', 'i', 'n', 'e', 'd', 0,
                                   1,    0, 0, 0, 1,   0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0};
  EXPECT_EQ(w.buffer(), expected);
  TTimeHistoryFileSettings empty;
  empty.folder.clear();
  empty.delete_functions = 1;
  rt::ByteWriter w2;
  empty.Write(w2);
  EXPECT_EQ(w2.buffer()[0], 1);  // n = 1 and a single NUL
  rt::ByteReader r(w2.buffer());
  TTimeHistoryFileSettings back;
  back.Read(r);
  EXPECT_EQ(back, empty);
}

TEST(TimeHistoryFileSettings, DamagedLengthsAndAMissingTerminatorAreRefused) {
  const auto bytes = [](std::int32_t n, const std::string& text) {
    rt::ByteWriter w;
    w.i4(n);
    w.bytes(text.data(), text.size());
    for (int i = 0; i < 4; ++i) w.i4(0);
    return w.buffer();
  };
  for (const auto& b : {bytes(0, "A"), bytes(-1, "A"), bytes(1000, "ABC"), bytes(3, "ABC")}) {
    rt::ByteReader r(b);
    TTimeHistoryFileSettings s;
    EXPECT_THROW(s.Read(r), rt::FormatError);
  }
  // At most n bytes are taken; the folder stops at the first NUL.
  const auto ok = bytes(4, std::string("AB\0C", 4));
  rt::ByteReader r(ok);
  TTimeHistoryFileSettings s;
  s.Read(r);
  EXPECT_EQ(s.folder, "AB");
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(FrictionParams, ANewRecordHasZerosAtOffsetFive) {
  const std::vector<char> b = EncodeRecord(TFrictionParams{});
  ASSERT_EQ(b.size(), TFrictionParams::kSize);
  const std::vector<char> head{0, 10, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<char>(b.begin(), b.begin() + 13), head);
  EXPECT_TRUE(std::all_of(b.begin() + 13, b.end(), [](char c) { return c == 0; }));
}
