// A child program for the launcher's tests. Run as "launcher_test_child script FILE" it follows
// FILE; linked into a test's program folder under another name (tlrun, browser, ...) it appends
// "<name> <arguments> @ <current folder>" to started.log in that folder and follows <name>.script
// beside it when there is one. Script commands, one a line:
//   print TEXT        write TEXT and a line feed to standard output
//   error TEXT        write TEXT and a line feed to standard error
//   repeat N TEXT     write "TEXT 1" .. "TEXT N", one a line
//   wait FILE         wait until FILE exists (the test lets the child end by creating it)
//   exit N            end with exit status N (default 0)
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  const std::string self = argv[0];
  const std::size_t slash = self.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : self.substr(0, slash + 1);
  const std::string name = self.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string script = self + ".script";
  if (argc > 2 && std::string(argv[1]) == "script") {
    script = argv[2];
  } else {
    std::ofstream log(folder + "started.log", std::ios::app);
    log << name;
    for (int i = 1; i < argc; ++i) log << ' ' << argv[i];
    log << " @ " << std::filesystem::current_path().string() << '\n';
  }
  std::ifstream in(script);
  int status = 0;
  for (std::string line; std::getline(in, line);) {
    const std::size_t blank = line.find(' ');
    const std::string cmd = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (cmd == "print") {
      std::cout << rest << std::endl;
    } else if (cmd == "error") {
      std::cerr << rest << std::endl;
    } else if (cmd == "repeat") {
      const std::size_t b = rest.find(' ');
      const int n = std::stoi(rest.substr(0, b));
      const std::string text = b == std::string::npos ? "" : rest.substr(b + 1);
      for (int i = 1; i <= n; ++i) std::cout << text << ' ' << i << '\n';
      std::cout.flush();
    } else if (cmd == "wait") {
      while (!std::filesystem::exists(rest)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else if (cmd == "exit") {
      status = std::stoi(rest);
    }
  }
  return status;
}
