// Input phase: the model header, load-case names, direction items, connectivity chain, branch
// order, origin and special flexibilities, and the parameter block of the results file.
#include <algorithm>
#include <concepts>
#include <cstring>
#include <filesystem>
#include <optional>

#include "fmt.hpp"
#include "glue.hpp"
#include "inpcards/calc_name.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "statics/statics.hpp"
#include "talv/tllib.hpp"

namespace statics {

using binmodel::i32;

void Statics::line(std::string_view s) {
  if (!deferred.lines.holding) return rt::write_line(kUnitListing, s);
  deferred.lines.add(s);
}

void Statics::lines(const std::vector<std::string>& ls) {
  for (const std::string& l : ls) line(l);
}

namespace {

[[gnu::noinline]] void append_line(std::vector<char>& text, std::size_t& used, std::string_view s) {
  if (text.size() - used <= s.size()) text.resize(std::max(2 * text.size(), used + s.size() + 1));
  std::memcpy(text.data() + used, s.data(), s.size());
  text[used + s.size()] = '\n';
  used += s.size() + 1;
}

}  // namespace

char* Statics::line_room() { return deferred.lines.holding ? deferred.lines.end(kLineRoom) : line_scratch; }

void Statics::line_made(const char* end) {
  auto& H = deferred.lines;
  if (!H.holding) return rt::write_line(kUnitListing, std::string_view(line_scratch, static_cast<std::size_t>(end - line_scratch)));
  H.line(static_cast<std::size_t>(end - (H.held.data() + H.len)));
}

void ListingBlock::close() { S_.deferred.lines.flush(); }

ListingBlock::~ListingBlock() {
  if (!S_.deferred.lines.holding) return;
  // A failure unwinds: the lines before it go out, and the failure is what the run reports.
  try {
    close();
  } catch (const std::exception&) {
    S_.deferred.lines.len = 0;
  }
}

void Statics::HEADER() {
  if (auto& H = deferred.lines; H.holding) {
    H.take_room_if_first();
    header_into(H.held, H.len);
    if (H.len > H.room) H.write();
    return;
  }
  glue::tlpage(kUnitListing, D.OVLA.ncalc, D.NPAGE, D.NLINE);
  D.NLINE += 1;
}

void Statics::header_into(std::vector<char>& text, std::size_t& used) {
  // TLPAGE's lines: the page header, then the associated files; LINE = 3.
  append_line(text, used, TLLIB::PAGE_HEADER_LINE(D.OVLA.ncalc.view(), D.NPAGE));
  D.NPAGE += 1;
  for (const std::string& l : TLLIB::FILE_LINES()) append_line(text, used, l);
  D.NLINE = 3 + 1;
}

namespace {

std::string num(long long v) { return std::to_string(v); }

// Checks a count of the model file against a range; `what()` names the record and the count,
// made only for the message.
template <std::invocable W>
void check_count(const ModelReader& r, const W& what, long long v, long long lo, long long hi) {
  if (v < lo || v > hi)
    r.fail(std::string(what()) + " = " + num(v) + " is outside " + num(lo) + " to " + num(hi));
}
void check_count(const ModelReader& r, const std::string& what, long long v, long long lo, long long hi) {
  check_count(r, [&what]() -> const std::string& { return what; }, v, lo, hi);
}

// Model-file records are framed by at least two bytes; a count of records or items that the
// file cannot hold is refused before anything is sized by it.
long long max_records(const ModelReader& r, long long bytes_each) {
  return static_cast<long long>(r.file_bytes()) / (bytes_each + 2);
}

void PUTPRM(Statics& S) {
  auto& O = S.D.OVLA;
  const auto& L = S.D.ADRES.lay;
  O.ndcomb = S.I.NRSCAS + S.I.NRSCOM;
  O.ncodet = sv1::kDesignCodes;
  O.iord = 0;
  sv1::MainT stored = O;
  stored.iscm = sv1::pack_iscm(O.iscm);
  glue::putva(L.iadr1[sv1::kMain], sv1::to_words(stored), kVaSv1);
  std::vector<i32> names;
  for (i32 k = 1; k <= S.D.NRHV; ++k) sv1::append_text_words(names, S.A.NAME(k));
  glue::putva(L.iadr1[sv1::kCaseNames], names, kVaSv1);
  const i32 D = O.inod, W = O.inoww;
  if (D >= 1) {
    std::vector<i32> t;
    for (const auto& tr : S.I.extra_disp) t.insert(t.end(), tr.begin(), tr.end());
    glue::putva(L.iadr1[sv1::kDirections], t, kVaSv1);
  }
  auto cosines = [&](const rt::Array<float, 2>& dc) {
    std::vector<i32> w;
    for (i32 k = 1; k <= W; ++k)
      for (int i = 1; i <= 3; ++i) w.push_back(sv1::real_word(dc(i, k)));
    return w;
  };
  if (W >= 1 && 3 - O.isw == 1) glue::putva(L.iadr1[sv1::kDirections] + 3 * D, cosines(S.A.DCWT), kVaSv1);
  if (W >= 1 && O.iswin == 2) glue::putva(L.iadr1[sv1::kDirections] + 3 * D + 3 * W, cosines(S.A.DCWIN), kVaSv1);
}

// Heading of a direction set (7 lines).
void direction_heading(Statics& S, int k) {
  const std::string title = k == 1 ? "W E I G H T   D I R E C T I O N S" : "2 U D L   D I R E C T I O N S";
  std::string l;
  S.line("");
  fmt::at(l, 49, title);
  S.line(l);
  l.clear();
  fmt::at(l, 49, std::string(title.size(), '*'));
  S.line(l);
  S.line("");
  l.clear();
  fmt::at(l, 43, "CASE     GLOBAL");
  fmt::at(l, 75, "DIRECTION COSINES");
  S.line(l);
  l.clear();
  fmt::at(l, 43, "REFERENCE   DIR.");
  fmt::at(l, 68, "X");
  fmt::at(l, 78, "Y");
  fmt::at(l, 88, "Z");
  S.line(l);
  S.line("");
  S.D.NLINE += 7;
}

// Lists and resolves the weight (k = 1) and second-load (k = 2) direction sets.
void directions(Statics& S, const std::vector<binmodel::DirectionItem>& items) {
  S.D.NLINE = 60;
  for (i32 k = S.I.I1; k <= S.I.I2; ++k) {
    if (S.D.NLINE >= 52) S.HEADER();
    direction_heading(S, k);
    rt::Array<float, 2>& dc = k == 1 ? S.A.DCWT : S.A.DCWIN;
    for (std::size_t n = 0; n < items.size(); ++n) {
      const i32 item = static_cast<i32>(n) + 1;
      const auto& it = items[n];
      const UnitName& dir = k == 1 ? it.wdir : it.sdir;
      if (S.D.NLINE >= 56) {
        S.HEADER();
        direction_heading(S, k);
      }
      std::string l;
      fmt::at(l, 43, S.A.NAME(it.lcase).view());
      if (dir.blank()) {
        std::string v = fmt::blanks(9);
        for (int i = 1; i <= 3; ++i) v += fmt::F(dc(i, item), 10, 3);
        l += v;
      } else {
        l += fmt::blanks(4) + std::string(dir.view().substr(0, 2));
        static const char* const pos[3] = {"X", "Y", "Z"};
        static const char* const neg[3] = {"-X", "-Y", "-Z"};
        bool done = false;
        for (int i = 0; i < 3 && !done; ++i)
          if (dir == pos[i]) { dc(i + 1, item) = 1.0f; done = true; }
        for (int i = 0; i < 3 && !done; ++i)
          if (dir == neg[i]) { dc(i + 1, item) = -1.0f; done = true; }
      }
      S.line("");
      S.line(l);
      S.D.NLINE += 2;
    }
  }
}

}  // namespace

void STATUS(Statics& S) {
  int ierr = 0;
  OPNFL(S, 7, ierr);
  if (ierr != 0) {
    std::string l;
    S.line("");
    fmt::at(l, 21, "*** WARNING *** THE FILE WHICH SHOULD CONTAIN DETAILS");
    S.line(l);
    l.clear();
    fmt::at(l, 37, "OF KNOWN UNFIXED ERRORS (IF ANY)");
    S.line(l);
    l.clear();
    fmt::at(l, 37, "IN TALV DOES NOT EXIST");
    S.line(l);
    S.line("");
    l.clear();
    fmt::at(l, 21, "THE ANALYSIS IS UNAFFECTED AND WILL CONTINUE AS NORMAL");
    S.line(l);
    S.line("");
    S.D.NLINE += 7;
    return;
  }
  S.line("");
  S.line("");
  S.D.NLINE = 32;
  std::string text;
  while (rt::read_line(34, text)) {
    if (text.size() > 80) text.resize(80);
    S.D.NLINE += 1;
    if (S.D.NLINE > 59) S.HEADER();
    std::string l;
    fmt::at(l, 21, rt::rtrim(text));
    S.line(std::string(rt::rtrim(l)));
  }
  CLFL(S, 7);
}

void READCN(Statics& S, i32 noend) {
  ModelReader& r = *S.bin;
  i32 ipos = sv1::kChainFirst, back = sv1::kChainFirst;
  // The item's records and words in storage kept from item to item; the names of the records
  // are made only for a message.
  binmodel::ConnectivityList list;
  std::vector<i32> w;
  for (i32 item = 1; item <= noend; ++item) {
    binmodel::ConnectivityHead head;
    auto what = [item] { return "connectivity item " + num(item); };
    r.read(head, what);
    check_count(
        r, [&] { return what() + " (" + std::string(head.name.trimmed()) + "): number of branch ends"; },
        head.icount, 0, binmodel::kMaxEndsAtLabel);
    list.count = head.icount;
    r.read(list, [&what] { return "branch ends of " + what(); });
    for (i32 e : list.ends)
      if (e == 0 || e < -S.D.NBRAN || e > S.D.NBRAN)
        r.fail(what() + " names branch end " + num(e) + " of a model with " + num(S.D.NBRAN) + " branches");
    const i32 fwd = ipos + sv1::chain_item_words(head.icount);
    w.assign({back, fwd});
    sv1::append_text_words(w, head.name);
    w.push_back(head.icount);
    w.insert(w.end(), list.ends.begin(), list.ends.end());
    glue::putva(ipos, w, kVaSv1);
    back = ipos;
    ipos = fwd;
  }
  S.D.ADRES.ipos = ipos;
  glue::putva1(1, ipos, kVaSv1);
  r.read_tag("the record after the connectivity items");
}

namespace {

// A model file made from another job's input (copied in, or left by a run of another job under
// this name) holds that job's calculation name: statics refuses it when the job's input is at hand
// and names another calculation, so that no results of one job are stored as another's.
void refuse_another_jobs_model(std::string_view model_name) {
  const std::string job(TLLIB::JOBNAM.view().substr(0, static_cast<std::size_t>(std::max(TLLIB::NL, 0))));
  const auto input = rt::find_file(job + ".INP");
  if (!input) return;
  const std::optional<std::string> name = inpcards::input_calculation_name(*input);
  if (!name || inpcards::same_calculation_name(*name, model_name)) return;
  throw StopRun(kStatusBadModel, "THE MODEL FILE " + job + ".BIN IS OF THE JOB \"" + std::string(model_name) +
                                     "\", NOT OF \"" + inpcards::stored_calculation_name(*name) + "\" OF THE INPUT " +
                                     job + ".INP: VALIDATE THE INPUT AGAIN");
}

}  // namespace

void FINP5(Statics& S) {
  ModelReader& r = *S.bin;
  auto& O = S.D.OVLA;
  auto& D = S.D;

  // 1-2: calculation name and the statics request.
  D.NPAGE = 1;
  binmodel::Header1 h1;
  r.read(h1, "header record 1");
  O.ncalc = h1.ncalc;
  refuse_another_jobs_model(h1.ncalc.trimmed());
  S.HEADER();
  binmodel::Header2 h2;
  r.read(h2, "header record 2");
  O.istat = h2.istat;
  O.isdy = h2.isdy;
  O.vertical = h2.vertical;
  if (O.istat != 2) {
    S.line(" STATICS NOT REQUESTED FOR CALC. NAME " + O.ncalc.str());
    throw StopRun(1, "");
  }

  // 3: title lines and the banner.
  binmodel::Header3 h3;
  r.read(h3, "header record 3");
  O.comment = h3.title;
  glue::tlbnnr(kUnitListing, O.comment, D.NLINE);

  // 4: counts and switches.
  binmodel::Header4 h4;
  r.read(h4, "header record 4");
  const std::string h4n = "header record 4: ";
  check_count(r, h4n + "number of load vectors", h4.nrhv, 1, binmodel::kMaxLoadCases);
  check_count(r, h4n + "number of branches", h4.nbran, 1, max_records(r, 4));
  check_count(r, h4n + "number of end labels", h4.noend, 0, max_records(r, 12));
  check_count(r, h4n + "number of anchors", h4.nanch, 0, 2LL * h4.nbran);
  check_count(r, h4n + "number of tees", h4.ntees, 0, 2LL * h4.nbran);
  check_count(r, h4n + "number of constraints", h4.nq, 0, max_records(r, 36));
  check_count(r, h4n + "number of limit stops", h4.nlims, 0, h4.nq);
  check_count(r, h4n + "number of closed loops", h4.nloop, 0, h4.nbran);
  check_count(r, h4n + "number of special flexibilities", h4.nspec, 0, max_records(r, 220));
  check_count(r, h4n + "unit system", h4.iuno, 1, 3);
  check_count(r, h4n + "self-weight switch", h4.isw, 1, 2);
  check_count(r, h4n + "second distributed load switch", h4.iswin, 1, 2);
  // The results file has one directory pair per row of the design-code table.
  check_count(r, h4n + "design-code number", h4.iscm, 1, sv1::kDesignCodes);
  if (h4.miter > binmodel::kMaxIterations)
    r.fail(h4n + "iteration limit = " + num(h4.miter) + " is above " + num(binmodel::kMaxIterations));
  O.na = h4.nanch; O.nbran = h4.nbran; O.nrhv = h4.nrhv; O.nq = h4.nq; O.nloop = h4.nloop;
  O.ntees = h4.ntees; O.noend = h4.noend; O.nspec = h4.nspec; O.nlims = h4.nlims; O.miter = h4.miter;
  O.isw = h4.isw; O.iswin = h4.iswin; O.ihang = h4.ihng; O.iscm = h4.iscm; O.fmu = h4.fmu;
  O.imin = h4.imin; O.iuno = h4.iuno; O.iord = h4.iord;
  D.NANCH = O.na; D.NBRAN = O.nbran; D.NRHV = O.nrhv; D.NQ = O.nq; D.NLIMS = O.nlims;
  D.NLOOP = O.nloop; D.IUNO = O.iuno;
  glue::set_design_code(O.iscm);
  const talv::CodeType ctype = talv::code_type(glue::codetyp());
  S.D.ADRES2.flxlcd = ctype == talv::CodeType::BS7159 || ctype == talv::CodeType::Code8010;
  STATUS(S);
  S.A.NAME.resize(D.NRHV);
  S.I.I1 = 3 - O.isw;
  S.I.I2 = O.iswin;
  S.I.IUFLAG = S.I.I2 < S.I.I1 ? 0 : 1;

  // 5-7: combination counts and dynamic counts.
  // Counts of records of this file (combinations, loadings, dynamic cases): none can exceed
  // what the file holds, and their sums stay far from overflow.
  binmodel::Header5 h5;
  r.read(h5, "header record 5");
  check_count(r, "header record 5: number of code combinations", h5.nb31lc, 0, max_records(r, 4));
  check_count(r, "header record 5: second number of code combinations", h5.nco2, 0, max_records(r, 4));
  S.I.NB31LC = h5.nb31lc;
  O.ncomb = ctype == talv::CodeType::D110 ? h5.nco2 : h5.nb31lc;
  binmodel::Header6 h6;
  r.read(h6, "header record 6");
  check_count(r, "header record 6: number of ASME III Class 1 loadings", h6.nasme3c, 0, max_records(r, 4));
  check_count(r, "header record 6: number of ASME III Class 2/3 combinations", h6.nclass2, 0, max_records(r, 4));
  S.I.NASME3C = h6.nasme3c;
  S.I.NCLASS2 = h6.nclass2;
  binmodel::Header7 h7;
  r.read(h7, "header record 7");
  check_count(r, "header record 7: first dynamic count", h7.nrscas, 0, max_records(r, 4));
  check_count(r, "header record 7: second dynamic count", h7.nrscom, 0, max_records(r, 4));
  S.I.DYN_NOSTIC = h7.dyn_nostic;
  S.I.NRSCAS = h7.nrscas;
  S.I.NRSCOM = h7.nrscom;

  // 8: load-vector names.
  binmodel::Header8 h8;
  h8.count = D.NRHV;
  r.read(h8, "header record 8 (load-vector names)");
  for (i32 k = 1; k <= D.NRHV; ++k) S.A.NAME(k) = h8.names[static_cast<std::size_t>(k - 1)];

  // 9: direction items and extra displacement vectors; the results file is opened here.
  binmodel::Header9 h9;
  r.read(h9, "header record 9");
  check_count(r, "header record 9: number of extra displacement vectors", h9.inodd, 0, max_records(r, 12));
  check_count(r, "header record 9: number of direction items", h9.inoww, 0, max_records(r, 36));
  O.inod = h9.inodd;
  O.inoww = h9.inoww;
  S.A.DCWT.resize(3, O.inoww);
  S.A.DCWIN.resize(3, O.inoww);
  D.NORDMAX = 6 * D.NANCH + 6 * D.NLOOP + D.NQ - 6;
  D.NBWIDMAX = D.NORDMAX;
  D.NPATHMAX = D.NANCH + D.NQ + D.NLOOP - 1;
  D.NBRANWDS = D.NBRAN / 31 + 1;
  glue::iniva(kCacheWords);
  // A results file of an earlier run would keep its records beyond the new end.
  rt::delete_file(glue::job_name() + ".SV1");
  for (int ch = 1; ch <= 4; ++ch) {
    int ierr = 0;
    OPNFL(S, ch, ierr);
  }
  if (!S.sv1_open) throw StopRun(kStatusBadModel, "THE RESULTS FILE " + glue::job_name() + ".SV1 CANNOT BE CREATED");

  // 10-11.
  if (O.inod > 0) {
    binmodel::Header10 h10;
    h10.count = O.inod;
    r.read(h10, "header record 10 (extra displacement vectors)");
    S.I.extra_disp = h10.triples;
  }
  std::vector<binmodel::DirectionItem> items;
  if (O.inoww > 0) {
    binmodel::Header11 h11;
    h11.count = O.inoww;
    r.read(h11, "header record 11 (direction items)");
    items = h11.items;
    for (i32 k = 1; k <= O.inoww; ++k) {
      const auto& it = items[static_cast<std::size_t>(k - 1)];
      check_count(r, "header record 11: load vector of direction item " + num(k), it.lcase, 1, D.NRHV);
      for (int i = 1; i <= 3; ++i) {
        S.A.DCWT(i, k) = it.wcos[static_cast<std::size_t>(i - 1)];
        S.A.DCWIN(i, k) = it.scos[static_cast<std::size_t>(i - 1)];
      }
    }
  }
  if (S.I.IUFLAG == 1) directions(S, items);

  // 12-13: chain, directory, parameter block.
  READCN(S, O.noend);
  sv1::Counts c = O.counts();
  c.C = sv1::kDesignCodes;
  try {
    D.ADRES.lay = sv1::compute_layout(D.ADRES.ipos, c);
  } catch (const sv1::LayoutError& e) {
    r.fail(e.what());
  }
  D.ADRES.ofs = D.ADRES.ofsold = D.ADRES.ofslst = D.ADRES.lay.first_branch;
  if (glue::isasme()) O.ncomb = S.I.NASME3C + S.I.NCLASS2;
  PUTPRM(S);

  // 14: one plus Poisson's ratio from here on.
  O.fmu += 1.0f;

  // 15: branch index list.
  std::vector<i32> order;
  for (i32 p = 1; p <= D.NBRAN; ++p) {
    binmodel::BranchIndex bi;
    r.read(bi, [p] { return "branch index record " + num(p); });
    if (bi.branch == 0 || bi.branch < -D.NBRAN || bi.branch > D.NBRAN)
      r.fail("branch index record " + num(p) + " names branch " + num(bi.branch) + " of a model with " +
             num(D.NBRAN) + " branches");
    order.push_back(bi.branch);
  }
  glue::putva(D.ADRES.lay.iadr1[sv1::kBranchList], order, kVaSv1);

  // 16-17.
  binmodel::Origin origin;
  r.read(origin, "the origin record");
  S.I.ORIGIN.orset = origin.orset;
  r.skip("the record after the origin");

  // 18: special flexibilities into the .SV3.
  S.I.nspec_read = 0;
  D.ADRES3.ipva3 = 1;
  if (r.read_tag("the record after the origin") == "2") {
    binmodel::SpecialUnits su;
    r.read(su, "the units record of the special flexibilities");
    S.I.SPUNIT.lunit = su.lunit;
    S.I.SPUNIT.funit = su.funit;
    for (;;) {
      binmodel::SpecialRecord sp;
      r.read(sp, "special flexibility record " + num(S.I.nspec_read + 1));
      if (sp.tag == "#") {
        r.read_tag("the record after the special flexibilities");
        break;
      }
      S.I.nspec_read += 1;
      SPECIAL_ETC_TYPE etc{sp.nbran, sp.nrow, sp.iswich, sp.dc};
      glue::putva(D.ADRES3.ipva3, sv1::to_words(etc), kVaSv3);
      D.ADRES3.ipva3 += 12;
      // 6 x 6 in column order, upper triangle as read.
      rt::Array<double, 2> d(6, 6);
      std::size_t n = 0;
      for (int i = 1; i <= 6; ++i)
        for (int j = i; j <= 6; ++j) d(i, j) = sp.flex[n++];
      std::vector<i32> w(72);
      std::memcpy(w.data(), d.data(), 72 * 4);
      glue::putva(D.ADRES3.ipva3, w, kVaSv3);
      D.ADRES3.ipva3 += 72;
    }
  }
  D.IND = r.ind;
}

void OVL1(Statics& S) {
  int ierr = 0;
  OPNFL(S, 5, ierr);
  OPNFL(S, 6, ierr);
  std::string bin = glue::job_name() + ".BIN";
  std::uintmax_t bytes = 0;
  if (rt::unit_is_open(kUnitBin)) {
    bin = rt::unit_name(kUnitBin);
    std::error_code ec;
    bytes = std::filesystem::file_size(bin, ec);
    if (ec) bytes = 0;
  }
  S.bin_source = std::make_unique<UnitRecords>(kUnitBin);
  S.bin = std::make_unique<ModelReader>(*S.bin_source, bin, bytes);
  if (!rt::unit_is_open(kUnitBin)) S.bin->fail("the file cannot be opened");

  auto& I = S.I;
  I.NPFORCE = I.NANCHDIS = I.IRR_COUNT = I.IWW_COUNT = I.TOTNUMPP = I.LS = 0;
  S.D.NITT = S.D.NITTS = S.D.KOUNT7 = S.D.IGO = 0;
  S.D.OVLA.isec = 0;
  S.D.EL.h.is = 0;
  S.D.NPAGE = 2;
  S.D.DBL.clear();

  FINP5(S);

  // Job default units.
  static const char* const kDefLen[3][12] = {
      {"FT", "FT", "IN", "IN", "FT", "FT", "IN", "10", "IN", "IN", "IN", "IN"},
      {"M", "M", "MM", "MM", "M", "M", "MM", "M", "MM", "MM", "MM", "MM"},
      {"M", "M", "MM", "MM", "M", "M", "MM", "M", "MM", "MM", "MM", "MM"}};
  static const char* const kDefForce[3] = {"LB", "N", "KG"};
  const int u = S.D.IUNO - 1;
  for (int i = 0; i < 12; ++i) I.IDUL[static_cast<std::size_t>(i)] = kDefLen[u][i];
  for (int i = 0; i < 5; ++i) I.IDUF[static_cast<std::size_t>(i)] = kDefForce[u];
  auto& CON = I.CON;
  UnitName t;
  for (int i = 0; i < 6; ++i) GUNIT(S, I.IDUL[static_cast<std::size_t>(i)], CON[static_cast<std::size_t>(i)], t, 1);
  GUNIT(S, I.IDUF[0], CON[6], t, 2);
  GUNIT(S, I.IDUF[1], CON[7], t, 2);
  CON[8] = CON[6] / CON[4];
  CON[9] = CON[7] / CON[5];
  for (int i = 6; i < 12; ++i) GUNIT(S, I.IDUL[static_cast<std::size_t>(i)], CON[static_cast<std::size_t>(i + 4)], t, 1);
  // The force factors of pressure, modulus and allowable stress too: a first branch whose load
  // units record is blank (the hanger selection's dummy start branch) reads its load-case values
  // in the job's default units, not with a factor of 0.
  for (int i = 2; i < 5; ++i) GUNIT(S, I.IDUF[static_cast<std::size_t>(i)], CON[static_cast<std::size_t>(i + 14)], t, 2);

  // Per-load-vector arrays of the branch being read.
  const i32 N = S.D.NRHV;
  for (auto* a : {&S.A.ASTRS, &S.A.PRESS, &S.A.YM, &S.A.REL, &S.A.RATIO, &S.A.DESSTR, &S.A.ALLOW2,
                  &S.A.ALLOW3, &S.A.SHRMOD})
    a->resize(N);
  S.A.SWF.resize(2, N);
  S.A.CP.resize(3, N);

  READBR(S);
  BRFLAG(S, I.LS, I.TOTNUMPP);
  S.A.NIP.resize(S.D.NBRAN);
  S.A.NEP.resize(S.D.NBRAN);
  TABLE(S);
  i32 notp = 0;
  CNCT(S, notp);
  S.deferred.heads_copied();
}

}  // namespace statics
