// The geometry group (branches, load case data, pipes, fittings, projections, cold pull) and the
// branch and pipe readers it walks with.
#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include "rt/fixed_text.hpp"
#include "rt/format.hpp"
#include "vormconv/vormconv.hpp"

namespace vormconv {

namespace {
float F(const Words& w, std::size_t word) { return word >= 1 && word <= w.size() ? std::bit_cast<float>(w[word - 1]) : RNUL(); }
std::int32_t I(const Words& w, std::size_t word) { return word >= 1 && word <= w.size() ? w[word - 1] : 0; }
std::string P(const Words& w, std::size_t word, std::size_t n) {
  if (word < 1 || word > w.size()) return std::string(n, ' ');
  return UNPAK(w.data() + (word - 1), w.size() - (word - 1), n);
}
std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
float Scaled(float x, double f) { return RISNUL(x) ? x : static_cast<float>(x * f); }
constexpr float kFree = 325381824.0f;  // a free entry of the branch index
}  // namespace

bool Converter::SYSBRA(int number, Branch& b) {
  Words r;
  if (number < 1 || !ReadAt({1, number}, r, 15)) return false;
  b = Branch{};
  b.number = number;
  for (std::size_t i = 1; i <= 5; ++i) b.r[i] = F(r, i);
  b.start = I(r, 6);
  b.end = I(r, 7);
  const std::string t = P(r, 8, 9);
  b.name = t.substr(0, 8);
  b.cls = t.substr(8, 1);
  for (std::size_t i = 6; i <= 9; ++i) b.r[i] = F(r, i + 5);
  if (r.size() <= 13) b.r[8] = b.r[9] = RNUL();
  if (r.size() == 11) b.r[6] = b.r[7] = RNUL();
  return true;
}

bool Converter::PIPETR(int number, Pipe& p) {
  if (number == 0) return false;
  if (number == last_pipe_) {
    p = pipe_;
    return true;
  }
  Words r;
  if (!ReadAt({30, number}, r, 13)) return false;
  p = Pipe{};
  p.number = number;
  p.a = I(r, 1);
  p.b = I(r, 2);
  p.fita = I(r, 4);
  p.fitb = I(r, 5);
  p.branch = I(r, 6);
  p.v1 = F(r, 7);
  p.v2 = F(r, 8);
  const std::string t = P(r, 9, 14);
  p.s1 = t.substr(0, 6);
  p.s2 = t.substr(6, 4);
  p.s3 = t.substr(10, 4);
  last_pipe_ = number;
  pipe_ = p;
  return true;
}

bool Converter::VALBRA(int point, int branch) {
  if (point <= 0) return false;
  const Point pt = PointAt(point);
  for (std::int32_t k : pt.pipes) {
    Pipe p;
    if (k != 0 && PIPETR(k, p) && p.branch == branch) return true;
  }
  return false;
}

// The branch numbers of the index in ascending sequence key (equal keys in stored order), each
// entry once.
std::vector<int> Converter::BranchOrder() {
  Words w;
  if (!ReadAt({1, 0}, w, 1000)) return {};
  const float nr = F(w, 500);
  if (RISNUL(nr) || nr != std::floor(nr) || nr < 0 || nr > 499)
    throw BadDatabase("branch index: " + rt::edit_g(nr, 14, 7) + " entries (the index holds 499)");
  const int n = static_cast<int>(nr);
  std::vector<std::pair<float, float>> e;  // key, branch
  for (int j = 1; j <= n; ++j) {
    const std::size_t a = static_cast<std::size_t>(j), b = static_cast<std::size_t>(500 + j);
    e.push_back({b <= w.size() ? F(w, b) : kFree, a <= w.size() ? F(w, a) : kFree});
  }
  std::stable_sort(e.begin(), e.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<int> order;
  std::set<float> keys;
  for (const auto& [key, br] : e) {
    if (std::fabs(key) >= kFree) break;
    if (!keys.insert(key).second) Warn("Branch index: sequence key " + Pad(rt::edit_g(key, 14, 7), 14) + " is repeated");
    if (std::fabs(br) >= kFree) continue;
    if (br != std::floor(br) || br < 1 || br > 2147483647.0f)
      throw BadDatabase("branch index: branch number " + rt::edit_g(br, 14, 7) + " is not a branch number");
    order.push_back(static_cast<int>(br));
  }
  return order;
}

// The walk of a branch from its start point along its own pipes to its end point.
void Converter::FINBRA(const Branch& b, std::vector<int>& points, std::vector<int>& pipes) {
  points.assign(1, b.start);
  pipes.clear();
  auto next_pipe = [&](int point, int not_this) {
    for (std::int32_t k : PointAt(point).pipes) {
      Pipe p;
      if (k == 0 || k == not_this) continue;
      if (!PIPETR(k, p)) throw Stop("cannot find pipe");
      if (p.branch == b.number) return static_cast<int>(k);
    }
    return 0;
  };
  int cur = next_pipe(b.start, 0);
  std::set<int> seen;
  while (cur != 0) {
    if (!seen.insert(cur).second)
      throw BadDatabase("branch " + std::to_string(b.number) + ": its pipes run in a loop at pipe " + std::to_string(cur));
    Pipe p;
    if (!PIPETR(cur, p)) throw Stop("cannot find pipe");
    pipes.push_back(cur);
    const int other = p.a == points.back() ? p.b : p.a;
    points.push_back(other);
    if (other == b.end) break;
    cur = next_pipe(other, cur);
  }
}

void Converter::FITTINGS(int fit, bool fwd) {
  const std::string kw = fwd ? "FORFIT" : "BACFIT";
  const int nf = static_cast<int>(fit_.size()) - 1;
  if (fit < 1 || fit > nf)
    throw BadDatabase("fitting group " + std::to_string(fit) + " lies outside the " + std::to_string(nf) + " fitting records");
  const int m = fit_[static_cast<std::size_t>(fit)][0];
  if (m < 0 || m > nf - fit)
    throw BadDatabase("fitting group " + std::to_string(fit) + " of " + std::to_string(m) + " fittings runs past the fitting table");
  for (int j = 1; j <= m; ++j) {
    const auto& rec = fit_[static_cast<std::size_t>(fwd ? fit + j : fit + m - j + 1)];
    const std::string key = tree_.GETNAM(rec[0]);
    Fitting f;
    f.name = key.substr(0, 8);
    f.type = key.substr(8, 2);
    f.size1 = key.substr(10, 6);
    f.size2 = key.substr(16, 6);
    f.cls = key.substr(22, 4);
    const std::string size1 = f.size1, size2 = f.size2, cls = f.cls;
    bool found = USRFIT_READ(f);
    if (found && f.type == "S ") {
      Words axes;
      if (!ReadAt({28, rec[1]}, axes, 4)) throw Stop("BOMB IN AXEORI");
      float v[3][3];
      std::string l = "SPEC" + kw + "=" + TXT(f.name, 8);
      for (std::size_t k = 0; k < 3; ++k) {
        for (float& x : v[k]) x = RNUL();
        found = USRORI(I(axes, k + 1), v[k]);
      }
      if (found) {
        for (auto& vec : v)
          for (float x : vec) l += "," + FIX(x, 12, 5);
        Line(l + "," + (I(axes, 4) == 1 ? "+" : "-"));
        continue;
      }
    } else if (found) {
      Line(kw + "=" + TXT(f.name, 8) + "," + TXT(size2, 6) + "," + TXT(size1, 6) + "," + TXT(cls, 4));
      continue;
    }
    Warn("fitting not found");
  }
}

void Converter::GEOMETRY() {
  bool first = true;
  std::string last_name, last_cls;
  float last_r[8] = {};
  std::vector<std::array<float, 6>> last_lc(100);
  std::array<std::string, 3> last_size;
  float last_pv[2] = {};
  const std::size_t n = lcnames_.size();
  int counter = 1;
  const std::vector<int> order = BranchOrder();
  std::size_t next = 0;
  for (;;) {
    Branch b;
    bool have = false;
    while (next < order.size() && !have) {
      const int bn = order[next++];
      have = SYSBRA(bn, b) && VALBRA(b.start, bn);
    }
    Warn("Branch " + INT(counter++, 4));
    if (!have) break;
    bool changed = first || b.name != last_name || b.cls != last_cls;
    for (int i = 1; i <= 7; ++i) changed = changed || b.r[i] != last_r[i];

    // Load case data (a link takes another branch's), cold pull.
    std::vector<std::array<float, 6>> a(n);
    for (auto& row : a) row.fill(RNUL());
    Words w;
    int lcb = b.number;
    if (ReadAt({10, lcb, 6}, w, 1)) {
      if (I(w, 1) != 0) lcb = I(w, 1);
      if (At({10, lcb})) {
        for (int k = 1; k <= 6; ++k)
          if (ReadAt({10, lcb, k == 6 ? 7 : k}, w, 100))
            for (std::size_t l = 0; l < n; ++l) a[l][static_cast<std::size_t>(k - 1)] = F(w, l + 1);
      }
    }
    std::vector<std::array<float, 3>> c(n, {0, 0, 0});
    int cppipe = 0;
    const bool coldpull = ReadAt({8, b.number, 0}, w, 1);
    if (coldpull) {
      cppipe = I(w, 1);
      for (int k = 1; k <= 3; ++k)
        if (ReadAt({8, b.number, k}, w, 100))
          for (std::size_t l = 0; l < n; ++l) c[l][static_cast<std::size_t>(k - 1)] = F(w, l + 1);
    }
    std::vector<int> points, pipes;
    FINBRA(b, points, pipes);
    int npos = 0;
    if (coldpull && !pipes.empty()) {
      const auto it = std::find(pipes.begin(), pipes.end(), cppipe);
      npos = it == pipes.end() ? static_cast<int>(pipes.size()) : static_cast<int>(it - pipes.begin()) + 1;
    }

    if (changed) {
      Line("BRANCHDATA=" + TXT(b.name, 8) + "," + FIX(b.r[1], 12, 5) + "," + FIX(Scaled(b.r[4], branch_factor_), 12, 5) + "," +
           FIX(b.r[5], 12, 5) + "," + FIX(Scaled(b.r[3], branch_factor_), 12, 5) + "," + FIX(b.r[2], 12, 5) + "," +
           FIX(b.r[6], 12, 5) + "," + FIX(b.r[7], 12, 5) + "," + TXT(b.cls, 8));
      last_name = b.name;
      last_cls = b.cls;
      for (int i = 1; i <= 7; ++i) last_r[i] = b.r[i];
    }
    for (std::size_t l = 0; l < n; ++l) {
      if (!(first || coldpull || a[l] != last_lc[l])) continue;
      std::string line = "LCDATA=" + TXT(lcnames_[l], 8) + "," + FIX(a[l][0], 12, 5) + "," + FIX(a[l][1], 12, 5) + "," +
                         FIX(Scaled(a[l][2], 1000.0), 12, 5) + "," + FIX(a[l][3], 12, 5) + "," + FIX(a[l][4], 12, 5);
      for (float x : c[l]) line += "," + FIX(Scaled(x, coldpull_factor_), 12, 5);
      // The database holds no temperature of Young's modulus: the legacy editor took the modulus at
      // the case's temperature, which position 10 (the modulus temperature) therefore repeats.
      Line(line + "," + FIX(a[l][5], 12, 5) + "," + FIX(a[l][0], 12, 5) + ",");
      last_lc[l] = a[l];
    }

    int f1 = 0, idx = 0;
    std::string start_name, end_name;
    SYSLAB(b.start, f1, start_name, idx);
    SYSLAB(b.end, f1, end_name, idx);
    Line("STARTLABEL=" + TXT(start_name, 8));
    const int np = static_cast<int>(points.size());
    float prev[3] = {0, 0, 0};
    for (int i = 1; i <= np; ++i) {
      if (i > 1) {
        Pipe p;
        if (!PIPETR(pipes[static_cast<std::size_t>(i - 2)], p)) throw Stop("cannot find pipe");
        const std::array<std::string, 3> size = {p.s1, p.s2, p.s3};
        if (first || size != last_size || p.v1 != last_pv[0] || p.v2 != last_pv[1]) {
          first = false;
          Line("PIPEDATA=" + TXT(p.s1, 6) + "," + TXT(p.s2, 4) + "," + TXT(p.s3, 4) + "," + FIX(p.v1, 12, 5) + "," +
               FIX(p.v2, 12, 5));
          last_size = size;
          last_pv[0] = p.v1;
          last_pv[1] = p.v2;
        }
        const int from = points[static_cast<std::size_t>(i - 2)];
        const int fit_from = p.a == from ? p.fita : p.fitb, fit_to = p.a == from ? p.fitb : p.fita;
        if (fit_from > 0) FITTINGS(fit_from, true);
        if (fit_to > 0) FITTINGS(fit_to, false);
      }
      const Point pt = PointAt(points[static_cast<std::size_t>(i - 1)]);
      if (i > 1 && i < np)
        Line("PROJ=" + FIX(pt.x - prev[0], 12, 5) + "," + FIX(pt.y - prev[1], 12, 5) + "," + FIX(pt.z - prev[2], 12, 5));
      prev[0] = pt.x;
      prev[1] = pt.y;
      prev[2] = pt.z;
      if (coldpull && i - 1 == npos && npos < np) Line("COLDPULL=");
    }
    Line("ENDLABEL=" + TXT(end_name, 8));
    if (coldpull && npos == np) Line("COLDPULL=");
  }
}

void Converter::CLS2BN(bool& has1, bool& has23) {
  has1 = has23 = false;
  std::vector<int> numbers;
  if (At({1, -1})) {
    for (;;) {
      if (tree_.TRHERE() != 0) numbers.push_back(tree_.TRHERE());
      tree_.TRBRO();
      if (tree_.IERR != 0) break;
    }
  }
  for (int bn : numbers) {
    Branch b;
    if (!SYSBRA(bn, b) || !VALBRA(b.start, bn)) continue;
    if (b.cls == "1" || b.cls == " ") has1 = true;
    if (b.cls == "2" || b.cls == "3") has23 = true;
    if (has1 && has23) break;
  }
}

}  // namespace vormconv
