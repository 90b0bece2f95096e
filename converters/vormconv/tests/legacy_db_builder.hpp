// Test-side writer of synthetic legacy model databases (.VD1, .VD2, .VD3), built from the record
// layouts alone and sharing no code with the converter, so that a fault in the converter's
// readers cannot hide behind the same fault in the fixtures. No original database is used.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vormtest {

using W = std::vector<std::int32_t>;

inline std::int32_t R(float x) { return std::bit_cast<std::int32_t>(x); }
inline constexpr std::int32_t kAbsentReal = static_cast<std::int32_t>(0xCD9B2776u);
inline constexpr std::int32_t kFreeSlot = 0x4D9B2776;  // +325381824.0

// Text packed 5 characters to a word: count word, then c1 + 64 c2 + ... with c = value - 31.
inline W Pack(std::string_view s) {
  const std::size_t words = (s.size() + 4) / 5;
  W out(words + 1, 0);
  out[0] = static_cast<std::int32_t>(words);
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::int32_t c = s[i] == '\n' ? 63 : static_cast<unsigned char>(s[i]) - 31;
    out[1 + i / 5] |= c << (6 * (i % 5));
  }
  return out;
}

// A tree file laid out as the editor lays it out: root at 105, every new son's link block and
// header and every data block and name entry appended at the top in the order of creation.
class TreeBuilder {
 public:
  TreeBuilder() : w_(109, 0) {
    w_[105] = 0, w_[106] = 0, w_[107] = -1, w_[108] = 0;
    top_ = 108;
  }
  static constexpr int kRoot = 105;

  // A new son of `parent` (a header address) with `code`; returns its header address.
  int Add(int parent, int code) {
    int& type = at(parent + 2);
    if (type == -1) type = 0;
    int blk = at(parent + 3);
    int brother = 0;
    if (blk == 0) {
      blk = Alloc(23);
      at(parent + 3) = blk;
    } else {
      const int n = at(blk + 2);
      brother = at(blk + 3 + n - 1);
      if (n == 10) {
        const int nb = Alloc(23);
        at(blk + 1) = nb;
        at(nb) = blk;
        at(parent + 3) = nb;
        blk = nb;
      }
    }
    const int n = at(blk + 2);
    const int son = top_ + 1;
    at(blk + 3 + n) = son;
    at(blk + 13 + n) = code;
    at(blk + 2) = n + 1;
    Alloc(4);
    at(son) = brother, at(son + 1) = code, at(son + 2) = -1, at(son + 3) = 0;
    sons_[{parent, code}] = son;
    return son;
  }
  // The node at a path of codes from the root, made where missing.
  int Node(std::initializer_list<int> path) {
    int n = kRoot;
    for (int c : path) {
      auto it = sons_.find({n, c});
      n = it != sons_.end() ? it->second : Add(n, c);
    }
    return n;
  }
  // Data at a node: type 20 (a block) or a one-word datum (type 10).
  void Put(int node, const W& data, int type = 20) {
    at(node + 2) = type;
    if (type < 20) {
      at(node + 3) = data.at(0);
      return;
    }
    const int blk = Alloc(static_cast<int>(data.size()) + 1);
    at(blk) = static_cast<int>(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) at(blk + 1 + static_cast<int>(i)) = data[i];
    at(node + 3) = blk;
  }
  void Put(std::initializer_list<int> path, const W& data, int type = 20) { Put(Node(path), data, type); }
  void Word(std::initializer_list<int> path, std::int32_t v) { Put(Node(path), W{v}, 10); }
  // A name entry for a text; returns its code. The same text twice gives the same code.
  int Name(std::string_view text) {
    auto it = names_.find(std::string(text));
    if (it != names_.end()) return it->second;
    const W p = Pack(text);
    long long h = 0;
    for (std::size_t i = 1; i < p.size(); ++i) h = static_cast<long long>(i + 1) * h + p[i] % 101;
    const int slot = static_cast<int>(h % 101) + 4;
    const int e = Alloc(static_cast<int>(p.size()) + 2);
    at(e) = at(slot);
    for (std::size_t i = 0; i < p.size(); ++i) at(e + 1 + static_cast<int>(i)) = p[i];
    at(slot) = e;
    names_[std::string(text)] = e + 1;
    return e + 1;
  }
  int Top() const { return top_; }
  std::int32_t& at(int adr) {
    if (static_cast<std::size_t>(adr) >= w_.size()) w_.resize(static_cast<std::size_t>(adr) + 1, 0);
    return w_[static_cast<std::size_t>(adr)];
  }
  // The words of the file: header words 1-3, record count in word 0, whole records.
  W Words() {
    W w = w_;
    w.resize(static_cast<std::size_t>(top_) + 1, 0);
    w[1] = top_, w[2] = 101, w[3] = 105;
    const std::size_t recs = (w.size() + 127) / 128;
    w.resize(recs * 128, 0);
    w[0] = static_cast<std::int32_t>(recs);
    return w;
  }
  std::string Bytes() {
    const W w = Words();
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4);
  }

 private:
  int Alloc(int n) {
    const int a = top_ + 1;
    top_ += n;
    at(top_);
    return a;
  }
  W w_;
  int top_;
  std::map<std::pair<int, int>, int> sons_;
  std::map<std::string, int> names_;
};

// Records framed by a 4-byte byte count before and after.
class Framed {
 public:
  Framed& Rec(const std::string& data) {
    const std::int32_t n = static_cast<std::int32_t>(data.size());
    b_.append(reinterpret_cast<const char*>(&n), 4);
    b_ += data;
    b_.append(reinterpret_cast<const char*>(&n), 4);
    return *this;
  }
  Framed& Words(const W& w) { return Rec(std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4)); }
  const std::string& Bytes() const { return b_; }

 private:
  std::string b_;
};

// ".VD1": records 1-27 of settings words, record 28 in the long form (79 bytes), the version.
inline std::string Vd1(bool with_version = true) {
  Framed f;
  f.Words(W(2, 0));
  for (int r = 2; r <= 25; ++r) f.Words(W(3, 0));
  f.Words(W(6, 0)).Words(W(7, 0));
  std::string r28(44, '\0');
  r28 += "1.02  " "MM  " "SETTINGS" "Y";
  r28 += std::string(16, '\0');
  f.Rec(r28);
  if (with_version) f.Rec("1.02  ");
  return f.Bytes();
}

struct Vd2Point {
  float x, y, z;
  std::int32_t pipes[4];
};
struct Vd2Orientation {
  std::int32_t key;
  std::string t6, t4;
};
// ".VD2": version, counts, points, fitting records, orientation entries.
inline std::string Vd2(const std::vector<Vd2Point>& pts, const std::vector<std::pair<int, int>>& fits,
                       const std::vector<Vd2Orientation>& ori = {}, int count_override_no = -1) {
  Framed f;
  f.Rec(" 1.02");  // the version record: its third character is "."
  f.Words({static_cast<std::int32_t>(pts.size()), static_cast<std::int32_t>(fits.size()),
           count_override_no >= 0 ? count_override_no : static_cast<std::int32_t>(ori.size())});
  for (const auto& p : pts) f.Words({R(p.x), R(p.y), R(p.z), p.pipes[0], p.pipes[1], p.pipes[2], p.pipes[3], 1});
  for (const auto& [a, b] : fits) f.Words({a, b});
  for (const auto& o : ori) {
    std::string r(reinterpret_cast<const char*>(&o.key), 4);
    r += o.t6 + o.t4;
    r.append(4, '\0');
    f.Rec(r);
  }
  return f.Bytes();
}

}  // namespace vormtest
