// The companion Appendix H results file (.sv2):
//   int format (1); int N, N names of 16 bytes (NUL-padded); int L, then L label records:
//   name (16 bytes), head (68 bytes), and per case block A (260), block B (260), C (12 doubles),
//   D (12 doubles). Little-endian, no padding.
#include <algorithm>
#include <cstring>

#include "rt/binio.hpp"
#include "rt/system.hpp"
#include "state.hpp"
#include "units/units.hpp"

namespace results {

using namespace detail;

namespace {

// Bytes per case: two blocks of 260 and two runs of 12 doubles, 520 + 192 = 712. A label record
// with 3 cases therefore takes 16 + 68 + 3 * 712 = 2220 bytes.
constexpr std::size_t kName = 16, kHead = 68, kBlock = 260, kReals = 96;
constexpr std::size_t kPerCase = 2 * kBlock + 2 * kReals;

// A name that uses all 16 bytes has no NUL, so the scan also stops at kName and never runs into
// the field that follows.
std::string name_of(const char* p) {
  std::size_t n = 0;
  while (n < kName && p[n] != '\0') ++n;
  return std::string(p, n);
}

void put_name(rt::ByteWriter& w, const std::string& s) {
  char buf[kName] = {};
  std::memcpy(buf, s.data(), std::min(s.size(), kName));
  w.bytes(buf, kName);
}

}  // namespace

AppHResultsFile::~AppHResultsFile() { Close(); }

// Nothing is written before Close, so a writer may fill the arrays before or after opening.
// Opening an object that is already open closes it first, which saves its content in write mode,
// and then empties the arrays, even when the new file cannot be opened.
bool AppHResultsFile::Open(const std::string& path, bool write) {
  if (open_) {
    Close();
    cases.clear();
    labels.clear();
    records.clear();
  }
  std::FILE* f = std::fopen(path.c_str(), write ? "wb" : "rb");
  if (f == nullptr) return false;
  file_.reset(f);
  write_ = write;
  open_ = true;
  truncated_ = false;
  // The return value only says that the file was opened. A reader learns from truncated() whether
  // the content was complete.
  if (!write) {
    std::vector<char> bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    Read(bytes);
  }
  return true;
}

// Reads what the file holds; a file that ends before its counts are met keeps the complete
// names and label records read so far, and counts are checked against the bytes left before
// anything is stored.
void AppHResultsFile::Read(const std::vector<char>& bytes) {
  cases.clear();
  labels.clear();
  records.clear();
  rt::ByteReader r(bytes, "Appendix H results file");
  try {
    r.skip(4);
    const std::int32_t N = r.i4();
    // A negative count takes the same way out as a short file: the handler at the end sets
    // truncated_ and keeps what was stored before.
    if (N < 0) throw rt::FormatError("negative case count");
    for (std::int32_t i = 0; i < N; ++i) {
      char nm[kName];
      r.bytes(nm, kName);
      cases.push_back(name_of(nm));
    }
    const std::int32_t L = r.i4();
    if (L < 0) throw rt::FormatError("negative label count");
    // N is not negative here, so the cast keeps its value. With 2 cases a label needs 16 + 68 +
    // 1424 = 1508 bytes; comparing that with the bytes left before each record keeps a damaged L
    // from storing partial records.
    const std::size_t per_label = kName + kHead + static_cast<std::size_t>(N) * kPerCase;
    for (std::int32_t l = 0; l < L; ++l) {
      if (r.remaining() < per_label) throw rt::FormatError("short label record");
      char nm[kName];
      r.bytes(nm, kName);
      AppHLabelRecord rec;
      const std::int32_t minus1 = -1;
      const double one = 1.0;
      // These defaults must go in before the file's bytes, which then overwrite bytes 0 to 67. In
      // the other order the real at byte 64 would destroy the last four bytes read from the file.
      std::memcpy(rec.head.data(), &minus1, 4);
      std::memcpy(rec.head.data() + 64, &one, 8);
      r.bytes(rec.head.data(), kHead);
      for (std::int32_t c = 0; c < N; ++c) {
        AppHLabelRecord::Block a{}, b{};
        r.bytes(a.data(), kBlock);
        r.bytes(b.data(), kBlock);
        std::array<double, 12> cc{}, dd{};
        for (double& v : cc) v = r.r8();
        for (double& v : dd) v = r.r8();
        rec.a.push_back(a);
        rec.b.push_back(b);
        rec.c.push_back(cc);
        rec.d.push_back(dd);
      }
      // Name and record are stored together, and only after the whole record has been read, so
      // labels and records keep the same length and one index serves both.
      labels.push_back(name_of(nm));
      records.push_back(std::move(rec));
    }
  } catch (const rt::FormatError&) {
    truncated_ = true;
  }
}

// Does nothing on a closed object, so the destructor can follow an explicit Close without writing
// the file a second time.
void AppHResultsFile::Close() {
  if (!open_) return;
  if (write_) {
    rt::ByteWriter w;
    w.i4(1);
    w.i4(static_cast<std::int32_t>(cases.size()));
    for (const std::string& c : cases) put_name(w, c);
    // The label count comes from records, not from labels; a record without a label gets an empty
    // name.
    w.i4(static_cast<std::int32_t>(records.size()));
    for (std::size_t l = 0; l < records.size(); ++l) {
      put_name(w, l < labels.size() ? labels[l] : std::string());
      const AppHLabelRecord& rec = records[l];
      w.bytes(rec.head.data(), kHead);
      // Every record gets exactly cases.size() blocks, because Read works out the record length
      // from the case count. Missing blocks are written as zeros and surplus ones are left out.
      for (std::size_t c = 0; c < cases.size(); ++c) {
        static const AppHLabelRecord::Block zero{};
        static const std::array<double, 12> none{};
        w.bytes((c < rec.a.size() ? rec.a[c] : zero).data(), kBlock);
        w.bytes((c < rec.b.size() ? rec.b[c] : zero).data(), kBlock);
        for (double v : c < rec.c.size() ? rec.c[c] : none) w.r8(v);
        for (double v : c < rec.d.size() ? rec.d[c] : none) w.r8(v);
      }
    }
    std::fwrite(w.buffer().data(), 1, w.size(), file_.get());
  }
  file_.reset();
  open_ = false;
}

void JobState::ClearAppH() {
  S().apph_cases.clear();
  S().apph_labels.clear();
  S().apph_records.clear();
}

// When the file cannot be opened, the job's lists stay as they were. A file that ends early is
// still used, with the label records that were complete.
void JobState::ReadAppH(const std::string& path) {
  AppHResultsFile& f = S().apph_file;
  const std::string found = rt::find_file(path).value_or(path);
  if (!f.Open(found, false)) return;
  S().apph_cases = f.cases;
  if (f.cases.empty()) {
    ClearAppH();
    return;
  }
  S().apph_labels = f.labels;
  S().apph_records = f.records;
}

int JobState::GetAppHCaseCount() const { return static_cast<int>(S().apph_cases.size()); }
int JobState::GetAppHLabelCount() const { return static_cast<int>(S().apph_labels.size()); }

namespace {
// A 16-character name fills the buffer with no NUL after it, so callers must limit the length
// themselves. A bad index returns false without a message and leaves the buffer alone.
bool copy_name(const std::vector<std::string>& v, int i, char buffer[16]) {
  if (i < 0 || i >= static_cast<int>(v.size())) return false;
  std::memset(buffer, 0, 16);
  const std::string& s = v[static_cast<std::size_t>(i)];
  std::memcpy(buffer, s.data(), std::min<std::size_t>(s.size(), 16));
  return true;
}
}  // namespace

bool JobState::GetAppHCaseName(int i, char buffer[16]) const { return copy_name(S().apph_cases, i, buffer); }
bool JobState::GetAppHLabelName(int i, char buffer[16]) const { return copy_name(S().apph_labels, i, buffer); }

double JobState::GetAppHStressFactor() const {
  // N/mm2 into the job's stress unit (systems 1, 2, 3: lbf/in2, kN/m2, kgf/m2) by the shared unit
  // factors: the force factor over the square of the length factor. Worked out once, as every
  // getAppHResults call asks for it.
  static const double factors[3] = {units::UnitExpressionFactor("LB/IN2", "N/MM2"),
                                    units::UnitExpressionFactor("KN/M2", "N/MM2"),
                                    units::UnitExpressionFactor("KG/M2", "N/MM2")};
  const int units = S().par.units;
  // Any other units number gives 1.0, so stresses stay in N/mm2. In system 2 the factor is 1000,
  // as 1 N/mm2 is 1000 kN/m2.
  return units >= 1 && units <= 3 ? factors[units - 1] : 1.0;
}

// Index a is the label record and b the case. On a bad index result is left untouched. Elements 0
// to 4 come from C, 5 to 9 from D, and the last two repeat the pair chosen below; the twelfth
// value of each array is passed on without a unit factor.
bool JobState::getAppHResults(int a, int b, double result[12]) const {
  const auto& recs = S().apph_records;
  if (a < 0 || a >= static_cast<int>(recs.size()) || b < 0 ||
      b >= static_cast<int>(recs[static_cast<std::size_t>(a)].c.size()) ||
      b >= static_cast<int>(recs[static_cast<std::size_t>(a)].d.size())) {
    ReportOutOfRange("getAppHResults");
    return false;
  }
  const double f = GetAppHStressFactor();
  const auto& C = recs[static_cast<std::size_t>(a)].c[static_cast<std::size_t>(b)];
  const auto& D = recs[static_cast<std::size_t>(a)].d[static_cast<std::size_t>(b)];
  result[0] = C[0] * f;
  result[1] = C[7] * f;
  result[2] = C[8] * f;
  result[3] = C[10] * f;
  result[4] = C[11];
  result[5] = D[0] * f;
  result[6] = D[7] * f;
  result[7] = D[8] * f;
  result[8] = D[10] * f;
  result[9] = D[11];
  // The -1 pair is a marker and is not scaled. Otherwise the array with the smaller twelfth value
  // supplies the pair, D on a tie: C[11] = 1.4 and D[11] = 1.1 give D[10] * f and 1.1.
  if (C[11] < 0 && D[11] < 0) {
    result[10] = -1;
    result[11] = -1;
  } else {
    const auto& g = D[11] <= C[11] ? D : C;
    result[10] = g[10] * f;
    result[11] = g[11];
  }
  return true;
}

}  // namespace results
