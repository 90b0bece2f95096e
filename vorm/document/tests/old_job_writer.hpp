// A writer of synthetic job files in the layout of any release, for the reader's tests. It emits
// each section straight from the stored layouts (offsets, sizes, table forms and version
// thresholds of the format description) with small put helpers and uses none of the document's
// records, codecs or readers. The files are made up at test time; no file of a real release is
// imitated beyond its layout.
//
// The model it writes, the same in every layout that can carry it: three points P0 (0,0,0),
// P1 (1000,0,0), P2 (1000,1000,0); pipes P0-P1 and P1-P2 (the second with the flange key 0) on
// branch 0 (number 1) from P0 to P2; labels "A" at P0 (anchor support 0, text angle 45) and "B"
// at P2; branch data "CS", pipe data "100"/"STD"/"150"; a tee "T2" (3.0, -2.0); SIF markers "IB"
// (at P1) and "SENT"; loadcases "SUS" (type 1, mode 0) and "OPE" (type 6, mode 1) with one
// loadcase data record; material "CS"; job fitting "FL1" with a blank rating; job pipe size
// "100"/"STD"; job bend "BX"; group "G1" of branch 0; design code 1 edition 3 with two
// loadcase combinations; model name "ERA"; and a sentinel in the last section of the version.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace oldjob {

inline constexpr double kUnset = -0.325381818;  // the "not given" value of the format

// Little-endian bytes appended in order.
struct Out {
  std::vector<char> b;
  Out& i4(std::int32_t v) { return raw(&v, 4); }
  Out& r8(double v) { return raw(&v, 8); }
  Out& r4(float v) { return raw(&v, 4); }
  Out& u8(std::uint8_t v) { return raw(&v, 1); }
  Out& zeros(std::size_t n) {
    b.insert(b.end(), n, '\0');
    return *this;
  }
  // A text in a field of n bytes, NUL-padded.
  Out& text(const std::string& s, std::size_t n) {
    std::vector<char> f(n, '\0');
    std::memcpy(f.data(), s.data(), std::min(s.size(), n));
    b.insert(b.end(), f.begin(), f.end());
    return *this;
  }
  Out& raw(const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
  Out& add(const std::vector<char>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
};

// A record of fixed size edited by offsets.
struct Rec {
  std::vector<char> b;
  explicit Rec(std::size_t n) : b(n, '\0') {}
  Rec& i4(std::size_t at, std::int32_t v) { return raw(at, &v, 4); }
  Rec& r8(std::size_t at, double v) { return raw(at, &v, 8); }
  Rec& r4(std::size_t at, float v) { return raw(at, &v, 4); }
  Rec& text(std::size_t at, const std::string& s) { return raw(at, s.data(), s.size()); }
  Rec& i4s(std::size_t at, int n, std::int32_t v) {
    for (int k = 0; k < n; ++k) i4(at + 4 * static_cast<std::size_t>(k), v);
    return *this;
  }
  Rec& r8s(std::size_t at, int n, double v) {
    for (int k = 0; k < n; ++k) r8(at + 8 * static_cast<std::size_t>(k), v);
    return *this;
  }
  Rec& r4s(std::size_t at, int n, float v) {
    for (int k = 0; k < n; ++k) r4(at + 4 * static_cast<std::size_t>(k), v);
    return *this;
  }
  Rec& raw(std::size_t at, const void* p, std::size_t n) {
    std::memcpy(b.data() + at, p, n);
    return *this;
  }
};

enum class Form { Record, TArr, TCArr };

// A table of the form holding the records in slots 0, 1, ... (all of one size).
inline void Table(Out& o, Form form, const std::vector<Rec>& recs) {
  const auto n = static_cast<std::int32_t>(recs.size());
  if (form == Form::Record) {
    o.i4(n);
    for (const Rec& r : recs) o.i4(1).add(r.b);
    return;
  }
  o.i4(n);
  for (std::int32_t i = 0; i < n; ++i) o.i4(i);
  o.i4(n);
  if (form == Form::TArr) {
    for (const Rec& r : recs) o.i4(1).add(r.b);
    return;
  }
  for (const Rec& r : recs) o.add(r.b);
  for (std::int32_t i = 0; i < n; ++i) o.i4(1);
}
inline void Empty(Out& o, Form form) { Table(o, form, {}); }

// Bytes that stand in place of a section's empty table (the tests of one block's forms).
struct Blocks {
  std::vector<char> forcing_functions;  // section 33
  std::vector<char> rafts;              // section 37
};

// The job file of the model in the layout of `version`; without a header when `header` is false
// (the oldest files, read as 6.00.2.00).
// Without `sentinel` the last sections hold what a new job holds there.
inline std::vector<char> Write(std::int32_t V, bool header = true, bool sentinel = true, const Blocks* blocks = nullptr) {
  Out o;
  auto older = [&](std::int32_t record_from, Form f) { return V >= record_from ? Form::Record : f; };
  const Form tcarr = older(608003, Form::TCArr), tarr = older(608003, Form::TArr);

  // 1 header
  if (header) {
    const int a = V / 100000, b = V / 1000 % 100, c = V / 100 % 10, d = V % 100;
    char text[32] = {};
    std::snprintf(text, sizeof text, "VER%d.%02d.%d.%02d", a, b, c, d);
    o.raw(text, 32);
  }
  // 2 to 5 view state
  o.i4(1).r8(1.0).r8(2.0).r8(3.0).r8(5000.0);
  o.r8(1.5).r8(10.0).r8(20.0).r8(0.0).r8(300.0).i4(300).i4(400);
  for (int i = 0; i < 9; ++i) o.r8(i == 0 || i == 4 || i == 8 ? 1.0 : 0.0);
  o.r8(30.0).r8(20.0).u8('Y');
  if (V < 604002) o.zeros(12);
  o.text("Y", 2);
  // 6 hanger design block
  o.add(Rec(412).i4(0, 1).i4(8, 1).i4(12, 3).b);
  // 7 dynamics parameters: live mass (offset 89) 0
  o.add(Rec(105).i4(89, 0).b);
  // 8 to 10 design code 1 edition 3, the combination table
  o.i4(1).i4(3);
  {
    Rec block(V < 601011 ? 8192 : 32768);
    block.i4(0, 2);
    const std::size_t size = V < 606005 ? 56 : V < 608010 ? 64 : 76;
    if (size == 76)  // the empty entries of a new job: factors not given
      for (std::size_t k = 0; k < 100; ++k) block.r8s(4 + k * 76 + 48, 2, kUnset).r8(4 + k * 76 + 68, kUnset);
    for (std::size_t k = 0; k < 2; ++k) {
      const std::size_t at = 4 + k * size;
      block.text(at, "SUS").text(at + 12, k == 0 ? "OCC" : "OCC2").text(at + 24, "OPE");
      if (size == 76)
        block.r8(at + 48, 1.2).r8(at + 56, 0.9).i4(at + 64, 1).r8(at + 68, 0.75);
      else
        block.r8(at + 36, 1.2).r8(at + 44, 0.9).i4(at + 52, 1);
      if (size == 64) block.r8(at + 56, 0.75);
    }
    o.add(block.b);
  }
  // 11, 12 pending flag 0, reserved byte 7
  o.u8(0).u8(7);
  // 13 current state: the unit text at 92
  o.add(Rec(808).text(92, "N/mm").b);
  // 14 analysis parameters
  if (V < 603016)
    o.add(Rec(1181).i4(0, 1).i4(8, 1).text(28, "ERA").b);
  else
    o.add(Rec(2209).i4(0, 1).i4(16, 1).text(36, "ERA").r8(1185, 0.25).b);
  // 15 model reducers, 15a rigid parts, 16 nozzles
  Empty(o, tcarr);
  if (V < 608011) Empty(o, tcarr);
  Empty(o, tcarr);
  // 17 points
  auto points = [&](double shift) {
    const double xyz[3][3] = {{0, 0, 0}, {1000, 0, 0}, {1000 + shift, 1000, 0}};
    const std::int32_t pipes[3][4] = {{0, -1, -1, -1}, {0, 1, -1, -1}, {1, -1, -1, -1}};
    std::vector<Rec> recs;
    for (int i = 0; i < 3; ++i) {
      const bool p1 = i == 1;
      if (V >= 608015) {
        Rec r(68);
        r.r8(0, xyz[i][0]).r8(8, xyz[i][1]).r8(16, xyz[i][2]);
        for (int k = 0; k < 4; ++k) r.i4(24 + 4 * static_cast<std::size_t>(k), pipes[i][k]);
        r.i4(56, -1).i4(60, p1 ? 0 : -1).i4(64, -1);
        recs.push_back(r);
      } else {
        Rec r(56);
        r.r8(0, xyz[i][0]).r8(8, xyz[i][1]).r8(16, xyz[i][2]);
        for (int k = 0; k < 4; ++k) r.i4(24 + 4 * static_cast<std::size_t>(k), pipes[i][k]);
        r.i4(40, V < 603001 && p1 ? 0 : -1).i4(44, -1);
        if (V < 600211)
          r.r8(48, p1 ? 2.5 : 0.0);
        else
          r.i4(48, p1 ? 0 : -1).i4(52, V < 608007 ? 5 : -1);
        recs.push_back(r);
      }
    }
    Table(o, V >= 608015 ? Form::Record : tcarr, recs);
  };
  points(V < 608003 ? 7.0 : 0.0);  // a first table that the second replaces
  // 18 supports: an anchor with a spring maker text
  if (V >= 602123)
    Table(o, tcarr, {Rec(160).i4(4, 1).r8s(16, 6, kUnset).text(64, "MAKER")});
  else
    Table(o, Form::TCArr, {Rec(136).i4(4, 1).r8s(16, 6, kUnset).text(64, "MAKER")});
  // 19 tees
  if (V >= 608601)
    Table(o, Form::Record, {Rec(208).text(0, "T2").i4(16, -1).i4(20, -1).r8(24, 3.0).r8(32, -2.0).r8s(40, 21, kUnset).r8(56, 1.0)});
  else if (V >= 603002)
    Table(o, tcarr, {Rec(96).text(0, "T2").i4(16, -1).i4(20, -1).r8(24, 3.0).r8(32, -2.0).r8s(40, 7, kUnset).r8(56, 1.0)});
  else
    Table(o, Form::TCArr, {Rec(43).text(0, "T2").i4(3, -1).i4(7, -1).r8(11, 3.0).r8(19, -2.0).r8(27, kUnset).r8(35, kUnset)});
  // 20 branch data
  if (V >= 606001)
    Table(o, tcarr, {Rec(172).text(0, "CS").r8(12, 1000.0).r8s(20, 15, kUnset).i4(132, 0).i4s(136, 9, -1)});
  else
    Table(o, Form::TCArr, {Rec(73).text(4, "CS").r8(13, 1000.0).r8s(21, 6, kUnset)});
  // 21 special data
  Empty(o, tcarr);
  // 22 pipe data
  if (V >= 607112)
    Table(o, tcarr, {Rec(112).text(0, "100").text(16, "STD").text(32, "150").r8(48, 1.5).r8(56, kUnset).r8(64, 12.5).r8(72, 0.0).r8s(80, 4, kUnset)});
  else
    Table(o, Form::TCArr, {Rec(47).text(4, "100").text(13, "STD").text(22, "150").r8(31, 1.5).r8(39, 12.5)});
  // 23 fitting keys: a flange with a blank rating
  Table(o, tcarr, {Rec(56).text(8, "FL1").text(17, "F").text(20, "100").text(29, "NONE").text(38, "   ").text(47, "NONE")});
  // 24 branches
  if (V >= 606003)
    Table(o, tcarr, {Rec(56).i4(0, 0).i4(4, 2).i4(8, 0).i4(12, 0).i4(16, -1).i4(20, 1).i4s(24, 8, -1)});
  else
    Table(o, Form::TCArr, {Rec(20).i4(0, 0).i4(4, 2).i4(8, 0).i4(12, 0).i4(16, 1)});
  // 25 labels
  auto label = [&](int point, const char* name, int support) {
    if (V < 600204) return Rec(41).i4(0, point).text(4, name).i4(13, support).i4s(17, 5, -1).i4(37, 0);
    return Rec(61).i4(0, point).text(4, name).i4(13, support).i4s(17, 5, -1).i4(37, 0).i4(41, 45).i4(45, 0).i4s(49, 3, -1);
  };
  Table(o, V >= 600204 ? tcarr : Form::TCArr, {label(0, "A", 0), label(2, "B", -1)});
  // 25a the point table again
  if (V < 608003) points(0.0);
  // 26 pipes
  Table(o, tcarr, {Rec(32).i4(0, 0).i4(4, 1).i4(8, 0).i4(12, -1).i4s(16, 3, -1).i4(28, 0),
                   Rec(32).i4(0, 1).i4(4, 2).i4(8, 0).i4(12, 0).i4s(16, 3, -1).i4(28, 0)});
  // 27 bends: "BX", an elbow of long radius
  if (V >= 603001) {
    const bool full = V >= 608603;
    Rec b(full ? 236 : 140);
    b.text(0, "BX").i4(16, 0).i4(20, 1).r8(24, 0.0).r8(32, kUnset).i4(40, 0).r8(44, 1.0).i4(52, 1).r8(64, 1.0);
    b.r8s(76, full ? 20 : 8, kUnset);
    o.i4(934529).i4(1).add(b.b);
  } else {
    Table(o, Form::TCArr, {Rec(29).i4(0, 0).i4(4, 0).r8(8, 0.0).text(16, "BX")});
  }
  // 28 loadcase data: temperatures 100 and 200, pressure 1.5 for SUS only, modulus temperatures 55
  if (V >= 604110) {
    Rec d(5200);
    d.r4s(0, 1300, static_cast<float>(kUnset)).r4(0, 100.0f).r4(4, 200.0f).r4(400, 55.0f).r4(404, 55.0f).r4(800, 1.5f);
    Table(o, tcarr, {d});
  } else if (V >= 604001) {
    Rec d(2800);
    d.r4s(0, 700, static_cast<float>(kUnset)).r4(0, 100.0f).r4(4, 200.0f).r4(400, 55.0f).r4(404, 55.0f).r4(800, 1.5f);
    Table(o, Form::TCArr, {d});
  } else if (V >= 600202) {
    Rec d(2400);  // items 0, 2, 3, 4, 5, 6
    d.r4s(0, 600, static_cast<float>(kUnset)).r4(0, 100.0f).r4(4, 200.0f).r4(400, 1.5f);
    Table(o, Form::TCArr, {d});
  } else {
    Rec d(4800);
    d.r8s(0, 600, kUnset).r8(0, 100.0).r8(8, 200.0).r8(800, 1.5);
    Table(o, Form::TCArr, {d});
  }
  // 29 loadcases
  auto loadcase = [&](const char* name, int type, int order, int mode) {
    if (V < 601301) return Rec(60).text(0, name).i4(12, type).i4(16, order).i4(20, mode).r8s(36, 3, kUnset);
    Rec r(V >= 608001 ? 100 : 96);
    r.text(0, name).i4(12, type).i4(16, order).i4(20, mode).r8s(36, 3, kUnset).r8s(72, 3, kUnset);
    if (V >= 608001) r.i4(96, 1);
    return r;
  };
  Table(o, tarr, {loadcase("SUS", 1, 1, 0), loadcase("OPE", 6, 2, 1)});
  // 30, 31 point forces, anchor displacements; 32 trigonometric functions
  Empty(o, tarr);
  Empty(o, tarr);
  Empty(o, tcarr);
  // 33 forcing functions
  if (blocks && !blocks->forcing_functions.empty())
    o.add(blocks->forcing_functions);
  else if (V >= 607900)
    o.i4(0);
  else
    Empty(o, Form::TArr);
  // 34, 35 spectra, special parts
  Empty(o, tarr);
  Empty(o, tarr);
  // 36 materials
  {
    Rec m(V >= 606001 ? 1608 : 1604);
    m.text(0, "CS").text(12, "Carbon steel").i4(52, 1).i4(56, 1);
    if (V >= 606001) m.i4(1604, 7);
    Table(o, older(608006, Form::TArr), {m});
  }
  // 37 rafts
  if (blocks && !blocks->rafts.empty())
    o.add(blocks->rafts);
  else if (V > 607112)
    o.i4(0);
  else
    Empty(o, Form::TArr);
  // 38 groups: "G1" of branch 0
  if (V > 608015) {
    o.i4(1).i4(0).text("G1", 40).i4(1).i4(0);
  } else {
    const int slots = V <= 600201 ? 500 : 2000;
    Rec g(static_cast<std::size_t>(slots) * 4 + 40);
    g.i4s(0, slots, -1).i4(0, 0).text(static_cast<std::size_t>(slots) * 4, "G1");
    Table(o, V <= 600201 ? Form::TArr : V > 608002 ? Form::Record : Form::TArr, {g});
  }
  // 39 to 41 user-definable supports and cold pulls
  if (V >= 600202) {
    Empty(o, tcarr);
    Empty(o, tcarr);
  } else {
    Empty(o, Form::TArr);
  }
  Empty(o, V >= 608014 ? Form::Record : tarr);
  // 42 to 46 spectrum cases, combinations, earthquakes, load definitions, selection points
  for (int i = 0; i < 5; ++i) Empty(o, tarr);
  // 47 job fitting table
  if (V >= 601307) {
    o.i4(1).add(Rec(116).text(0, "F").text(4, "FL1").text(16, "Flange").i4(56, 1).i4(60, 2).text(64, "100").r8(88, 100.0).r8(96, 10.0).r8(104, kUnset).b);
  } else {
    // Node tree: root, code, nominal size, rating; payload 14 + 3 + 10 words.
    o.i4(4).i4(0).i4(1).i4(2).i4(3).i4(4);
    o.i4(0).i4(-1).i4(-1).i4(1).i4(-1);
    o.i4(0).i4(0).i4(-1).i4(2).i4(0);
    o.i4(0).i4(1).i4(-1).i4(3).i4(14);
    o.i4(0).i4(2).i4(-1).i4(0).i4(17);
    o.i4(1).i4(1).i4(1).i4(1);
    Out words;
    words.text("Flange", 40).text("FL1", 12).text("F", 4).text("100", 12).text("", 12).i4(1).r8(100.0).r8(10.0).r8(kUnset);
    const auto n = static_cast<std::int32_t>(words.b.size() / 4);
    o.i4(n);
    for (std::int32_t i = 0; i < n; ++i) o.i4(i);
    o.i4(n).add(words.b);
    for (std::int32_t i = 0; i < n; ++i) o.i4(1);
  }
  // 48 job pipe-size table
  if (V >= 601303) {
    o.i4(1).add(Rec(72).text(0, "100").text(12, "STD").r8(24, 114.3).r8(32, 152.4).r8(40, 228.6).i4(48, 1).i4(52, 1).r8(56, 6.02).i4(64, 1).i4(68, 1).b);
  } else {
    o.i4(3).i4(0).i4(1).i4(2).i4(3);
    o.i4(0).i4(-1).i4(-1).i4(1).i4(-1);
    o.i4(0).i4(0).i4(-1).i4(2).i4(0);
    o.i4(0).i4(1).i4(-1).i4(0).i4(6);
    o.i4(1).i4(1).i4(1);
    Out words;
    words.text("100", 12).i4(1).r8(114.3).text("STD", 12).r8(6.02).r8(228.6).r8(152.4);
    const auto n = static_cast<std::int32_t>(words.b.size() / 4);
    o.i4(n);
    for (std::int32_t i = 0; i < n; ++i) o.i4(i);
    o.i4(n).add(words.b);
    for (std::int32_t i = 0; i < n; ++i) o.i4(1);
  }
  // 49 SIF markers "IB" (values 2.0, 3.0) and "SENT" (4242)
  if (V >= 608600)
    Table(o, Form::Record, {Rec(152).text(0, "IB").r8s(8, 18, kUnset).r8(8, 2.0).r8(16, 3.0).r8(24, 1.0).r8(32, 1.0)
                                .r8(40, 2.0).r8(48, 3.0).r8(56, 1.0).r8(64, 1.0).i4s(136, 4, 0),
                            Rec(152).text(0, "SENT").r8s(8, 18, kUnset).r8(8, 4242.0).i4s(136, 4, 0)});
  else
    Table(o, tcarr, {Rec(72).text(0, "IB").r8s(8, 6, kUnset).r8(8, 2.0).r8(16, 3.0),
                     Rec(72).text(0, "SENT").r8s(8, 6, kUnset).r8(8, 4242.0)});
  if (V < 600203) return o.b;
  // 50 job reducer table: one entry "SENT" in its era as the last section
  if (V >= 606004)
    Empty(o, older(608006, Form::TArr));
  else if (V >= 602104) {
    if (V < 603003)
      Table(o, Form::TArr, {Rec(188).text(0, "SENT").text(16, "SENT").r8(32, 1.0).text(44, "STD").text(60, "STD").r8(116, -1.0)});
    else
      Empty(o, Form::TArr);
  }
  // 51 vessel data: method 42 in its era as the last section
  if (V >= 603003) {
    if (V < 605002)
      Table(o, tcarr, {Rec(169).i4(0, 42)});
    else
      Empty(o, tcarr);
  }
  // 52 friction parameters: stored, the last word 4242 in its era as the last section
  if (V >= 605002) o.add(Rec(4413).i4(4409, V < 606003 ? 4242 : 0).b);
  // 53 thermal data: 4242 first in its era as the last section
  if (V >= 606003) {
    if (V < 608005)
      Table(o, tcarr, {Rec(2800).r4(0, 4242.0f)});
    else
      Empty(o, tcarr);
  }
  // 54 model notes, 55 notes, 56 adapting groups, 57 time-history import settings
  if (V >= 608005) {
    const std::string text = V < 608007 ? "SENTINEL" : "notes";
    o.i4(static_cast<std::int32_t>(text.size())).text(text, text.size() + 1);
  }
  if (V >= 608007) {
    if (V < 608008)
      o.i4(1).i4(1).i4(8).text("SENTINEL", 8);
    else
      o.i4(0);
  }
  if (V >= 608008) {
    if (V < 608016 && sentinel)
      Table(o, Form::Record, {Rec(224).text(0, "SENTINEL").i4(40, 26)});
    else
      Empty(o, Form::Record);
  }
  if (V >= 608016) {
    const std::string folder = sentinel ? "SENTINEL" : "Undefined";
    o.i4(static_cast<std::int32_t>(folder.size()) + 1).text(folder, folder.size() + 1).i4(1).i4(1).i4(0).i4(0);
  }
  return o.b;
}

}  // namespace oldjob
