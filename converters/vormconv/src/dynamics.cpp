// The dynamics group (spectra, rafts, spectrum and multiple-response cases and combinations) and
// the design-code group (the load case combination lines of the job's design code).
#include <algorithm>
#include <bit>

#include "rt/fixed_text.hpp"
#include "rt/format.hpp"
#include "vormconv/vormconv.hpp"

namespace vormconv {

namespace {
float F(const Words& w, std::size_t word) { return word >= 1 && word <= w.size() ? std::bit_cast<float>(w[word - 1]) : RNUL(); }
std::int32_t I(const Words& w, std::size_t word, std::int32_t d = 0) { return word >= 1 && word <= w.size() ? w[word - 1] : d; }
std::string P(const Words& w, std::size_t word, std::size_t n) {
  if (word < 1 || word > w.size()) return std::string(n, ' ');
  return UNPAK(w.data() + (word - 1), w.size() - (word - 1), n);
}
bool Blank(std::string_view s) { return rt::rtrim(s).empty(); }
}  // namespace

// The sons of the current node, newest first, as saved positions.
static std::vector<TreeStore::Position> Sons(TreeStore& t) {
  std::vector<TreeStore::Position> out;
  const auto here = t.TRSAVE();
  t.TRSON(-1);
  while (t.IERR == 0) {
    out.push_back(t.TRSAVE());
    t.TRBRO();
  }
  t.TRREST(here);
  return out;
}

void Converter::DYNAMICS() {
  // Spectra: sheet 18, one node per spectrum; son 0 its header, the other sons its value blocks
  // (first values, then second values, a pair per 100 points, newest first).
  struct Spectrum {
    TreeStore::Position pos;
    Words head;
  };
  std::vector<Spectrum> spectra;
  if (At({18})) {
    for (const auto& p : Sons(tree_)) {
      tree_.TRREST(p);
      tree_.TRSON(0);
      Words h;
      if (tree_.IERR == 0 && Data(h, 5)) spectra.push_back({p, h});
    }
  }
  std::vector<int> numbers;
  for (const auto& s : spectra)
    if (I(s.head, 5) > 0) numbers.push_back(I(s.head, 1));
  if (numbers.size() > 100) throw BadDatabase("spectrum sheet: " + std::to_string(numbers.size()) + " spectra (at most 100)");
  std::stable_sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (int num : numbers) {
    for (const auto& s : spectra) {
      if (I(s.head, 1) != num) continue;
      Line("SPECTRUM=SpectrumNumber " + INT(num, 3) + "," + INT(num, 3) + "," + INT(I(s.head, 2), 1) + "," +
           (I(s.head, 3) == 1 ? "LIN" : "LOG") + "," + (I(s.head, 4) == 1 ? "LIN" : "LOG"));
      const int npts = I(s.head, 5);
      if (npts > 0) {
        tree_.TRREST(s.pos);
        std::vector<TreeStore::Position> blocks;
        for (const auto& b : Sons(tree_)) {
          tree_.TRREST(b);
          if (tree_.TRHERE() != 0) blocks.push_back(b);
        }
        // Two value blocks hold 100 points: a count beyond the stored blocks is damage, not points.
        const long long held = 100LL * static_cast<long long>((blocks.size() + 1) / 2);
        if (npts > held)
          throw BadDatabase("spectrum " + std::to_string(num) + ": " + std::to_string(npts) + " points, but its " +
                            std::to_string(blocks.size()) + " value blocks hold at most " + std::to_string(held));
        for (int j0 = 0; j0 < npts; j0 += 100) {
          const std::size_t pair = static_cast<std::size_t>(j0 / 100) * 2;
          Words v1, v2;
          if (pair < blocks.size()) { tree_.TRREST(blocks[pair]); Data(v1, 100); }
          if (pair + 1 < blocks.size()) { tree_.TRREST(blocks[pair + 1]); Data(v2, 100); }
          for (int j = 1; j <= std::min(100, npts - j0); ++j)
            Line("SPECTRUM=" + FIX(F(v1, static_cast<std::size_t>(j)), 12, 4) + "," + FIX(F(v2, static_cast<std::size_t>(j)), 12, 4));
        }
      }
      Line("ENDSPECTRUM=");
    }
  }

  // Rafts: sheet 19, one node per raft; its sons newest first: number, six values, labels.
  if (At({19})) {
    for (const auto& r : Sons(tree_)) {
      tree_.TRREST(r);
      const auto sons = Sons(tree_);
      Words num, vals, labs;
      if (sons.size() > 0) { tree_.TRREST(sons[0]); Data(num, 1); }
      if (sons.size() > 1) { tree_.TRREST(sons[1]); Data(vals, 6); }
      if (sons.size() > 2) { tree_.TRREST(sons[2]); Data(labs, 56); }
      const int nl = I(labs, 56);
      if (nl < 0 || nl > 55) throw BadDatabase("raft " + std::to_string(I(num, 1)) + ": " + std::to_string(nl) + " labels (at most 55)");
      std::string l = "RAFT=" + INT(I(num, 1), 3);
      for (std::size_t k = 1; k <= 6; ++k) l += "," + FIX(F(vals, k), 8, 3);
      Line(l);
      for (int k = 1; k <= nl; ++k) {
        int flags = 0, index = 0;
        std::string name;
        SYSLAB(I(labs, static_cast<std::size_t>(k)), flags, name, index);
        Line("RAFT=" + TXT(name, 8));
      }
      Line("ENDRAFT=");
    }
  }

  // The word of son `son` (-1 the newest) of son `key` of `sheet`; the key as it was when absent.
  auto SRLC06 = [&](std::int32_t key, int sheet, int son) {
    Words w;
    if (At({sheet, key, son}) && Data(w, 1) && !w.empty()) return w[0];
    return key;
  };
  // SRS cases: sheet 23; its newest son holds the count, the cases are the older sons, oldest first.
  if (At({23})) {
    const auto sons = Sons(tree_);
    Words w;
    if (!sons.empty()) {
      tree_.TRREST(sons[0]);
      Data(w, 1);
      const int n = I(w, 1);
      if (n < 0 || static_cast<std::size_t>(n) >= sons.size())
        throw BadDatabase("SRS load case sheet: " + std::to_string(n) + " cases, but " + std::to_string(sons.size() - 1) + " stored");
      static const float kDir[10][3] = {{0, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                                        {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
      for (int k = 1; k <= n; ++k) {
        tree_.TRREST(sons[static_cast<std::size_t>(n - k + 1)]);
        Words c;
        Data(c, 9);
        c.resize(9, 0);
        static const char* kSrc[] = {"USER", "HOUSNER", "NEWMARK"};
        const int src = c[0];
        const std::string source = src >= 1 && src <= 3 ? kSrc[src - 1] : "";
        float v[3] = {F(c, 3), F(c, 4), F(c, 5)};
        if (c[1] != 0)
          for (int j = 0; j < 3; ++j) v[j] = c[1] >= 1 && c[1] <= 9 ? kDir[c[1]][j] : 0.0f;
        const std::int32_t spec = SRLC06(c[5], 18, 0);
        std::string l = "SRSCASE=" + TXT(source, 7) + ",";
        for (float x : v) l += rt::edit_f(x, 12, 4) + ",";
        for (std::size_t j = 7; j <= 9; ++j) l += FMTREL(F(c, j)) + ",";
        Line(l + INT(spec, 3));
      }
    }
  }
  // SRS combinations: sheet 24; newest son the count, then the combinations newest first.
  if (At({24})) {
    const auto sons = Sons(tree_);
    if (!sons.empty()) {
      Words w;
      tree_.TRREST(sons[0]);
      Data(w, 1);
      const int n = I(w, 1);
      if (n < 0 || static_cast<std::size_t>(n) >= sons.size())
        throw BadDatabase("SRS combination sheet: " + std::to_string(n) + " combinations, but " + std::to_string(sons.size() - 1) + " stored");
      for (int k = 1; k <= n; ++k) {
        tree_.TRREST(sons[static_cast<std::size_t>(k)]);
        Data(w, 3);
        Line("SRSCOMB=" + INT(I(w, 1), 3) + "," + INT(I(w, 2), 3) + "," + INT(I(w, 3), 3));
      }
    }
  }
  // MRS cases: sheet 25, one node per case, newest first.
  if (At({25})) {
    for (const auto& cpos : Sons(tree_)) {
      tree_.TRREST(cpos);
      const auto sons = Sons(tree_);
      Words w;
      tree_.TRREST(cpos);
      tree_.TRSON(0);
      const std::int32_t m = tree_.IERR == 0 && Data(w, 1) ? I(w, 1) : 0;
      if (sons.empty()) continue;
      tree_.TRREST(sons[0]);
      Data(w, 1);
      const int k = I(w, 1);
      if (k < 0 || static_cast<std::size_t>(k) >= sons.size())
        throw BadDatabase("MRS load case " + std::to_string(m) + ": " + std::to_string(k) + " entries, but " + std::to_string(sons.size() - 1) + " stored");
      for (int e = 1; e <= k; ++e) {
        tree_.TRREST(sons[static_cast<std::size_t>(e)]);
        Words c;
        Data(c, 10);
        c.resize(10, std::bit_cast<std::int32_t>(RNUL()));
        c[0] = SRLC06(c[0], 19, -1);
        for (std::size_t j = 1; j <= 3; ++j) c[j] = SRLC06(c[j], 18, 0);
        std::string l = "MRSCASE=" + INT(m, 3) + "," + INT(c[0], 3) + ",";
        for (std::size_t j = 1; j <= 3; ++j) l += FMTINT(c[j]) + "," + FMTREL(F(c, 4 + j)) + "," + FMTREL(F(c, 7 + j)) + ",";
        Line(l);
      }
    }
  }
}

void Converter::DESIGNCODE() {
  const std::string& c = dcode_;
  if (c == "BS806 " || c == "GRP806") {
    TALS13();
  } else if (c == "31.1  " && dyear_ == "80") {
    TALSXX(15);
  } else if (c == "BS3351" || c == "31.1  " || c == "31.3  " || c == "31.4  ") {
    TALSXX(23);
  } else if (c == "ASM3  ") {
    bool has1 = false, has23 = false;
    CLS2BN(has1, has23);
    if (has1) TALS17();
    if (has23) TALSXX(18);
  }
}

void Converter::TALSXX(int code) {
  const std::string letter = code == 15 ? "O" : code == 18 ? "R" : "S";
  const bool don = code != 18, eon = code == 23, gon = code == 18;
  Words w;
  if (!ReadAt({16, code, 0}, w, 1)) return;
  const int pages = Count(I(w, 1), "design-code data sheet " + std::to_string(code) + ": the page count");
  for (int i = 1; i <= pages; ++i) {
    std::array<std::array<std::int32_t, 13>, 4> ints{};  // columns A, B, C, F
    std::array<float, 13> d, e;
    d.fill(RNUL());
    e.fill(RNUL());
    std::string g(13, ' ');
    static const int kIntSons[4] = {1, 2, 3, 6};
    for (std::size_t k = 0; k < 4; ++k)
      if (ReadAt({16, code, i, kIntSons[k]}, w, 13))
        for (std::size_t r = 0; r < 13; ++r) ints[k][r] = I(w, r + 1);
    if (don && ReadAt({16, code, i, 4}, w, 13))
      for (std::size_t r = 0; r < 13; ++r) d[r] = F(w, r + 1);
    if (eon && ReadAt({16, code, i, 5}, w, 13))
      for (std::size_t r = 0; r < 13; ++r) e[r] = F(w, r + 1);
    if (gon && ReadAt({16, code, i, 7}, w, 5)) g = P(w, 1, 13);
    for (std::size_t r = 0; r < 13; ++r) {
      const std::string ta = LCNAME(ints[0][r]), tb = LCNAME(ints[1][r]), tc = LCNAME(ints[2][r]);
      const std::string gt = gon ? g.substr(r, 1) : " ";
      if (Blank(ta) && Blank(tb) && Blank(tc) && ints[3][r] < 1 && (!don || RISNUL(d[r])) && (!eon || RISNUL(e[r])) &&
          (!gon || Blank(gt)))
        continue;
      Line("DCODE=" + letter + "," + ta + "," + tb + "," + tc + "," + (don ? FMTREL(d[r]) : std::string(12, ' ')) + "," +
           (eon ? FMTREL(e[r]) : std::string(12, ' ')) + "," + INT(ints[3][r], 4) + "," + gt);
    }
  }
}

void Converter::TALS13() {
  Words w;
  std::string flag = " ";
  std::array<std::int32_t, 22> nums{};
  if (ReadAt({16, 13, 1}, w, 23)) {
    for (std::size_t k = 0; k < 22; ++k) nums[k] = I(w, k + 1);
    flag = I(w, 23) == 1 ? "Y" : I(w, 23) == -1 ? "N" : " ";
  }
  Line("DCODE806_SEC=" + flag + "," + LCNAME(nums[0]) + "," + LCNAME(nums[1]));
  std::string msr = "DCODE806_MSR=", mhs = "DCODE806_MHS=";
  for (std::size_t k = 2; k < 12; ++k) msr += LCNAME(nums[k]) + ",";
  for (std::size_t k = 12; k < 22; ++k) mhs += LCNAME(nums[k]) + ",";
  Line(msr);
  Line(mhs);
  const bool digits = dyear_.size() == 2 && std::isdigit(static_cast<unsigned char>(dyear_[0])) &&
                      std::isdigit(static_cast<unsigned char>(dyear_[1]));
  if (!digits || std::stoi(dyear_) <= 85) return;
  if (!ReadAt({16, 13, 2, 0}, w, 1)) return;
  const int n = Count(I(w, 1), "design-code sheet 13: the count of occasional rows");
  for (int i = 1; i <= n; ++i) {
    if (!ReadAt({16, 13, 2, i}, w, 16)) continue;
    const float r = F(w, 1);
    const std::string t = P(w, 12, 18);
    const std::string codes = t.substr(0, 10), name = t.substr(10, 8);
    bool empty = RISNUL(r) && Blank(name) && Blank(codes);
    for (std::size_t j = 2; j <= 11; ++j) empty = empty && I(w, j) == 0;
    if (empty) continue;
    std::string l = "DCODE806_OCC=" + (RISNUL(r) ? std::string() : rt::edit_f(r, 8, 4)) + ",S:" + TXT(name, 8);
    for (std::size_t j = 0; j < 10; ++j) {
      const std::int32_t v = I(w, j + 2);
      l += "," + codes.substr(j, 1) + ":" + (codes[j] == 'D' ? INFLD(v, 8, 1, "RIGHT") : LCNAME(v));
    }
    Line(l);
  }
}

void Converter::TALS17() {
  Words w;
  if (!ReadAt({16, 17, 0}, w, 1)) return;
  const int n = Count(I(w, 1), "Class 1 load set sheet: the count of load sets");
  for (int i = 1; i <= n; ++i) {
    if (!ReadAt({16, 17, i}, w, 15)) continue;
    const std::int32_t k = I(w, 1, kNulInt);
    const std::string t = P(w, 12, 11);
    const std::string codes = t.substr(0, 10), cc = t.substr(10, 1);
    bool empty = k == kNulInt && Blank(cc) && Blank(codes);
    for (std::size_t j = 2; j <= 11; ++j) empty = empty && I(w, j) == 0;
    if (empty) continue;
    std::string l = "CLASS1=" + INT(k, 6) + "," + cc;
    for (std::size_t j = 0; j < 10; ++j) {
      const std::int32_t v = I(w, j + 2);
      l += "," + codes.substr(j, 1) + ":" + (codes[j] == 'D' ? INT(v, 8) : LCNAME(v));
    }
    Line(l);
  }
}

}  // namespace vormconv
