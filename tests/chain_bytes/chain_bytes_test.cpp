// The analysis chain on the 1,000-piece benchmark line (talvtest::LineJob): the validator, the
// statics solver and the B31.3 check run in one folder, and every file they leave there -- the
// listings, the model file, the results file, the console output of each program -- is compared
// with the same file from the programs as they were before their speed work (reference/, whose
// SHA-256 sums stand below, so that the references cannot drift). Regression values: these are our
// own outputs of before, not independent results (the closed forms are in tests/e2e).
//
// The listings and console outputs are compared through chaincmp::compare_listing: every number
// within kTolerance, the layout (lines, columns, headings, every character but a number's digits)
// byte for byte. The results file is compared word by word (chaincmp::compare_words), every real
// within kTolerance; the model file and the input byte for byte (no arithmetic of the solver
// reaches them).
//
// What varies from run to run is held still or masked: the input and every file a program
// writes get a fixed last-write time before the next program runs, the programs run in UTC, and
// before the comparison the run date of the page headers ("dd-Mon-yy") becomes
// "##-###-##" and the digits of the date and time that close an associated-file line
// ("dd-mm-yyyy     hh:mm") become "#" (the validator lists the model file it has just written).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "output_compare.hpp"
#include "talvtest/line_job.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/sha256.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The checksums of the reference files: the outputs before the speed work (run date masked), with
// the model file's vertical-axis word in its 0/1/2 coding and the release bulletin in the statics
// listing; the validator's listing and console output with the warnings of the tee ends that take
// the default tee type, and the code-check listing with its columns under their headings (the
// summary's too, with its column of the bend station of a maximum), those ends in its factor
// table and, under each branch's banner, the allowables each combination's ratios are taken against.
const std::map<std::string, std::string> kExpected = {
    {"DSGC13.out", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"LINE.BIN", "75708d295784770ee6522783295e795d652ed671c6594a6590e31db48b0c4e91"},
    {"LINE.INP", "62f00a619b4085c9221dcce3134275fb74e2372b1de8528aaf9e02513d97e240"},
    {"LINE.SV1", "03e94c8075caf6d90b1bed8dcd08fa902d7d258053efee1cde6e1b657e3ca308"},
    {"LINE.TL1", "4b357d88fa739fc02d09fd3c3c32e75045ec326e6620863f3cb00daa8bfb5d63"},
    {"LINE.TL2", "adc4de3459f4fc62152bbe3855c5634c40fd0fae7dfa4f6c281ef92809f25d1e"},
    {"LINE.TL3", "fcaccf47c08f8e0e5f15ebaca098b0b08325d7da22a30405a191e5e59635dc5d"},
    {"free.out", "5ec5e7aba52bf356cdcb37cf93127d85dba5ac8a2ac60d041f0eead3ddf32756"},
    {"statics.out", "a176fc3fb4aba5c20ac5661da6f7d71223d251b545c69637ea23e08be0964af1"},
};

// The numbers' tolerance: 1e-9 of the larger value, but at least 1e-4 in the file's own units (mm,
// N, N mm, N/mm2). The floor is what matters. The results are formed from the solution of the
// redundants' system, and a value formed from it by differences (a force or moment along a branch,
// a deflexion) carries the absolute rounding of the large values it came from, whatever its own
// size: the plain band solver in place of the reference one moved values of this job's results
// file by up to 1.1e-5 (a thousandth of values of 0.01) and left every listed value as it was but
// for the rounding of a last digit and the sign of a zero. The floor is ten times that and a tenth
// of the finest unit the listings print (0.001), so what passes cannot show in a listing beyond a
// last digit; a change of what is computed moves values by far more. (The 110,000-piece line's
// system does not converge in its refinement and its results follow every rounding: no such
// tolerance holds there, which is why statics keeps the reference arithmetic.)
constexpr chaincmp::Tolerance kTolerance{1e-9, 1e-4};

// The run date as the listings' page headers write it, for the day of `t` in UTC.
std::string run_date(std::time_t t) {
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::tm u{};
  gmtime_r(&t, &u);
  char b[16];
  std::snprintf(b, sizeof b, "%02d-%.3s-%02d", u.tm_mday, kMonths + 3 * u.tm_mon, u.tm_year % 100);
  return b;
}

// The date and time at the end of every "Associated file:" line.
void mask_file_dates(std::string& s) {
  const std::string key = "Associated file: ";
  constexpr std::size_t kStamp = 20;  // "dd-mm-yyyy     hh:mm"
  for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + key.size())) {
    std::size_t end = s.find('\n', at);
    if (end == std::string::npos) end = s.size();
    if (end - at < key.size() + kStamp) continue;
    for (std::size_t k = end - kStamp; k < end; ++k)
      if (s[k] >= '0' && s[k] <= '9') s[k] = '#';
  }
}

void replace_all(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// Every file of the folder gets the same last-write time: 2 January 2020, 03:04 UTC.
void fix_times(const std::string& dir) {
  const timespec t{1577934240, 0};
  const timespec both[2] = {t, t};
  for (const auto& e : fs::directory_iterator(dir)) ASSERT_EQ(utimensat(AT_FDCWD, e.path().c_str(), both, 0), 0);
}

// The masked bytes of a file the chain left.
std::string masked(const fs::path& file, std::time_t start, std::time_t end) {
  std::string bytes = talvtest::read_file(file.string());
  for (std::time_t t : {start, end}) replace_all(bytes, run_date(t), "##-###-##");
  mask_file_dates(bytes);
  return bytes;
}

std::string reference(const std::string& name) { return talvtest::read_file(std::string(TALV_CHAIN_REFERENCE) + "/" + name); }

TEST(ChainBytes, ReferencesAreTheOutputsOfBefore) {
  for (const auto& [name, sum] : kExpected) EXPECT_EQ(talvtest::sha256_hex(reference(name)), sum) << name;
}

TEST(ChainBytes, OutputsOfTheThousandPieceLineMatchTheReferences) {
  ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
  talvtest::TempDir dir("chain_bytes");
  const talvtest::LineJob line(1000);
  ASSERT_EQ(line.pieces(), 1000);
  dir.write("LINE.INP", line.input_file("LINE"));
  const std::time_t start = std::time(nullptr);
  for (const char* program : {"free", "statics", "DSGC13"}) {
    fix_times(dir.path());
    const talvtest::RunResult r = talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, "LINE"},
                                                {dir.path(), dir.file(std::string(program) + ".out")});
    ASSERT_TRUE(r.clean_end()) << program << ":\n" << r.out;
    ASSERT_EQ(r.status, 0) << program << ":\n" << r.out;
  }
  const std::time_t end = std::time(nullptr);

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const auto& [name, sum] : kExpected) expected.push_back(name);
  EXPECT_EQ(names, expected) << "the files the chain leaves";
  for (const std::string& name : names) {
    if (!kExpected.contains(name)) continue;
    const std::string got = masked(dir / name, start, end), ref = reference(name);
    std::string msg;
    if (name.ends_with(".SV1"))
      msg = chaincmp::compare_words(ref, got, kTolerance);
    else if (name.ends_with(".BIN") || name.ends_with(".INP"))
      msg = got == ref ? "" : "the bytes differ";
    else
      msg = chaincmp::compare_listing(ref, got, kTolerance);
    EXPECT_EQ(msg, "") << name;
  }
}

// The checksum itself against the published test vectors, so that a fault there cannot hide one
// of the outputs.
TEST(ChainBytes, Sha256OfKnownTexts) {
  EXPECT_EQ(talvtest::sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(talvtest::sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(talvtest::sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(talvtest::sha256_hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
