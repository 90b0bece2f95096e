// The code-check framework: one main program (POSTPROCESSOR) that opens the job's results
// file, reads its parameters and combinations, walks every branch and pipe piece, writes a
// results section into the results file and the code-check listing; the design code enters
// through a set of hooks that each code program supplies (CodeHooks).
//
// Working data lives in the module variables of STRESS_DATA and B31_DATA, shared by the
// framework and the hooks, as the hooks exchange their values through them.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "codecheck/section.hpp"
#include "codecheck/types.hpp"
#include "rt/array.hpp"
#include "rt/format.hpp"
#include "statics/sv1layout.hpp"
#include "valueranges/value_ranges.hpp"
#include "talv/design_codes.hpp"
#include "talv/kinds.hpp"
#include "talv/utils.hpp"

namespace STRESS_PROCS {
struct CodeHooks;
}

namespace STRESS_DATA {

using namespace B31_TYPES;

// Units and files of the channels.
inline constexpr int kUnitSv1 = 19, kUnitTl3 = 20, kUnitDyn = 21, kUnitDv1 = 22;
inline constexpr int kSv1File = 1, kDv1File = 2;   // paged-file numbers
inline constexpr int kPageLines = 60;

struct PARAMS_T {
  i32 line = 0, npage = 1, i1 = 0, i2 = 0;
  bool iu = false, range = false;
  i32 ver = 0;
};

// ADRS_T: addresses of the statics groups and of the results section.
struct ADRS_T {
  i32 nof = 0, nolst = 0, noold = 0, ipos = 0;
  sv1::Layout st;            // leng1/iadr1, leng2/iadr2, lengbr, lengpp of the statics part
  codecheck::SectionLayout sec;  // leng3/iadr3, lngst, range parts
  i32 len_branch_header = 20;
  i32 file_words = 0;        // words the results file holds (record count x 128)
  i32 pair_word = 0;         // second word of the design code's pair
  i32 new_free = -1;         // free address after the section, when it is placed at the free address
};

inline sv1::MainT OV;
inline PARAMS_T PAR;
inline ADRS_T AD;
inline BRANCH_RECORD_T BRAN;
inline PIPE_ELEMENT_T EL;
// The current piece's kind (EL.ippty as stored).
inline talv::PieceKind PIECE_KIND() { return talv::piece_kind(EL.ippty); }
// The type of the run's design code.
inline talv::CodeType CODE_TYPE() { return static_cast<talv::CodeType>(DESIGN_CODES::CODETYP()); }
inline TPIECE_RECORD_T TEE;
inline NOTE_FLAGS_T NOTES;
inline rt::Array<COMBINATION_T> COMB;
// The number (1 to ncomb) of a combination of COMB; 0 for a record that is not one of them.
inline int COMB_NUMBER(const COMBINATION_T& C) {
  for (int k = 1; k <= static_cast<int>(COMB.size()); ++k)
    if (&COMB(k) == &C) return k;
  return 0;
}
inline rt::Array<LOADCASE_DATA_T> LCD;
inline rt::Array<sv1::Label> NAME71;
inline rt::Array<float, 3> DCWTN;        // (3, 2, inoww)
inline rt::Array<i32> KASNUM;
inline rt::Array<float, 3> ELM_FORCE;    // (6, nrhv, 2)
inline rt::Array<float> ANGLE;
inline rt::Array<STRESS_T, 2> SREC;      // (7, ncomb)
inline rt::Array<MOMENT_T, 2> MREC;      // (6, ncomb)
inline rt::Array<BRANCHMAX_T, 2> BMAX;   // (6, ncomb)
inline rt::Array<SYSMAX_T, 2> SMAX;
inline std::array<BRANCHMAX_RANGE_T, 3> BMAXR{};
inline std::array<SYSMAX_RANGE_T, 3> SMAXR{};
inline float SAVE_PFACT = 0, SAVE_ZBR = 0, SAVE_ZBN = 0;
inline i32 NSTRESS = 0;

// The dynamics header and the current branch's dynamics directory.
struct DYN001_T {
  i32 nbran = 0, nlc = 0, notp = 0, icue = 0, nwd = 0, nwds = 0;
};
inline constexpr int kDynPieces = 40;
struct DYN002_T {
  i32 ibn = 0, numpp = 0;
  std::array<std::array<i32, 3>, kDynPieces> lookp{};   // (type, points, address) per piece
};
static_assert(sizeof(DYN002_T) == 122 * 4);
inline DYN001_T DYN001;
inline DYN002_T DYN002;
inline i32 DV1_BASE = 0;   // D: first word of the branch directories in the work file

}  // namespace STRESS_DATA

namespace B31_DATA {

using namespace B31_TYPES;

inline std::array<MOMENT_T, 7> MOM{};     // 1..6 used
inline std::array<STRESS_T, 8> STR{};     // 1..7 used
inline std::array<RANGE_T, 4> SRNG{};     // 1..3 used
inline BIN_TYPES::SIFS_T SIFS{1, 1, 1, 1, 1, 1, 1, 1};
inline i32 B31_END = 1;
inline float BETAO = 0, BETAS = 0;
inline i32 MAIN = 1;
inline std::array<float, 3> GTH{}, DEL{};
inline float BLENG = 0, ALPHA = 0, THETA = 0, PHI2 = 0;
inline std::array<std::array<float, 3>, 3> TR{};   // rows 0..2 = local x, y, z
inline std::array<float, 6> DIRS{};
inline std::array<float, 6> FORCE{};
inline std::array<float, 3> ATH{};   // lever arm of the arc's own weight at a bend station

}  // namespace B31_DATA

namespace STRESS_PROCS {

using namespace B31_TYPES;
using Vec3 = std::array<float, 3>;
using Mat3 = std::array<Vec3, 3>;
using Load6 = std::array<float, 6>;

// --- Small helpers of the hooks -----------------------------------------------------------------
// N bytes copied by the C library's vector copy. For a few hundred bytes whose bound it knows, the
// compiler (with link-time optimisation) would copy or clear by a string instruction, whose start
// costs more than these copies; the size is hidden from it.
inline void COPY_BYTES(void* TO, const void* FROM, std::size_t N) {
  asm("" : "+r"(N));
  std::memcpy(TO, FROM, N);
}
// A / B, or 0 when B is not above 0 (a missing section value or allowable gives no stress or ratio).
inline float QUOT(float A, float B) { return B > 0 ? A / B : 0.0f; }
// V floored at 1.0, the smallest stress intensification factor.
inline float AT_LEAST_1(float V) { return std::max(V, 1.0f); }
// std::hypot of two floats with the C library's bits, without its call for finite sides: the
// library squares them in double, adds, takes the root and rounds once to float, which is done
// here; sides that are not finite and a sum that overflows float go to the library (which then
// also sets errno).
inline float HYPOT(float X, float Y) {
  constexpr float kMax = std::numeric_limits<float>::max();
  if (std::fabs(X) <= kMax && std::fabs(Y) <= kMax) {
    double xx = static_cast<double>(X) * X, yy = static_cast<double>(Y) * Y;
    // Each square rounded on its own, as the library's: no fused multiply-add.
#if defined(__x86_64__) || defined(__i386__)
    asm("" : "+x"(xx), "+x"(yy));
#elif defined(__aarch64__)
    asm("" : "+w"(xx), "+w"(yy));
#endif
    const auto r = static_cast<float>(std::sqrt(xx + yy));
    if (r <= kMax) return r;
  }
  return std::hypot(X, Y);
}
// The current piece is a bend or a mitred bend.
inline bool IS_BEND() { return talv::is_bend(STRESS_DATA::PIECE_KIND()); }
// L is a load case of the job (1 .. nrhv).
inline bool VALID_CASE(int L) { return L >= 1 && L <= STRESS_DATA::OV.nrhv; }
// The forces (values 1..3) and the moments (values 4..6) of six end values.
inline Vec3 FORCES(const Load6& L) { return {L[0], L[1], L[2]}; }
inline Vec3 MOMENTS(const Load6& L) { return {L[3], L[4], L[5]}; }
inline float DOT(const Vec3& A, const Vec3& B) { return A[0] * B[0] + A[1] * B[1] + A[2] * B[2]; }
inline Vec3 CROSS(const Vec3& A, const Vec3& B) {
  return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}
inline void ADD_TO(Vec3& A, const Vec3& B) {
  for (std::size_t i = 0; i < 3; ++i) A[i] += B[i];
}
// N blanks (none for N below 1).
inline std::string BLANKS(int N) { return std::string(static_cast<std::size_t>(std::max(N, 0)), ' '); }
// S left-justified in W characters: cut, or padded with blanks.
inline std::string TEXT_FIELD(std::string_view S, int W) {
  std::string t(S.substr(0, std::min<std::size_t>(S.size(), static_cast<std::size_t>(W))));
  t.resize(static_cast<std::size_t>(W), ' ');
  return t;
}

// The hooks of one code program (Part of the program, not of the framework).
struct CodeHooks {
  virtual ~CodeHooks() = default;
  virtual void SET_MODULE_NUMBER() = 0;
  virtual int THIS_CODE_TYPE() = 0;
  virtual void WRITE_TITLES() = 0;
  virtual void TITLES(int IGOTO) = 0;
  virtual void SIFPP(int IEND) = 0;
  virtual void MODIFY_GEOM(int IEND) = 0;
  // IPT: end (straights) or station number (bends); IEND: the end whose loads ELM_FORCE(:, :, IEND)
  // are evaluated (end 1 for bends). The element loop clears MOM and STR before each MOMENT.
  virtual void MOMENT(int IPT, int IEND, const COMBINATION_T& C) = 0;
  virtual void STRESS(const COMBINATION_T& C) = 0;
  virtual void BRSMAX(int ISP, int ICOMB) = 0;
  // IPT as for MOMENT: the end (straights) or the station number (bends), at which the dynamics
  // of the point are read.
  virtual void SRANGE(int ISP, int IEND, int IPT, float ALPHA, int NMIT, float BLENG, const Vec3& ATH) = 0;
  virtual void PROUT(int IT) = 0;
  virtual void MYSOUT() = 0;
  virtual void PRTSIF(int IEND, bool& NEWBRP) = 0;
  virtual void SIFOUT() = 0;
  // True when PROUT and TITLES(2) read nothing of the piece beyond what the results pass gives
  // them (its branch, point, type and position code, its results records read back: EL.is,
  // EL.inp, EL.ipp, EL.ippty, EL.ipop, MREC, SREC, ANGLE, SRNG), leave MREC and SREC as they
  // are, and write to the listing only through OUT and OUTF: the element loop then lists each
  // piece end as soon as it has stored it,
  // instead of the results pass reading the section back (see STD_OUTRES).
  virtual bool LISTS_DURING_CHECK() { return false; }
  // True when SRANGE at a bend station reads nothing that MOMENT, STRESS and BRSMAX change (it
  // takes the station's geometry and loads and the piece's factors and moduli, and writes only
  // SRNG): without the diagnostic printout the element loop then takes a bend's ranges in the
  // same walk over its stations as its combinations, after them at each station.
  virtual bool RANGES_AT_STATIONS() { return false; }
};

// The program: runs the whole check and ends the process with its exit status.
[[noreturn]] void POSTPROCESSOR(CodeHooks& hooks);

// --- Files (channels 1 .SV1, 2 .TL3, 3 .DYN, 4 .DV1) -------------------------------------------
void OPFILE(int NCON, int& IERR);
// Closes every file of the run, the results file and the listing as one (STOP_RUN does so too);
// a write or close that fails raises rt::IoError with every file of the run left as it was.
void CLOSE_FILES();
void CLFILE(int NCON);

// A fault in a file: message to the console (and the listing when open), exit status 1.
[[noreturn]] void FILE_FAULT(const std::string& message);
// A job of a design code this program does not check: the message, the job and its code on the
// console, status 1 (through REFUSE_JOB).
[[noreturn]] void FOREIGN_CODE();
// A job that is none of this program's: `message` (its lines) on the console, the listing left as
// it was (none is left where none stood), the results file as it was, status 1.
[[noreturn]] void REFUSE_JOB(const std::string& message);
// Ends the run at once with status CODE after closing the channels that are open.
[[noreturn]] void STOP_RUN(int CODE);
// The run's console stream: the one set in TLLIB::CONSOLE_OUT, else standard output.
std::ostream& CONSOLE();
// Runs BODY; an unreadable data file, a failed file transfer or a corrupt results file end the
// run through FILE_FAULT, a memory shortage with its console message and status 1.
void RUN_GUARDED(const std::function<void()>& BODY);

// --- Results access --------------------------------------------------------------------------
void PARAM();
void STD_ADCAL();
void READCS();
void WWDIR();
void READBR(int IS, bool with_results = true);
void LOAD_CASE_DATA(int NOF);
void READFR();
void STD_READEL();
void STD_BNANG(float& BLENG, Vec3& DEL, float& ALPHA, float PHIO2, float& THETA, Vec3& GTH, Mat3& TR, Vec3& ATH);
void TOPOL(int IEND, int& MAIN, TPIECE_RECORD_T& T, Vec3& A1, Vec3& A2, bool MESS = false);
// Tee record AT (1 to ntees), its directions and sizes finite and its sizes a pipe's or 0 (none):
// a fault otherwise, naming the branch and piece of EL.
sv1::TeeRecord TEE_RECORD(int AT);
// The listing's warning of what TOPOL did to the marker of end IEND, which was MARK before: a tee
// marker away from a tee set plain, or a plain end at a tee given the default tee type; nothing
// otherwise. TOPOL writes it itself when asked (MESS).
void TOPOL_MESSAGE(int IEND, int MARK);
sv1::Label CASE_NAME(int ICASE);
// The "5" card's fields a ratio divides by, as NEED_ALLOWABLE names them.
inline constexpr const char* kAllowableField = "ALLOWABLE STRESS (FIELD 5 OF ITS \"5\" CARD)";
inline constexpr const char* kColdAllowableField = "COLD ALLOWABLE (FIELD 14 OF ITS \"5\" CARD)";
// An allowable (the field `what`) that a ratio of combination C (nullptr: of the load case
// alone) divides by and load case ICASE of the current branch lacks ends the run (FILE_FAULT),
// naming the case, the field, the branch and the combination: a quotient by 0 is no ratio.
void NEED_ALLOWABLE(float allowable, int ICASE, const COMBINATION_T* C, const char* what = kAllowableField);
// The longitudinal pressure stress per unit pressure of a pipe of outside diameter OD, nominal
// wall TN and reduced wall TR, in the form the current design code states it; and that form as the
// listings name it.
float PRESSURE_FACTOR(float OD, float TN, float TR);
const char* PRESSURE_TERM();
// A result of piece EL.inp of branch EL.is (N values of results no. K: a combination, or a load
// case of the classical check) that is not a finite number of at most 1E+30 (a result the listing
// can print, valueranges::result_holds) ends the run as a corrupt file, naming the place: it is
// never stored or listed.
void REFUSE_NOT_FINITE_RESULTS(const float* V, std::size_t N, int K);
// A value of the results file beyond its quantity's rule ends the run as a corrupt file: "J.SV1, "
// WHERE " (RECORD r) HOLDS " and the fault, r the record of word ADR + F.word. Nothing when F holds.
void REFUSE_VALUE_FAULT(const sv1::ValueFault& F, long long ADR, const std::string& WHERE);
// The same for value V (in units of PER base units each, named UNIT) against RULE, WHAT naming it
// with its article ("A SIF MULTIPLIER"), at word ADR.
void REFUSE_BEYOND_RULE(const valueranges::Rule& RULE, double V, const char* WHAT, long long ADR, const std::string& WHERE,
                        double PER = 1.0, std::string_view UNIT = {});
// Checks that words ADR .. ADR+LEN-1 lie in the results file; a fault otherwise.
void CHECK_IN_FILE(long long ADR, long long LEN, const char* what);
// The first word of branch IS's part of the results section, from the section's directory.
i32 RESULT_BRANCH_ADDRESS(int IS);
// Piece IP of the current branch (from BRAN.iadst) in the results section: EL.inp, AD.nolst at
// its record, and EL.ipp, EL.ippty from the record's first two words.
void READ_RESULT_PIECE(int IP);

// --- Results section -------------------------------------------------------------------------
// Lays the section out and chooses its place; nothing is written yet.
void ADCAL();
// The branch directory checked against the file (piece counts, branch records, tee numbers): the
// total of pipe pieces and the first word after the last branch record.
struct BRANCH_RECORDS_T {
  long long pieces = 0, end = 0;
};
BRANCH_RECORDS_T CHECK_BRANCHES();
// The first word of a section of TOTAL words (sv1::place_section over the free-address word and
// STORED, the section word of the design code's pair); sets AD.pair_word and AD.new_free for
// COMMIT_SECTION. A free address before RECORDS_END (the end of the statics' records) or past the
// file's end, or a section that would pass the file's address range, ends the run as a corrupt
// file.
i32 PLACE_SECTION(i32 STORED, long long TOTAL, long long RECORDS_END);
// Records the section's address in the pair (and the advanced free address): called once the
// element loop has written the whole section, so that an aborted run leaves no pair pointing to
// a half-written section.
void COMMIT_SECTION();
bool YNRNG(int IADDR, int OFFSET, int NFILVA, int HOWMNY);
void STD_PUTBT(int ISP);
void PUT_SIFS(int ISP, float SIF1, float SIF2);
void STD_RETR(int IT);
void FETCH_SIFS(int IT, i32& IPOP, float& SIF1, float& SIF2);
void PUTRNG(int IPOS, int IEND);
// The writes of the piece record at AD.ipos (its head, STD_PUTBT, PUT_SIFS, PUTRNG and
// PUT_PIECE_WORDS) gathered from BEGIN_PIECE_RECORD to END_PIECE_RECORD, which writes them in as
// few transfers as they allow: the record's words end as the writes one by one would leave them.
// A record whose parts cover it word for word is held after the records before it that are held
// (up to 32 pages of them) and written with them in one transfer, so that the pages they cover
// whole are not read first; the held records are written before any read or write of the results
// file through GET_RESULTS, PUT_RESULTS or the section's routines that reaches into them, before
// a record that does not follow them or does not cover itself, and by WRITE_HELD_RECORDS.
void BEGIN_PIECE_RECORD();
void PUT_PIECE_WORDS(int ADR, const void* A, int N);
void END_PIECE_RECORD();
void WRITE_HELD_RECORDS();
// GETVA and PUTVA of N words at ADR of the results file, the held piece records written first
// when the words reach into them.
void GET_RESULTS(int ADR, void* A, int N);
void PUT_RESULTS(int ADR, const void* A, int N);
void RETRNG(int IEND);
void PTBMX();
void BRGDBS(int IADDR);
void PTSMX();
void SRGDBS(int IADDR);

// --- Element loop ----------------------------------------------------------------------------
void ALLOC(int COMB_BOUND);
void STD_CALC(CodeHooks& h);
void STRAIT(CodeHooks& h);
void BEND(CodeHooks& h);
void DIAGNOSTICS(CodeHooks& h, int WHICH, int ICOMB);
void INSERT(int ICOMB);
void ZERO_STRESS_RECORDS();
void CLEAR_BRANCH_MAX();
void CLEAR_B31_MOMENTS();
void CLEAR_B31_STRESSES();
void CLEAR_B31_STRESS_RANGE();
void CLEAR_B31_SIFS();
bool ANY_B31_SIFS();
void SYSMAX();
void BRGMAX(int ISP, int IPP, int IPPTY);
void SRGMAX();
void TRAN(int K, int IPT, const Vec3& A1, const Vec3& A2, Mat3& TR);
// A moment in the local axes TR: torsion along x, out-of-plane along y, in-plane along z; and a
// force's axial part. Asked for every category at every station, so defined here.
inline void TRNMOM(const Mat3& TR, const Vec3& MOM, float& BMIN, float& BMOU, float& TORM) {
  TORM = DOT(MOM, TR[0]);
  BMOU = DOT(MOM, TR[1]);
  BMIN = DOT(MOM, TR[2]);
}
inline float DFORCE(const Mat3& TR, const Vec3& TEMP) { return DOT(TEMP, TR[0]); }
float DSSIGN(const Vec3& A, const Vec3& B);
float SHKSGN(float FD, const Vec3& STAT);
void BENFOR(const Load6& FOR1, Load6& FORCE, float ALPHA, const Vec3& DEL, const std::array<float, 2>& SW,
            const std::array<float, 2>& SWF, int ICASE, float BLENG, const Vec3& ATH);
void SAVE_MODULUS_ETC();
void RESTORE_MODULUS_ETC();
void SET_EFFECTIVE_MODULUS(float SIFIN, int MARK = 0);
// The notes of the branch connection at the current end with end marker MARK (0: none), which
// SET_EFFECTIVE_MODULUS raises too.
void EFFECTIVE_MODULUS_NOTES(int MARK);
void TRANSP(float& OD, float& THIK, float& PFAC1, int IEND);
void SET_TAPER_MODULUS(int IEND);
// The six loads of load case L at the evaluated end IEND: F(1..6, L, IEND); zeros for a case
// outside 1 .. nrhv. Asked for every case at every station, so defined here.
inline Load6 END_LOADS(int L, int IEND) {
  Load6 f{};
  if (L < 1 || L > STRESS_DATA::OV.nrhv) return f;
  const float* e = &STRESS_DATA::ELM_FORCE(1, L, IEND);  // the six loads lie together
  for (std::size_t p = 0; p < 6; ++p) f[p] = e[p];
  return f;
}
// The loads of each load case at the station being evaluated (a bend station or a straight
// piece's end), kept from the first combination or range that needs them for the others: the
// element loop opens a station once its geometry is set and closes it after its last use.
struct KeptLoads {
  Load6 loads{};
  unsigned station = 0;  // the station they were made at
};
struct StationLoads {
  std::vector<KeptLoads> slots;  // nrhv for end 1, then nrhv for end 2 (ALLOC)
  unsigned open = 0;             // the open station's number, 0 when none is open
  unsigned last = 0;             // the number of the last station opened
  bool wanted = false;           // some case serves more than once at a station (STD_CALC)
};
inline StationLoads STATION_LOADS_KEPT;
// The slot of load case L (1..nrhv) at end IEND while a station is open, else nullptr; its
// loads hold for the open station when its station is the open one.
inline KeptLoads* STATION_LOADS(int L, int IEND) {
  StationLoads& s = STATION_LOADS_KEPT;
  const std::size_t n = s.slots.size() / 2;
  if (s.open == 0 || L < 1 || static_cast<std::size_t>(L) > n || IEND < 1 || IEND > 2) return nullptr;
  return &s.slots[static_cast<std::size_t>(IEND - 1) * n + static_cast<std::size_t>(L - 1)];
}
void OPEN_STATION();
inline void CLOSE_STATION() { STATION_LOADS_KEPT.open = 0; }

// --- Dynamics --------------------------------------------------------------------------------
void RDDYN();
void SETDBR(int IS);
void GETDL1(int IPT, float& FD, float& MT, float& MO, float& MI, int L4);
void GETDL2(Load6& DF1, Load6& DF2, int L4);
bool IS_SEISMIC();

// --- Listing ---------------------------------------------------------------------------------
void STD_TITLES(int ITITLE);
// The heading title of TITLES: the spaced title with the code's module text, and its underline.
void HEADING_TITLE(std::string_view spaced_title);
// The lines HEADING_TITLE writes: a blank line, the title and its underline.
std::vector<std::string> HEADING_TITLE_LINES(std::string_view spaced_title);
// The results listing: every branch header and piece end from the results section, then the
// summary (MYSOUT). When the element loop has listed them already (LISTS_DURING_CHECK), only the
// summary.
void STD_OUTRES(CodeHooks& h);
// The results listing during the element loop, for hooks that list during the check and a
// check without the diagnostic printout: BEGIN before the first branch, BRANCH after READBR of
// branch IS, PIECE_END after a piece end's results are stored (IT and the position code as
// stored).
// Should the loop write anything else to the listing (a warning, a fault), the listing is cut
// back to where the results began and STD_OUTRES lists them from the section as before, so the
// listing holds the same lines in the same order either way.
void BEGIN_LISTING_DURING_CHECK(CodeHooks& h);
void LIST_BRANCH_DURING_CHECK(CodeHooks& h, int IS);
void LIST_PIECE_END_DURING_CHECK(CodeHooks& h, int IT, i32 IPOP);
// The results listed so far dropped from the listing (a run that fails lists no results).
void CANCEL_LISTING_DURING_CHECK();
// The SIF table: the pieces with a component at an end, and the bends and mitres. It reads
// again only the element heads it needs (those pieces and the ones before them, whose sizes
// they take), by what STD_CALC noted of every piece (SIF_TABLE_NOTE); without a note for every
// piece it reads all of them.
void STD_SIFOUT(CodeHooks& h);
// Called by STD_CALC after each piece's element head: notes whether the SIF table lists it;
// SIF_TABLE_NOTES(false) before its loop forgets the notes, (true) after it marks them complete.
void SIF_TABLE_NOTE();
void SIF_TABLE_NOTES(bool complete);
void CLEAR_NOTES();
// Writes one line to the listing (channel 2).
void OUT(std::string_view line);
// Where a line of at most N characters can be built in place, as the next line OUT would write:
// at the end of the results listed during the check; null when lines go out through OUT. A line
// built there ends at END and is taken, as OUT would take it, by LINE_BUILT(END).
char* LINE_ROOM(std::size_t N);
void LINE_BUILT(const char* END);
void OUTF(std::string_view fmt, std::initializer_list<rt::Item> items);
void NEW_PAGE(CodeHooks& h, int IGOTO);
// A listing heading: SPACED_TITLE with "( " + the code's module text (16 characters), and
// "INCL. ADDENDA UPTO " + the addendum text (12) when there is one, + ")", at INDENT_PLAIN or
// INDENT_ADD, underlined by STARS_PLAIN or STARS_ADD stars.
void CODE_TITLE(int INDENT_PLAIN, int INDENT_ADD, std::string_view SPACED_TITLE, int STARS_PLAIN, int STARS_ADD);
// The branch line "*** <first joint> <last joint> ***" after INDENT blanks.
std::string BRANCH_BANNER(int INDENT);
// Under a branch's banner of the results listing, before its first piece end (PROUT of end IT 1
// of piece 1), the allowables its combinations' ratios are taken against: a blank line, then the
// lines LINES (k) of every combination k; the page is turned first (heading and banner again)
// when they would not fit.
void LIST_BRANCH_ALLOWABLES(CodeHooks& h, int IT, const std::function<std::vector<std::string>(int)>& LINES);
// The mark of a stress ratio that reaches 1.0: "*" (STAR) or "**" (STAR2), else as many blanks.
const char* STAR(float RATIO);
const char* STAR2(float RATIO);

}  // namespace STRESS_PROCS
