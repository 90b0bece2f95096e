// Job name, program name, run end, file channels and listing headers of the console analysis
// programs.
//
// A job is a base name in a folder: JOBNAM may hold a folder path; every job file is
// JOBNAM(1:NL) + extension. Scratch files lie in the job's folder and are named from the job's
// base name, the program name and the unit number.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rt/array.hpp"
#include "rt/fixed_text.hpp"
#include "rt/system.hpp"

namespace TLLIB {

inline rt::FixedText<1024> PROG;    // program name given to TLINFL
inline rt::FixedText<1024> JOBNAM;  // job name, left-adjusted
inline std::int32_t NL = 0;         // length of the job name without trailing blanks
// Last-write date (day, month, year) and time (hour, minute) of the job's .INP and .BIN files;
// IERRI/IERRB 0 when the file was found, 1 when it is missing.
inline rt::Array<std::int32_t> DATEI(3), TIMEI(2), DATEB(3), TIMEB(2);
inline std::int32_t IERRI = 1, IERRB = 1;

// What the routines take from the world outside; tests replace these.
inline std::function<std::optional<std::string>()> COMMAND_ARGUMENT_1;  // empty: /proc/self/cmdline
inline std::istream* CONSOLE_IN = nullptr;    // nullptr: std::cin
inline std::ostream* CONSOLE_OUT = nullptr;   // nullptr: std::cout
inline std::function<rt::Date()> UTC_DATE = rt::utc_date;
inline std::function<rt::TimeOfDay()> LOCAL_TIME = rt::local_time_of_day;
inline std::function<std::string()> PROGRAM_PATH = rt::program_path;
// Called by TL5END in place of ending the process (fuzz targets throw from it); empty: exit.
inline std::function<void(int)> END_RUN;

// Stores the program name (when CALLER is not blank), takes the job name from argument 1 or
// from the console, and records the dates of the job's .INP and .BIN files. When standard input
// ends before a job name is given, the run stops with a message and exit status 1.
void TLINFL(std::string_view CALLER);
void TLINFL(std::string_view CALLER, int LENGTH);  // the first LENGTH characters of CALLER
// The job name as TLINFL took it: JOBNAM(1:NL).
std::string JOB_NAME();
// The job name that a text (argument 1, or a line typed at the prompt) names, as TLINFL takes
// it: blanks at both ends removed, and of a name in double quotes the text between them (blanks
// inside remain). Empty when it names no job. The programs outside TLINFL take their job name
// through it too, so a name names the same job for every program.
std::string JOB_NAME_OF(std::string_view text);
// The longest base name of a job (the name without its folder): every file that a program of the
// chain names from it (a scratch file adds 33 characters at most) fits the system's 255. The
// validator, the first program of a run, refuses a longer one.
inline constexpr std::size_t MAX_JOB_BASE_NAME = 200;
// Records the dates of the job's .INP and .BIN files again, as TLINFL does, for a program that
// has written one of them since: the page headers then show the file as it now stands. The job
// name is kept; nothing is asked.
void JOB_FILE_DATES();

// Today's date in universal time: "dd-Mon-yy   " (12 characters).
void TLDATE(rt::FixedText<12>& DATE);
// The local time of day: "hh.mm   " (8 characters).
void TLTIME(rt::FixedText<8>& TIME);
// Ends the process with exit status CODE (buffered output is flushed, open units are closed by
// the run time at exit).
[[noreturn]] void TL5END(int CODE);
// Folder of the running program with a closing "/", and its length.
void FNDDIR(std::string& DIREC, int& LDIR);
template <std::size_t N>
void FNDDIR(rt::FixedText<N>& DIREC, int& LDIR) {
  std::string d;
  FNDDIR(d, LDIR);
  DIREC = d;
}

// Opens unit NCH: MODE 1 to 11 the job file JOBNAM(1:NL) + EXT (scratch kinds 6, 10, 11: the
// scratch name), MODE 20 to 25 a support file in the program's folder, MODE 26 nothing, MODE 27
// and above a direct scratch file. LREC is the record length in 4-byte words. IERROR: 0 opened,
// 1 file missing or open failed, 2 bad MODE.
void TLOPEN(int NCH, std::string_view EXT, int MODE, int LREC, int& IERROR);
void TLOPEN(int NCH, std::string_view EXT, int MODE, int LREC, int& IERROR, int EXTLEN);
// What the last TLOPEN that failed could not do, for the programs' messages: "cannot open <file>:
// <reason>" for a file that must exist, "cannot create <file>: <reason>" otherwise, the reason being
// the system's (e.g. "Permission denied").
const std::string& TLOPEN_FAILURE();
// The scratch file name of unit NCH for job NAME in program PROG: in the job's folder,
// "SCRATCH_" + base name of the job + "_" + PROG + "_" + unit (at least three digits) + ".TMP".
void GET_SCRATCH_NAME(std::string& FILE, std::string_view NAME, std::string_view PROG, int NCH);
// Closes unit NCH: MODE 1 plain close, 2 keep, 3 delete; any other MODE does nothing.
void TLCLOS(int NCH, int MODE = 1);

// Writes the page header line and the two associated-file lines to listing unit CHAN with the
// 16-character job text NCALC; prints PAGE and adds 1 to it; LINE = 3.
void TLPAGE(int CHAN, std::string_view NCALC, int& PAGE, int& LINE);
void TLPAGE(int CHAN, std::string_view NCALC, int& PAGE, int& LINE, int LENGTH);
// The two associated-file lines (.INP, then .BIN).
void FILHDR(int NCH);
// Their texts, made again only when the job's name, the files' missing marks or the dates and
// times they show change.
const std::array<std::string, 2>& FILE_LINES();
// The job banner with five 80-character title lines; LINE = 29. Title lines missing from TITLE
// are blank.
void TLBNNR(int CHAN, std::span<const rt::FixedText<80>> TITLE, int& LINE);
void TLBNNR(int CHAN, const rt::Array<rt::FixedText<80>>& TITLE, int& LINE);
// TITLE as consecutive title lines of LENGTH (default 80) characters: one line when it holds no
// more, at most five.
void TLBNNR(int CHAN, std::string_view TITLE, int& LINE);
void TLBNNR(int CHAN, std::string_view TITLE, int& LINE, int LENGTH);

// A listing's closing count of messages that found none (" NO OF ERROR MESSAGES -    0", any
// case): the line names the word ERROR or WARNING without reporting a fault.
bool IS_NO_MESSAGES_COUNT(std::string_view LINE);

// The header texts, as written by TLPAGE, FILHDR and TLBNNR.
std::string PAGE_HEADER_LINE(std::string_view NCALC, int PAGE);
std::string FILE_LINE(std::string_view NAME, int MISSING, const rt::Array<std::int32_t>& DATE,
                      const rt::Array<std::int32_t>& TIME);

}  // namespace TLLIB
