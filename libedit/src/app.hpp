// Start-up of the library manager: the main frame, and the refusal to run beside the model
// editor, which cannot reload library changes while it runs.
#pragma once
#include <memory>

namespace libedit {

class CMainFrame;

// The marker that the model editor holds while it runs.
inline constexpr const char* kEditorMarker = "VORM";

class CLibeditApp {
 public:
  CLibeditApp();
  ~CLibeditApp();
  // Builds and shows the frame; with the editor running, warns and closes it. False when the
  // program is to end at once.
  bool InitInstance();
  CMainFrame* Frame() { return frame_.get(); }

 private:
  std::unique_ptr<CMainFrame> frame_;
};

// The whole program: QApplication, UI services, the application object and the event loop.
int RunLibedit(int argc, char** argv);

}  // namespace libedit
