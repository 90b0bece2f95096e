// A child program for the starters' tests. Linked under the name of the program it stands for
// (statics, DSGC13, free, ...) into a test's program folder, it appends "<name> <arguments>" to
// calls.log in that folder and then follows the script <name>.fake beside it, one command a line:
//   exit N             end with exit status N (default 0)
//   line EXT TEXT      append the line TEXT to <job>.EXT (job = argument 1)
//   bytes EXT N        write N bytes to <job>.EXT
//   print TEXT         write TEXT to standard output
//   signal N           end by signal N
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  const std::string self = argv[0];
  const std::size_t slash = self.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : self.substr(0, slash + 1);
  const std::string name = self.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string job = argc > 1 ? argv[1] : "";
  {
    std::ofstream log(folder + "calls.log", std::ios::app);
    log << name;
    for (int i = 1; i < argc; ++i) log << ' ' << argv[i];
    log << '\n';
  }
  std::ifstream script(self + ".fake");
  std::string cmd;
  int status = 0;
  for (std::string line; std::getline(script, line);) {
    std::istringstream in(line);
    in >> cmd;
    if (cmd == "exit") {
      in >> status;
    } else if (cmd == "line") {
      std::string ext, text;
      in >> ext;
      std::getline(in, text);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      std::ofstream(job + "." + ext, std::ios::app) << text << '\n';
    } else if (cmd == "bytes") {
      std::string ext;
      std::size_t n = 0;
      in >> ext >> n;
      std::ofstream(job + "." + ext, std::ios::binary | std::ios::trunc) << std::string(n, 'x');
    } else if (cmd == "print") {
      std::string text;
      std::getline(in, text);
      std::cout << text.substr(text.empty() ? 0 : 1) << std::endl;
    } else if (cmd == "signal") {
      int sig = 0;
      in >> sig;
      std::signal(sig, SIG_DFL);
      std::raise(sig);
    }
  }
  return status;
}
