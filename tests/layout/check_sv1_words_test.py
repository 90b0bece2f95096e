#!/usr/bin/env python3
"""tools/check-sv1-words on small trees of its own: reads through the layout library pass, a raw
word number of the results file in a checked folder fails with the file and the line."""
import os
import unittest

import check_layout_test

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-sv1-words")

# Reads as the code checks make them: addresses from the layout's functions, records decoded.
GOOD = """#include "statics/sv1layout.hpp"
void READBR(int IS) {
  std::array<i32, sv1::kBrandsWords> w{};
  GET_RESULTS(AD.st.brands(IS), w.data(), sv1::kBrandsWords);
  sv1::BrandsT d;
  sv1::from_words(w.data(), w.size(), d, "branch directory");
  GET_RESULTS(AD.sec.branch_entry(IS), &x, 1);
  PUT_RESULTS(AD.sec.iadr3[0] + IS - 1, &x, 1);
  std::array<i32, 3> s{};
  get_words(AD.nolst + AD.sec.sif_slot(IT), s.data(), 3);
  ipop = s[0];
  GETVA(DV1_BASE + 122 * (j - 1), &d, 122, kDv1File);
  VIRTUAL_ARRAYS::GETVA((n - 1) * 84 + 1, w.data(), 84, kVaSv3);
  VIRTUAL_ARRAYS::GETVA(lay.loadcase_item(ibads, sv1::kItemYm), ym, N, kVaSv1);
  put1(lay.anchor_entry(n) + sv1::Layout::kEntryLabelWord, is);
  result[4] = real(Q + sv1::bs806_ratio(sec, n + 1, far));
  reals(p.base + sec.range_slot(e) + Section::kRangeWords * r, stresses, 10);
  putw(ai + sv1::kBs806SifFactorsWord, f.data(), 2);
}
"""


def run(files):
    return check_layout_test.run(files, SCRIPT)


class CheckSv1Words(unittest.TestCase):
    def test_reads_through_the_layout_pass(self):
        code, out = run({"analysis/codecheck/src/access.cpp": GOOD})
        self.assertEqual(code, 0, out)

    def test_raw_word_numbers_fail_with_file_and_line(self):
        cases = [
            ("an offset added to an element address",
             "void f() {\n  T = sv1::word_real(geti(adr + 17));\n}\n", "access.cpp:2: geti"),
            ("a scaled directory index, the call over two lines",
             "void f() {\n  GET_RESULTS(\n      (IS - 1) * 20 + base, w.data(), 20);\n}\n", "access.cpp:2: GET_RESULTS"),
            ("an element head's word picked by position",
             "void f() {\n  std::array<i32, sv1::kElementHeadWords> w{};\n  read(w);\n  a.odp = sv1::word_real(w[15]);\n}\n",
             "access.cpp:4: w[15]"),
            ("the results file through the virtual arrays",
             "void f() {\n  GETVA(ibads + 3, marks.data(), 2, kSv1File);\n}\n", "access.cpp:2: GETVA"),
            ("statics' channel of the results file",
             "void f() {\n  VIRTUAL_ARRAYS::PUTVA(S.D.ADRES.ofs + 40, w, 2, kVaSv1);\n}\n", "access.cpp:2: PUTVA"),
            ("a folder's own word helper",
             "void f() {\n  put1(g0 + 121, O.ncomb);\n}\n", "access.cpp:2: put1"),
            ("a word of a slot read as a real",
             "void f() {\n  if (p.bend) result[0] = real(G + 6);\n}\n", "access.cpp:2: real"),
            ("a run of a slot's words read as reals",
             "void f() {\n  reals(G + 3, result + 1, 2);\n}\n", "access.cpp:2: reals"),
            ("a double of a record",
             "void f() {\n  x = dbl(element + 3);\n}\n", "access.cpp:2: dbl"),
            ("the BS 806 checks' writer",
             "void f() {\n  putw(base + 2 * type, st.data(), 2);\n}\n", "access.cpp:2: putw"),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                code, out = run({"analysis/codecheck/src/access.cpp": text})
                self.assertEqual(code, 1, out)
                self.assertIn("analysis/codecheck/src/" + expected, out)

    def test_outside_the_checked_folders_tests_and_the_library_pass(self):
        raw = "void f() {\n  GET_RESULTS(adr + 17, &v, 1);\n}\n"
        for path in ("analysis/codecheck/tests/fixture.hpp", "analysis/statics/src/sv1layout.cpp",
                     "results/src/reader.cpp"):
            with self.subTest(path):
                code, out = run({path: raw})
                self.assertEqual(code, 0, out)

    def test_every_folder_that_reads_the_file_is_checked(self):
        raw = "void f() {\n  GET_RESULTS(adr + 17, &v, 1);\n}\n"
        for folder in ("analysis/asme1/src", "analysis/asme2/src", "analysis/bs806", "analysis/statics/solve/src",
                       "ahs/hanger/src"):
            with self.subTest(folder):
                code, out = run({folder + "/reader.cpp": raw})
                self.assertEqual(code, 1, out)
                self.assertIn(folder + "/reader.cpp:2: GET_RESULTS", out)

    def test_a_waived_line_passes(self):
        text = "void f() {\n  GET_RESULTS(nof + 3, &v, 1);  // sv1-words: a word of the combination record\n}\n"
        code, out = run({"analysis/codecheck/src/access.cpp": text})
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
