#include "talv/tllib.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "rt/units.hpp"
#include "talv/virtual_arrays.hpp"

namespace TLLIB {
namespace {

std::istream& console_in() { return CONSOLE_IN ? *CONSOLE_IN : std::cin; }
std::ostream& console_out() { return CONSOLE_OUT ? *CONSOLE_OUT : std::cout; }

// Argument 1 of this process, read from /proc/self/cmdline.
std::optional<std::string> argument_1_of_process() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  if (!in) return std::nullopt;
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t end0 = all.find('\0');
  if (end0 == std::string::npos || end0 + 1 >= all.size()) return std::nullopt;
  std::size_t end1 = all.find('\0', end0 + 1);
  return all.substr(end0 + 1, end1 == std::string::npos ? std::string::npos : end1 - end0 - 1);
}

// Last-write date and time of a job file (FILDT1); IERROR 1 when it is missing, the fields
// then left as they are.
void file_date(const std::string& path, rt::Array<std::int32_t>& FDATE, rt::Array<std::int32_t>& FTIME,
               std::int32_t& IERROR) {
  auto t = rt::file_write_time(path);
  if (!t) {
    IERROR = 1;
    return;
  }
  IERROR = 0;
  FDATE(1) = t->day;
  FDATE(2) = t->month;
  FDATE(3) = t->year;
  FTIME(1) = t->hour;
  FTIME(2) = t->minute;
}

}  // namespace

std::string JOB_NAME() { return std::string(JOBNAM.view().substr(0, static_cast<std::size_t>(NL))); }

void TLINFL(std::string_view CALLER) {
  if (!rt::rtrim(CALLER).empty()) PROG = CALLER;

  std::optional<std::string> arg = COMMAND_ARGUMENT_1 ? COMMAND_ARGUMENT_1() : argument_1_of_process();
  JOBNAM = arg ? std::string_view(*arg) : std::string_view();

  for (;;) {
    while (JOBNAM.blank()) {
      console_out() << " TALV job name ? " << std::flush;
      std::string line;
      if (!std::getline(console_in(), line)) {
        console_out() << '\n' << std::flush;
        std::cerr << "TALV job name not given: standard input has ended.\n";
        TL5END(1);
      }
      if (!line.empty() && line.back() == '\r') line.pop_back();
      JOBNAM = std::string_view(line);  // whole, as an argument is taken
    }

    const std::string name = JOB_NAME_OF(JOBNAM.view());
    JOBNAM = name;
    NL = static_cast<std::int32_t>(std::min(name.size(), JOBNAM.view().size()));
    if (!name.empty()) break;
    // quotes around nothing name no job: ask for one
  }

  JOB_FILE_DATES();
}

std::string JOB_NAME_OF(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::string_view v = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // A name in double quotes: the text between them (a blank inside remains).
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (v.find_first_not_of(' ') == std::string_view::npos) return {};
  return std::string(v);
}

void JOB_FILE_DATES() {
  file_date(JOB_NAME() + ".INP", DATEI, TIMEI, IERRI);
  file_date(JOB_NAME() + ".BIN", DATEB, TIMEB, IERRB);
}

void TLINFL(std::string_view CALLER, int LENGTH) {
  TLINFL(CALLER.substr(0, LENGTH < 0 ? 0 : static_cast<std::size_t>(LENGTH)));
}

void TLDATE(rt::FixedText<12>& DATE) {
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  // Every listing page asks for the date: the clock is read each time, the text made again only
  // when the date differs from the last one.
  thread_local rt::Date last{};
  thread_local rt::FixedText<12> text;
  const rt::Date d = UTC_DATE();
  if (d.day != last.day || d.month != last.month || d.year != last.year || last.year == 0) {
    const int m = (d.month >= 1 && d.month <= 12) ? d.month : 1;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%.3s-%02d   ", d.day % 100, kMonths + 3 * (m - 1),
                  ((d.year % 100) + 100) % 100);
    text = buf;
    last = d;
  }
  DATE = text;
}

void TLTIME(rt::FixedText<8>& TIME) {
  rt::TimeOfDay t = LOCAL_TIME();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d   ", t.hour % 100, t.minute % 100);
  TIME = buf;
}

void TL5END(int CODE) {
  std::cout.flush();
  if (END_RUN) END_RUN(CODE);
  std::exit(CODE);
}

void FNDDIR(std::string& DIREC, int& LDIR) {
  std::string path = PROGRAM_PATH();
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    // No folder known: the current one.
    DIREC = "./";
    LDIR = 2;
    return;
  }
  DIREC = path.substr(0, slash) + "/";
  LDIR = static_cast<int>(slash) + 1;
}

void GET_SCRATCH_NAME(std::string& FILE, std::string_view NAME, std::string_view PROG, int NCH) {
  NAME = rt::rtrim(NAME);
  std::size_t slash = NAME.rfind('/');
  std::string_view folder = slash == std::string_view::npos ? std::string_view() : NAME.substr(0, slash + 1);
  std::string_view base = slash == std::string_view::npos ? NAME : NAME.substr(slash + 1);
  char unit[16];
  std::snprintf(unit, sizeof unit, "%03d", NCH);
  FILE = std::string(folder) + "SCRATCH_" + std::string(base) + "_" + std::string(rt::rtrim(PROG)) + "_" + unit +
         ".TMP";
}

namespace {
std::string& open_failure() {
  static std::string text;
  return text;
}
}  // namespace

const std::string& TLOPEN_FAILURE() { return open_failure(); }

void TLOPEN(int NCH, std::string_view EXT, int MODE, int LREC, int& IERROR) {
  static const char* const kSupport[6] = {"KEY5.GRA", "TLOUT5.GRA", "TLOUT5.HLP",
                                          "TALVED.HLP", "TL5MOD.REC", "FATIGUE.DAT"};
  IERROR = 0;
  std::string dir;
  int ldir = 0;
  FNDDIR(dir, ldir);

  std::string name;
  int kind = MODE;
  if (MODE <= 19) {
    name = JOB_NAME() + std::string(EXT);
  } else if (MODE <= 25) {
    name = dir + kSupport[MODE - 20];
    kind = (MODE == 20 || MODE == 21 || MODE == 25) ? 5 : 3;
  } else if (MODE == 26) {
    kind = 3;
  } else {
    kind = 10;
  }
  if (kind < 1 || kind > 11) {
    IERROR = 2;
    return;
  }
  name = std::string(rt::rtrim(name));

  rt::OpenSpec spec;
  const bool must_exist = kind == 3 || kind == 5 || kind == 8 || kind == 9;
  if (must_exist && (name.empty() || !rt::file_exists(name))) {
    open_failure() = "cannot open " + (name.empty() ? std::string("a file without name") : name) + ": " +
                     std::strerror(ENOENT);
    IERROR = 1;
    return;
  }
  if (kind == 6 || kind == 10 || kind == 11) GET_SCRATCH_NAME(name, JOB_NAME(), PROG.view(), NCH);

  spec.name = name;
  spec.access = (kind >= 7 && kind <= 10) ? rt::Access::Direct : rt::Access::Sequential;
  spec.form = (kind <= 3 || kind == 11) ? rt::Form::Formatted : rt::Form::Unformatted;
  spec.status = must_exist ? rt::Status::Old : rt::Status::Unknown;
  spec.action = kind == 5 ? rt::Action::Read : rt::Action::ReadWrite;
  spec.append = kind == 2;
  if (spec.access == rt::Access::Direct && LREC > 0) spec.recl = 4 * static_cast<std::size_t>(LREC);
  spec.delete_on_close = false;

  int e = rt::open_unit(NCH, spec);
  // A text file that must exist (an input, a support file) is opened for reading and writing; one
  // that the user may only read is still read.
  if (e == rt::kOpenFailed && kind == 3) {
    const std::string first = rt::last_open_reason();
    spec.action = rt::Action::Read;
    e = rt::open_unit(NCH, spec);
    if (e != rt::kOpenOk) open_failure() = "cannot open " + name + ": " + first;
  } else if (e != rt::kOpenOk) {
    open_failure() = (must_exist ? "cannot open " : "cannot create ") + name + ": " + rt::last_open_reason();
  }
  if (e != rt::kOpenOk) IERROR = 1;
}

void TLOPEN(int NCH, std::string_view EXT, int MODE, int LREC, int& IERROR, int EXTLEN) {
  TLOPEN(NCH, EXT.substr(0, EXTLEN < 0 ? 0 : static_cast<std::size_t>(EXTLEN)), MODE, LREC, IERROR);
}

void TLCLOS(int NCH, int MODE) {
  rt::Dispose d;
  switch (MODE) {
    case 1: d = rt::Dispose::AsOpened; break;
    case 2: d = rt::Dispose::Keep; break;
    case 3: d = rt::Dispose::Delete; break;
    default: return;
  }
  rt::close_unit(NCH, d);
}

}  // namespace TLLIB
