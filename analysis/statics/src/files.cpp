// File channels of statics, the model-file record reader and the unit tables.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "glue.hpp"
#include "rt/units.hpp"
#include "talv/tllib.hpp"
#include "statics/statics.hpp"

namespace statics {

namespace {

struct Channel {
  const char* ext;
  int unit;
  int kind;        // open kind of the common file opener; 24: support file "TL5MOD.REC"
  int va;          // virtual file number when attached as a paged file, else 0
  bool scratch;    // deleted at close
};

// Channels 1..17; unit 0 marks a channel without a file.
const Channel kChannels[17] = {
    {".DA1", 7, 10, 0, true},  {".SV1", 8, 7, 1, false}, {".SV2", 10, 10, 2, true},
    {".SV3", 11, 10, 3, true}, {".BIN", 30, 5, 0, false}, {".TL2", 33, 2, 0, false},
    {"    ", 34, 24, 0, false}, {".X  ", 0, 0, 0, false}, {".X  ", 0, 0, 0, false},
    {".X  ", 0, 0, 0, false},  {".X  ", 0, 0, 0, false},  {".X  ", 0, 0, 0, false},
    {".TM1", 12, 6, 0, true},  {".TM2", 13, 6, 0, true},  {".TM3", 15, 6, 0, true},
    {".X  ", 0, 0, 0, false},  {".TM5", 14, 6, 0, true}};

}  // namespace

void OPNFL(Statics& S, int nchan, int& ierr) {
  ierr = 0;
  if (nchan < 1 || nchan > 17) return;
  const Channel& c = kChannels[nchan - 1];
  if (c.unit == 0) return;
  i32 lrec = 0;
  if (nchan == 1) lrec = 12 * S.D.NRHV;
  if (c.va != 0) lrec = 128;
  int e = glue::tlopen(c.unit, c.ext, c.kind, lrec);
  if (e != 0) {
    if (nchan == 7) ierr = 1;  // the support file is optional
    // The model file's own message names it; every other file the run writes is needed.
    if (nchan != 7 && nchan != 5) throw StopRun(kStatusBadModel, TLLIB::TLOPEN_FAILURE());
    return;
  }
  S.open_channels.push_back(nchan);
  if (c.va != 0) {
    glue::newva(c.va, c.unit);
    if (c.va == kVaSv1) S.sv1_open = true;
  }
}

void CLFL(Statics& S, int nchan) {
  if (nchan < 1 || nchan > 17) return;
  const Channel& c = kChannels[nchan - 1];
  if (c.unit == 0) return;
  auto it = std::find(S.open_channels.begin(), S.open_channels.end(), nchan);
  if (it == S.open_channels.end()) return;
  S.open_channels.erase(it);
  if (c.va == kVaSv1) {
    glue::saveva(c.va);
    S.sv1_open = false;
  } else if (c.va != 0) {
    glue::delva(c.va);
  }
  glue::tlclos(c.unit, c.scratch ? 3 : 2);
}

// ---------------------------------------------------------------------------------------------

bool UnitRecords::next(std::vector<char>& payload) { return rt::read_record(unit_, payload); }

int ModelReader::fetch(std::string& why) {
  try {
    return src_.next(buf_) ? 0 : 1;
  } catch (const rt::FormatError& e) {
    why = e.what();
    return 2;
  }
}

void ModelReader::fetch_failed(int got, const std::string& why, const std::string& what) const {
  if (got == 2) fail(why + " (reading " + what + ")");
  fail("the file ends before " + what);
}

void ModelReader::next(const std::string& what) {
  std::string why;
  if (const int got = fetch(why)) fetch_failed(got, why, what);
}

void ModelReader::fail(const std::string& msg) const {
  throw StopRun(kStatusBadModel, "MODEL FILE " + file_ + ": " + msg);
}

rt::FixedText<4> ModelReader::read_tag(const std::string& what) {
  return read_tag([&what]() -> const std::string& { return what; });
}

// ---------------------------------------------------------------------------------------------
// Unit tables: names and factors into the job's unit system 1, 2, 3.

namespace {

struct UnitRow {
  std::string_view name;   // without trailing blanks
  double f[3];
};

const UnitRow kLength[5] = {{"FT", {12, 304.8, 304.8}},
                            {"IN", {1, 25.4, 25.4}},
                            {"M", {39.370079, 1000, 1000}},
                            {"MM", {0.03937, 1, 1}},
                            {"10", {1200, 30480, 30480}}};
const UnitRow kForce[5] = {{"LB", {1, 4.448222, 0.453592}},
                           {"N", {0.224809, 1, 0.101972}},
                           {"KG", {2.204623, 9.80665, 1}},
                           {"BA", {14.50377, 0.1, 0.010197}},
                           {"UVWX", {0, 0, 0}}};
const char* const kLabels[2][3] = {{"IN", "MM", "MM"}, {"LB", "N", "KG"}};

int system_index(const Statics& S) {
  int i = S.D.IUNO - 1;
  return i < 0 || i > 2 ? 0 : i;   // IUNO is checked when it is read
}

// A text of at most 4 characters without trailing blanks or NULs as one word, blank-padded:
// two such texts are equal when their words are.
std::uint32_t padded_word(std::string_view t) {
  char c[4] = {' ', ' ', ' ', ' '};
  std::memcpy(c, t.data(), t.size());
  std::uint32_t w;
  std::memcpy(&w, c, 4);
  return w;
}

// The rows' names as words, in the order of the rows.
struct RowWords {
  std::uint32_t length[5], force[5];
  RowWords() {
    for (int k = 0; k < 5; ++k) {
      length[k] = padded_word(kLength[k].name);
      force[k] = padded_word(kForce[k].name);
    }
  }
};

// A name equals a row's as unit names compare (trailing blanks and NULs left out): its trimmed
// text, as one word, against each row's.
void lookup(const Statics& S, const UnitName& iuni, double& con, UnitName& iunt, int lof, int n) {
  const std::string_view u = iuni.trimmed();
  if (u.empty()) return;
  static const RowWords kWords;
  const UnitRow* t = lof == 1 ? kLength : kForce;
  const std::uint32_t* words = lof == 1 ? kWords.length : kWords.force;
  const std::uint32_t key = padded_word(u);
  for (int k = 0; k < n; ++k)
    if (key == words[k]) {
      con = t[k].f[system_index(S)];
      iunt = iuni;
      return;
    }
}

}  // namespace

void GUNIT(const Statics& S, const UnitName& iuni, double& con, UnitName& iunt, int lof) {
  lookup(S, iuni, con, iunt, lof, 5);
}

void UNITS(const Statics& S, const UnitName& iuni, double& con, UnitName& iunt, int lof) {
  con = 1.0;
  iunt = kLabels[lof == 1 ? 0 : 1][system_index(S)];
  lookup(S, iuni, con, iunt, lof, 4);
}

}  // namespace statics
