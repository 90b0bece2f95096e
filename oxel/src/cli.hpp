// The results program's command line: the first plain parameter is the results file; a test
// switch "/TEST" or "/test" (or with "-") followed by one character and four values separated by
// ":" switches the test mode on. Other switches change nothing.
#pragma once
#include <string>
#include <vector>

namespace oxel {

class CLI {
 public:
  void Parse(const std::vector<std::string>& params);
  // One parameter. A parameter beginning with "-" is a switch; one beginning with "/" is a switch
  // when it is a test switch, otherwise a path (absolute paths begin with "/").
  void ParseParam(const std::string& param);
  // The switch text without its leading "/" or "-".
  void ParseTestSwitch(const std::string& text);

  std::string file_name;
  bool test_switch = false;
  int test1 = 0;
  int test2 = 0;
  bool test3 = false;
  int test4 = 0;
};

// A decimal integer prefix: leading blanks, an optional sign, digits; 0 without digits.
int DecimalPrefix(const std::string& text);

}  // namespace oxel
