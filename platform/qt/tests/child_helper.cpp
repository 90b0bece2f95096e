// Child program of the platform tests. Modes:
//   lines          a fixed mix of lines on standard output and error, then exit code 3
//   exit N         no output, exit code N
//   stderr-only    one line on standard error, exit code 0
//   lock NAME      takes the named lock, prints "locked", holds it until standard input ends
//   wait-for PATH  prints "ready", then "done" once the file PATH exists
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

#include "plat/lock_file.hpp"

namespace {
void Put(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n <= 0) std::exit(100);
    done += static_cast<std::size_t>(n);
  }
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "lines") {
    Put(1, "alpha\r\n");
    Put(1, "\r\n");
    Put(2, "from stderr\n");
    Put(1, "be\rta\n");
    Put(1, std::string(70000, 'x') + "\r\n");
    Put(1, std::string("has\0zero\n", 9));
    Put(1, "last");
    return 3;
  }
  if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
  if (mode == "stderr-only") {
    Put(2, "only error\n");
    return 0;
  }
  if (mode == "lock" && argc > 2) {
    plat::NamedLock lock;
    if (!lock.Create(argv[2])) return 4;
    std::cout << "locked" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
  }
  if (mode == "wait-for" && argc > 2) {
    Put(1, "ready\n");
    while (access(argv[2], F_OK) != 0) usleep(10000);
    Put(1, "done\n");
    return 0;
  }
  return 99;
}
