// The framework's part of the code-check listing (.TL3): title page, results pass over the
// results section, and the stress intensification table pass.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codecheck/frame.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace STRESS_PROCS {

using namespace STRESS_DATA;

namespace {

bool listing_open() { return rt::unit_is_open(kUnitTl3); }

constexpr std::size_t kBlock = rt::kSequentialBuffer;  // the listing unit's buffer

// Lines gathered for the listing: each appended with its newline in one copy, into room that
// grows by doubling and is not cleared first.
class LineBlock {
 public:
  void append_line(std::string_view line) {
    const std::size_t need = n_ + line.size() + 1;
    if (need > cap_) grow(need);
    std::memcpy(b_.get() + n_, line.data(), line.size());
    b_[n_ + line.size()] = '\n';
    n_ = need;
  }
  // Room for n more characters and a newline at the end; a line written there up to `end` is
  // then taken with its newline.
  char* room(std::size_t n) {
    if (n_ + n + 1 > cap_) grow(n_ + n + 1);
    return b_.get() + n_;
  }
  void take_line(const char* end) {
    const auto k = static_cast<std::size_t>(end - (b_.get() + n_));
    b_[n_ + k] = '\n';
    n_ += k + 1;
  }
  std::string_view view() const { return {b_.get(), n_}; }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  void clear() { n_ = 0; }

 private:
  void grow(std::size_t need) {
    std::size_t cap = std::max<std::size_t>(cap_ * 2, kBlock + 4096);
    while (cap < need) cap *= 2;
    std::unique_ptr<char[]> b(new char[cap]);
    if (n_ != 0) std::memcpy(b.get(), b_.get(), n_);
    b_ = std::move(b);
    cap_ = cap;
  }
  std::unique_ptr<char[]> b_;
  std::size_t n_ = 0, cap_ = 0;
};

// The results listed during the element loop: written from `mark` on, with the page and line
// counts of that moment kept for a cut back.
struct DuringCheck {
  bool active = false;   // results listed since `mark`; the listing may still be cut back
  bool in_pass = false;  // inside the results listing's own calls, whose lines go to `text`
  std::int64_t mark = 0;
  int line = 0, npage = 0;
  int branch = 0;        // the branch being listed, as the results pass numbers it
  LineBlock text;        // lines not yet written to the listing
  std::size_t flush_at = kBlock;  // `text` is written once it holds this much
};
DuringCheck g_dc;

// The block is written once it reaches the listing's next multiple of kBlock at least half a block
// on: the unit then copies only what lies past that multiple (a piece end's lines at most).
void set_flush_at() {
  const std::size_t room = rt::text_room(kUnitTl3);
  g_dc.flush_at = room >= kBlock / 2 ? room : room + kBlock;
}

void flush_text() {
  if (g_dc.text.empty()) return;
  rt::write_text(kUnitTl3, g_dc.text.view());
  g_dc.text.clear();
  set_flush_at();
}

// Runs BODY as part of the results listing (and leaves it also when BODY throws, so that the
// fault's own message is no part of it).
template <class F>
void in_pass(F&& body) {
  struct Leave {
    ~Leave() { g_dc.in_pass = false; }
  } leave;
  g_dc.in_pass = true;
  body();
  g_dc.in_pass = false;
  if (g_dc.text.size() >= g_dc.flush_at) flush_text();
}

// The branch header of the results listing, on a new page when the combinations would not fit.
void results_branch_head(CodeHooks& h) {
  if (OV.ncomb + PAR.line > 56) h.TITLES(2);
  OUT("");
  OUT(BRANCH_BANNER(15));
  PAR.line += 2;
}

// The associated-file lines of the page header, the same on every page of a run: made again only
// when what they show changes.
const std::string& file_lines() {
  struct Made {
    std::string job;
    std::int32_t ierri = -1, ierrb = -1;
    std::array<std::int32_t, 10> dates{};
    std::string text;
  };
  static Made made;
  const std::string_view job = TLLIB::JOBNAM.view().substr(0, static_cast<std::size_t>(std::max(TLLIB::NL, 0)));
  std::array<std::int32_t, 10> dates{};
  std::size_t k = 0;
  for (const rt::Array<std::int32_t>* a : {&TLLIB::DATEI, &TLLIB::TIMEI, &TLLIB::DATEB, &TLLIB::TIMEB})
    for (std::int32_t v : *a)
      if (k < dates.size()) dates[k++] = v;
  if (made.text.empty() || made.job != job || made.ierri != TLLIB::IERRI || made.ierrb != TLLIB::IERRB ||
      made.dates != dates) {
    made.job = std::string(job);
    made.ierri = TLLIB::IERRI;
    made.ierrb = TLLIB::IERRB;
    made.dates = dates;
    made.text = TLLIB::FILE_LINE(made.job + ".INP", TLLIB::IERRI, TLLIB::DATEI, TLLIB::TIMEI) + "\n" +
                TLLIB::FILE_LINE(made.job + ".BIN", TLLIB::IERRB, TLLIB::DATEB, TLLIB::TIMEB) + "\n";
  }
  return made.text;
}

}  // namespace

void OUT(std::string_view line) {
  if (g_dc.in_pass && g_dc.active) {
    g_dc.text.append_line(line);
    return;
  }
  if (!listing_open()) return;
  if (g_dc.active) CANCEL_LISTING_DURING_CHECK();
  rt::write_line(kUnitTl3, line);
}

char* LINE_ROOM(std::size_t N) { return g_dc.in_pass && g_dc.active ? g_dc.text.room(N) : nullptr; }

void LINE_BUILT(const char* END) { g_dc.text.take_line(END); }

void OUTF(std::string_view fmt, std::initializer_list<rt::Item> items) {
  if (g_dc.active) {
    for (const std::string& l : rt::cached_format(fmt)(items)) OUT(l);
    return;
  }
  if (listing_open()) rt::write_format(kUnitTl3, fmt, items);
}

void BEGIN_LISTING_DURING_CHECK(CodeHooks& h) {
  g_dc = DuringCheck{};
  if (!h.LISTS_DURING_CHECK() || OV.imin != 0 || !listing_open()) return;
  g_dc.active = true;
  g_dc.mark = rt::position(kUnitTl3);
  set_flush_at();
  g_dc.line = PAR.line;
  g_dc.npage = PAR.npage;
  in_pass([&] { h.TITLES(2); });
}

void LIST_BRANCH_DURING_CHECK(CodeHooks& h, int IS) {
  if (!g_dc.active) return;
  g_dc.branch = IS;
  in_pass([&] { results_branch_head(h); });
}

void LIST_PIECE_END_DURING_CHECK(CodeHooks& h, int IT, i32 IPOP) {
  if (!g_dc.active) return;
  // PROUT sees what the results pass gives it: the branch as that pass numbers it, the piece's
  // point, type and position code as stored, the records as stored (it leaves MREC and SREC as
  // they are and may convert SRNG in place: that is put back after, with the piece's own branch
  // and position code).
  const i32 is = EL.is, ipop = EL.ipop;
  const std::array<RANGE_T, 4> srng = B31_DATA::SRNG;
  const i32 nolst = AD.nolst;
  EL.is = g_dc.branch;
  EL.ipop = IPOP;
  AD.nolst = AD.sec.piece(BRAN.iadst, EL.inp);
  in_pass([&] { h.PROUT(IT); });
  EL.is = is;
  EL.ipop = ipop;
  B31_DATA::SRNG = srng;
  AD.nolst = nolst;
}

void CANCEL_LISTING_DURING_CHECK() {
  if (!g_dc.active) return;
  g_dc.active = false;
  g_dc.in_pass = false;
  g_dc.text.clear();
  PAR.line = g_dc.line;
  PAR.npage = g_dc.npage;
  try {
    rt::cut_at(kUnitTl3, g_dc.mark);
  } catch (const rt::IoError&) {
    // The file could not be shortened: the results listed so far stay in it.
  }
}

void NEW_PAGE(CodeHooks& h, int IGOTO) { h.TITLES(IGOTO); }

void CODE_TITLE(int INDENT_PLAIN, int INDENT_ADD, std::string_view SPACED_TITLE, int STARS_PLAIN, int STARS_ADD) {
  rt::FixedText<16> m;
  rt::FixedText<12> a;
  PROG_INFO::GET_MODNAME(m, a);
  const std::string text(SPACED_TITLE);
  if (a.blank()) {
    OUT(BLANKS(INDENT_PLAIN) + text + "( " + TEXT_FIELD(m.view(), 16) + ")");
    OUT(BLANKS(INDENT_PLAIN) + std::string(static_cast<std::size_t>(STARS_PLAIN), '*'));
  } else {
    OUT(BLANKS(INDENT_ADD) + text + "( " + TEXT_FIELD(m.view(), 16) + "INCL. ADDENDA UPTO " + TEXT_FIELD(a.view(), 12) +
        ")");
    OUT(BLANKS(INDENT_ADD) + std::string(static_cast<std::size_t>(STARS_ADD), '*'));
  }
}

std::string BRANCH_BANNER(int INDENT) {
  // The joints' labels are eight characters: the A8 fields of the banner.
  static_assert(std::is_same_v<decltype(BRAN.jnt1), rt::FixedText<8>> &&
                std::is_same_v<decltype(BRAN.jnt2), rt::FixedText<8>>);
  const std::size_t n = static_cast<std::size_t>(std::max(INDENT, 0));
  std::string l;
  l.reserve(n + 25);
  l.append(n, ' ');
  l += "*** ";
  l += BRAN.jnt1.view();
  l += ' ';
  l += BRAN.jnt2.view();
  l += " ***";
  return l;
}

void LIST_BRANCH_ALLOWABLES(CodeHooks& h, int IT, const std::function<std::vector<std::string>(int)>& LINES) {
  if (EL.inp != 1 || IT != 1) return;
  std::vector<std::string> lines;
  for (int k = 1; k <= NSTRESS; ++k)
    for (std::string& l : LINES(k)) lines.push_back(std::move(l));
  if (lines.empty()) return;
  const int n = static_cast<int>(lines.size());
  if (PAR.line + n + 1 > 59) {
    h.TITLES(2);
    OUT("");
    OUT(BRANCH_BANNER(15));
    PAR.line += 2;
  }
  OUT("");
  for (const std::string& l : lines) OUT(l);
  PAR.line += n + 1;
}

const char* STAR(float RATIO) { return RATIO >= 1.0f ? "*" : " "; }
const char* STAR2(float RATIO) { return RATIO >= 1.0f ? "**" : "  "; }

void CLEAR_NOTES() { NOTES = NOTE_FLAGS_T{}; }

void STD_TITLES(int ITITLE) {
  if (listing_open()) {
    // The page header as TLLIB::TLPAGE writes it.
    OUT(TLLIB::PAGE_HEADER_LINE(OV.ncalc.view(), PAR.npage));
    PAR.npage += 1;
    const std::string& files = file_lines();
    const std::size_t nl = files.find('\n');
    OUT(std::string_view(files).substr(0, nl));
    OUT(std::string_view(files).substr(nl + 1, files.size() - nl - 2));
    if (ITITLE == 1) {
      flush_text();
      int line = 0;
      TLLIB::TLBNNR(kUnitTl3, std::span<const rt::FixedText<80>>(OV.comment.data(), 1), line);
      OUTF("(///,20X,'POISSON''S RATIO :',F10.3)", {OV.fmu});
    }
  }
  PAR.line = kPageLines;
}

std::vector<std::string> HEADING_TITLE_LINES(std::string_view spaced_title) {
  rt::FixedText<16> mod;
  rt::FixedText<12> add;
  PROG_INFO::GET_MODNAME(mod, add);
  std::string t(spaced_title);
  t += "( " + mod.str();
  if (add.blank()) t += ")";
  else t += "INCL. ADDENDA UPTO " + add.str() + ")";
  return {"", std::string(10, ' ') + t, std::string(10, ' ') + std::string(t.size(), '*')};
}

void HEADING_TITLE(std::string_view spaced_title) {
  for (const std::string& l : HEADING_TITLE_LINES(spaced_title)) OUT(l);
}

void STD_OUTRES(CodeHooks& h) {
  const bool listed = g_dc.active;
  if (listed) {
    flush_text();
    g_dc.active = false;
  } else {
    h.TITLES(2);
    for (int b = 1; b <= OV.nbran; ++b) {
      EL = PIPE_ELEMENT_T{};
      EL.is = b;
      READBR(b, false);
      BRAN.iadst = RESULT_BRANCH_ADDRESS(b);
      results_branch_head(h);
      for (int p = 1; p <= BRAN.numpp; ++p) {
        READ_RESULT_PIECE(p);
        STD_RETR(1);
        if (PAR.range) RETRNG(1);
        h.PROUT(1);
        if (!talv::is_bend(PIECE_KIND())) {
          STD_RETR(2);
          if (PAR.range) RETRNG(2);
          h.PROUT(2);
        }
      }
    }
  }
  h.MYSOUT();
}

namespace {

// What STD_CALC noted of every piece in order: 1 when the SIF table lists it; complete once its
// loop has gone through every branch.
std::vector<std::uint8_t> g_sif_notes;
bool g_sif_notes_complete = false;

// A straight-type end of the current piece that meets a tee of its branch: listed whatever its
// marker, as a plain end there takes the default tee type.
bool at_tee(int iend) {
  return iend == 1 ? EL.inp == 1 && BRAN.itno[0] != 0 : EL.inp == BRAN.numpp && BRAN.itno[1] != 0;
}

bool sif_listed() {
  const talv::PieceKind k = PIECE_KIND();
  const bool component = EL.k[0] != 1 || EL.k[1] != 1 || at_tee(1) || at_tee(2);
  return ((k == talv::PieceKind::Straight || k == talv::PieceKind::Reducer) && component) || talv::is_bend(k);
}

}  // namespace

void SIF_TABLE_NOTES(bool complete) {
  if (!complete) g_sif_notes.clear();
  g_sif_notes_complete = complete;
}
void SIF_TABLE_NOTE() { g_sif_notes.push_back(sif_listed() ? 1 : 0); }

void STD_SIFOUT(CodeHooks& h) {
  PAR.line = 999;
  const talv::CodeType ct = CODE_TYPE();
  // A piece's head is read when the table lists it; the piece before it too, whose sizes its
  // own reading takes (EL.prev). Without a note for every piece, every head is read.
  std::size_t piece = 0;  // index of the branch's first piece in g_sif_notes
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b, false);
    bool newbrp = true;
    if (PAR.line > 54) h.TITLES(ct == talv::CodeType::BS3351 ? 5 : ct == talv::CodeType::B31_3 ? 7 : 4);
    const std::size_t numpp = static_cast<std::size_t>(std::max(BRAN.numpp, 0));
    const bool noted = g_sif_notes_complete && piece + numpp <= g_sif_notes.size();
    int read = 0;  // the last piece of the branch read
    for (int p = 1; p <= BRAN.numpp; ++p) {
      if (noted) {
        if (g_sif_notes[piece + static_cast<std::size_t>(p - 1)] == 0) continue;
        if (p > 1 && read != p - 1) {
          EL.inp = p - 1;
          AD.nolst = AD.st.element(BRAN.iofbr, p - 1);
          STD_READEL();
        }
      }
      read = p;
      EL.inp = p;
      AD.nolst = AD.st.element(BRAN.iofbr, p);
      STD_READEL();
      if (PIECE_KIND() == talv::PieceKind::Straight || PIECE_KIND() == talv::PieceKind::Reducer) {
        for (int iend = 1; iend <= 2; ++iend) {
          if (EL.k[static_cast<std::size_t>(iend - 1)] == 1 && !at_tee(iend)) continue;
          SAVE_MODULUS_ETC();
          B31_DATA::MAIN = 1;
          B31_DATA::B31_END = iend;
          CLEAR_NOTES();
          // What the tee search does to the end's marker is told under the end's line.
          const int mark = EL.k[static_cast<std::size_t>(iend - 1)];
          if ((iend == 1 && p == 1) || (iend == 2 && p == BRAN.numpp)) {
            Vec3 a1 = EL.a, a2 = EL.at;
            TOPOL(iend, B31_DATA::MAIN, TEE, a1, a2, false);
          }
          h.SIFPP(iend);
          // The moduli the stresses divide by: the code's own, as the element loop sets them;
          // then the notes of the connection.
          h.MODIFY_GEOM(iend);
          EFFECTIVE_MODULUS_NOTES(EL.k[static_cast<std::size_t>(iend - 1)]);
          h.PRTSIF(iend, newbrp);
          TOPOL_MESSAGE(iend, mark);
          RESTORE_MODULUS_ETC();
        }
      } else if (talv::is_bend(PIECE_KIND())) {
        B31_DATA::B31_END = 1;
        B31_DATA::MAIN = 1;
        CLEAR_NOTES();
        h.SIFPP(1);
        h.PRTSIF(1, newbrp);
      }
    }
    piece += numpp;
  }
  if (ct == talv::CodeType::B31_4 || (ct == talv::CodeType::B31_3 && DESIGN_CODES::BASEYR() == 1980)) {
    OUT("");
    OUT("     THE SIFS USED IN THE 'SUSTAINED + OCCASIONAL' STRESS CALCULATIONS ARE THE LARGER OF THE "
        "SUSTAINED AND OCCASIONAL SIFS");
  }
}

}  // namespace STRESS_PROCS
