// The export groups of the converter: job data, units, libraries, load cases, labels, geometry,
// dynamics and design-code data, each written as keyword lines from the sheets of the tree.
#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>

#include "inpcards/calc_name.hpp"
#include "inpcards/cards.hpp"
#include "rt/fixed_text.hpp"
#include "rt/format.hpp"
#include "vormconv/vormconv.hpp"

namespace vormconv {

namespace {

float F(const Words& w, std::size_t word) {  // word counted from 1; absent when missing
  return word >= 1 && word <= w.size() ? std::bit_cast<float>(w[word - 1]) : RNUL();
}
std::int32_t I(const Words& w, std::size_t word, std::int32_t dflt = 0) {
  return word >= 1 && word <= w.size() ? w[word - 1] : dflt;
}
// Packed text starting at word `word` (its count word), n characters.
std::string P(const Words& w, std::size_t word, std::size_t n) {
  if (word < 1 || word > w.size()) return std::string(n, ' ');
  return UNPAK(w.data() + (word - 1), w.size() - (word - 1), n);
}
bool Blank(std::string_view s) { return rt::rtrim(s).empty(); }
std::string Rtrim(std::string_view s) { return std::string(rt::rtrim(s)); }
std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
// A number field appended after the last non-blank character: "," alone when absent.
void ADDREL(std::string& line, float v) {
  line = Rtrim(line) + (RISNUL(v) ? "," : rt::edit_f(v, 12, 5) + ",");
}

}  // namespace

std::string Converter::EXPORT() {
  out_("Exporting titles");
  TITLES();
  out_("Exporting input units");
  UNITS();
  out_("Exporting user libraries");
  LIBRARY();
  out_("Exporting loadcase names");
  LOADCASES();
  out_("Exporting labels");
  LABELS();
  out_("Exporting geometry");
  GEOMETRY();
  if (dynamics_ == "Y") {
    out_("Exporting dynamics information");
    DYNAMICS();
  }
  DESIGNCODE();
  return kw_.Text();
}

// ---------------------------------------------------------------- job data, units, libraries

void Converter::TITLES() {
  Words r;
  if (ReadAt({4, 1}, r, 117)) {
    ambient_ = F(r, 4);
    if (!std::isfinite(ambient_)) throw BadDatabase("job record 4,1: the ambient temperature is not a number");
    const std::string t = P(r, 6, 433);
    jobname_ = t.substr(0, 16);
    for (int i = 0; i < 5; ++i) titles_[static_cast<std::size_t>(i)] = t.substr(16 + 78 * static_cast<std::size_t>(i), 78);
    statics_ = t.substr(406, 1);
    dynamics_ = t.substr(407, 1);
    dcode_ = t.substr(408, 6);
    dyear_ = t.substr(414, 2);
    output_ = t.substr(418, 4);
    defbend_ = t.substr(422, 8);
    axes_ = Blank(t.substr(430, 3)) ? "XYZ" : t.substr(430, 3);
  }
  int year = 0;
  for (char c : dyear_) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') throw BadDatabase("job sheet: design code year \"" + dyear_ + "\" is not a number");
    year = 10 * year + (c - '0');
  }
  year += year < 50 ? 2000 : 1900;

  std::int32_t opt1 = 0, opt2 = 0;
  std::string kind = "   ", comb = std::string(8, ' ');
  float last = 0.0f;
  Words o;
  if (ReadAt({4, 3}, o, 10)) {
    opt1 = I(o, 1);
    opt2 = I(o, 2);
    static const char* kKinds[] = {"SRS", "MRS", "TH"};
    static const char* kCombs[] = {"TEN%", "GROUP", "ABS", "ABSTEN", "ABSGROUP"};
    const int k = I(o, 3), c = I(o, 4);
    if (k >= 1 && k <= 3) kind = Pad(kKinds[k - 1], 3);
    if (c >= 1 && c <= 5) comb = Pad(kCombs[c - 1], 8);
    last = o.size() == 10 ? F(o, 10) : 33.0f;
  }
  const std::string count = opt1 < 0 ? std::string(8, ' ') : INT(opt1, 8);

  // The calculation name as the analysis programs hold it: no blanks at its ends.
  Line("CALC=" + inpcards::stored_calculation_name(inpcards::trim(jobname_)));
  for (const auto& t : titles_) Line("TITLE=" + TXT(t.substr(0, 72), 72));
  Line("DESIGNCODE=" + TXT(dcode_, 6) + "," + INT(year, 4));
  Line("STATICS=" + statics_);
  Line("DYNAMICS=" + dynamics_ + "," + count + "," + INT(opt2, 4) + "," + TXT(kind, 3) + "," + TXT(comb, 8) + "," +
       FIX(last, 12, 3));
  Line("VERTICAL=" + axes_.substr(1, 1));
  Line("OUTPUT=" + TXT(output_, 4));
  Line("DEFBEND=" + TXT(defbend_, 8));
  Line("AMBIENT=" + FIX(ambient_, 12, 5));
}

namespace {
std::string UTRAN(const std::string& c) {
  static const std::map<std::string, std::string> t = {{"M ", "m "}, {"MM", "mm"}, {"IN", "in"}, {"FT", "ft"},
                                                       {"N ", "N "}, {"KG", "kg"}, {"LB", "lb"}};
  const auto it = t.find(c);
  return it == t.end() ? c : it->second;
}
// U1, the digit P when above 1, "/" when DIV, U2 (two characters), the digit R when 2 or more;
// each piece after the text so far without its trailing blanks.
std::string COMBINE(const std::string& u1, int p, int div, const std::string& u2, int r) {
  std::string t = u1;
  if (p > 1) t = Rtrim(t) + std::to_string(p);
  if (div != 0) t = Rtrim(t) + "/";
  t = Rtrim(t) + u2;
  if (r >= 2) t = Rtrim(t) + std::to_string(r);
  return Pad(t, 12);
}
}  // namespace

void Converter::UNITS() {
  Words r;
  if (!ReadAt({4, 2}, r, 16)) return;
  have_units_ = true;
  const std::string all = P(r, 1, 58);
  auto& u = units_;
  for (int i = 1; i <= 29; ++i) {
    const std::string c = all.substr(2 * static_cast<std::size_t>(i - 1), 2);
    u[i] = i == 1 ? c : UTRAN(c);
  }
  auto line = [&](const char* q, const std::string& unit) { Line("INPUTUNIT=" + TXT(q, 18) + "," + TXT(Pad(unit, 12), 12)); };
  std::string temp = u[1];
  if (Rtrim(temp) == "C") temp = "deg.C";
  else if (Rtrim(temp) == "F") temp = "deg.F";
  line("TEMPERATURE", temp);
  line("SPECIAL_FLEX", COMBINE(u[2], 1, 1, u[3], 1));
  line("PROJ_LENGTH", u[4]);
  line("BEND_RADIUS", u[5]);
  line("OD_THICKNESS", u[6]);
  auto warn = [this](const std::string& s) { Warn(s); };
  MAKEUP(u[6], 2);
  MAKEUP(u[7], 2);
  CONUNT(1.0f, u[7], u[6], branch_factor_, warn);
  MAKEUP(u[4], 2);
  MAKEUP(u[10], 2);
  CONUNT(1.0f, u[10], u[4], coldpull_factor_, warn);
  line("WEIGHT", u[8]);
  line("YOUNGS_MOD", COMBINE(u[15], 1, 1, u[16], 2));
  line("ALLOWABLE", COMBINE(u[17], 1, 1, u[18], 2));
  line("ANCHOR_DISP", u[19]);
  line("POINT_FORCE", u[20] + "," + u[21]);
  line("SUPPORT_STIFFNESS", COMBINE(u[23], 1, 1, u[22], 1));
  line("SUPPORT_DISP", u[24]);
  line("PRESSURE", u[13] == "BA" ? std::string("bar") : COMBINE(u[13], 1, 1, u[14], 2));
  line("DENSITY", COMBINE(u[8], 1, 1, u[9], 3));
  line("TH_FORCE", u[27]);
  line("TH_MOMENT", COMBINE(u[28], 1, 0, u[29], 1));
  line("RAFT_MOVEMENT", u[26]);
  line("SPECTRA", u[25]);
}

bool Converter::USRFIT_READ(Fitting& f) {
  // Sheet 3, the fitting's name, its class, then the two sizes in ascending order of their texts
  // (equal sizes: six blanks, then the second size).
  std::string lo = f.size1, hi = f.size2;
  if (f.size1 > f.size2) std::swap(lo, hi);
  else if (f.size1 == f.size2) lo = std::string(6, ' ');
  const int cn = tree_.MAKCOD(Pad(f.name, 8)), cc = tree_.MAKCOD(Pad(f.cls, 4)), c1 = tree_.MAKCOD(Pad(lo, 6)),
            c2 = tree_.MAKCOD(Pad(hi, 6));
  if (cn == 0 || cc == 0 || c1 == 0 || c2 == 0) return false;
  Words r;
  if (!ReadAt({3, cn, cc, c1, c2}, r, 18)) return false;
  for (int i = 0; i < 3; ++i) {
    f.v[i] = F(r, static_cast<std::size_t>(1 + i));
    f.v[3 + i] = F(r, static_cast<std::size_t>(16 + i));
  }
  f.ival = I(r, 4);
  const std::string t = P(r, 5, 30);
  f.name = t.substr(0, 8);
  f.type = t.substr(8, 2);
  f.c8 = t.substr(10, 8);
  static const std::string kWithXv = "E E1E2M M1M2B2B3C C2C3IB";
  f.xv = kWithXv.find(f.type) != std::string::npos && r.size() >= 15 ? F(r, 15) : 0.0f;
  return true;
}

void Converter::LIBRARY() {
  // User fittings: every name of sheet 3, newest first, and under it every (class, size, size)
  // entry, newest first at every level.
  if (At({3, -1})) {
    for (;;) {
      const auto namepos = tree_.TRSAVE();
      const std::string name = tree_.GETNAM(tree_.TRHERE()).substr(0, 8);
      if (!Blank(name) && tree_.Type() == 0) {
        std::vector<std::array<std::string, 3>> entries;  // size1, size2, class
        tree_.TRSON(-1);
        while (tree_.IERR == 0) {
          const auto clspos = tree_.TRSAVE();
          const std::string cls = tree_.GETNAM(tree_.TRHERE()).substr(0, 4);
          tree_.TRSON(-1);
          while (tree_.IERR == 0) {
            const auto s2pos = tree_.TRSAVE();
            const std::string s2 = tree_.GETNAM(tree_.TRHERE()).substr(0, 6);
            tree_.TRSON(-1);
            while (tree_.IERR == 0) {
              entries.push_back({tree_.GETNAM(tree_.TRHERE()).substr(0, 6), s2, cls});
              tree_.TRBRO();
            }
            tree_.TRREST(s2pos);
            tree_.TRBRO();
          }
          tree_.TRREST(clspos);
          tree_.TRBRO();
        }
        for (const auto& e : entries) {
          Fitting f;
          f.name = name;
          f.size1 = e[0];
          f.size2 = e[1];
          f.cls = e[2];
          if (!USRFIT_READ(f) || f.type == "S ") continue;
          std::string l = "USERFIT=" + TXT(f.name, 8) + "," + TXT(f.type, 2) + "," + TXT(e[0], 6) + "," + TXT(e[1], 6) +
                          "," + TXT(e[2], 4);
          for (int i = 0; i < 3; ++i) l += "," + FIX(f.v[i], 12, 5);
          l += "," + TXT(f.c8, 8) + "," + INT(f.ival, 4) + "," + FIX(f.v[3], 12, 5);
          Line(l);
        }
      }
      tree_.TRREST(namepos);
      tree_.TRBRO();
      if (tree_.IERR != 0) break;
    }
  }
  // Special flexibility elements of sheet 13, newest first.
  if (At({13, -1})) {
    for (;;) {
      const auto pos = tree_.TRSAVE();
      float terms[21];
      std::fill(std::begin(terms), std::end(terms), RNUL());
      Words t, h;
      last_record_ = "13," + std::to_string(tree_.TRHERE()) + ",1";
      tree_.TRSON(1);
      if (tree_.IERR == 0 && Data(t, 21))
        for (std::size_t i = 0; i < 21; ++i) terms[i] = F(t, i + 1);
      tree_.TRREST(pos);
      tree_.TRSON(2);
      if (tree_.IERR == 0) Data(h, 6);
      tree_.TRREST(pos);
      std::string l = "SPECIAL=" + TXT(Pad(P(h, 4, 6), 8), 8);
      for (std::size_t i = 1; i <= 3; ++i) l += "," + FIX(F(h, i), 12, 5);
      Line(l);
      static const std::set<int> kTranslation = {1, 2, 3, 7, 8, 12};
      for (int i = 1; i <= 21; ++i) {
        float& x = terms[i - 1];
        if (!RISNUL(x)) x = static_cast<float>(x / (kTranslation.count(i) ? 1000.0 : 1000000.0));
      }
      for (int row = 0; row < 3; ++row) {
        std::string m = GEN(terms[7 * row]);
        for (int k = 1; k < 7; ++k) m += "," + GEN(terms[7 * row + k]);
        Line(m);
      }
      tree_.TRBRO();
      if (tree_.IERR != 0) break;
    }
  }
}

// ---------------------------------------------------------------- load cases and labels

void Converter::LOADCASES() {
  std::array<std::int32_t, 15> lc{};
  std::array<std::string, 15> dir;
  dir.fill("  ");
  std::array<float, 45> comp{};
  Words w;
  if (ReadAt({2010, 1}, w, 15)) {
    for (std::size_t k = 0; k < 15; ++k) lc[k] = I(w, k + 1);
    if (ReadAt({2010, 2}, w, 15)) {
      static const char* kDir[] = {"  ", "X ", "Y ", "Z ", "-X", "-Y", "-Z"};
      for (std::size_t k = 0; k < 15 && k < w.size(); ++k) dir[k] = w[k] >= 0 && w[k] <= 6 ? kDir[w[k]] : "  ";
      if (ReadAt({2010, 3}, w, 45))
        for (std::size_t k = 0; k < 45 && k < w.size(); ++k) comp[k] = std::bit_cast<float>(w[k]);
    }
  }
  for (std::size_t l = 1; l <= lcnames_.size(); ++l) {
    std::string d = "N ";
    float c[3] = {0, 0, 0};
    for (std::size_t k = 0; k < 15; ++k) {
      if (lc[k] != static_cast<std::int32_t>(l)) continue;
      d = dir[k];
      if (Blank(d)) {
        d = "D ";
        for (int j = 0; j < 3; ++j) c[j] = comp[3 * k + static_cast<std::size_t>(j)];
      }
    }
    std::string line = "LOADCASE=" + TXT(lcnames_[l - 1], 8) + "," + TXT(d, 2) + ",";
    for (float x : c) line += FIX(x, 12, 5) + ",";
    Line(line);
  }
}

bool Converter::SYSLAB(int lab, int& flags, std::string& name, int& index) {
  if (lab != last_label_ || last_label_rec_.empty()) {
    Words r;
    if (lab == 0 || !ReadAt({17, lab}, r, 5)) {
      last_label_ = 0;
      last_label_rec_.clear();
      flags = index = 0;
      name = std::string(8, ' ');
      return false;
    }
    last_label_ = lab;
    last_label_rec_ = r;
    last_label_rec_.resize(std::max<std::size_t>(r.size(), 1));
  }
  flags = I(last_label_rec_, 1);
  index = I(last_label_rec_, 2);
  name = P(last_label_rec_, 3, 8);
  return true;
}

bool Converter::USRORI(int key, float v[3]) {
  Words r;
  if (!ReadAt({14, key}, r, 3)) return false;
  for (std::size_t i = 0; i < 3; ++i) v[i] = F(r, i + 1);
  return true;
}

void Converter::WRCNST(int lab) {
  Words w;
  if (!ReadAt({2, lab, 0}, w, 1)) return;
  const int nc = I(w, 1);
  if (nc < 0 || nc > 35)
    throw BadDatabase("constraints of label " + std::to_string(lab) + ": " + std::to_string(nc) + " groups (at most 35)");
  for (int g = 1; g <= nc; ++g) {
    std::string c1(28, ' '), c2(28, ' ');
    std::array<std::int32_t, 14> lc{};
    std::array<std::array<float, 6>, 14> v;
    for (auto& row : v) row.fill(RNUL());
    if (ReadAt({2, lab, g, 0}, w, 8)) c1 = P(w, 1, 28);
    if (ReadAt({2, lab, g, 1}, w, 8)) c2 = P(w, 1, 28);
    if (ReadAt({2, lab, g, 2}, w, 14))
      for (std::size_t r = 0; r < 14; ++r) lc[r] = I(w, r + 1);
    for (int j = 1; j <= 6; ++j)
      if (ReadAt({2, lab, g, j + 2}, w, 14))
        for (std::size_t r = 0; r < 14; ++r) v[r][static_cast<std::size_t>(j - 1)] = F(w, r + 1);
    for (std::size_t r = 0; r < 14; ++r) {
      const std::string a = c1.substr(2 * r, 2), b = c2.substr(2 * r, 2), lct = LCNAME(lc[r]);
      const bool empty = std::all_of(v[r].begin(), v[r].end(), RISNUL);
      if (Blank(a) && Blank(b) && Blank(lct) && empty) continue;
      std::string line = "CONSTRAINT=" + TXT(a, 2) + "," + TXT(b, 2) + ",";
      for (int j = 0; j < 3; ++j) ADDREL(line, v[r][static_cast<std::size_t>(j)]);
      line = Rtrim(line) + lct;
      line = Rtrim(line) + ",";
      ADDREL(line, RISNUL(v[r][3]) ? v[r][3] : static_cast<float>(v[r][3] / 1000.0));
      ADDREL(line, v[r][4]);
      if (!RISNUL(v[r][5])) ADDREL(line, -v[r][5]);
      Line(Rtrim(line));
    }
  }
}

void Converter::WRPTFC(int sheet, int lab, const char* kw) {
  if (!At({sheet})) throw Stop(" ");
  const std::size_t n = lcnames_.size();
  std::vector<std::array<float, 6>> v(n);
  for (auto& row : v) row.fill(RNUL());
  Words w;
  if (At({sheet, lab, 1})) {
    for (int i = 1; i <= 6; ++i)
      if (ReadAt({sheet, lab, i}, w, 100))
        for (std::size_t l = 0; l < n; ++l) v[l][static_cast<std::size_t>(i - 1)] = F(w, l + 1);
  }
  for (std::size_t l = 0; l < n; ++l) {
    std::string line = std::string(kw) + "=" + lcnames_[l] + ",";
    for (float x : v[l]) ADDREL(line, x);
    Line(Rtrim(line));
  }
  Line(std::string("END") + kw + "=");
}

void Converter::LABELS() {
  for (int p = 1; p <= np_; ++p) {
    int flags = 0, index = 0;
    std::string name;
    if (!SYSLAB(p, flags, name, index)) continue;
    const Point pt = PointAt(p);
    Line("LABEL=" + TXT(name, 8) + "," + FIX(pt.x, 12, 4) + "," + FIX(pt.y, 12, 4) + "," + FIX(pt.z, 12, 4));
    if (flags & 1) {
      if (index < 1 || static_cast<std::size_t>(index) >= ori_.size())
        throw BadDatabase("label " + Rtrim(name) + ": orientation entry " + std::to_string(index) + " lies outside the " +
                          std::to_string(ori_.size() - 1) + " entries of the table");
      const Orientation& o = ori_[static_cast<std::size_t>(index)];
      float v[3] = {RNUL(), RNUL(), RNUL()};
      USRORI(o.key, v);
      std::string l = "NOZZLE=";
      for (float x : v) l += FIX(x, 12, 5) + ",";
      Line(l + TXT(o.t6, 6) + "," + TXT(o.t4, 4));
    }
    if (flags & 4) {
      WRCNST(p);
      Line("ENDCONSTRAINT=");
    }
    if (flags & 8) WRPTFC(6, p, "POINTFORCE");
    if (flags & 16) WRPTFC(7, p, "ANCHORDISP");
    if (flags & 32) {
      std::string t1(40, ' '), t2(40, ' '), code = " ";
      float v3 = 0, v4 = 0;
      std::int32_t v5 = 0;
      if (At({2000})) {
        const int nc = tree_.MAKCOD(Pad(name, 8));
        const bool own = nc != 0 && At({2000, 1, nc});
        const int node = own ? nc : 0;
        auto path = [&](int son) {
          return own ? At({2000, 1, node, son}) : At({2000, 0, son});
        };
        Words w;
        if (path(2) && Data(w, 80)) {
          const std::string t = P(w, 1, 81);
          t1 = t.substr(0, 40);
          t2 = t.substr(40, 40);
          code = t.substr(80, 1);
        }
        if (path(3) && Data(w, 1)) v3 = F(w, 1);
        if (path(4) && Data(w, 1)) v4 = F(w, 1);
        if (path(5) && Data(w, 1)) v5 = I(w, 1);
      }
      Line("HANGER=" + std::string(v3 > 0 ? "Y" : "N") + "," + (v4 > 0 ? "Y" : "N") + "," + TXT(t1, 40) + "," +
           TXT(t2, 40) + "," + FIX(v3, 7, 3) + "," + FIX(v4, 7, 3) + "," + TXT(code, 1) + "," + INT(v5, 3));
    }
    Words s;
    if (ReadAt({9, p}, s, 8)) {
      const std::string type = P(s, 1, 2);
      if (type[0] == 'T') Line("TEE=" + TXT(type, 2) + "," + FIX(F(s, 3), 12, 5) + "," + FIX(F(s, 4), 12, 5));
    }
  }
}

}  // namespace vormconv
