// The job-file blocks of the pointwise forcing functions and the seismic rafts in every form the
// reader takes, built here byte by byte and read through the job-file reader.
#include <gtest/gtest.h>

#include "doc_fixture.hpp"
#include "old_job_writer.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/node_tree.hpp"

using namespace vormdoc;

namespace {

TDoc ReadJob(std::int32_t version, const oldjob::Blocks& blocks) {
  TDoc doc = vormtest::NewDoc();
  doc.DecodeJobFile(oldjob::Write(version, true, false, &blocks));
  return doc;
}

// A record-array block: slot map, then the records behind their present flag.
std::vector<char> RecordArray(const std::vector<std::int32_t>& map, const std::vector<oldjob::Rec>& recs) {
  oldjob::Out o;
  o.i4(static_cast<std::int32_t>(map.size()));
  for (std::int32_t k : map) o.i4(k);
  o.i4(static_cast<std::int32_t>(recs.size()));
  for (const oldjob::Rec& r : recs) o.i4(1).add(r.b);
  return o.b;
}

oldjob::Rec OldFunction(std::int32_t number, std::int32_t points) {
  oldjob::Rec r(8036);
  r.i4(24, number).i4(28, 1).i4(32, points);
  for (int i = 0; i < std::min(points, 500); ++i) r.r8(36 + 8 * i, 10.0 * i).r8(4036 + 8 * i, 0.5 * i);
  return r;
}

oldjob::Rec OldestRaft(std::vector<std::int32_t> labels) {
  oldjob::Rec r(2048);
  for (int i = 0; i < 6; ++i) r.r8(8 * i, i == 0 || i == 4 ? 1.0 : 0.0);
  for (int i = 0; i < 500; ++i) r.i4(48 + 4 * i, i < static_cast<int>(labels.size()) ? labels[i] : -1);
  return r;
}

}  // namespace

TEST(DynamicsBlocks, AnIntermediatePointwiseRecordIsNamedByItsNumber) {
  oldjob::Out o;
  o.i4(2);
  o.i4(0).i4(7).i4(1).i4(2).r8(5.0).r8(0.0).r8(6.0).r8(1.0);
  o.i4(1).i4(-1).i4(0).i4(0);  // a deleted slot keeps its place
  const TDoc doc = ReadJob(607900, {o.b, {}});
  ASSERT_EQ(doc.GetForcingFunctionCount(), 2);
  TForcingFunction f;
  ASSERT_TRUE(doc.GetForcingFunction(0, f));
  EXPECT_EQ(f.description.str(), "Pointwise 7");
  EXPECT_EQ(f.second, 1);
  EXPECT_EQ(f.points, (std::vector<std::pair<double, double>>{{5.0, 0.0}, {6.0, 1.0}}));
  EXPECT_FALSE(doc.GetForcingFunction(1, f));
}

TEST(DynamicsBlocks, OldPointwiseRecordsConvertSlotBySlot) {
  const TDoc doc = ReadJob(607112, {RecordArray({0, -1, 1}, {OldFunction(3, 2), OldFunction(-1, 1)}), {}});
  ASSERT_EQ(doc.GetForcingFunctionCount(), 3);
  TForcingFunction f;
  ASSERT_TRUE(doc.GetForcingFunction(0, f));
  EXPECT_EQ(f.number, 3);
  EXPECT_EQ(f.description.str(), "Pointwise 3");
  EXPECT_EQ(f.points, (std::vector<std::pair<double, double>>{{0.0, 0.0}, {10.0, 0.5}}));
  EXPECT_FALSE(doc.GetForcingFunction(1, f));  // an empty slot
  EXPECT_FALSE(doc.GetForcingFunction(2, f));  // in use but numbered -1
}

TEST(DynamicsBlocks, DamagedPointwiseBlocksAreRefused) {
  oldjob::Out huge;
  huge.i4(1).i4(0).i4(1).i4(0).i4(1000000);  // a point count beyond the bytes left
  oldjob::Out count;
  count.i4(2000000000);
  for (const std::vector<char>& block :
       {huge.b, count.b, RecordArray({0}, {OldFunction(4, 501)})}) {  // an old record of 501 points
    const std::int32_t version = block.size() > 8036 ? 607112 : 607900;
    const oldjob::Blocks blocks{block, {}};
    TDoc doc = vormtest::NewDoc();
    EXPECT_THROW(doc.DecodeJobFile(oldjob::Write(version, true, false, &blocks)), TDoc::CDocException);
  }
}

TEST(DynamicsBlocks, TheCurrentPointwiseFormKeepsTheWholeDescription) {
  TDoc doc = vormtest::NewDoc();
  TForcingFunction f;
  f.number = 2;
  f.description.assign(std::string(127, 'x'));
  f.points = {{1.0, 0.0}};
  doc.AddForcingFunction(f);
  f.deleted = 1;
  doc.AddForcingFunction(f);
  TDoc back = vormtest::NewDoc();
  back.DecodeJobFile(doc.EncodeJobFile());
  ASSERT_EQ(back.GetForcingFunctionCount(), 2);
  TForcingFunction g;
  ASSERT_TRUE(back.GetForcingFunction(0, g));
  EXPECT_EQ(g.description.str(), std::string(127, 'x'));
  EXPECT_FALSE(back.GetForcingFunction(1, g));
}

TEST(DynamicsBlocks, TheOldestRaftsAreNumberedBySlot) {
  const TDoc doc = ReadJob(601306, {{}, RecordArray({0, 1}, {OldestRaft({0, 1}), OldestRaft({})})});
  ASSERT_EQ(doc.GetRaftCount(), 2);
  TSeismicRaft r;
  ASSERT_TRUE(doc.GetRaft(0, r));
  EXPECT_EQ(r.number, 1);
  EXPECT_EQ(r.description.str(), "Raft 1");
  EXPECT_EQ(r.labels, (std::vector<std::int32_t>{0, 1}));
  EXPECT_DOUBLE_EQ(r.axes[4], 1.0);
  ASSERT_TRUE(doc.GetRaft(1, r));
  EXPECT_EQ(r.description.str(), "Raft 2");
  EXPECT_TRUE(r.labels.empty());
}

TEST(DynamicsBlocks, NumberedOldRaftsAndTheCurrentForm) {
  oldjob::Rec raft(2100);
  raft.i4(0, 12).text(4, "Pump skid");
  for (int i = 0; i < 500; ++i) raft.i4(100 + 4 * i, i == 0 ? 1 : -1);
  oldjob::Rec free(2100);
  free.i4(0, -1);
  const TDoc doc = ReadJob(607112, {{}, RecordArray({0, 1}, {raft, free})});
  ASSERT_EQ(doc.GetRaftCount(), 2);
  TSeismicRaft r;
  ASSERT_TRUE(doc.GetRaft(0, r));
  EXPECT_EQ(r.number, 12);
  EXPECT_EQ(r.description.str(), "Pump skid");
  EXPECT_EQ(r.labels, (std::vector<std::int32_t>{1}));
  EXPECT_FALSE(doc.GetRaft(1, r));

  TDoc back = vormtest::NewDoc();
  back.DecodeJobFile(doc.EncodeJobFile());
  ASSERT_EQ(back.GetRaftCount(), 2);
  ASSERT_TRUE(back.GetRaft(0, r));
  EXPECT_EQ(r.description.str(), "Pump skid");

  oldjob::Out bad;
  bad.i4(1).u8(0).i4(1).zeros(48 + 48).i4(900000000);  // a label count beyond the bytes left
  TDoc damaged = vormtest::NewDoc();
  const oldjob::Blocks blocks{{}, bad.b};
  EXPECT_THROW(damaged.DecodeJobFile(oldjob::Write(608603, true, false, &blocks)), TDoc::CDocException);
}

TEST(DynamicsBlocks, TheOldNodeTreeWalksOnlyWhatItsLinksName) {
  // Root with one child whose first-child word is 0 (childless) and payload start -1.
  oldjob::Out o;
  o.i4(2).i4(0).i4(1);                               // node entries -> slots
  o.i4(2);                                            // node slots
  o.i4(0).i4(-1).i4(-1).i4(1).i4(-1);                 // root: first child entry 1
  o.i4(0).i4(0).i4(-1).i4(0).i4(-1);                  // child: no child, no payload
  o.i4(1).i4(1);                                      // in-use flags
  o.i4(0).i4(0);                                      // no payload entries or words
  rt::ByteReader in(o.b);
  TNodeTree t;
  t.Read(in);
  EXPECT_TRUE(in.at_end());
  std::int32_t buffer[2] = {42, 43};
  EXPECT_TRUE(t.GetData(buffer, 2));  // the cursor stayed on the root, whose payload starts at -1
  EXPECT_EQ(buffer[0], 42);
  EXPECT_EQ(buffer[1], 43);
  ASSERT_TRUE(t.FirstChild());
  EXPECT_FALSE(t.FirstChild());  // a first-child word of 0 is no child
  EXPECT_FALSE(t.NextSibling());
  ASSERT_TRUE(t.Parent());
  TNodeTree fresh;
  EXPECT_FALSE(fresh.FirstChild());  // a new tree's root has no child
}
