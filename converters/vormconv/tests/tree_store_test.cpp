#include "vormconv/tree_store.hpp"

#include <gtest/gtest.h>

#include "legacy_db_builder.hpp"
#include "rt/units.hpp"
#include "talv/virtual_arrays.hpp"
#include "talvtest/temp_dir.hpp"

using namespace vormconv;
using vormtest::TreeBuilder;
using vormtest::W;

namespace {

// Opens a builder's tree as virtual file 1 and takes it up.
class TreeFile : public ::testing::Test {
 protected:
  void TearDown() override { rt::close_unit(60); }
  void Open(TreeBuilder& b) { OpenWords(b.Words()); }
  void OpenWords(const W& w) {
    dir_.write("tree", std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4));
    rt::OpenSpec s;
    s.name = dir_.file("tree");
    s.access = rt::Access::Direct;
    s.form = rt::Form::Unformatted;
    s.status = rt::Status::Old;
    s.recl = 512;
    ASSERT_EQ(rt::open_unit(60, s), 0);
    VIRTUAL_ARRAYS::INIVA(17000);
    VIRTUAL_ARRAYS::OLDVA(1, 60);
    tree_.TRRECO(1);
  }
  talvtest::TempDir dir_{"vormtree"};
  TreeStore tree_;
};

TEST(Packing, HandPackedNamesAndHashSlots) {
  // "ABC": A = 65 - 31 = 34, B = 35, C = 36: 34 + 35 * 64 + 36 * 4096 = 149730; hash 149730 mod 101
  // = 48 at I = 2: slot 48 + 4 = 52.
  EXPECT_EQ(CHAPAK("ABC"), (Words{1, 149730}));
  EXPECT_EQ(HashSlot(CHAPAK("ABC"), 101), 52);
  // "ABC  " + "   ": 149730 + 64^3 + 64^4 = 17189090, 1 + 64 + 4096 = 4161; h = 1, then 3 + 20 = 23.
  EXPECT_EQ(CHAPAK("ABC     "), (Words{2, 17189090, 4161}));
  EXPECT_EQ(HashSlot(CHAPAK("ABC     "), 101), 27);
  EXPECT_EQ(CHAPAK("A1      "), (Words{2, 17044642, 4161}));
  EXPECT_EQ(HashSlot(CHAPAK("A1      "), 101), 74);
  // The fixtures' packing agrees with the hand figures.
  EXPECT_EQ(vormtest::Pack("ABC     "), (W{2, 17189090, 4161}));
  EXPECT_EQ(UNPAK(Words{2, 17189090, 4161}, 10), "ABC       ");
  EXPECT_EQ(UNPAK(Words{1, 149730}, 8), "ABC     ");  // stops at the first 0 field
  EXPECT_EQ(UNPAK(CHAPAK("A\nB"), 3), "A\nB");
}

TEST_F(TreeFile, NewTreeWithOneSheetAndItsDataHasTheEditorsWords) {
  TreeBuilder b;
  const int sheet = b.Add(TreeBuilder::kRoot, 4);
  const int son = b.Add(sheet, 1);
  W data(117);
  for (int i = 0; i < 117; ++i) data[static_cast<std::size_t>(i)] = 1000 + i;
  b.Put(son, data);
  const W w = b.Words();
  // Root header, its link block at 109 (23 words), the sheet's header at 132, the sheet's link
  // block at 136, the son's header at 159, its data block at 163 (length 117, words to 280).
  EXPECT_EQ(W(w.begin() + 105, w.begin() + 109), (W{0, 0, 0, 109}));
  EXPECT_EQ(W(w.begin() + 109, w.begin() + 113), (W{0, 0, 1, 132}));
  EXPECT_EQ(w[109 + 13], 4);
  EXPECT_EQ(W(w.begin() + 132, w.begin() + 136), (W{0, 4, 0, 136}));
  EXPECT_EQ(W(w.begin() + 159, w.begin() + 163), (W{0, 1, 20, 163}));
  EXPECT_EQ(w[163], 117);
  EXPECT_EQ(w[1], 280);
  EXPECT_EQ(w[0], 3);  // 281 words: three records

  Open(b);
  tree_.TRSON1(4);
  ASSERT_EQ(tree_.IERR, 0);
  tree_.TRSON(1);
  ASSERT_EQ(tree_.IERR, 0);
  int type = 0;
  EXPECT_EQ(tree_.TRGET(117, &type), data);
  EXPECT_EQ(type, 20);
  EXPECT_EQ(tree_.TRGET(10).size(), 10u);
  EXPECT_EQ(tree_.IERR, 3);
  tree_.TRSON(-1);  // a data node has no sons; the position stays
  EXPECT_EQ(tree_.IERR, 3);
  EXPECT_EQ(tree_.TRHERE(), 1);
  tree_.TRUP();
  EXPECT_EQ(tree_.TRHERE(), 4);
}

TEST_F(TreeFile, ElevenSonsStartASecondLinkBlockAndTheBrothersRunBack) {
  TreeBuilder b;
  const int sheet = b.Add(TreeBuilder::kRoot, 7);
  for (int c = 1; c <= 11; ++c) b.Add(sheet, c);
  b.Add(sheet - 0, 0);  // code 0 as the twelfth
  b.Node({8});          // an empty sheet
  Open(b);
  tree_.TRSON1(7);
  tree_.TRSON(-1);
  EXPECT_EQ(tree_.TRHERE(), 0);
  std::vector<int> codes;
  for (tree_.TRBRO(); tree_.IERR == 0; tree_.TRBRO()) codes.push_back(tree_.TRHERE());
  EXPECT_EQ(codes, (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  tree_.TRSON1(7);
  tree_.TRSON(3);
  EXPECT_EQ(tree_.IERR, 0);
  EXPECT_EQ(tree_.TRHERE(), 3);
  tree_.TRSON1(7);
  tree_.TRSON(99);
  EXPECT_EQ(tree_.IERR, 1);
  EXPECT_EQ(tree_.TRHERE(), 7);
  tree_.TRSON1(8);
  tree_.TRSON(-1);
  EXPECT_EQ(tree_.IERR, 2);  // an empty node
}

TEST_F(TreeFile, NamesAreFoundByTheirPackedWords) {
  TreeBuilder b;
  const int abc3 = b.Name("ABC");
  const int abc8 = b.Name("ABC     ");
  const int a1 = b.Name("A1      ");
  Open(b);
  EXPECT_NE(abc3, abc8);
  EXPECT_EQ(tree_.MAKCOD("ABC"), abc3);
  EXPECT_EQ(tree_.MAKCOD("ABC     "), abc8);
  EXPECT_EQ(tree_.MAKCOD("A1      "), a1);
  EXPECT_EQ(tree_.MAKCOD("A2      "), 0);
  EXPECT_EQ(tree_.GETNAM(a1).substr(0, 10), "A1        ");
  EXPECT_EQ(tree_.GETNAM(0), std::string(80, ' '));
}

// A structure that breaks the store: a clear BadDatabase, never an overrun or an endless walk.
TEST_F(TreeFile, BrokenStructuresAreRefused) {
  struct Case {
    const char* what;
    std::function<void(TreeBuilder&, W&)> spoil;
    std::function<void(TreeStore&)> walk;
  };
  const std::vector<Case> cases = {
      {"link chain loops",
       [](TreeBuilder&, W& w) {
         // Sheet 1 has 11 sons: blocks 109 (root) ...; make the older block of sheet 1 point
         // back at the newer one.
         const int sheet = w[109 + 3];
         const int newest = w[sheet + 3];
         const int older = w[newest];
         w[older] = newest;
       },
       [](TreeStore& t) {
         t.TRSON1(1);
         t.TRSON(999);
       }},
      {"address beyond the top",
       [](TreeBuilder&, W& w) {
         const int sheet = w[109 + 3];
         const int newest = w[sheet + 3];
         w[newest + 3] = 5000;
       },
       [](TreeStore& t) { t.TRSON1(1); t.TRSON(11); }},
      {"brother chain loops",
       [](TreeBuilder&, W& w) {
         const int sheet = w[109 + 3];
         const int newest = w[sheet + 3];
         const int son = w[newest + 3];  // the eleventh son
         w[son] = son;
       },
       [](TreeStore& t) {
         t.TRSON1(1);
         t.TRSON(-1);
         for (int i = 0; i < 100000 && t.IERR == 0; ++i) t.TRBRO();
       }},
      {"link count beyond 10",
       [](TreeBuilder&, W& w) { w[109 + 2] = 11; },
       [](TreeStore& t) { t.TRSON1(1); }},
      {"name beyond 8 words",
       [](TreeBuilder& b, W& w) { w[b.Name("X") - 0] = 9; },
       [](TreeStore& t) { t.MAKCOD("X"); }},
      {"top beyond the file", [](TreeBuilder&, W& w) { w[1] = 100000; }, [](TreeStore&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TreeBuilder b;
    const int sheet = b.Add(TreeBuilder::kRoot, 1);
    for (int k = 1; k <= 11; ++k) b.Add(sheet, k);
    b.Name("X");
    W w = b.Words();
    c.spoil(b, w);
    EXPECT_THROW(
        {
          OpenWords(w);
          c.walk(tree_);
        },
        BadDatabase);
    rt::close_unit(60);
  }
}

TEST_F(TreeFile, DepthBeyondFiftyIsRefused) {
  TreeBuilder b;
  int n = TreeBuilder::kRoot;
  for (int d = 1; d <= 51; ++d) n = b.Add(n, 1);
  Open(b);
  tree_.TRTOP();
  for (int d = 1; d <= 50; ++d) {
    tree_.TRSON(1);
    ASSERT_EQ(tree_.IERR, 0);
  }
  EXPECT_THROW(tree_.TRSON(1), BadDatabase);
}

}  // namespace
