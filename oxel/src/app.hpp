// Start-up of the results program: the command line, the main frame, the command-line job.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cli.hpp"
#include "results/results.hpp"

namespace oxel {

class CMainFrame;

class COxelApp {
 public:
  explicit COxelApp(const std::vector<std::string>& params);
  ~COxelApp();
  // Shows the results reader's messages (a file it refuses and why, the version warning) in
  // message boxes without owner, creates and shows the frame, then opens the command line's job
  // (and runs the test mode).
  bool InitInstance();
  CMainFrame* Frame() { return frame_.get(); }
  const CLI& Cli() const { return cli_; }

 private:
  CLI cli_;
  std::unique_ptr<CMainFrame> frame_;
  results::MessageSink previousSink_;
  bool sinkInstalled_ = false;
};

int RunOxel(int argc, char** argv);

}  // namespace oxel
