// A stand-in for the programs that the run sequence starts (free, xdata, tlrun, statics, hanger,
// hangercheck): the tests link it under those names in a program folder of their own. It is
// started as `<name> <job> [switches]` and follows the script `<job folder>/fake_<name>.txt`,
// one command per line:
//   out TEXT        prints TEXT and a line feed       raw TEXT   prints TEXT without a line feed
//   long N          prints a line of N characters     args       prints "ARG:" and each argument
//   file EXT        creates <job>.EXT                 exit N     ends with N
//   hsi LABEL T N TRAVEL MAX MIN WORK DEFL CODE SIZE  a record of <job>.HSI (written at the end)
//   hsicount N      the count written in <job>.HSI instead of the number of records
//   wait PATH       waits (at most 20 s) until the file PATH exists
//   copy EXT TO     copies <job>.EXT, when it is there, to <job>.TO
// Without a script it succeeds and leaves the files its program leaves.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void Touch(const std::string& path) { std::ofstream(path) << "fake\n"; }

void PutInt(std::string& out, std::int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutFloat(std::string& out, float v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutText(std::string& out, const std::string& s, std::size_t n) {
  std::string t = s.substr(0, n - 1);
  t.resize(n, '\0');
  out += t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 99;
  const std::string name = std::filesystem::path(argv[0]).filename().string();
  const std::string job = argv[1];
  const std::filesystem::path folder = std::filesystem::path(job).parent_path();
  std::ifstream script(folder / ("fake_" + name + ".txt"));
  if (!script) {
    const std::vector<std::string> leaves = name == "free"          ? std::vector<std::string>{"BIN", "TL1"}
                                            : name == "xdata"       ? std::vector<std::string>{"PPI"}
                                            : name == "tlrun"       ? std::vector<std::string>{"SV1", "TL2"}
                                            : name == "statics"     ? std::vector<std::string>{"SV1", "TL2"}
                                            : name == "hanger"      ? std::vector<std::string>{"HNG"}
                                            : name == "hangercheck" ? std::vector<std::string>{"HNG"}
                                                                    : std::vector<std::string>{};
    for (const auto& ext : leaves) Touch(job + "." + ext);
    std::printf("%s done\n", name.c_str());
    return 0;
  }
  int code = 0;
  std::string records;
  int count = 0, forced_count = -1;
  std::string line;
  while (std::getline(script, line)) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (cmd == "out") {
      std::printf("%s\n", rest.c_str());
    } else if (cmd == "raw") {
      std::printf("%s", rest.c_str());
    } else if (cmd == "long") {
      std::printf("%s\n", std::string(static_cast<std::size_t>(std::stoi(rest)), 'x').c_str());
    } else if (cmd == "args") {
      for (int i = 0; i < argc; ++i) std::printf("ARG:%s\n", argv[i]);
    } else if (cmd == "file") {
      Touch(job + "." + rest);
    } else if (cmd == "exit") {
      code = std::stoi(rest);
    } else if (cmd == "hsi") {
      std::istringstream r(rest);
      std::string label, type, code_text, size;
      int springs = 0;
      float travel = 0, max = 0, min = 0, work = 0, defl = 0;
      r >> label >> type >> springs >> travel >> max >> min >> work >> defl >> code_text >> size;
      PutText(records, label, 16);
      records += type.empty() ? '?' : type[0];
      PutInt(records, springs);
      for (float v : {travel, max, min, work, defl}) PutFloat(records, v);
      PutText(records, code_text, 16);
      PutText(records, size, 16);
      ++count;
    } else if (cmd == "wait") {
      std::fflush(stdout);
      for (int i = 0; i < 2000 && !std::filesystem::exists(rest); ++i) usleep(10000);
    } else if (cmd == "copy") {
      std::istringstream r(rest);
      std::string from, to;
      r >> from >> to;
      std::error_code ec;
      std::filesystem::copy_file(job + "." + from, job + "." + to, std::filesystem::copy_options::overwrite_existing, ec);
    } else if (cmd == "hsicount") {
      forced_count = std::stoi(rest);
    }
  }
  if (count > 0 || forced_count >= 0) {
    std::string file;
    PutInt(file, forced_count >= 0 ? forced_count : count);
    file += records;
    std::ofstream(job + ".HSI", std::ios::binary) << file;
  }
  std::fflush(stdout);
  return code;
}
