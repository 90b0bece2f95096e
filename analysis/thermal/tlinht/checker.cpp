#include "checker.hpp"

#include <cmath>
#include <limits>

#include "rt/format.hpp"

namespace tlinht {
namespace {

using rt::edit_i;

// Control-word table, looked up in this order; slots 21 .. 25 are empty.
constexpr const char* kControl[25] = {
    "NAME", "TITL", "UNIT", "PIPE", "FLUI", "FLT ", "AFLT", "FLTV", "INSL", "INIT",
    "RUN ", "DISC", "TIME", "END ", "RAMP", "STEP", "FPS ", "MKS ", "SI  ", "BOUN",
    "NULL", "NULL", "NULL", "NULL", "NULL"};
constexpr int kEmptySlot = 21;

struct Quantity {
  const char* name;
  float lower, upper, fps, mks;
};
// Accepted range in SI units and the factors from FPS and MKS input to SI.
constexpr Quantity kQuantity[17] = {
    {"", 0, 0, 1, 1},
    {"pipe diameter", 0.0f, 10.0f, 0.0254f, 0.001f},
    {"thickness", 0.0001f, 1.0f, 0.0254f, 0.001f},
    {"thermal conductivity", 0.005f, 1000.0f, 1.73073f, 1.163f},
    {"specific heat", 0.1f, 10000.0f, 4186.8f, 4186.8f},
    {"density", 0.01f, 100000.0f, 16.0185f, 1.0f},
    {"thermal diffusivity", 1e-9f, 0.001f, 2.5806e-5f, 0.00027778f},
    {"modulus of elasticity", 1e9f, 1e12f, 6895.0f, 9.8066e6f},
    {"coefficient of thermal expansion", 0.0f, 0.0001f, 1.8f, 1.0f},
    {"dynamic viscosity", 1e-6f, 1.0f, 172394.0f, 0.1f},
    {"fluid velocity", 0.0f, 100.0f, 8.4667e-5f, 0.00027778f},
    {"film coefficient", 0.0f, 1e6f, 5.6783f, 1.163f},
    {"heat flux", -1e6f, 1e6f, 3.1546f, 1.163f},
    {"temperature", -500.0f, 3000.0f, 0.555556f, 1.0f},
    {"", 0.0f, 0.0f, 6895.0f, 98066.0f},
    {"", 9.8066f, 9.8066f, 0.3048f, 1.0f},
    {"time card parameter", 0.0f, 1e6f, 1.0f, 1.0f}};

struct SectionText {
  const char* heading;
  const char* illegal;
  const char* duplicate;
};
// By control-word code 4 .. 13.
const SectionText& section_text(int code) {
  static const SectionText t[] = {
      {"PIPE DESCRIPTION DATA", ":ERROR-ILLEGAL PIPE NUMBER",
       ":ERROR-THIS PIPE NUMBER IS ALREADY DEFINED"},
      {"FLUID DESCRIPTION DATA", ":ERROR-ILLEGAL FLUID NUMBER",
       ":ERROR-THIS FLUID NUMBER IS ALREADY DEFINED"},
      {"FLUID TRANSIENT DATA", ":ERROR-ILLEGAL FLT NUMBER",
       ":ERROR-THIS FLT NUMBER IS ALREADY DEFINED"},
      {"ARBITRARY FLUID TRANSIENT DATA", ":ERROR-ILLEGAL AFLT NUMBER",
       ":ERROR-THIS AFLT NUMBER IS ALREADY DEFINED"},
      {"FLUID TRANSIENT VELOCITY DATA", ":ERROR-ILLEGAL FLTV NUMBER",
       ":ERROR-THIS FLTV NUMBER IS ALREADY DEFINED LINE IGNORED"},
      {"INSULATION DESCRIPTION DATA", ":ERROR-ILLEGAL INSL NUMBER",
       ":ERROR-THIS INSL NUMBER IS ALREADY DEFINED"},
      {"INITIAL CONDITIONS DATA", ":ERROR-ILLEGAL INIT NUMBER",
       ":ERROR-THIS INIT NUMBER IS ALREADY DEFINED LINE IGNORED"},
      {"RUN DATA", ":ERROR-ILLEGAL RUN NUMBER",
       ":ERROR-THIS RUN NUMBER IS ALREADY DEFINED LINE IGNORED"},
      {"DISCONTINUITY ANALYSIS LOADING NUMBERS", ":ERROR-ILLEGAL DISC NUMBER",
       ":ERROR-THIS DISC NUMBER IS ALREADY DEFINED LINE IGNORED"},
      {"TIME DATA", ":ERROR-ILLEGAL TIME NUMBER",
       ":ERROR-THIS TIME NUMBER IS ALREADY DEFINED LINE IGNORED"}};
  return t[code - cw::PIPE];
}

using Word = std::uint32_t;
Word W(float v) { return ItemStore::word(v); }
Word W(int v) { return ItemStore::word(v); }

// Truncation toward zero, held within the integer range.
int trunc_int(float v) {
  if (!(v > -2147483520.0f)) return std::numeric_limits<int>::min();
  if (!(v < 2147483520.0f)) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

std::string i4(long v) { return edit_i(v, 4); }

}  // namespace

std::vector<std::string> banner(std::string_view time, std::string_view date) {
  std::string t(time.substr(0, 5)), d(date.substr(0, 10));
  return {"",
          "",
          std::string(20, ' ') + "T A L V - H E A T   FREE FORMAT DATA INPUT SYSTEM",
          std::string(20, ' ') + std::string(49, '*'),
          std::string(38, ' ') + "VERSION 6.08D  ",
          "",
          std::string(22, ' ') + "PRODUCED BY Q.R.N. AT " + t + " ON " + d,
          "",
          ""};
}

// ---- Lexical helpers -------------------------------------------------------------------------

int Checker::LOOKUP() const {
  if (rd.CH.latom == 0) return 0;
  rt::FixedText<4> w(rd.item().substr(0, 4));
  for (int i = 0; i < 25; ++i)
    if (w.view() == kControl[i]) return i + 1 < kEmptySlot ? i + 1 : 0;
  return 0;
}

float Checker::CONV(int I) const {
  if (I <= 0 || I > 16) return 1.0f;
  switch (UNIT.in) {
    case 1: return kQuantity[I].fps;
    case 2: return kQuantity[I].mks;
    default: return 1.0f;
  }
}

void Checker::BDCHCK(int I, float X, int& IERR) {
  IERR = 0;
  if (I < 0 || I > 16) return;
  if (I == 0) {
    if (X < 0.0f) {
      rd.error(": VALUE SHOULD NOT BE NEGATIVE");
      IERR = 3;
    }
    return;
  }
  if (IBOUND != -1) return;
  const Quantity& q = kQuantity[I];
  if (X >= q.lower && X <= q.upper) return;
  IERR = 3;
  if (I == 14 || I == 15) {
    ++rd.NERR;
    return;
  }
  rd.error(std::string(": ILLEGAL VALUE FOR ") + q.name);
}

void Checker::next_line() {
  rd.NEWLIN();
  rd.GETSTR();
}

void Checker::heading(std::string_view text) {
  rd.list("");
  rd.list("");
  rd.list(std::string(25, ' ') + std::string(text));
  rd.list(std::string(25, ' ') + std::string(text.size(), '*'));
  rd.list("");
}

// Reads a field: converted with the factor of quantity `conv` (0 none) and range-tested as
// `check`. A missing field reads as 0 and is neither converted nor tested.
float Checker::field(int conv, int check, int& status, std::optional<thermbin::Quantity> q, float offset) {
  float x = 0.0f;
  rd.REALRD(x, status);
  if (status == freeread::kRead) {
    x *= CONV(conv);
    int ierr = 0;
    BDCHCK(check, x, ierr);
    if (ierr != 0) status = ierr;
  }
  x += offset;
  if (status == freeread::kRead && q && !must_be(*q, x)) status = 3;
  return x;
}

bool Checker::must_be(thermbin::Quantity q, float x) {
  if (thermbin::can_be(q, x)) return true;
  const thermbin::Limits& l = thermbin::limits(q);
  rd.error(": VALUE " + thermbin::value_text(x) + " FOR " + l.name + " IS BEYOND WHAT IT CAN BE (" +
           thermbin::range_text(q) + ")");
  return false;
}

// The card number of a data line (its first item, already scanned). IFAIL: kAccepted, or
// kRejected (illegal number, already reported) or kDuplicate; only accepted cards are stored.
int Checker::card_number(int code, int& ifail) {
  ifail = kRejected;
  float v = 0.0f;
  int st = 0;
  rd.NUMCON(v, st);
  if (st == freeread::kIllegal) return 0;
  int n = trunc_int(v);
  const SectionText& t = section_text(code);
  if (n < 1 || !thermbin::can_be(thermbin::Quantity::CardNumber, static_cast<float>(n))) {
    rd.error(t.illegal);
    return n;
  }
  int ip = store.IHEAD[code];
  store.ISRCH(ip, 2, n);
  if (ip != 0) {
    rd.error(t.duplicate);
    ifail = kDuplicate;
    return n;
  }
  ifail = kAccepted;
  return n;
}

void Checker::commit(int code, int number, const std::vector<Word>& words) {
  if (!store.ADD(code, number, words))
    rd.error(":ERROR-DATA STORE FULL (" + std::to_string(ItemStore::kWords) +
             " WORDS) - CARD NOT STORED");
}

template <class F>
void Checker::section(int code, F&& data_line) {
  heading(section_text(code).heading);
  rd.ECHO();  // the control-word line; anything after the word is ignored
  rd.SKIP();
  for (;;) {
    next_line();
    if (LOOKUP() != 0) return;
    rd.ECHO();
    data_line();
  }
}

// ---- Head cards ------------------------------------------------------------------------------

bool Checker::head_card(int code, std::string_view error) {
  rd.NEWLIN();
  rd.ECHO();
  rd.GETSTR();
  if (LOOKUP() == code) return true;
  rd.error(error);
  rd.SKIP();
  return false;
}

void Checker::GETNAM() {
  if (!head_card(cw::NAME, ":ERROR-'NAME' CONTROL WORD EXPECTED")) return;
  rd.GETSTR();
  if (rd.CH.latom == 0) {
    rd.warning(":WARNING-NAME NOT FOUND");
  } else if (rd.CH.latom > 16) {
    rd.message(":WARNING-NAME TOO LONG - TRUNCATED TO 16 CHARS");
  }
  DECKNAM = rd.item();
  store.IHEAD[cw::NAME] = 1;
  rd.SKIP();
}

void Checker::RDTITL() {
  if (!head_card(cw::TITL, ":ERROR-'TITLE' KEY WORD MISSING")) return;
  rd.SKIP();
  for (auto& t : ITITLE) t = rd.TEXTLN();
  store.IHEAD[cw::TITL] = 2;
}

void Checker::UNITS() {
  next_line();
  if (LOOKUP() != cw::UNIT) {
    rd.error(":ERROR-'UNIT' CONTROL WORD EXPECTED");
    unit_missing = true;
    return;  // the line stays current for the dispatcher
  }
  rd.ECHO();
  GETUNI(0);
  UNIT.out = UNIT.in;
}

void Checker::GETUNI(int IPRINT) {
  if (IPRINT == 1) rd.ECHO();
  rd.GETSTR();
  if (rd.CH.latom == 0) {
    rd.error(":ERROR-UNITS TYPE MISSING");
    rd.SKIP();
  } else {
    int k = LOOKUP();
    if (k == cw::FPS || k == cw::MKS || k == cw::SI) {
      UNIT.in = k - cw::FPS + 1;
      rd.EXCESS();
    } else {
      rd.error(":ERROR-ILLEGAL UNITS TYPE");
      rd.SKIP();
    }
  }
  next_line();
}

// ---- Dispatcher --------------------------------------------------------------------------------

void Checker::DISPATCH() {
  for (;;) {
    int k = LOOKUP();
    switch (k) {
      case cw::PIPE: PIPE(); break;
      case cw::FLUI: FLUID(); break;
      case cw::FLT: FLT(); break;
      case cw::AFLT: AFLT(); break;
      case cw::FLTV: FLTV(); break;
      case cw::INSL: INSL(); break;
      case cw::INIT: INIT(); break;
      case cw::RUN: RUN(); break;
      case cw::DISC: DISC(); break;
      case cw::TIME: TIMES(); break;
      case cw::UNIT: GETUNI(1); break;
      case cw::BOUN:
        IBOUND = -IBOUND;
        rd.ECHO();
        rd.SKIP();
        next_line();
        break;
      case cw::END:
        rd.ECHO();
        return;
      default:
        rd.error(k == 0 ? ":ERROR-UNKNOWN CONTROL WORD"
                        : ":ERROR-ILLEGAL POSITION FOR THIS CONTROL WORD");
        rd.ECHO();
        rd.SKIP();
        next_line();
        break;
    }
  }
}

// ---- Sections ----------------------------------------------------------------------------------

void Checker::PIPE() {
  section(cw::PIPE, [&] {
    int ifail = 0, st = 0;
    int n = card_number(cw::PIPE, ifail);
    using Q = thermbin::Quantity;
    float diam = field(1, 1, st, Q::Diameter);
    float thick = field(2, 2, st, Q::Thickness);
    float points = field(0, 0, st);
    float conduc = 0.0f;
    rd.REALRD(conduc, st);  // a missing conductivity is taken as 0 and tested
    const bool conduc_given = st == freeread::kRead;
    if (st == freeread::kRead) conduc *= CONV(3);
    if (st != freeread::kIllegal) BDCHCK(3, conduc, st);
    if (conduc_given && st == freeread::kRead) must_be(Q::Conductivity, conduc);
    float rho = field(5, 5, st, Q::Density);
    float spec_ht = field(4, 4, st, Q::SpecificHeat);
    float diffus = field(6, 6, st, Q::Diffusivity);
    float emod = field(7, 7, st, Q::Modulus);
    float expan = field(8, 8, st, Q::Expansion);
    rd.EXCESS();
    if (ifail != 0) return;
    int npts = trunc_int(points);
    if (!(diam * 0.5f > thick)) rd.error(":ERROR-THICKNESS GREATER THAN RADIUS");
    if (npts < 5 || npts >= 51) rd.error(":ERROR-ILLEGAL NUMBER OF POINTS ACROSS THE THICKNESS");
    if (conduc > 0.0f && rho > 0.0f && spec_ht > 0.0f) {
      float computed = conduc / (spec_ht * rho);
      if (diffus == 0.0f) {
        diffus = computed;
        must_be(Q::Diffusivity, diffus);
      } else if (std::fabs(computed / diffus - 1.0f) > 0.05f) {
        rd.error(":ERROR-UNEQUAL VALUES FOR THERMAL DIFFUSIVITY SUPPLIED AND THERMAL "
                 "DIFFUSIVITY CALCULATED");
      }
    } else if (!(diffus > 0.0f)) {
      rd.error(":ERROR-UNABLE TO CALCULATE THERMAL DIFFUSIVITY");
    }
    commit(cw::PIPE, n, {W(diam), W(thick), W(npts), W(conduc), W(rho), W(spec_ht),
                         W(diffus), W(emod), W(expan)});
  });
}

void Checker::FLUID() {
  section(cw::FLUI, [&] {
    int ifail = 0, st = 0;
    int n = card_number(cw::FLUI, ifail);
    using Q = thermbin::Quantity;
    float film = field(11, 11, st, Q::FilmCoefficient);
    float conduc = field(3, 3, st, Q::Conductivity);
    float spec_ht = field(4, 4, st, Q::SpecificHeat);
    float rho = field(5, 5, st, Q::Density);
    float visc = field(9, 9, st, Q::Viscosity);
    float vel = field(10, 10, st, Q::Velocity);
    rd.GETSTR();  // an optional eighth item, not used
    rd.EXCESS();
    if (ifail != 0) return;
    if (!(film > 0.0f) && !(conduc > 0.0f && spec_ht > 0.0f && rho > 0.0f && visc > 0.0f))
      rd.error(":ERROR-FLUID FILM COEFFICIENT MISSING AND INSUFFICIENT INFORMATION TO "
               "CALCULATE IT");
    commit(cw::FLUI, n, {W(film), W(conduc), W(spec_ht), W(rho), W(visc), W(vel), W(-1)});
  });
}

void Checker::FLT() {
  section(cw::FLT, [&] {
    int ifail = 0, st = 0;
    int n = card_number(cw::FLT, ifail);
    rd.GETSTR();
    int type = LOOKUP();
    if (type != cw::RAMP && type != cw::STEP) {
      rd.error(":ERROR-ILLEGAL TRANSIENT TYPE");
      type = cw::STEP;
    }
    // Fahrenheit: the factor gives the difference, the offset the zero.
    const float zero = UNIT.in == 1 ? -17.7778f : 0.0f;
    float t0 = field(13, 13, st, thermbin::Quantity::Temperature, zero);
    float t1 = field(13, 13, st, thermbin::Quantity::Temperature, zero);
    float dt = type == cw::RAMP ? field(0, 0, st, thermbin::Quantity::Duration) : 0.0f;
    rd.EXCESS();
    if (ifail != 0) return;
    if (type == cw::RAMP && !(dt > 0.0f)) rd.error(":ERROR-DT REQUIED FOR RAMP TRANSIENT");
    commit(cw::FLT, n, {W(type == cw::RAMP ? 3.0f : 2.0f), W(t0), W(t1), W(dt)});
  });
}

void Checker::PAIRS(int IFAIL, int ITY, int ICONV, std::vector<Word>& words, thermbin::Quantity qv,
                    thermbin::Quantity qt) {
  float t1 = -1e10f, t2 = -2e10f;
  bool reported = ITY != 0;
  int pairs = 0;
  for (;;) {
    float v = 0.0f, t = 0.0f;
    int sv = 0, stt = 0;
    rd.REALRD(v, sv);
    if (sv == freeread::kNoItem) break;
    rd.REALRD(t, stt);
    ++pairs;
    if (IFAIL == 0) {
      if (ICONV == 13 && UNIT.in == 1)
        v = (v - 32.0f) * CONV(13);
      else
        v *= CONV(ICONV);
      words.push_back(W(v));
      words.push_back(W(t));
      if (sv == freeread::kRead) must_be(qv, v);
      if (stt == freeread::kRead) must_be(qt, t);
    }
    // A value without its time fails the test: the table would end in a pair (value, 0).
    if (stt == freeread::kIllegal) continue;
    if (!reported && (stt == freeread::kNoItem || !(t >= t1 && t > t2))) {
      rd.error(":ERROR-INCONSISTENT TIMES");
      reported = true;
    }
    t2 = t1;
    t1 = t;
  }
  if (IFAIL == 0 && ITY == 0 && pairs < 2) rd.error(":ERROR-TOO FEW DATA POINTS");
}

void Checker::CURVE(int code, int ICONV, thermbin::Quantity qv) {
  section(code, [&] {
    int ifail = 0;
    int n = card_number(code, ifail);
    std::vector<Word> words;
    PAIRS(ifail, 0, ICONV, words, qv, thermbin::Quantity::Time);
    rd.EXCESS();
    if (ifail != 0) return;
    int pairs = static_cast<int>(words.size() / 2);
    if (pairs > thermbin::kMaxPairs) {
      rd.error(":ERROR-TOO MANY DATA POINTS (MORE THAN " + std::to_string(thermbin::kMaxPairs) +
               ")");
      return;
    }
    words.insert(words.begin(), W(2 * pairs));
    commit(code, n, words);
  });
}

void Checker::AFLT() { CURVE(cw::AFLT, 13, thermbin::Quantity::Temperature); }

void Checker::FLTV() { CURVE(cw::FLTV, 10, thermbin::Quantity::Velocity); }

void Checker::DISC() {
  section(cw::DISC, [&] {
    int ifail = 0;
    int n = card_number(cw::DISC, ifail);
    std::vector<Word> words;
    PAIRS(ifail, 1, 0, words, thermbin::Quantity::CardNumber, thermbin::Quantity::CardNumber);
    rd.EXCESS();
    if (ifail != 0) return;
    int pairs = static_cast<int>(words.size() / 2);
    if (disc_pairs + pairs > thermbin::kMaxDiscPairs) {
      rd.error(":ERROR-TOO MANY DISCONTINUITY PAIRS (MORE THAN " +
               std::to_string(thermbin::kMaxDiscPairs) + " IN ALL)");
      return;
    }
    disc_pairs += pairs;
    words.insert(words.begin(), W(2 * pairs));
    commit(cw::DISC, n, words);
  });
}

void Checker::INSL() {
  section(cw::INSL, [&] {
    int ifail = 0, st = 0;
    int n = card_number(cw::INSL, ifail);
    using Q = thermbin::Quantity;
    float thick = field(2, 2, st, Q::Thickness);
    float conduc = field(3, 3, st, Q::Conductivity);
    float film = field(11, 11, st, Q::FilmCoefficient);
    float flux = field(12, 12, st, Q::HeatFlux);
    float ambient = field(13, 13, st, Q::Temperature, UNIT.in == 1 ? -17.77778f : 0.0f);
    rd.EXCESS();
    if (ifail != 0) return;
    commit(cw::INSL, n, {W(thick), W(conduc), W(film), W(flux), W(ambient)});
  });
}

void Checker::INIT() {
  section(cw::INIT, [&] {
    int ifail = 0;
    int n = card_number(cw::INIT, ifail);
    if (ifail == kDuplicate) {
      rd.SKIP();  // a number already used: the rest of the statement is not read
      return;
    }
    std::vector<Word> words{0};
    int count = 0;
    for (;;) {
      float t = 0.0f;
      int st = 0;
      rd.REALRD(t, st);
      if (st == freeread::kNoItem) break;
      if (st == freeread::kRead && UNIT.in == 1) t = (t - 32.0f) * 0.5555556f;
      if (st == freeread::kRead) must_be(thermbin::Quantity::Temperature, t);
      ++count;
      words.push_back(W(t));
    }
    rd.EXCESS();
    if (ifail != 0) return;
    if (count > thermbin::kMaxInit) {
      rd.error(":ERROR-TOO MANY TEMPERATURES (MORE THAN " + std::to_string(thermbin::kMaxInit) +
               ")");
      return;
    }
    words[0] = W(count);
    commit(cw::INIT, n, words);
  });
}

void Checker::RUN() {
  section(cw::RUN, [&] {
    int ifail = 0, st = 0;
    int n = card_number(cw::RUN, ifail);
    int f[8];
    // The insulation number is tested at END, where a number that names no card is reported.
    for (int i = 0; i < 8; ++i)
      f[i] = trunc_int(i == 2 ? field(0, -1, st) : field(0, 0, st, thermbin::Quantity::CardNumber));
    rd.EXCESS();
    if (ifail != 0) return;
    const int pipe = f[0], fluid = f[3], time = f[7];
    if (!(pipe > 0))
      rd.error(":ERROR-PIPE NUMBER MISSING");
    else if (!(fluid > 0))
      rd.error(":ERROR-FLUID NUMBER MISSING");
    else if (!(time > 0))
      rd.error(":ERROR-TIME NUMBER MISSING");
    std::vector<Word> words;
    for (int v : f) words.push_back(W(v));
    commit(cw::RUN, n, words);
  });
}

void Checker::TIMES() {
  section(cw::TIME, [&] {
    int ifail = 0, st = 0;
    int n = card_number(cw::TIME, ifail);
    float v[5];
    for (float& x : v) x = field(0, 16, st, thermbin::Quantity::Time);
    rd.EXCESS();
    if (ifail != 0) return;
    const float start = v[0], finish = v[1], dt = v[2], dt_crit = v[3];
    commit(cw::TIME, n, {W(v[0]), W(v[1]), W(v[2]), W(v[3]), W(v[4])});
    if (dt == 0.0f && dt_crit == 0.0f) {
      rd.error(":ERROR-NO OUTPUT WILL BE PRODUCED BY THE ANALYSIS PROGRAM");
      rd.both(std::string(11, ' ') + " FOR THIS TIME CARD");
    }
    if (finish - start < dt) {
      rd.error(":ERROR-TEMP. TIME STEP > DIFFERENCE BETWEEN");
      rd.both(std::string(11, ' ') + " FINAL AND INITIAL TIME");
    } else if (finish - start < dt_crit) {
      rd.error(":ERROR-CRITICAL VARIABLES TIME STEP > DIFFERENCE");
      rd.both(std::string(11, ' ') + " BETWEEN FINAL AND INITIAL TIME");
    }
    if (thermbin::too_many_printed_times(start, finish, dt) ||
        thermbin::too_many_printed_times(start, finish, dt_crit))
      rd.error(":ERROR-TIME STEP GIVES MORE THAN " + std::to_string(thermbin::kMaxPrintedTimes) +
               " PRINTED TIMES");
  });
}

// ---- End of data -------------------------------------------------------------------------------

void Checker::pass2_error(const std::string& text) {
  ++rd.NERR;
  rd.both(" ********** ERROR-" + text);
}

void Checker::PASS2() {
  if (store.IHEAD[cw::RUN] == 0) {
    pass2_error("NO RUN CARDS PRESENT");
    return;
  }
  auto find = [&](int code, int number) {
    int ip = store.IHEAD[code];
    store.ISRCH(ip, 2, number);
    return ip;
  };
  for (int p = store.IHEAD[cw::RUN]; p != 0; p = store.geti(p)) {
    const int run = store.geti(p + 1);
    const int pipe = store.geti(p + 2), init = store.geti(p + 3), insl = store.geti(p + 4),
              fluid = store.geti(p + 5), flt = store.geti(p + 6), aflt = store.geti(p + 8),
              time = store.geti(p + 9);
    const std::string in_run = " NOT DEFINED IN RUN CARD " + i4(run);
    int ipipe = find(cw::PIPE, pipe);
    if (ipipe == 0) pass2_error("PIPE CARD " + i4(pipe) + in_run);
    if (init != 0) {
      int iinit = find(cw::INIT, init);
      if (iinit == 0)
        pass2_error("INIT CARD " + i4(init) + in_run);
      else if (ipipe != 0 && store.geti(iinit + 2) != store.geti(ipipe + 4))
        pass2_error("INIT CARD" + i4(init) + " AND PIPE CARD" + i4(pipe) +
                    " HAVE DIFFERENT NOS. OF POINTS");
    }
    if (insl != -1 && insl != 0 && find(cw::INSL, insl) == 0)
      pass2_error("INSL CARD " + i4(insl) + in_run);
    int ifluid = find(cw::FLUI, fluid);
    if (ifluid == 0)
      pass2_error("FLUID  CARD " + i4(fluid) + in_run);
    else if (store.getr(ifluid + 7) != 0.0f && aflt != 0)
      pass2_error("FLUID SHOULD NOT BE PRESENT IN RUN " + i4(run));
    if (flt != 0) {
      if (find(cw::FLT, flt) == 0) pass2_error("FLT  CARD " + i4(flt) + in_run);
      if (aflt != 0) pass2_error("FLT AND AFLT CONFLICT IN RUN CARD " + i4(run));
    } else if (aflt == 0) {
      pass2_error("AFLT MUST BE PRESENT IN THIS RUN " + i4(run));
    } else if (find(cw::AFLT, aflt) == 0) {
      pass2_error("AFLT CARD " + i4(aflt) + in_run);
    }
    if (find(cw::TIME, time) == 0) pass2_error("TIME CARD " + i4(time) + in_run);
  }
}

void Checker::FINN() {
  rd.list("");
  rd.list("");
  rd.list("");
  rd.list(std::string(11, ' ') + "END OF DATA VALIDATION FOR JOB : " + DECKNAM.str());
  rd.list("");
  if (rd.NWARN > 0) {
    rd.both("");
    rd.both(std::string(11, ' ') + std::to_string(rd.NWARN) + " WARNINGS IN DATA");
  }
  if (rd.NERR > 0) {
    rd.both("");
    rd.both(std::string(11, ' ') + std::to_string(rd.NERR) +
            " FATAL ERRORS IN DATA:NO OUTPUT FILES PRODUCED");
  }
  if (rd.NWARN == 0 && rd.NERR == 0) {
    rd.both("");
    rd.both(std::string(11, ' ') + "NO ERRORS DETECTED");
  }
  rd.list(std::string(9, ' ') + edit_i(rd.LINERD, 4) + " LINES OF DATA READ");
  rd.list("");
  rd.list(std::string(11, ' ') + "PROGRAM COMPLETED");
}

bool Checker::VALIDATE() {
  GETNAM();
  RDTITL();
  UNITS();
  IBOUND = -1;
  DISPATCH();
  PASS2();
  FINN();
  return rd.NERR + (unit_missing ? 1 : 0) < 1;
}

// ---- Records of the binary file ----------------------------------------------------------------

std::vector<thermbin::Body> Checker::DUMP() const {
  std::vector<thermbin::Body> out;
  thermbin::NameRec name;
  name.name = DECKNAM;
  name.iunits = UNIT.out;
  out.emplace_back(name);

  auto items = [&](int code, auto&& emit) {
    for (int p = store.IHEAD[code]; p != 0; p = store.geti(p)) emit(p + 1);
  };
  auto num = [&](int a) { return static_cast<float>(store.geti(a)); };
  auto real = [&](int a) { return store.getr(a); };
  auto pairs = [&](int a) {  // a = address of the count word
    std::vector<thermbin::Pair> v(static_cast<std::size_t>(store.geti(a) / 2));
    for (std::size_t k = 0; k < v.size(); ++k)
      v[k] = {real(a + 1 + 2 * static_cast<int>(k)), real(a + 2 + 2 * static_cast<int>(k))};
    return v;
  };

  items(cw::RUN, [&](int a) {
    thermbin::RunRec r;
    r.i = num(a);
    float* f[] = {&r.pipe, &r.init, &r.insl, &r.flui, &r.flt, &r.fltv, &r.aflt, &r.time};
    for (int k = 0; k < 8; ++k) *f[k] = num(a + 1 + k);
    out.emplace_back(r);
  });
  thermbin::TitleRec title;
  for (int k = 0; k < 5; ++k) title.line[k] = ITITLE[k];
  out.emplace_back(title);
  items(cw::PIPE, [&](int a) {
    thermbin::PipeRec r;
    r.i = num(a);
    r.diam = real(a + 1);
    r.thick = real(a + 2);
    r.npts = num(a + 3);
    r.conduc = real(a + 4);
    r.rho = real(a + 5);
    r.spec_ht = real(a + 6);
    r.diffus = real(a + 7);
    r.e_mod = real(a + 8);
    r.expan = real(a + 9);
    out.emplace_back(r);
  });
  items(cw::FLUI, [&](int a) {
    thermbin::FluidRec r;
    r.i = num(a);
    float* f[] = {&r.film, &r.conduc, &r.spec_ht, &r.rho, &r.visc, &r.vel};
    for (int k = 0; k < 6; ++k) *f[k] = real(a + 1 + k);
    r.imat = store.geti(a + 7);
    out.emplace_back(r);
  });
  items(cw::FLT, [&](int a) {
    thermbin::FltRec r;
    r.i = num(a);
    r.s = real(a + 1) == 3.0f ? "RAMP" : "STEP";
    r.t0 = real(a + 2);
    r.t1 = real(a + 3);
    r.dt = real(a + 4);
    out.emplace_back(r);
  });
  items(cw::AFLT, [&](int a) { out.emplace_back(thermbin::AfltRec{num(a), pairs(a + 1)}); });
  items(cw::FLTV, [&](int a) { out.emplace_back(thermbin::FltvRec{num(a), pairs(a + 1)}); });
  items(cw::INSL, [&](int a) {
    thermbin::InslRec r;
    r.i = num(a);
    float* f[] = {&r.thick, &r.conduc, &r.film, &r.flux, &r.t_ambient};
    for (int k = 0; k < 5; ++k) *f[k] = real(a + 1 + k);
    out.emplace_back(r);
  });
  items(cw::INIT, [&](int a) {
    thermbin::InitRec r;
    r.i = num(a);
    int k = store.geti(a + 1);
    for (int j = 0; j < k; ++j) r.u0.push_back(real(a + 2 + j));
    out.emplace_back(r);
  });
  items(cw::DISC, [&](int a) { out.emplace_back(thermbin::DiscRec{num(a), pairs(a + 1)}); });
  items(cw::TIME, [&](int a) {
    thermbin::TimeRec r;
    r.i = num(a);
    float* f[] = {&r.t0, &r.tmax, &r.dt, &r.dt_crit, &r.pad};
    for (int k = 0; k < 5; ++k) *f[k] = real(a + 1 + k);
    out.emplace_back(r);
  });
  out.emplace_back(thermbin::EndRec{});
  return out;
}

}  // namespace tlinht
