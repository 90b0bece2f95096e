// The input check driver: recognises the kind of a job's input file from its data lines and runs
// the matching validators, each judged by its exit code and the file it must leave.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "starters/driver.hpp"

namespace datacheck {

inline constexpr int kExitKelmar = -1;
inline constexpr int kExitNotRecognised = -999;

enum class InputKind { Kelmar, Analysis, Thermal, Keyword, Unknown };

// The data lines: every line without its outer blanks (and a closing carriage return), leaving out
// empty lines and comment lines beginning with "#" or "!".
std::vector<std::string> DataLines(std::istream& in);
InputKind ClassifyInput(const std::vector<std::string>& data_lines);

int datacheckCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const std::string& program_folder);

class Run {
 public:
  Run(std::string job_name, std::string program_folder, std::ostream& out);
  virtual ~Run() = default;
  int Execute();

 private:
  int ReadInput(std::istream& in);
  int RunValidator(const std::string& header, const std::string& program, bool is_xdata);
  int RunFree();
  int RunKey();
  int RunTlinht();
  int RunXdata();

  std::string job_;
  std::string folder_;
  starters::Console con_;
};

}  // namespace datacheck
