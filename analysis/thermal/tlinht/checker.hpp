// The thermal input language: control words, the head cards, the section readers, the
// cross-check of the runs, the summary and the records of the thermal binary file.
#pragma once
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "freeread/line_reader.hpp"
#include "item_store.hpp"
#include "rt/fixed_text.hpp"
#include "thermbin/thermbin.hpp"

namespace tlinht {

// Control-word codes (also the list numbers of the item store).
namespace cw {
enum Code : int {
  NAME = 1, TITL, UNIT, PIPE, FLUI, FLT, AFLT, FLTV, INSL, INIT, RUN, DISC, TIME, END,
  RAMP, STEP, FPS, MKS, SI, BOUN
};
}  // namespace cw

// Unit systems: `in` of the values being read, `out` of the first UNIT card.
// Both start as SI, so that values read after a missing UNIT card still convert.
struct UNITS_T {
  int in = 3;
  int out = 3;
};

class Checker {
 public:
  explicit Checker(freeread::LineReader& reader) : rd(reader) {}

  // The whole validation from the NAME card through the summary. True when the data hold no
  // error, so that the binary file may be written.
  bool VALIDATE();

  // Head cards.
  void GETNAM();
  void RDTITL();
  void UNITS();
  void GETUNI(int IPRINT);
  // Section loop up to END.
  void DISPATCH();
  // Cross-check of the runs at END, and the summary.
  void PASS2();
  void FINN();
  // The records of the thermal binary file, in file order.
  std::vector<thermbin::Body> DUMP() const;

  // Code 1 .. 20 of the current item's first four characters, 0 for no control word.
  int LOOKUP() const;
  // Factor of quantity I for the input unit system; 1 for I <= 0.
  float CONV(int I) const;
  // Range test of a converted value: I = 0 not negative, I < 0 no test, 1 .. 16 the row's range.
  void BDCHCK(int I, float X, int& IERR);

  // Section readers; each echoes its control-word line and returns with the next
  // control-word line read (its first item current).
  void PIPE();
  void FLUID();
  void FLT();
  void AFLT();
  void FLTV();
  void INSL();
  void INIT();
  void RUN();
  void DISC();
  void TIMES();

  ItemStore store;
  rt::FixedText<16> DECKNAM;
  rt::FixedText<80> ITITLE[5];
  UNITS_T UNIT;
  int IBOUND = -1;          // -1 range checks on, +1 off
  bool unit_missing = false;
  int disc_pairs = 0;       // pairs stored over all DISC cards

 private:
  enum { kAccepted = 0, kRejected = 1, kDuplicate = 2 };
  template <class F> void section(int code, F&& data_line);
  void next_line();
  // Reads and echoes a head card's line; false, with `error` and the line skipped, when its
  // first item is not the control word `code`.
  bool head_card(int code, std::string_view error);
  void heading(std::string_view text);
  int card_number(int code, int& ifail);
  // A field converted with the factor of quantity `conv`, range-tested as `check` and then, with
  // `offset` added, against what `q` can be (whether range checks are on or not). A missing field
  // reads as 0 (plus the offset) and is not tested.
  float field(int conv, int check, int& status, std::optional<thermbin::Quantity> q = std::nullopt,
              float offset = 0.0f);
  // False, with the error, for a value beyond what its quantity can be (the binary file's reader
  // refuses such a value, so none is written).
  bool must_be(thermbin::Quantity q, float x);
  // Value/time pairs; qv and qt what the values and the times are.
  void PAIRS(int IFAIL, int ITY, int ICONV, std::vector<std::uint32_t>& words, thermbin::Quantity qv,
             thermbin::Quantity qt);
  // A section of value/time pairs (AFLT, FLTV); ICONV is the conversion row of the values.
  void CURVE(int code, int ICONV, thermbin::Quantity qv);
  void commit(int code, int number, const std::vector<std::uint32_t>& words);
  void pass2_error(const std::string& text);

  freeread::LineReader& rd;
};

// The listing's opening lines; `time` and `date` as the common library gives them.
std::vector<std::string> banner(std::string_view time, std::string_view date);

}  // namespace tlinht
