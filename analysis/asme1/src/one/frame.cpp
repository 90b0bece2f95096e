// Run parameters and phase 1 of the Class 1 check.
#include "asme1/frame.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>

#include "asme1/dumps.hpp"
#include "asme1/dynamics.hpp"
#include "asme1/element.hpp"
#include "asme1/eq9.hpp"
#include "asme1/extra.hpp"
#include "asme1/fatigue.hpp"
#include "asme1/indices.hpp"
#include "asme1/loadsets.hpp"
#include "asme1/range.hpp"
#include "asme1/report.hpp"
#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "statics/statics.hpp"
#include "talv/design_codes.hpp"
#include "talv/prog_info.hpp"
#include "valueranges/value_ranges.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"

namespace {
using BPV_MODULE::JOB_FILE;
std::ostream& console() { return BPV_MODULE::CONSOLE(); }
std::string job_file(const char* ext) { return JOB_FILE(ext); }
}  // namespace

namespace CLS2A {

using namespace BPV_MODULE;

bool EDITION_ACCEPTED(const Edition& e) {
  if (!DESIGN_CODES::ISASME()) return false;
  return e.y1980 ? DESIGN_CODES::CODEYR() <= 1980 : DESIGN_CODES::CODEYR() != 1980;
}

std::string MODULE_NAME() {
  char buf[24];
  std::snprintf(buf, sizeof buf, "CLASS 1 %04d    ", DESIGN_CODES::CODEYR());
  return std::string(buf, 16);
}

void PARAM() {
  i32 ipos = 0;
  GET(1, &ipos, 1, "THE PARAMETER BLOCK ADDRESS");
  ADRS.ipos = ipos;
  std::array<i32, sv1::kMainWords> w{};
  GET(ipos, w.data(), sv1::kMainWords, "THE PARAMETER BLOCK");
  sv1::from_words(w.data(), w.size(), OV, "parameter block");
  ADRS.st.leng1[0] = sv1::kMainWords;
  PAR.ver = sv1::iscm_version(OV.iscm);
  OV.iscm = sv1::iscm_code(OV.iscm);
  if (PAR.ver != sv1::kVersion)
    throw RunError(job_file(".SV1") + ": RESULTS FILE OF VERSION " + std::to_string(PAR.ver) + ", NOT " +
                   std::to_string(sv1::kVersion));
  DESIGN_CODES::SET_DESIGN_CODE(OV.iscm);
  PAR.i1 = B31_TYPES::weight_flag(OV.isw);
  PAR.i2 = OV.iswin;
  PAR.iu = PAR.i1 <= PAR.i2 ? 1 : 0;
  PAR.nasm3c = 0;
  if (OV.nrhv < 1 || OV.nbran < 0 || OV.inod < 0 || OV.inoww < 0 || OV.nq < 0 || OV.na < 0 || OV.ntees < 0 ||
      OV.ndcomb < 0 || OV.ncodet < 1 || OV.ncodet > 4096 || OV.iscm > OV.ncodet)
    throw RunError(job_file(".SV1") + ": COUNTS OF THE PARAMETER BLOCK OUT OF RANGE");
  if (const sv1::ValueFault f = sv1::poisson_fault(OV.fmu); !f.ok())
    throw RunError(job_file(".SV1") + ": THE PARAMETER BLOCK HOLDS " + f.text);
}

void ADCAL() {
  ADRS.st = sv1::compute_layout(ADRS.ipos, OV.counts());
  CHECK_IN_FILE(ADRS.st.iadr1[0], static_cast<long long>(ADRS.st.first_branch) - ADRS.st.iadr1[0],
              "THE RECORD GROUPS");
}

i32 BLOCK_ADDRESS() {
  i32 a = 0;
  GET(ADRS.st.code_pair(OV.iscm), &a, 1, "THE DESIGN-CODE DIRECTORY");
  return a;
}

sv1::Asme3Block BLOCK() {
  sv1::Asme3Block blk;
  blk.start = BLOCK_ADDRESS();
  std::array<i32, sv1::Asme3BlockHead::kWords> w{};
  GET(blk.start, w.data(), sv1::Asme3BlockHead::kWords, "THE COMBINATION BLOCK");
  sv1::Asme3BlockHead head;
  sv1::from_words(w.data(), w.size(), head, "combination block head");
  blk.nasm3c = head.nasm3c;
  blk.nextr = head.nextr;
  blk.nclas2 = head.nclas2;
  return blk;
}

i32 PLACE_SECTION(const sv1::Asme3Section& SEC, bool REUSE_OWN) {
  long long pieces = 0, records_end = ADRS.st.first_branch;
  for (i32 b = 1; b <= OV.nbran; ++b) {
    const sv1::BrandsT e = BRANCH_DIRECTORY(b);
    pieces += e.numpp;
    records_end = std::max(records_end, ADRS.st.branch_record_end(e.ibads, e.numpp));
  }
  records_end = std::max(records_end, BLOCK().end());
  const long long total = static_cast<long long>(SEC.B) + SEC.S + static_cast<long long>(OV.nbran) * SEC.R +
                          pieces * SEC.L;
  const long long pair = ADRS.st.section_word(OV.iscm);
  i32 stored = 0, free_address = 0;
  GET(pair, &stored, 1, "THE DESIGN-CODE DIRECTORY");
  GET(ADRS.st.free_word(), &free_address, 1, "THE FREE-ADDRESS WORD");
  const sv1::SectionPlace p =
      sv1::place_section(REUSE_OWN ? stored : 0, free_address, records_end, ADRS.file_words, total, REUSE_OWN);
  if (!p.ok()) throw RunError(p.message(JOB_FILE(".SV1")));
  PUT(pair, &p.start, 1, "THE DESIGN-CODE DIRECTORY");
  if (p.new_free >= 0) {
    ADRS.file_words = std::max<long long>(ADRS.file_words, p.new_free);
    PUT(ADRS.st.free_word(), &p.new_free, 1, "THE FREE-ADDRESS WORD");
  }
  return p.start;
}

void READ_DIRECTIONS(rt::Array<float, 3>& DCWTN) {
  const i32 W = OV.inoww;
  DCWTN.resize(3, 2, std::max(W, 1));
  if (W > 0) {
    std::vector<float> t(static_cast<std::size_t>(6 * W));
    GET(ADRS.st.direction_items(), t.data(), 6LL * W, "THE LOAD DIRECTIONS");
    for (int s = 1; s <= W; ++s)
      for (int i = 1; i <= 3; ++i) {
        DCWTN(i, 1, s) = t[static_cast<std::size_t>(3 * (s - 1) + i - 1)];
        DCWTN(i, 2, s) = t[static_cast<std::size_t>(3 * W + 3 * (s - 1) + i - 1)];
      }
  }
}

void READCS(Class1Data& d) {
  PAR.igo = 0;
  const i32 N = OV.nrhv;
  d.NAMES.assign(static_cast<std::size_t>(N), sv1::Label());
  GET(ADRS.st.iadr1[sv1::kCaseNames], d.NAMES.data(), 2LL * N, "THE LOAD-VECTOR NAMES");
  READ_DIRECTIONS(d.DCWTN);
  const sv1::Asme3Block blk = BLOCK();
  PAR.nasm3c = blk.nasm3c;
  if (PAR.nasm3c < 1) {
    PAR.igo = -1;
    OUT("         ERROR - THERE IS NO CLASS 1 LOAD CASE INFORMATION");
    // The run ends non-zero: the console says why, as the listing does.
    CONSOLE() << " *** ERROR ***  " << JOB_FILE(".SV1")
              << ": THERE IS NO CLASS 1 LOAD CASE INFORMATION (THE JOB HAS NO CLASS 1 COMBINATION; ITS CLASS 2 AND 3 "
                 "ELEMENTS ARE CHECKED BY "
              << (Y1980 ? "asmetwo0" : "asmetwo1") << ")\n";
    return;
  }
  PAR.nextr = blk.nextr;
  PAR.nclas2 = blk.nclas2;
  // The whole block, its Class 2/3 records too, lies in the file.
  if (PAR.nextr < 0 || PAR.nclas2 < 0 || blk.end() > ADRS.file_words)
    throw RunError(job_file(".SV1") + ": COUNTS OF THE COMBINATION BLOCK OUT OF RANGE");
  d.IDCAS.assign(static_cast<std::size_t>(PAR.nasm3c), {});
  GET(blk.class1(1), d.IDCAS.data(), static_cast<long long>(sv1::Asme3Block::kClass1Words) * PAR.nasm3c,
      "THE CLASS 1 COMBINATION RECORDS");
  // A negative number of cycles would enter the usage factor as a negative share of the life.
  for (std::size_t c = 0; c < d.IDCAS.size(); ++c) {
    const i32 n = d.IDCAS[c][sv1::Asme3Block::kClass1CyclesWord];
    if (!valueranges::kCycles.holds(n))
      throw RunError(job_file(".SV1") + ": CLASS 1 LOADING " + std::to_string(c + 1) + " HAS A NUMBER OF CYCLES " +
                     valueranges::kCycles.fault(n));
  }
  // The summary's first two words: the cold case and the design case.
  std::array<i32, 2> s{};
  GET(blk.summary(), s.data(), 2, "THE CLASS 1 SUMMARY RECORD");
  PAR.icold = s[0];
  PAR.icased = PAR.icold;
  PAR.idesgn = s[1];
}

Job JOB_OF_RESULTS() {
  Job j;
  j.nbran = OV.nbran;
  j.iscm = OV.iscm;
  j.nrhv = OV.nrhv;
  j.iuno = OV.iuno;
  j.nasm3c = PAR.nasm3c;
  for (int b = 1; b <= OV.nbran; ++b) {
    std::array<i32, sv1::kBrandsWords> w{};
    GET(ADRS.st.brands(b), w.data(), sv1::kBrandsWords, "THE BRANCH DIRECTORY");
    sv1::BrandsT e;
    sv1::from_words(w.data(), w.size(), e, "branch directory entry");
    j.labels.push_back({e.jel1, e.jel2});
    j.branch_numbers.push_back(e.ibno);
  }
  return j;
}

namespace {

void open_or_fail(int NCON) {
  if (BPV_CHANNEL::OPFILE(NCON) != 0)
    throw RunError("UNABLE TO OPEN DATA FILE " + job_file(BPV_CHANNEL::CHANNEL(NCON).ext) + " (" +
                   BPV_CHANNEL::OPEN_FAILURE() + ")");
}

}  // namespace

int OVLA1(const Edition& e, Class1Data& d) {
  Y1980 = e.y1980;
  TLLIB::TLINFL(e.tag);
  open_or_fail(1);
  open_or_fail(2);
  ADRS.file_words = static_cast<long long>(VIRTUAL_ARRAYS::TOP(BPV_CHANNEL::CHANNEL(2).va)) *
                    VIRTUAL_ARRAYS::PAGESIZE;
  PARAM();
  ADCAL();
  ADRS.file_words = RESULTS_WORDS(ADRS.st, BPV_CHANNEL::CHANNEL(2).va);
  DESIGN_CODES::SET_DESIGN_CODE(OV.iscm);
  PROG_INFO::INIT_MODULE(MODULE_NAME());
  if (!EDITION_ACCEPTED(e)) {
    REFUSE_CODE(DESIGN_CODES::ISASME(), DESIGN_CODES::CODEYR(), e.y1980 ? "asmeone1" : "asmeone0");
    return 1;
  }
  if (OV.ndcomb == 0) OV.isdy = 1;
  open_or_fail(5);
  if (OV.isdy == 2) {
    open_or_fail(6);
    open_or_fail(3);
  }
  open_or_fail(7);
  BPV_FACTR::SET_FACTORS(OV.iuno);
  READCS(d);
  if (PAR.igo < 0) return 2;

  statics::UnitRecords src(BPV_CHANNEL::CHANNEL(5).unit);
  ExtraData x(src, job_file(".PPI"), [](const std::string& l) { OUT(l); }, DESIGN_CODES::CODEYR() > 1983);
  const Job job = JOB_OF_RESULTS();
  const i32 nuser = x.RDXTR0(job);
  PAR.igo = x.igo;
  if (PAR.igo >= 0) {
    PAR.nextr = x.nextr;
    PAR.ichck = x.ichck;
    PAR.idump = x.idump;
    std::vector<std::array<i32, 22>> extra;
    x.RDXTR1(nuser, PAR.nextr, d.USERSI, extra);
    PAR.range = SHUFFL(ADRS.st, OV.iscm, PAR.nasm3c, PAR.nclas2, extra, !e.y1980, BPV_CHANNEL::CHANNEL(2).va,
                       job_file(".SV1"));
    // The block may now run past the saved pages, up to the new free address.
    i32 free_address = 0;
    VIRTUAL_ARRAYS::GETVA(ADRS.st.free_word(), &free_address, 1, BPV_CHANNEL::CHANNEL(2).va);
    ADRS.file_words = std::max<long long>(ADRS.file_words, free_address);
    d.IDCAS.insert(d.IDCAS.end(), extra.begin(), extra.end());
    PAR.nasm3c += PAR.nextr;
    LDSTC(d.IDCAS);
    i32 nldset = 0, ndes = 0;
    LDSTP(d.IDCAS, d.LDSET, d.LDEQ9, nldset, ndes);
  }
  if (PAR.igo < 0) {
    OUT("  ERROR RUN TERMINATING - DATA MISMATCH");
    return 2;
  }
  REPRN0(d.NAMES, d.IDCAS, d.USERSI, d.LDSET, d.LDEQ9);
  STRSSI(x, job, d.LCDATA, d.CASES, d.USERSI);
  if (PAR.igo >= 0) {
    BENDBT();
    REPRNT(d.NAMES, d.LCDATA, d.CASES);
  }
  if (OV.isdy == 2) RDDYN(d.KASDYN);
  return PAR.igo < 0 ? 2 : 0;
}

void OVLA2(Class1Data& d) {
  ADCAL2();
  if (PAR.ndesgn != 0) {
    NB3652(d);
    return;
  }
  // Without Eq. 9 combinations the branch list and the piece heads are written here, so that the
  // section's readers find the branch blocks.
  for (i32 i = 1; i <= OV.nbran; ++i) {
    READBR(i, d.LCDATA);
    PUT11();
    for (i32 inp = 1; inp <= BRAN.numpp; ++inp) {
      EL.inp = inp;
      READEL();
      PUT21(d.LDEQ9, {}, 1);
      if (!EL.bend()) PUT21(d.LDEQ9, {}, 2);
    }
  }
}

void OVLA3(Class1Data& d) {
  if (PAR.ichck == 1 && PAR.nldsts != 0) {
    ADCAL3();
    if (PAIR_SLOTS(PAR.nldsts, PAR.nzero) != 0) {
      if (BPV_CHANNEL::OPFILE(10) != 0) {
        OUT(" *** ERROR ***  UNABLE TO OPEN THE FATIGUE CURVE FILE FATIGUE.DAT: " + TLLIB::TLOPEN_FAILURE());
        throw RunError("UNABLE TO OPEN THE FATIGUE CURVE FILE FATIGUE.DAT: " + TLLIB::TLOPEN_FAILURE());
      }
      NEWCURVS::GRAFDATA curves;
      struct Release {
        NEWCURVS::GRAFDATA& g;
        ~Release() {
          NEWCURVS::FREECURVE(g);
          BPV_CHANNEL::CLFILE(10);
        }
      } release{curves};
      try {
        NEWCURVS::INICURVE(BPV_CHANNEL::CHANNEL(10).unit, curves);
      } catch (const NEWCURVS::CurveError& e) {
        throw RunError(e.what());
      }
      NEWCURVS::SETCURVE(curves);
      NB3653(d);
    }
  }
  if (PAR.igo < 0 || PAR.idump == 1) return;
  DUMPF(d.NAMES);
  if (OV.isdy != 1) DUMPDF(d.KASDYN);
}

int RUN(const Edition& e) {
  PROG_INFO::INIT_MODNO(23);
  VIRTUAL_ARRAYS::INIVA(17000);
  PAR = PARAMS_T{};
  Class1Data d;
  int code = 0;
  try {
    code = OVLA1(e, d);
    if (code == 0 && PAR.igo >= 0) {
      if (PAR.ichck == 1) OVLA2(d);
      if (PAR.igo >= 0) OVLA3(d);
    }
    if (code == 0 && PAR.igo < 0) code = 2;
  } catch (const RunError& x) {
    console() << " *** ERROR ***  " << x.what() << "\n";
    OUT(std::string(" *** ERROR ***  ") + x.what());
    code = 2;
  } catch (const ExtraDataError& x) {
    console() << " *** ERROR ***  " << x.what() << "\n";
    OUT(std::string(" *** ERROR ***  ") + x.what());
    code = 2;
  } catch (const sv1::LayoutError& x) {
    console() << " *** ERROR ***  " << job_file(".SV1") << ": " << x.what() << "\n";
    code = 2;
  } catch (const rt::FormatError& x) {
    console() << " *** ERROR ***  " << x.what() << "\n";
    code = 2;
  } catch (const rt::IoError& x) {
    console() << " *** ERROR ***  " << x.what() << "\n";
    code = 2;
  } catch (const std::bad_alloc&) {
    console() << " *** ERROR ***  Memory allocation failure.\n";
    code = 2;
  }
  code = BPV_CHANNEL::CLOSE_RUN(code, 8);
  VIRTUAL_ARRAYS::ENDVA();
  return code;
}

}  // namespace CLS2A
