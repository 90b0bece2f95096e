// Opening a job: the parameter block, design code and units, the address directory, and the
// checks that every count and address of the file fits inside it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "rt/system.hpp"
#include "state.hpp"
#include "statics/sv1layout.hpp"

namespace results {

namespace detail {

void JobState::ShowMessage(const Message& m) const {
  if (sink) {
    sink(m);
    return;
  }
  std::cerr << m.caption << ": " << m.text << std::endl;
}

void JobState::ReportOutOfRange(const std::string& name) const {
  ShowMessage({"out_of_range in " + name, "Result_static error", MessageIcon::None});
}

void JobState::GetVA(i32 address, void* destination, int count, int file) {
  cache.ReadResultWords(address, destination, count, file);
}

void JobState::words(i32 address, i32* dst, int count) { GetVA(address, dst, count, kSv1); }
i32 JobState::word(i32 address) {
  i32 w = 0;
  words(address, &w, 1);
  return w;
}
float JobState::real(i32 address) { return sv1::word_real(word(address)); }
double JobState::dbl(i32 address) {
  i32 w[2];
  words(address, w, 2);
  double d;
  std::memcpy(&d, w, 8);
  return d;
}

namespace {

// The record R of W words at `address`.
template <class R, std::size_t W>
R read_record(JobState& st, long long address, std::string_view what) {
  std::array<i32, W> w{};
  st.words(static_cast<i32>(address), w.data(), static_cast<int>(W));
  R r;
  sv1::from_words(w.data(), W, r, what);
  return r;
}

}  // namespace

sv1::BrandsT JobState::branch_entry(int b) {
  return read_record<sv1::BrandsT, sv1::kBrandsWords>(*this, lay.brands(b + 1), "branch directory entry");
}
sv1::ElementHead JobState::element_head(i32 address) {
  return read_record<sv1::ElementHead, sv1::kElementHeadWords>(*this, address, "element head");
}
sv1::BranchEtc JobState::branch_head(i32 address) {
  return read_record<sv1::BranchEtc, sv1::kBranchHeadWords>(*this, address, "branch record head");
}
binmodel::CombinationT JobState::b31_combination(i32 address) {
  return read_record<binmodel::CombinationT, sv1::kCombinationWords>(*this, address, "combination record");
}
sv1::Asme3Class2 JobState::class2_combination(i32 address) {
  return read_record<sv1::Asme3Class2, sv1::Asme3Block::kClass2Words>(*this, address, "Class 2/3 record");
}
sv1::Bs806OccasionalHead JobState::bs806_occasional(i32 address) {
  return read_record<sv1::Bs806OccasionalHead, sv1::Bs806OccasionalHead::kWords>(*this, address,
                                                                                "occasional combination");
}
sv1::Asme3Eq9Slot JobState::eq9_slot(i32 address) {
  return read_record<sv1::Asme3Eq9Slot, sv1::Asme3Section::kEq9Words>(*this, address, "Eq. 9 slot");
}
sv1::Asme3RangeSlot JobState::range_slot(i32 address) {
  return read_record<sv1::Asme3RangeSlot, sv1::Asme3Section::kRangeSlotWords>(*this, address, "range slot");
}
sv1::Asme3Class2Slot JobState::class2_slot(i32 address) {
  return read_record<sv1::Asme3Class2Slot, sv1::Asme3Section::kClass2Words>(*this, address, "Class 2/3 slot");
}
sv1::Asme3Class2Ranging JobState::class2_ranging(i32 address) {
  return read_record<sv1::Asme3Class2Ranging, sv1::Asme3Class2Ranging::kWords>(*this, address, "Class 2/3 ranging");
}
sv1::Bs806OccasionalMoments JobState::bs806_occasional_moments(i32 address) {
  using R = sv1::Bs806OccasionalMoments;
  return read_record<R, R::kWords>(*this, address, "occasional moments");
}
sv1::Bs806OccasionalStresses JobState::bs806_occasional_stresses(i32 address) {
  using R = sv1::Bs806OccasionalStresses;
  return read_record<R, R::kWords>(*this, address, "occasional stresses");
}
sv1::Asme3Block JobState::asme3_block() {
  sv1::Asme3Block blk;
  blk.start = dir.combination_block;
  const auto head = read_record<sv1::Asme3BlockHead, sv1::Asme3BlockHead::kWords>(*this, blk.start, "combination block head");
  blk.nasm3c = head.nasm3c;
  blk.nextr = head.nextr;
  blk.nclas2 = head.nclas2;
  return blk;
}

}  // namespace detail

using namespace detail;

namespace {

struct Edition {
  int code, year;
};

// Design code and year of each edition index (row of the analysis programs' design-code table).
constexpr Edition kEditions[67] = {
    {0, 0},    {0, 0},    {6, 1975}, {6, 1975}, {0, 0},    {5, 1980}, {4, 1971}, {2, 1976}, {1, 1977},
    {0, 0},    {7, 1989}, {0, 0},    {1, 1980}, {2, 1980}, {3, 1979}, {5, 1981}, {5, 1982}, {5, 1983},
    {1, 1983}, {5, 1984}, {5, 1985}, {5, 1986}, {6, 1986}, {1, 1986}, {2, 1984}, {2, 1987}, {1, 1989},
    {5, 1987}, {5, 1988}, {5, 1989}, {6, 1990}, {2, 1992}, {5, 1990}, {1, 1992}, {5, 1991}, {5, 1992},
    {2, 1993}, {6, 1993}, {8, 1992}, {1, 1995}, {2, 1996}, {1, 1998}, {2, 1999}, {1, 2001}, {2, 2002},
    {9, 2002}, {1, 2004}, {2, 2004}, {5, 2006}, {5, 2007}, {2, 2006}, {1, 2007}, {2, 2008}, {1, 2010},
    {2, 2010}, {5, 2011}, {1, 2012}, {2, 2012}, {9, 2012}, {1, 2014}, {2, 2014}, {5, 2013}, {1, 2016},
    {2, 2016}, {9, 2017}, {1, 2018}, {2, 2018}};

i32 to_i32(long long v) { return static_cast<i32>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// A block of `n` words at `address` must lie inside the file.
void JobState::need(long long address, long long n, const char* what) const {
  if (address < 0 || n < 0 || address + n > S().file_words)
    throw DamagedFile(std::string("its ") + what + (std::string(what).back() == 's' ? " lie" : " lies") +
                      " beyond the end of the file");
}

namespace {

template <std::size_t N>
std::string text_of(const rt::FixedText<N>& t) {
  std::string s(t.data(), N);
  const std::size_t z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  return s;
}

}  // namespace

void JobState::ComputeAddressDirectory() {
  ResultJobParameters& P = S().par;
  ResultAddressDirectory& D = S().dir;
  D = ResultAddressDirectory{};
  const i32 ipos = word(sv1::kIposWord);
  sv1::Counts c{P.nrhv, P.inod, P.inoww, P.nbran, P.nq, P.na, P.ntees, P.ncodet};
  sv1::Layout& L = S().lay;
  try {
    L = sv1::compute_layout(ipos, c);
  } catch (const sv1::LayoutError&) {
    L = sv1::Layout{};
    throw DamagedFile("its counts are too large for a results file");
  }
  sv1::adapt_to_version(L, P.version, P.design_code == kBS7159);
  D.leng1 = L.leng1;
  D.iadr1 = L.iadr1;
  D.leng2 = L.leng2;
  D.iadr2 = L.iadr2;
  D.lengbr = L.lengbr;
  D.lengpp = L.lengpp;
  need(L.iadr1[sv1::kMain], sv1::kMainWords, "parameter block");
  need(L.iadr1[sv1::kForceLabels], L.leng1[sv1::kForceLabels], "record groups");

  if (P.edition >= 1) {
    need(L.code_pair(P.edition), 2, "design-code directory");
    D.combination_block = word(L.combination_word(P.edition));
    D.code_results = word(L.section_word(P.edition));
  }
  D.free_pair = {word(L.free_word()), word(L.piece_total_word())};
  D.bs806_combinations = 0;
  P.bs806_head = {};
}

// Rejects branch records and element records that lie outside the file.
void JobState::CheckBranches() {
  const ResultJobParameters& P = S().par;
  for (int b = 0; b < P.nbran; ++b) {
    const sv1::BrandsT e = branch_entry(b);
    if (e.numpp < 0) throw DamagedFile("branch " + std::to_string(b + 1) + " has a negative piece count");
    need(e.ibads, lay.branch_record_words(e.numpp), ("branch record " + std::to_string(b + 1)).c_str());
  }
}

// A co-ordinate beyond this (in any length unit of a job: 1000 km at the least) belongs to no
// plausible model: the value is damaged.
constexpr double kMaxPlausibleLength = 1e9;

// Refuses a file whose geometry or statics results hold a value that is not a finite number, or
// a co-ordinate beyond any model, naming the branch, the piece and the file's record.
void JobState::CheckValues() {
  const ResultJobParameters& P = S().par;
  const sv1::Layout& L = S().lay;
  auto refuse = [](int b, int s, i32 address, const char* what) {
    std::string where = "branch " + std::to_string(b + 1);
    if (s >= 0) where += ", piece " + std::to_string(s + 1);
    throw DamagedFile(where + " (record " + std::to_string(address / 128) + ") holds " + what);
  };
  auto coordinates = [&](const std::array<double, 3>& g, int b, int s, i32 address) {
    for (double v : g) {
      if (!std::isfinite(v)) refuse(b, s, address, "a co-ordinate that is not a number");
      if (std::fabs(v) > kMaxPlausibleLength) refuse(b, s, address, "a co-ordinate beyond any model");
    }
  };
  // The piece's displacements, then its forces: the element record after its head.
  const long long results = L.lengpp - L.end_displacements(0);
  std::vector<i32> block(static_cast<std::size_t>(std::max<long long>(results, 0)));
  for (int b = 0; b < P.nbran; ++b) {
    const i32 e = L.brands(b + 1);
    const sv1::BrandsT entry = branch_entry(b);
    coordinates(entry.g1, b, -1, e + sv1::BrandsT::kG1Word);
    coordinates(entry.g2, b, -1, e + sv1::BrandsT::kG2Word);
    for (int s = 0; s < entry.numpp; ++s) {
      const i32 a = L.element(entry.ibads, s + 1);
      const sv1::ElementHead h = element_head(a);
      coordinates(h.g, b, s, a + sv1::head_word(offsetof(sv1::ElementHead, g)));
      // Directions, diameter, thickness, length and bend radius.
      const struct { const float* v; int n; std::size_t offset; } sizes[] = {
          {h.a.data(), 3, offsetof(sv1::ElementHead, a)},    {h.at.data(), 3, offsetof(sv1::ElementHead, at)},
          {&h.odp, 1, offsetof(sv1::ElementHead, odp)},      {&h.thikp, 1, offsetof(sv1::ElementHead, thikp)},
          {&h.flen, 1, offsetof(sv1::ElementHead, flen)},    {&h.bendr, 1, offsetof(sv1::ElementHead, bendr)}};
      for (const auto& item : sizes)
        for (int k = 0; k < item.n; ++k)
          if (!std::isfinite(static_cast<double>(item.v[k])))
            refuse(b, s, a + sv1::head_word(item.offset) + k, "a size or direction that is not a number");
      if (block.empty()) continue;
      const i32 first = L.end_displacements(a);
      words(first, block.data(), static_cast<int>(block.size()));
      for (std::size_t k = 0; k < block.size(); ++k)
        if (!std::isfinite(sv1::word_real(block[k])))
          refuse(b, s, first + static_cast<i32>(k), "a statics result that is not a number");
    }
  }
}

// The combination block of the job's design code, and the BS806 lists.
void JobState::ReadCombinationBlock() {
  ResultJobParameters& P = S().par;
  ResultAddressDirectory& D = S().dir;
  const i32 blk = D.combination_block;
  if (blk == 0) return;
  if (P.design_code == kBS806) {
    using H = sv1::Bs806BlockHead;
    need(blk, H::kWords, "combination block");
    const auto head = read_record<H, H::kWords>(*this, blk, "combination block head");
    P.bs806_head = {head.nmsr, head.nmhs, head.isust, head.nidw};
    const long long l1 = head.nmsr, l2 = head.nmhs;
    if (l1 < 0 || l2 < 0) throw DamagedFile("its BS806 case lists have negative lengths");
    // The case lists of the maximum stress range and the maximum hot stress, one after the other.
    const i32 lists = blk + H::kWords;
    need(lists, l1 + l2, "BS806 case lists");
    // Load-case numbers, kept from 0: each is a case of the job before it is counted from 0.
    const auto case_index = [&](i32 at) {
      const i32 c = word(at);
      if (c < 1 || c > P.nrhv)
        throw DamagedFile("its BS806 case lists name load case " + std::to_string(c) + ", not one of 1 to " +
                          std::to_string(P.nrhv));
      return c - 1;
    };
    for (i32 i = 0; i < l1; ++i) D.bs806_list1.push_back(case_index(lists + i));
    for (i32 i = 0; i < l2; ++i) D.bs806_list2.push_back(case_index(lists + to_i32(l1) + i));
    if (P.ncomb != 0) {
      D.bs806_combinations = to_i32(H::first_occasional(blk, head.nmsr, head.nmhs));
      // Every combination record, with its two lists, must lie in the file.
      using O = sv1::Bs806OccasionalHead;
      long long a = D.bs806_combinations;
      for (int n = 0; n < P.ncomb; ++n) {
        need(a, O::kWords, "BS806 combination records");
        const O h = bs806_occasional(static_cast<i32>(a));
        const long long nsoc = h.nsoc, ndoc = h.ndoc;
        if (nsoc < 0 || ndoc < 0) throw DamagedFile("a BS806 combination record has a negative list length");
        need(a + O::kWords, nsoc + ndoc, "BS806 combination records");
        a += O::kWords + nsoc + ndoc;
      }
    }
  } else if (P.design_code == kASME3) {
    need(blk, sv1::Asme3Block::kHeadWords, "combination block");
    sv1::Asme3Block b = asme3_block();
    const long long L = b.records(), G = b.nclas2;
    if (L < 0 || G < 0) throw DamagedFile("its ASME III combination block has negative counts");
    need(blk, b.class2(G + 1) - blk, "combination block");
  } else {
    // The B31 family's records; also for a design code this program does not know, whose block
    // the combination list reads as the B31 family's.
    need(blk, sv1::combination_record(blk, P.ncomb) + sv1::kCombinationWords - blk, "combination block");
  }
}

// The code-check results layout of the job's design code.
void JobState::LayOutCodeCheck() {
  ResultJobParameters& P = S().par;
  ResultAddressDirectory& D = S().dir;
  CodeCheckLayout& cc = D.cc;
  S().sec_b31 = {};
  S().sec_bs806 = {};
  S().sec_asme3 = {};
  const int code = P.design_code;
  const long long C = P.ncomb, N = P.nrhv;
  std::array<long long, 10> len{};
  int last = 0;
  long long G = 0, H = 0, I = 0;
  Class1Header& h1 = S().class1;
  if (code == kASME3 && D.combination_block != 0) {
    const sv1::Asme3Block blk = asme3_block();
    h1.load_sets = blk.nasm3c + blk.nextr;
    h1.head1 = blk.nextr;
    G = h1.combinations = blk.nclas2;
    if (h1.load_sets > 0) {
      using Summary = sv1::Asme3Summary;
      const auto sum = read_record<Summary, sv1::Asme3Block::kSummaryWords>(*this, blk.summary(), "Class 1 summary record");
      h1.H = sum.ndesgn;
      h1.C1 = sum.nzero;
      h1.C2 = sum.nldsts;
    }
    if (h1.H < 0 || h1.C1 < 0 || h1.C2 < 0 || h1.C2 > 100000 || h1.C1 > 100000)
      throw DamagedFile("its Class 1 pair table has impossible counts");
    H = h1.H;
    const long long c1 = h1.C1, c2 = h1.C2;
    I = std::max<long long>(0, c2 * (c2 - 1) / 2 - c1 * (c1 - 1) / 2);
    if (I > INT32_MAX / 32 || H > INT32_MAX / 32) throw DamagedFile("its Class 1 pair table has impossible counts");
    h1.I = static_cast<int>(I);
  }
  bool R = false;
  if (code == kASME3) {
    R = HasStressRangingFor(static_cast<int>(G));
  } else if (code != kNoCode) {
    R = HasStressRangingFor(P.ncomb);
  }
  // The B31.1 1980 edition check writes no range parts, whatever the combinations say.
  if (code == kB311 && P.code_year == 1980) R = false;
  if (R) P.ranging = 1;
  if (D.code_results == 0) return;
  if ((code >= 1 && code <= 4) || code == kEN13480) {
    // Beyond this the piece records would pass the bound below.
    if (C > INT32_MAX / 256) throw DamagedFile("its code-check counts are too large");
    const sv1::CodeCheckSection s = S().sec_b31 = sv1::code_check_section(static_cast<i32>(C), R, P.nbran, 0);
    for (std::size_t k = 0; k < s.leng3.size(); ++k) len[k] = s.leng3[k];
    last = R ? 8 : 7;
  } else if (code == kASME3) {
    // The section's layout is the checks' own; here each end's parts are groups of their own.
    sv1::Asme3Section s;
    try {
      s = sv1::asme3_section(P.nbran, to_i32(H), h1.C2, h1.C1, to_i32(G), R, 0);
    } catch (const sv1::LayoutError&) {
      throw DamagedFile("its ASME III counts are too large");
    }
    const long long eq9 = s.range_part(1) - s.eq9_part(1), ranges = s.class2_part(1) - s.range_part(1),
                    class2 = s.end_part(2) - s.class2_part(1);
    len = {s.leng3[1], s.leng3[2], s.leng3[3], s.leng3[4], eq9, ranges, class2, eq9, ranges, class2};
    last = 9;
    S().sec_asme3 = s;
  } else if ((code == kBS806 || code == kBS7159) && P.code_year > 1974) {
    if (N > INT32_MAX / 64) throw DamagedFile("its code-check counts are too large");
    const sv1::Bs806Section s = S().sec_bs806 = sv1::bs806_section(to_i32(N), P.nbran, 0, code == kBS7159);
    for (std::size_t k = 0; k < s.leng3.size(); ++k) len[k] = s.leng3[k];
    last = 7;
  } else {
    return;
  }
  long long off = len[3];
  std::array<long long, 10> offs{};
  for (int k = 4; k <= last; ++k) {
    offs[k] = off;
    off += len[k];
  }
  if (off > INT32_MAX / 4 || len[2] > INT32_MAX / 4) throw DamagedFile("its code-check counts are too large");
  cc.branch_table = D.code_results;
  for (int k = 0; k < 10; ++k) {
    cc.len[k] = to_i32(len[k]);
    cc.off[k] = to_i32(offs[k]);
  }
  cc.lng = to_i32(off);
  cc.last_group = last;
  cc.range = R;
  // The branch table and every branch's piece records must lie in the file.
  need(cc.branch_table, P.nbran, "code-check branch table");
  for (int b = 0; b < P.nbran; ++b) {
    const i32 pieces = branch_entry(b).numpp;
    need(word(cc.branch_table + b), cc.len[2] + static_cast<long long>(pieces) * cc.lng, "code-check results");
  }
  if (code == kASME3) {
    // The first piece record holds the design combinations' numbers at the head of its Eq. 9
    // part and the load-set pairs at the head of its range part.
    const sv1::Asme3Section& s = S().sec_asme3;
    const i32 piece = word(cc.branch_table) + s.R;
    const i32 A = piece + s.eq9_part(1), pairs = piece + s.range_part(1);
    need(A, H, "Class 1 table");
    need(pairs, 2 * I, "Class 1 pair table");
    h1.table.resize(static_cast<std::size_t>(H));
    if (H > 0) words(A, h1.table.data(), static_cast<int>(H));
    h1.pairs.resize(static_cast<std::size_t>(I));
    if (I > 0) words(pairs, h1.pairs.front().data(), static_cast<int>(2 * I));
    h1.valid_pairs = static_cast<int>(I);
    for (std::size_t i = 0; i < h1.pairs.size(); ++i)
      if (h1.pairs[i][0] == 0 || h1.pairs[i][1] == 0) {
        h1.valid_pairs = static_cast<int>(i);
        break;
      }
  }
}

void JobState::LayOutBS806Occasional() {
  const ResultJobParameters& P = S().par;
  ResultAddressDirectory& D = S().dir;
  S().sec_occasional = {};
  if (P.design_code != kBS806 || P.ncomb <= 0) return;
  const long long B = P.ncomb;
  if (B > INT32_MAX / 64) throw DamagedFile("its combination count is too large");
  BS806OccasionalLayout& o = D.occ;
  const sv1::Bs806Section s = S().sec_occasional = sv1::bs806_occasional_section(to_i32(B), P.nbran, 0);
  o.branch_table = D.free_pair[0];
  o.branch_part = s.leng3[2];
  o.piece_head = s.leng3[3];
  o.off = {s.iadr3[4], s.iadr3[5], s.iadr3[6], s.iadr3[7]};
  o.lng = s.lngst;
  if (D.code_results == 0) return;  // no code check has written the table yet
  need(o.branch_table, P.nbran, "BS806 occasional table");
  for (int b = 0; b < P.nbran; ++b) {
    const i32 pieces = branch_entry(b).numpp;
    need(word(o.branch_table + b), o.branch_part + static_cast<long long>(pieces) * o.lng,
         "BS806 occasional results");
  }
}

void JobState::Refuse(const std::string& path, const std::string& why) const {
  ShowMessage({"Unable to open file " + path + ": " + why, "InitialiseJob", MessageIcon::Stop});
}

void ResolveDesignCode(int& code, int& year, int& version, i32 iscm) {
  version = sv1::iscm_version(iscm);
  const int index = sv1::iscm_code(iscm);
  code = index <= 66 ? kEditions[index].code : 0;
  year = index <= 66 ? kEditions[index].year : 0;
}

bool JobState::InitialiseJob(const std::string& path, bool companion) {
  JobState& st = S();
  st.model = ResultModel{};
  st.dir.bs806_list1.clear();
  st.dir.bs806_list2.clear();
  ClearAppH();

  const std::optional<std::string> found = rt::find_file(path);
  const std::optional<rt::FileTime> t = found ? rt::file_write_time(*found) : std::nullopt;
  if (t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d  %02d:%02d", t->day, t->month, t->year, t->hour, t->minute);
    st.date = buf;
  } else {
    st.date = "Error";
  }

  // The library only reads: the file is opened for reading.
  st.stream.reset();
  auto in = std::make_unique<std::ifstream>();
  if (found) in->open(*found, std::ios::binary);
  if (!found || !in->is_open()) {
    ShowMessage({"Unable to open file " + path, "InitialiseJob", MessageIcon::Stop});
    return false;
  }
  in->seekg(0, std::ios::end);
  const long long bytes = static_cast<long long>(in->tellg());
  in->seekg(0);
  st.stream = std::move(in);

  ResultPageCache& cache = st.cache;
  cache.InitResultCache(ResultPageCache::kBufferWords);
  cache.AttachResultFile(kSv1, st.stream.get());

  ResultJobParameters P;
  try {
    const long long records = cache.record_count(kSv1);
    if (bytes < 8 || records < 1) throw DamagedFile("the file is empty or not a results file");
    if (records * 512 > bytes)
      throw DamagedFile("the file is truncated (" + std::to_string(bytes) + " bytes, its header announces " +
                        std::to_string(records) + " records of 512 bytes)");
    constexpr int kRecordWords = ResultPageCache::kWordsPerPage;
    if (records > INT32_MAX / kRecordWords) throw DamagedFile("its record count is too large");
    st.file_words = static_cast<i32>(records * kRecordWords);
    const i32 ipos = word(sv1::kIposWord);
    need(ipos, sv1::kMainWords, "parameter block");
    if (ipos < sv1::kChainFirst) throw DamagedFile("its parameter block address is not valid");
    const auto m = read_record<sv1::MainT, sv1::kMainWords>(*this, ipos, "parameter block");
    P.ncalc = text_of(m.ncalc);
    for (int k = 0; k < 4; ++k) P.comment[k] = text_of(m.comment[static_cast<std::size_t>(k)]);
    P.istat = m.istat == 2;
    P.dynamics = m.isdy == 2;
    P.na = m.na;
    P.nbran = m.nbran;
    P.nrhv = m.nrhv;
    P.nq = m.nq;
    P.nlims = m.nlims;
    P.edition = sv1::iscm_code(m.iscm);
    ResolveDesignCode(P.design_code, P.code_year, P.version, m.iscm);
    P.units = m.iuno;
    P.inod = m.inod;
    P.inoww = m.inoww;
    P.ncomb = m.ncomb;
    P.ranging = m.isec == 2;
    P.nspec = m.nspec;
    P.ndcomb = m.ndcomb;
    P.fmu = m.fmu;
    P.ntees = m.ntees;
    P.ncodet = m.ncodet;
    P.vertical = talv::vertical_from_word(m.vertical);
    for (int v : {P.na, P.nbran, P.nrhv, P.nq, P.inod, P.inoww, P.ncomb, P.ntees, P.ncodet})
      if (v < 0) throw DamagedFile("it holds a negative count in its parameter block");
    // A units system outside 1..3 would leave the conversion factors undefined.
    switch (P.units) {
      case 1: P.length_factor = 12; P.stress_factor = 1; break;
      case 2: P.length_factor = 1000; P.stress_factor = 1000; break;
      case 3: P.length_factor = 1000; P.stress_factor = 1000000; break;
      default: throw DamagedFile("its units system " + std::to_string(P.units) + " is not 1, 2 or 3");
    }
    const ResultJobParameters previous = st.par;
    st.par = P;
    try {
      ComputeAddressDirectory();
      CheckBranches();
      CheckValues();
      ReadCombinationBlock();
      st.class1 = Class1Header{};
      LayOutCodeCheck();
      LayOutBS806Occasional();
      if (cache.read_error()) throw DamagedFile("a record of the file could not be read");
    } catch (...) {
      st.par = previous;
      throw;
    }
  } catch (const DamagedFile& e) {
    cache.InitResultCache(ResultPageCache::kBufferWords);  // drops the stream before it closes
    st.stream.reset();
    Refuse(path, e.what());
    return false;
  }

  if (st.par.version != kCurrentVersion) ShowMessage({VersionWarning(path, st.par.version), "Warning", MessageIcon::Warning});

  st.tee_warnings = TeeMarkerWarnings{};
  if (st.par.version > 607) {
    const auto w = read_record<sv1::InconT, sv1::kInconWords>(st, st.lay.incon(), "tee-mark record");
    st.tee_warnings.count = w.n;
    const int shown = std::min(std::max(w.n, 0), static_cast<int>(w.labels.size()));
    for (int k = 0; k < shown; ++k) st.tee_warnings.labels[k] = LabelString(w.labels[static_cast<std::size_t>(k)]);
  }

  LoadGeometry();
  HandleRigidsAndSpecials();

  if (companion && path.size() > 4) ReadAppH(path.substr(0, path.size() - 4) + ".sv2");
  return true;
}

std::string VersionWarning(const std::string& path, int version) {
  const std::string current = std::to_string(kCurrentVersion);
  if (version > kCurrentVersion)
    return "The results file " + path + " was created with a later version of TALV (" + std::to_string(version) +
           ") than this one (" + current + ").\nSome of its results may not be shown as that version wrote them.";
  return "The results file " + path + " was created with an earlier version of TALV (" + std::to_string(version) +
         ").\nWe recommend running the analysis again with the current version (" + current + ").";
}

void JobState::CloseJob() {
  // The cache must not keep a stream that is closed; pages are read afresh at the next open.
  cache.InitResultCache(ResultPageCache::kBufferWords);
  S().stream.reset();
  S().apph_file.Close();
}

ResultsJob::ResultsJob() : st_(std::make_unique<JobState>()) {}
ResultsJob::~ResultsJob() = default;

void ResultsJob::SetMessageSink(MessageSink sink) { st_->sink = std::move(sink); }
MessageSink ResultsJob::GetMessageSink() const { return st_->sink; }
void ResultsJob::ShowMessage(const Message& m) const { st_->ShowMessage(m); }
void ResultsJob::ReportOutOfRange(const std::string& name) const { st_->ReportOutOfRange(name); }
ResultPageCache& ResultsJob::GetResultPageCache() { return st_->cache; }
void ResultsJob::GetVA(i32 address, void* destination, int count, int file) {
  st_->GetVA(address, destination, count, file);
}

bool ResultsJob::InitialiseJob(const std::string& path, bool companion) { return st_->InitialiseJob(path, companion); }
void ResultsJob::CloseJob() { st_->CloseJob(); }
const ResultJobParameters* ResultsJob::GetJobParameters() const { return &st_->par; }
const ResultAddressDirectory& ResultsJob::GetAddressDirectory() const { return st_->dir; }
std::string ResultsJob::GetResultsFileDate() const { return st_->date; }
TeeMarkerWarnings ResultsJob::GetTeeMarkerWarnings() const { return st_->tee_warnings; }
Class1Header ResultsJob::GetClass1Header() const { return st_->class1; }

const ResultModel& ResultsJob::GetResultModel() const { return st_->model; }
bool ResultsJob::IsJunction(int point) const { return st_->IsJunction(point); }
bool ResultsJob::IsTee(int label) { return st_->IsTee(label); }
bool ResultsJob::IsTee3(int label) const { return st_->IsTee3(label); }
int ResultsJob::FindConstraint(const std::string& text) { return st_->FindConstraint(text); }
void ResultsJob::ReadCaseNames(std::vector<ResultCase>& cases) { st_->ReadCaseNames(cases); }

void ResultsJob::GetDeflections(int b, int s, bool first_end, int c, double result[6]) {
  st_->GetDeflections(b, s, first_end, c, result);
}
void ResultsJob::GetForces(int b, int s, bool first_end, int c, double result[6]) {
  st_->GetForces(b, s, first_end, c, result);
}
void ResultsJob::GetAnchorForces(int label, int c, double result[6]) { st_->GetAnchorForces(label, c, result); }
void ResultsJob::GetConstraintForces(int label, int c, double result[6]) {
  st_->GetConstraintForces(label, c, result);
}
void ResultsJob::GetPointForces(int point, int c, double result[6]) { st_->GetPointForces(point, c, result); }
void ResultsJob::GetLoadcaseData(int b, std::vector<float>& result) { st_->GetLoadcaseData(b, result); }
i32 ResultsJob::CombinationAddress(int n) { return st_->CombinationAddress(n); }
void ResultsJob::GetCombinationParts(int n, bool parts[5]) { st_->GetCombinationParts(n, parts); }
bool ResultsJob::HasStressRanging() { return st_->HasStressRanging(); }
bool ResultsJob::HasDynamicCombinations() { return st_->HasDynamicCombinations(); }
void ResultsJob::GetBS806CombinationCases(bool flags[102]) { st_->GetBS806CombinationCases(flags); }
void ResultsJob::GetCaseSelectionDefaults(bool flags[100]) { st_->GetCaseSelectionDefaults(flags); }

void ResultsJob::GetB31Stresses(int b, int s, bool first_end, int n, int category, float moments[4],
                                float stresses[9]) {
  st_->GetB31Stresses(b, s, first_end, n, category, moments, stresses);
}
void ResultsJob::Get13480Stresses(int b, int s, bool first_end, int n, int category, float moments[4],
                                  float stresses[9]) {
  st_->Get13480Stresses(b, s, first_end, n, category, moments, stresses);
}
void ResultsJob::GetB31StressRange(int b, int s, bool first_end, float stresses[10], int r) {
  st_->GetB31StressRange(b, s, first_end, stresses, r);
}
void ResultsJob::GetBS806Stresses(int b, int s, bool first_end, int c, double result[12]) {
  st_->GetBS806Stresses(b, s, first_end, c, result);
}
void ResultsJob::GetBS806Occasional(int b, int s, bool first_end, int n, int type, double result[5]) {
  st_->GetBS806Occasional(b, s, first_end, n, type, result);
}
void ResultsJob::GetClass1StressCondA(int b, int s, bool first_end, int d, double result[10],
                                      std::array<int, 2>* pairs) {
  st_->GetClass1StressCondA(b, s, first_end, d, result, pairs);
}
void ResultsJob::GetClass1StressEq9(int b, int s, bool first_end, int d, double result[7]) {
  st_->GetClass1StressEq9(b, s, first_end, d, result);
}
void ResultsJob::GetClass2Stresses(int b, int s, bool first_end, int n, int type, double result[4]) {
  st_->GetClass2Stresses(b, s, first_end, n, type, result);
}
bool ResultsJob::GetClass23StressRange(int b, int s, bool first_end, bool second, double result[10]) {
  return st_->GetClass23StressRange(b, s, first_end, second, result);
}

int ResultsJob::GetAppHCaseCount() const { return st_->GetAppHCaseCount(); }
int ResultsJob::GetAppHLabelCount() const { return st_->GetAppHLabelCount(); }
bool ResultsJob::GetAppHCaseName(int i, char buffer[16]) const { return st_->GetAppHCaseName(i, buffer); }
bool ResultsJob::GetAppHLabelName(int i, char buffer[16]) const { return st_->GetAppHLabelName(i, buffer); }
bool ResultsJob::getAppHResults(int a, int b, double result[12]) const { return st_->getAppHResults(a, b, result); }
double ResultsJob::GetAppHStressFactor() const { return st_->GetAppHStressFactor(); }

void ResultsJob::BuildCombinationList(std::vector<CombinationEntry>& entries) { st_->BuildCombinationList(entries); }
void ResultsJob::BuildLoadSetList(std::vector<std::string>& texts) { st_->BuildLoadSetList(texts); }

}  // namespace results
