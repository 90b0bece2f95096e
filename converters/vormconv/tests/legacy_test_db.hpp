// The synthetic database of the converter's main case, built with the test-side builder; the
// converter's own tests and the import's round trip start from it.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "legacy_db_builder.hpp"
#include "talvtest/temp_dir.hpp"

namespace vormtest {

inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }
inline std::string PadTo(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
inline W Reals(std::initializer_list<float> v, std::size_t n) {
  W w(n, kAbsentReal);
  std::size_t i = 0;
  for (float x : v) w[i++] = R(x);
  return w;
}
// A packed text in a record area of `words` words.
inline W Packed(std::string_view s, std::size_t words) {
  W w = Pack(s);
  w.resize(words, 0);
  return w;
}
inline W Cat(W a, const W& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The database of the main case: a job sheet with design code "31.1  " of year "80", a units
// record, two load cases with one weight definition, three points, labels A1 (constraint, point
// forces) and B3 (a tee), one branch of two pipes with a group of two fittings at the end of the
// first pipe, a user fitting library, a special flexibility element and a design-code data page.
struct Db {
  TreeBuilder t;
  std::vector<Vd2Point> points = {{0, 0, 0, {1, 0, 0, 0}}, {1000, 0, 0, {1, 2, 0, 0}}, {1000, 500, 0, {2, 0, 0, 0}}};
  std::vector<std::pair<int, int>> fits;
  std::vector<Vd2Orientation> ori;
  float ambient = 20.0f;  // of the job record

  // Job record: 117 words, the job texts packed from word 6 (a design code of 6 characters, a
  // default bend of 8).
  void Job(const std::string& year, const std::string& dynamics, const std::string& code = "31.1  ",
           const std::string& bend = "BEND1   ", const std::string& name = "TESTJOB") {
    std::string texts = PadTo(name, 16) + PadTo("FIRST TITLE", 78) + std::string(72, 'A') + "BBBBBB" +
                        Blanks(3 * 78) + "Y" + dynamics + code + year + "  " + "NM  " + bend + "   ";
    W job = {0, 0, R(0), R(ambient), 0};
    job = Cat(job, Pack(texts));
    job.resize(117, 0);
    t.Put({4, 1}, job);
  }

  Db() {
    Job("80", "N");
    t.Put({4, 2}, Pack("C N MMM MMM FTKGM FT    BA  N MMN MMMMN MMMMN MMG MMN N M "));
    t.Put({4, 3}, {0, 5, 1, 1, 1, 0, 0, 0, 0, R(12.5f)});
    t.Word({5, 0}, 2);
    t.Put({5, 1}, Pack("SUS     OPE     "));
    t.Put({5, 2}, Pack("SO"));
    W lcn(15, 0), dirs(15, 0);
    lcn[0] = 1;
    t.Put({2010, 1}, lcn);
    t.Put({2010, 2}, dirs);
    W comp(45, R(0));
    comp[2] = R(-9.81f);
    t.Put({2010, 3}, comp);
    // Labels.
    t.Put({17, 1}, Cat({12, 0}, Pack("A1      ")));
    t.Put({17, 3}, Cat({0, 0}, Pack("B3      ")));
    t.Put({9, 3}, Cat(Pack("TE"), Reals({1.5f}, 6)));
    t.Word({2, 1, 0}, 1);
    t.Put({2, 1, 1, 0}, Pack(PadTo("AN", 28)));
    t.Put({2, 1, 1, 1}, Pack(Blanks(28)));
    t.Put({2, 1, 1, 2}, W(14, 0));
    const float cv[6] = {1, 2, 3, 4000, 5, 6};
    for (int j = 0; j < 6; ++j) t.Put({2, 1, 1, 3 + j}, Reals({cv[j]}, 14));
    t.Put({6, 1, 1}, Reals({10, 20}, 2));
    for (int j = 2; j <= 6; ++j) t.Put({6, 1, j}, Reals({}, 2));
    // Branch index, branch, pipes, load case data.
    W index(1000, kFreeSlot);
    index[0] = R(1.0f), index[499] = R(1.0f), index[500] = R(1.0f);
    t.Put({1, 0}, index);
    t.Put({1, 1}, Cat(Cat({R(1), R(2), R(3), R(4), R(5), 1, 3}, Pack("CS      1")), {R(6), R(7), R(8), R(9)}));
    t.Put({30, 1}, Cat({1, 2, 0, 0, 1, 1, R(0.5f), R(2.0f)}, Pack("4     STD     ")));
    t.Put({30, 2}, Cat({2, 3, 0, 0, 0, 1, R(0.5f), R(2.0f)}, Pack("4     STD     ")));
    t.Word({10, 1, 6}, 0);
    t.Put({10, 1, 1}, Reals({20, 200}, 2));
    t.Put({10, 1, 2}, Reals({0, 10}, 2));
    t.Put({10, 1, 3}, Reals({0.001f, 0.002f}, 2));
    t.Put({10, 1, 4}, Reals({1.5f, 1.5f}, 2));
    t.Put({10, 1, 5}, {kAbsentReal, R(2)});
    t.Put({10, 1, 7}, {kAbsentReal, R(3)});
    // User fittings: ELB1 (equal sizes: blank first size) and RED1 (sizes 4 and 6).
    const int elb = t.Name("ELB1    "), red = t.Name("RED1    "), cls = t.Name("STD "), blank = t.Name(Blanks(6)),
              s4 = t.Name("4     "), s6 = t.Name("6     ");
    t.Put({3, elb, -2}, Pack("E "));
    t.Put({3, elb, cls, blank, s4}, Cat(Cat({R(1.5f), R(2.5f), R(3.5f), 7}, Packed(PadTo("ELB1    E OTHER", 30), 10)),
                                        {R(1.0f), R(4.5f), R(0), R(0)}));
    t.Put({3, red, -2}, Pack("R "));
    t.Put({3, red, cls, s4, s6}, Cat(Cat({R(1.5f), R(2.5f), R(3.5f), 7}, Packed(PadTo("RED1    R OTHER", 30), 10)),
                                     {R(0), R(4.5f), R(0), R(0)}));
    const int kelb = t.Name("ELB1    E 4     4     STD "), kred = t.Name("RED1    R 6     4     STD ");
    fits = {{2, 0}, {kelb, 0}, {kred, 0}};
    // A special flexibility element: terms 1e6, term 4 absent.
    W terms(21, R(1.0e6f));
    terms[3] = kAbsentReal;
    const int flx = t.Name("FLX1  ");
    t.Put({13, flx, 1}, terms);
    t.Put({13, flx, 2}, Cat({R(1), R(2), R(3)}, Pack("FLX1  ")));
    // Design-code data sheet 15, one page: row 1 names load cases 1 and 2, D = 1.5, F = 3.
    t.Word({16, 15, 0}, 1);
    W a(13, 0), b(13, 0), c(13, 0), f(13, 0);
    a[0] = 1, b[0] = 2, f[0] = 3;
    t.Put({16, 15, 1, 1}, a);
    t.Put({16, 15, 1, 2}, b);
    t.Put({16, 15, 1, 3}, c);
    t.Put({16, 15, 1, 4}, Reals({1.5f}, 13));
    t.Put({16, 15, 1, 6}, f);
  }

  void Write(const talvtest::TempDir& dir, const std::string& base) {
    dir.write(base + ".VD1", Vd1());
    dir.write(base + ".VD2", Vd2(points, fits, ori));
    dir.write(base + ".VD3", t.Bytes());
  }
};

}  // namespace vormtest
