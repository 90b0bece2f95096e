// The binary model file (.BIN): one description per record, used both to read and to write it.
//
// Every record type below lists its items once, in file order, in `fields(F&)`. A FieldWriter
// passed to it appends the items to a record, a FieldReader reads them back; reader and writer
// therefore cannot disagree about a record's layout. Records travel through RecordSink /
// RecordSource, which carry whole record payloads (the length framing belongs to the unit layer).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "rt/binio.hpp"
#include "rt/fixed_text.hpp"
#include "statics/fields.hpp"
#include "talv/kinds.hpp"

namespace binmodel {

using Tag = rt::FixedText<4>;
using Label = rt::FixedText<8>;      // a point label or a load-case name
using UnitName = rt::FixedText<4>;
using Text16 = rt::FixedText<16>;
using Text80 = rt::FixedText<80>;
using i32 = std::int32_t;
using fields::FieldReader;
using fields::FieldWriter;
using fields::decode;
using fields::encode;
using fields::kMaxMagnitude;

// Capacities of the readers; a file that exceeds them is refused.
inline constexpr int kMaxEndsAtLabel = 64;   // branch ends meeting at one label
inline constexpr int kMaxPiecesKept = 20;    // pipe pieces a branch keeps (more are read and dropped)
inline constexpr int kMaxLoadCases = 496;    // load vectors (16 release words of 31 bits)
inline constexpr std::size_t kPieceRecordBytes = 88;
inline constexpr int kMaxPieceCode = 37;     // piece codes 1 to 37
// Iteration limit `miter` of the non-linear constraint iteration: its pass counter marks the
// first pass of a load case with 100 (and the end of all with 999), so it cannot count to 100.
inline constexpr int kMaxIterations = 99;

// ---------------------------------------------------------------------------------------------
// Header records 1 to 11.

struct Header1 {
  Tag tag{"H1"};
  Text16 ncalc;
  template <class F> void fields(F& f) { f(tag); f(ncalc); }
};

// The vertical-axis word of header record 2, which statics carries unchanged into word 130 of
// the results file, where the results program and the hanger programs read it: 0 X, 1 Y, 2 Z.
using VerticalAxis = talv::VerticalAxis;

struct Header2 {
  Tag tag{"H2"};
  i32 istat = 2, isdy = 1, vertical = talv::file_word(VerticalAxis::Y);
  template <class F> void fields(F& f) { f(tag); f(istat); f(isdy); f(vertical); }
};

struct Header3 {
  Tag tag{"H3"};
  std::array<Text80, 5> title;
  template <class F> void fields(F& f) { f(tag); f(title); }
};

struct Header4 {
  Tag tag{"H4"};
  i32 nanch = 0, nbran = 0, nrhv = 0, nload = 0, nq = 0, nloop = 0, ntees = 0, noend = 0, nspec = 0,
      nlims = 0, miter = 0, isw = 1, iswin = 1, ihng = 0, iscm = 1;
  float fmu = 0.3f;
  i32 imin = 0, iuno = 2, iord = 0;
  template <class F> void fields(F& f) {
    f(tag); f(nanch); f(nbran); f(nrhv); f(nload); f(nq); f(nloop); f(ntees); f(noend); f(nspec);
    f(nlims); f(miter); f(isw); f(iswin); f(ihng); f(iscm); f(fmu); f(imin); f(iuno); f(iord);
  }
};

struct Header5 {
  Tag tag{"H5"};
  i32 nb31lc = 0, nco2 = 0;
  template <class F> void fields(F& f) { f(tag); f(nb31lc); f(nco2); }
};

struct Header6 {
  Tag tag{"H6"};
  i32 nasme3c = 0, nclass2 = 0;
  template <class F> void fields(F& f) { f(tag); f(nasme3c); f(nclass2); }
};

struct Header7 {
  Tag tag{"H7"};
  i32 nmas = 0, ibac = 0, nfreq = 0, mrs = 0, ith = 0, dyn_nostic = 0, iestms = 0, nrscas = 0, nrscom = 0;
  template <class F> void fields(F& f) {
    f(tag); f(nmas); f(ibac); f(nfreq); f(mrs); f(ith); f(dyn_nostic); f(iestms); f(nrscas); f(nrscom);
  }
};

// Load-vector names; `count` (nrhv of record 4) tells the reader how many.
struct Header8 {
  Tag tag{"H8"};
  std::vector<Label> names;
  i32 count = 0;
  template <class F> void fields(F& f) { f(tag); f.seq(names, count); }
};

struct Header9 {
  Tag tag{"H9"};
  i32 inodd = 0, inoww = 0;
  template <class F> void fields(F& f) { f(tag); f(inodd); f(inoww); }
};

// Extra displacement vectors: inodd triples (first case, second case, factor).
struct Header10 {
  Tag tag{"H10"};
  std::vector<std::array<i32, 3>> triples;
  i32 count = 0;
  template <class F> void fields(F& f) { f(tag); f.seq(triples, count); }
};

struct DirectionItem {
  i32 lcase = 1;
  UnitName wdir;                     // "X", "Y", "Z", "-X", "-Y", "-Z" or blank
  std::array<float, 3> wcos{};
  UnitName sdir;
  std::array<float, 3> scos{};
  template <class F> void fields(F& f) { f(lcase); f(wdir); f(wcos); f(sdir); f(scos); }
};

struct Header11 {
  Tag tag{"H11"};
  std::vector<DirectionItem> items;
  i32 count = 0;
  template <class F> void fields(F& f) { f(tag); f.seq(items, count); }
};

// ---------------------------------------------------------------------------------------------
// Connectivity, branch order, origin, special flexibilities.

struct ConnectivityHead {   // first record of an item, no tag
  Label name;
  i32 icount = 0;
  template <class F> void fields(F& f) { f(name); f(icount); }
};

struct ConnectivityList {   // second record: icount signed branch ends, no tag
  std::vector<i32> ends;
  i32 count = 0;
  template <class F> void fields(F& f) { f.seq(ends, count); }
};

struct TagOnly {
  Tag tag;
  template <class F> void fields(F& f) { f(tag); }
};

struct BranchIndex {        // no tag
  i32 branch = 0;
  template <class F> void fields(F& f) { f(branch); }
};

struct Origin {             // no tag; further items may follow and are not read
  std::array<double, 3> orset{};
  template <class F> void fields(F& f) { f(orset); }
};

struct SpecialUnits {
  Tag tag{"SU"};
  UnitName lunit, funit;
  template <class F> void fields(F& f) { f(tag); f(lunit); f(funit); }
};

struct SpecialRecord {
  Tag tag{"SP"};
  i32 nbran = 0, nrow = 0, iswich = 1;
  std::array<float, 9> dc{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 21> flex{};     // upper triangle, row by row
  template <class F> void fields(F& f) { f(tag); f(nbran); f(nrow); f(iswich); f(dc); f(flex); }
};

// ---------------------------------------------------------------------------------------------
// Branch records.

struct BranchHead {
  Tag tag{"BH"};
  i32 is = 0;
  Label jel1;
  std::array<double, 3> g1{};
  Label jel2;
  std::array<double, 3> g2{};
  template <class F> void fields(F& f) { f(tag); f(is); f(jel1); f(g1); f(jel2); f(g2); }
};

struct BranchUnits {
  Tag tag{"BU"};
  // IUNL(1..4), IUNF(1), IUNL(5), IUNF(2), IUNL(6) in file order
  UnitName proj, bendr, od, thick, wforce, wlen, uforce, ulen;
  i32 unused1 = 0, unused2 = 0, pclass = 0;
  template <class F> void fields(F& f) {
    f(tag); f(proj); f(bendr); f(od); f(thick); f(wforce); f(wlen); f(uforce); f(ulen);
    f(unused1); f(unused2); f(pclass);
  }
};

struct PieceRecord {        // 88 bytes; the closing record has tag "#" and the full length
  Tag tag{"P"};
  std::array<float, 3> pri{};
  i32 ki = 1;
  float ri = 0, odi = 0, thicki = 0, thickr = 0;
  std::array<float, 2> swp{};
  float unused = 0;
  std::array<float, 2> ffi{};
  std::array<float, 8> sifi{};       // io, ii, it, ia, iis, ios, its, ias
  template <class F> void fields(F& f) {
    f(tag); f(pri); f(ki); f(ri); f(odi); f(thicki); f(thickr); f(swp); f(unused); f(ffi); f(sifi);
  }
};

struct LoadUnits {
  Tag tag{"LU"};
  // IUNL(7), IUNL(8), IUNF(3), IUNL(9), IUNF(4), IUNL(10), IUNF(5), IUNL(11), IUNL(12)
  UnitName exp_len, exp_per, pforce, plen, eforce, elen, sforce, slen, cold;
  template <class F> void fields(F& f) {
    f(tag); f(exp_len); f(exp_per); f(pforce); f(plen); f(eforce); f(elen); f(sforce); f(slen); f(cold);
  }
};

// Fifteen reals after the tag: the fourteen values below and a trailing spare that no reader uses.
struct LoadCaseRecord {
  Tag tag{"LC"};
  float reli = 0, presi = 0, ymi = 0, asti = 0, wefac = 0, wifac = 0;
  std::array<float, 3> cpi{};
  float shrmi = 0, dessti = 0, rati = 0, alli2 = 0, alli3 = 0;
  float spare = 0;
  template <class F> void fields(F& f) {
    f(tag); f(reli); f(presi); f(ymi); f(asti); f(wefac); f(wifac); f(cpi); f(shrmi); f(dessti);
    f(rati); f(alli2); f(alli3); f(spare);
  }
};

struct ColdPullRecord {
  Tag tag{"CP"};
  i32 nrcpull = 0;
  template <class F> void fields(F& f) { f(tag); f(nrcpull); }
};

// ---------------------------------------------------------------------------------------------
// Data groups after the branches (as far as their record shapes go).

struct UnitsRecord1 {       // group "7": tag, length unit
  Tag tag{"U"};
  UnitName u1;
  template <class F> void fields(F& f) { f(tag); f(u1); }
};

struct UnitsRecord3 {       // groups "8" and "9": tag and three unit names
  Tag tag{"U"};
  UnitName u1, u2, u3;
  template <class F> void fields(F& f) { f(tag); f(u1); f(u2); f(u3); }
};

struct PointSixRecord {     // anchor movement ("7") or point load ("8"); "#" closes with full length
  Tag tag{"R"};
  Label point;
  i32 lvec = 1;
  std::array<float, 6> v{};
  template <class F> void fields(F& f) { f(tag); f(point); f(lvec); f(v); }
};

struct ConstraintCase {
  i32 lvec = 1;
  std::array<float, 3> v{};   // read through the accessors
  template <class F> void fields(F& f) { f(lvec); f(v); }
  float value(talv::ConstraintCaseValue k) const { return v[static_cast<std::size_t>(talv::index0(k))]; }
  float flexibility() const { return value(talv::ConstraintCaseValue::Flexibility); }
  float deflexion() const { return value(talv::ConstraintCaseValue::Deflexion); }
  float plus_gap() const { return value(talv::ConstraintCaseValue::PlusGap); }
  float minus_gap() const { return value(talv::ConstraintCaseValue::MinusGap); }
};

struct ConstraintRecord {   // group "9"
  Tag tag{"C"};
  Label point;
  i32 ctype = 1;
  UnitName dir;
  std::array<float, 3> cos{};
  i32 ncases = 0;
  std::vector<ConstraintCase> cases;
  template <class F> void fields(F& f) {
    f(tag); f(point); f(ctype); f(dir); f(cos); f(ncases); f.seq(cases, ncases);
  }
  talv::ConstraintType type() const { return talv::constraint_type(ctype); }
};

struct CombinationT {       // 18 words, as the model file gives them
  i32 sus = 0;
  float f = 1;
  i32 therm = 0, aldy = 0, ocdy = 0;
  float kdy = 0;
  std::array<i32, 5> ocst{};
  std::array<float, 5> kst{};
  float sifmul = 1;
  i32 supmov = 0;
  template <class F> void fields(F& fl) {
    fl(sus); fl(f); fl(therm); fl(aldy); fl(ocdy); fl(kdy); fl(ocst); fl(kst); fl(sifmul); fl(supmov);
  }
};

struct CountRecord {
  Tag tag{"N"};
  i32 count = 0;
  template <class F> void fields(F& f) { f(tag); f(count); }
};

struct CombinationRecord {
  Tag tag{"CB"};
  CombinationT c;
  template <class F> void fields(F& f) { f(tag); c.fields(f); }
};

// ---------------------------------------------------------------------------------------------
// Record transport.

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void put(const std::vector<char>& payload) = 0;
};

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Next record payload; false at the end of the file.
  virtual bool next(std::vector<char>& payload) = 0;
};

// Keeps the records in memory (tests, and writers that assemble a file before storing it).
class MemoryRecords : public RecordSink, public RecordSource {
 public:
  void put(const std::vector<char>& payload) override { recs_.push_back(payload); }
  bool next(std::vector<char>& payload) override {
    if (pos_ >= recs_.size()) return false;
    payload = recs_[pos_++];
    return true;
  }
  std::vector<std::vector<char>>& records() { return recs_; }
  const std::vector<std::vector<char>>& records() const { return recs_; }
  void rewind() { pos_ = 0; }

 private:
  std::vector<std::vector<char>> recs_;
  std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// A whole model, as a writer assembles it.

struct ConnectivityItem {
  Label name;
  std::vector<i32> ends;   // +b branch b starts here, -b branch b ends here
};

struct Branch {
  BranchHead head;
  BranchUnits units;
  std::vector<PieceRecord> pieces;   // the closing "#" record is added by the writer
  LoadUnits load_units;
  std::vector<LoadCaseRecord> cases; // one per load vector
  ColdPullRecord cold_pull;
};

struct SpecialGroup {
  SpecialUnits units;
  std::vector<SpecialRecord> records; // the closing "#" record is added by the writer
};

struct CombinationGroup {            // "S", "U", "N" or "O"
  Tag tag{"S"};
  std::vector<CombinationT> combinations;
};

struct Model {
  Header1 h1;
  Header2 h2;
  Header3 h3;
  Header4 h4;
  Header5 h5;
  Header6 h6;
  Header7 h7;
  Header8 h8;
  Header9 h9;
  Header10 h10;                      // written only when h9.inodd > 0
  Header11 h11;                      // written only when h9.inoww > 0
  std::vector<ConnectivityItem> chain;
  std::vector<i32> branch_order;
  Origin origin;
  std::vector<char> skipped;         // payload of the record the readers pass over
  std::optional<SpecialGroup> specials;
  std::vector<Branch> branches;

  // Data groups after the branches, each written when present.
  std::optional<std::pair<UnitsRecord1, std::vector<PointSixRecord>>> anchor_movements; // "7"
  std::optional<std::pair<UnitsRecord3, std::vector<PointSixRecord>>> point_loads;      // "8"
  std::optional<std::pair<UnitsRecord3, std::vector<ConstraintRecord>>> constraints;    // "9"
  std::optional<CombinationGroup> combinations;
  // Record payloads of any further groups, written after the above as given (each group's
  // announcing tag-only record included).
  std::vector<std::vector<char>> tail;

  // Sets the counts of the header records from the contents: nbran, nrhv, noend, nspec, nq,
  // inodd, inoww and the record-internal counts.
  void sync_counts();
};

// Writes the model's records in file order.
void write_model(const Model& m, RecordSink& sink);
// Writes the model as the file `path` through unit `unit` of the run time's unit table (framed
// records); returns 0, or the unit table's open error code.
int write_model_file(const std::string& path, const Model& m, int unit);

// The first nine header records, as the run driver reads them.
struct HeaderSummary {
  Header1 h1;
  Header2 h2;
  Header4 h4;
  Header5 h5;
  Header6 h6;
  Header7 h7;
  Header9 h9;
  std::vector<Label> names;
};
// Reads header records 1 to 9; throws rt::FormatError naming the record on short or missing data.
HeaderSummary read_header(RecordSource& src);

// ---------------------------------------------------------------------------------------------

}  // namespace binmodel
