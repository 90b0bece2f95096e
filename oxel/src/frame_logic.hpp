// The main frame's rules without widgets: the message catalogue, the completion of a results
// path, the title, the browser's argument list, the model analysis warnings, the command states
// and the status-bar pane texts as functions of the state they read.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace oxel {

// Command numbers of the menus and toolbars.
enum Command : int {
  kCmdOpen = 57601,
  kCmdExit = 57665,
  kCmdAbout = 57664,
  kCmdPrevious1 = 32771,  // to 32775
  kCmdToLabel = 901,
  kCmdToBranch = 902,
  kCmdJump = 904,
  kCmdChange = 905,
  kCmdZoomDrag = 1003,
  kCmdZoomIn = 1004,
  kCmdZoomOut = 1005,
  kCmdFit = 1006,
  kCmdCentre = 51688,
  kCmdElevDown = 32800,
  kCmdRotLeft = 32801,
  kCmdRotRight = 32802,
  kCmdElevUp = 32803,
  kCmdViewDirection = 32815,
  kCmdPipePoint = 32776,
  kCmdPrintView = 32784,
  kCmdSaveBitmap = 32794,
  kCmdSteppingMode = 32795,
  kCmdValidationOutput = 32875,
  kCmdStaticsOutput = 32876,
  kCmdStressOutput = 32878,
  kCmdDynamicsOutput = 32877,
  kCmdPrintAll = 32879,
  kCmdSaveAllWord = 32881,
  kCmdCentreLine = 32844,
  kCmd3D = 32837,
  kCmdBrowser = 32900,
};

// Message `key` of the program's catalogue (1 to 22).
std::string GetMessageText(int key);

// ".SV1" appended unless the path already ends in ".SV1" in any case.
std::string CompleteResultsPath(const std::string& path);
// "TALV OXEL", with " : " and the job's name (the results file's name without its folder and
// extension) while a job is loaded, as desktop programs name their document.
std::string TitleText(bool jobLoaded, const std::string& resultsPath);

// The browser's program and arguments: "<programFolder>/browser", "/TALV" and, with an
// extension, the results path with as many characters taken off its end as the extension has,
// then the extension. False (nothing to start) when the results path is shorter than the
// extension.
struct ProgramCall {
  std::string program;
  std::vector<std::string> arguments;
};
bool BrowserCall(const std::string& programFolder, const std::string& resultsPath, const std::string& extension,
                 ProgramCall& call);

// The text of the model analysis warnings; empty when there are none.
struct AnalysisCase {
  std::string name;
  bool ill_conditioned = false;
  bool not_converged = false;
};
std::string ModelAnalysisWarnings(const std::vector<AnalysisCase>& cases, bool dynamicCombinationsUsed,
                                  int teeMarkerCount, const std::array<std::string, 5>& teeLabels);

// What the command-state rules read.
struct FrameState {
  bool job_loaded = false;
  std::array<bool, 4> listing_present{};  // .TL1 to .TL4
  bool appendix_h = false;
  int dynamics_kind = 0;
  int stepping_mode = 0;
  bool centre_line_active = true;
  std::array<std::string, 5> previous_jobs;
};
struct CommandUi {
  bool enabled = true;
  bool checked = false;
  bool visible = true;  // an empty entry of the previous jobs is left out of the menu
  std::string text;  // empty: the menu's own text stays
};
CommandUi CommandState(int command, const FrameState& state);

// What the status-bar panes read.
struct PaneState {
  bool job_loaded = false;
  std::string calculation_id;
  int design_code = 0;
  int code_year = 0;
  std::string label;      // the first label at the current point, "" for none
  bool pipe_valid = false;
  int branch = -1;        // branch index of the current pipe
  int point_number = 0;
  int pipe_type = 0;
  bool at_first_point = false;
  int stepping_mode = 0;
  double elevation = 0;
  double rotation = 0;
};
// The ten pane texts besides the message pane, in the bar's order (job, code, label, branch,
// point, type, Initial/Final, stepping mode, elevation, rotation).
std::array<std::string, 10> PaneTexts(const PaneState& state);
// The texts that size the panes, in the same order.
const std::array<std::string, 10>& PaneWidthTexts();

std::string DesignCodeName(int code);
// Why "Stress results" shows nothing: the job names a design code but its results file (the file
// name given) holds no code-check results of it, or holds them for a code that no stress window
// shows (`codeWindows` false: B31.4, BS3351), whose results the code check's listing (.TL3) gives.
// Empty when there is nothing to explain (no design code, or windows show the results).
std::string NoStressResultsText(const std::string& fileName, int designCode, bool codeResults, bool codeWindows = true);
std::string SteppingModeName(int mode);

}  // namespace oxel

namespace oxel {

// The repeat of a held view button, ticked every 20 ms: the first repeat on the 10th tick, then
// every 2nd tick. `pressed` answers whether a command's toolbar button is held down.
class HeldButtonRepeat {
 public:
  static constexpr int kPeriodMs = 20;
  static const std::array<int, 6>& Buttons();
  // The command to run on this tick, 0 for none; `released` is set when the held button was let go
  // (the view then repaints).
  template <class Pressed>
  int Tick(Pressed pressed, bool& released) {
    released = false;
    if (held_ != 0 && !pressed(held_)) {
      held_ = 0;
      released = true;
    }
    if (held_ != 0) {
      ++count_;
      if (count_ == 10) return held_;
      if (count_ >= 12) {
        count_ = 10;
        return held_;
      }
      return 0;
    }
    for (int c : Buttons())
      if (pressed(c)) held_ = c;
    count_ = 0;
    return 0;
  }
  int Held() const { return held_; }

 private:
  int held_ = 0;
  int count_ = 0;
};

}  // namespace oxel

namespace oxel {

// The further commands of the menus.
enum MoreCommand : int {
  kCmdPipePointResults = 32776,
  kCmdAnchorResults = 32781,
  kCmdConstraintResults = 32782,
  kCmdStressResults = 32783,
  kCmdHighTable = 32788,
  kCmdDisplacedShapes = 32880,
  kCmdJumpTo = 32870,
  kCmdAddUserLabel = 32871,
  kCmdEditUserLabels = 32872,
  kCmdHideLabels = 32873,
  kCmdShowHideLabels = 32874,
  kCmdRestoreLabelPositions = 32868,
  kCmdSelectView = 32890,
  kCmdEditUserViews = 1001,
  kCmdAnchorReport = 32785,
  kCmdConstraintReport = 32786,
  kCmdPointForceReport = 32898,
  kCmdSupportCheckReport = 32889,
  kCmdAppendixHReport = 32787,
  kCmdLocationsReport = 32888,
  kCmdDynamicsReport = 32883,
  kCmdHighTableReport = 32893,
  kCmdOutputWarnings = 32897,
  kCmdBranchesDisplayed = 32796,
  kCmdVerticalDirection = 32799,
  kCmdBackgroundColour = 32887,
  kCmdLabelFont = 32896,
  kCmdRestoreAllSettings = 32869,
  kCmdRestoreToolbars = 32886,
  kCmdTile = 32892,
  kCmdTilingPreferences = 32891,
  kCmdHelpContents = 32884,
  kCmdConfigureResults = 32885,
  kCmdViewIsometric = 1037,
  kCmdViewAlongPlusX = 32824,
  kCmdViewAlongMinusX = 32819,
  kCmdViewAlongPlusY = 32821,
  kCmdViewAlongMinusY = 1036,
  kCmdViewAlongPlusZ = 32825,
  kCmdViewAlongMinusZ = 32822,
  kCmdUserView1 = 1524,   // to 1548
  kCmdHighTable0 = 2000,  // to 2015
};

// The report commands (their handlers come with the reports).
bool IsReportCommand(int command);

// The stepping modes' entry texts, modes 0 to 7, and the stepping dialog's prompt for a mode.
const std::vector<std::string>& SteppingModeEntries();
std::string SteppingModePrompt(int currentMode);
// The mode of an entry text, -1 for none.
int SteppingModeOfEntry(const std::string& entry);

// The vertical-direction dialog's index for an axis letter (0 X, 2 Z, 1 otherwise), and back.
int VerticalIndexOfAxis(const std::string& letter);
std::string VerticalAxisOfIndex(int index);

// The label font's height: tenths of a point to a negative pixel height at `dpi`, and back (the
// tenths stay as they were for a dpi of 0).
int LabelFontPixelHeight(int tenths, int dpi);
int LabelFontTenths(int pixelHeight, int dpi, int previousTenths);

// The rotation and elevation of a viewing-direction command (false for another command).
bool ViewDirectionAngles(int command, double& rotation, double& elevation);

}  // namespace oxel
