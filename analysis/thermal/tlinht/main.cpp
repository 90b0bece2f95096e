// tlinht: checks a thermal transient input file (job + ".INP"), lists it with its messages
// (job + ".TL6") and, when it holds no error, writes the thermal binary file (job + ".BIN")
// that the transient solver reads.
//
// Exit codes: 0 the data are valid and the binary file was written; 1 the run could not be
// completed (input file missing, listing not writable, data ending before END, binary file not
// writable); 2 the data hold errors. A binary file of an earlier run is deleted before anything
// else, so after any run but a good one there is none.
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "checker.hpp"
#include "freeread/line_reader.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"
#include "thermbin/thermbin.hpp"

namespace {

// Channels.
constexpr int INFILE = 13;  // job + ".INP", the thermal input
constexpr int IPRIN = 12;   // job + ".TL6", the listing
constexpr int INTFIL = 20;  // job + ".BIN", the thermal binary file
const char* const EXT[3] = {".INP", ".TL6", ".BIN"};

constexpr int kValid = 0, kNotCompleted = 1, kDataErrors = 2;

std::string job_name() { return std::string(TLLIB::JOBNAM.view().substr(0, TLLIB::NL)); }

void console(std::string_view line) { std::cout << line << '\n'; }

// The listing's lines after its page header, held until the end of the run: the header names the
// binary file as the run leaves it, and that file is written only once the whole input is read.
std::string g_listing;

void list(std::string_view line) {
  g_listing.append(line);
  g_listing += '\n';
}

// A message of the binary file, to the console and the listing.
void message(std::string_view line) {
  console(line);
  list(line);
}

// Opens the input and the listing (IFIL 1) or the binary file (IFIL 2); IERR 0 when opened.
void FIOPEN(int IFIL, int& IERR) {
  if (IFIL == 1) {
    TLLIB::TLOPEN(INFILE, EXT[0], 3, 0, IERR);
    if (IERR != 0) {
      IERR = 1;
      console(" ERROR- UNABLE TO OPEN INPUT FILE  " + job_name() + EXT[0]);
      console(" ERROR- " + TLLIB::TLOPEN_FAILURE());
      return;
    }
    TLLIB::TLOPEN(IPRIN, EXT[1], 1, 0, IERR);
    if (IERR != 0) {
      IERR = 1;
      console(" ERROR- UNABLE TO OPEN LISTING FILE  " + job_name() + EXT[1]);
      console(" ERROR- " + TLLIB::TLOPEN_FAILURE());
      TLLIB::TLCLOS(INFILE, 1);
    }
  } else {
    TLLIB::TLOPEN(INTFIL, EXT[2], 4, 0, IERR);
    if (IERR != 0) {
      message(" ERROR- UNABLE TO OPEN BINARY FILE  " + job_name() + EXT[2]);
      message(" ERROR- " + TLLIB::TLOPEN_FAILURE());
    }
  }
}

// Closes the input and the listing (IFIL 2) or the binary file (any other IFIL).
void FICLOS(int IFIL, int& IERR) {
  if (IFIL == 2) {
    TLLIB::TLCLOS(INFILE, 1);
    TLLIB::TLCLOS(IPRIN, 1);
    IERR = 0;
  } else {
    TLLIB::TLCLOS(INTFIL, 1);
  }
}

// The system's reason when the old binary file could not be deleted.
std::string g_delete_reason;

// Deletes the binary file of an earlier run (under any spelling of its name). False when one
// is still there afterwards.
bool remove_old_binary() {
  const std::string name = job_name() + EXT[2];
  for (int k = 0; k < 16 && rt::file_exists(name); ++k)
    if (!rt::delete_file(name)) {
      g_delete_reason = std::strerror(errno);
      break;
    }
  return !rt::file_exists(name);
}

// The listing's page header takes the job's base name.
std::string job_text() {
  std::string j = job_name();
  std::size_t slash = j.find_last_of('/');
  if (slash != std::string::npos) j = j.substr(slash + 1);
  return j.substr(0, 16);
}

// Writes the listing: the page header with the job's files as they now stand, then the lines held.
void write_listing() {
  TLLIB::JOB_FILE_DATES();
  int page = 1, line = 0;
  TLLIB::TLPAGE(IPRIN, job_text(), page, line);
  rt::write_text(IPRIN, g_listing);
}

// Writes the records; on any failure the partial file is deleted.
bool DUMP(const tlinht::Checker& checker) {
  int ierr = 0;
  FIOPEN(2, ierr);
  if (ierr != 0) return false;
  try {
    thermbin::Writer writer(INTFIL);
    for (const thermbin::Body& b : checker.DUMP()) writer.put(b);
    TLLIB::TLCLOS(INTFIL, 1);
    return true;
  } catch (const std::exception& e) {
    message(std::string(" ERROR- BINARY FILE NOT WRITTEN: ") + e.what());
    TLLIB::TLCLOS(INTFIL, 3);
    return false;
  }
}

int run() {
  PROG_INFO::INIT_MODNO(2, "Heat");
  freeread::LineReader rd;
  rd.INIT_LINE([](std::string& s) { return rt::read_line(INFILE, s); }, list, console);
  tlinht::Checker checker(rd);
  TLLIB::TLINFL("TLINHT");

  if (!remove_old_binary()) {
    console(" ERROR- UNABLE TO DELETE THE OLD BINARY FILE  " + job_name() + EXT[2] + ": " + g_delete_reason);
    return kNotCompleted;
  }
  int ierr = 0;
  FIOPEN(1, ierr);
  if (ierr != 0) return kNotCompleted;

  rt::FixedText<8> time;
  rt::FixedText<12> date;
  TLLIB::TLTIME(time);
  TLLIB::TLDATE(date);
  for (const std::string& l : tlinht::banner(time.view(), date.view())) list(l);

  int code = kDataErrors;
  try {
    if (checker.VALIDATE()) code = DUMP(checker) ? kValid : kNotCompleted;
  } catch (const freeread::EndOfData&) {
    code = kNotCompleted;
  }
  write_listing();
  FICLOS(2, ierr);
  return code;
}

}  // namespace

int main() {
  int code = kNotCompleted;
  try {
    code = run();
  } catch (const std::exception& e) {
    console(std::string(" ERROR- ") + e.what());
    // Whatever was written of a binary file must not pass for a result, nor a binary file
    // beside a listing that could not be written; the listing stays as it was before the run.
    rt::discard_all_units();
    rt::delete_file(job_name() + EXT[2]);
    code = kNotCompleted;
  }
  TLLIB::TL5END(code);
}
