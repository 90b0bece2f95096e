// Writers of the dynamics files for the tests (the dynamics program that makes them is outside
// the suite): records in the sequential record form, and whole .DY1, .DY2 and .DY3 files.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace dywrite {

using Bytes = std::vector<unsigned char>;

// The data of one record, built field by field (little-endian).
struct Rec {
  Bytes d;
  Rec& i(std::int32_t v) { return put(&v, 4); }
  Rec& f(float v) { return put(&v, 4); }
  Rec& r8(double v) { return put(&v, 8); }
  Rec& text(const std::string& s, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) d.push_back(k < s.size() ? static_cast<unsigned char>(s[k]) : 0);
    return *this;
  }
  Rec& put(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    d.insert(d.end(), b, b + n);
    return *this;
  }
};

// Frames the data: short form up to 254 bytes, long form beyond.
inline Bytes Frame(const Bytes& data) {
  Bytes out;
  const std::int32_t n = static_cast<std::int32_t>(data.size());
  if (data.size() <= 254) {
    out.push_back(static_cast<unsigned char>(n));
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(static_cast<unsigned char>(n));
  } else {
    unsigned char len[4];
    std::memcpy(len, &n, 4);
    out.push_back(0xFF);
    out.insert(out.end(), len, len + 4);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), len, len + 4);
    out.push_back(0xFF);
  }
  return out;
}

struct File {
  Bytes bytes;
  File& add(const Rec& r) {
    const Bytes f = Frame(r.d);
    bytes.insert(bytes.end(), f.begin(), f.end());
    return *this;
  }
  void write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

using Set12 = std::array<float, 12>;

// .DY2 of response-spectrum results: per branch, per pipe, the value sets of its two ends.
struct SpectrumPipe {
  std::int32_t id = 0;
  std::vector<Set12> first, second;  // one per case
};
inline File Dy2Spectrum(int type, const std::vector<std::int32_t>& cases, int combined,
                        const std::vector<std::vector<SpectrumPipe>>& branches) {
  File f;
  Rec h;
  h.i(type).i(static_cast<std::int32_t>(cases.size())).i(combined).i(static_cast<std::int32_t>(branches.size()));
  for (auto c : cases) h.i(c);
  f.add(h);
  for (const auto& b : branches) {
    f.add(Rec().i(0).i(static_cast<std::int32_t>(b.size())));
    for (const auto& p : b) {
      f.add(Rec().i(p.id));
      for (const auto* end : {&p.first, &p.second}) {
        Rec v;
        for (const auto& s : *end)
          for (float x : s) v.f(x);
        f.add(v);
      }
    }
  }
  return f;
}

// A time-history record: translations, rotations, forces, moments, marker, time.
using Th14 = std::array<float, 14>;
struct HistoryPipe {
  std::int32_t id = 0;
  std::array<Th14, 4> records{};  // first end case 1, case 2, second end case 1, case 2
};
inline File Dy2History(const std::vector<std::vector<HistoryPipe>>& branches) {
  File f;
  f.add(Rec().i(3).i(2).i(0).i(static_cast<std::int32_t>(branches.size())).i(1).i(2));
  for (const auto& b : branches) {
    f.add(Rec().i(0).i(static_cast<std::int32_t>(b.size())));
    for (const auto& p : b) {
      f.add(Rec().i(p.id));
      for (const auto& r : p.records) {
        Rec v;
        for (float x : r) v.f(x);
        f.add(v);
      }
    }
  }
  return f;
}

// .DY3: header, totals, then the entries (constraints then anchors, per case for a spectrum).
struct SupportEntry {
  std::string label;
  std::array<float, 12> words{};  // response spectrum: words 3..14; time history: words 3..14, see below
  std::array<float, 12> second{}; // time history: words 15..26
};
inline Rec Totals(const std::string& unit, float mass) {
  Rec t;
  t.text(unit, 2).text("", 2).f(mass);  // bytes 2-3 not used
  for (int k = 0; k < 3; ++k) t.r8(0.5 + k);
  for (int k = 0; k < 3; ++k) t.r8(1.5 + k);
  t.i(120).i(40).i(80);
  return t;
}
inline File Dy3(bool history, int branches, int cases, const std::vector<std::vector<SupportEntry>>& constraintsPerCase,
                const std::vector<std::vector<SupportEntry>>& anchorsPerCase) {
  File f;
  const int c = constraintsPerCase.empty() ? 0 : static_cast<int>(constraintsPerCase[0].size());
  const int a = anchorsPerCase.empty() ? 0 : static_cast<int>(anchorsPerCase[0].size());
  f.add(Rec().i(branches).i(cases).i(c).i(a));
  f.add(Totals("kg", 1234.5f));
  auto entry = [&](const SupportEntry& e) {
    Rec r;
    r.text(e.label, 8).i(0);
    for (float x : e.words) r.f(x);
    if (history)
      for (float x : e.second) r.f(x);
    f.add(r);
  };
  for (std::size_t j = 0; j < constraintsPerCase.size(); ++j) {
    for (const auto& e : constraintsPerCase[j]) entry(e);
    if (j < anchorsPerCase.size())
      for (const auto& e : anchorsPerCase[j]) entry(e);
  }
  return f;
}

// .DY1 with B branches of one pipe each; modes numbered by `numbers`. Mode m (from 1) deflects
// the first end by (3 m, 4 m, 0) x `size`.
inline File Dy1(int available, const std::vector<std::int32_t>& numbers, int B, float size = 1.0f) {
  File f;
  f.add(Rec().i(0).i(0).i(0).i(0).i(available).i(B).i(1).i(2));
  f.add(Rec().i(9));
  f.add(Rec().i(7)).add(Rec().i(7));  // C7 records
  f.add(Rec().i(6));                  // C6 record
  for (int b = 0; b < B; ++b) {
    Rec r;
    for (int k = 0; k < 11; ++k) r.i(0);
    r.i(1);
    f.add(r).add(Rec().i(5));
  }
  for (std::size_t m = 0; m < numbers.size(); ++m) {
    f.add(Rec().i(numbers[m]).f(1.5f * static_cast<float>(m + 1)));
    for (int b = 0; b < B; ++b) {
      f.add(Rec().i(0).i(1));
      Rec p;
      p.i(0).i(0);
      for (int k = 0; k < 12; ++k) p.f(size * (k == 0 ? 3.0f * static_cast<float>(m + 1) : k == 1 ? 4.0f * static_cast<float>(m + 1) : 0.0f));
      f.add(p);
    }
  }
  return f;
}

}  // namespace dywrite
