// The groups of the per-job settings file (.OXS) that the main frame writes when a job closes and
// reads when it opens: the camera, the current position, the label state, the frame window's
// rectangle, the branches displayed and the report set-ups. The result windows' groups belong to
// the result manager. The file object and its format are CConfigFile's.
#pragma once
#include <functional>

#include "oxel/framework/config_file.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"

namespace oxfw {

// The frame window's rectangle in screen pixels.
struct FrameRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What the settings need of the frame window; the main frame fills it. Unset parts do nothing.
struct FrameWindow {
  std::function<FrameRect()> get_rect;
  std::function<void(const FrameRect&)> set_rect;
  std::function<int()> desktop_bottom;  // the desktop window's bottom in pixels
};

class JobSettings {
 public:
  // "Working Volume", "Zoom", "Aim". An absent number keeps the camera's value (the fitted
  // view); an "Aim"/"Vertical" other than "X", "Y" or "Z" gives "Y".
  static void SaveViewState(CConfigFile& f, const GfxInterface& gfx);
  static void LoadViewState(CConfigFile& f, GfxInterface& gfx);
  // "Current": point, pipe and stepping mode.
  static void SaveCurrentPosition(CConfigFile& f, const GfxInterface& gfx);
  static void LoadCurrentPosition(CConfigFile& f, GfxInterface& gfx);
  // "Label", "UserLabel", "LabCat", "LabelsOff". A user label's text follows its five numbers
  // after one blank; a value without the blank (older files) is read as before.
  static void SaveLabelState(CConfigFile& f);
  static void LoadLabelState(CConfigFile& f);
  // "Main".
  static void SaveFrameRect(CConfigFile& f, const FrameWindow& frame);
  static void LoadFrameRect(CConfigFile& f, const FrameWindow& frame);
  // "Branch".
  static void SaveBranchesDisplayed(CConfigFile& f);
  static void LoadBranchesDisplayed(CConfigFile& f);
  // "AncRep", "ConRep", "PoiRep", "LocRep", "SupportCheck".
  static void SaveReportSetups(CConfigFile& f);
  static void LoadReportSetups(CConfigFile& f);

  // Every group above in the file's order, and the readers in the frame's order (the result
  // manager's groups come after these; the caller reads the current position once more after
  // them).
  static void SaveAll(CConfigFile& f, const GfxInterface& gfx, const FrameWindow& frame);
  static void LoadAll(CConfigFile& f, GfxInterface& gfx, const FrameWindow& frame);

  // The stored forms of a user label and of a report line.
  static std::string UserLabelText(const ExtraLabel& label);
  static ExtraLabel ParseUserLabel(const std::string& text);
  static std::string ReportLineText(const CRepComb& line, int value);
};

}  // namespace oxfw

// ---------------------------------------------------------------------------------------------
// The job's settings file as the main frame keeps it: the path beside the results file, the whole
// file written when the job closes and read after it opens (the result manager's groups after the
// frame's).
namespace oxfw {

class CResManager;

// The results path with its last four characters replaced by ".OXS"; false for a path shorter
// than five characters.
bool GetJobSettingsPath(std::string& path);
// A new file of every group, the result manager's last (none without a manager); false when no
// path can be formed or the file cannot be written (the old file then stays).
bool SaveJobSettings(const GfxInterface& gfx, const FrameWindow& frame, CResManager* manager);
// Reads the file and applies it: the frame's groups, the result manager's, then the current
// position once more (the saved one wins over what the reopened windows did). False, applying
// nothing, without a path or a readable file.
bool LoadJobSettings(GfxInterface& gfx, const FrameWindow& frame, CResManager* manager);

}  // namespace oxfw
