// The run driver: runs the analysis chain of one job (dynamics, statics, the code checks of its
// design codes, Appendix H) and judges each step by its exit code and its result file.
#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "starters/bin_file.hpp"
#include "starters/driver.hpp"

namespace tlrun {

inline constexpr int kExitStepFailed = 1;
// The line of a failed Appendix H step, the chain's last: the code checks before it completed.
inline constexpr const char* kAppendixHFailed = "Error: Appendix H analysis failed, returned ";

// args as main receives them (args[0] the program). Fatal line on `err`, everything else on `out`.
int tlrunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::string& program_folder);

// The summary line of the counts, e.g. "     3 branches        1 anchor ...".
std::string CountsLine(int branches, int anchors, int constraints, int loadcases);

// Prints every line of the listing that holds "WARNING" or "ERROR", without its outer blanks.
void ScanListing(starters::Console& con, const std::string& file);

class Run {
 public:
  Run(std::string job_name, bool no_apph, bool apph, std::string program_folder, std::ostream& out);
  virtual ~Run() = default;
  int Execute();

 private:
  struct Step {
    std::string header, program, result_ext, failure, listing_ext;
    bool signed_number;
  };
  void PrintJobParameters();
  // The line that warns of ASME III extra data (<job>.ASM) that this run does not read: there
  // is no extra data file beside them, or only the validator's one without data.
  void WarnOfUnreadExtraData();
  int RunSequence();
  int RunStep(const Step& step);
  int RunDynamics();
  int RunStatics();
  int RunCodeCheck(const std::string& title, const std::string& program);
  int RunAppendixH();

  std::unique_ptr<starters::BinFile> bin_;
  bool no_apph_;
  bool apph_;
  std::string job_;
  std::string folder_;
  starters::Console con_;
};

}  // namespace tlrun
