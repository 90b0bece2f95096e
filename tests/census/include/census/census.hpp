// The window census: opens the windows a graphical program can reach and checks that each fits
// a 1280 x 800 screen and paints whole. A census test per program walks the program's own menus,
// tool bars and dialog tables through Census::Reach, so that a new dialog is checked without
// being named in a test; every window it opens is checked, grabbed into the gallery folder and
// closed with Escape. Windows that cannot be opened are listed with the reason, never skipped
// silently.
//
// The checks of one window (CheckWindow):
// - the window fits the screen and lies on it; its OK, Cancel, Close and Help buttons lie inside
//   it and on the screen;
// - every visible control has a size, lies inside its parent, and overlaps no other visible control
//   (a control and the controls inside it aside);
// - no label, check box, radio button or push button shows its text cut short;
// - labels standing over a grid without headings of its own stand over its columns;
// - no two visible labels, buttons, tabs or menu titles of the window share a keyboard letter.
// Reach adds the checks of behaviour: Return in a grid cell or a multi-line field does not end
// the dialog, Escape closes it without changing the job, and every check box and radio button
// acts when it is clicked: it changes what the window shows, or what its OK (or, in a window
// without OK, a button of its own) stores; one the census cannot judge is a finding too.
#pragma once
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QImage;
class QApplication;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace census {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 800;

// Makes the offscreen platform's screen 1280 x 800 at 96 dpi. Call before the application
// object is made.
void UseCensusScreen();
// The test program's application object on the census screen (made on first use).
QApplication& App();

struct Finding {
  std::string window;   // the window's title (and state)
  std::string control;  // the control's identifier ("ctl1017", or its kind and text)
  std::string problem;
};

// The checks of one shown window's geometry and texts.
std::vector<Finding> CheckWindow(QWidget* window, const std::string& name = {});
// The checks of one menu's items (a keyboard letter used twice).
std::vector<Finding> CheckMenu(QMenu* menu, const std::string& name);

// The checks of a view's picture after Open: the drawing covers at least a third of the view's
// width or height, in at least three colours beside the background, and the label texts are
// drawn (the picture with labels differs from the one without by more than `labels` labels'
// worth of pixels: a leader line alone changes about 30 pixels, a name of two letters as many).
std::vector<Finding> CheckViewPicture(const QImage& labelled, const QImage& bare, int labels, const std::string& view);

// The identifier of a control in a finding.
std::string ControlName(const QWidget* w);
// The window's title (without the modified mark), else its class.
std::string WindowName(const QWidget* w);

class Census {
 public:
  // program: the gallery's folder name (gallery/<program> beside the test program).
  explicit Census(std::string program);
  ~Census();
  Census(const Census&) = delete;
  Census& operator=(const Census&) = delete;

  // Checks a shown window under its title and the state (a tab, a ticked option) and grabs it
  // into the gallery. Counts one window.
  void Check(QWidget* window, const std::string& state = {});

  // Called for every window a Reach opens, after its first check and before it is closed: the
  // program's own states (tick an option and Check again, open the nested windows through a
  // nested Reach).
  using WindowHook = std::function<void(QWidget* window, Census& census)>;
  // Runs the command; every modal or new top-level window it opens is checked (each tab of its
  // tab widgets too), passed to the hook, and closed with Escape (a finding when Escape does not
  // close it or changes the job; a window the hook closes is not held to the job). A command
  // listed as not reached before (in another state) is taken off that list. Returns the number
  // of windows it opened.
  int Reach(const std::string& command, const std::function<void()>& trigger, const WindowHook& hook = {});
  // A window the census cannot open, with the reason (listed and counted, once: a later reason
  // for the same window replaces the earlier one; a command reached before, in another state, is
  // not listed).
  void NotReached(const std::string& window, const std::string& reason);
  // A fingerprint of the job (its saved bytes, say); Escape must leave it as it was. It is taken
  // once the work a command or window left to the event loop (posted events, zero timers, deferred
  // deletes) has run, before the command and after its windows are closed.
  void SetJobState(std::function<std::string()> fingerprint) { job_state_ = std::move(fingerprint); }
  // Commands whose name holds `words` must open a window (`what`): one that opens none is a
  // finding, not a command that opened no window, and so is one that no state the census sets
  // makes available (ListNotAvailable).
  void ExpectWindow(const std::string& words, const std::string& what) { expected_.emplace_back(words, what); }
  // Shows each page of a window in turn (`show(i)`, i from 0 to pages - 1, shows the page and
  // returns its name) and checks it under "page <name>". The window keeps its place and size while
  // the user walks its pages: each page that moves or resizes it from where the one before left it
  // is a finding.
  void CheckPages(QWidget* window, int pages, const std::function<std::string(int)>& show);
  // How the job is kept and put back: `keep` takes the job as it stands and returns what puts it
  // back. With it a check box or radio button whose click the window does not show and does not
  // read back when it opens again is judged by what OK stores with the click and without it.
  void SetJobKeeping(std::function<std::function<void()>()> keep) { keep_job_ = std::move(keep); }
  // What an OK writes through a file dialog (an export) is what it stores: before the switch walk
  // presses OK, `before` gives the file dialogs an answer; after, `written` returns what was written
  // there (and withdraws the answer when no dialog took it).
  void SetOkFiles(std::function<void()> before, std::function<std::string()> written) {
    before_ok_ = std::move(before);
    written_at_ok_ = std::move(written);
  }
  // The switches of a window (by its title) without OK judged through a button of its own (Find
  // Next, Jump To, Apply, Load..., Go): `prepare` gives the window and the program around it the
  // state in which the button acts, the same before each press (a text to find typed and the
  // listing at a given line, the folder of the files to load chosen); the button is pressed with the
  // switch clicked and without, the window still open, and what the press stores (the job, the
  // settings, a file written: SetOkFiles) or shows in the windows around it compared. A window
  // the press opens goes to `answer` (a choice the button asks for), and is closed after it.
  void JudgeWith(const std::string& window, const std::string& button, std::function<void(QWidget*)> prepare = {},
                 std::function<void(QWidget*)> answer = {}) {
    judges_[window] = {button, std::move(prepare), std::move(answer)};
  }
  // Clicks every check box and radio button of the window in the state it now shows (a record
  // its New made, a choice of its list), as Reach does after the window's hook; those that show
  // nothing are judged once the Reach's windows are closed.
  void WalkSwitches(QWidget* window) { ClickSwitches(window); }
  // How many times the switch walk presses OK on a window to judge one of its switches (once for
  // each job it meets the switch on).
  static constexpr int kMostJudgings = 6;
  // Adds a finding of the program's own checks.
  void Add(Finding f) { findings_.push_back(std::move(f)); }

  // Every action of the window's menu bar (and submenus) and tool bars, through Reach. Actions
  // whose text (without '&') is a key of `skip` are listed as not reached with that reason;
  // switches (checkable actions) open no window and are left as they are; disabled actions are
  // listed as not reached in this state. Each menu's keyboard letters are checked.
  void WalkMenus(QMainWindow& frame, const std::map<std::string, std::string>& skip, const WindowHook& hook = {});
  // The same for a window with a menu bar of its own (a dialog's), and its tool bars.
  void WalkMenus(QWidget& window, QMenuBar* menu_bar, const std::map<std::string, std::string>& skip,
                 const WindowHook& hook = {});
  // The commands of the window's menu bar and tool bars under the names WalkMenus gives them.
  static std::map<std::string, QAction*> MenuCommands(QWidget& window, QMenuBar* menu_bar);
  // The reason WalkMenus (and the button walk) lists a disabled command with.
  static constexpr const char* kNotAvailableHere = "not available in this state";

  // The commands of the frame's menus and tool bars listed as not available in the state they
  // were walked in, tried in a state the program lacks until then: `set` sets it as the user does
  // (on the job as saved, say) and leaves the commands' enabled states current. Each command it
  // enables is reached in it, the state set anew before each (a command may end it: a selection
  // cancelled), and so is one that only an earlier one enables (an import after the export that
  // writes its file). Returns the number of commands reached.
  int ReachInState(QMainWindow& frame, const std::function<void()>& set, const WindowHook& hook = {});
  // The commands of the frame's menus and tool bars still listed as not available in the state
  // walked, once the census has tried every state it sets, are listed with the reason instead;
  // one that must open a window (ExpectWindow) is a finding.
  void ListNotAvailable(QMainWindow& frame, const std::string& reason);

  // From now on every window a Reach opens has its push buttons pressed in turn (after its hook),
  // each through a nested Reach named "<window> > <button>", so that the windows its buttons open
  // are checked too (to three windows deep, a window not again inside itself; the buttons of a
  // window deeper still are listed as not reached). OK, Cancel, Close
  // and Help are left to the window's own checks; a button whose text (without '&', or its tip
  // when it shows no text) is a key of `skip` is listed as not reached with that reason, and so is
  // a disabled one. A press that opens no window but changes the job is listed as acting at once,
  // and from there the job as it stands is the one that Escape must keep.
  // The lists of those windows have their context menus walked too (the menu of the context menu
  // event on the first item): each item through a nested Reach named "<window> > <list> menu >
  // <item>"; a list without a menu is passed over.
  void WalkButtons(std::map<std::string, std::string> skip);
  // How many windows deep buttons are pressed; the buttons of a window deeper still are listed as
  // not reached.
  static constexpr std::size_t kButtonDepth = 3;

  // Presses the window's push buttons as WalkButtons does, in the state the window now shows (a
  // hook's choice in a list, say) and on each page of its tab widgets.
  void PressButtons(QWidget* window, const WindowHook& hook = {});

  // The items of the context menu that a right click at the point of the widget opens, by path
  // ("Edit...", "Show > Labels"); none when it opens no menu.
  static std::vector<std::string> ContextMenuItems(QWidget* target, QPoint at);
  // Opens the context menu again and chooses the item (a path of ContextMenuItems) as a user
  // would; false when it is not there or disabled (the menu closed again).
  // Without `click_too` the menu is opened by the context menu event alone, never a right click.
  static bool ChooseContextMenuItem(QWidget* target, QPoint at, const std::string& item, bool click_too = true);
  // Every item of the widget's context menu at the point, through Reach ("<name> > <item>"),
  // `fresh` run before each (a fresh copy of the job, say); a disabled item is listed as not
  // reached. A finding when the widget opens no context menu there. Returns the number of items.
  int WalkContextMenu(const std::string& name, QWidget* target, QPoint at, const std::function<void()>& fresh = {},
                      const WindowHook& hook = {});

  // Findings whose text holds `words` come from the program's own texts as they stand (a menu
  // that gives one keyboard letter twice, say): they are listed with the reason, not failed.
  void Accept(const std::string& words, const std::string& reason) { accepted_.emplace_back(words, reason); }

  int Checked() const { return checked_; }
  // The findings, those accepted aside.
  std::vector<Finding> Findings() const;
  const std::vector<std::pair<std::string, std::string>>& Unreached() const { return unreached_; }
  // "N windows checked", then the windows not reached with their reasons, the commands that
  // opened no window and those that changed the job at once.
  std::string Summary() const;
  // The findings, one a line ("window: control: problem").
  std::string FindingsText() const;
  QString GalleryFolder() const { return gallery_; }

 private:
  void Poll();
  // Runs the event loop until the work left to it is done: posted events (queued signals and
  // zero-delay single shots), timers of interval 0 and deferred deletes, and the work they leave in
  // turn; timers that wait a while are not waited for. Ends at a pass that hands out nothing, or
  // after kMostWorkPasses (a window that keeps posting work).
  void RunPendingWork();
  static constexpr int kMostWorkPasses = 100;
  // The entry of ExpectWindow whose words the command's name holds, else the end.
  std::vector<std::pair<std::string, std::string>>::const_iterator Expected(const std::string& command) const;
  void Handle(QWidget* w, const WindowHook& hook);
  // Runs the command, the modal windows it opens handed to Poll; the top-level windows it left
  // open that were not there before. The polling stays on, for the caller to end.
  std::vector<QPointer<QWidget>> RunCommand(const std::function<void()>& trigger);
  void WalkMenuItems(const std::string& name, QWidget* target, QPoint at, const std::vector<std::string>& items,
                     const std::function<void()>& fresh, const WindowHook& hook, bool click_too = false);
  void CheckBehaviour(QWidget* w);
  bool CloseWithEscape(QWidget* w);

  // The switch walk: every check box and radio button of a window clicked in turn (each of its
  // pages, those that clicks show or enable too); a click that changes nothing the window shows
  // nor the job is judged at OK once its window is closed (JudgeSwitch).
  struct SwitchClick {
    std::string id;       // the control (its identifier, else its kind and text)
    std::string restore;  // a radio button: the one of its group checked before the click
  };
  struct QuietSwitch {
    std::string window;
    SwitchClick click;
    std::string name;                 // ControlName, for the lists
    std::vector<SwitchClick> before;  // the clicks of the walk before it in its window
  };
  struct SwitchState {
    std::string window, name;
    bool acted = false;
    int judgings = 0;
    std::set<std::size_t> judged_on;  // the jobs judged on (hashes of their states)
    std::string unjudged;  // why it could not be judged, when it could not
    std::string judged_at = "OK";  // the button pressed to judge it
  };
  void ClickSwitches(QWidget* w);
  void JudgeSwitch(const QuietSwitch& q, const std::function<void()>& trigger);
  // Runs the trigger again with every window it opens handed to `act` (the first) or closed
  // (those after it, and any `act` leaves open); false when it opened none.
  bool Reopen(const std::function<void()>& trigger, const std::function<void(QWidget*)>& act);
  void Rebase();
  std::vector<Finding> AllFindings() const;
  bool IsAccepted(const Finding& f) const;
  // The words of the finding of a switch that could not be judged, before the reason.
  static constexpr const char* kNotJudged = "it could not be judged: ";

  std::string program_;
  QString gallery_;
  int checked_ = 0;
  int shots_ = 0;
  std::vector<Finding> findings_;
  std::vector<std::pair<std::string, std::string>> unreached_;
  std::vector<std::pair<std::string, std::string>> accepted_;
  std::function<std::string()> job_state_;
  // Windows being handled or done in the running Reach; the hook of the innermost one.
  std::set<QWidget*> handled_;
  std::vector<WindowHook> hooks_;
  std::vector<int> escapes_;  // windows closed with Escape, per running Reach
  std::vector<std::string> silent_;  // commands that opened no window
  std::vector<std::string> acting_;  // commands that changed the job at once, without a window
  std::vector<std::string> baselines_;  // the job before each running Reach
  std::set<std::string> reached_;  // commands run through Reach
  std::vector<std::pair<std::string, std::string>> expected_;  // words of commands that must open a window
  bool walk_buttons_ = false;
  std::map<std::string, std::string> button_skip_;
  std::vector<std::string> pressing_;  // windows whose buttons are being pressed, outermost first
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int polling_ = 0;
  int opened_ = 0;
  std::map<std::string, SwitchState> switches_;  // by window and control
  std::vector<std::vector<QuietSwitch>> quiet_;  // per running Reach: switches to judge at OK
  std::function<void(QWidget*)> reopened_;       // while JudgeSwitch reopens a window
  std::function<void(QWidget*)> answering_;      // takes the windows the judging press opens
  bool reopen_taken_ = false;
  std::function<std::function<void()>()> keep_job_;
  std::function<void()> before_ok_;
  std::function<std::string()> written_at_ok_;
  struct Judge {
    std::string button;
    std::function<void(QWidget*)> prepare, answer;
  };
  std::map<std::string, Judge> judges_;  // by window: how a window without OK is judged
};

}  // namespace census
