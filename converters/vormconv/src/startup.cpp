// Start-up of the converter: names, the database files, the scratch stores, the small routines
// and the field layouts shared by the export groups.
#include <stdlib.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "rt/format.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "talv/virtual_arrays.hpp"
#include "textconv/keyword_file.hpp"
#include "vormconv/vormconv.hpp"

namespace vormconv {

namespace {

constexpr int kTreeCopyUnit = 33;   // scratch copy of ".VD3" (virtual file 1)
constexpr int kTreeUnit = 32;       // ".VD3", read only
constexpr int kPointUnit = 46;      // point store (virtual file 4)
constexpr int kTreeFile = 1, kPointFile = 4;
constexpr std::size_t kRecBytes = 512;

// The records of ".VD1" and ".VD2": each framed by a 4-byte byte count before and after it.
class FramedFile {
 public:
  FramedFile(std::string path, std::string bytes) : path_(std::move(path)), b_(std::move(bytes)) {}
  bool AtEnd() const { return pos_ >= b_.size(); }
  // The next record; BadDatabase when its framing is broken or runs past the end.
  std::string Next(const char* what) {
    if (b_.size() - pos_ < 8) throw BadDatabase(path_ + ": the file ends within " + what);
    std::int32_t n = 0, m = 0;
    std::memcpy(&n, b_.data() + pos_, 4);
    if (n < 0 || static_cast<std::size_t>(n) > b_.size() - pos_ - 8)
      throw BadDatabase(path_ + ": record length " + std::to_string(n) + " of " + what + " runs past the end of the file");
    std::memcpy(&m, b_.data() + pos_ + 4 + static_cast<std::size_t>(n), 4);
    if (m != n) throw BadDatabase(path_ + ": the record framing of " + what + " is broken");
    std::string r = b_.substr(pos_ + 4, static_cast<std::size_t>(n));
    pos_ += 8 + static_cast<std::size_t>(n);
    return r;
  }
  std::string NextAtLeast(std::size_t bytes, const char* what) {
    std::string r = Next(what);
    if (r.size() < bytes)
      throw BadDatabase(path_ + ": " + what + " holds " + std::to_string(r.size()) + " bytes, not " + std::to_string(bytes));
    return r;
  }

 private:
  std::string path_, b_;
  std::size_t pos_ = 0;
};

std::int32_t I32(const std::string& r, std::size_t word) {
  std::int32_t v = 0;
  std::memcpy(&v, r.data() + 4 * word, 4);
  return v;
}

// The bytes of a database file; BadDatabase when it is missing or empty.
std::string ReadDatabaseFile(const std::string& path) {
  const auto found = rt::find_file(path);
  if (!found) throw BadDatabase("database file " + path + " not found");
  std::ifstream f(*found, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), {});
  if (!f.good() && !f.eof()) throw BadDatabase("database file " + path + " cannot be read");
  if (bytes.empty()) throw BadDatabase("database file " + path + " is empty");
  return bytes;
}

}  // namespace

float RNUL() { return std::bit_cast<float>(static_cast<std::uint32_t>(0xCD9B2776u)); }
bool RISNUL(float x) { return x <= RNUL(); }

Names NamesOf(std::string a) {
  const std::size_t b = a.find_first_not_of(' ');
  a = b == std::string::npos ? std::string() : a.substr(b);
  a = std::string(rt::rtrim(a));
  Names n;
  n.base = a;
  if (a.size() > 4) {
    const std::string ext = a.substr(a.size() - 4);
    if (ext == ".VD3" || ext == ".vd3") n.base = a.substr(0, a.size() - 4);
  }
  n.cnv = n.base + ".CNV";
  return n;
}

void CONUNT(float VALUE, const std::string& FROM, const std::string& TO, float& RESULT,
            const std::function<void(const std::string&)>& warn) {
  auto code = [](const std::string& c) { return (c + "  ").substr(0, 2); };
  const std::string f = code(FROM), t = code(TO);
  if (f == t) {
    RESULT = VALUE;
    return;
  }
  if (f == "C " || f == "F ") return;
  static const std::string kCodes = "M MMFT10INFILBN KGBA";
  static const float kFactor[10] = {1.0f, 0.001f, 0.3048f, 30.48f, 0.0254f, 0.0254f, 4.44822f, 1.0f, 9.80665f, 100000.0f};
  auto factor = [&](const std::string& c) {
    const std::size_t p = kCodes.find(c);
    if (p == std::string::npos) {
      if (warn) warn("Warning: unit code \"" + c + "\" is not known; it is converted with the factor 1");
      return 1.0;
    }
    return static_cast<double>(kFactor[(p + 1) / 2]);
  };
  RESULT = static_cast<float>(static_cast<double>(VALUE) * factor(f) / factor(t));
}

std::string TXT(std::string_view s, int w) { return rt::edit_a(s, w); }
std::string INT(long long v, int w) { return rt::edit_i(v, w); }
std::string FIX(float x, int w, int d) { return RISNUL(x) ? std::string() : rt::edit_f(x, w, d); }
std::string GEN(float x) { return RISNUL(x) ? std::string() : rt::edit_g(x, 14, 7); }
std::string FMTREL(float x) { return RISNUL(x) ? std::string(12, ' ') : rt::edit_f(x, 12, 4); }
std::string FMTINT(std::int32_t k) { return k == kNulInt ? std::string(8, ' ') : rt::edit_i(k, 8); }

std::string INFLD(long long ival, int nw, int mind, std::string_view just) {
  int nd = 1;
  for (long long v = ival < 0 ? -ival : ival; v >= 10; v /= 10) ++nd;
  if (ival < 0) ++nd;
  const int w = std::max(nd, mind);
  std::string work = rt::edit_i(ival, w, mind);
  work.resize(20, ' ');
  std::string out(static_cast<std::size_t>(nw), ' ');
  const std::string head = work.substr(0, static_cast<std::size_t>(nw));
  if (just == "LEFT") {
    const std::size_t f = head.find_first_not_of(' ');
    if (f != std::string::npos) out.replace(0, head.size() - f, head.substr(f));
  } else if (just == "RIGHT") {
    const std::size_t l = head.find_last_not_of(' ');
    if (l != std::string::npos) out.replace(static_cast<std::size_t>(nw) - (l + 1), l + 1, head.substr(0, l + 1));
  } else {
    out = head;
  }
  return out;
}

Converter::Converter(std::function<void(const std::string&)> out) : out_(std::move(out)), ambient_(RNUL()) {
  for (auto& t : titles_) t = std::string(78, ' ');
  for (auto& u : units_) u = "  ";
}

Converter::~Converter() {
  rt::close_unit(kTreeUnit);
  rt::close_unit(kTreeCopyUnit, rt::Dispose::Delete);
  rt::close_unit(kPointUnit, rt::Dispose::Delete);
  if (!scratch_dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratch_dir_, ec);
  }
}

int Converter::Run(const std::string& argument) {
  const Names n = NamesOf(argument);
  // A run that fails leaves the keyword file as it was (the editor's import sets an older one
  // aside before it starts a converter, so none can pass for this run's result).
  try {
    LOAD(n);
    const std::string text = EXPORT();
    if (const std::string why = cnv::WriteKeywordFile(n.cnv, text); !why.empty())
      throw std::runtime_error("the keyword file " + n.cnv + " cannot be written: " + why);
    out_("Finished");
    return 0;
  } catch (const Stop& e) {
    out_(e.what());
  } catch (const BadDatabase& e) {
    out_(std::string("Bad database: ") + e.what());
  } catch (const std::exception& e) {
    out_(std::string("Error: ") + e.what());
  }
  return 1;
}

void Converter::LOAD(const Names& n) {
  // Scratch stores in a folder of their own under the temporary folder.
  std::string tmpl = (std::filesystem::temp_directory_path() / "vormconv_XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("no scratch folder can be made in the temporary folder");
  scratch_dir_ = tmpl;
  VIRTUAL_ARRAYS::INIVA(17000);
  rt::OpenSpec s;
  s.name = scratch_dir_ + "/points";
  s.access = rt::Access::Direct;
  s.form = rt::Form::Unformatted;
  s.status = rt::Status::Replace;
  s.recl = kRecBytes;
  s.delete_on_close = true;
  if (rt::open_unit(kPointUnit, s) != 0) throw std::runtime_error("the point store cannot be opened");
  VIRTUAL_ARRAYS::NEWVA(kPointFile, kPointUnit);

  LDPS1(n.base);
  CopyTree(n.base + ".VD3");
  SYS022();
}

void Converter::LDPS1(const std::string& base) {
  // ".VD1": the settings; only the version text takes part in the conversion.
  {
    const std::string path = base + ".VD1";
    FramedFile f(path, ReadDatabaseFile(path));
    f.NextAtLeast(8, "settings record 1");
    for (int r = 2; r <= 25; ++r) f.NextAtLeast(12, "a settings record");
    f.NextAtLeast(24, "settings record 26");
    f.NextAtLeast(28, "settings record 27");
    f.NextAtLeast(71, "settings record 28");  // short form 71 bytes, long form 79
    if (!f.AtEnd()) {
      const std::string v = f.Next("the version record");
      if (v.size() >= 6) version_ = v.substr(0, 6);
    }
  }
  // ".VD2": points, fitting table, orientation table.
  const std::string path = base + ".VD2";
  FramedFile f(path, ReadDatabaseFile(path));
  std::string r = f.Next("the first record");
  if (r.size() == 5 && r[2] == '.') r = f.Next("the counts record");
  if (r.size() < 12) throw BadDatabase(path + ": the counts record is too short");
  const std::int32_t np = I32(r, 0), nf = I32(r, 1), no = I32(r, 2);
  if (np < 0 || nf < 0 || no < 0) throw BadDatabase(path + ": negative point, fitting or orientation count");
  if (no > 100) throw BadDatabase(path + ": " + std::to_string(no) + " orientation entries (the table holds 100)");
  for (std::int32_t p = 1; p <= np; ++p) {
    const std::string pr = f.NextAtLeast(32, "a point record");
    std::int32_t w[10] = {};
    std::memcpy(w, pr.data(), 28);
    w[6] = I32(pr, 7) != 0 ? -1 : 0;
    VIRTUAL_ARRAYS::PUTVA(10 * p - 9, w, 7, kPointFile);
  }
  np_ = np;
  fit_.assign(static_cast<std::size_t>(nf) + 1, {0, 0});
  for (std::int32_t k = 1; k <= nf; ++k) {
    const std::string fr = f.NextAtLeast(8, "a fitting table record");
    fit_[static_cast<std::size_t>(k)] = {I32(fr, 0), I32(fr, 1)};
  }
  ori_.assign(static_cast<std::size_t>(no) + 1, Orientation{});
  for (std::int32_t k = 1; k <= no; ++k) {
    const std::string orr = f.NextAtLeast(18, "an orientation record");
    Orientation& o = ori_[static_cast<std::size_t>(k)];
    o.key = I32(orr, 0);
    o.t6 = orr.substr(4, 6);
    o.t4 = orr.substr(10, 4);
    std::memcpy(&o.w, orr.data() + 14, 4);
  }
}

void Converter::CopyTree(const std::string& path) {
  rt::OpenSpec in;
  in.name = path;
  in.access = rt::Access::Direct;
  in.form = rt::Form::Unformatted;
  in.status = rt::Status::Old;
  in.action = rt::Action::Read;
  in.recl = kRecBytes;
  if (rt::open_unit(kTreeUnit, in) != 0) throw BadDatabase("database file " + path + " not found");
  rt::OpenSpec out = in;
  out.name = scratch_dir_ + "/tree";
  out.status = rt::Status::Replace;
  out.action = rt::Action::ReadWrite;
  out.delete_on_close = true;
  if (rt::open_unit(kTreeCopyUnit, out) != 0) throw std::runtime_error("the scratch copy of the tree cannot be opened");
  std::int32_t rec[128];
  int n = 0;
  for (int ierr = 0;;) {
    VIRTUAL_ARRAYS::RANIN1(kTreeUnit, n + 1, rec, 128, ierr);
    if (ierr != 0) break;
    VIRTUAL_ARRAYS::RANOUT(kTreeCopyUnit, ++n, rec, 128);
  }
  rt::close_unit(kTreeUnit);
  if (n == 0) throw BadDatabase("database file " + path + " holds no record");
  std::int32_t count = 0;
  rt::read_direct(kTreeCopyUnit, 1, &count, 4);
  if (count < 1 || count > n)
    throw BadDatabase(path + ": record count " + std::to_string(count) + " in word 0, but the file holds " + std::to_string(n));
  VIRTUAL_ARRAYS::OLDVA(kTreeFile, kTreeCopyUnit);
  tree_.TRRECO(kTreeFile);
}

Point Converter::PointAt(int n) {
  if (n < 1 || n > np_)
    throw BadDatabase("point " + std::to_string(n) + " lies outside the " + std::to_string(np_) + " points of the database");
  std::int32_t w[7] = {};
  VIRTUAL_ARRAYS::GETVA(10 * n - 9, w, 7, kPointFile);
  Point p;
  p.x = std::bit_cast<float>(w[0]);
  p.y = std::bit_cast<float>(w[1]);
  p.z = std::bit_cast<float>(w[2]);
  for (int i = 0; i < 4; ++i) p.pipes[static_cast<std::size_t>(i)] = w[3 + i];
  p.valid = w[6] == -1;
  return p;
}

bool Converter::At(std::initializer_list<int> path) {
  bool first = true;
  for (int c : path) {
    if (first) tree_.TRSON1(c);
    else tree_.TRSON(c);
    first = false;
    if (tree_.IERR != 0) return false;
  }
  return true;
}

bool Converter::Data(Words& out, int nmax) {
  out = tree_.TRGET(nmax);
  return tree_.IERR == 0 || tree_.IERR == 3;
}

bool Converter::ReadAt(std::initializer_list<int> path, Words& out, int nmax) {
  last_record_.clear();
  for (int c : path) last_record_ += (last_record_.empty() ? "" : ",") + std::to_string(c);
  return At(path) && Data(out, nmax);
}

int Converter::Count(std::int32_t n, const std::string& what) const {
  if (n < 0 || n > tree_.MaxNodes())
    throw BadDatabase(what + " " + std::to_string(n) + " lies beyond what the tree file can hold (0 to " +
                      std::to_string(tree_.MaxNodes()) + " entries in its " + std::to_string(tree_.NTOP()) +
                      " used words)");
  return n;
}

void Converter::Line(const std::string& s) {
  // Every field after the keyword, and every field of a line without one (the rows of a matrix).
  const std::size_t eq = s.find('=');
  for (std::size_t at = eq == std::string::npos ? 0 : eq + 1; at < s.size();) {
    std::size_t end = s.find(',', at);
    if (end == std::string::npos) end = s.size();
    std::string v = s.substr(at, end - at);
    v.erase(0, v.find_first_not_of(' '));
    v.erase(v.find_last_not_of(' ') + 1);
    for (const char* bad : {"NaN", "Inf", "-Inf", "Infinity", "-Infinity"})
      if (v == bad)
        throw BadDatabase("the value " + v + " of the keyword line " +
                          (eq == std::string::npos ? "\"" + s + "\"" : s.substr(0, eq)) +
                          " is not a number (the record read last: " + last_record_ + ")");
    at = end + 1;
  }
  kw_.Raw(s);
}

void Converter::SYS022() {
  lcnames_.clear();
  Words w;
  if (!ReadAt({5, 0}, w, 1) || w.empty()) return;
  const int n = w[0];
  if (n < 0 || n > 100) throw BadDatabase("load case sheet: " + std::to_string(n) + " load cases (at most 100)");
  Words names;
  std::string all(800, ' ');
  if (ReadAt({5, 1}, names, 200)) all = UNPAK(names, 800);
  for (int i = 0; i < n; ++i) lcnames_.push_back(all.substr(static_cast<std::size_t>(8 * i), 8));
}

std::string Converter::LCNAME(std::int32_t n) const {
  if (n < 1 || static_cast<std::size_t>(n) > lcnames_.size()) return std::string(8, ' ');
  return lcnames_[static_cast<std::size_t>(n - 1)];
}

}  // namespace vormconv
