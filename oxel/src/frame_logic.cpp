#include "frame_logic.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "talv/kinds.hpp"
#include "uilib/text.hpp"

namespace oxel {

std::string GetMessageText(int key) {
  static const char* const texts[] = {
      "Please select a category.",
      "Please select a search field.",
      "Please enter the number of high table entries (maximum 1000).",
      "Please select at least one loadcase/combination.",
      "This feature can only be used when a single line is selected.",
      "These axes do not form a right-handed set.",
      "Unable to open Word. The mostly likely reason is that it is not installed on this computer. If this is not "
      "the case, please contact TALV support.",
      "Unable to open the document. Please contact TALV support.",
      "Save to Word completed successfully.",
      "View switch failure. Please contact TALV support.",
      "Unable to delete the .OXS file. This may be a permissions issue.",
      "Print all is only enabled for constraint and anchor stepping modes.",
      "Incorrect mode number(s) found in .DY1 file. Please contact TALV support.",
      "Please specify the number of modes required.",
      "This is not a valid branch. Please contact TALV support.",
      "Unable to get a satisfactory pixel format. Please contact TALV support.",
      "Printing failed - unable to render to this printer.",
      "Printing failed - insufficient memory.",
      "Please enter the statics scale factor.",
      "Please select just one displaced shape to animate.",
      "Please select one or more shapes, or clear the Display check box.",
      "Please choose separate monitors for pipework and results windows,or choose one of the single monitor "
      "options.",
  };
  if (key < 1 || key > 22) return "Error - message " + std::to_string(key) + " not recognised";
  return texts[key - 1];
}

std::string CompleteResultsPath(const std::string& path) {
  if (path.size() < 5) return path + ".SV1";
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".SV1" ? path : path + ".SV1";
}

std::string TitleText(bool jobLoaded, const std::string& resultsPath) {
  return jobLoaded ? "TALV OXEL : " + std::filesystem::path(resultsPath).stem().string() : "TALV OXEL";
}

bool BrowserCall(const std::string& programFolder, const std::string& resultsPath, const std::string& extension,
                 ProgramCall& call) {
  call.program = programFolder + "/browser";
  call.arguments = {"/TALV"};
  if (!extension.empty()) {
    if (resultsPath.size() < extension.size()) return false;
    call.arguments.push_back(resultsPath.substr(0, resultsPath.size() - extension.size()) + extension);
  }
  return true;
}

std::string ModelAnalysisWarnings(const std::vector<AnalysisCase>& cases, bool dynamicCombinationsUsed,
                                  int teeMarkerCount, const std::array<std::string, 5>& teeLabels) {
  std::string ill, notConverged;
  for (const AnalysisCase& c : cases) {
    if (c.ill_conditioned)
      ill += (ill.empty() ? "The following loadcases may be ill-conditioned:\n" : ", ") + uilib::Trimmed(c.name);
    if (c.not_converged)
      notConverged += (notConverged.empty() ? "The following loadcases have not converged:\n" : ", ") + uilib::Trimmed(c.name);
  }
  if (!ill.empty()) ill += "\n";
  if (!notConverged.empty()) notConverged += "\n";
  std::string text = ill + notConverged;
  if (!dynamicCombinationsUsed) text += "Dynamic analysis but no dynamics cases used in stress analysis";
  if (!text.empty()) text += "\n";
  if (teeMarkerCount > 0) {
    text += "Inconsistent tee markers at ";
    const int shown = std::min(teeMarkerCount, 5);
    for (int k = 0; k < shown; ++k) text += (k ? ", " : "") + teeLabels[k];
    if (teeMarkerCount > 5) text += " and " + std::to_string(teeMarkerCount - 5) + " others";
  }
  return text;
}

CommandUi CommandState(int command, const FrameState& s) {
  CommandUi ui;
  switch (command) {
    case kCmdPrintAll:
      ui.text = s.stepping_mode == 5   ? "Print all anchors..."
                : s.stepping_mode == 6 ? "Print all constraints..."
                                       : "Print all (constraint/anchor mode)";
      ui.enabled = s.stepping_mode == 5 || s.stepping_mode == 6;
      return ui;
    case kCmdSaveAllWord:
      ui.text = s.stepping_mode == 5   ? "Save all anchors to Word..."
                : s.stepping_mode == 6 ? "Save all constraints to Word..."
                                       : "Save all to word (constraint/anchor mode)";
      ui.enabled = s.stepping_mode == 5 || s.stepping_mode == 6;
      return ui;
    case kCmdCentreLine:
      ui.checked = s.centre_line_active;
      return ui;
    case kCmd3D:
      ui.checked = !s.centre_line_active;
      return ui;
    case kCmdValidationOutput: ui.enabled = s.job_loaded && s.listing_present[0]; return ui;
    case kCmdStaticsOutput: ui.enabled = s.job_loaded && s.listing_present[1]; return ui;
    case kCmdStressOutput: ui.enabled = s.job_loaded && s.listing_present[2]; return ui;
    case kCmdDynamicsOutput: ui.enabled = s.job_loaded && s.listing_present[3]; return ui;
    case 32787: ui.enabled = s.job_loaded && s.appendix_h; return ui;
    case 32883: ui.enabled = s.job_loaded && s.dynamics_kind != 0; return ui;
    case kCmdOpen:
    case kCmdExit:
    case kCmdAbout:
    case kCmdBrowser:
    // Commands without a rule: always enabled.
    case kCmdEditUserViews:
    case kCmdBackgroundColour:
    case kCmdLabelFont:
    case kCmdRestoreToolbars:
    case kCmdHelpContents:
    case kCmdViewIsometric:
    case kCmdViewAlongPlusX:
    case kCmdViewAlongMinusX:
    case kCmdViewAlongPlusY:
    case kCmdViewAlongMinusY:
    case kCmdViewAlongPlusZ:
    case kCmdViewAlongMinusZ:
      return ui;
    default:
      break;
  }
  if ((command >= kCmdUserView1 && command <= kCmdUserView1 + 24) || (command >= kCmdHighTable0 && command <= kCmdHighTable0 + 15))
    return ui;
  if (command >= kCmdPrevious1 && command < kCmdPrevious1 + 5) {
    const int n = command - kCmdPrevious1;
    ui.text = "&" + std::to_string(n + 1) + ". " + s.previous_jobs[n];
    ui.enabled = !s.previous_jobs[n].empty();
    ui.visible = ui.enabled;
    return ui;
  }
  ui.enabled = s.job_loaded;  // every other command of the rules' table needs a job
  return ui;
}

std::string DesignCodeName(int code) {
  static const char* const names[] = {"B31.1", "B31.3", "B31.4", "BS3351", "ASME III",
                                      "BS806", "BS7159", "BS8010 Pt2", "EN13480"};
  return code >= 1 && code <= 9 ? names[code - 1] : "No Code";
}

std::string NoStressResultsText(const std::string& fileName, int designCode, bool codeResults, bool codeWindows) {
  if ((codeResults && codeWindows) || designCode < 1 || designCode > 9) return {};
  const std::string code = DesignCodeName(designCode);
  if (codeResults) {
    const std::size_t dot = fileName.rfind('.');
    const std::string listing = (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + ".TL3";
    return fileName + " holds " + code + " code-check results, but the results program has no stress windows for " +
           code + ": the stresses and their ratios are in the code check's listing " + listing + ".";
  }
  return fileName + " holds no " + code + " code-check results: the job was analysed without its " + code +
         " check, so there are no stress results to show.";
}

std::string SteppingModeName(int mode) {
  static const char* const names[] = {"Pipes/Points", "Bends", "Rigids", "Specials",
                                      "Labels", "Anchors", "Constraints", "Junctions"};
  return mode >= 0 && mode <= 7 ? names[mode] : "";
}

static std::string Fixed0(double degrees) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", degrees);
  std::string t = buf;
  return t == "-0" ? "0" : t;
}

std::array<std::string, 10> PaneTexts(const PaneState& s) {
  std::array<std::string, 10> t;
  if (!s.job_loaded) return t;
  t[0] = s.calculation_id;
  t[1] = DesignCodeName(s.design_code);
  if (s.design_code != 0) t[1] += " " + std::to_string(s.code_year);
  if (!uilib::Trimmed(s.label).empty()) t[2] = "Label " + uilib::Trimmed(s.label);
  if (s.pipe_valid) t[3] = "Branch " + std::to_string(s.branch + 1);
  t[4] = "Pt " + std::to_string(s.point_number);
  static const char* const types[] = {"Straight", "Bend", "Special", "Rigid", "Reducer", "Mitre"};
  if (s.pipe_valid && s.pipe_type >= 1 && s.pipe_type <= 6) t[5] = types[s.pipe_type - 1];
  if (s.pipe_valid) t[6] = s.at_first_point ? "Initial" : "Final";
  t[7] = SteppingModeName(s.stepping_mode);
  t[8] = "Elev: " + Fixed0(s.elevation);
  t[9] = "Rot: " + Fixed0(s.rotation);
  return t;
}

const std::array<std::string, 10>& PaneWidthTexts() {
  static const std::array<std::string, 10> t = {"AAAAAAAAAAAAAAAAA", "BS8010 Pt2 NNNN", "Label NNNNNNNN",
                                                "Branch 8888 Class 3", "Pt 888", "A long type", "Initial",
                                                "Constraints  ", "Elev: 9999", "Rotn: 9999"};
  return t;
}

}  // namespace oxel

namespace oxel {

const std::array<int, 6>& HeldButtonRepeat::Buttons() {
  static const std::array<int, 6> buttons = {kCmdElevDown, kCmdElevUp, kCmdRotLeft, kCmdRotRight, kCmdZoomIn, kCmdZoomOut};
  return buttons;
}

}  // namespace oxel

namespace oxel {

bool IsReportCommand(int command) {
  for (int c : {kCmdAnchorReport, kCmdConstraintReport, kCmdPointForceReport, kCmdSupportCheckReport, kCmdAppendixHReport,
                kCmdLocationsReport, kCmdDynamicsReport, kCmdHighTableReport, kCmdOutputWarnings})
    if (c == command) return true;
  return false;
}

const std::vector<std::string>& SteppingModeEntries() {
  static const std::vector<std::string> entries = {"Pipe / points",     "Bends",   "Rigid sections", "Special parts",
                                                   "Branch end labels", "Anchors", "Constraints",    "Junctions"};
  return entries;
}

std::string SteppingModePrompt(int currentMode) {
  const auto& entries = SteppingModeEntries();
  const std::string current =
      currentMode >= 0 && currentMode < static_cast<int>(entries.size()) ? entries[currentMode] : "ERROR";
  return "Select the class of items over which the Jump command will move the selection.\nThe current mode is " +
         current;
}

int SteppingModeOfEntry(const std::string& entry) {
  const auto& entries = SteppingModeEntries();
  for (std::size_t k = 0; k < entries.size(); ++k)
    if (entries[k] == entry) return static_cast<int>(k);
  return -1;
}

int VerticalIndexOfAxis(const std::string& letter) { return talv::file_word(talv::vertical_from_letter(letter)); }

std::string VerticalAxisOfIndex(int index) { return std::string(1, talv::letter(talv::vertical_from_word(index))); }

int LabelFontPixelHeight(int tenths, int dpi) { return -static_cast<int>(std::lround(tenths * double(dpi) / 720.0)); }

int LabelFontTenths(int pixelHeight, int dpi, int previousTenths) {
  if (dpi == 0) return previousTenths;
  return static_cast<int>(std::lround(720.0 * -pixelHeight / dpi));
}

bool ViewDirectionAngles(int command, double& rotation, double& elevation) {
  struct Row {
    int command;
    double rotation, elevation;
  };
  static const Row rows[] = {{kCmdViewIsometric, 45, 30},   {kCmdViewAlongPlusX, 180, 0}, {kCmdViewAlongMinusX, 0, 0},
                             {kCmdViewAlongPlusY, 0, -90},  {kCmdViewAlongMinusY, 0, 90}, {kCmdViewAlongPlusZ, 270, 0},
                             {kCmdViewAlongMinusZ, 90, 0}};
  for (const Row& r : rows)
    if (r.command == command) {
      rotation = r.rotation;
      elevation = r.elevation;
      return true;
    }
  return false;
}

}  // namespace oxel
