#include "tiling.hpp"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include "frame_logic.hpp"
#include "oxel/framework/oxel_reg.hpp"
#include "plat/ui_services.hpp"

namespace oxel {

namespace {

MonitorSource& Source() {
  static MonitorSource source;
  return source;
}

std::vector<MonitorInfo> QtMonitors() {
  std::vector<MonitorInfo> list;
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) {
    screens.removeAll(primary);
    screens.prepend(primary);
  }
  for (QScreen* s : screens) {
    if (!s) continue;
    const QRect r = s->availableGeometry();
    list.push_back({{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, s->name().toStdString()});
  }
  return list;
}

using uilib::Kind;

const uilib::DialogTemplate kTilePrefsTemplate{158, "Tiling Preferences", {
    {1097, Kind::GroupHeader, "Auto-tile:"},
    {1098, Kind::CheckBox, "Automatically tile windows when a results window is opened or reconfigured"},
    {1099, Kind::GroupHeader, "Tiling mode:"},
    {1103, Kind::Radio, "Main monitor, results windows to the right of the pipework", 0, uilib::kGroupStart},
    {1104, Kind::Radio, "Main monitor, results windows below pipework"},
    {1100, Kind::Radio, "Current monitor, results windows to the right of the pipework"},
    {1101, Kind::Radio, "Current monitor, results windows below pipework"},
    {1102, Kind::Radio, "Use two monitors"},
    {1107, Kind::DropList, "Pipework: "},
    {1043, Kind::DropList, "Results:"},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

}  // namespace

MonitorSource SetMonitorSource(MonitorSource source) {
  MonitorSource previous = std::move(Source());
  Source() = std::move(source);
  return previous;
}

std::vector<MonitorInfo> CurrentMonitors() { return Source() ? Source()() : QtMonitors(); }

void TilingPreferences::Load() {
  oxfw::COxelReg reg("Tiling");
  autoTile = reg.GetInt("Auto", 1) == 1;
  currentMonitor = reg.GetInt("CurrentDesktop", 1) == 1;
  twoMonitors = reg.GetInt("SplitDesktop", 0) == 1;
  pipeworkMonitor = reg.GetString("GraphicsDesktop", "");
  resultsMonitor = reg.GetString("ResultsDesktop", "");
  resultsBelow = reg.GetInt("Below", 1) == 1;
}

void TilingPreferences::Save() const {
  oxfw::COxelReg reg("Tiling");
  reg.SetInt("Auto", autoTile ? 1 : 0);
  reg.SetInt("CurrentDesktop", currentMonitor ? 1 : 0);
  reg.SetInt("SplitDesktop", twoMonitors ? 1 : 0);
  reg.SetString("GraphicsDesktop", pipeworkMonitor);
  reg.SetString("ResultsDesktop", resultsMonitor);
  reg.SetInt("Below", resultsBelow ? 1 : 0);
}

int TilingPreferences::FindMonitor(const std::string& name) const {
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].name == name) return static_cast<int>(i);
  return -1;
}

void TilingPreferences::GetTilingRects(oxfw::FormRect& pipework, oxfw::FormRect& results, bool& below, int nearest) {
  const std::vector<MonitorInfo> screens = CurrentMonitors();
  const oxfw::FormRect primary = screens.empty() ? oxfw::FormRect{0, 0, 1024, 768} : screens.front().work;
  pipework = results = primary;
  if (currentMonitor) {
    if (screens.size() > 1 && nearest >= 0 && nearest < static_cast<int>(screens.size()))
      pipework = results = screens[static_cast<std::size_t>(nearest)].work;
  } else if (twoMonitors) {
    monitors = screens;
    for (const MonitorInfo& m : monitors) {
      if (m.name == pipeworkMonitor) pipework = m.work;
      if (m.name == resultsMonitor) results = m.work;
    }
  }
  below = resultsBelow;
}

void TilingPreferences::SetMainMonitor(bool below) {
  currentMonitor = false;
  twoMonitors = false;
  resultsBelow = below;
}

void TilingPreferences::SetCurrentMonitor(bool below) {
  currentMonitor = true;
  twoMonitors = false;
  resultsBelow = below;
}

void TilingPreferences::SetTwoMonitors(const std::string& pipework, const std::string& results) {
  currentMonitor = false;
  twoMonitors = true;
  pipeworkMonitor = pipework;
  resultsMonitor = results;
}

std::string MonitorLine(const MonitorInfo& m) {
  const oxfw::FormRect& r = m.work;
  return std::string(r.left == 0 && r.top == 0 ? "Main monitor " : "Secondary monitor ") + "(" +
         std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

CTilePrefsDlg::CTilePrefsDlg(QWidget* parent, TilingPreferences& prefs)
    : CTableDialog(kTilePrefsTemplate, parent), prefs_(prefs) {}

bool CTilePrefsDlg::OnInitDialog() {
  prefs_.RefreshMonitors();
  SetChecked(1098, prefs_.autoTile);
  if (prefs_.monitors.size() >= 2) {
    for (int id : {1107, 1043})
      for (const MonitorInfo& m : prefs_.monitors) Combo(id)->addItem(QString::fromStdString(MonitorLine(m)));
  } else {
    for (int id : {1100, 1101, 1102, 1107, 1043}) {
      Enable(id, false);
      Show(id, false);
    }
    prefs_.SetMainMonitor(prefs_.resultsBelow);
  }
  if (prefs_.currentMonitor) {
    SetChecked(prefs_.resultsBelow ? 1101 : 1100, true);
  } else if (prefs_.twoMonitors) {
    SetChecked(1102, true);
    Combo(1107)->setCurrentIndex(prefs_.FindMonitor(prefs_.pipeworkMonitor));
    Combo(1043)->setCurrentIndex(prefs_.FindMonitor(prefs_.resultsMonitor));
  } else {
    SetChecked(prefs_.resultsBelow ? 1104 : 1103, true);
  }
  return true;
}

void CTilePrefsDlg::OnOK() {
  TilingPreferences chosen;
  chosen.autoTile = IsChecked(1098);
  if (IsChecked(1103)) {
    chosen.SetMainMonitor(false);
  } else if (IsChecked(1104)) {
    chosen.SetMainMonitor(true);
  } else if (IsChecked(1100)) {
    chosen.SetCurrentMonitor(false);
  } else if (IsChecked(1101)) {
    chosen.SetCurrentMonitor(true);
  } else {
    const int p = Combo(1107)->currentIndex(), r = Combo(1043)->currentIndex();
    const int n = static_cast<int>(prefs_.monitors.size());
    if (p < 0 || r < 0 || p == r || p >= n || r >= n) {
      plat::Ui().MessageBox(this, GetMessageText(22), "Monitor Configuration", plat::MB_OK);
      return;
    }
    chosen.SetTwoMonitors(prefs_.monitors[static_cast<std::size_t>(p)].name,
                          prefs_.monitors[static_cast<std::size_t>(r)].name);
  }
  chosen.monitors = prefs_.monitors;
  prefs_ = chosen;
  prefs_.Save();
  EndDialog(uilib::kIdOk);
}

}  // namespace oxel
