// Channels, unit factors, run state and bounded access to the results file of the ASME III checks.
#include "asme1/frame.hpp"

#include <cstdio>
#include <iostream>

#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"

namespace BPV_FACTR {
void SET_FACTORS(std::int32_t iuno) {
  CONM = iuno == 1 ? 12.0f : 1000.0f;
  CONS = iuno == 2 ? 1000.0f : 1.0f;
}
}  // namespace BPV_FACTR

namespace {

std::array<bool, 11> g_open{};
std::string g_open_failure;  // why the last OPFILE that failed did
std::int64_t g_listing_start = 0;  // where this run's lines of the listing begin
using BPV_MODULE::CONSOLE;
using BPV_MODULE::JOB_FILE;

}  // namespace

namespace BPV_CHANNEL {

const Channel& CHANNEL(int NCON) { return TABLE.at(static_cast<std::size_t>(NCON - 1)); }

bool IS_OPEN(int NCON) { return NCON >= 1 && NCON <= 10 && g_open[static_cast<std::size_t>(NCON)]; }

const std::string& OPEN_FAILURE() { return g_open_failure; }

int OPFILE(int NCON, int* IERR) {
  const Channel& c = CHANNEL(NCON);
  if (c.kind == 0) return 0;
  if (NCON == 2) VIRTUAL_ARRAYS::INIVA(NBUFVA);
  int e = 0;
  TLLIB::TLOPEN(c.unit, c.ext, c.kind, c.va != 0 ? VIRTUAL_ARRAYS::PAGESIZE : 0, e);
  if (e != 0) g_open_failure = TLLIB::TLOPEN_FAILURE();
  if (e == 0 && c.va != 0) {
    try {
      if (NCON == 2)
        VIRTUAL_ARRAYS::OLDVA(c.va, c.unit);
      else
        VIRTUAL_ARRAYS::NEWVA(c.va, c.unit);
    } catch (const rt::IoError& x) {
      g_open_failure = x.what();
      TLLIB::TLCLOS(c.unit, 1);
      e = 1;
    }
  }
  if (e != 0) {
    if (IERR) {
      CONSOLE() << " *** ERROR ***  UNABLE TO OPEN DATA FILE " << JOB_FILE(c.ext) << " (" << g_open_failure << ")\n";
      ++*IERR;
    }
    return e;
  }
  g_open[static_cast<std::size_t>(NCON)] = true;
  if (NCON == 1) g_listing_start = rt::position(c.unit);
  return 0;
}

void CLFILE(int NCON) {
  if (!IS_OPEN(NCON)) return;
  g_open[static_cast<std::size_t>(NCON)] = false;
  const Channel& c = CHANNEL(NCON);
  if (NCON == 2) VIRTUAL_ARRAYS::SAVEVA(c.va);
  if (NCON == 3 || NCON == 7) VIRTUAL_ARRAYS::DELVA(c.va);
  TLLIB::TLCLOS(c.unit, NCON == 3 || NCON == 7 || NCON == 8 ? 3 : 1);
}

void ABANDON(int NCON) {
  if (!IS_OPEN(NCON)) return;
  g_open[static_cast<std::size_t>(NCON)] = false;
  const Channel& c = CHANNEL(NCON);
  if (c.va != 0) VIRTUAL_ARRAYS::DELVA(c.va);
  rt::close_unit(c.unit, rt::Dispose::Discard);
}

int CLOSE_RUN(int code, int last) {
  try {
    if (code != 0) ABANDON(2);
    // A run refused before it listed anything leaves no listing where none stood (nor an empty
    // one over an earlier listing); its message is on the console.
    if (code != 0 && IS_OPEN(1) && rt::position(CHANNEL(1).unit) == g_listing_start) ABANDON(1);
    // The results file and the listing are closed as one, after the other channels.
    if (IS_OPEN(2)) VIRTUAL_ARRAYS::SAVEVA(CHANNEL(2).va);
    const int sv1 = IS_OPEN(2) ? CHANNEL(2).unit : -1, tl3 = IS_OPEN(1) ? CHANNEL(1).unit : -1;
    g_open[1] = g_open[2] = false;
    for (int n = 3; n <= last; ++n) CLFILE(n);
    rt::close_units({sv1, tl3});
  } catch (const rt::IoError& x) {
    // A run that had failed already said why; its files are left as they were either way.
    if (code == 0) CONSOLE() << " *** ERROR ***  FILE TRANSFER FAILED: " << x.what() << "\n";
    for (const Channel& c : TABLE)
      if (c.va != 0) VIRTUAL_ARRAYS::DELVA(c.va);
    rt::discard_all_units();
    g_open.fill(false);
    if (code == 0) code = 2;
  }
  return code;
}

}  // namespace BPV_CHANNEL

namespace BPV_MODULE {

std::ostream& CONSOLE() { return TLLIB::CONSOLE_OUT ? *TLLIB::CONSOLE_OUT : std::cout; }
std::string JOB_FILE(const char* ext) { return std::string(TLLIB::JOBNAM.view().substr(0, TLLIB::NL)) + ext; }

std::string CODE_REFUSAL(bool asme, int year, const char* other) {
  if (!asme) return " *** ERROR ***  " + JOB_FILE(".SV1") + ": THE JOB'S DESIGN CODE IS NOT ASME III";
  return " *** ERROR ***  " + JOB_FILE(".SV1") + ": THE JOB'S ASME III EDITION (" + std::to_string(year) +
         ") IS CHECKED BY " + other;
}

void REFUSE_CODE(bool asme, int year, const char* other) {
  CONSOLE() << CODE_REFUSAL(asme, year, other) << "\n";
  BPV_CHANNEL::ABANDON(1);
}

std::string CAPTION(int k) {
  static const char* const capt[16] = {"    ", "  BT", "  B2", "    ", "    ", "  TT", "  TF", "  T7",
                                       "  T1", "  R1", "  R2", "  F1", "    ", "  3T", "  3F", "    "};
  static const char* const capt1[3] = {"L1  ", "L2  ", "    "};
  static const int ival[37] = {1, 2, 3, 4, 2, 3, 5, 2, 3, 6, 6, 6, 7, 7, 7, 8, 9, 9, 9,
                               10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15};
  static const int ival1[37] = {3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 1, 2, 3, 1, 2, 3, 3, 1, 2,
                                3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2};
  if (k < 1 || k > 37) return std::string(8, ' ');
  return std::string(capt[ival[k - 1] - 1]) + capt1[ival1[k - 1] - 1];
}

void CHECK_IN_FILE(long long adr, long long n, const char* what) {
  if (adr < 1 || n < 0 || adr + n > ADRS.file_words) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s AT WORD %lld (%lld WORDS) LIES OUTSIDE THE FILE", what, adr, n);
    throw RunError(JOB_FILE(".SV1") + ": " + buf);
  }
}

void GET(long long adr, void* to, long long n, const char* what) {
  CHECK_IN_FILE(adr, n, what);
  VIRTUAL_ARRAYS::GETVA(static_cast<int>(adr), to, static_cast<int>(n), BPV_CHANNEL::CHANNEL(2).va);
}

void PUT(long long adr, const void* from, long long n, const char* what) {
  CHECK_IN_FILE(adr, n, what);
  VIRTUAL_ARRAYS::PUTVA(static_cast<int>(adr), from, static_cast<int>(n), BPV_CHANNEL::CHANNEL(2).va);
}

void OUT(const std::string& line) {
  if (BPV_CHANNEL::IS_OPEN(1)) rt::write_line(BPV_CHANNEL::CHANNEL(1).unit, line);
}

}  // namespace BPV_MODULE

