#include "libfiles/support_catalogue.hpp"

#include <algorithm>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "rt/binio.hpp"

namespace libfiles {

namespace {

constexpr double kLoadScale = 1e10;  // loads and travels equal within 1e-10

// Lexicographic three-way result: the first non-zero one.
template <typename... Ints>
bool Less(Ints... c) {
  for (int v : {c...})
    if (v != 0) return v < 0;
  return false;
}

int CompareFlag(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

template <typename Seq>
auto FindCode(Seq& seq, std::string_view c) {
  return std::find_if(seq.begin(), seq.end(), [c](const auto& e) { return e.code.view() == c; });
}

template <typename Seq>
void RemoveFirst(Seq& seq, std::string_view c) {
  auto it = FindCode(seq, c);
  if (it != seq.end()) seq.erase(it);
}

void SetUnlessUnset(double& stored, double given) {
  if (given != UnsetValue) stored = given;  // exact test: callers pass UnsetValue to keep a value
}

}  // namespace

bool CCLSSizeCode::operator<(const CCLSSizeCode& o) const {
  return Less(CompareFlag(user, o.user), CompareTolerant(max_load, o.max_load, kLoadScale),
              CompareBytes(code.view(), o.code.view()));
}

bool CCLSTravelCode::operator<(const CCLSTravelCode& o) const {
  return Less(CompareFlag(user, o.user), CompareExact(travel, o.travel),
              CompareBytes(code.view(), o.code.view()));
}

bool CCLSManufac::operator<(const CCLSManufac& o) const {
  return Less(CompareFlag(user, o.user), CompareBytes(name.view(), o.name.view()));
}

bool CVLSSizeCode::operator<(const CVLSSizeCode& o) const {
  return Less(CompareFlag(user, o.user), CompareTolerant(max_load, o.max_load, kLoadScale),
              CompareBytes(code.view(), o.code.view()));
}

bool CVLSSupportCode::operator<(const CVLSSupportCode& o) const {
  return Less(CompareFlag(user, o.user), CompareTolerant(max_travel, o.max_travel, kLoadScale),
              CompareBytes(code.view(), o.code.view()));
}

bool CVLSManufac::operator<(const CVLSManufac& o) const {
  return Less(CompareFlag(user, o.user), CompareBytes(name.view(), o.name.view()));
}

CCLSTravelCode::SizeCodes::iterator CCLSTravelCode::FindSizeCode(std::string_view c) {
  return FindCode(size_codes, c);
}
CCLSTravelCode::SizeCodes::const_iterator CCLSTravelCode::FindSizeCode(std::string_view c) const {
  return FindCode(size_codes, c);
}

void CCLSTravelCode::AddSizeCode(const CCLSSizeCode& s) {
  auto it = FindSizeCode(s.code.view());
  if (it != size_codes.end()) SetUnlessUnset(it->max_load, s.max_load);
  else size_codes.push_back(s);
}

CCLSManufac::TravelCodes::iterator CCLSManufac::FindTravelCode(std::string_view c) {
  return FindCode(travel_codes, c);
}
CCLSManufac::TravelCodes::const_iterator CCLSManufac::FindTravelCode(std::string_view c) const {
  return FindCode(travel_codes, c);
}

bool CCLSManufac::HasSizeCode(std::string_view travel, std::string_view size) const {
  auto t = FindTravelCode(travel);
  return t != travel_codes.end() && t->FindSizeCode(size) != t->size_codes.end();
}

bool CCLSManufac::GetTravelCode(std::string_view c, CCLSTravelCode& out) const {
  auto t = FindTravelCode(c);
  if (t == travel_codes.end()) return false;
  out = *t;
  return true;
}

bool CCLSManufac::GetSizeCode(std::string_view travel, std::string_view size, CCLSSizeCode& out) const {
  auto t = FindTravelCode(travel);
  if (t == travel_codes.end()) return false;
  auto s = t->FindSizeCode(size);
  if (s == t->size_codes.end()) return false;
  out = *s;
  return true;
}

void CCLSManufac::AddTravelCode(const CCLSTravelCode& t) {
  auto it = FindTravelCode(t.code.view());
  if (it != travel_codes.end()) SetUnlessUnset(it->travel, t.travel);
  else travel_codes.push_back(t);
}

void CCLSManufac::AddSizeCode(std::string_view travel, const CCLSSizeCode& s) {
  auto t = FindTravelCode(travel);
  if (t != travel_codes.end()) t->AddSizeCode(s);
}

void CCLSManufac::RemoveTravelCode(std::string_view c) { RemoveFirst(travel_codes, c); }

void CCLSManufac::RemoveSizeCode(std::string_view travel, std::string_view size) {
  auto t = FindTravelCode(travel);
  if (t != travel_codes.end()) RemoveFirst(t->size_codes, size);
}

CVLSManufac::SizeCodes::iterator CVLSManufac::FindSizeCode(std::string_view c) {
  return FindCode(size_codes, c);
}
CVLSManufac::SizeCodes::const_iterator CVLSManufac::FindSizeCode(std::string_view c) const {
  return FindCode(size_codes, c);
}
CVLSManufac::SupportCodes::iterator CVLSManufac::FindSupportCode(std::string_view c) {
  return FindCode(support_codes, c);
}
CVLSManufac::SupportCodes::const_iterator CVLSManufac::FindSupportCode(std::string_view c) const {
  return FindCode(support_codes, c);
}

bool CVLSManufac::GetSizeCode(std::string_view c, CVLSSizeCode& out) const {
  auto it = FindSizeCode(c);
  if (it == size_codes.end()) return false;
  out = *it;
  return true;
}

bool CVLSManufac::GetSupportCode(std::string_view c, CVLSSupportCode& out) const {
  auto it = FindSupportCode(c);
  if (it == support_codes.end()) return false;
  out = *it;
  return true;
}

void CVLSManufac::AddSizeCode(const CVLSSizeCode& s) {
  auto it = FindSizeCode(s.code.view());
  if (it == size_codes.end()) {
    size_codes.push_back(s);
    return;
  }
  SetUnlessUnset(it->max_load, s.max_load);
  SetUnlessUnset(it->min_load, s.min_load);
}

void CVLSManufac::AddSupportCode(const CVLSSupportCode& s) {
  auto it = FindSupportCode(s.code.view());
  if (it != support_codes.end()) SetUnlessUnset(it->max_travel, s.max_travel);
  else support_codes.push_back(s);
}

void CVLSManufac::RemoveSizeCode(std::string_view c) { RemoveFirst(size_codes, c); }
void CVLSManufac::RemoveSupportCode(std::string_view c) { RemoveFirst(support_codes, c); }

// ---- records ----

namespace {

// Reads exactly n bytes into a reader; a short read leaves the stream failed.
bool ReadChunk(std::istream& in, std::vector<char>& buf, std::size_t n) {
  buf.resize(n);
  in.read(buf.data(), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n && !in.fail();
}

// A count read from a file: negative counts mark a damaged record.
bool ReadCount(std::istream& in, std::int32_t& n) {
  std::vector<char> b;
  if (!ReadChunk(in, b, 4)) return false;
  rt::ByteReader r(b);
  n = r.i4();
  if (n < 0) {
    in.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

template <std::size_t N>
void GetText(rt::ByteReader& r, CText<N>& t) { r.bytes(t.data(), N); }

template <std::size_t N>
void PutText(rt::ByteWriter& w, const CText<N>& t) { w.bytes(t.data(), N); }

unsigned char GetFlag(rt::ByteReader& r) {
  unsigned char f;
  r.bytes(&f, 1);
  return f;
}

void PutFlag(rt::ByteWriter& w, unsigned char f) { w.bytes(&f, 1); }

// The manufacturer head: name, flag and the first count.
bool ReadHead(std::istream& in, NameText& name, unsigned char& user, std::int32_t& n) {
  std::vector<char> b;
  if (!ReadChunk(in, b, 65)) return false;
  rt::ByteReader r(b);
  GetText(r, name);
  user = GetFlag(r);
  return ReadCount(in, n);
}

void Flush(std::ostream& out, const rt::ByteWriter& w) {
  out.write(w.buffer().data(), static_cast<std::streamsize>(w.size()));
}

}  // namespace

std::istream& ReadCLSManufac(std::istream& in, CCLSManufac& m) {
  std::int32_t n = 0;
  if (!ReadHead(in, m.name, m.user, n)) return in;
  std::vector<char> b;
  // Entries are read one by one until the count or the end of the data, never reserved by count.
  for (std::int32_t i = 0; i < n && in.good(); ++i) {
    CCLSTravelCode t;
    if (!ReadChunk(in, b, 25)) return in;
    rt::ByteReader r(b);
    GetText(r, t.code);
    t.user = GetFlag(r);
    t.travel = r.r8();
    std::int32_t k = 0;
    if (!ReadCount(in, k)) return in;
    for (std::int32_t j = 0; j < k; ++j) {
      if (!ReadChunk(in, b, 25)) return in;
      rt::ByteReader s(b);
      CCLSSizeCode c;
      GetText(s, c.code);
      c.max_load = s.r8();
      c.user = GetFlag(s);
      t.size_codes.push_back(c);
    }
    std::sort(t.size_codes.begin(), t.size_codes.end());
    m.travel_codes.push_back(std::move(t));
  }
  std::sort(m.travel_codes.begin(), m.travel_codes.end());
  return in;
}

std::ostream& WriteCLSManufac(std::ostream& out, const CCLSManufac& m) {
  rt::ByteWriter w;
  PutText(w, m.name);
  PutFlag(w, m.user);
  w.i4(static_cast<std::int32_t>(m.travel_codes.size()));
  for (const auto& t : m.travel_codes) {
    PutText(w, t.code);
    PutFlag(w, t.user);
    w.r8(t.travel);
    w.i4(static_cast<std::int32_t>(t.size_codes.size()));
    for (const auto& s : t.size_codes) {
      PutText(w, s.code);
      w.r8(s.max_load);
      PutFlag(w, s.user);
    }
  }
  Flush(out, w);
  return out;
}

std::istream& ReadVLSManufac(std::istream& in, CVLSManufac& m) {
  std::int32_t n = 0;
  if (!ReadHead(in, m.name, m.user, n)) return in;
  std::vector<char> b;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!ReadChunk(in, b, 33)) return in;
    rt::ByteReader r(b);
    CVLSSizeCode s;
    GetText(r, s.code);
    s.min_load = r.r8();
    s.max_load = r.r8();
    s.user = GetFlag(r);
    m.size_codes.push_back(s);
  }
  std::sort(m.size_codes.begin(), m.size_codes.end());
  std::int32_t k = 0;
  if (!ReadCount(in, k)) return in;
  for (std::int32_t j = 0; j < k; ++j) {
    if (!ReadChunk(in, b, 29)) return in;
    rt::ByteReader r(b);
    r.skip(4);  // lead field, carries nothing
    CVLSSupportCode s;
    GetText(r, s.code);
    s.max_travel = r.r8();
    s.user = GetFlag(r);
    m.support_codes.push_back(s);
  }
  std::sort(m.support_codes.begin(), m.support_codes.end());
  return in;
}

std::ostream& WriteVLSManufac(std::ostream& out, const CVLSManufac& m) {
  rt::ByteWriter w;
  PutText(w, m.name);
  PutFlag(w, m.user);
  w.i4(static_cast<std::int32_t>(m.size_codes.size()));
  for (const auto& s : m.size_codes) {
    PutText(w, s.code);
    w.r8(s.min_load);
    w.r8(s.max_load);
    PutFlag(w, s.user);
  }
  w.i4(static_cast<std::int32_t>(m.support_codes.size()));
  for (const auto& s : m.support_codes) {
    w.i4(0);  // lead field
    PutText(w, s.code);
    w.r8(s.max_travel);
    PutFlag(w, s.user);
  }
  Flush(out, w);
  return out;
}

// ---- files ----

namespace {

template <typename Manufac, typename ReadFn>
std::vector<Manufac> ReadCatalogue(const std::filesystem::path& path, ReadFn read, bool unique) {
  std::vector<Manufac> list;
  std::ifstream in(path, std::ios::binary);
  if (!in) return list;
  while (in.good() && in.peek() != std::char_traits<char>::eof()) {
    Manufac m;
    read(in, m);
    if (!in.good()) break;  // incomplete record: dropped, reading ends
    bool seen = unique && std::any_of(list.begin(), list.end(),
                                      [&](const Manufac& e) { return e.name.view() == m.name.view(); });
    if (!seen) list.push_back(std::move(m));
  }
  return list;
}

template <typename Manufac, typename WriteFn>
void WriteCatalogue(const std::filesystem::path& path, const std::vector<Manufac>& list, WriteFn write) {
  std::ostringstream out(std::ios::binary);
  for (const auto& m : list) write(out, m);
  std::string s = out.str();
  WriteFileReplacing(path, std::vector<char>(s.begin(), s.end()));
}

}  // namespace

std::vector<CCLSManufac> ReadCLSFile(const std::filesystem::path& path, bool unique_names) {
  return ReadCatalogue<CCLSManufac>(
      path, [](std::istream& in, CCLSManufac& m) { ReadCLSManufac(in, m); }, unique_names);
}

std::vector<CVLSManufac> ReadVLSFile(const std::filesystem::path& path) {
  return ReadCatalogue<CVLSManufac>(
      path, [](std::istream& in, CVLSManufac& m) { ReadVLSManufac(in, m); }, false);
}

void WriteCLSFile(const std::filesystem::path& path, const std::vector<CCLSManufac>& list) {
  WriteCatalogue(path, list, [](std::ostream& o, const CCLSManufac& m) { WriteCLSManufac(o, m); });
}

void WriteVLSFile(const std::filesystem::path& path, const std::vector<CVLSManufac>& list) {
  WriteCatalogue(path, list, [](std::ostream& o, const CVLSManufac& m) { WriteVLSManufac(o, m); });
}

}  // namespace libfiles
