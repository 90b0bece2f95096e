#include "rt/format.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "rt/array.hpp"
#include "rt/units.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

using Lines = std::vector<std::string>;

struct EditCase {
  const char* fmt;
  rt::Item item;
  const char* out;
};

// Expected fields worked out by hand from the value's decimal expansion.
const EditCase kEdits[] = {
    // I
    {"(I5)", -12, "  -12"},
    {"(I5)", 0, "    0"},
    {"(I1)", 0, "0"},
    {"(I5.3)", 7, "  007"},
    {"(I5.3)", -7, " -007"},
    {"(I3.0)", 0, "   "},
    {"(I3)", -99, "-99"},
    {"(I3)", -100, "***"},
    {"(I3)", 1234, "***"},
    {"(I20)", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    // F
    {"(F10.0)", 123.0, "      123."},
    {"(F10.0)", 123, "      123."},  // integer items are taken as reals by F
    {"(F6.2)", -0.5, " -0.50"},
    {"(F10.3)", 1.5, "     1.500"},
    {"(F5.2)", 0.125, " 0.12"},    // exact half: to the even digit
    {"(F5.2)", -0.125, "-0.12"},
    {"(F5.2)", 0.375, " 0.38"},
    {"(F3.0)", 2.5, " 2."},
    {"(F3.0)", 3.5, " 4."},
    {"(F4.1)", 0.25, " 0.2"},
    {"(F4.1)", 0.15, " 0.1"},      // 0.15 is 0.1499999999999999944... in binary
    {"(F12.4)", 1234.56789, "   1234.5679"},
    {"(F20.5)", -3116762205532.078125, "-3116762205532.07812"},  // exact half of a large value
    {"(F5.1)", 99.96, "100.0"},    // carry adds a digit
    {"(F4.1)", 99.96, "****"},
    {"(F8.3)", 1.0e6, "********"},
    {"(F25.1)", 1.0e20, "  100000000000000000000.0"},
    {"(F10.3)", 1.0e-10, "     0.000"},
    {"(F5.2)", 0.0, " 0.00"},
    {"(F3.0)", 0.0, " 0."},
    {"(F2.0)", 0.4, "0."},
    {"(F2.0)", 0.5, "0."},
    {"(F2.0)", 0.51, "1."},
    {"(F4.2)", 0.5, "0.50"},
    {"(F3.2)", 0.5, ".50"},        // no room for the leading zero
    {"(F4.2)", -0.5, "-.50"},
    {"(F3.2)", -0.5, "***"},
    {"(F2.0)", -0.3, "**"},        // "-." would hold no digit
    {"(F6.2)", -0.001, " -0.00"},  // negative, rounds to zero: keeps its sign
    {"(F6.2)", -0.0, "  0.00"},    // negative zero prints as zero
    {"(F10.7)", 0.1f, " 0.1000000"},  // 4-byte real 0.100000001490116...
    {"(F10.3)", std::numeric_limits<double>::infinity(), "  Infinity"},
    {"(F5.1)", -std::numeric_limits<double>::infinity(), " -Inf"},
    {"(F2.0)", std::numeric_limits<double>::infinity(), "**"},
    {"(F5.1)", std::numeric_limits<double>::quiet_NaN(), "  NaN"},
    // E
    {"(E12.4)", 123.45, "  0.1235E+03"},
    {"(E12.4)", -123.45, " -0.1235E+03"},
    {"(E12.4)", 0.0, "  0.0000E+00"},
    {"(E12.4)", -0.0, "  0.0000E+00"},
    {"(E9.4)", 123.45, ".1235E+03"},
    {"(E8.4)", 123.45, "********"},
    {"(E10.3)", 1.0, " 0.100E+01"},
    {"(E10.3)", 0.99996, " 0.100E+01"},  // carry into the exponent
    {"(E10.1)", 0.25, "   0.2E+00"},
    {"(E10.1)", 0.35, "   0.3E+00"},  // 0.34999999999999997... in binary
    {"(E10.1)", 0.75, "   0.8E+00"},
    {"(E10.3)", 5, " 0.500E+01"},
    {"(E12.4)", 1.0e-5, "  0.1000E-04"},
    {"(E12.4)", 1.0e-100, "  0.1000E-99"},
    {"(E12.4)", 1.0e-101, "  0.1000-100"},  // three exponent digits drop the E
    {"(E12.4)", 1.5e100, "  0.1500+101"},
    {"(E12.4)", 1.7976931348623157e308, "  0.1798+309"},
    {"(E12.4)", 4.9406564584124654e-324, "  0.4941-323"},
    {"(E12.4E3)", 123.45, " 0.1235E+003"},
    {"(E10.3E1)", 123.45, "  0.123E+3"},
    {"(E10.3E1)", 1.0e12, "**********"},
    // G (here F8.x and 4 blanks): F with d significant digits while the rounded exponent is 0..d, else E
    {"(G12.4)", 123.45, "   123.5    "},
    {"(G12.4)", 1.0, "   1.000    "},
    {"(G12.4)", 0.5, "  0.5000    "},
    {"(G12.4)", 0.099996, "  0.1000    "},  // rounds up into the F range
    {"(G12.4)", 0.09996, "  0.9996E-01"},
    {"(G12.4)", 9999.4, "   9999.    "},
    {"(G12.4)", 9999.6, "  0.1000E+05"},  // rounds out of the F range
    {"(G12.4)", -1.0e-20, " -0.1000E-19"},
    {"(G12.4)", 0.0, "   0.000    "},
    {"(G12.4E3)", 2.5, "  2.500     "},  // F7.3 and 5 blanks
    {"(G12.4)", 7, "           7"},
    {"(G7.3)", 123.45, "*******"},  // F3.0 part too narrow: the whole field
    // A
    {"(A)", "LABEL", "LABEL"},
    {"(A8)", "LABEL", "   LABEL"},
    {"(A3)", "LABEL", "LAB"},
    {"(A)", rt::FixedText<8>("AB"), "AB      "},
    {"(A8)", rt::FixedText<4>("AB"), "    AB  "},
    {"(A1)", 'X', "X"},
};

TEST(FormatEdits, Table) {
  for (const EditCase& c : kEdits) {
    Lines got = rt::format(c.fmt, {c.item});
    ASSERT_EQ(got.size(), 1u) << c.fmt;
    EXPECT_EQ(got[0], c.out) << c.fmt;
  }
}

// The F edit by its definition: the C library's "%.*f" of |v| (the exact binary value rounded to
// nearest, a half to even), a sign for negative values, the leading zero dropped when only it
// keeps the field from fitting, right-justified, asterisks when it still does not fit.
// A xorshift generator: the same sequence on every machine.
struct XorShift {
  std::uint64_t x;
  std::uint64_t operator()() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  }
};

std::string reference_f(double v, int w, int d) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", d, std::fabs(v));
  std::string s = buf;
  if (d == 0) s += ".";
  if (s.size() > 1 && s[0] == '0' && s[1] == '.' && static_cast<int>(s.size() + (v < 0)) > w && d > 0) s.erase(0, 1);
  if (v < 0) s.insert(0, "-");
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Values in every range the listings print, 4-byte reals among them, exact halves of the last
// decimal and their neighbours one unit in the last place away.
TEST(FormatEdits, FixedPointSweepAgainstTheLibraryConversion) {
  XorShift next{0x9E3779B97F4A7C15ull};
  int checked = 0;
  for (int d = 0; d <= 6; ++d) {
    for (int k = 0; k < 20000; ++k) {
      const double mant = static_cast<double>(next() % 10000000) / 1e6;  // 0 .. 10
      const int e10 = static_cast<int>(next() % 14) - 6;                 // 1e-6 .. 1e7
      double v = mant * std::pow(10.0, e10) * ((next() & 1) ? -1 : 1);
      if (k % 3 == 1) v = static_cast<float>(v);
      if (k % 3 == 2) {  // an exact half of the last decimal where doubles hold it, or near it
        const double half = (static_cast<double>(next() % 2000000) + 0.5) / std::pow(10.0, d);
        const int step = static_cast<int>(next() % 3) - 1;
        v = step == 0 ? half : std::nextafter(half, step * 1e300);
      }
      for (int w : {4, 8, 12, 20}) {
        ASSERT_EQ(rt::edit_f(v, w, d), reference_f(v, w, d)) << std::hexfloat << v << " F" << w << "." << d;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 7 * 20000 * 4);
  for (double v : {0.125, 0.375, 2.5, 3.5, 1e15, 4.5e15, 9.5e15, 123456789.0125, -0.0005, 0.0049999999999999999})
    for (int d = 0; d <= 4; ++d) EXPECT_EQ(rt::edit_f(v, 24, d), reference_f(v, 24, d)) << v << " F24." << d;
}

// Values whose product with 10^d, rounded to a double, is exactly a half: the exact product lies
// above, below or on it, and only the product's rounding error tells which (0.005 is stored a
// little below, 0.125 exactly). Decimal halves as doubles and 4-byte reals (a listing's reals)
// with their neighbours, and binary halves of the last decimal kept.
TEST(FormatEdits, FixedPointProductsOnAHalfAgainstTheLibraryConversion) {
  int checked = 0;
  for (int d = 0; d <= 8; ++d) {
    for (int k = 0; k < 4000; ++k) {
      const double m = static_cast<double>(k) * 97.0 + 0.5;  // k x 97 + 1/2 in units of the last decimal
      const double half = m / std::pow(10.0, d);
      const float fhalf = static_cast<float>(half);
      const double bin = std::ldexp(std::floor(std::ldexp(half, 3)) + 0.5, -3);  // a binary fraction near it
      for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), static_cast<double>(fhalf),
                       static_cast<double>(std::nextafter(fhalf, 0.0f)), static_cast<double>(std::nextafter(fhalf, 1e30f)),
                       bin, -half, -static_cast<double>(fhalf)}) {
        for (int w : {8, 14, 24}) {
          ASSERT_EQ(rt::edit_f(v, w, d), reference_f(v, w, d)) << std::hexfloat << v << " F" << w << "." << d;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 9 * 4000 * 9 * 3);
  // Integers and halves of 4-byte reals with no decimals: ties to the even integer.
  for (float f : {0.5f, 1.5f, 2.5f, 10458.5f, 68921.5f, 8388607.5f, 16777215.0f, -2.5f, -0.5f})
    for (int w : {3, 10, 12}) EXPECT_EQ(rt::edit_f(f, w, 0), reference_f(f, w, 0)) << f << " F" << w << ".0";
}

// The edits written in place (put_f, put_i) give the fields of append_f and append_i: exactly w
// characters and nothing past them, by the same references, narrow fields (stars, the optional
// leading zero) and the values the fast path leaves to the general one among them.
TEST(FormatEdits, FieldsWrittenInPlaceAgainstTheReferences) {
  XorShift next{0xD1B54A32D192ED03ull};
  auto put = [](auto write, int w) {
    char buf[80];
    std::memset(buf, '#', sizeof buf);
    char* const at = buf + 8;
    char* const end = write(at);
    EXPECT_EQ(end - at, w);
    EXPECT_EQ(at[w], '#');  // nothing past the field
    EXPECT_EQ(std::string(buf, 8), "########");  // nor before it
    return std::string(at, static_cast<std::size_t>(end - at));
  };
  int checked = 0;
  for (int k = 0; k < 30000; ++k) {
    const double mant = static_cast<double>(next() % 10000000) / 1e6;
    const int e10 = static_cast<int>(next() % 16) - 6;  // 1e-6 .. 1e9: some too wide for the field
    double v = mant * std::pow(10.0, e10) * ((next() & 1) ? -1 : 1);
    if (k % 2 == 1) v = static_cast<float>(v);
    if (k % 5 == 0) v = static_cast<float>(std::round(v) + 0.5);  // halves of the units
    for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15, 16, 17, 24}) {
      for (int d : {0, 1, 2, 3, 4, 5}) {
        ASSERT_EQ(put([&](char* b) { return rt::put_f(b, v, w, d); }, w), reference_f(v, w, d))
            << std::hexfloat << v << " F" << w << "." << d;
        ++checked;
      }
      const auto i = static_cast<std::int64_t>(v);
      char ref[64];
      std::snprintf(ref, sizeof ref, "%*lld", w, static_cast<long long>(i));
      const std::string want = static_cast<int>(std::strlen(ref)) > w ? std::string(static_cast<std::size_t>(w), '*') : ref;
      ASSERT_EQ(put([&](char* b) { return rt::put_i(b, i, w); }, w), want) << i << " I" << w;
    }
  }
  EXPECT_EQ(checked, 30000 * 14 * 6);
  // Whole numbers up to the widest field written in place, halves among them.
  for (double v : {999999999999999.5, 1000000000000000.5, 1000000000000001.5, 4503599627370495.5, 4503599627370496.0,
                   9007199254740992.0, 9999999999999998.0, -999999999999999.4, -99999999999999.5, -0.3, 2.5, 3.5})
    for (int w : {15, 16})
      EXPECT_EQ(put([&](char* b) { return rt::put_f(b, v, w, 0); }, w), reference_f(v, w, 0)) << std::hexfloat << v << " F" << w << ".0";
  // Three decimals and at most three integer digits in 8 to 16 columns (the deflexion listing's
  // fields, from tables): the last values of three integer digits and the first of four, carries
  // into them, signs, negative values that round to zero, halves of the last decimal.
  for (double v : {999.9994, 999.9995, 999.99951, -999.9994, -999.9996, 1000.0, -1000.0, 99.9996, -0.0004, -0.0006,
                   0.0005, 0.0015, 0.0625, -0.0625, static_cast<double>(123.4565f), -7.0, 0.0, -0.0})
    for (int w : {7, 8, 9, 12, 16, 17})
      EXPECT_EQ(put([&](char* b) { return rt::put_f(b, v, w, 3); }, w), reference_f(v, w, 3)) << std::hexfloat << v << " F" << w << ".3";
  // Two such fields at a time: each as the reference has it, also when one of the pair or both
  // take the general path (a half of the last decimal, too many digits, not finite); the integer
  // part's split at the largest number of thousandths and at carries into a new thousand.
  auto ref3 = [&](double v, int w) { return std::isfinite(v) ? reference_f(v, w, 3) : rt::edit_f(v, w, 3); };
  const double lanes[] = {999.9994, 999.9995, -999.9996, 1000.0, -1000.0, -0.0004, -0.0006, 0.0005, 0.0015, 0.0625, -7.0,
                          0.0, -0.0, static_cast<double>(123.4565f), 999.999, -998.9996, 0.9996, 999999.4, 1e15, -HUGE_VAL,
                          std::nan("")};
  for (double a : lanes)
    for (double b : lanes)
      for (int w : {8, 12, 16})
        EXPECT_EQ(put([&](char* p) { return rt::put_f3_pair(p, a, b, w); }, 2 * w), ref3(a, w) + ref3(b, w))
            << std::hexfloat << a << " " << b << " 2F" << w << ".3";
  for (int k = 0; k < 20000; ++k) {
    double v[2];
    for (double& x : v) {
      x = static_cast<double>(next() % 10000000) / 1e6 * std::pow(10.0, static_cast<int>(next() % 10) - 6) * ((next() & 1) ? -1 : 1);
      if (next() % 4 == 0) x = std::round(x * 1000) / 1000 + 0.0005;  // near a half of the last decimal
      if (next() % 2 == 0) x = static_cast<float>(x);
    }
    ASSERT_EQ(put([&](char* p) { return rt::put_f3_pair(p, v[0], v[1], 12); }, 24), ref3(v[0], 12) + ref3(v[1], 12))
        << std::hexfloat << v[0] << " " << v[1];
  }
  EXPECT_EQ(put([](char* b) { return rt::put_f(b, -999.999, 8, 3); }, 8), "-999.999");
  EXPECT_EQ(put([](char* b) { return rt::put_f(b, -0.0004, 9, 3); }, 9), "   -0.000");
  EXPECT_EQ(put([](char* b) { return rt::put_f(b, 12.5, 16, 3); }, 16), "          12.500");
  for (double v : {0.0, -0.0, -0.4, 0.04, 1e15, -1e16, 1e300, HUGE_VAL, -HUGE_VAL, std::nan("")})
    for (int w : {1, 3, 5, 10, 24})
      for (int d : {0, 2})
        EXPECT_EQ(put([&](char* b) { return rt::put_f(b, v, w, d); }, w), rt::edit_f(v, w, d)) << v << " F" << w << "." << d;
  for (std::int64_t i : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{99}, std::int64_t{-99}, std::int64_t{1000000000000000},
                         std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()})
    for (int w : {1, 2, 3, 20})
      EXPECT_EQ(put([&](char* b) { return rt::put_i(b, i, w); }, w), rt::edit_i(i, w)) << i << " I" << w;
  // The widths of the fields written in place and the one after them, at the digits that just fit.
  for (std::int64_t i : {std::int64_t{9999999}, std::int64_t{-9999999}, std::int64_t{99999999},
                         std::int64_t{-99999999}, std::int64_t{99999999999999}, std::int64_t{-99999999999999},
                         std::int64_t{999999999999999}, std::int64_t{-999999999999999},
                         std::int64_t{1000000000000000}, std::int64_t{-1000000000000000}})
    for (int w : {7, 8, 9, 14, 15, 16}) {
      char ref[64];
      std::snprintf(ref, sizeof ref, "%*lld", w, static_cast<long long>(i));
      const std::string want = static_cast<int>(std::strlen(ref)) > w ? std::string(static_cast<std::size_t>(w), '*') : ref;
      EXPECT_EQ(put([&](char* b) { return rt::put_i(b, i, w); }, w), want) << i << " I" << w;
    }
}

// Ew.d as the C library's %.*e gives the digits (an exponent of three digits without its E).
std::string reference_e(double v, int w, int d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(v));
  const char* ep = std::strchr(buf, 'e');
  std::string digits(1, buf[0]);
  if (ep > buf + 2) digits.append(buf + 2, static_cast<std::size_t>(ep - (buf + 2)));
  const int exp = v == 0 ? 0 : std::atoi(ep + 1) + 1;
  char ex[16];
  if (std::abs(exp) <= 99) std::snprintf(ex, sizeof ex, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
  else std::snprintf(ex, sizeof ex, "%c%03d", exp < 0 ? '-' : '+', std::abs(exp));
  std::string s = std::string(v < 0 ? "-" : "") + "0." + digits + ex;
  if (static_cast<int>(s.size()) > w) s.erase(v < 0 ? 1 : 0, 1);  // the zero before the point is optional
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// The E edit's digits against the library's for values from 1e-30 to 1e30, 4-byte reals among
// them, and binary fractions that are exact halves of a decimal place with their neighbours one
// unit in the last place away.
TEST(FormatEdits, ExponentSweepAgainstTheLibraryConversion) {
  XorShift next{0x2545F4914F6CDD1Dull};
  int checked = 0;
  for (int d = 1; d <= 12; ++d) {
    for (int k = 0; k < 15000; ++k) {
      double v = static_cast<double>(next() % 100000000) / 1e7 * std::pow(10.0, static_cast<int>(next() % 61) - 30);
      if (next() & 1) v = -v;
      if (k % 3 == 1) v = static_cast<float>(v);
      if (k % 3 == 2) {
        const double half = static_cast<double>(2 * (next() % 100000) + 1) / std::ldexp(1.0, static_cast<int>(next() % 12) + 1);
        const int step = static_cast<int>(next() % 3) - 1;
        v = step == 0 ? half : std::nextafter(half, step * 1e300);
      }
      ASSERT_EQ(rt::edit_e(v, d + 8, d), reference_e(v, d + 8, d)) << std::hexfloat << v << " E" << d + 8 << "." << d;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 12 * 15000);
  for (double v : {0.0, -0.0, 1.0, 9.5, 0.95, 9.9999995, 99999.95, 1e15, 1e-15, 0.125, 2.5, 1e22, 123456789012345.0})
    for (int d = 1; d <= 8; ++d) EXPECT_EQ(rt::edit_e(v, d + 8, d), reference_e(v, d + 8, d)) << v << " E." << d;
  // The decimal exponent over the whole range of the exact scaling, at the powers of ten and one
  // unit in the last place on either side, where a first estimate of it is most often off.
  for (int k = -279; k <= 279; ++k) {
    const double p = std::pow(10.0, k);
    for (double v : {std::nextafter(p, 0.0), p, std::nextafter(p, 1e300), -p, 2.5 * p, 9.5 * p})
      for (int d = 1; d <= 15; ++d)
        ASSERT_EQ(rt::edit_e(v, d + 9, d), reference_e(v, d + 9, d)) << std::hexfloat << v << " E" << d + 9 << "." << d;
  }
}

// The E edit's exponent forms and digit strings longer than the exact scaling covers (the
// library's digits of the binary value), written out by hand.
TEST(FormatEdits, ExponentFormsAndLongDigitStrings) {
  struct Case {
    double v;
    int w, d, e;
    const char* want;
  };
  const Case cases[] = {
      {1.5e100, 12, 3, 0, "   0.150+101"},       // three exponent digits: the E dropped
      {-1.5e-100, 12, 3, 0, "  -0.150E-99"},     // two keep it
      {1.5e-5, 12, 3, 3, "  0.150E-004"},        // three exponent digits asked for
      {1234.5, 9, 3, 1, " 0.123E+4"},            // one
      {1.5e9, 9, 3, 1, "*********"},             // an exponent of 10 in one digit
      {-0.25, 9, 2, 0, "-0.25E+00"},             // just fits with the zero
      {-0.25, 8, 2, 0, "-.25E+00"},              // the zero left out
      {-0.25, 7, 2, 0, "*******"},
      {1.0 / 3.0, 30, 24, 0, "0.333333333333333314829616E+00"},
      {1.0 / 3.0, 40, 30, 0, "    0.333333333333333314829616256247E+00"},
      {-2.0 / 3.0, 41, 30, 0, "    -0.666666666666666629659232512495E+00"},  // rounded up at the last
      // Wide fields, made in a small buffer or in place: 16 and 17 digits of 1/3 (...3314829...).
      {1.0 / 3.0, 48, 16, 0, "                          0.3333333333333333E+00"},
      {-1.0 / 3.0, 49, 17, 0, "                         -0.33333333333333331E+00"},
      {1.0 / 3.0, 64, 16, 2, "                                          0.3333333333333333E+00"},
      {-0.0, 10, 3, 0, " 0.000E+00"},  // negative zero as zero
  };
  for (const Case& c : cases) EXPECT_EQ(rt::edit_e(c.v, c.w, c.d, c.e), c.want) << c.v << " E" << c.w << "." << c.d << "E" << c.e;
}

struct RecordCase {
  const char* fmt;
  std::vector<rt::Item> items;
  Lines out;
};

const RecordCase kRecords[] = {
    {"(1X,A8,I5,F10.3)", {"LABEL", 3, 1.5}, {" " "   LABEL" "    3" "     1.500"}},
    {"( 1x , a8 , i 5 , f10 . 3 )", {"LABEL", 3, 1.5}, {"    LABEL    3     1.500"}},
    {"('IT''S',A)", {" OK"}, {"IT'S OK"}},
    {"(\"A\"\"B\",'C')", {}, {"A\"BC"}},
    // Positioning: T to a column, TL and TR relative, overwriting allowed; X adds no trailing blanks.
    {"(T10,'X',T2,'AB')", {}, {" AB      X"}},
    {"('ABCDE',TL3,'xy',TR2,'Z')", {}, {"ABxyE Z"}},
    {"('AB',TL5,'c')", {}, {"cB"}},
    {"(A,5X)", {"ab"}, {"ab"}},
    {"(A,5X,A)", {"ab", "c"}, {"ab     c"}},
    // New records.
    {"('A'/'B'//'C')", {}, {"A", "B", "", "C"}},
    {"('A',2/,'B')", {}, {"A", "", "B"}},
    {"(I3/)", {1}, {"  1", ""}},
    {"(/)", {}, {"", ""}},
    {"()", {}, {""}},
    // Repeats.
    {"(3I3)", {1, 2, 3}, {"  1  2  3"}},
    {"(2(I2,'|'))", {1, 2}, {" 1| 2|"}},
    {"(2(A1,2I1))", {"a", 1, 2, "b", 3, 4}, {"a12b34"}},
    // Processing stops at the first data edit without an item; texts before it are written.
    {"('A=',I3,' B=',I3)", {1}, {"A=  1 B="}},
    {"('HEAD',I3)", {}, {"HEAD"}},
    {"(3I3)", {1}, {"  1"}},
    // Reversion: to the start when there is no group ...
    {"(I3)", {1, 2, 3}, {"  1", "  2", "  3"}},
    {"(' X',I2,I2)", {1, 2, 3}, {" X 1 2", " X 3"}},
    // ... else to the last top-level group with its repeat count, then on to the end.
    {"(A,2(I2,'-'))", {"a", 1, 2, 3, 4, 5}, {"a 1- 2-", " 3- 4-", " 5-"}},
    {"(A,(I2),'|')", {"x", 1, 2}, {"x 1|", " 2|"}},
    {"(A,2(I1,(I1)))", {"q", 1, 2, 3, 4, 5, 6}, {"q1234", "56"}},
    {"('T',(I1),'/',(I1,'.'))", {1, 2, 3, 4}, {"T1/2.", "3.", "4."}},
};

TEST(FormatRecords, Table) {
  for (const RecordCase& c : kRecords) EXPECT_EQ(rt::format(c.fmt, c.items), c.out) << c.fmt;
}

TEST(FormatErrors, MalformedLists) {
  const char* bad[] = {"I5",     "(I5",   "(I)",    "(F10)", "(E10.0)", "(Q5)",  "(I5 I5)", "(,I5)",
                       "(I5,)",  "(I5,,I5)", "('abc)", "(0I5)", "(3'x')",  "(I5))", "(T)",     "(3T5)",
                       "(A0)",   "(F0.2)", "(I5 2(I1))"};
  for (const char* f : bad) EXPECT_THROW(rt::Format{f}, rt::FormatSpecError) << f;
  try {
    rt::Format f("(I5,Q)");
    FAIL();
  } catch (const rt::FormatSpecError& e) {
    EXPECT_NE(std::string(e.what()).find("column 5"), std::string::npos) << e.what();
  }
}

TEST(FormatErrors, ItemsThatTheListCannotWrite) {
  EXPECT_THROW(rt::format("('ONLY TEXT')", {1}), rt::FormatSpecError);
  EXPECT_THROW(rt::format("(I2,('x'))", {1, 2}), rt::FormatSpecError);
  EXPECT_THROW(rt::format("(I5)", {1.5}), rt::FormatSpecError);
  EXPECT_THROW(rt::format("(A)", {7}), rt::FormatSpecError);
  EXPECT_THROW(rt::format("(F8.2)", {"x"}), rt::FormatSpecError);
  EXPECT_THROW(rt::format("(E8.2)", {"x"}), rt::FormatSpecError);
}

TEST(Format, ParsedOnceAndCached) {
  const rt::Format& a = rt::cached_format("(I7)");
  const rt::Format& b = rt::cached_format(std::string("(I") + "7)");
  EXPECT_EQ(&a, &b);
  rt::Format own("(2I3)");
  EXPECT_EQ(own({1, 2}), Lines{"  1  2"});
  EXPECT_EQ(own({3, 4}), Lines{"  3  4"});
  std::vector<rt::Item> items{5, 6, 7};
  EXPECT_EQ(own(items), (Lines{"  5  6", "  7"}));
}

TEST(Format, WholeArraysInTheOutputList) {
  rt::Array<float, 2> a(2, 2);
  a(1, 1) = 1.0f;
  a(2, 1) = 2.0f;
  a(1, 2) = 3.0f;
  a(2, 2) = 4.0f;
  std::vector<rt::Item> list{rt::Item("M"), 2};
  rt::append_items(list, a);
  EXPECT_EQ(rt::format("(A1,I2,(3F4.1))", list), (Lines{"M 2 1.0 2.0 3.0", " 4.0"}));
}

TEST(Format, SingleEditHelpers) {
  EXPECT_EQ(rt::edit_i(42, 4), "  42");
  EXPECT_EQ(rt::edit_f(2.5, 5, 1), "  2.5");
  EXPECT_EQ(rt::edit_e(-2.5, 10, 2), " -0.25E+01");
  EXPECT_EQ(rt::edit_a("abc", 5), "  abc");
}

TEST(Format, WritesToAUnit) {
  talvtest::TempDir dir;
  rt::OpenSpec s;
  s.name = dir.file("OUT.TL2");
  ASSERT_EQ(rt::open_unit(6, s), rt::kOpenOk);
  rt::write_format(6, "(' N=',I3/' X=',F6.2)", {12, 3.14159});
  static const rt::Format kTotal("('TOTAL',I4)");
  kTotal.write(6, {99});
  rt::close_unit(6);
  EXPECT_EQ(talvtest::read_file(dir.file("OUT.TL2")), " N= 12\n X=  3.14\nTOTAL  99\n");
}

}  // namespace

TEST(Format, FractionZerosTrimmed) {
  const std::pair<const char*, const char*> texts[] = {
      {"2.50", "2.5"}, {"3.000", "3"}, {"0.000", "0"}, {"120", "120"}, {"1.0E+05", "1.0E+05"}, {"-0.10", "-0.1"}};
  for (const auto& [in, out] : texts) EXPECT_EQ(rt::trim_fraction_zeros(in), out) << in;
  EXPECT_EQ(rt::fixed_trimmed(0.12345, 3), "0.123");
  EXPECT_EQ(rt::fixed_trimmed(10000.0, 2), "10000");
  EXPECT_EQ(rt::fixed_trimmed(-1.5, 0), "-2");
}
