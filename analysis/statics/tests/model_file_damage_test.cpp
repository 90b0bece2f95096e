// The statics program on damaged model files: a valid .BIN with every kind of record (bends, a
// special piece, a tee, direction items, an extra displacement vector, anchor movements, point
// loads, constraints with a limit stop, anchors and a combination group) cut short at many
// points, with counts, indexes and lengths spoilt, and with records made shorter or longer.
// Every run must end by itself within its time limit, without a signal or a sanitizer report;
// a refusal must be a non-zero status with a message and leave no results file; a run that
// accepts the file must leave a results file.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>

#include "small_job.hpp"
#include "statics/binmodel.hpp"
#include "../../../tests/support/include/talvtest/run_program.hpp"

namespace {

namespace fs = std::filesystem;
using binmodel::i32;

const std::string kStatics = std::string(TALV_BIN_DIR) + "/statics";

binmodel::ConstraintCase ccase(i32 lc, float a, float b, float c = 0) { return {lc, {a, b, c}}; }

binmodel::ConstraintRecord constraint(const char* label, i32 type, const char* dir, std::vector<binmodel::ConstraintCase> cases) {
  binmodel::ConstraintRecord r;
  r.point = label;
  r.ctype = type;
  r.dir = dir;
  r.cases = std::move(cases);
  r.ncases = static_cast<i32>(r.cases.size());
  return r;
}

// A tee at B: branch 1 from A with two bends ends along X at B, branch 2 runs on along X to C
// through a special piece, branch 3 leaves B along Y to D. Anchors A, C and D; a guide and a
// limit stop at B, a point load at B, an anchor movement at C; B31.3 2004 with two combinations.
binmodel::Model damage_model() {
  binmodel::Model m = testjob::small_model();
  m.h1.ncalc = "DAMAGE";
  m.h4.nanch = 3;
  m.h4.ntees = 1;
  m.h4.nlims = 1;
  m.h4.isw = 2;
  m.h4.iswin = 1;
  m.h10.triples = {{2, 1, -1}};
  binmodel::DirectionItem d;
  d.lcase = 1;
  d.wdir = "-Y";
  m.h11.items = {d};
  m.chain = {{"A", {1}}, {"B", {-1, 2, 3}}, {"C", {-2}}, {"D", {-3}}};
  m.branch_order = {1, 2, 3};
  m.specials = binmodel::SpecialGroup{};
  m.specials->units.lunit = "MM";
  m.specials->units.funit = "N";
  m.specials->records.resize(1);
  m.specials->records[0].flex[0] = 1e-3;
  m.specials->records[0].flex[6] = 1e-3;
  m.specials->records[0].flex[11] = 1e-3;
  m.specials->records[0].flex[15] = 1e-6;
  m.specials->records[0].flex[18] = 1e-6;
  m.specials->records[0].flex[20] = 1e-6;
  m.branches.clear();
  // Branch 1: 500 along X, bend, 500 along Y, bend, 500 along X: A (0, 0, 0) to B (1, 0.5, 0).
  m.branches.push_back(testjob::branch(1, "A", {0, 0, 0}, "B", {1, 0.5, 0}, 3));
  m.branches[0].pieces = {testjob::pipe_piece(500, 0, 0), testjob::pipe_piece(0, 500, 0), testjob::pipe_piece(500, 0, 0)};
  m.branches[0].pieces[0].ri = 100;
  m.branches[0].pieces[1].ri = 100;
  // Branch 2: B to C (2, 0.5, 0) with a special piece in the middle.
  m.branches.push_back(testjob::branch(2, "B", {1, 0.5, 0}, "C", {2, 0.5, 0}, 3));
  m.branches[1].pieces = {testjob::pipe_piece(400, 0, 0), testjob::pipe_piece(200, 0, 0), testjob::pipe_piece(400, 0, 0)};
  m.branches[1].pieces[1].ki = 2;
  // Branch 3: B to D (1, 1.5, 0), the tee's branch pipe.
  m.branches.push_back(testjob::branch(3, "B", {1, 0.5, 0}, "D", {1, 1.5, 0}, 3, 3));
  m.branches[2].pieces = {testjob::pipe_piece(0, 1000, 0, 60.3f, 3.91f)};
  for (auto& b : m.branches) b.cold_pull.nrcpull = 1;

  m.anchor_movements = std::make_pair(binmodel::UnitsRecord1{}, std::vector<binmodel::PointSixRecord>{
                                                                    testjob::point("C", 2, {1, 0, 0, 0, 0, 0})});
  m.anchor_movements->first.u1 = "MM";
  m.point_loads = std::make_pair(testjob::units("N", "N", "M"), std::vector<binmodel::PointSixRecord>{
                                                                    testjob::point("B", 1, {0, -100, 0, 0, 0, 0})});
  m.constraints = std::make_pair(testjob::units("MM", "N", "MM"),
                                 std::vector<binmodel::ConstraintRecord>{
                                     constraint("B", 2, "Z", {ccase(1, 0, 0), ccase(2, 0, 0)}),
                                     constraint("B", 5, "Y", {ccase(1, 0, 5.0f, -2.0f), ccase(2, 0, 3.0f, -2.0f)})});
  m.combinations = binmodel::CombinationGroup{};
  binmodel::CombinationT c1;
  c1.sus = 1;
  c1.f = 1;
  binmodel::CombinationT c2;
  c2.therm = 3;
  c2.f = 1;
  c2.ocst[0] = 2;
  c2.kst[0] = 1;
  m.combinations->combinations = {c1, c2};
  m.sync_counts();
  return m;
}

// The framed bytes of a sequence of record payloads, as the run time writes them.
void frame(std::string& out, const std::vector<char>& p) {
  const std::size_t n = p.size();
  char len[4];
  const auto v = static_cast<std::uint32_t>(n);
  std::memcpy(len, &v, 4);
  if (n <= 127) {
    out += static_cast<char>(n);
    out.append(p.begin(), p.end());
    out += static_cast<char>(n);
  } else {
    out += '\xFF';
    out.append(len, 4);
    out.append(p.begin(), p.end());
    out.append(len, 4);
    out += '\xFF';
  }
}
std::string frame_all(const std::vector<std::vector<char>>& recs) {
  std::string s;
  for (const auto& r : recs) frame(s, r);
  return s;
}

// What a record of the file is, as far as the damage below is concerned.
struct Rec {
  std::string kind;     // "H4", "CH" (connectivity head), "CL" (its list), "BI", "P", ...
  std::size_t start;    // byte of the record's first framing byte
  std::size_t payload;  // byte of its first payload byte
  std::size_t size;     // payload bytes
};

std::string tag_of(const std::vector<char>& p) {
  std::string t(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(4, p.size())));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Names the records in file order: the header records, the chain and the branch index list by
// their places, the rest by their tags ("#" records by the group they close).
std::vector<Rec> classify(const binmodel::Model& m, const std::vector<std::vector<char>>& recs) {
  std::vector<Rec> out;
  std::size_t at = 0;
  std::size_t k = 0;
  auto add = [&](const std::string& kind) {
    const std::size_t n = recs[k].size();
    out.push_back({kind, at, at + (n <= 127 ? 1 : 5), n});
    at += n + (n <= 127 ? 2 : 10);
    ++k;
  };
  for (int h = 1; h <= 11; ++h) {
    if ((h == 10 && m.h9.inodd <= 0) || (h == 11 && m.h9.inoww <= 0)) continue;
    add("H" + std::to_string(h));
  }
  for (std::size_t c = 0; c < m.chain.size(); ++c) {
    add("CH");
    add("CL");
  }
  add("T1");
  for (std::size_t b = 0; b < m.branch_order.size(); ++b) add("BI");
  add("ORIGIN");
  add("SKIP");
  std::string group;
  while (k < recs.size()) {
    const std::string t = tag_of(recs[k]);
    if (t == "#") {
      add("#" + group);
    } else if (t == "2" || t == "3" || t == "7" || t == "8" || t == "9" || t == "S") {
      group = t;
      add("T" + t);
    } else {
      add(t);
    }
  }
  return out;
}

std::string with_word(std::string bytes, std::size_t at, std::int32_t v) {
  std::memcpy(bytes.data() + at, &v, 4);
  return bytes;
}
std::int32_t word_at(const std::string& bytes, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Payload words of each record kind that hold counts, indexes, switches or codes.
std::vector<int> target_words(const Rec& r) {
  const int words = static_cast<int>(r.size / 4);
  auto range = [&](int from, int to) {
    std::vector<int> v;
    for (int w = from; w <= to && w < words; ++w) v.push_back(w);
    return v;
  };
  if (r.kind == "H2") return range(1, 3);
  if (r.kind == "H4") return range(1, 19);
  if (r.kind == "H5" || r.kind == "H6" || r.kind == "H9") return range(1, 2);
  if (r.kind == "H7") return range(1, 9);
  if (r.kind == "H10" || r.kind == "CL") return range(r.kind == "CL" ? 0 : 1, words - 1);
  if (r.kind == "H11") return {1};
  if (r.kind == "CH") return {2};
  if (r.kind == "BI") return {0};
  if (r.kind == "SP") return range(1, 3);
  if (r.kind == "BH") return {1};
  if (r.kind == "BU") return range(9, 11);
  if (r.kind == "P") return {4};
  if (r.kind == "CP") return {1};
  if (r.kind == "R") return {3};
  if (r.kind == "C") return {3, 8, 9, 13};
  if (r.kind == "N") return {1};
  if (r.kind == "CB") return range(1, 18);
  return {};
}

struct Damage {
  std::string what;
  std::string bytes;
};

struct Outcome {
  std::string what;
  talvtest::RunResult r;
  bool sv1 = false, scratch = false;
  std::string listing;
};

class ModelFileDamage : public ::testing::Test {
 protected:
  // Runs statics on every distinct damaged file, several at a time, each in a folder of its own;
  // a case whose file equals an earlier one's takes that run.
  std::vector<Outcome> run_all(const std::vector<Damage>& cases) {
    std::vector<Outcome> res(cases.size());
    std::vector<std::string_view> inputs;
    for (const auto& c : cases) inputs.emplace_back(c.bytes);
    const std::vector<int> first = talvtest::parallel_for_distinct(inputs, [&](int i) {
      const std::string folder = dir_.file("c" + std::to_string(i));
      fs::create_directories(folder);
      const std::string job = folder + "/JOB";
      talvtest::write_file(job + ".BIN", cases[static_cast<std::size_t>(i)].bytes);
      Outcome& o = res[static_cast<std::size_t>(i)];
      o.r = talvtest::run({kStatics, job}, {folder, folder + "/console.txt"});
      o.sv1 = fs::exists(job + ".SV1");
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find("SCRATCH_") != std::string::npos) o.scratch = true;
      if (o.r.status != 0) o.listing = talvtest::read_file(job + ".TL2");
      std::error_code ec;
      fs::remove_all(folder, ec);
    });
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (first[i] != static_cast<int>(i)) res[i] = res[static_cast<std::size_t>(first[i])];
      res[i].what = cases[i].what;
    }
    return res;
  }

  // The rule for one run; returns the broken part of it, empty when none.
  static std::string judge(const Outcome& o) {
    const auto& r = o.r;
    if (r.timed_out) return "did not end within its time limit";
    if (r.too_much_output) return "wrote a file beyond the size limit";
    if (r.status < 0) return "did not start";
    if (r.status >= 128) return "ended by signal " + std::to_string(r.status - 128);
    if (r.sanitizer()) return "sanitizer report";
    if (o.scratch) return "left a scratch file";
    if (r.status == 0) return o.sv1 ? "" : "status 0 without a results file";
    if (o.sv1) return "status " + std::to_string(r.status) + " and a results file left behind";
    const bool message = r.out.find("*** ERROR ***") != std::string::npos ||
                         o.listing.find("*** ERROR ***") != std::string::npos ||
                         o.listing.find("STATICS NOT REQUESTED") != std::string::npos ||
                         o.listing.find("DOES NOT START FROM AN EARLIER BRANCH") != std::string::npos;
    if (!message) return "status " + std::to_string(r.status) + " without a message";
    return "";
  }

  // Expects every run to keep the rule; lists the first few that did not.
  static void expect_all_kept(const std::vector<Outcome>& res) {
    int bad = 0;
    std::map<int, int> statuses;
    // DAMAGE_VERBOSE=1 lists every run with its status, to review what the program accepts.
    const bool verbose = std::getenv("DAMAGE_VERBOSE") != nullptr;
    for (const auto& o : res) {
      statuses[o.r.status] += 1;
      if (verbose) std::cout << "status " << o.r.status << ": " << o.what << std::endl;
      const std::string why = judge(o);
      if (why.empty()) continue;
      if (++bad <= 15) ADD_FAILURE() << o.what << ": " << why << "\n" << o.r.out.substr(0, 3000);
    }
    std::ostringstream s;
    for (auto [st, n] : statuses) s << " status " << st << ": " << n;
    EXPECT_EQ(bad, 0) << "runs that broke the rule, of " << res.size() << ";" << s.str();
    std::cout << "[          ] " << res.size() << " runs:" << s.str() << std::endl;
  }

  void SetUp() override {
    model_ = damage_model();
    binmodel::MemoryRecords mem;
    binmodel::write_model(model_, mem);
    recs_ = mem.records();
    bytes_ = frame_all(recs_);
    layout_ = classify(model_, recs_);
    ASSERT_EQ(layout_.size(), recs_.size());
    ASSERT_EQ(layout_.back().start + layout_.back().size + (layout_.back().size <= 127 ? 2 : 10), bytes_.size());
  }

  talvtest::TempDir dir_{"model_file_damage"};
  binmodel::Model model_;
  std::vector<std::vector<char>> recs_;
  std::string bytes_;
  std::vector<Rec> layout_;
};

// The undamaged file runs through, and the framing above is the run time's.
TEST_F(ModelFileDamage, TheUndamagedFileRuns) {
  const std::string job = dir_.file("JOB");
  ASSERT_EQ(binmodel::write_model_file(job + ".BIN", model_, 90), 0);
  ASSERT_EQ(talvtest::read_file(job + ".BIN"), bytes_);
  // DAMAGE_SAVE=<file> keeps a copy of the undamaged file, to damage it by hand.
  if (const char* keep = std::getenv("DAMAGE_SAVE")) talvtest::write_file(keep, bytes_);
  const auto r = talvtest::run({kStatics, job}, {dir_.str(), dir_.file("console.txt")});
  ASSERT_EQ(r.status, 0) << r.out << talvtest::read_file(job + ".TL2");
  EXPECT_FALSE(r.sanitizer()) << r.out;
  EXPECT_TRUE(fs::exists(job + ".SV1"));
  // Every kind of record is there.
  std::map<std::string, int> kinds;
  for (const auto& x : layout_) kinds[x.kind] += 1;
  for (const char* k : {"H10", "H11", "CH", "CL", "BI", "SP", "#2", "BH", "P", "#3", "LC", "CP", "R", "#7", "#8", "C", "#9",
                        "N", "CB"})
    EXPECT_GT(kinds[k], 0) << k;
}

// Cut at every byte of the first 400, at every record boundary and just before and after it,
// and at every ninth byte after that.
TEST_F(ModelFileDamage, TruncatedFiles) {
  std::vector<std::size_t> cuts;
  for (std::size_t n = 0; n < std::min<std::size_t>(400, bytes_.size()); ++n) cuts.push_back(n);
  for (std::size_t n = 400; n < bytes_.size(); n += 9) cuts.push_back(n);
  for (const auto& x : layout_)
    for (std::size_t n : {x.start - 1, x.start, x.start + 1, x.payload + 4})
      if (n < bytes_.size()) cuts.push_back(n);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<Damage> cases;
  for (std::size_t n : cuts) cases.push_back({"cut to " + std::to_string(n) + " of " + std::to_string(bytes_.size()) + " bytes",
                                              bytes_.substr(0, n)});
  const auto res = run_all(cases);
  expect_all_kept(res);
  // A file cut short is never accepted.
  for (const auto& o : res) EXPECT_NE(o.r.status, 0) << o.what;
}

// Counts, indexes, codes and switches set to values out of every range.
TEST_F(ModelFileDamage, SpoiltCountsAndIndexes) {
  std::vector<Damage> cases;
  for (std::size_t k = 0; k < layout_.size(); ++k) {
    const Rec& x = layout_[k];
    for (int w : target_words(x)) {
      const std::size_t at = x.payload + 4 * static_cast<std::size_t>(w);
      const std::int32_t v = word_at(bytes_, at);
      for (std::int32_t bad : {-1, 0, v + 1, 1000000, INT_MAX, INT_MIN}) {
        if (bad == v) continue;
        cases.push_back({"record " + std::to_string(k + 1) + " (" + x.kind + ") word " + std::to_string(w) + ": " +
                             std::to_string(v) + " -> " + std::to_string(bad),
                         with_word(bytes_, at, bad)});
      }
    }
  }
  expect_all_kept(run_all(cases));
}

// Reals and doubles of the geometry, sections, load cases, specials, loads and constraints set to
// values no input gives: not a number, infinite, zero, huge.
TEST_F(ModelFileDamage, SpoiltValues) {
  std::vector<Damage> cases;
  std::map<std::string, int> seen;
  for (std::size_t k = 0; k < layout_.size(); ++k) {
    const Rec& x = layout_[k];
    // Words of reals after the tag (and after the label and integer of the point records), and
    // the doubles of the branch heads and specials; one record of each kind, two of pieces.
    std::vector<std::pair<std::size_t, int>> at;   // byte offset in the payload, 4 or 8 bytes
    if (x.kind == "P" && seen[x.kind] < 4) {
      for (std::size_t w = 1; w < x.size / 4; ++w)
        if (w != 4) at.push_back({4 * w, 4});
    } else if ((x.kind == "LC" || x.kind == "R" || x.kind == "CB") && seen[x.kind] < 1) {
      const std::size_t first = x.kind == "R" ? 4 : 1;
      for (std::size_t w = first; w < x.size / 4; ++w) at.push_back({4 * w, 4});
    } else if (x.kind == "C" && seen[x.kind] < 2) {
      for (std::size_t w : {5, 6, 7, 10, 11, 12}) at.push_back({4 * w, 4});
    } else if (x.kind == "BH" && seen[x.kind] < 1) {
      for (std::size_t b : {16, 24, 32, 48, 56, 64}) at.push_back({b, 8});
    } else if (x.kind == "SP") {
      for (std::size_t w = 4; w < 13; ++w) at.push_back({4 * w, 4});
      for (std::size_t d = 0; d < 21; ++d) at.push_back({52 + 8 * d, 8});
    } else if (x.kind == "ORIGIN") {
      for (std::size_t b : {0, 8, 16}) at.push_back({b, 8});
    }
    seen[x.kind] += 1;
    for (auto [off, width] : at) {
      for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0, -1e30}) {
        std::string b = bytes_;
        if (width == 4) {
          const float f = static_cast<float>(bad);
          std::memcpy(b.data() + x.payload + off, &f, 4);
        } else {
          std::memcpy(b.data() + x.payload + off, &bad, 8);
        }
        cases.push_back({"record " + std::to_string(k + 1) + " (" + x.kind + ") byte " + std::to_string(off) + " -> " +
                             std::to_string(bad),
                         b});
      }
    }
  }
  expect_all_kept(run_all(cases));
}

// Each record in turn made four bytes shorter, or four bytes longer, with consistent framing;
// its length bytes spoilt.
TEST_F(ModelFileDamage, RecordsOfTheWrongLength) {
  std::vector<Damage> cases;
  for (std::size_t k = 0; k < recs_.size(); ++k) {
    const std::string name = "record " + std::to_string(k + 1) + " (" + layout_[k].kind + ")";
    auto shorter = recs_, longer = recs_;
    if (shorter[k].size() >= 4) {
      shorter[k].resize(shorter[k].size() - 4);
      cases.push_back({name + " 4 bytes shorter", frame_all(shorter)});
    }
    longer[k].resize(longer[k].size() + 4, '\0');
    cases.push_back({name + " 4 bytes longer", frame_all(longer)});
    std::string b = bytes_;
    const std::size_t s = layout_[k].start;
    b[s] = static_cast<char>(static_cast<unsigned char>(b[s]) ^ 0x40);
    cases.push_back({name + " leading length byte spoilt", b});
    if (layout_[k].size > 127) {
      cases.push_back({name + " long length halved", with_word(bytes_, s + 1, static_cast<std::int32_t>(layout_[k].size / 2))});
      cases.push_back({name + " long length doubled", with_word(bytes_, s + 1, static_cast<std::int32_t>(layout_[k].size * 2))});
    }
  }
  // Records left out and records repeated.
  for (std::size_t k = 0; k < recs_.size(); ++k) {
    auto fewer = recs_, more = recs_;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
    more.insert(more.begin() + static_cast<std::ptrdiff_t>(k), recs_[k]);
    cases.push_back({"record " + std::to_string(k + 1) + " (" + layout_[k].kind + ") left out", frame_all(fewer)});
    cases.push_back({"record " + std::to_string(k + 1) + " (" + layout_[k].kind + ") twice", frame_all(more)});
  }
  expect_all_kept(run_all(cases));
}

}  // namespace
