#include <gtest/gtest.h>

#include "item_store.hpp"

namespace {

using tlinht::ItemStore;

std::vector<int> numbers(const ItemStore& s, int code) {
  std::vector<int> v;
  for (int p = s.IHEAD[code]; p != 0; p = s.geti(p)) v.push_back(s.geti(p + 1));
  return v;
}

TEST(ItemStore, InsertKeepsAscendingOrderAndRefusesDuplicates) {
  ItemStore s;
  int ierr = -9;
  for (int n : {5, 2, 9}) {
    s.INSERT(4, n, ierr);
    EXPECT_EQ(ierr, 0);
  }
  EXPECT_EQ(s.IPTR, 6);
  s.INSERT(4, 2, ierr);
  EXPECT_EQ(ierr, 3);     // the item numbered 2 was the second inserted, at address 3
  EXPECT_EQ(s.IPTR, 6);   // its two words were given back
  EXPECT_EQ(numbers(s, 4), (std::vector<int>{2, 5, 9}));
  EXPECT_TRUE(numbers(s, 5).empty());
}

TEST(ItemStore, SearchByIntegerAndRealWord) {
  ItemStore s;
  ASSERT_TRUE(s.ADD(6, 3, {ItemStore::word(2.5f)}));
  ASSERT_TRUE(s.ADD(6, 1, {ItemStore::word(7.0f)}));
  int ip = s.IHEAD[6];
  s.ISRCH(ip, 2, 3);
  ASSERT_NE(ip, 0);
  EXPECT_EQ(s.getr(ip + 2), 2.5f);
  ip = s.IHEAD[6];
  s.RSRCH(ip, 3, 7.0f);
  ASSERT_NE(ip, 0);
  EXPECT_EQ(s.geti(ip + 1), 1);
  ip = s.IHEAD[6];
  s.ISRCH(ip, 2, 4);
  EXPECT_EQ(ip, 0);
}

TEST(ItemStore, SearchOfEmptyListFindsNothing) {
  ItemStore s;
  int ip = s.IHEAD[7];
  s.ISRCH(ip, 2, 0);  // a word 0 would match a zeroed store: the walk must not start at all
  EXPECT_EQ(ip, 0);
}

TEST(ItemStore, FullStoreTakesNothing) {
  ItemStore s;
  std::vector<std::uint32_t> words(ItemStore::kWords - 2 - 3, 0);
  ASSERT_TRUE(s.ADD(4, 1, words));
  EXPECT_EQ(s.free_words(), 3);
  EXPECT_FALSE(s.ADD(4, 2, {1, 2}));  // needs 4 words
  EXPECT_EQ(s.free_words(), 3);
  EXPECT_EQ(numbers(s, 4), (std::vector<int>{1}));
  ASSERT_TRUE(s.ADD(4, 2, {1}));
  int ierr = 0;
  s.INSERT(4, 3, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(s.IPTR, ItemStore::kWords);
  EXPECT_THROW(s.PUTI(ItemStore::kWords + 1, 0), std::out_of_range);
}

}  // namespace
