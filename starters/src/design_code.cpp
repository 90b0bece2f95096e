// Which program checks a design code is the chain's table of code checks (talv/code_checks.hpp),
// which the validator reads too; the titles printed by the run driver are its own, one per code
// number that has a check program.
#include "starters/design_code.hpp"

#include <utility>

#include "talv/code_checks.hpp"
#include "talv/design_codes.hpp"

namespace starters {
namespace {

// Run driver titles by design-code number; nullptr where no program checks the number.
const char* title_of(int code) {
  static const char* const kTitles[DESIGN_CODES::NUMBER_OF_CODES + 1] = {
      nullptr,                         // 0
      nullptr,                         // 1 no design code
      "BS806 1967",                    // 2
      "BS806 1975",                    // 3
      "Classical",                     // 4 the classical check
      "ASME III 1980",                 // 5
      "BS3351 1971",                   // 6
      nullptr,                         // 7 B31.3 1976
      nullptr,                         // 8 B31.1 1977
      nullptr,                         // 9 ASME 1971
      "BS7159 1989",                   // 10
      nullptr,                         // 11
      "B31.1 1980",                    // 12
      "B31.3 1980",                    // 13
      "B31.4 1979",                    // 14
      "ASME III 1980 (w1981 Add.)",    // 15
      "ASME III 1980 (w1982 Add.)",    // 16
      "ASME III 1983 (w1983 Add.)",    // 17
      "B31.1 1983",                    // 18
      "ASME III 1983 (w1984 Add.)",    // 19
      "ASME III 1983 (w1985 Add.)",    // 20
      "ASME III 1986 (1986 Add.)",     // 21
      "BS806 1986",                    // 22
      "B31.1 1986",                    // 23
      "B31.3 1984",                    // 24
      "B31.3 1987",                    // 25
      "B31.1 1989",                    // 26
      "ASME III 1986 (1987 Add.)",     // 27
      "ASME III 1986 (1988 Add.)",     // 28
      "ASME III 1989 (1989 Add.)",     // 29
      "BS806 1990",                    // 30
      "B31.3 1990",                    // 31
      "ASME III 1989 (1990 Add.)",     // 32
      "B31.1 1992",                    // 33
      "ASME III 1989 (1991 Add.)",     // 34
      "ASME III 1992 (1992 Add.)",     // 35
      "B31.3 1993 ",                   // 36 (the trailing blank is part of the title)
      "BS806 1993",                    // 37
      nullptr,                         // 38
      "B31.1 1995",                    // 39
      "B31.3 1996",                    // 40
      "B31.1 1998",                    // 41
      "B31.3 1999",                    // 42
      "B31.1 2001",                    // 43
      "B31.3 2002",                    // 44
      "EN 13480 2002",                 // 45
      "B31.1 2004",                    // 46
      "B31.3 2004",                    // 47
      "ASME III 2004 (2006 Add.)",     // 48
      "ASME III 2007",                 // 49
      "B31.3 2006",                    // 50
      "B31.1 2007",                    // 51
      "B31.3 2008",                    // 52
      "B31.1 2010",                    // 53
      "B31.3 2010",                    // 54
      "ASME III 2010 (2011 Add.)",     // 55
      "B31.1 2012",                    // 56
      "B31.3 2012",                    // 57
      "EN 13480 2012",                 // 58
      "B31.1 2014",                    // 59
      "B31.3 2014",                    // 60
      "ASME III 2013",                 // 61
      "B31.1 2016",                    // 62
      "B31.3 2016",                    // 63
      "EN 13480 2017",                 // 64
      "B31.1 2018",                    // 65
      "B31.3 2018",                    // 66
  };
  if (code < 1 || code > DESIGN_CODES::NUMBER_OF_CODES) return nullptr;
  return kTitles[code];
}

}  // namespace

DesignCode::DesignCode(int code, bool class1, bool class23) {
  const CODE_CHECKS::CHECK_T check = CODE_CHECKS::CHECK_OF(code);
  const char* title = title_of(code);
  if (title == nullptr) return;
  if (check.asme_edition != 0) {
    SetAsme(check.asme_edition, title, class1, class23);
  } else if (!check.program.empty()) {
    Title1 = title;
    Program1 = check.program;
  }
}

void DesignCode::SetAsme(char digit, const std::string& title, bool class1, bool class23) {
  if (class1) {
    Program1 = std::string("asmeone") + digit;
    Title1 = title + " Class 1";
    if (class23) {
      Program2 = std::string("asmetwo") + digit;
      Title2 = title + " Class 2/3";
    }
  } else if (class23) {
    Program1 = std::string("asmetwo") + digit;
    Title1 = title + " Class 2/3";
  } else {
    Missing = "the job has no Class 1 loadings (\"Q\" cards) and no Class 2/3 combinations (\"R\" cards)";
  }
}

}  // namespace starters
