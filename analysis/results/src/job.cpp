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

std::string text_of(const i32* w, int nwords) {
  std::string s(reinterpret_cast<const char*>(w), static_cast<std::size_t>(nwords) * 4);
  const std::size_t z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  return s;
}

}  // namespace

void JobState::ComputeAddressDirectory() {
  ResultJobParameters& P = S().par;
  ResultAddressDirectory& D = S().dir;
  D = ResultAddressDirectory{};
  const i32 ipos = word(1);
  sv1::Counts c{P.nrhv, P.inod, P.inoww, P.nbran, P.nq, P.na, P.ntees, P.ncodet};
  sv1::Layout L;
  try {
    L = sv1::compute_layout(ipos, c);
  } catch (const sv1::LayoutError&) {
    throw DamagedFile("its counts are too large for a results file");
  }
  D.leng1 = L.leng1;
  D.iadr1 = L.iadr1;
  D.leng2 = L.leng2;
  D.iadr2 = L.iadr2;
  D.lengbr = L.lengbr;
  D.lengpp = L.lengpp;
  const long long N = P.nrhv;
  // Files before version 608 have no tee-mark record in group 7.
  if (P.version <= 607) {
    D.leng1[7] = P.nrhv;
    for (int k = 8; k < 15; ++k) D.iadr1[k] -= 11;
  }
  // Files before version 604 have a shorter branch record head.
  if (P.version < 604) {
    D.leng2[1] = to_i32((P.design_code == kBS7159 ? 11 : 9) * N + 18);
    D.iadr2[2] = 18 + D.leng2[1];
    D.lengbr = to_i32(12 * N + D.leng2[1] + 18);
  }
  need(D.iadr1[0], 131, "parameter block");
  need(D.iadr1[14], 2LL * (P.nbran + 1), "record groups");

  const i32 pair = D.iadr1[6] + 2 * P.edition - 2;
  if (P.edition >= 1) {
    need(pair, 2, "design-code directory");
    D.combination_block = word(pair);
    D.code_results = word(pair + 1);
  }
  D.free_pair = {word(D.iadr1[8]), word(D.iadr1[8] + 1)};
  D.bs806_combinations = 0;
  P.bs806_head = {};
}

// Rejects branch records and element records that lie outside the file.
void JobState::CheckBranches() {
  const ResultJobParameters& P = S().par;
  const ResultAddressDirectory& D = S().dir;
  for (int b = 0; b < P.nbran; ++b) {
    const i32 e = D.iadr1[5] + 20 * b;
    const i32 pieces = word(e + 1), address = word(e + 18);
    if (pieces < 0) throw DamagedFile("branch " + std::to_string(b + 1) + " has a negative piece count");
    need(address, D.lengbr + static_cast<long long>(pieces) * D.lengpp,
         ("branch record " + std::to_string(b + 1)).c_str());
  }
}

// A co-ordinate beyond this (in any length unit of a job: 1000 km at the least) belongs to no
// plausible model: the value is damaged.
constexpr double kMaxPlausibleLength = 1e9;

// Refuses a file whose geometry or statics results hold a value that is not a finite number, or
// a co-ordinate beyond any model, naming the branch, the piece and the file's record.
void JobState::CheckValues() {
  const ResultJobParameters& P = S().par;
  const ResultAddressDirectory& D = S().dir;
  auto refuse = [](int b, int s, i32 address, const char* what) {
    std::string where = "branch " + std::to_string(b + 1);
    if (s >= 0) where += ", piece " + std::to_string(s + 1);
    throw DamagedFile(where + " (record " + std::to_string(address / 128) + ") holds " + what);
  };
  auto coordinates = [&](const i32* w, int b, int s, i32 address) {
    double g[3];
    std::memcpy(g, w, sizeof g);
    for (double v : g) {
      if (!std::isfinite(v)) refuse(b, s, address, "a co-ordinate that is not a number");
      if (std::fabs(v) > kMaxPlausibleLength) refuse(b, s, address, "a co-ordinate beyond any model");
    }
  };
  const long long results = D.lengpp - 47;  // the piece's displacements, then its forces
  std::vector<i32> block(static_cast<std::size_t>(std::max<long long>(results, 0)));
  for (int b = 0; b < P.nbran; ++b) {
    const i32 e = D.iadr1[5] + 20 * b;
    std::array<i32, 20> entry{};
    words(e, entry.data(), 20);
    coordinates(&entry[6], b, -1, e + 6);
    coordinates(&entry[12], b, -1, e + 12);
    for (int s = 0; s < entry[1]; ++s) {
      const i32 a = entry[18] + D.lengbr + s * D.lengpp;
      std::array<i32, 47> h{};
      words(a, h.data(), 47);
      coordinates(&h[3], b, s, a + 3);
      // Directions, diameter, thickness, length and bend radius.
      for (int k : {9, 10, 11, 12, 13, 14, 15, 16, 18, 19}) {
        const double v = sv1::word_real(h[static_cast<std::size_t>(k)]);
        if (!std::isfinite(v)) refuse(b, s, a + k, "a size or direction that is not a number");
      }
      if (block.empty()) continue;
      words(a + 47, block.data(), static_cast<int>(block.size()));
      for (std::size_t k = 0; k < block.size(); ++k)
        if (!std::isfinite(sv1::word_real(block[k])))
          refuse(b, s, a + 47 + static_cast<i32>(k), "a statics result that is not a number");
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
    need(blk, 4, "combination block");
    for (int k = 0; k < 4; ++k) P.bs806_head[k] = word(blk + k);
    const long long l1 = P.bs806_head[0], l2 = P.bs806_head[1];
    if (l1 < 0 || l2 < 0) throw DamagedFile("its BS806 case lists have negative lengths");
    need(blk + 4, l1 + l2, "BS806 case lists");
    for (i32 i = 0; i < l1; ++i) D.bs806_list1.push_back(word(blk + 4 + i) - 1);
    for (i32 i = 0; i < l2; ++i) D.bs806_list2.push_back(word(blk + 4 + to_i32(l1) + i) - 1);
    if (P.ncomb != 0) {
      D.bs806_combinations = to_i32(blk + 4 + l1 + l2);
      // Every combination record, with its two lists, must lie in the file.
      long long a = D.bs806_combinations;
      for (int n = 0; n < P.ncomb; ++n) {
        need(a, 4, "BS806 combination records");
        const long long w2 = word(static_cast<i32>(a + 2)), w3 = word(static_cast<i32>(a + 3));
        if (w2 < 0 || w3 < 0) throw DamagedFile("a BS806 combination record has a negative list length");
        need(a + 4, w2 + w3, "BS806 combination records");
        a += 4 + w2 + w3;
      }
    }
  } else if (P.design_code == kASME3) {
    need(blk, 4, "combination block");
    const long long L = static_cast<long long>(word(blk)) + word(blk + 1), G = word(blk + 2);
    if (L < 0 || G < 0) throw DamagedFile("its ASME III combination block has negative counts");
    need(blk, L ? 10 + 22 * L + 6 * G : 4 + 6 * G, "combination block");
  } else if (P.design_code != kNoCode) {
    need(blk, 1 + 18LL * P.ncomb, "combination block");
  }
}

// The code-check results layout of the job's design code.
void JobState::LayOutCodeCheck() {
  ResultJobParameters& P = S().par;
  ResultAddressDirectory& D = S().dir;
  CodeCheckLayout& cc = D.cc;
  const int code = P.design_code;
  const long long C = P.ncomb, N = P.nrhv;
  std::array<long long, 10> len{};
  int last = 0;
  long long G = 0, H = 0, I = 0;
  Class1Header& h1 = S().class1;
  if (code == kASME3 && D.combination_block != 0) {
    const i32 blk = D.combination_block;
    h1.load_sets = word(blk) + word(blk + 1);
    h1.head1 = word(blk + 1);
    G = h1.combinations = word(blk + 2);
    if (h1.load_sets > 0) {
      const i32 a = blk + 22 * h1.load_sets + 6;
      h1.H = word(a);
      h1.C1 = word(a + 1);
      h1.C2 = word(a + 2);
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
  const int r = R ? 1 : 0;
  if ((code >= 1 && code <= 4) || code == kEN13480) {
    len = {P.nbran, 42 * C + 33 * r, 36 * C + 30 * r, 2, 48 * C, 112 * C, 0, 6, 60LL * r, 0};
    last = R ? 8 : 7;
  } else if (code == kASME3) {
    // The section's layout is the checks' own; here each end's parts are groups of their own.
    sv1::Asme3Section s;
    try {
      s = sv1::asme3_section(P.nbran, to_i32(H), h1.C2, h1.C1, to_i32(G), R, 0);
    } catch (const sv1::LayoutError&) {
      throw DamagedFile("its ASME III counts are too large");
    }
    const long long eq9 = s.leng3[5] / 2, ranges = s.leng3[6] / 2, class2 = s.leng3[7] / 2;
    len = {s.leng3[1], s.leng3[2], s.leng3[3], s.leng3[4], eq9, ranges, class2, eq9, ranges, class2};
    last = 9;
  } else if ((code == kBS806 || code == kBS7159) && P.code_year > 1974) {
    if (N > INT32_MAX / 64) throw DamagedFile("its code-check counts are too large");
    const sv1::Bs806Section s = sv1::bs806_section(to_i32(N), P.nbran, 0, code == kBS7159);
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
    const i32 pieces = word(D.iadr1[5] + 20 * b + 1);
    need(word(cc.branch_table + b), cc.len[2] + static_cast<long long>(pieces) * cc.lng, "code-check results");
  }
  if (code == kASME3) {
    const i32 A = word(cc.branch_table) + cc.len[3] + cc.len[2];
    need(A, H, "Class 1 table");
    need(A + cc.len[4], 2 * I, "Class 1 pair table");
    h1.table.resize(static_cast<std::size_t>(H));
    if (H > 0) words(A, h1.table.data(), static_cast<int>(H));
    h1.pairs.resize(static_cast<std::size_t>(I));
    if (I > 0) words(A + cc.len[4], h1.pairs.front().data(), static_cast<int>(2 * I));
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
  if (P.design_code != kBS806 || P.ncomb <= 0) return;
  const long long B = P.ncomb;
  if (B > INT32_MAX / 64) throw DamagedFile("its combination count is too large");
  BS806OccasionalLayout& o = D.occ;
  const sv1::Bs806Section s = sv1::bs806_occasional_section(to_i32(B), P.nbran, 0);
  o.branch_table = D.free_pair[0];
  o.branch_part = s.leng3[2];
  o.piece_head = s.leng3[3];
  o.off = {s.iadr3[4], s.iadr3[5], s.iadr3[6], s.iadr3[7]};
  o.lng = s.lngst;
  if (D.code_results == 0) return;  // no code check has written the table yet
  need(o.branch_table, P.nbran, "BS806 occasional table");
  for (int b = 0; b < P.nbran; ++b) {
    const i32 pieces = word(D.iadr1[5] + 20 * b + 1);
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
    if (records > INT32_MAX / 128) throw DamagedFile("its record count is too large");
    st.file_words = static_cast<i32>(records * 128);
    const i32 ipos = word(1);
    need(ipos, 131, "parameter block");
    if (ipos < 2) throw DamagedFile("its parameter block address is not valid");
    std::array<i32, 131> m{};
    words(ipos, m.data(), 131);
    P.ncalc = text_of(&m[0], 4);
    for (int k = 0; k < 4; ++k) P.comment[k] = text_of(&m[4 + 20 * k], 20);
    P.istat = m[104] == 2;
    P.dynamics = m[105] == 2;
    P.na = m[106];
    P.nbran = m[107];
    P.nrhv = m[108];
    P.nq = m[109];
    P.nlims = m[110];
    P.edition = sv1::iscm_code(m[115]);
    ResolveDesignCode(P.design_code, P.code_year, P.version, m[115]);
    P.units = m[117];
    P.inod = m[119];
    P.inoww = m[120];
    P.ncomb = m[121];
    P.ranging = m[123] == 2;
    P.nspec = m[124];
    P.ndcomb = m[126];
    P.fmu = sv1::word_real(m[127]);
    P.ntees = m[128];
    P.ncodet = m[129];
    P.vertical = talv::vertical_from_word(m[130]);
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
    std::array<i32, 11> w{};
    words(st.dir.iadr1[7] + st.par.nrhv, w.data(), 11);
    st.tee_warnings.count = w[0];
    for (int k = 0; k < std::min(std::max(w[0], 0), 5); ++k) st.tee_warnings.labels[k] = LabelToString(&w[1 + 2 * k]);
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
