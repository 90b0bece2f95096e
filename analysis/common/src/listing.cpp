// Listing page header, associated-file lines and job banner.
#include <array>
#include <cstdio>

#include "rt/format.hpp"
#include "rt/units.hpp"
#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"

namespace TLLIB {
namespace {

constexpr std::size_t kLineWidth = 133;

// Puts `text` into `line` from 1-based column `col`, padded or cut to `width` characters.
void put(std::string& line, std::size_t col, std::string_view text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) line[col - 1 + i] = i < text.size() ? text[i] : ' ';
}

std::string job_file(std::string_view ext) {
  return std::string(JOBNAM.view().substr(0, static_cast<std::size_t>(NL))) + std::string(ext);
}

}  // namespace

bool IS_NO_MESSAGES_COUNT(std::string_view LINE) {
  std::string upper(LINE);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::size_t at = upper.find("NO OF ");
  if (at == std::string::npos) return false;
  const std::size_t dash = upper.find("MESSAGES -", at);
  if (dash == std::string::npos) return false;
  std::size_t i = dash + 10;
  while (i < upper.size() && upper[i] == ' ') ++i;
  std::size_t digits = i;
  while (digits < upper.size() && upper[digits] == '0') ++digits;
  if (digits == i) return false;
  for (std::size_t k = digits; k < upper.size(); ++k)
    if (upper[k] != ' ') return false;
  return true;
}

std::string PAGE_HEADER_LINE(std::string_view NCALC, int PAGE) {
  rt::FixedText<12> date;
  TLDATE(date);
  rt::FixedText<16> code;
  rt::FixedText<12> addenda, ident;
  PROG_INFO::GET_MODNAME(code, addenda, ident);
  // Every page of a listing has the line of the page before but for its number: it is made again
  // only when the job's text, the program or the date differ.
  struct Made {
    std::string ncalc, code, ident, date, line;
  };
  static Made m;
  if (m.line.empty() || m.ncalc != NCALC || m.code != code.view() || m.ident != ident.view() || m.date != date.view()) {
    m.ncalc = NCALC;
    m.code = code.view();
    m.ident = ident.view();
    m.date = date.view();
    std::string& line = m.line;
    line.assign(kLineWidth, ' ');
    line[0] = '\f';
    put(line, 5, "ID Number", 9);
    put(line, 16, ident.view(), 12);
    put(line, 32, "Job Name", 8);
    put(line, 42, NCALC, 16);
    put(line, 60, "TALV", 4);
    put(line, 66, code.view(), 16);
    put(line, 84, "Version", 7);
    put(line, 93, "6.08D  ", 7);
    put(line, 102, "Run Date", 8);
    put(line, 112, date.view(), 12);
    put(line, 124, "Page", 4);
  }
  std::string line = m.line;
  rt::put_i(line.data() + 127, PAGE, 6);  // stars when it does not fit six columns
  return line;
}

std::string FILE_LINE(std::string_view NAME, int MISSING, const rt::Array<std::int32_t>& DATE,
                      const rt::Array<std::int32_t>& TIME) {
  if (MISSING != 0) return "      Warning - missing file: " + std::string(NAME);
  std::string line = "      Associated file: " + std::string(NAME);
  // The date stands from column 80; a longer name is kept whole and the date follows it.
  line.resize(line.size() <= 79 ? 79 : line.size() + 1, ' ');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d     %02d:%02d", DATE(1) % 100, DATE(2) % 100, DATE(3) % 10000,
                TIME(1) % 100, TIME(2) % 100);
  return line + buf;
}

const std::array<std::string, 2>& FILE_LINES() {
  struct Made {
    std::string job;
    std::int32_t ierri = 0, ierrb = 0;
    std::array<std::int32_t, 10> stamps{};
    std::array<std::string, 2> lines;
    bool made = false;
  };
  static Made m;
  const std::string_view job = JOBNAM.view().substr(0, static_cast<std::size_t>(NL));
  // What FILE_LINE shows of the two files' dates and times.
  const std::array<std::int32_t, 10> stamps = {DATEI(1), DATEI(2), DATEI(3), TIMEI(1), TIMEI(2),
                                               DATEB(1), DATEB(2), DATEB(3), TIMEB(1), TIMEB(2)};
  if (!m.made || m.job != job || m.ierri != IERRI || m.ierrb != IERRB || m.stamps != stamps) {
    m.job = std::string(job);
    m.ierri = IERRI;
    m.ierrb = IERRB;
    m.stamps = stamps;
    m.lines = {FILE_LINE(job_file(".INP"), IERRI, DATEI, TIMEI), FILE_LINE(job_file(".BIN"), IERRB, DATEB, TIMEB)};
    m.made = true;
  }
  return m.lines;
}

void FILHDR(int NCH) {
  const auto& lines = FILE_LINES();
  rt::write_line(NCH, lines[0]);
  rt::write_line(NCH, lines[1]);
}

void TLPAGE(int CHAN, std::string_view NCALC, int& PAGE, int& LINE) {
  rt::write_line(CHAN, PAGE_HEADER_LINE(NCALC, PAGE));
  PAGE += 1;
  FILHDR(CHAN);
  LINE = 3;
}

void TLPAGE(int CHAN, std::string_view NCALC, int& PAGE, int& LINE, int LENGTH) {
  TLPAGE(CHAN, NCALC.substr(0, LENGTH < 0 ? 0 : static_cast<std::size_t>(LENGTH)), PAGE, LINE);
}

void TLBNNR(int CHAN, std::span<const rt::FixedText<80>> TITLE, int& LINE) {
  auto from = [](std::size_t col, std::string_view text) { return std::string(col - 1, ' ') + std::string(text); };
  for (int i = 0; i < 4; ++i) rt::write_line(CHAN, "");
  rt::write_line(CHAN, from(28, "T A R V E K   V E R A Z I Z U D   S Y S T E M S   L I M I T E D"));
  rt::write_line(CHAN, from(27, std::string(67, '*')));
  for (int i = 0; i < 3; ++i) rt::write_line(CHAN, "");
  rt::write_line(CHAN,
                 from(18, "P I P E   S T R E S S   A N A L Y S I S   P R O G R A M   T A L V  -  V E R S I O N  6"));
  rt::write_line(CHAN, from(17, std::string(88, '*')));
  for (int i = 0; i < 3; ++i) rt::write_line(CHAN, "");
  for (std::size_t t = 0; t < 5; ++t) {
    rt::FixedText<80> title = t < TITLE.size() ? TITLE[t] : rt::FixedText<80>();
    rt::write_line(CHAN, "");
    rt::write_line(CHAN, from(21, title.view().substr(0, 79)));
    rt::write_line(CHAN, from(21, std::string(79, '-')));
  }
  LINE = 29;
}

void TLBNNR(int CHAN, const rt::Array<rt::FixedText<80>>& TITLE, int& LINE) {
  TLBNNR(CHAN, std::span<const rt::FixedText<80>>(TITLE.data(), TITLE.size()), LINE);
}

void TLBNNR(int CHAN, std::string_view TITLE, int& LINE) { TLBNNR(CHAN, TITLE, LINE, 80); }

void TLBNNR(int CHAN, std::string_view TITLE, int& LINE, int LENGTH) {
  rt::FixedText<80> lines[5];
  const std::size_t len = LENGTH < 1 ? 80 : static_cast<std::size_t>(LENGTH);
  for (std::size_t t = 0; t < 5 && t * len < TITLE.size(); ++t) lines[t] = TITLE.substr(t * len, len);
  TLBNNR(CHAN, std::span<const rt::FixedText<80>>(lines, 5), LINE);
}

}  // namespace TLLIB
