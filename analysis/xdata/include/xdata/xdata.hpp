// The ASME III extra data program: reads the job's supplementary data file (.ASM) against its
// binary model file (.BIN), lists every line with its messages on the .TL1 and, when no error
// was found, writes the extra data file (.PPI) that the ASME III checks read.
//
// The model lives in the paged work file .TM1, the checked data in the paged work file .TM0
// (word addresses from 1, as the groups below lay them out).
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "freeread/line_reader.hpp"
#include "rt/fixed_text.hpp"
#include "statics/sv1layout.hpp"

namespace xdata {

using i32 = std::int32_t;
using Label = rt::FixedText<8>;
using Text16 = rt::FixedText<16>;
using UnitName = rt::FixedText<4>;

// Channels (unit numbers of the run time's unit table).
inline constexpr int ICHSVA = 31;  // .TM1, paged model work file
inline constexpr int ICHIN = 32;   // .ASM
inline constexpr int ICHWK0 = 33;  // .TM0, paged data work file
inline constexpr int ICHERR = 34;  // .TL1
inline constexpr int ICHOUT = 35;  // .PPI
inline constexpr int ICHBIN = 36;  // .BIN
inline constexpr int NFVA1 = 1;    // virtual file of .TM0
inline constexpr int NFVA2 = 2;    // virtual file of .TM1
inline constexpr int LBUFVA = 10003;

// Capacities.
inline constexpr int kMaxCases = 150;     // load cases of the thermal table
inline constexpr int kMaxPieces = 20;     // pipe pieces of a branch
inline constexpr int kMaxAtJunction = 4;  // runs, and branch ends, at one junction

// A run ends early with this exit code; the message (when any) is already written.
class Stop : public std::runtime_error {
 public:
  explicit Stop(int code) : std::runtime_error("stop"), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Job parameters from the header records of the model file.
struct PARAM_T {
  Text16 ncalc;
  i32 istat = 0, isdy = 1, nanch = 0, nbran = 0, ncases = 0, ncons = 0, nloop = 0, ntees = 0, nlims = 0,
      miter = 0, isw = 1, iswin = 1, ihang = 0, iscm = 1;
  float mu = 0.3f;
  i32 imin = 0, iunit = 2, iord = 0;
  i32 nasm3c = 0, nresp = 0, NRSCAS = 0, NRSCOM = 0, nsload = 0, inod = 0, inoww = 0;
  i32 icasew = 0;  // self-weight case of the Class 1 code data (0 none)
};

// Element of a branch as the supplementary checks see it (36 words in .TM1).
struct PIPE_2_T {
  i32 is = 0, ipp = 0, ippty = 0;
  float od = 0, thikp = 0, thikr = 0, flen = 0, bendr = 0;
  i32 kin = 1, kfin = 1;
  float betai1 = 0, betai2 = 0, betaf1 = 0, betaf2 = 0;
  std::array<float, 2> sw{}, ffpp{};
  std::array<float, 5> transp{};
  std::array<float, 3> g_1{}, g{}, g_2{}, a_1{};
  float a_2 = 0;
  template <class F> void fields(F& f) {
    f(is); f(ipp); f(ippty); f(od); f(thikp); f(thikr); f(flen); f(bendr); f(kin); f(kfin);
    f(betai1); f(betai2); f(betaf1); f(betaf2); f(sw); f(ffpp); f(transp); f(g_1); f(g); f(g_2);
    f(a_1); f(a_2);
  }
};
inline constexpr int kPipe2Words = 36;

// Branch of the model (54 words in .TM1: part a 26, part b 16, the rest unused).
struct BRNCH_2_T {
  i32 bno = 0, numpp = 0;
  Label name1, name2;
  std::array<double, 3> gi{}, ge{};
  i32 iofbr = 0, klass = 0, iblast = 0;
  std::array<i32, 2> itno{}, kend{};
  UnitName cxunit;
  // part b
  i32 npp = 0;
  std::array<float, 2> od{}, thik{};
  std::array<float, 6> dc{};  // direction at end 1 (1-3), at end 2 (4-6)
  std::array<i32, 3> itag{};
  std::array<i32, 2> ippty{};
  template <class F> void fields(F& f) {
    f(bno); f(numpp); f(name1); f(name2); f(gi); f(ge); f(iofbr); f(klass); f(iblast); f(itno);
    f(kend); f(cxunit); f(npp); f(od); f(thik); f(dc); f(itag); f(ippty);
  }
};
inline constexpr int kBranch2Words = 54;

// Tee found where three or more branch ends meet (13 words in .TM1).
struct TEEPIECE_T {
  std::array<i32, 2> main{};  // signed branch numbers of the run ends (+ first end, - last end)
  i32 branch = 0;
  std::array<float, 3> dc_main{};
  float od_main = 0, thik_main = 0;
  std::array<float, 3> dc_branch{};
  float od_branch = 0, thik_branch = 0;
  template <class F> void fields(F& f) {
    f(main); f(branch); f(dc_main); f(od_main); f(thik_main); f(dc_branch); f(od_branch); f(thik_branch);
  }
};

// Model work file group addresses (ADRS2).
struct ADRS2_T {
  std::array<i32, 8> iadr{};  // first word of groups 1 to 7; [7] the first branch's elements
  i32 lengb2 = 0;             // words reserved ahead of a branch's elements
};

// Branch record of the supplementary data (its first 20 words go to .TM0).
struct BRNCH_1_T {
  Label name1, name2;
  i32 numpp = 0, imat = 3, note1 = 1;
  float s_y = 0, s_u = 0, s_m = -99999.0f, e_cold = -99999.0f;
  std::array<i32, 15> nunits{};  // nunits(1..15) = nunits[0..14]
  i32 bno = 0, iofbr = 0, iofnxt = 0;
};

// Thermal data of one load case.
struct CASE_T {
  Label name;
  float dt1 = 0, dt2 = 0, sd1 = 0, sd2 = 0, sylthm = 0;
};

// General pipe-piece record (17 words) and its working values.
struct PPREC_GENERAL_T {
  i32 spare = 0, ippty = 0;
  std::array<i32, 2> idx{};
  std::array<float, 2> mism{};
  float oval = 0;
  std::array<float, 2> cx{};
  std::array<i32, 2> cxunit{};
  std::array<float, 2> r{}, l{};
  float alpha = 0;
  i32 aunit = 0;
  template <class F> void fields(F& f) {
    f(spare); f(ippty); f(idx); f(mism); f(oval); f(cx); f(cxunit); f(r); f(l); f(alpha); f(aunit);
  }
};
inline constexpr int kPieceStride = 24;

// One user stress index: number and nine values (-9999.0 when not given).
struct USERSI_T {
  i32 idx = 0;
  std::array<float, 9> x{};
};

// One run of the program.
struct Xdata {
  freeread::LineReader rd;
  PARAM_T PARAM;
  ADRS2_T ADRS2;
  std::vector<Label> icases;          // case names, 1-based through case_name()
  std::vector<i32> ideqk;             // listed dynamic load numbers
  i32 ndata = 0;

  // Data set state.
  i32 ichck = 1, idump = 1, nxtra = 0, nnonst = 0;
  std::vector<USERSI_T> users;
  BRNCH_1_T BRNCH1;
  std::vector<CASE_T> CASES;          // 1-based: CASES[k - 1]
  BRNCH_2_T BRNCH2;                   // model branch loaded last (SETBRN)
  i32 lastb = 0, newbr = 0;
  // Data work file group addresses: load sets, branch heads, user indices, first branch block.
  i32 iadr3 = 106, iadr4 = 0, iadr5 = 0, iadr_blocks = 0;
  bool addresses_set = false;

  // Current line: its first item (the mark).
  std::string mark;

  // Piece state of the current branch (Part of the pipe-piece reader).
  PPREC_GENERAL_T pprec;
  std::array<float, 2> delt{};        // mismatch of the final end, carried to the next piece
  float d1d2t = 0;                    // out-of-roundness carried to the following pieces
  std::array<float, 2> cxc{};         // fillet-weld length of the final end, carried
  std::array<i32, 2> cxuc{};
  PIPE_2_T EL;                        // element loaded by SETSEC
  i32 inp = 0, itylast = 0, itynext = 0, lastrow = 0, nextrow = 0;

  // ---- frame (messages and counters live in rd: NERR, NWARN, LINERD, LINUM)
  void OUTPUT(std::string_view text, int column = -1, std::string_view marker = {}, bool line = true);
  void WARNING(std::string_view text, int column = -1, std::string_view marker = {});
  void ERROR(std::string_view text, int column = -1, std::string_view marker = {});
  void list(std::string_view line) { rd.list(line); }
  void both(std::string_view line) { rd.both(line); }

  // ---- line reading in the program's codes: 1 number, 2 empty item, 3 illegal
  void NEWLIN() { rd.NEWLIN(); }
  void ECHO() {
    rd.ECHO();
    echoed = rd.LINERD;
  }
  i32 echoed = 0;  // number of the line echoed last
  void GETSTR() { rd.GETSTR(); }
  void EXCESS() { rd.EXCESS(); }
  float REALRD(int& code);
  i32 INTEG(int& code);
  std::string item() const { return std::string(rd.item()); }
  bool empty_item() const { return rd.CH.latom == 0; }
  // Next line and its first item into `mark`.
  void next_line();
  // One unit code into nunits(q) from the force (kind 1) or length (kind 2) list.
  void UNITS(int q, int kind);
  i32 CASCHK(const Label& name);
  // False, with the error naming the value and the range, when a stress of a material or
  // thermal line (`stored`, the input x 1000, or a modulus x 1000000, in the force and length
  // units of nunits(q) and nunits(q + 1)) lies beyond what a material can hold.
  bool HOLDS(const char* what, float typed, float stored, int q, bool modulus = false);
  void FLUSH();
  void INITUN();
  const Label& case_name(i32 k) const { return icases[static_cast<std::size_t>(k - 1)]; }

  // ---- model (.BIN into .TM1)
  void OVL1();
  void SETBRN(i32 bno);
  PIPE_2_T element(const BRNCH_2_T& b, i32 n) const;

  // ---- data set
  void OVL2();
  int INREAD();
  void SHEET1();
  void ASME3A();
  void SHEET2();
  void SETAD2();
  int BRANCH();
  int FINDBR();
  void BRDATA();
  void CASDAT();
  void BRNDEF();
  void INIDAT();
  void put_branch_record();
  void put_case_words(i32 iofbr, i32 numpp);
  void PUTR4(i32 b, i32 address);
  i32 block_words(i32 numpp) const { return 20 + kPieceStride * numpp + 6 + 5 * PARAM.ncases; }

  // ---- pipe pieces
  void PIPEDA();
  void SETSEC(i32 n);
  void PIPDEF(bool store);
  void DEFPIPES();
  void store_piece(i32 n);
  void PROCESS_STRAIGHT(int end);
  void SWALLOW_STRAGHT_MARKS(int end);
  void PROCESS_BEND(i32& code);
  void RDRCK();
  i32 USRCK();
  // Recognises the current item as a mark (kind 0, code the component code) or a user stress
  // index reference (kind 1).
  void MARKRZ(int end, int& kind, i32& code, int type);
  void read_form(int type);

  // ---- output
  void OUTPPI();
  void summary();
  void FINISH();
};

// Words of a record and back (4-byte items, little-endian).
template <class R>
std::vector<i32> words_of(const R& rec) { return sv1::to_words(rec); }
template <class R>
void record_of(const std::vector<i32>& w, R& rec) { sv1::from_words(w, rec, "work file record"); }

// Component code of two mark codes (0 inadmissible).
i32 component_code(int q, int r);
// Position 1..18 of a two-character mark in the mark table, 19 when absent; its mark code.
int mark_position(std::string_view two);
int mark_code(int position);

// Channel 5 (.PPI): opened, and closed (deleted with `drop`, so that none remains).
bool open_extra_data();
void close_extra_data(bool drop);

// Exit code of a run whose data were read to their end line and held errors.
inline constexpr int kExitDataErrors = 2;

// The program: exit code of the run (0 complete, 1 not completed, kExitDataErrors).
int run_program();

}  // namespace xdata
