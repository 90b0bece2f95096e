#include "statics/sv1layout.hpp"

#include <gtest/gtest.h>

using namespace sv1;

// Record sizes are fixed by the file: every reader relies on them.
TEST(Sv1Records, WordCounts) {
  EXPECT_EQ(to_words(MainT{}).size(), 131u);
  EXPECT_EQ(to_words(BrandsT{}).size(), 20u);
  EXPECT_EQ(to_words(BranchEtc{}).size(), 18u);
  EXPECT_EQ(to_words(ElementHead{}).size(), 47u);
  EXPECT_EQ(to_words(TeeRecord{}).size(), 13u);
  EXPECT_EQ(to_words(InconT{}).size(), 11u);
}

TEST(Sv1Records, MainTOffsets) {
  MainT m;
  m.ncalc = "CALC";
  m.istat = 2;
  m.iscm = pack_iscm(13);
  m.fmu = 0.3f;
  m.vertical = 7;
  m.ncodet = 66;
  auto w = to_words(m);
  EXPECT_EQ(w[104], 2);
  EXPECT_EQ(w[115] & 0xFFFF, 13);
  EXPECT_EQ(w[115] >> 16, 6084);
  EXPECT_FLOAT_EQ(word_real(w[127]), 0.3f);
  EXPECT_EQ(w[129], 66);
  EXPECT_EQ(w[130], 7);
  // The two words set after the block is written: ncomb and isec.
  m.ncomb = 5;
  m.isec = 1;
  w = to_words(m);
  EXPECT_EQ(w[kMainNcombWord], 5);
  EXPECT_EQ(w[kMainIsecWord], 1);
  // "CALC" then blanks, four characters per word in reading order.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.data()), 16), "CALC            ");
}

TEST(Sv1Records, ElementHeadOffsets) {
  ElementHead e;
  e.ippty = 2;
  e.g = {1.5, 0, 0};
  e.flen = 12.5f;
  e.kin = 11;
  e.sifin.io = 2.0f;
  e.siffl.ias = 3.0f;
  e.dumrd[4] = 9.0f;
  auto w = to_words(e);
  EXPECT_EQ(w[2], 2);
  double g1;
  std::memcpy(&g1, &w[3], 8);   // double, low half first
  EXPECT_EQ(g1, 1.5);
  EXPECT_FLOAT_EQ(word_real(w[18]), 12.5f);
  EXPECT_EQ(w[20], 11);
  EXPECT_FLOAT_EQ(word_real(w[22]), 2.0f);
  EXPECT_FLOAT_EQ(word_real(w[37]), 3.0f);
  EXPECT_FLOAT_EQ(word_real(w[46]), 9.0f);
  e.ff = {4.0f, 5.0f};
  w = to_words(e);
  EXPECT_FLOAT_EQ(word_real(w[kHeadFlexFactorsWord]), 4.0f);
  EXPECT_FLOAT_EQ(word_real(w[kHeadFlexFactorsWord + 1]), 5.0f);
  ElementHead back;
  from_words(w, back, "element");
  EXPECT_EQ(back.kin, 11);
  EXPECT_FLOAT_EQ(back.siffl.ias, 3.0f);
}

// The head is stored and loaded in two runs (the integers, then g on): every item, each with a
// value of its own, lands in its file word, and the item-by-item reader and the whole-head load
// give back the same items.
TEST(Sv1Records, ElementHeadRunsHoldEveryItemInFileOrder) {
  ElementHead e;
  e.is = 1; e.ipp = 2; e.ippty = 3;
  e.g = {4.25, -5.5, 6.75};
  // The 38 four-byte items after g in file order, as the file's words 9 to 46.
  std::array<i32, 38> tail{};
  for (int k = 0; k < 38; ++k) tail[static_cast<std::size_t>(k)] = real_word(7.0f + static_cast<float>(k));
  tail[11] = 18;   // kin
  tail[12] = 19;   // kfin
  float* f[] = {&e.a[0], &e.a[1], &e.a[2], &e.at[0], &e.at[1], &e.at[2], &e.odp, &e.thikp, &e.thikr, &e.flen, &e.bendr};
  for (int k = 0; k < 11; ++k) *f[k] = word_real(tail[static_cast<std::size_t>(k)]);
  e.kin = 18; e.kfin = 19;
  Sifs* s[] = {&e.sifin, &e.siffl};
  for (int j = 0; j < 2; ++j) {
    float* v[] = {&s[j]->io, &s[j]->ii, &s[j]->it, &s[j]->ia, &s[j]->iis, &s[j]->ios, &s[j]->its, &s[j]->ias};
    for (int k = 0; k < 8; ++k) *v[k] = word_real(tail[static_cast<std::size_t>(13 + 8 * j + k)]);
  }
  for (int k = 0; k < 2; ++k) e.swi[static_cast<std::size_t>(k)] = word_real(tail[static_cast<std::size_t>(29 + k)]);
  for (int k = 0; k < 2; ++k) e.ff[static_cast<std::size_t>(k)] = word_real(tail[static_cast<std::size_t>(31 + k)]);
  for (int k = 0; k < 5; ++k) e.dumrd[static_cast<std::size_t>(k)] = word_real(tail[static_cast<std::size_t>(33 + k)]);

  std::array<i32, kElementHeadWords> want{};
  want[0] = 1; want[1] = 2; want[2] = 3;
  std::memcpy(&want[3], e.g.data(), 24);
  std::memcpy(&want[9], tail.data(), sizeof tail);

  std::array<i32, kElementHeadWords> w{};
  ASSERT_EQ(to_words(e, w), want.size());
  EXPECT_EQ(w, want);
  EXPECT_EQ(to_words(e), std::vector<i32>(want.begin(), want.end()));

  ElementHead by_item, whole;
  from_words(want.data(), want.size(), by_item, "element");
  fields::decode_fixed(reinterpret_cast<const char*>(want.data()), 4 * want.size(), whole, "element");
  for (const ElementHead* back : {&by_item, &whole}) {
    std::array<i32, kElementHeadWords> again{};
    to_words(*back, again);
    EXPECT_EQ(again, want);
    EXPECT_EQ(back->kfin, 19);
    EXPECT_EQ(back->g[2], 6.75);
    EXPECT_EQ(back->siffl.ias, 7.0f + 28);
    EXPECT_EQ(back->dumrd[4], 7.0f + 37);
  }
}

// Hand-computed directory: chain of three labels (2, 3 and 1 ends) gives ipos = 23;
// N = 3 load vectors, B = 2 branches, Q = 1, A = 1, no D, W or tees.
TEST(Sv1Layout, SmallJobByHand) {
  const i32 ipos = kChainFirst + chain_item_words(2) + chain_item_words(3) + chain_item_words(1);
  ASSERT_EQ(ipos, 23);
  Counts c;
  c.N = 3; c.B = 2; c.Q = 1; c.A = 1;
  Layout L = compute_layout(ipos, c);
  const i32 expect[15] = {23, 154, 160, 160, 160, 164, 204, 336, 350, 352, 355, 358, 376, 394, 394};
  for (int k = 0; k < 15; ++k) EXPECT_EQ(L.iadr1[k], expect[k]) << "group " << k;
  EXPECT_EQ(L.first_branch, 400);
  EXPECT_EQ(L.lengbr, 26 * 3 + 36);
  EXPECT_EQ(L.lengpp, 24 * 3 + 47);
  EXPECT_EQ(L.code_pair(66), L.iadr1[6] + 130);     // last two words of group 6
  EXPECT_EQ(L.code_pair(66) + 2, L.iadr1[7]);
  EXPECT_EQ(L.brands(2), 164 + 20);
  EXPECT_EQ(L.element(400, 2), 400 + 114 + 119);
  EXPECT_EQ(L.status_word(3), 338);
  EXPECT_EQ(L.incon(), 339);
  EXPECT_EQ(L.constraint_load(1, 2), 358 + 6);
  EXPECT_EQ(L.anchor_load(1, 3), 376 + 12);
  // Entries of groups 9 and 10 (3 words: branch, then the label) and the labels of group 14.
  EXPECT_EQ(L.constraint_entry(1), 352);
  EXPECT_EQ(L.anchor_entry(1), 355);
  EXPECT_EQ(L.anchor_entry(2), 358);
  EXPECT_EQ(L.force_label(3), 394 + 4);
  // Young's modulus ratios of a branch record at 400: after the 18-word head and 2 N words.
  EXPECT_EQ(L.loadcase_item(400, kItemYm), 400 + 18 + 6);
  EXPECT_EQ(L.loadcase_item(400, kItemSwf), 400 + 18 + 9);
  EXPECT_EQ(L.leng2[1], 14 * 3 + 18);
  EXPECT_EQ(L.iadr2[2], 14 * 3 + 36);
  EXPECT_EQ(L.iadr2[5], 12 * 3 + 47);
  // Load-case member 6 (cp, three words per vector) of vector 2.
  EXPECT_EQ(L.loadcase_offset(6, 3, 2), 18 + 18 + 3);
}

TEST(Sv1Layout, EmptyGroupsShareAddresses) {
  Counts c;
  c.N = 2; c.B = 1;   // no D, W, Q, A, T
  Layout L = compute_layout(10, c);
  EXPECT_EQ(L.leng1[2], 0);
  EXPECT_EQ(L.iadr1[4], L.iadr1[1] + 4);
  EXPECT_EQ(L.iadr1[10], L.iadr1[9]);
  EXPECT_EQ(L.iadr1[12], L.iadr1[11]);
  EXPECT_EQ(L.iadr1[14], L.iadr1[13]);
}

TEST(Sv1Layout, DirectionGroupLength) {
  Counts c;
  c.N = 1; c.B = 1; c.D = 2; c.W = 3;
  Layout L = compute_layout(2, c);
  EXPECT_EQ(L.leng1[2], 3 * 2 + 6 * 3);
  EXPECT_EQ(L.lengpp, 24 + 24 + 47);
}

TEST(Sv1Layout, CountsBeyondTheWordRangeAreRefused) {
  Counts c;
  c.N = 496; c.B = 200000000;
  EXPECT_THROW(compute_layout(2, c), LayoutError);
  // Two large counts whose product with 6 passes the 64-bit range (a damaged results file), and a
  // negative count: refused, never multiplied out.
  Counts big;
  big.N = 2147483647; big.Q = 2147483647; big.A = 2147483647;
  EXPECT_THROW(compute_layout(2, big), LayoutError);
  Counts negative;
  negative.N = -3; negative.Q = -5;
  EXPECT_THROW(compute_layout(2, negative), LayoutError);
}

TEST(Sv1Layout, IscmWord) {
  EXPECT_EQ(iscm_code(pack_iscm(45)), 45);
  EXPECT_EQ(iscm_version(pack_iscm(45)), 6084);
  EXPECT_EQ(pack_iscm(1), 1 + 6084 * 65536);
}

// A code check's section: at the free address on a first run, over its own section on a rerun
// when that one still lies between the statics' records and the free address, refused when the
// free address lies before those records or past the file's end, or the section would pass the
// last word allowed.
TEST(Sv1Layout, SectionPlacement) {
  struct Case {
    const char* what;
    i32 stored, free_address;
    long long file_words, total;
    bool reuse;
    SectionPlace::Fault fault;
    i32 start, new_free;
  };
  // The statics' records end at word 500; sections may reach word 10000.
  const Case cases[] = {
      {"first run", 0, 2000, 2048, 300, true, SectionPlace::kNone, 2000, 2300},
      {"rerun in place", 1200, 2000, 2048, 300, true, SectionPlace::kNone, 1200, -1},
      {"rerun ending at the free address", 1700, 2000, 2048, 300, true, SectionPlace::kNone, 1700, -1},
      {"stored section too long for its place", 1800, 2000, 2048, 300, true, SectionPlace::kNone, 2000, 2300},
      {"stored address before the records' end", 499, 2000, 2048, 300, true, SectionPlace::kNone, 2000, 2300},
      {"stored address past the free address", 1000000, 2000, 2048, 300, true, SectionPlace::kNone, 2000, 2300},
      {"no reuse asked", 1200, 2000, 2048, 300, false, SectionPlace::kNone, 2000, 2300},
      {"free address at the records' end", 0, 500, 2048, 300, true, SectionPlace::kNone, 500, 800},
      {"free address before the records' end", 0, 499, 2048, 300, true, SectionPlace::kFreeBeforeRecords, 0, -1},
      {"negative free address", 0, -1, 2048, 300, true, SectionPlace::kFreeBeforeRecords, 0, -1},
      {"free address at the file's end", 0, 2048, 2048, 300, true, SectionPlace::kNone, 2048, 2348},
      {"free address past the file's end", 0, 2049, 2048, 300, true, SectionPlace::kFreePastEnd, 0, -1},
      {"free address of NaN's bits", 1200, 0x7fc00000, 2048, 300, true, SectionPlace::kFreePastEnd, 0, -1},
      {"section ending on the last word", 0, 9700, 9800, 300, true, SectionPlace::kNone, 9700, 10000},
      {"section passing the last word", 0, 9701, 9800, 300, true, SectionPlace::kBeyondRange, 0, -1},
      {"negative size", 0, 2000, 2048, -1, true, SectionPlace::kBeyondRange, 0, -1},
  };
  for (const Case& c : cases) {
    const SectionPlace p = place_section(c.stored, c.free_address, 500, c.file_words, c.total, c.reuse, 10000);
    EXPECT_EQ(p.fault, c.fault) << c.what;
    EXPECT_EQ(p.ok(), c.fault == SectionPlace::kNone) << c.what;
    if (p.ok()) {
      EXPECT_EQ(p.start, c.start) << c.what;
      EXPECT_EQ(p.new_free, c.new_free) << c.what;
      EXPECT_EQ(p.message("J.SV1"), "") << c.what;
    }
  }
  EXPECT_EQ(place_section(0, 5000, 500, 2048, 300, true).message("J.SV1"),
            "RESULTS FILE CORRUPT: FREE ADDRESS 5000 OF J.SV1 LIES PAST THE END OF THE FILE (2048 WORDS)");
  EXPECT_EQ(place_section(0, 20, 500, 2048, 300, true).message("J.SV1"),
            "RESULTS FILE CORRUPT: FREE ADDRESS 20 OF J.SV1 LIES BEFORE THE END OF ITS STATICS RECORDS (WORD 500)");
}

TEST(Sv1Layout, DesignCodePairWords) {
  Counts c;
  c.N = 2; c.B = 3;
  const Layout L = compute_layout(2, c);
  EXPECT_EQ(L.combination_word(1), L.iadr1[kCodeDir]);
  EXPECT_EQ(L.section_word(1), L.iadr1[kCodeDir] + 1);
  EXPECT_EQ(L.section_word(13), L.iadr1[kCodeDir] + 2 * 12 + 1);
}

// The load-case data of one case, each item where the branch record's offsets put it: 14 words
// a case, for N = 3 cases.
TEST(Sv1Layout, LoadCaseDataByItem) {
  Counts c;
  c.N = 3;
  const Layout L = compute_layout(2, c);
  std::vector<float> w(14 * 3);
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(i);
  // Word of item m (words per case `per`) of case k, from the start of the load-case data.
  const auto item = [&L](i32 m, i32 per, i32 k) { return static_cast<float>(L.loadcase_offset(m, per, k) - 18); };
  for (i32 k = 1; k <= 3; ++k) {
    const LoadCaseData d = loadcase_data(w.data(), 3, k);
    EXPECT_EQ(d.astrs, item(0, 1, k));
    EXPECT_EQ(d.p, item(1, 1, k));
    EXPECT_EQ(d.ym, item(2, 1, k));
    EXPECT_EQ(d.swf[0], item(3, 2, k));
    EXPECT_EQ(d.swf[1], item(3, 2, k) + 1);
    EXPECT_EQ(d.rel, item(5, 1, k));
    EXPECT_EQ(d.cp[2], item(6, 3, k) + 2);
    EXPECT_EQ(d.shrmod, item(9, 1, k));
    EXPECT_EQ(d.eratio, item(11, 1, k));
    EXPECT_EQ(d.allow3, item(13, 1, k));
  }
  // Case 2 by hand: astrs at word 1, swf at 3 N + 2 = 11 and 12, cp at 6 N + 3 = 21..23, allow3
  // at 13 N + 1 = 40.
  const LoadCaseData d = loadcase_data(w.data(), 3, 2);
  EXPECT_EQ(d.astrs, 1.0f);
  EXPECT_EQ(d.swf[0], 11.0f);
  EXPECT_EQ(d.swf[1], 12.0f);
  EXPECT_EQ(d.cp[0], 21.0f);
  EXPECT_EQ(d.allow3, 40.0f);
}

TEST(Sv1Layout, CodeCheckSectionParts) {
  // The combination block: count word, then 18 words per combination.
  EXPECT_EQ(combination_record(1000, 1), 1001);
  EXPECT_EQ(combination_record(1000, 3), 1037);
  // Two combinations with ranging, three branches, from word 5000.
  const CodeCheckSection s = code_check_section(2, true, 3, 5000);
  EXPECT_EQ(s.branch_entry(3), 5002);
  EXPECT_EQ(s.iadr3[1], 5003);
  EXPECT_EQ(s.leng3[1], 42 * 2 + 33);
  EXPECT_EQ(s.system_max_words() + CodeCheckSection::kSystemRangeWords, s.leng3[1]);
  EXPECT_EQ(s.branch_max_words() + CodeCheckSection::kBranchRangeWords, s.leng3[2]);
  EXPECT_EQ(s.lngst, 160 * 2 + 8 + 60);
  EXPECT_EQ(s.piece(7000, 2), 7000 + 36 * 2 + 30 + s.lngst);
  EXPECT_EQ(s.sif_slot(2), 2 + 160 * 2 + 3);
  EXPECT_EQ(to_words(SifSlot{}).size(), static_cast<std::size_t>(kSifSlotWords));
  EXPECT_EQ(s.total_words(3, 4), 3 + s.leng3[1] + 3LL * s.leng3[2] + 4LL * s.lngst);
}

// Neighbour sizes and the copy of a head into a working record read the items the record
// encodes: a head written item by item is read back the same.
TEST(Sv1Records, PieceSizesAndHeadCopy) {
  ElementHead h;
  h.is = 4; h.ipp = 7; h.ippty = 5;
  h.odp = 168.3f; h.thikp = 7.11f; h.thikr = 6.5f; h.bendr = 228.6f;
  h.kin = 19; h.kfin = 1; h.sifin.io = 2.1f; h.ff = {0.5f, 0.25f};
  const std::vector<i32> w = to_words(h);
  const PieceSizes s = piece_sizes(w.data());
  EXPECT_EQ(s.ippty, 5);
  EXPECT_EQ(s.odp, 168.3f);
  EXPECT_EQ(s.thikp, 7.11f);
  EXPECT_EQ(s.thikr, 6.5f);
  EXPECT_EQ(word_real(w[static_cast<std::size_t>(reduced_wall_word(0))]), 6.5f);
  struct Work {
    i32 is = 0, ipp = 0, ippty = 0;
    std::array<double, 3> g{};
    std::array<float, 3> a{}, at{};
    float odp = 0, thikp = 0, thikr = 0, flen = 0, r = 0;
    std::array<i32, 2> k{};
    Sifs sif1, sif2;
    std::array<float, 2> sw{}, ff{};
  } e;
  copy_head(h, e);
  EXPECT_EQ(e.is, 4);
  EXPECT_EQ(e.ipp, 7);
  EXPECT_EQ(e.r, 228.6f);
  EXPECT_EQ(e.k[0], 19);
  EXPECT_EQ(e.sif1.io, 2.1f);
  EXPECT_EQ(e.ff[1], 0.25f);
}

// The directory of files of earlier versions, with the job of SmallJobByHand (N = 3, ipos 23).
TEST(Sv1Layout, EarlierVersions) {
  Counts c;
  c.N = 3; c.B = 2; c.Q = 1; c.A = 1;
  const Layout now = compute_layout(23, c);
  struct Case { i32 version; bool bs7159; i32 status_words, free, leng2_1, iadr2_2, lengbr; };
  const Case cases[] = {
      {6084, false, 3 + 11, 350, 14 * 3 + 18, 14 * 3 + 36, 26 * 3 + 36},  // as written now
      {608, false, 3 + 11, 350, 14 * 3 + 18, 14 * 3 + 36, 26 * 3 + 36},
      // 607: group 7 without the 11 words of the tee-mark record; later groups move up.
      {607, false, 3, 339, 14 * 3 + 18, 14 * 3 + 36, 26 * 3 + 36},
      // 603: the short load-case part, 9 N + 18 words (11 N + 18 in BS 7159): head 18, part, 12 N.
      {603, false, 3, 339, 9 * 3 + 18, 18 + 45, 18 + 45 + 36},
      {603, true, 3, 339, 11 * 3 + 18, 18 + 51, 18 + 51 + 36},
  };
  for (const Case& k : cases) {
    Layout L = now;
    adapt_to_version(L, k.version, k.bs7159);
    EXPECT_EQ(L.leng1[kStatus], k.status_words) << k.version;
    EXPECT_EQ(L.free_word(), k.free) << k.version;
    EXPECT_EQ(L.iadr1[kForceLabels], k.free + 2 + 3 + 3 + 18 + 18) << k.version;
    EXPECT_EQ(L.iadr1[kStatus], now.iadr1[kStatus]) << k.version;
    EXPECT_EQ(L.leng2[1], k.leng2_1) << k.version;
    EXPECT_EQ(L.iadr2[2], k.iadr2_2) << k.version;
    EXPECT_EQ(L.lengbr, k.lengbr) << k.version;
    EXPECT_EQ(L.lengpp, now.lengpp) << k.version;
  }
  // Load-vector names: two words each from group 1.
  EXPECT_EQ(now.case_name(1), 154);
  EXPECT_EQ(now.case_name(3), 158);
}

// The ASME III combination block, by hand: 2 Class 1 records and 1 extra one at 100, 3 Class 2/3
// records.
TEST(Sv1Layout, Asme3BlockRecords) {
  Asme3Block b;
  b.start = 100;
  b.nasm3c = 2; b.nextr = 1; b.nclas2 = 3;
  EXPECT_EQ(b.class1(1), 104);
  EXPECT_EQ(b.class1(3), 104 + 44);
  EXPECT_EQ(b.class1(2) + Asme3Block::kClass1LevelWord, 127);
  EXPECT_EQ(b.class1_pair(2, 1), 104 + 22 + 2);
  EXPECT_EQ(b.class1_pair(2, 10), 104 + 22 + 20);  // the last pair ends the record
  EXPECT_EQ(b.summary(), 104 + 66);
  EXPECT_EQ(b.class2(), 176);
  EXPECT_EQ(b.class2(3), 176 + 12);
  // Without Class 1 records there is no summary record.
  b.nasm3c = b.nextr = 0;
  EXPECT_EQ(b.class2(2), 110);
  // Counts of a damaged file: the sum stays in 64 bits.
  b.nasm3c = b.nextr = 0x7fffffff;
  EXPECT_EQ(b.summary(), 104 + 22 * (2LL * 0x7fffffff));
  EXPECT_GT(b.class2(), b.summary());
}

TEST(Sv1Records, BranchEntryCoordinateWords) {
  BrandsT e;
  e.g1 = {1.5, 2.5, 3.5};
  e.g2 = {-4, -5, -6};
  const std::vector<i32> w = to_words(e);
  ASSERT_EQ(w.size(), static_cast<std::size_t>(kBrandsWords));
  double g1z, g2x;
  std::memcpy(&g1z, &w[BrandsT::kG1Word + 4], 8);
  std::memcpy(&g2x, &w[BrandsT::kG2Word], 8);
  EXPECT_EQ(g1z, 3.5);
  EXPECT_EQ(g2x, -4);
  EXPECT_EQ(head_word(offsetof(ElementHead, g)), 3);
  EXPECT_EQ(head_word(offsetof(ElementHead, a)), 9);
  EXPECT_EQ(head_word(offsetof(ElementHead, bendr)), 19);
  EXPECT_EQ(head_word(offsetof(ElementHead, odp)), kHeadOdWord);
}

// The slots of the ASME III section's end parts, word by word as the checks wrote them before the
// records moved here: each item set to its own word number is found at that word.
TEST(Sv1Records, Asme3SlotWords) {
  auto real_at = [](const std::vector<i32>& w, int k) { return word_real(w[static_cast<std::size_t>(k)]); };
  Asme3Eq9Slot e{0, 1, 2, 3, 4, 5, 6};
  std::vector<i32> w = to_words(e);
  ASSERT_EQ(w.size(), 7u);
  // pl, pb, s at 0..2; the run and branch moments at 3, 4; the bend position at 5; the ratio at 6.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(real_at(w, k), k) << k;
  EXPECT_EQ(offsetof(Asme3Eq9Slot, theta), 4u * 5);

  Asme3RangeSlot r{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  w = to_words(r);
  ASSERT_EQ(w.size(), 14u);
  for (int k = 0; k < 14; ++k) EXPECT_EQ(real_at(w, k), k) << k;
  // The reader's picks: sn, sp, salt at 0; mr, mb at 3; the bend position at 6; se, sq, ratchet,
  // ke at 7.
  EXPECT_EQ(offsetof(Asme3RangeSlot, mr), 4u * 3);
  EXPECT_EQ(offsetof(Asme3RangeSlot, theta), 4u * 6);
  EXPECT_EQ(offsetof(Asme3RangeSlot, se), 4u * 7);
  EXPECT_EQ(offsetof(Asme3RangeSlot, ke), 4u * 10);

  // The Class 2/3 slot: the moment of kind k at word k, its stress at k + 3 (the combined stress
  // at 6), its ratio at k + 7 (the combined ratio at 10), the unused word 11, the angle at 12.
  Asme3Class2Slot c{{0, 1, 2}, {3, 4, 5}, 6, {7, 8, 9}, 10, 11, 12};
  w = to_words(c);
  ASSERT_EQ(w.size(), 13u);
  for (int k = 0; k < 13; ++k) EXPECT_EQ(real_at(w, k), k) << k;
  for (i32 k = kClass2Sustained; k <= kClass2Combined; ++k) {
    EXPECT_EQ(c.stress(k), k + 3) << k;
    EXPECT_EQ(c.ratio_of(k), k + 7) << k;
    if (k != kClass2Combined) {
      EXPECT_EQ(c.m.of(k), k) << k;
    }
  }
  EXPECT_EQ(Asme3Class2Slot{}.padd, -999.0f);

  // The Class 2/3 ranging, 17 words: the thermal pair at 0..3, moment, stress, ratio at 4..6, the
  // position at 7; the second range's pair at 8..11, sustained case and combination at 12, 13,
  // stress and ratio at 14, 15, the position at 16.
  Asme3Class2Ranging g{{0, 1, 2, 3}, {4, 5, 6}, 7, {8, 9, 10, 11}, {12, 13, 14, 15}, 16};
  w = to_words(g);
  ASSERT_EQ(w.size(), 17u);
  for (int k : {0, 1, 2, 3, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(w[static_cast<std::size_t>(k)], k) << k;
  for (int k : {4, 5, 6, 7, 14, 15, 16}) EXPECT_EQ(real_at(w, k), k) << k;
  EXPECT_EQ(Asme3Section::kSecondRangeWord, 8);

  // The BS 806 occasional end: moments by type at 0..2; stresses pr, sigma of the sustained case at
  // 0, 1, of the occasional cases at 2, 3, of both at 4.
  w = to_words(Bs806OccasionalMoments{{0, 1, 2}});
  ASSERT_EQ(w.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(real_at(w, k), k) << k;
  w = to_words(Bs806OccasionalStresses{0, 1, 2, 3, 4});
  ASSERT_EQ(w.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(real_at(w, k), k) << k;
}

// The load kinds of a Class 1 record's pairs and the pairs' words.
TEST(Sv1Layout, Asme3LoadKinds) {
  using B = Asme3Block;
  const i32 kinds[] = {B::kNullLoad, B::kWeightLoad, B::kMechanicalLoad, B::kThermalLoad, B::kDynamicN, B::kDynamicR};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(kinds[k], 2 + k);
  EXPECT_EQ(B::class1_pair_word(1), 2);
  EXPECT_EQ(B::class1_pair_word(10), 20);
}
