// Shared state of the statics solver: the scalar counts and records every phase uses
// (STATICS_DEFS), the allocatable work arrays (STATICS_ARRAYS) and the input phase's unit state.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "rt/array.hpp"
#include "rt/fixed_text.hpp"
#include "statics/sv1layout.hpp"

namespace statics {

using i32 = std::int32_t;
using Label = rt::FixedText<8>;
using UnitName = rt::FixedText<4>;

// Unit numbers of the channels (the .BIN on 30 and the listing on 33 for the whole run).
inline constexpr int kUnitBin = 30;
inline constexpr int kUnitListing = 33;
inline constexpr int kUnitSv1 = 8;

// Virtual-file numbers of the paged files.
inline constexpr int kVaSv1 = 1;
inline constexpr int kVaSv2 = 2;
inline constexpr int kVaSv3 = 3;

// Workspace of the page cache, in words.
inline constexpr int kCacheWords = 40000;

// A run ends early: the message (already on the listing when `listed`) and the exit status.
class StopRun : public std::runtime_error {
 public:
  StopRun(int status, const std::string& msg) : std::runtime_error(msg), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// Exit status of a run stopped by an unreadable or inconsistent model file.
inline constexpr int kStatusBadModel = 2;

// ADRES_TYPE: the .SV1 directory and running addresses (never stored).
struct ADRES_TYPE {
  i32 ofs = 0, ofsold = 0, ofslst = 0, ipos = 0;
  sv1::Layout lay;   // leng1, iadr1, leng2, iadr2, lengbr, lengpp
};

struct ADRES_NVA2_TYPE {
  i32 jpos1 = 0, jpos2 = 0, jpos3 = 0, npos1 = 0, npos2 = 0, npos3 = 0, nrbnd = 0;
  bool flxlcd = false;
};

struct ADRES3_TYPE {
  i32 ipva3 = 1;
};

struct ORIGIN_TYPE {
  std::array<double, 3> orset{};
  float pw = 0, vol = 0, wt = 0;   // model totals: metal volume, internal volume, weight
};

struct SPUNIT_TYPE {
  UnitName lunit, funit;
};

// The 12 words ahead of a special's matrix in the .SV3.
struct SPECIAL_ETC_TYPE {
  i32 nbran = 0, nrow = 0, iswich = 0;
  std::array<float, 9> dc{};
  template <class F> void fields(F& f) { f(nbran); f(nrow); f(iswich); f(dc); }
};

struct DOUBLE_TYPE {
  rt::Array<double, 2> d{6, 6}, ds{6, 6};
  double def = 0, defs = 0;
  std::array<double, 6> f{}, wpp{};
  rt::Array<double, 2> swpp{2, 6};
  void clear() { d.fill(0); ds.fill(0); def = defs = 0; f.fill(0); wpp.fill(0); swpp.fill(0); }
};

// ELEMENT_TYPE: the 47-word head of the results file and the members kept in memory only.
struct ELEMENT_TYPE {
  i32 inp = 0;
  sv1::ElementHead h;
  rt::Array<double, 2> u{3, 3};
  std::array<double, 3> g1{}, g2{};
};

// STATICS_DEFS.
struct STATICS_DEFS {
  sv1::MainT OVLA;             // OVLA_TYPE: the parameter block in memory (fmu holds 1 + nu)
  ADRES_TYPE ADRES;
  ADRES_NVA2_TYPE ADRES2;
  ADRES3_TYPE ADRES3;
  sv1::BrandsT BRANDS;
  ELEMENT_TYPE EL;
  DOUBLE_TYPE DBL;
  i32 NRHV = 0, NBRAN = 0, NQ = 0, NLIMS = 0, NANCH = 0, NLOOP = 0, NQWD = 0;
  i32 IUNO = 0;
  i32 NPAGE = 0, NLINE = 0;
  i32 IGO = 0, NITT = 0, NITTS = 0, CASEL1 = 0, CASEL2 = 0, KOUNT7 = 0;
  bool LOOPING = false;
  i32 NPATH = 0, NORD = 0, NBWID = 0, NORDMAX = 0, NBWIDMAX = 0, NPATHMAX = 0, NBRANWDS = 0;
  rt::FixedText<4> IND;        // tag of the model-file record read last
};

// STATICS_ARRAYS: the work arrays the input phase fills (the later phases add theirs).
struct STATICS_ARRAYS {
  rt::Array<Label> NAME;                        // CASE_NAME_T per load vector
  rt::Array<float, 2> DCWT, DCWIN;              // (3, inoww)
  rt::Array<i32> NIP, NEP;                      // branch connection table
  // Per-load-vector data of the branch being read.
  rt::Array<float> ASTRS, PRESS, YM, REL, RATIO, DESSTR, ALLOW2, ALLOW3, SHRMOD;
  rt::Array<float, 2> SWF, CP;                  // (2, NRHV), (3, NRHV)
};

// Input-phase state that the later phases read.
struct INPUT_STATE {
  i32 NB31LC = 0, NASME3C = 0, NCLASS2 = 0, DYN_NOSTIC = 0, NRSCAS = 0, NRSCOM = 0;
  i32 IUFLAG = 0, I1 = 0, I2 = 0;
  std::array<UnitName, 12> IDUL;                // 1-based in the text: IDUL(i) = IDUL[i-1]
  std::array<UnitName, 5> IDUF;
  std::array<double, 23> CON{};                 // CON(i) = CON[i-1]
  ORIGIN_TYPE ORIGIN;
  SPUNIT_TYPE SPUNIT;
  i32 NPFORCE = 0, NANCHDIS = 0, IRR_COUNT = 0, IWW_COUNT = 0, TOTNUMPP = 0, LS = 0;
  i32 nspec_read = 0;                           // special records in the .SV3
  i32 nspec = 0;                                // special pieces formed so far
  rt::Array<double, 2> GI, GE;                  // (3, NBRAN) branch end coordinates
  rt::Array<Label> JNT1, JNT2;                  // branch end labels
  std::vector<std::array<i32, 3>> extra_disp;   // header record 10
};

}  // namespace statics
