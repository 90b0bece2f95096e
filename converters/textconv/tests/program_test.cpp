// The program itself, started as the editor starts it, with "/AUTO" and its options in the
// settings file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "plat/settings.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "textconv/keyword_file.hpp"

extern char** environ;

TEST(Program, ConvertsAtTheFirstPaintWithTheStoredOptions) {
  talvtest::TempDir dir{"textconv_prog"};
  std::filesystem::create_directories(dir.file("cfg"));
  std::filesystem::create_directories(dir.file("data"));
  std::filesystem::create_directories(dir.file("run"));
  talvtest::ScopedEnv cfg("TALV_CONFIG_DIR", dir.file("cfg"));
  talvtest::ScopedEnv data("TALV_DATA_DIR", dir.file("data"));
  talvtest::ScopedEnv run("XDG_RUNTIME_DIR", dir.file("run"));
  talvtest::ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");
  {
    auto previous = plat::SetSettingsBackend(std::make_shared<plat::IniSettingsBackend>(dir.file("cfg/TALV.ini")));
    {
      plat::CReg reg("Textconv\\Options");
      reg.SetInt("MatchPipes", 0);
      reg.SetInt("MatchMaterials", 0);
      reg.SetInt("MatchTemperatures", 0);
    }
    plat::SetSettingsBackend(previous);
  }
  // An input the validator takes: the converter refuses any other.
  dir.write("t.INP",
            "1,T\n1,Two pieces\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N,20\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
            "3,1,A,B,0,0,0\n4,UNITS,FT,MM,MM,MM,KG,M,KG,M\n4,10,0,0,,,168.3,7.11\n4,0,5,0\n"
            "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.20339,0.1379,1,1\n*\n");

  std::vector<std::string> args = {TALV_BIN_DIR "/textconv", dir.file("t.INP"), "/AUTO"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);

  // The dialog stays open after the conversion: wait for the keyword file, then end it.
  std::string out;
  for (int i = 0; i < 300 && out.find("ENDLABEL=B\n") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    out = dir.read("t.CNV");
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);

  const auto lines = talvtest::lines_of(out);
  ASSERT_FALSE(lines.empty()) << dir.read("out.txt");
  EXPECT_EQ(lines.front(), "DEFBEND=0");
  for (const char* l : {"INPUTUNIT=PROJ_LENGTH,in", "LABEL=B,120,60,0", "PROJ=120,0,0", "ENDLABEL=B"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l;
  EXPECT_TRUE(cnv::CheckKeywordFile(out).empty());
}
