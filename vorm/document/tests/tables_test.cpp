#include <gtest/gtest.h>

#include "doc_fixture.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/varying_data.hpp"

using namespace vormdoc;
using vormtest::NewDoc;

TEST(DesignCodes, Tags) {
  EXPECT_EQ(FindDesignCode("31.1"), 1);
  EXPECT_EQ(FindDesignCode("ASM3"), 4);
  EXPECT_EQ(FindDesignCode("13480"), 9);
  EXPECT_EQ(FindDesignCode("31.1 "), 0);
  EXPECT_EQ(FindDesignCode("asm3"), 0);
  EXPECT_EQ(FindDesignCode(""), 0);
  EXPECT_EQ(CDesignCode(0).GetTag(), "");
  EXPECT_EQ(CDesignCode(5).GetTag(), "BS806");
  EXPECT_THROW(CDesignCode(10).GetTag(), std::out_of_range);
}

TEST(DesignCodes, Editions) {
  EXPECT_EQ(CDesignCode(1).GetEditionYearText(29), "1980");
  EXPECT_EQ(CDesignCode(1).GetEditionYearText(14), "");
  EXPECT_EQ(CDesignCode(9).GetEditionYearText(29), "2002");
  const auto none = CDesignCode(0).GetEditions();
  ASSERT_EQ(none.size(), 30u);
  for (const auto& e : none) EXPECT_EQ(e, "");
  const auto b313 = CDesignCode(2).GetEditions();
  ASSERT_EQ(b313.size(), 30u);
  EXPECT_EQ(b313[14], "2018");
  EXPECT_EQ(b313[29], CDesignCode(1).GetEditions()[29]);
  EXPECT_EQ(CDesignCode(4).GetEditions()[16], "2006 Addenda to 2004");
  EXPECT_EQ(CDesignCode(4).GetEditions()[17], "1992 Addenda to 1992");
  EXPECT_EQ(FindEditionSlot(4, 1986), 23);
  EXPECT_EQ(FindEditionSlot(4, 2011), 14);
  EXPECT_EQ(FindEditionSlot(1, 2005), -1);
  EXPECT_EQ(FindEditionSlot(2, 2018), 14);
  EXPECT_EQ(GetEditionYear(1, 17), 2014);
  EXPECT_EQ(GetEditionYear(1, 3), 0);
}

TEST(DesignCodes, NamesAndValidation) {
  const auto names = ListDesignCodeNames();
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names.front(), "None");
  EXPECT_EQ(names[4], "ASME Section III");
  EXPECT_EQ(names.back(), "BS EN 13480");
  EXPECT_EQ(ValidDesignCode(9), 9);
  EXPECT_EQ(ValidDesignCode(10), 0);
  EXPECT_EQ(ValidDesignCode(-1), 0);
}

TEST(VaryingData, Items) {
  EXPECT_EQ(VaryingDataItems.size(), 26u);
  EXPECT_STREQ(VaryingDataItems[0].name, "Temperature (expansion)");
  EXPECT_STREQ(VaryingDataItems[25].name, "Cold pull");
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(VaryingDataItems[i].kind, VaryingKind::LoadcaseData);
  for (int i : {7, 13}) {
    EXPECT_EQ(VaryingDataItems[i].kind, VaryingKind::BranchData) << i;
    EXPECT_TRUE(VaryingDataItems[i].text) << i;
  }
  EXPECT_EQ(VaryingDataItems[14].kind, VaryingKind::BranchData);
  EXPECT_FALSE(VaryingDataItems[14].text);
  for (int i : {18, 19, 20}) EXPECT_TRUE(VaryingDataItems[i].text) << i;
  for (int i : {21, 22, 23}) {
    EXPECT_EQ(VaryingDataItems[i].kind, VaryingKind::PipeData) << i;
    EXPECT_FALSE(VaryingDataItems[i].text) << i;
  }
  EXPECT_EQ(VaryingDataItems[24].kind, VaryingKind::Other);
}

TEST(VaryingData, RegisteredMessageIsStable) {
  const unsigned a = RegisterWindowMessage(kVormCommandMessage);
  EXPECT_EQ(RegisterWindowMessage(kVormCommandMessage), a);
  EXPECT_NE(RegisterWindowMessage("another message"), a);
}

TEST(SupportTypes, NamesAndPrefixes) {
  struct Case {
    int type;
    const char *name, *prefix;
  };
  const Case cases[] = {
      {1, "Hanger", "Hanger "},          {4, "Line Stop", "LineStop "},
      {7, "Constant Effort", "Constant "}, {9, "Guided Support", "GuidedSpt "},
      {13, "No support", "UNKNOWN! "},   {14, "Double Guided Support", "DblGuidedSpt "},
      {15, "Translational Anchor", "TransAnchor "}, {0, "UNKNOWN!", "UNKNOWN! "},
      {16, "UNKNOWN!", "UNKNOWN! "},     {-3, "UNKNOWN!", "UNKNOWN! "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TDoc::SupportTypeName(c.type), c.name) << c.type;
    EXPECT_EQ(TDoc::SupportTypePrefix(c.type), c.prefix) << c.type;
  }
}

namespace {
TDoc WithLoadcaseKeys(std::initializer_list<int> keys) {
  TDoc doc = NewDoc();
  int n = 0;
  for (int k : keys) doc.Loadcases().Add(CLoadcase("L" + std::to_string(n++), 1, k, 0));
  return doc;
}
}  // namespace

TEST(Loadcases, OrderByKey) {
  int order[100] = {};
  WithLoadcaseKeys({3, 1, 2}).GetLoadcaseOrder(order);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 2);
  EXPECT_EQ(order[2], 0);

  TDoc gap = WithLoadcaseKeys({2, 7, 1});
  gap.Loadcases().Remove(1);
  int o2[100];
  std::fill(std::begin(o2), std::end(o2), 42);
  gap.GetLoadcaseOrder(o2);
  EXPECT_EQ(o2[0], 2);
  EXPECT_EQ(o2[1], 0);
  EXPECT_EQ(o2[2], 42);  // the removed slot's entry as the caller had it

  int o3[100] = {};
  WithLoadcaseKeys({5, 5, 1}).GetLoadcaseOrder(o3);
  EXPECT_EQ(o3[0], 2);
  EXPECT_EQ(o3[1], 0);  // equal keys keep slot order
  EXPECT_EQ(o3[2], 1);

  int o4[100];
  std::fill(std::begin(o4), std::end(o4), 7);
  NewDoc().GetLoadcaseOrder(o4);
  EXPECT_EQ(o4[0], 7);
}

TEST(Loadcases, NamesAndRecords) {
  TDoc doc = WithLoadcaseKeys({1, 2, 3});
  doc.Loadcases().Remove(1);
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(doc.GetLoadcaseNames(names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"L0", "L2"}));
  std::vector<CLoadcase> list(5);
  EXPECT_EQ(doc.GetLoadcases(list), 2);
  EXPECT_EQ(list[1].order, 3);
  TDoc none = NewDoc();
  EXPECT_EQ(none.GetLoadcaseNames(names), 0);
  EXPECT_TRUE(names.empty());
  none.SortLoadcases();
  EXPECT_TRUE(none.IsModified());
  doc.SetModified(false);
  const auto before = doc.EncodeJobFile();
  doc.SortLoadcases();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.EncodeJobFile(), before);  // the slots and their contents stay
}

namespace {
// A document whose code data block starts with the bytes 1, 2, 3, ...
TDoc WithCode(int code, int edition) {
  TDoc doc = NewDoc();
  std::vector<unsigned char> data(200);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i + 1);
  doc.SetCodeData(code, edition, data.data(), data.size(), false);
  return doc;
}
}  // namespace

TEST(CodeData, UsesDesignCodeTable) {
  struct Case {
    int job_code, job_edition, asked, asked_edition;
    bool uses;
  };
  const Case cases[] = {
      {2, 14, 1, 5, true},   {2, 14, 7, 0, true},   {2, 14, 2, 0, true},  {2, 14, 3, 0, false},
      {2, 14, 4, 0, false},  {2, 14, 9, 0, false},  {2, 14, 1, 29, false},
      {1, 29, 1, 29, true},  {1, 29, 1, 5, false},  {1, 29, 7, 0, false},
      {1, 20, 1, 5, true},   {1, 20, 1, 29, false},
      {7, 29, 1, 3, true},   {7, 29, 7, 29, true},  {7, 29, 2, 0, false},
      {3, 29, 2, 0, true},   {3, 29, 3, 29, true},  {9, 28, 9, 0, true},  {4, 14, 4, 0, true},
      {0, -1, 0, 0, true},   {0, -1, 1, 5, false},  {0, -1, 5, 0, false},
  };
  for (const Case& c : cases) {
    TDoc doc = WithCode(c.job_code, c.job_edition);
    EXPECT_EQ(doc.UsesDesignCode(c.asked, c.asked_edition), c.uses)
        << "job " << c.job_code << "/" << c.job_edition << " asked " << c.asked << "/" << c.asked_edition;
  }
}

TEST(CodeData, GetCopiesOrZeroFillsExactlyTheSize) {
  TDoc b313 = WithCode(2, 14);
  std::vector<unsigned char> rec(150, 0xEE);
  b313.GetCodeData(3, 29, rec.data(), 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(rec[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(rec[100], 0xEE);  // the size is honoured
  b313.GetCodeData(2, 14, rec.data(), 100);
  EXPECT_EQ(rec[0], 1);
  EXPECT_EQ(rec[99], 100);
  EXPECT_EQ(rec[100], 0xEE);
  TDoc b314 = WithCode(3, 29);
  b314.GetCodeData(2, 0, rec.data(), 10);
  EXPECT_EQ(rec[9], 10);
  // A record larger than the block gets the block and zeros.
  std::vector<unsigned char> big(kCodeDataSize + 8, 0xEE);
  b313.GetCodeData(2, 0, big.data(), big.size());
  EXPECT_EQ(big[0], 1);
  EXPECT_EQ(big[kCodeDataSize + 7], 0);
}

TEST(CodeData, SetStoresCodeEditionAndConfirmation) {
  TDoc doc = NewDoc();
  TLoadcaseCombinations comb;
  comb.count = 1;
  comb.entries[0].sustained = "SUS";
  const auto bytes = EncodeRecord(comb);
  doc.SetCodeData(2, 14, bytes.data(), bytes.size(), false);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.IsCodeDataConfirmed());
  doc.SetCodeData(2, 14, bytes.data(), bytes.size(), true);
  EXPECT_TRUE(doc.IsCodeDataConfirmed());
  EXPECT_EQ(doc.GetDesignCode(), 2);
  EXPECT_EQ(doc.GetEdition(), 14);
  std::vector<char> back(TLoadcaseCombinations::kSize);
  doc.GetCodeData(2, 14, back.data(), back.size());
  EXPECT_EQ(DecodeRecord<TLoadcaseCombinations>(back).entries[0].sustained.view(), "SUS");
  EXPECT_EQ(doc.CodeData()[TLoadcaseCombinations::kSize], 0);  // the rest keeps its bytes
}

TEST(Nozzles, CountInUse) {
  TDoc doc = NewDoc();
  doc.AddNozzle(TNozzle{});
  doc.AddNozzle(TNozzle{});
  doc.AddNozzle(TNozzle{});
  doc.Nozzles().Remove(1);
  EXPECT_EQ(doc.CountNozzles(), 2);
}
