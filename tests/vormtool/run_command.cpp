#include "run_command.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "editops/editops.hpp"
#include "plat/folders.hpp"
#include "plat/ui_services.hpp"
#include "vormdatagen/run.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"

namespace vormtool {

namespace {

// The batch road: questions go to the console services in force; the programs that would show
// a listing or the results are named on standard error instead of being started.
class BatchRun : public vormdatagen::TDatagenRun {
 public:
  using TDatagenRun::TDatagenRun;

 protected:
  void StartProgram(const std::vector<std::string>& args, bool) override {
    std::string line = "(not started:";
    for (const auto& a : args) line += " " + a;
    std::fprintf(stderr, "%s)\n", line.c_str());
  }
};

// The console's answers, except that the hanger selection run's question whether to include
// the selected supports is answered with its first option.
class IncludingConsole : public plat::ConsoleUiServices {
 public:
  int ChooseOption(QWidget* owner, const std::string& text, const std::vector<plat::QuestionButton>& options,
                   const std::string& instruction, const std::string& caption) override {
    if (instruction == "Automatic Hanger Selection Complete" && !options.empty()) return options.front().id;
    return ConsoleUiServices::ChooseOption(owner, text, options, instruction, caption);
  }
};

}  // namespace

int RunJob(const std::string& path, bool hangers) {
  vormdoc::TDoc doc;
  std::string error;
  if (!vormdoc::LoadJobFile(path, plat::GetDataFolder(), doc, &error, nullptr)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  vormdoc::TakeModelNameFromFile(doc, path);
  editops::SetCurrentDocument(&doc);
  const std::filesystem::path p = std::filesystem::absolute(path);
  int result = 1;
  IncludingConsole console;
  std::optional<plat::ScopedUiServices> services;
  if (hangers) services.emplace(console);
  {
    // Both roads are batch runs: a question that only a user could answer is a refusal.
    BatchRun run(doc, hangers, true);
    run.SetJobPath((p.parent_path() / p.stem()).string());
    // Each line as the list shows it: a progress line that is replaced is printed all the same.
    run.Messages().SetObserver([&](bool) {
      std::printf("%s\n", run.Messages().Lines().back().text.c_str());
      std::fflush(stdout);
    });
    run.Run();
    if (hangers) {
      result = 1;
      for (const auto& line : run.Messages().Lines())
        if (line.text == "Selected support(s) included.") result = 0;
      if (result == 0 && !vormdoc::SaveJobFile(doc, path, true, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        result = 1;
      }
    } else {
      result = run.AnalysisComplete() ? 0 : 1;
    }
  }
  editops::SetCurrentDocument(nullptr);
  return result;
}

}  // namespace vormtool
