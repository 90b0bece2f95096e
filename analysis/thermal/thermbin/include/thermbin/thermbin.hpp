// The thermal binary file: the validated thermal input, in SI units and degrees Celsius, as a
// sequential unformatted file of records. Every record starts with its sequence number (from 1),
// its 4-character control word and the count N of 32-bit data words that follow.
//
// Records in the order written: NAME, one RUN per run (ascending run number), TITL, then the
// PIPE, FLUI, FLT, AFLT, FLTV, INSL, INIT, DISC and TIME cards (each in ascending card number),
// and END. Card numbers are written as reals.
//
// One description per record kind (`describe`, in thermbin.cpp) serves both the writer and the
// reader, so the two cannot drift apart.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rt/fixed_text.hpp"

namespace thermbin {

// Limits of the solver's tables; the checker rejects longer tables and the reader refuses them.
inline constexpr int kMaxPairs = 50;      // pairs of one AFLT or FLTV table
inline constexpr int kMaxInit = 51;       // temperatures of one INIT record
inline constexpr int kMaxDiscPairs = 30;  // discontinuity pairs over all DISC records

// Times printed by one run for one TIME-card step: the checker refuses, and the solver will not run,
// a step that prints more often than this over the run (no real transient needs it; a tiny step
// would otherwise write listing without end).
inline constexpr int kMaxPrintedTimes = 10000;
// Half a step of slack keeps a card such as 0 100 0.01, whose decimals are not exact in binary, at the limit.
inline bool too_many_printed_times(double start, double finish, double step) {
  return step > 0.0 && (finish - start) / step > kMaxPrintedTimes + 0.5;
}

// What each quantity of the file can be, in its SI unit: one rule per quantity, which the reader
// applies to every value it reads and the checker to every value it stores (whether its own range
// checks are switched on or not), so the solver never takes a value that no pipe, fluid or
// transient can have. The ranges hold the checker's ranges and 0 wherever a card that does not give
// a value stores 0.
enum class Quantity {
  Diameter,         // outside diameter of a pipe (above 0)
  Thickness,        // wall or insulation thickness
  Conductivity,
  SpecificHeat,
  Density,
  Diffusivity,
  Modulus,
  Expansion,        // coefficient of thermal expansion (some materials shrink when heated)
  Viscosity,
  Velocity,
  FilmCoefficient,
  HeatFlux,
  Temperature,      // not below absolute zero
  Time,             // a time of a table or of the TIME card
  Duration,         // the ramp duration of a FLT card
  Points,           // points across the wall: a whole number the solver's mesh takes
  CardNumber,       // a card's number or a number that names one (-1: no INSL card, outside held)
  Units,            // output unit system: 1 FPS, 2 MKS, 3 SI
};
struct Limits {
  const char* name;  // as the messages name it
  const char* unit;  // SI unit, as the listing writes it
  float lower, upper;
  bool above_lower;  // the lower bound itself is beyond the quantity (a diameter above 0)
  bool whole;        // a whole number
};
const Limits& limits(Quantity q);
// True when v is a value the quantity can have (never for NaN or an infinity).
bool can_be(Quantity q, float v);
// "0 to 30000 kg/m**3": the range a message names.
std::string range_text(Quantity q);
// A number as the messages show it: up to 7 significant digits ("-2", "1988928", "1E+30", "NaN").
std::string value_text(float v);

// Points across the wall that the solver's mesh takes (the checker's rule and the reader's).
inline constexpr int kMinPoints = 5, kMaxPoints = 50;

// Four blanks as one 32-bit word (the pad words of the NAME record).
inline constexpr std::int32_t kBlankWord = 0x20202020;

// Output unit systems.
inline constexpr std::int32_t kFps = 1, kMks = 2, kSi = 3;

struct Pair {
  float x = 0;  // value (temperature, velocity, run number A)
  float t = 0;  // time (or run number B)
  bool operator==(const Pair&) const = default;
};

struct NameRec {  // "NAME", 7 words
  rt::FixedText<16> name;
  std::int32_t apad[2] = {kBlankWord, kBlankWord};
  std::int32_t iunits = kSi;  // output unit system: 1 FPS, 2 MKS, 3 SI
};
struct RunRec {  // "RUN ", 9 words: run number and the card numbers it names
  float i = 0, pipe = 0, init = 0, insl = 0, flui = 0, flt = 0, fltv = 0, aflt = 0, time = 0;
};
struct TitleRec {  // "TITL", 100 words
  rt::FixedText<80> line[5];
};
struct PipeRec {  // "PIPE", 10 words
  float i = 0, diam = 0, thick = 0, npts = 0, conduc = 0, rho = 0, spec_ht = 0, diffus = 0,
        e_mod = 0, expan = 0;
};
struct FluidRec {  // "FLUI", 8 words
  float i = 0, film = 0, conduc = 0, spec_ht = 0, rho = 0, visc = 0, vel = 0;
  std::int32_t imat = -1;
};
struct FltRec {  // "FLT ", 5 words
  float i = 0;
  rt::FixedText<4> s = "STEP";  // "RAMP" or "STEP"
  float t0 = 0, t1 = 0, dt = 0;
};
struct AfltRec {  // "AFLT", 1 + 2P words: (fluid temperature, time) pairs
  float i = 0;
  std::vector<Pair> xt;
};
struct FltvRec {  // "FLTV", 1 + 2P words: (fluid velocity, time) pairs
  float i = 0;
  std::vector<Pair> xt;
};
struct InslRec {  // "INSL", 6 words
  float i = 0, thick = 0, conduc = 0, film = 0, flux = 0, t_ambient = 0;
};
struct InitRec {  // "INIT", 1 + K words: temperatures from the inner to the outer surface
  float i = 0;
  std::vector<float> u0;
};
struct DiscRec {  // "DISC", 1 + 2P words: pairs of run numbers (x = run A, t = run B)
  float i = 0;
  std::vector<Pair> ab;
};
struct TimeRec {  // "TIME", 6 words
  float i = 0, t0 = 0, tmax = 0, dt = 0, dt_crit = 0, pad = 0;
};
struct EndRec {  // "END ", 1 word
  std::int32_t zero = 0;
};
// A record of a control word this version does not know; readers skip it.
struct OtherRec {
  rt::FixedText<4> word;
  std::vector<std::uint32_t> data;
};

using Body = std::variant<NameRec, RunRec, TitleRec, PipeRec, FluidRec, FltRec, AfltRec, FltvRec,
                          InslRec, InitRec, DiscRec, TimeRec, EndRec, OtherRec>;

struct Record {
  std::int32_t seq = 0;
  Body body;
};

// The control word of a record body ("RUN ", "FLT ", "END " with their blanks).
rt::FixedText<4> control_word(const Body& body);

// The bytes of one record. Throws rt::FormatError when a table is longer than its limit.
std::vector<char> encode(std::int32_t seq, const Body& body);
// One record from its bytes. Throws rt::FormatError when the bytes do not hold a well-formed
// record: short data, a word count that does not match the record's size or its kind, a table
// beyond its limit, or a value beyond what its quantity can be (naming the record, the card, the
// quantity, the value and the range).
// `file` names the file in the messages.
Record decode(const char* p, std::size_t n, std::string_view file = {});
inline Record decode(const std::vector<char>& b) { return decode(b.data(), b.size()); }

// Writes records to a unit opened for sequential unformatted output, numbering them from 1.
class Writer {
 public:
  explicit Writer(int unit) : unit_(unit) {}
  void put(const Body& body);
  int written() const { return seq_; }

 private:
  int unit_;
  std::int32_t seq_ = 0;
};

// Reads records from a unit opened for sequential unformatted input and checks that their
// sequence numbers run 1, 2, 3 ...; errors throw rt::FormatError naming the record. The END
// record that the writer always puts last is required: a file that ends without it (empty, or
// cut at a record boundary) is refused, so a cut file never reads as a job of fewer runs.
class Reader {
 public:
  explicit Reader(int unit) : unit_(unit) {}
  // False after the END record; the records after it are not read.
  bool next(Record& rec);
  // Back to the first record.
  void rewind();

 private:
  int unit_;
  std::int32_t seq_ = 0;
  bool ended_ = false;
};

}  // namespace thermbin
