// The code checks of a job: titles and program names of at most two code-check programs, chosen
// from the job's design-code number and its ASME III class flags.
#pragma once
#include <string>

namespace starters {

struct DesignCode {
  std::string Title1 = "No design code";
  std::string Title2;
  std::string Program1;  // empty: no first check
  std::string Program2;  // empty: no second check (only ASME III fills it)
  // What keeps the job's code check from running (an ASME III job with neither class); empty
  // when its checks run or the code has none.
  std::string Missing;

  // Code numbers without a check program (among them 0, 1, 7, 8, 9, 11, 38 and every number
  // outside 1 to 66) keep the defaults.
  DesignCode(int code, bool class1, bool class23);

  // ASME III: edition digit '0' for the 1980 edition, '1' for all later ones.
  void SetAsme(char digit, const std::string& title, bool class1, bool class23);
};

}  // namespace starters
