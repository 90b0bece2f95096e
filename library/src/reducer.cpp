#include "libfiles/reducer.hpp"

#include <charconv>
#include <string>
#include <ostream>

#include "rt/binio.hpp"

namespace libfiles {

NominalValue ParseNominal(std::string_view t) {
  for (auto [unit, kind] : {std::pair{std::string_view("IN"), 0}, std::pair{std::string_view("MM"), 1}}) {
    std::size_t at = t.find(unit);
    if (at == std::string_view::npos) continue;
    double v = ParseLeadingNumber(t.substr(0, at));
    return {v > 0 ? kind : 2, v};
  }
  return {2, 0.0};
}

bool NominalLess(std::string_view a, std::string_view b) {
  NominalValue x = ParseNominal(a), y = ParseNominal(b);
  if (x.kind != y.kind) return x.kind < y.kind;
  if (int c = CompareExact(x.number, y.number)) return c < 0;
  return CompareBytes(a, b) < 0;
}

bool ReducerLibraryEntry::operator<(const ReducerLibraryEntry& o) const {
  if (large.view() == o.large.view()) return NominalLess(small.view(), o.small.view());
  return NominalLess(large.view(), o.large.view());
}

std::vector<char> EncodeReducer(const ReducerLibraryEntry& e) {
  rt::ByteWriter w;
  w.bytes(e.large.data(), 16);
  w.bytes(e.small.data(), 16);
  w.r8(e.length);
  return w.buffer();
}

std::size_t LoadReducerLibrary(const std::filesystem::path& path, ReducerLibrary& lib) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return 0;
  std::size_t n = bytes->size() / kReducerRecordSize;  // a last incomplete record is ignored
  for (std::size_t i = 0; i < n; ++i) {
    rt::ByteReader r(bytes->data() + i * kReducerRecordSize, kReducerRecordSize, "reducer record");
    ReducerLibraryEntry e;
    r.bytes(e.large.data(), 16);
    r.bytes(e.small.data(), 16);
    e.length = r.r8();
    lib.insert(e);  // the first of two equivalent records wins
  }
  return n;
}

void WriteReducerFile(const std::filesystem::path& path, const std::vector<ReducerLibraryEntry>& entries) {
  std::vector<char> out;
  for (const auto& e : entries) {
    auto rec = EncodeReducer(e);
    out.insert(out.end(), rec.begin(), rec.end());
  }
  WriteFileReplacing(path, out);
}

namespace {

std::string PadRight(const std::string& s, std::size_t w) {
  return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

// "%10.2f" with a point whatever the process locale.
std::string FixedTwoDecimals(double v, std::size_t w) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("*");
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

}  // namespace

void WriteReducerReport(std::ostream& out, const ReducerLibrary& lib) {
  out << "TALV System Reducer Library\r\n";
  std::string previous;
  for (const auto& e : lib) {
    std::string large = e.large.str(), small = e.small.str();
    if (large != previous) {
      out << "\r\nLarge Nominal   Small Nominal   Length(in)\r\n" << PadRight(large, 8) << "        ";
    } else {
      out << std::string(16, ' ');
    }
    out << PadRight(small, 8) << "        " << FixedTwoDecimals(e.length, 10) << "\r\n";
    previous = large;
  }
}

}  // namespace libfiles
