// Start-up of the browser: the command line, the main frame, the command-line listings, the
// hidden start that prints the last listing and ends.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cli.hpp"

namespace browser {

class CMainFrame;

class CBrowser2App {
 public:
  // params: the command line without the program name.
  explicit CBrowser2App(const std::vector<std::string>& params);
  ~CBrowser2App();
  // Creates the frame, opens the listings and shows the frame, or (hidden start) prints the
  // last listing opened and closes the frame. False when the program is to end at once.
  bool InitInstance();
  CMainFrame* Frame() { return frame_.get(); }
  const CBrowser2CLI& Cli() const { return cli_; }
  // True when the hidden start has printed (or found nothing to print) and closed the frame.
  bool Finished() const { return finished_; }

 private:
  CBrowser2CLI cli_;
  std::unique_ptr<CMainFrame> frame_;
  bool finished_ = false;
};

// The whole program: QApplication, UI services, the application object and the event loop.
int RunBrowser(int argc, char** argv);

}  // namespace browser
