// Program frame: channels, messages, the closing summary and the run sequence.
#include <cerrno>
#include <cstring>
#include <iostream>

#include "rt/format.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "statics/statics.hpp"
#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"
#include "xdata/xdata.hpp"

namespace xdata {

namespace {

struct Channel {
  const char* ext;
  int unit;
  int kind;
};

const Channel kChannels[7] = {{"", 0, 0},          {".TM1", ICHSVA, 10}, {".ASM", ICHIN, 3}, {".TM0", ICHWK0, 10},
                              {".TL1", ICHERR, 2}, {".PPI", ICHOUT, 4},  {".BIN", ICHBIN, 5}};

std::string job_name() { return TLLIB::JOB_NAME(); }

void console(std::string_view line) { std::cout << line << '\n' << std::flush; }

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

// Opens a channel; false (with the console line) when it cannot be opened.
bool FIOPEN(int ch) {
  if (ch < 1 || ch > 6) return true;
  const Channel& c = kChannels[ch];
  int rec = 0;
  if (c.kind == 10) VIRTUAL_ARRAYS::RECLVA(rec);
  int ierr = 0;
  TLLIB::TLOPEN(c.unit, c.ext, c.kind, rec, ierr);
  if (ierr != 0) {
    console(" *****-ERROR-UNABLE TO OPEN FILE " + job_name() + c.ext);
    return false;
  }
  if (ch == 1) VIRTUAL_ARRAYS::NEWVA(NFVA2, ICHSVA);
  if (ch == 3) VIRTUAL_ARRAYS::NEWVA(NFVA1, ICHWK0);
  return true;
}

// Closes a channel that is open: the work files are deleted, the extra data file when `drop`.
void FICLOS(int ch, bool drop = false) {
  const Channel& c = kChannels[ch];
  if (!rt::unit_is_open(c.unit)) return;
  if (ch == 1) VIRTUAL_ARRAYS::DELVA(NFVA2);
  if (ch == 3) VIRTUAL_ARRAYS::DELVA(NFVA1);
  const bool del = ch == 1 || ch == 3 || (ch == 5 && drop);
  TLLIB::TLCLOS(c.unit, del ? 3 : 1);
}

// Deletes the job's extra data file under every spelling; false when one is left.
// The system's reason when the extra data file could not be deleted.
std::string g_delete_reason;

bool drop_extra_data() {
  const std::string name = job_name() + ".PPI";
  for (int k = 0; k < 16 && rt::file_exists(name); ++k)
    if (!rt::delete_file(name)) {
      g_delete_reason = std::strerror(errno);
      break;
    }
  return !rt::file_exists(name);
}

void DAYTIM(Xdata& X) {
  rt::FixedText<8> time;
  rt::FixedText<12> date;
  TLLIB::TLTIME(time);
  TLLIB::TLDATE(date);
  X.list(blanks(21) + "PRODUCED BY TARVEK VERAZIZUD SYSTEMS");
  X.list("");
  X.list(blanks(32) + "AT " + std::string(time.view().substr(0, 5)) + " ON " + std::string(date.view().substr(0, 10)));
  X.list("");
  X.list("");
}

void banner(Xdata& X) {
  X.list("");
  X.list("");
  X.list(blanks(25) + "T A L V FREE FORMAT DATA INPUT SYSTEM");
  X.list(blanks(25) + std::string(37, '*'));
  X.list(blanks(27) + "(POST PROCESSOR EXTRA DATA INPUT)");
  X.list(blanks(27) + std::string(33, '*'));
  X.list(blanks(37) + "VERSION 6.08D  ");
  X.list(blanks(37) + std::string(13, '*'));
  X.list("");
}

// Closes everything at an early end: no extra data file may remain.
void abandon() {
  FICLOS(5, true);
  drop_extra_data();
  for (int ch : {3, 4, 1, 2, 6}) FICLOS(ch);
}

}  // namespace

void Xdata::OUTPUT(std::string_view text, int column, std::string_view marker, bool line) {
  std::string s = line ? " LINE " + rt::edit_i(rd.LINUM, 4) + ":" : blanks(11);
  s += text;
  both(s);
  if (column >= 0 && !marker.empty()) both(blanks(column) + std::string(marker));
}

void Xdata::WARNING(std::string_view text, int column, std::string_view marker) {
  OUTPUT("WARNING-" + std::string(text), column, marker);
  ++rd.NWARN;
}

void Xdata::ERROR(std::string_view text, int column, std::string_view marker) {
  OUTPUT("ERROR-" + std::string(text), column, marker);
  ++rd.NERR;
}

void Xdata::FINISH() {
  FICLOS(3);
  list(blanks(11) + rt::edit_i(rd.LINERD, 4) + " LINES OF DATA READ");
  list("");
  list(blanks(11) + "PROGRAM COMPLETED");
  FICLOS(4);
  FICLOS(1);
  FICLOS(2);
  FICLOS(6);
}

bool open_extra_data() { return FIOPEN(5); }
void close_extra_data(bool drop) {
  FICLOS(5, drop);
  if (drop) drop_extra_data();
}

int run_program() {
  console(blanks(11) + "STARTING TALV EXTRA DATA FREE FORMAT INPUT PROGRAM");
  console("");
  PROG_INFO::INIT_MODNO(1);
  TLLIB::TLINFL("XDATA");
  // An extra data file of an earlier run (or the validator's file without data) must never
  // pass for this run's data.
  if (!drop_extra_data()) {
    console(" *****-ERROR-UNABLE TO DELETE THE OLD FILE " + job_name() + ".PPI: " + g_delete_reason);
    return 1;
  }
  VIRTUAL_ARRAYS::INIVA(LBUFVA);
  for (int ch : {2, 6, 1, 3, 4})
    if (!FIOPEN(ch)) {
      abandon();
      return 1;
    }
  Xdata X;
  X.rd.INIT_LINE([](std::string& s) { return rt::read_line(ICHIN, s); },
                 [](std::string_view s) { rt::write_line(ICHERR, s); }, console);
  freeread::Options o;
  o.hash_comments = true;
  o.echo_comments = true;
  o.incomplete = blanks(11) + "DATA CHECKING NOT COMPLETED";
  X.rd.set_options(o);
  banner(X);
  DAYTIM(X);
  int code = 0;
  try {
    try {
      X.OVL1();
      X.OVL2();
      X.FINISH();
      // Data errors leave no extra data file: the run has failed, whatever its summary says.
      if (X.rd.NERR > 0) code = kExitDataErrors;
    } catch (const freeread::EndOfData&) {
      // The messages are written; the data set ended before its end line.
      close_extra_data(true);
      X.FINISH();
      code = 1;
    } catch (const statics::StopRun& e) {
      X.both(blanks(11) + "*****-ERROR-" + e.what());
      abandon();
      code = 1;
    } catch (const Stop& e) {
      abandon();
      code = e.code();
    } catch (const rt::IoError&) {
      throw;
    } catch (const std::exception& e) {
      X.both(blanks(11) + "*****-ERROR-" + e.what());
      abandon();
      code = 1;
    }
  } catch (const rt::IoError& e) {
    // A file could not be written or closed whole (the listing among them, so the message goes to
    // the console only): every file of the run is left as it was, the listing without this run's
    // lines, no extra data file and no work file.
    console(blanks(11) + "*****-ERROR-" + e.what());
    VIRTUAL_ARRAYS::DELVA(NFVA1);
    VIRTUAL_ARRAYS::DELVA(NFVA2);
    rt::discard_all_units();
    drop_extra_data();
    code = 1;
  }
  return code;
}

}  // namespace xdata
