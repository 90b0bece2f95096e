// The ASME III Class 1 check program (asmeone1 for the editions after 1980, asmeone0 for the 1980
// edition): channels, unit factors, the run parameters read from the results file, and phase 1
// as far as the extra data are merged into the results file's combination block.
//
// Exit codes: 0 the run went through; 1 the job's design code or edition is not the program's
// (nothing is listed); 2 a file could not be opened or read, or its data are inconsistent (the
// listing or the console names the file and the fault).
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "asme1/extra.hpp"
#include "asme1/indices.hpp"
#include "asme1/readers.hpp"
#include "rt/array.hpp"
#include "statics/sv1layout.hpp"

namespace BPV_FACTR {
// Factors the listings multiply into printed moments and stresses.
inline float CONM = 1000.0f;
inline float CONS = 1.0f;
// From the job's unit code: CONM 12 for code 1, else 1000; CONS 1000 for code 2, else 1.
void SET_FACTORS(std::int32_t iuno);
// The unit of the stress columns of the tables, eight columns, in the words of the summaries:
// "(lb/in2)", " (kPa)  " (the stresses in kN/m2 that CONS gives), "(kg/mm2)".
inline const char* STRESS_COLUMN_UNIT(std::int32_t iuno) {
  return iuno == 1 ? "(lb/in2)" : iuno == 2 ? " (kPa)  " : "(kg/mm2)";
}
}  // namespace BPV_FACTR

namespace BPV_CHANNEL {

struct Channel {
  int unit;
  const char* ext;
  int kind;  // open kind of TLOPEN; 0 nothing is opened
  int va;    // paged-file number, 0 not paged
};

// Channels 1..10: listing, results file, dynamics work copy, model file, extra data file,
// dynamics results, stress-index work file, Class 2/3 work file and debug listing, fatigue curves.
inline constexpr std::array<Channel, 10> TABLE{{{43, ".TL3", 2, 0},
                                                {44, ".SV1", 8, 1},
                                                {45, ".DV1", 10, 2},
                                                {20, ".BIN", 0, 0},
                                                {21, ".PPI", 5, 0},
                                                {22, ".DYN", 5, 0},
                                                {23, ".PC1", 10, 3},
                                                {24, ".PC2", 6, 0},
                                                {25, ".DBG", 1, 0},
                                                {26, ".DAT", 25, 0}}};
inline constexpr int NBUFVA = 8081;  // page cache workspace of the paged files

const Channel& CHANNEL(int NCON);
// Opens channel NCON; returns the open's error code (0 opened). A paged file is attached only
// when its open succeeded. With IERR given, a failed open is reported on the console and counted.
int OPFILE(int NCON, int* IERR = nullptr);
// Closes channel NCON: the results file is saved, the paged work files and the Class 2/3 work
// file are deleted. A channel that is not open is left alone.
void CLFILE(int NCON);
bool IS_OPEN(int NCON);
// Why the last OPFILE that failed did ("cannot create JOB.TL3: Read-only file system").
const std::string& OPEN_FAILURE();
// Closes channel NCON dropping what the run changed: the file stays as it was before the run.
void ABANDON(int NCON);
// Closes channels 1 to `last` at the end of a run that ends with `code`, and returns the run's
// status: a failed run's results file is left as it was; the results file and the listing are
// closed as one; a file that cannot be written whole ends the run with status 2 (the message
// naming the file and the cause) and every file of the run as it was.
int CLOSE_RUN(int code, int last);

}  // namespace BPV_CHANNEL

namespace BPV_MODULE {

using i32 = std::int32_t;

// The results file or another input cannot be used: the message names the file and the fault.
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Run parameters (every field starts defined).
struct PARAMS_T {
  i32 i1 = 0, i2 = 0, iu = 0, line = 0, npage = 1, nasm3c = 0, nextr = 0, icold = 0, icased = 0, ichck = 1,
      idump = 1, igo = 0, ndesgn = 0, idesgn = 0, lceq9 = 0, nlevab = 0, nldsts = 0, nzero = 0, nclas2 = 0,
      nmsr = 0, nmhs = 0;
  bool range = false;
  i32 ver = 0;
};

// Address directory of the results file: the statics layout plus the running addresses.
struct ADRS_T {
  i32 nof = 0, nolst = 0, noold = 0, ipos = 0;
  sv1::Layout st;
  i32 len_branch_header = sv1::kBrandsWords;
  long long file_words = 0;  // words the results file holds
};

inline sv1::MainT OV;
inline PARAMS_T PAR;
inline ADRS_T ADRS;

// Label of stress-index kind k (1..37): eight characters; blanks for any other kind.
std::string CAPTION(int k);

// Refuses a range of n words at adr that does not lie within the file's saved records.
void CHECK_IN_FILE(long long adr, long long n, const char* what);
// Reads n words at word address adr of the results file; refuses a range outside the file.
void GET(long long adr, void* to, long long n, const char* what);
void PUT(long long adr, const void* from, long long n, const char* what);

// A listing line (nothing when the listing is not open).
void OUT(const std::string& line);
// The console stream of the run, and the job's file of extension ext.
std::ostream& CONSOLE();
std::string JOB_FILE(const char* ext);
// The console line of a program that does not check the job's design code: the job is not
// ASME III, or its code year belongs to the program `other` (the results file is named).
std::string CODE_REFUSAL(bool asme, int year, const char* other);
// The refusal of such a job: CODE_REFUSAL on the console, and the listing left as it was (none is
// left where none stood); the caller then ends the run with status 1.
void REFUSE_CODE(bool asme, int year, const char* other);

}  // namespace BPV_MODULE

namespace CLS2A {

using i32 = std::int32_t;

// What distinguishes the two builds of the program.
struct Edition {
  const char* tag;  // program tag given to TLINFL
  bool y1980;       // checks the 1980 edition
};
inline constexpr Edition kAfter1980{"CLASS1", false};
inline constexpr Edition k1980{"CLASS1_1980", true};

// Whether the current design-code row is one the edition's program checks.
bool EDITION_ACCEPTED(const Edition& e);
// "CLASS 1 " followed by the code year and four blanks.
std::string MODULE_NAME();

// The job parameter block into OV; the run parameters that follow from it. A results file of
// another version, or counts out of range, raise RunError.
void PARAM();
// The statics group directory and record layout from OV and ipos.
void ADCAL();
// Word address of the job's combination block (first word of its design-code pair).
i32 BLOCK_ADDRESS();
// The combination block: its address and the counts of its head (not yet checked).
sv1::Asme3Block BLOCK();
// Places the ASME III results section SEC (laid out from word 0) after the statics' records (the
// branch records and the combination block as its head now counts it): over the section that
// word 1 of the design code's pair points to when REUSE_OWN and that section lies between those
// records and the free address, else at the free address, which moves past it. Writes the pair
// and the free-address word and lets the file's words grow to the section's end; returns the
// section's first word. A free address before those records or past the file's end raises
// RunError ("RESULTS FILE CORRUPT: FREE ADDRESS ...").
i32 PLACE_SECTION(const sv1::Asme3Section& SEC, bool REUSE_OWN);

// The Class 1 arrays that phase 1 fills.
struct Class1Data {
  std::vector<sv1::Label> NAMES;
  rt::Array<float, 3> DCWTN;             // (3, 2, inoww)
  std::vector<std::array<i32, 22>> IDCAS;  // Class 1 combination records, then the extra ones
  rt::Array<i32, 3> LDSET;               // (2, 4, nldsts) load sets
  rt::Array<i32, 2> LDEQ9;               // (6, ndesgn) Eq. 9 combinations
  std::vector<BPV_MODULE::LOADCASE_DATA_T> LCDATA;
  CaseArrays CASES;                      // ADT1, ADT2, SD1, SD2, SYTHM, F1AB
  std::vector<USERSI_T> USERSI;
  std::vector<i32> KASDYN;               // dynamic case numbers (ndcomb; 0 beyond those read)
};

// The distributed-load directions of the weight cases: (1:3, 1) weight, (1:3, 2) second load.
void READ_DIRECTIONS(rt::Array<float, 3>& DCWTN);
// Load-vector names, distributed-load directions and the Class 1 part of the combination block.
// No Class 1 record: the listing line, igo = -1.
void READCS(Class1Data& d);

// Phase 1: run parameters, extra data, load sets, input report, stress indices, bend checks and
// the dynamics copy; returns the exit code (0, 1 or 2).
int OVLA1(const Edition& e, Class1Data& d);
// Phase 2: the results section laid out, the primary-stress check of Eq. 9 stored in it.
void OVLA2(Class1Data& d);
// Phase 3: the range, ratchet and fatigue checks (with the fatigue curves of FATIGUE.DAT), then the dumps
// when the extra data ask for them.
void OVLA3(Class1Data& d);
// The whole program; returns the exit code.
int RUN(const Edition& e);

// The job as the extra data readers compare it: counts and the branch directory.
Job JOB_OF_RESULTS();

}  // namespace CLS2A
