// An existing paged file attached by OLDVA when it is damaged: cut at sampled points, or its
// record count in word 0 corrupted. It is either refused with an error or attached with a count
// the file holds, and every word up to that count then reads.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "rt/units.hpp"
#include "talv/virtual_arrays.hpp"
#include "talvtest/temp_dir.hpp"

using namespace VIRTUAL_ARRAYS;

namespace {

constexpr std::size_t kRec = 512;
constexpr int kUnit = 44;

class PagedFileSweep : public ::testing::Test {
 protected:
  void TearDown() override { rt::close_unit(kUnit); }

  // Attaches the bytes as file 1; the record count taken, or -1 when refused.
  int attach(const std::string& bytes) {
    rt::close_unit(kUnit);
    talvtest::write_file(path_, bytes);
    rt::OpenSpec s;
    s.name = path_;
    s.access = rt::Access::Direct;
    s.form = rt::Form::Unformatted;
    s.recl = kRec;
    EXPECT_EQ(rt::open_unit(kUnit, s), 0);
    INIVA(40000);
    try {
      OLDVA(1, kUnit);
    } catch (const rt::IoError&) {
      return -1;
    }
    const int top = TOP(1);
    EXPECT_LE(static_cast<long long>(top) * static_cast<long long>(kRec), static_cast<long long>(bytes.size()));
    std::vector<std::int32_t> words(static_cast<std::size_t>(top) * 128 + 1);
    GETVA(0, words.data(), static_cast<int>(words.size()), 1);  // every word up to the count, one beyond
    DELVA(1);
    return top;
  }

  static std::string file_of(int records) {
    std::vector<std::int32_t> w(static_cast<std::size_t>(records) * 128);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::int32_t>(i);
    w[0] = records;
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4);
  }

  talvtest::TempDir dir_;
  std::string path_ = dir_.file("SWEEP.SV1");
};

TEST_F(PagedFileSweep, CutFilesAreRefused) {
  const std::string whole = file_of(5);
  ASSERT_EQ(attach(whole), 5);
  for (std::size_t n = 0; n < whole.size(); n += 19) EXPECT_EQ(attach(whole.substr(0, n)), -1) << "cut at " << n;
  EXPECT_EQ(attach(whole.substr(0, whole.size() - 1)), -1);
}

TEST_F(PagedFileSweep, CorruptedRecordCountIsRefusedOrHeldByTheFile) {
  const std::string whole = file_of(5);
  const std::int32_t counts[] = {-1, 0, 1, 4, 5, 6, 128, 0x00FFFFFF, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000)};
  for (std::int32_t c : counts) {
    std::string b = whole;
    std::memcpy(b.data(), &c, 4);
    const int top = attach(b);
    if (c >= 0 && c <= 5) {
      EXPECT_EQ(top, c);
    } else {
      EXPECT_EQ(top, -1) << c;
    }
  }
  // Each byte of word 0 on its own.
  for (std::size_t k = 0; k < 4; ++k) {
    std::string b = whole;
    b[k] = static_cast<char>(b[k] ^ 0xFF);
    const int top = attach(b);
    EXPECT_LE(top, 5);
  }
}

}  // namespace
