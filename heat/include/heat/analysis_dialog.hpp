// The analysis dialog: deletes the run's old files, writes the thermal input, runs tlinht and,
// when it left the binary file, tlheat (each from the program folder with an argument list and
// the job folder as working folder), lists their output line by line, then starts the output
// browser on the listing. While a child runs, Run cannot start again and the dialog stays.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "plat/captured_process.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {
class SListBox;
}

namespace heat {

class CAnalysisDlg : public uilib::CBaseDialog {
 public:
  enum : int { kRun = 1064, kOutput = 1011, kHeader = 1076 };
  inline static constexpr qint64 kTag = 56789;
  // Starts a program without waiting (the output browser).
  using Starter = std::function<void(const std::vector<std::string>& args)>;

  explicit CAnalysisDlg(QWidget* parent);
  ~CAnalysisDlg() override;

  // The folder the programs are started from (the running program's folder by default).
  void SetProgramFolder(std::string folder) { program_folder_ = std::move(folder); }
  void SetBrowserStarter(Starter starter) { start_browser_ = std::move(starter); }

  void RunAnalysis();
  bool Running() const { return running_; }
  uilib::SListBox* Output() const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

 private:
  bool DeleteOldFiles(const std::string& base);
  bool RunProgram(const std::vector<std::string>& args);
  void OnCapturedOutput(const QString& line);
  void Progress(const std::string& text, bool bold = false);
  void Error(const std::string& text);

  std::string program_folder_;
  Starter start_browser_;
  bool running_ = false;
  plat::SignallingCapturedProcess capture_;
};

// The path of the file in the folder whose name equals `name` ignoring case (the exact name
// first); "" when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name);

}  // namespace heat
