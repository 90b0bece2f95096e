// The BS 806 listing of the sustained and thermal check: titles, moments and stresses at every
// point read back from the results section, the system maxima, the table of stress
// intensification factors, and the warnings of the scratch file at the end.
#include <algorithm>
#include <cstring>

#include "bs806.hpp"
#include "codecheck/b31family.hpp"
#include "rt/format.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace BS806 {

using namespace STRESS_DATA;
using namespace STRESS_PROCS;
using VIRTUAL_ARRAYS::GETVA;

namespace {

i32 geti(int adr) {
  i32 v = 0;
  GETVA(adr, &v, 1, kSv1File);
  return v;
}
float getr(int adr) {
  float v = 0;
  GETVA(adr, &v, 1, kSv1File);
  return v;
}

// GETOCC: 1 for each load case listed as a static case of an occasional combination.
std::vector<int> occasional_use(bool bs7159) {
  // The slot at index 0 stays unused so that load case numbers index the vector directly. With BS
  // 7159, or without combinations, it comes back all zero, and then listed() drops only the cases
  // of kind 5.
  std::vector<int> use(static_cast<std::size_t>(OV.nrhv) + 1, 0);
  if (bs7159 || OV.ncomb <= 0) return use;
  int a = geti(AD.st.code_pair(OV.iscm));
  if (a == 0) return use;
  using H = sv1::Bs806OccasionalHead;
  // The occasional combinations stand behind the NMSR and NMHS lists of the same block, so both
  // counts must already be known when this address is worked out.
  a = static_cast<int>(sv1::Bs806BlockHead::first_occasional(a, NMSR, NMHS));
  for (int k = 1; k <= OV.ncomb; ++k) {
    CHECK_IN_FILE(a, H::kWords, "AN OCCASIONAL COMBINATION");
    std::array<i32, H::kWords> w{};
    GETVA(a, w.data(), H::kWords, kSv1File);
    H h;
    sv1::from_words(w.data(), w.size(), h, "occasional combination");
    const i32 nsoc = h.nsoc, ndoc = h.ndoc;
    // Both counts come from the file and steer the loop and the next address, so they are bounded
    // before either is used.
    if (nsoc < 0 || nsoc > kMaxListCases || ndoc < 0 || ndoc > kMaxListCases)
      FILE_FAULT("RESULTS FILE CORRUPT: AN OCCASIONAL COMBINATION LISTS MORE THAN 150 CASES OR A NEGATIVE NUMBER");
    CHECK_IN_FILE(a + H::kWords, nsoc, "AN OCCASIONAL COMBINATION");
    for (int j = 0; j < nsoc; ++j) {
      const i32 c = geti(a + H::kWords + j);
      // VALID_CASE keeps a case number from the file from indexing outside the vector. A case
      // named by several combinations is simply marked again.
      if (VALID_CASE(c)) use[static_cast<std::size_t>(c)] = 1;
    }
    // The records vary in length: a head, the static cases, then the dynamic cases. With nsoc 2
    // and ndoc 1 the next head stands kWords + 3 words further on. The dynamic numbers are stepped
    // over unread, because only static cases are results of this file.
    a += H::kWords + nsoc + ndoc;
  }
  return use;
}

// The one test of whether a load case is printed. The stress table, its allowables, the maxima and
// the factor table all go through it, so they show the same cases. OCCUSE must come from
// occasional_use, which gives it a slot for each case up to OV.nrhv.
bool listed(int I, const std::vector<int>& OCCUSE) { return KASC(I) != 5 && OCCUSE[static_cast<std::size_t>(I)] == 0; }

}  // namespace

void Bs806Check::PGHEAD() {
  TLLIB::TLPAGE(kUnitTl3, OV.ncalc.view(), PAR.npage, PAR.line);
  // The count restarts at 3 for the lines of the page header. The page tests elsewhere rely on
  // PAR.line being kept in step by hand with what is printed.
  PAR.line = 3;
}

void Bs806Check::TITLES() {
  PGHEAD();
  PAR.line += 7;
  const bool grp = IS_BS7159();
  const std::string in(grp ? 22 : 18, ' ');
  if (grp) OUT("");
  OUT(in + "M O M E N T S   A N D   S T R E S S E S   A T   S I G N I F I C A N T   P O I N T S");
  OUT(in + std::string(83, '*'));
  const int yr = DESIGN_CODES::CODEYR();
  // Only the editions of 1975 and 1990 carry an amendment line; with another year, or with BS
  // 7159, the title stands alone.
  if (!grp && (yr == 1975 || yr == 1990)) {
    OUT("");
    OUT(BLANKS(35) + "W I T H   A M E N D M E N T" + (yr == 1975 ? "   2 (31/1/1980)" : "   2 (JULY 1991)"));
    OUT(BLANKS(35) + std::string(43, '*'));
  }
  OUT("");
  OUT("");
  if (grp)
    OUTF("(' BRANCH',T14,'SECTION',T28,'LOAD',T43,'MOMENTS',T61,'TORSIONAL',T74,'LONGITUDINAL',T90,"
         "'CIRCUMFERENTIAL',T107,'NON-DIR',T117,'COMB  STRESS')",
         {});
  else
    OUTF("(' BRANCH',T14,'SECTION',T28,'LOAD',T43,'MOMENTS',T61,'TORSIONAL',T74,'LONGITUDINAL',T93,'TRANSVERSE',"
         "T107,'NON-DIR',T117,'COMB  STRESS')",
         {});
  OUTF("(' NO. PT.',T12,'TYPE POSITION',T28,'CASE',T33,'IN-PLANE OUT-PLANE TORSIONAL',T62,'STRESS',T71,"
       "'P-STRESS B-STRESS',T89,'P-STRESS B-STRESS',T107,'B-STRESS',T116,'STRESS  RATIO')",
       {});
  // The units, each ending where its column's figures end: three moments (F9.0 ending at 43, 52
  // and 61) and seven stresses (F9.0 ending at 70 to 124).
  const std::string mu = OV.iuno == 1 ? "lb ft" : OV.iuno == 3 ? "kg m" : "N m";
  const std::string su = B31_FAMILY::STRESS_UNIT();
  std::string units;
  // Pads the line with blanks so that t ends exactly at column last. "N m" for column 43 gives 40
  // blanks and fills columns 41 to 43; the next call pads to 49 and ends at 52. Calls must go from
  // left to right, since resize would cut off text already standing beyond the start of t.
  const auto put = [&](const std::string& t, std::size_t last) {
    units.resize(last - t.size(), ' ');
    units += t;
  };
  for (std::size_t k = 0; k < 3; ++k) put(mu, 43 + 9 * k);
  for (std::size_t k = 0; k < 7; ++k) put(su, 70 + 9 * k);
  if (OV.iuno >= 1 && OV.iuno <= 3) OUT(units);
}

// Prints the whole listing from the results file, branch by branch. For each piece RETR loads one
// end into ROWS and PROUT prints it, so the two calls belong together as a pair. The system maxima
// and the factor table follow once the last branch is done.
void Bs806Check::OUTRS1() {
  const std::vector<int> occ = occasional_use(IS_BS7159());
  TITLES();
  for (int b = 1; b <= OV.nbran; ++b) {
    // The element is reset for each branch so that nothing of the previous branch's last piece
    // carries over.
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b, false);
    BRAN.iadst = RESULT_BRANCH_ADDRESS(b);
    // Under the banner, the allowable of every listed case on this branch, which its ratio is
    // taken against; at a tee end the sustained case is taken with the loads and the allowable of
    // its reference case for the non-intensified dead weight stress at junctions.
    std::vector<std::string> items;
    for (int i = 1; i <= OV.nrhv; ++i)
      if (listed(i, occ)) {
        items.push_back("  " + std::string(NAME71(i).trimmed()) +
                        rt::edit_f(LCD(i).astrs * B31_FAMILY::STRESS_FACTOR(), 10, 0));
        if (KASC(i) == 1 && VALID_CASE(NIDWSJ) && NIDWSJ != i)
          items.push_back("  " + std::string(NAME71(i).trimmed()) + " AT TEE ENDS, OF " +
                          std::string(NAME71(NIDWSJ).trimmed()) +
                          rt::edit_f(LCD(NIDWSJ).astrs * B31_FAMILY::STRESS_FACTOR(), 10, 0));
      }
    const std::vector<std::string> allowables =
        B31_FAMILY::ITEM_LINES(BLANKS(16) + "ALLOWABLES (RATIO = COMB STRESS / ALLOWABLE):", items);
    const int n = static_cast<int>(allowables.size());
    if (PAR.line + 4 + n > 59) TITLES();
    OUT("");
    OUT(BRANCH_BANNER(15));
    for (const std::string& l : allowables) OUT(l);
    PAR.line += 2 + n;
    for (int p = 1; p <= BRAN.numpp; ++p) {
      READ_RESULT_PIECE(p);
      RETR(1);
      PROUT(1, occ);
      // A bend is stored as one position with its angle, so it has no second half to print; its
      // far-end words hold the angles instead.
      if (!IS_BEND()) {
        RETR(2);
        PROUT(2, occ);
      }
    }
  }
  MYSOUT(occ);
  SIFOUT(occ);
}

// Loads one end of the current piece from the results section into ROWS, RANG, R_IPOP, R_SIF and
// R_Q. AD.nolst must already point at the piece, which READ_RESULT_PIECE sees to in OUTRS1. Values
// arrive in file units; PROUT converts them.
void Bs806Check::RETR(int HALF) {
  const int N = OV.nrhv, base = AD.nolst;
  const codecheck::SectionLayout& s = AD.sec;
  const bool far = HALF == 2;
  // Rows 1 to N are the load cases, N + 1 and N + 2 the .MSR and .MHS rows that PROUT prints last.
  // Three extra slots are needed because index 0 is not used.
  ROWS.assign(static_cast<std::size_t>(N) + 3, BS806_STRESS_T{});
  RANG.assign(static_cast<std::size_t>(N) + 3, 0.0f);
  for (int i = 1; i <= N + 2; ++i) {
    BS806_STRESS_T& r = ROWS[static_cast<std::size_t>(i)];
    std::array<float, 3> m{};
    std::array<float, 8> st{};
    GETVA(base + sv1::bs806_moments(s, i, far), m.data(), 3, kSv1File);
    GETVA(base + sv1::bs806_stresses(s, i, far), st.data(), 8, kSv1File);
    r = {m[0], m[1], m[2], st[0], st[1], st[2], st[3], st[4], st[5], st[6], 0, 0, 0};
    // For a bend the first stress word of the far end holds the angle of the row, hence the fixed
    // true here whatever HALF is.
    if (IS_BEND()) RANG[static_cast<std::size_t>(i)] = getr(base + sv1::bs806_stresses(s, i, true));
    // Only load cases have a ratio in the file; the two section rows keep the 0 set above.
    if (i <= N) r.ratio = getr(base + sv1::bs806_ratio(s, i, far));
  }
  const int ai = base + sv1::bs806_sif_group(s, far);
  R_IPOP = geti(ai);
  std::array<float, 4> f{};
  GETVA(ai + sv1::kBs806SifFactorsWord, f.data(), 4, kSv1File);
  R_SIF = f;
  R_Q.assign(static_cast<std::size_t>(N) + 1, 0.0f);
  // The values per case are stored from R_Q[1] on so that the case number is the index. Bends and
  // BS 7159 leave them at zero.
  if (!IS_BEND() && !IS_BS7159() && N > 0) GETVA(ai + sv1::kBs806SifCasesWord, R_Q.data() + 1, N, kSv1File);
}

// Prints the rows RETR has just loaded. It converts ROWS and RANG to listing units in place, so it
// may run only once after each RETR; a second call would scale the figures twice.
void Bs806Check::PROUT(int HALF, const std::vector<int>& OCCUSE) {
  const int N = OV.nrhv;
  // The near end bears the point number before that of the far end: a piece with ipp 5 prints as
  // point 4 and then as point 5.
  const int ipt = HALF == 1 ? EL.ipp - 1 : EL.ipp;
  const float sf = B31_FAMILY::STRESS_FACTOR(), md = B31_FAMILY::MOMENT_DIVISOR();
  for (int i = 1; i <= N + 2; ++i) {
    BS806_STRESS_T& r = ROWS[static_cast<std::size_t>(i)];
    r.bmin /= md;
    r.bmou /= md;
    r.tm /= md;
    for (float* v : {&r.sigt, &r.pstrl, &r.sigb, &r.sigp, &r.sigbt, &r.sigbnd, &r.sigc, &r.siglo, &r.sigtr}) *v *= sf;
    RANG[static_cast<std::size_t>(i)] = B31_FAMILY::LISTED_ANGLE(RANG[static_cast<std::size_t>(i)]);
  }
  // Room is reserved for every case and both section rows, even though unlisted cases print
  // nothing, so that the rows of one position are not split over two pages.
  if (NMHS + NMSR + N + PAR.line >= 60) TITLES();
  PAR.line += 1;
  const bool bend = IS_BEND();
  const std::string type = B31_FAMILY::TYPE_NAME(EL.ippty);
  // The ten figures in column order. Their number must agree with the 10F9.0 of each format below,
  // otherwise the ratio and its mark shift into the wrong fields.
  auto values = [&](const BS806_STRESS_T& r) {
    return std::vector<rt::Item>{r.bmin, r.bmou, r.tm, r.sigt, r.pstrl, r.sigb, r.sigp, r.sigbt, r.sigbnd, r.sigc};
  };
  bool first = true;
  for (int i = 1; i <= N; ++i) {
    if (!listed(i, OCCUSE)) continue;
    PAR.line += 1;
    const BS806_STRESS_T& r = ROWS[static_cast<std::size_t>(i)];
    std::vector<rt::Item> items;
    if (bend) {
      if (first) items = {EL.is, ipt, type, RANG[static_cast<std::size_t>(i)]};
      else items = {RANG[static_cast<std::size_t>(i)]};
    } else {
      if (first) items = {EL.is, ipt, type, TALV_TYPES::POS(R_IPOP)};
    }
    items.emplace_back(NAME71(i));
    const std::vector<rt::Item> v = values(r);
    items.insert(items.end(), v.begin(), v.end());
    items.emplace_back(STAR2(r.ratio));
    items.emplace_back(r.ratio);
    // The first line also carries branch, point and type; the lines after it start further right.
    // Each format has to take exactly the items gathered above, in that order, so the two change
    // together.
    const char* fmt = bend ? (first ? "(/,I4,1X,I2,1X,A8,T18,F4.0,T27,A8,10F9.0,A2,F4.2)" : "(T18,F4.0,T27,A8,10F9.0,A2,F4.2)")
                           : (first ? "(/,I4,1X,I2,2(1X,A8),T27,A8,10F9.0,A2,F4.2)" : "(T27,A8,10F9.0,A2,F4.2)");
    rt::write_format(kUnitTl3, fmt, items);
    // Cleared only after a line has been printed, so the identification goes with the first listed
    // case, even when case 1 is not listed.
    first = false;
  }
  if (OV.isec != 2) return;
  for (int k = 1; k <= 2; ++k) {
    if ((k == 1 ? NMSR : NMHS) == 0) continue;
    const BS806_STRESS_T& r = ROWS[static_cast<std::size_t>(N + k)];
    std::vector<rt::Item> items;
    if (bend) items.emplace_back(RANG[static_cast<std::size_t>(N + k)]);
    items.emplace_back(k == 1 ? ".MSR" : ".MHS");
    const std::vector<rt::Item> v = values(r);
    items.insert(items.end(), v.begin(), v.end());
    rt::write_format(kUnitTl3, bend ? "(17X,F4.0,T27,'SECT',A4,10F9.0)" : "(T27,'SECT',A4,10F9.0)", items);
    PAR.line += 1;
  }
}

void Bs806Check::MYSOUT(const std::vector<int>& OCCUSE) {
  const int N = OV.nrhv;
  const float sf = B31_FAMILY::STRESS_FACTOR();
  // This part has sentences and no columns, so a new page gets only the page header and not the
  // column headings of TITLES.
  if (N + PAR.line + 1 >= 60) PGHEAD();
  PAR.line += 1;
  OUT("");
  for (int i = 1; i <= N; ++i) {
    if (!listed(i, OCCUSE)) continue;
    PAR.line += 1;
    std::array<i32, 6> w{};
    // Of the words read, the first holds the stress as the bits of a real, the third the branch
    // and the fourth the point, the same layout OUTRS2 reads for the combinations.
    GETVA(sv1::bs806_system_max(AD.sec, i), w.data(), sv1::kBs806SystemMaxWords, kSv1File);
    // BS 7159 sets every value at column 78.
    // Each stress in its unit: the summary stands pages away from the column headings.
    OUTF(IS_BS7159() ? "(10X,'THE STRESS CORRESPONDING TO MAXIMUM STRESS RATIO FOR CASE ',A8,T78,'IS ',F9.0,1X,A,' IN "
                       "BRANCH ',I3,' AT POINT ',I2)"
                     : "(10X,'THE STRESS CORRESPONDING TO MAXIMUM STRESS RATIO FOR CASE ',A8,' IS ',F9.0,1X,A,"
                       "' IN BRANCH ',I3,' AT POINT ',I2)",
         {NAME71(i), sv1::word_real(w[0]) * sf, B31_FAMILY::STRESS_UNIT(), w[2], w[3]});
  }
  if (OV.isec != 2) return;
  if (NMSR != 0) {
    // The early limit leaves room for the three blank lines and for both sentences, as the hot
    // stress sentence makes no page test of its own.
    if (PAR.line >= 54) PGHEAD();
    OUTF(IS_BS7159() ? "(///,10X,'THE STRESS RANGE CORRESPONDING TO THE MAXIMUM STRESS RANGE RATIO IS',T78,F9.0,1X,A,"
                       "' IN BRANCH ',I3,' AT POINT',I2)"
                     : "(///,10X,'THE STRESS RANGE CORRESPONDING TO THE MAXIMUM STRESS RANGE RATIO IS',3X,F9.0,1X,A,"
                       "' IN BRANCH ',I3,'  AT POINT',I2)",
         {MAXSECT[0].sigc * sf, B31_FAMILY::STRESS_UNIT(), MAXSECT[0].is, MAXSECT[0].ip});
  }
  if (NMHS != 0)
    OUTF(IS_BS7159() ? "(/,10X,'THE HOT STRESS CORRESPONDING TO THE MAXIMUM HOT STRESS RATIO IS',T78,F9.0,1X,A,"
                       "' IN BRANCH ',I3,' AT POINT',I2)"
                     : "(/,10X,'THE HOT STRESS CORRESPONDING TO THE MAXIMUM HOT STRESS RATIO IS',7X,F9.0,1X,A,"
                       "' IN BRANCH ',I3,'  AT POINT',I2)",
         {MAXSECT[1].sigc * sf, B31_FAMILY::STRESS_UNIT(), MAXSECT[1].is, MAXSECT[1].ip});
}

namespace {

void sif_heading() {
  OUT(BLANKS(30) + "S T R E S S   I N T E N S I F I C A T I O N   F A C T O R S   (BS806)");
  OUT(BLANKS(30) + std::string(69, '*'));
  OUT("");
  OUTF("(T48,'BENDS',T88,'BRANCH JUNCTIONS')", {});
  OUTF("(T12,'BRANCH',T23,'POSITION',T35,'LONGITUDINAL',T56,'TRANSVERSE',T114,'CASE')", {});
  OUTF("(T18,'POINT',T32,'IN-PLANE  OUT-PLANE IN-PLANE  OUT-PLANE IN-PLANE OUT-PLANE PRESS.FACT RELX.FACT "
       "REFERENCE')",
       {});
}

}  // namespace

// Goes through each piece of each branch for a factor table and hands it to PIECE with branch,
// piece number, results address and a banner function. It takes care of page breaks and headings
// itself, while PIECE prints its rows and adds them to PAR.line.
void Bs806Check::SIF_PIECE_WALK(int BANNER_INDENT, int PAGE_LIMIT, const std::function<void()>& HEADING,
                                const std::function<void(int, int, int, const std::function<void()>&)>& PIECE) {
  const int N = OV.nrhv;
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b, false);
    BRAN.iadst = RESULT_BRANCH_ADDRESS(b);
    bool header = false;
    // The banner is left to PIECE to call and prints only the first time in a branch. A branch
    // whose pieces have no factors to show therefore gets no banner at all.
    const std::function<void()> banner = [&] {
      if (header) return;
      header = true;
      OUT("");
      OUT(BRANCH_BANNER(BANNER_INDENT));
      PAR.line += 2;
    };
    for (int p = 1; p <= BRAN.numpp; ++p) {
      EL.inp = p;
      AD.nolst = (p - 1) * AD.st.lengpp + AD.noold;
      READEL();
      READ_RESULT_PIECE(p);
      if (N + PAR.line + 2 > PAGE_LIMIT) {
        PGHEAD();
        HEADING();
        PAR.line += 7;
      }
      PIECE(b, p, AD.nolst, banner);
    }
  }
}

// Prints the factors piece by piece: straights and reducers with a group of lines for each end,
// bends and mitres with one line. Other kinds of piece print nothing.
void Bs806Check::SIFOUT(const std::vector<int>& OCCUSE) {
  const int N = OV.nrhv;
  PGHEAD();
  sif_heading();
  PAR.line += 5;
  SIF_PIECE_WALK(15, 59, sif_heading, [&](int b, int p, int base, const std::function<void()>& branch_header) {
    if (PIECE_KIND() == PieceKind::Straight || PIECE_KIND() == PieceKind::Reducer) {
      for (int k = 1; k <= 2; ++k) {
        const int ai = base + sv1::bs806_sif_group(AD.sec, k == 2);
        const i32 ipop = geti(ai);
        std::array<float, 3> f{};
        GETVA(ai + sv1::kBs806SifFactorsWord, f.data(), 3, kSv1File);
        std::vector<float> q(static_cast<std::size_t>(N));
        if (N > 0) GETVA(ai + sv1::kBs806SifCasesWord, q.data(), N, kSv1File);
        F_MAIN = 1;
        // TOPOL can only matter at the first end of the branch's first piece and at the last end
        // of its last piece. F_MAIN is set back to 1 before it so that inner ends do not inherit
        // the state of an earlier one.
        if ((k == 1 && p == 1) || (k == 2 && p == BRAN.numpp)) TOPOL(k, true);
        // An end is passed over when its stored position is not one TP_POP accepts and TOPOL has
        // left F_MAIN at 1.
        if (!TALV_TYPES::TP_POP(ipop) && F_MAIN == 1) continue;
        branch_header();
        const bool blank = !TALV_TYPES::TP_POP(ipop) && EL.k[static_cast<std::size_t>(k - 1)] == 9;
        const std::string pos = blank ? BLANKS(8) : TALV_TYPES::POS(ipop).str();
        bool first = true;
        for (int i = 1; i <= N; ++i) {
          if (!listed(i, OCCUSE)) continue;
          // Cases of kind 1 are shown with in-plane and out-plane factors of 1 whatever the file
          // holds; the other cases show the stored ones.
          const float si = KASC(i) == 1 ? 1.0f : f[0], so = KASC(i) == 1 ? 1.0f : f[1];
          if (first)
            OUTF("(/,T12,I4,4X,I2,T25,A,T68,4F10.3,T112,A8)",
                 {b, k == 1 ? EL.ipp - 1 : EL.ipp, pos, si, so, f[2], q[static_cast<std::size_t>(i - 1)], NAME71(i)});
          else
            OUTF("(T68,4F10.3,T112,A8)", {si, so, f[2], q[static_cast<std::size_t>(i - 1)], NAME71(i)});
          // The first format opens with a blank line, so it counts for two.
          PAR.line += first ? 2 : 1;
          first = false;
        }
      }
    } else if (IS_BEND()) {
      const int ai = base + sv1::bs806_sif_group(AD.sec, false);
      std::array<float, 4> f{};
      GETVA(ai + sv1::kBs806SifFactorsWord, f.data(), 4, kSv1File);
      branch_header();
      OUTF("(/,T12,I4,4X,I2,T25,A5,1X,4(F8.3,2X))", {b, EL.ipp, PIECE_KIND() == PieceKind::Bend ? "BEND " : "MITRE", f[0], f[1], f[2], f[3]});
      PAR.line += 2;
    }
  });
}

// Prints a blank line and the text, two lines in all. Both OUTWRN methods set PAR.line to 60
// beforehand, so the first warning opens a page and a run without warnings prints none.
void Bs806Check::LIST_WARNING_LINE(const std::string& text) {
  if (PAR.line > 56) PGHEAD();
  OUT("");
  OUT(BLANKS(10) + std::string(rt::rtrim(text)));
  PAR.line += 2;
}

namespace {
// One record of the warnings file: the kind in columns 1-2 (blank: 0) and up to 120 characters
// of text; false when the kind is not a number.
bool split_warning(const std::string& line, int& kind, std::string& text) {
  // Blanks in the two columns are skipped, so " 2" and "2 " both give 2 and " 2ERROR" gives kind 2
  // with the text ERROR. A line of two characters or fewer has empty text.
  std::string k = line.substr(0, std::min<std::size_t>(2, line.size()));
  kind = 0;
  for (char c : k) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return false;
    kind = kind * 10 + (c - '0');
  }
  text = line.size() > 2 ? line.substr(2, 120) : std::string();
  return true;
}
}  // namespace

// Lists the warnings of the current level only, starting from level 1. A record of a higher kind
// raises the level and is not printed itself, which is why CALCO writes a bare " 2" before its own
// messages. Records below the level are passed over, and a kind that is not a number ends the
// listing.
void Bs806Check::OUTWRN() {
  int level = 1;
  PAR.line = 60;
  rt::rewind(kUnitTm1);
  std::string line, text;
  int kind = 0;
  while (rt::read_line(kUnitTm1, line)) {
    if (!split_warning(line, kind, text)) break;
    if (kind == level) LIST_WARNING_LINE(text);
    else if (kind > level) level = kind;
  }
}

// Chooses by kind instead of by level. Kind 0 and kinds above 9 print each time, kind 1 unless its
// text repeats the record just before it, and kinds 2 to 9 once each.
void Bs7159Check::OUTWRN() {
  PAR.line = 60;
  rt::rewind(kUnitTm1);
  std::array<bool, 10> printed{};
  std::string line, text, previous = "*";
  int kind = 0;
  while (rt::read_line(kUnitTm1, line)) {
    if (!split_warning(line, kind, text)) break;
    const std::string before = previous;
    // The text is remembered whether or not it gets printed, so kind 1 is compared with its
    // neighbour in the file, not with the last line listed. The starting "*" stands for no record
    // yet.
    previous = text;
    bool print = false;
    if (kind == 0) print = true;
    else if (kind == 1) print = rt::rtrim(text) != rt::rtrim(before);
    else print = kind > 9 || !printed[static_cast<std::size_t>(kind)];
    // A blank text is dropped before its kind is marked as printed, so a bare marker record does
    // not use up the single line of its kind.
    if (rt::rtrim(text).empty()) print = false;
    if (!print) continue;
    LIST_WARNING_LINE(text);
    if (kind >= 2 && kind <= 9) printed[static_cast<std::size_t>(kind)] = true;
  }
}

}  // namespace BS806
