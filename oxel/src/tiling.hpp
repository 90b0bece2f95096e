// Tiling of the main frame and the result windows over the screens: the preferences in the
// settings store (section "Tiling"), the list of screens (Qt's, or a fake one in tests), the
// areas of the pipework and of the result windows, and the "Tiling Preferences" dialog.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "oxel/framework/result_form.hpp"
#include "uiwidgets/dialog.hpp"

namespace oxel {

struct MonitorInfo {
  oxfw::FormRect work;  // the available area in virtual-desktop pixels
  std::string name;
};

// Where the screens come from: Qt's screens by default; tests install a fixed list. The first
// entry is the primary screen.
using MonitorSource = std::function<std::vector<MonitorInfo>()>;
MonitorSource SetMonitorSource(MonitorSource source);
std::vector<MonitorInfo> CurrentMonitors();

class TilingPreferences {
 public:
  void Load();
  void Save() const;
  bool IsAutoTile() const { return autoTile; }
  void RefreshMonitors() { monitors = CurrentMonitors(); }
  int FindMonitor(const std::string& name) const;
  // The two areas and where the results go; `nearest` is the index of the screen nearest to the
  // main window (for the current-monitor modes).
  void GetTilingRects(oxfw::FormRect& pipework, oxfw::FormRect& results, bool& below, int nearest);
  void SetMainMonitor(bool below);
  void SetCurrentMonitor(bool below);
  void SetTwoMonitors(const std::string& pipework, const std::string& results);

  bool autoTile = true;
  bool currentMonitor = true;
  bool twoMonitors = false;
  std::string pipeworkMonitor;
  std::string resultsMonitor;
  bool resultsBelow = true;
  std::vector<MonitorInfo> monitors;
};

// A screen's line in the dialog's lists: "Main monitor (0,0 to 1920,1040)".
std::string MonitorLine(const MonitorInfo& m);

class CTilePrefsDlg : public uilib::CTableDialog {
 public:
  CTilePrefsDlg(QWidget* parent, TilingPreferences& prefs);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  TilingPreferences& prefs_;
};

}  // namespace oxel
