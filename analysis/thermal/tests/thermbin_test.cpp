#include <gtest/gtest.h>

#include <cstring>

#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "talvtest/temp_dir.hpp"
#include "thermbin/thermbin.hpp"

namespace {

using talvtest::TempDir;

using namespace thermbin;

std::int32_t i32_at(const std::vector<char>& b, std::size_t off) {
  std::int32_t v;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
float f32_at(const std::vector<char>& b, std::size_t off) {
  float v;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}

TEST(ThermbinLayout, HeadAndWordCountOfEachKind) {
  TitleRec title;
  title.line[0] = "FIRST TITLE LINE";
  struct Case {
    Body body;
    const char* word;
    int n;
  } cases[] = {
      {NameRec{"JOB1", {kBlankWord, kBlankWord}, kFps}, "NAME", 7},
      {RunRec{}, "RUN ", 9},
      {title, "TITL", 100},
      {PipeRec{}, "PIPE", 10},
      {FluidRec{}, "FLUI", 8},
      {FltRec{}, "FLT ", 5},
      {AfltRec{1, {{20, 0}, {100, 10}, {50, 20}}}, "AFLT", 7},
      {FltvRec{2, {{1, 0}, {2, 5}}}, "FLTV", 5},
      {InslRec{}, "INSL", 6},
      {InitRec{1, {1, 2, 3, 4, 5}}, "INIT", 6},
      {DiscRec{1, {{1, 2}}}, "DISC", 3},
      {TimeRec{}, "TIME", 6},
      {EndRec{}, "END ", 1},
  };
  int seq = 0;
  for (const Case& c : cases) {
    std::vector<char> b = encode(++seq, c.body);
    ASSERT_EQ(b.size(), 12u + 4u * static_cast<unsigned>(c.n)) << c.word;
    EXPECT_EQ(i32_at(b, 0), seq);
    EXPECT_EQ(std::string(b.data() + 4, 4), c.word);
    EXPECT_EQ(i32_at(b, 8), c.n) << c.word;
    EXPECT_EQ(control_word(c.body), c.word);
  }
}

TEST(ThermbinLayout, FieldsInFileOrder) {
  // NAME: 16 characters, two words of four blanks, the output unit system as an integer.
  std::vector<char> b = encode(1, NameRec{"PLANT LINE 7", {kBlankWord, kBlankWord}, kMks});
  EXPECT_EQ(std::string(b.data() + 12, 24), "PLANT LINE 7" + std::string(4 + 8, ' '));
  EXPECT_EQ(i32_at(b, 36), 2);
  // FLUI ends with the integer -1; FLT holds its type as four characters.
  b = encode(2, FluidRec{3, 1000, 0.6f, 4180, 998, 1e-3f, 2.5f, -1});
  EXPECT_EQ(f32_at(b, 12), 3.0f);
  EXPECT_EQ(f32_at(b, 36), 2.5f);
  EXPECT_EQ(i32_at(b, 40), -1);
  b = encode(3, FltRec{4, "RAMP", 20, 100, 10});
  EXPECT_EQ(std::string(b.data() + 16, 4), "RAMP");
  EXPECT_EQ(f32_at(b, 28), 10.0f);
  // AFLT pairs follow the number: value, time, value, time.
  b = encode(4, AfltRec{5, {{20, 0}, {100, 10}}});
  EXPECT_EQ(f32_at(b, 12), 5.0f);
  EXPECT_EQ(f32_at(b, 16), 20.0f);
  EXPECT_EQ(f32_at(b, 20), 0.0f);
  EXPECT_EQ(f32_at(b, 24), 100.0f);
  EXPECT_EQ(f32_at(b, 28), 10.0f);
  b = encode(5, EndRec{});
  EXPECT_EQ(i32_at(b, 12), 0);
}

TEST(ThermbinDecode, RoundTripsEveryKind) {
  PipeRec pipe{1, 0.3239f, 0.0254f, 11, 45, 7850, 460, 1.246e-5f, 2.0e11f, 1.2e-5f};
  InitRec init{2, {10, 20, 30, 40, 50}};
  DiscRec disc{1, {{1, 2}, {2, 3}}};
  TitleRec title;
  for (int k = 0; k < 5; ++k) title.line[k] = "TITLE " + std::to_string(k + 1);
  Record r = decode(encode(7, pipe));
  EXPECT_EQ(r.seq, 7);
  const auto& p = std::get<PipeRec>(r.body);
  EXPECT_EQ(p.diam, pipe.diam);
  EXPECT_EQ(p.npts, 11.0f);
  EXPECT_EQ(p.expan, pipe.expan);
  EXPECT_EQ(std::get<InitRec>(decode(encode(1, init)).body).u0, init.u0);
  EXPECT_EQ(std::get<DiscRec>(decode(encode(1, disc)).body).ab, disc.ab);
  EXPECT_EQ(std::get<TitleRec>(decode(encode(1, title)).body).line[4], "TITLE 5");
  EXPECT_EQ(std::get<FltRec>(decode(encode(1, FltRec{3, "STEP", 20, 100, 0})).body).s, "STEP");
  EXPECT_EQ(std::get<FluidRec>(decode(encode(1, FluidRec{})).body).imat, -1);
}

std::vector<char> raw(std::int32_t seq, const char* word, std::vector<float> data) {
  rt::ByteWriter w;
  w.i4(seq);
  w.text(word, 4);
  w.i4(static_cast<std::int32_t>(data.size()));
  for (float x : data) w.r4(x);
  return w.buffer();
}

TEST(ThermbinDecode, RefusesMalformedRecords) {
  // Too short for its head.
  std::vector<char> b = encode(1, PipeRec{});
  EXPECT_THROW(decode(b.data(), 10), rt::FormatError);
  // A word count that does not match the bytes.
  b = encode(1, PipeRec{});
  b[8] = 11;
  EXPECT_THROW(decode(b), rt::FormatError);
  b[8] = static_cast<char>(0xFF);
  b[9] = b[10] = b[11] = static_cast<char>(0xFF);  // -1
  EXPECT_THROW(decode(b), rt::FormatError);
  // Fixed kinds with the wrong number of words.
  EXPECT_THROW(decode(raw(1, "PIPE", std::vector<float>(9, 0))), rt::FormatError);
  EXPECT_THROW(decode(raw(1, "TIME", std::vector<float>(7, 0))), rt::FormatError);
  // Tables beyond the solver's limits, and half a pair.
  EXPECT_THROW(decode(raw(1, "AFLT", std::vector<float>(1 + 2 * (kMaxPairs + 1), 0))),
               rt::FormatError);
  EXPECT_NO_THROW(decode(raw(1, "AFLT", std::vector<float>(1 + 2 * kMaxPairs, 0))));
  EXPECT_THROW(decode(raw(1, "FLTV", {1, 2, 3, 4})), rt::FormatError);
  EXPECT_THROW(decode(raw(1, "INIT", std::vector<float>(2 + kMaxInit, 0))), rt::FormatError);
  EXPECT_THROW(decode(raw(1, "DISC", std::vector<float>(1 + 2 * (kMaxDiscPairs + 1), 0))),
               rt::FormatError);
  EXPECT_THROW(decode(raw(1, "INIT", {})), rt::FormatError);  // no card number
}

TEST(ThermbinDecode, UnknownControlWordIsKeptAsOther) {
  Record r = decode(raw(3, "XTRA", {1, 2}));
  const auto& o = std::get<OtherRec>(r.body);
  EXPECT_EQ(o.word, "XTRA");
  EXPECT_EQ(o.data.size(), 2u);
}

TEST(ThermbinEncode, RefusesTablesBeyondLimits) {
  EXPECT_THROW(encode(1, AfltRec{1, std::vector<Pair>(kMaxPairs + 1)}), rt::FormatError);
  EXPECT_THROW(encode(1, InitRec{1, std::vector<float>(kMaxInit + 1)}), rt::FormatError);
}

class ThermbinFile : public ::testing::Test {
 protected:
  void open(rt::Status status, rt::Action action) {
    rt::OpenSpec spec;
    spec.name = dir.file("job.BIN");
    spec.form = rt::Form::Unformatted;
    spec.status = status;
    spec.action = action;
    ASSERT_EQ(rt::open_unit(20, spec), 0);
  }
  void TearDown() override { rt::close_unit(20); }
  TempDir dir;
};

TEST_F(ThermbinFile, WriterNumbersRecordsAndReaderReadsThemBack) {
  open(rt::Status::Replace, rt::Action::ReadWrite);
  Writer w(20);
  w.put(NameRec{"JOB"});
  w.put(RunRec{1, 1, 0, -1, 1, 1, 0, 0, 1});
  w.put(RunRec{2, 1, 0, 0, 1, 0, 0, 3, 1});
  w.put(TitleRec{});
  w.put(AfltRec{3, {{20, 0}, {80, 100}}});
  w.put(EndRec{});
  EXPECT_EQ(w.written(), 6);
  rt::close_unit(20);

  open(rt::Status::Old, rt::Action::Read);
  Reader r(20);
  std::vector<std::string> words;
  Record rec;
  for (int pass = 0; pass < 2; ++pass) {
    words.clear();
    while (r.next(rec)) words.push_back(control_word(rec.body).str());
    EXPECT_EQ(rec.seq, 6);
    r.rewind();
  }
  EXPECT_EQ(words, (std::vector<std::string>{"NAME", "RUN ", "RUN ", "TITL", "AFLT", "END "}));
  ASSERT_TRUE(r.next(rec));
  ASSERT_TRUE(r.next(rec));
  EXPECT_EQ(std::get<RunRec>(rec.body).insl, -1.0f);
}

TEST_F(ThermbinFile, ReaderRefusesSequenceGap) {
  open(rt::Status::Replace, rt::Action::ReadWrite);
  rt::write_record(20, encode(1, NameRec{"JOB"}));
  rt::write_record(20, encode(3, EndRec{}));
  rt::close_unit(20);
  open(rt::Status::Old, rt::Action::Read);
  Reader r(20);
  Record rec;
  ASSERT_TRUE(r.next(rec));
  EXPECT_THROW(r.next(rec), rt::FormatError);
}

}  // namespace
