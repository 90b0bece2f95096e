// The main window of the library manager: a menu bar, an empty client area and a status bar
// with the commands' prompts. Each Library command runs one modal library dialog; the frame
// holds the library lock for the whole run.
#pragma once
#include <QFrame>
#include <QMainWindow>
#include <functional>
#include <map>

#include "libedit_dlg.hpp"

class QAction;

namespace libedit {

// The empty client area, in the workspace colour.
class CChildView : public QFrame {
 public:
  explicit CChildView(QWidget* parent);
};

class CMainFrame : public QMainWindow, public LibraryLock {
 public:
  enum : int {
    kExit = 57665, kAbout = 57664, kHelpContents = 32786,
    kMaterials = 32771, kPipes = 32772, kValves = 32792, kFlanges = 32793, kRigidParts = 32799,
    kReducers = 32788, kBends = 32800, kVariableLoad = 32796, kConstantLoad = 32797,
  };
  // Runs a library dialog modally over the frame.
  using LibraryCommand = std::function<void(CMainFrame&)>;
  // Asks the library password over the frame; true when it was given.
  using PasswordAsker = std::function<bool(QWidget*)>;

  CMainFrame();
  ~CMainFrame() override;

  bool UnlockSystemLibrary() override;
  bool LibraryUnlocked() const { return unlocked_; }
  // Tests answer the password question themselves.
  void SetPasswordAsker(PasswordAsker ask) { ask_password_ = std::move(ask); }

  // The menu command of that id (nullptr when there is none); triggering it runs the command.
  QAction* Command(int id) const;
  void OnHelpContents();
  void OnAppAbout();

 private:
  void BuildMenus();
  std::map<int, QAction*> commands_;
  CChildView* view_;
  bool unlocked_ = false;
  PasswordAsker ask_password_;
};

// The library dialogs that the Library menu runs, by command; a command without one is disabled.
const std::map<int, CMainFrame::LibraryCommand>& LibraryDialogs();

}  // namespace libedit
