#include "dlg_fixture.hpp"
#include "modeldlgs/small_records.hpp"
#include "vormdoc/record_io.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

TEST(SmallRecords, MessagesAppendOnlyWhenTheConditionHolds) {
  std::vector<CheckMessage> list{{1, "first"}};
  AddWarningIf(false, "- Pad diameter is smaller than nozzle diameter", list);
  AddMessageIf(false, 8, "x", list);
  EXPECT_EQ(list.size(), 1u);
  AddWarningIf(true, "- Pad diameter is smaller than nozzle diameter", list);
  AddMessageIf(true, 8, "- Vessel is outside geometric range for BS 5500.", list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].code, 0x4000);
  EXPECT_EQ(list[1].text, "- Pad diameter is smaller than nozzle diameter");
  EXPECT_EQ(list[2].code, 8);
}

TEST(SmallRecords, QuestionButtonPutsTheExplanationOnASecondLine) {
  const plat::QuestionButton b = QuestionButton(6, "Split the projection anyway", "abc");
  EXPECT_EQ(b.id, 6);
  EXPECT_EQ(b.caption, "Split the projection anyway\nabc");
  EXPECT_EQ(QuestionButton(7, "No", "").caption, "No");
}

TEST(SmallRecords, ABendFromALongNameKeepsFifteenCharacters) {
  const libfiles::CBend b = BendNamed("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(b.GetName(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(b.GetWeldCode1(), "");
  EXPECT_EQ(b.GetWeldCode2(), "");
  libfiles::CBend defaults;
  EXPECT_EQ(b.type, defaults.type);
  EXPECT_EQ(b.radius_kind, defaults.radius_kind);
  const libfiles::CBend copy(b);
  EXPECT_EQ(copy.GetName(), b.GetName());
}

namespace {

class CodeData : public DialogTest {
 protected:
  void UseCode(int code, int edition) { editops::SetDesignCodeAndEdition(code, edition); }
  template <class Block>
  void Store(const Block& b) {
    const std::vector<char> image = EncodeRecord(b);
    editops::SetComplianceBlock(image.data(), image.size());
  }
  static void ExpectAsmeDefaults(const TAsme3Data& b) {
    EXPECT_EQ(b.class1_count, 0);
    EXPECT_EQ(b.class23_count, 0);
    for (const auto& line : b.class1) {
      EXPECT_EQ(line.cycles, 0);
      EXPECT_EQ(line.level, 0);
      for (int c : line.conditions) EXPECT_EQ(c, -1);
      for (const auto& t : line.loadcases) EXPECT_TRUE(t.empty());
    }
  }
  static void ExpectBs806Defaults(const TBS806Table& t) {
    EXPECT_EQ(t.sectionalised, 0);
    EXPECT_TRUE(t.sustained.empty());
    EXPECT_TRUE(t.non_intensified.empty());
    for (const auto& n : t.max_range) EXPECT_TRUE(n.empty());
    for (const auto& n : t.hot_stress) EXPECT_TRUE(n.empty());
    EXPECT_EQ(t.occasional_count, 0);
    for (const auto& row : t.occasional) {
      EXPECT_TRUE(uilib::IsUnset(row.stress_factor));
      EXPECT_EQ(row.sustained.str(), "0");
      for (const auto& l : row.loads) EXPECT_EQ(l.str(), "0");
    }
  }
};

}  // namespace

TEST_F(CodeData, WithoutStoredDataTheLoadersGiveTheDefaults) {
  UseCode(4, 0);
  TAsme3Data asme;
  asme.class1_count = 9;
  asme.class1[3].cycles = 5;
  LoadAsme3CodeData(asme);
  ExpectAsmeDefaults(asme);
  UseCode(5, 0);
  TBS806Table bs;
  bs.sectionalised = 1;
  bs.max_range[2] = "W";
  LoadBS806CodeData(bs);
  ExpectBs806Defaults(bs);
}

TEST_F(CodeData, DataOfAnotherCodeGiveTheDefaults) {
  UseCode(1, 0);  // B31.1 data
  std::vector<char> other(TAsme3Data::kSize, 7);
  editops::SetComplianceBlock(other.data(), other.size());
  UseCode(4, 0);
  TAsme3Data asme;
  LoadAsme3CodeData(asme);
  ExpectAsmeDefaults(asme);
}

TEST_F(CodeData, StoredDataAreLoadedUnchangedAlsoUnderAnotherEdition) {
  UseCode(4, 0);
  TAsme3Data stored;
  stored.class1_count = 2;
  stored.class1[1].cycles = 1000;
  stored.class1[1].loadcases[0] = "HOT";
  Store(stored);
  UseCode(4, 1);
  TAsme3Data asme;
  LoadAsme3CodeData(asme);
  EXPECT_EQ(asme.class1_count, 2);
  EXPECT_EQ(asme.class1[1].cycles, 1000);
  EXPECT_EQ(asme.class1[1].loadcases[0].str(), "HOT");
  EXPECT_EQ(asme.class1[0].conditions[0], -1);  // as stored, no default merged

  UseCode(5, 0);
  TBS806Table table;
  table.sectionalised = 1;
  table.sustained = "W";
  table.occasional_count = 1;
  table.occasional[0].stress_factor = 1.2;
  Store(table);
  TBS806Table bs;
  LoadBS806CodeData(bs);
  EXPECT_EQ(bs.sectionalised, 1);
  EXPECT_EQ(bs.sustained.str(), "W");
  EXPECT_EQ(bs.occasional_count, 1);
  EXPECT_DOUBLE_EQ(bs.occasional[0].stress_factor, 1.2);
  EXPECT_EQ(bs.occasional[1].loads[0].str(), "");  // stored rows, not the loader's defaults
}
