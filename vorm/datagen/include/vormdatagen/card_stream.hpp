// The card stream of the analysis input file (.INP) and the ASME III supplementary file (.ASM):
// one card per line, a key and comma-separated fields. Commas are held back until another
// character follows them, so empty fields inside a card keep their place while empty fields at
// the end of a card never reach the file. Numbers that were not given leave their field empty;
// fields with a memory are left empty when the value equals the one written before.
#pragma once
#include <array>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace vormdatagen {

// The "not given" value of the card files and its relative test.
inline constexpr double kUnset = -0.325381818;
bool IsGiven(double x);

// |(|a| - |b|)| / m > 1e-5 with m the larger magnitude (1e5 when that is not above 0): only the
// magnitudes count.
bool Differs(double a, double b);

// A stream buffer without a buffer of its own: every character goes through overflow, which
// defers commas. A character the target refuses marks the buffer failed (the stream then goes
// bad), so a cut file is noticed.
class CInpBuf : public std::streambuf {
 public:
  explicit CInpBuf(std::streambuf* target) : target_(target) {}
  bool Failed() const { return failed_; }
  // The system's error number of the first failure (0 when it gave none).
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Put(char c);
  std::streambuf* target_;
  void Fail();
  int pending_commas_ = 0;
  bool failed_ = false;
  int error_ = 0;
};

class CInpFile : public std::ostream {
 public:
  // Over a target buffer that the caller keeps alive; `loadcases` sizes the per-loadcase memory.
  CInpFile(std::streambuf* target, int loadcases);

  // The notation of numbers: fixed point (compact), else general notation with a capital E.
  // Either keeps every digit the value has (KeptFixedText, GeneralText), wherever the card stands.
  bool compact = true;
  bool isBS7159 = false;
  bool isEN13480 = false;
  bool hasExtraCodeData = false;

  // Memories: the first comparison of every slot fails, so the first card of a kind is whole.
  std::array<double, 12> projection_memory;
  std::vector<std::array<double, 11>> loadcase_memory;  // per loadcase index
  std::array<double, 4> design_memory;
  int last_design_number = -999;
  int last_design_class = -999;
  std::array<std::array<double, 100>, 5> thermal_memory;

  // The number's text in the stream's notation ("*****" above 1e20 in fixed point).
  std::string NumberText(double x) const;
  void WriteNumber(double x);
  // x when given, then a comma.
  void WriteGiven(double x);
  // Writes x (or "0" for a zero with zeroAsText) when it differs from last or force is set, stores
  // it; a value not given writes nothing. A comma follows in every case.
  void WriteIfChanged(double x, double& last, bool zeroAsText = false, bool force = false);
  void WriteText(const std::string& s);
  // A line feed and a flush: the end of a card.
  void EndCard();

  bool BufferFailed() const { return buf_.Failed(); }
  int BufferError() const { return buf_.Error(); }

 private:
  CInpBuf buf_;
};

// The tokens of a unit text for a "UNITS" card. Split mode: "N/mm2" gives N and MM (digits
// dropped, upper case unless keepCase); prefix mode for moments: "Nmm" gives N and MM, "kgm" KG
// and M, "lbin" LB and IN.
void SplitUnitText(const std::string& text, std::string& first, std::string& second, bool prefixMode = false,
                   bool keepCase = false);

// A number with the digits it has, so that the validator reads back the value written: fixed
// point with at least `least_decimals` decimals and as many more as the value holds, the fewest up
// to 10 whose text reads back within 1e-10 of the value's size (at least 1) (0.1825 stays 0.1825,
// 39.37 with one decimal least stays 39.37, 3 with one least is 3.0).
std::string KeptFixedText(double x, int least_decimals = 0);
// The same in general notation with a capital E: the fewest significant digits, up to 17, whose
// text reads back within 1e-10 of the value, the plain form up to five digits before the point
// (5511.5566 stays 5511.5566, 20 is 20, 210000 is 2.1E+05).
std::string GeneralText(double x);

// The value of a float of the job's or the library's tables as the decimal it was typed as: the
// shortest decimal that gives the float back (137.9f is 137.9, not 137.899994).
double FloatValue(float v);

}  // namespace vormdatagen
