// free: the input validator. Reads the job's analysis input file <job>.INP, lists every card
// with its findings on <job>.TL1, and when no error is found writes the binary model file
// <job>.BIN (and, for ASME III jobs, an extra data file <job>.PPI that holds no extra data yet,
// for the extra data program to replace).
//
// Exit status: 0 model file written; 1 errors in the input (no model file), an input that is not
// a text of cards among them; 2 the input file cannot be read; 3 the model file or the listing
// cannot be written (no model file, and the listing of an earlier run stays as it was).
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "free/validate.hpp"
#include "inpcards/reader.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "talv/design_codes.hpp"
#include "talv/tllib.hpp"

namespace {

constexpr int kUnitListing = 20;
constexpr int kUnitModel = 21;
constexpr int kUnitExtra = 22;
constexpr int kPageLines = 60;

std::string job_name() { return std::string(TLLIB::JOBNAM.view().substr(0, static_cast<std::size_t>(TLLIB::NL))); }

class Listing {
 public:
  explicit Listing(std::string ncalc) : ncalc_(std::move(ncalc)) {}
  bool open(const std::string& path) {
    rt::OpenSpec s;
    s.name = path;
    s.access = rt::Access::Sequential;
    s.form = rt::Form::Formatted;
    s.status = rt::Status::Replace;
    s.action = rt::Action::Write;
    if (rt::open_unit(kUnitListing, s) != 0) return false;
    open_ = true;
    page();
    return true;
  }
  void line(std::string_view s) {
    if (!open_) return;
    if (line_ >= kPageLines) page();
    rt::write_line(kUnitListing, s);
    ++line_;
  }
  void close() {
    if (open_) rt::close_unit(kUnitListing, rt::Dispose::Keep);
    open_ = false;
  }

 private:
  void page() {
    TLLIB::TLPAGE(kUnitListing, ncalc_, page_, line_);
    rt::write_line(kUnitListing, "");
    ++line_;
  }
  std::string ncalc_;
  bool open_ = false;
  int page_ = 1, line_ = 0;
};

// The listing's line number: right-aligned in seven places and three blanks, as "%7d   ".
void line_number(std::size_t n, std::string& text) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  const auto len = static_cast<std::size_t>(end - digits);
  text.assign(len < 7 ? 7 - len : 0, ' ');
  text.append(digits, len);
  text.append(3, ' ');
}

std::string finding_text(const inpcards::Finding& f) {
  return std::string(f.severity == inpcards::Severity::Error ? "ERROR- " : "WARNING- ") + f.text;
}

void console(const std::string& s) { std::cout << s << std::endl; }

// An input of such errors or warnings (a file of another program, a card repeated throughout,
// cards after the closing "*") lists this many of each kind, then the count of the rest, so that
// neither the console nor the listing is flooded.
constexpr int kMaxListedFindings = 100;

// Lines looked at for a card key before a file is taken for something other than an input.
constexpr int kLinesForACard = 20;

// Why the text is no input of cards (a program, an archive, a picture given as the input), or
// empty: it holds a NUL byte, or none of its first non-blank lines begins with a card key (one to
// four letters, digits or "*", then a comma or the line's end).
std::string not_cards(std::string_view text) {
  if (const auto nul = text.find('\0'); nul != std::string_view::npos)
    return "IT HOLDS A NUL BYTE (BYTE " + std::to_string(nul + 1) + "): IT IS NOT TEXT";
  int looked = 0;
  for (std::size_t at = 0; at < text.size() && looked < kLinesForACard;) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const auto first = line.find_first_not_of(" \t\r\f\v");
    if (first == std::string_view::npos) continue;
    ++looked;
    std::string_view key = line.substr(first, line.find(',', first) == std::string_view::npos ? std::string_view::npos
                                                                                              : line.find(',', first) - first);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t' || key.back() == '\r')) key.remove_suffix(1);
    const bool card = !key.empty() && key.size() <= 4 && std::all_of(key.begin(), key.end(), [](char ch) {
      return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '*';
    });
    if (card) return {};
  }
  if (looked == 0) return {};
  return "NONE OF ITS FIRST " + std::to_string(looked) + " LINES BEGINS WITH A CARD KEY";
}

// The one message of an input that cannot be validated, on the console and as the listing.
int refuse_input(const std::string& job, const std::string& msg, int status) {
  Listing l(std::string(16, ' '));
  console(" " + msg);
  try {
    if (l.open(job + ".TL1")) {
      l.line(msg);
      l.close();
    } else {
      console(" ERROR- THE LISTING " + job + ".TL1 CANNOT BE CREATED: " + rt::last_open_reason());
    }
  } catch (const rt::IoError& ex) {
    rt::discard_all_units();
    console(" ERROR- THE LISTING " + job + ".TL1 CANNOT BE WRITTEN: " + ex.what());
  }
  return status;
}

bool write_no_extra_data(const std::string& path) {
  rt::OpenSpec s;
  s.name = path;
  s.access = rt::Access::Sequential;
  s.form = rt::Form::Unformatted;
  s.status = rt::Status::Replace;
  s.action = rt::Action::Write;
  if (rt::open_unit(kUnitExtra, s) != 0) return false;
  rt::ByteWriter head, igo;
  for (int k = 0; k < 4; ++k) head.i4(0);
  igo.i4(0);   // no extra data: the ASME III checks take their defaults
  rt::write_record(kUnitExtra, head.buffer());
  rt::write_record(kUnitExtra, igo.buffer());
  rt::close_unit(kUnitExtra, rt::Dispose::Keep);
  return true;
}

}  // namespace

int main() {
  // The input file and the whole model are held in memory: about 0.3 KB per pipe piece.
  rt::reserve_heap(std::size_t{512} << 20);
  TLLIB::TLINFL("FREE");
  const std::string job = job_name();
  // A name whose files the later programs could not name is refused here, once, before any
  // file of the job is touched.
  if (const std::size_t n = std::filesystem::path(job).filename().string().size(); n > TLLIB::MAX_JOB_BASE_NAME) {
    console(" ERROR- THE JOB NAME " + job.substr(job.size() - n, 40) + "... HAS " + std::to_string(n) +
            " CHARACTERS: A JOB NAME HOLDS AT MOST " + std::to_string(TLLIB::MAX_JOB_BASE_NAME) +
            " (WITHOUT ITS FOLDER)");
    console(" NO MODEL FILE WRITTEN");
    return 2;
  }
  console(" FREE - validation of the analysis input file " + job + ".INP");
  // No model file of an earlier run may survive a failed validation.
  rt::delete_file(job + ".BIN");
  rt::delete_file(job + ".PPI");
  TLLIB::IERRB = 1;

  const auto inp = rt::find_file(job + ".INP");
  std::ifstream in;
  if (inp) in.open(*inp);
  if (!inp || !in) return refuse_input(job, "ERROR- THE ANALYSIS INPUT FILE " + job + ".INP CANNOT BE OPENED", 2);
  inpcards::ReadResult input = inpcards::read_input(in);
  if (const std::string why = not_cards(input.text); !why.empty())
    return refuse_input(job, "ERROR- THE ANALYSIS INPUT FILE " + job + ".INP IS NO INPUT OF CARDS: " + why, 1);
  freeval::Outcome out = freeval::validate_and_release(input);

  int status = out.findings.errors() == 0 ? 0 : 1;
  std::string result;
  if (status == 0 && out.model) {
    int e = 0;
    std::string why;
    try {
      e = binmodel::write_model_file(job + ".BIN", *out.model, kUnitModel);
      why = rt::last_open_reason();
    } catch (const std::exception& ex) {
      why = ex.what();
      e = -1;
    }
    bool extra = e != 0 || !out.asme3;
    if (!extra) {
      try {
        extra = write_no_extra_data(job + ".PPI");
        if (!extra) why = rt::last_open_reason();
      } catch (const rt::IoError& ex) {
        rt::discard_all_units();
        why = ex.what();
      }
    }
    if (e != 0) {
      rt::delete_file(job + ".BIN");
      status = 3;
      result = "ERROR- THE MODEL FILE " + job + ".BIN CANNOT BE WRITTEN: " + why;
    } else if (!extra) {
      rt::delete_file(job + ".BIN");
      status = 3;
      result = "ERROR- THE EXTRA DATA FILE " + job + ".PPI CANNOT BE WRITTEN: " + why;
    } else {
      result = "MODEL FILE WRITTEN: " + job + ".BIN";
      if (out.asme3) result += "   EXTRA DATA FILE (NO DATA YET): " + job + ".PPI";
    }
  } else {
    result = "NO MODEL FILE WRITTEN";
  }
  TLLIB::JOB_FILE_DATES();   // the page headers show the model file as it now stands

  // The listing: every card, each followed by its findings.
  std::string ncalc = input.job.header.calc_id.substr(0, 16);
  ncalc.resize(16, ' ');
  Listing l(ncalc);
  // The validation's own failure to write the model file counts among the errors it reports.
  const int errors = out.findings.errors() + (status == 3 ? 1 : 0);
  try {
    if (!l.open(job + ".TL1")) {
      // A model file without the listing of its input is no validated model.
      rt::delete_file(job + ".BIN");
      rt::delete_file(job + ".PPI");
      console(" ERROR- THE LISTING " + job + ".TL1 CANNOT BE CREATED: " + rt::last_open_reason());
      console(" NO MODEL FILE WRITTEN");
      return 3;
    }
    l.line("     F R E E   -   V A L I D A T I O N   O F   T H E   A N A L Y S I S   I N P U T");
    l.line("     " + std::string(79, '*'));
    l.line("");
    l.line("   LINE   CARD");
    l.line("");
    // Findings on a line follow its card, in the order they were found; the others come at the end.
    const std::size_t lines = input.lines();
    std::vector<const inpcards::Finding*> at;
    std::vector<const inpcards::Finding*> whole;
    int listed[2] = {0, 0}, left[2] = {0, 0};   // errors, warnings
    for (const auto& f : out.findings.list()) {
      const int kind = f.severity == inpcards::Severity::Error ? 0 : 1;
      if (listed[kind]++ >= kMaxListedFindings) {
        ++left[kind];
        continue;
      }
      if (f.line >= 1 && static_cast<std::size_t>(f.line) <= lines) at.push_back(&f);
      else whole.push_back(&f);
      console(" " + finding_text(f) + (f.line >= 1 ? "  (LINE " + std::to_string(f.line) + ")" : ""));
    }
    std::stable_sort(at.begin(), at.end(), [](const auto* a, const auto* b) { return a->line < b->line; });
    std::string text;
    auto next = at.begin();
    for (std::size_t n = 1; n <= lines; ++n) {
      line_number(n, text);
      text += input.line(n);
      l.line(text);
      for (; next != at.end() && static_cast<std::size_t>((*next)->line) == n; ++next) l.line(finding_text(**next));
    }
    if (!whole.empty()) {
      l.line("");
      l.line("   FINDINGS ON THE INPUT AS A WHOLE");
      for (const auto* f : whole) l.line(finding_text(*f));
    }
    for (int kind = 0; kind < 2; ++kind) {
      if (left[kind] == 0) continue;
      const std::string more = std::string(kind == 0 ? "ERROR- " : "WARNING- ") + std::to_string(left[kind]) +
                               (kind == 0 ? " MORE ERRORS" : " MORE WARNINGS") + " NOT LISTED (THE FIRST " +
                               std::to_string(kMaxListedFindings) + " ARE LISTED)";
      l.line("");
      l.line(more);
      console(" " + more);
    }
    const freeval::Summary& s = out.summary;
    auto num = [](const char* what, int n) { return std::string(what) + " " + std::to_string(n); };
    l.line("");
    l.line("   M O D E L   S U M M A R Y");
    l.line("      " + num("DESIGN CODE ROW", s.design_code) + "   " + DESIGN_CODES::TABLE(s.design_code).code_mnemonic_str.str() + " " +
           std::to_string(DESIGN_CODES::TABLE(s.design_code).codeyear_int));
    l.line("      " + num("BRANCHES", s.branches) + "   " + num("END LABELS", s.labels) + "   " + num("ANCHORS", s.anchors) + "   " +
           num("CLOSED LOOPS", s.loops) + "   " + num("TEES", s.tees));
    l.line("      " + num("CONSTRAINTS", s.constraints) + "   " + num("NON-LINEAR", s.limit_stops) + "   " +
           num("SPECIAL FLEXIBILITIES", s.specials) + "   " + num("CODE COMBINATIONS", s.combinations));
    std::string names;
    for (const auto& n : s.loadcase_names) names += " " + n;
    l.line("      " + num("LOAD CASES", s.loadcases) + ":" + names);
    l.line("");
    l.line("      " + std::to_string(errors) + " ERRORS   " + std::to_string(out.findings.warnings()) + " WARNINGS");
    l.line("      " + result);
    l.close();
  } catch (const rt::IoError& ex) {
    // A model file beside a listing that does not list its input is no validated model.
    rt::discard_all_units();
    rt::delete_file(job + ".BIN");
    rt::delete_file(job + ".PPI");
    console(" ERROR- THE LISTING " + job + ".TL1 CANNOT BE WRITTEN: " + ex.what());
    console(" NO MODEL FILE WRITTEN");
    return 3;
  }
  console(" " + std::to_string(errors) + " errors, " + std::to_string(out.findings.warnings()) + " warnings");
  console(" " + result);
  return status;
}
