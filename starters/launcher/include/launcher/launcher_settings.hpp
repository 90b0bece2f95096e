// The launcher's settings in the suite's settings store (key "Launcher"), each read or written
// through a key opened for that one access, and the rule that places the window at start.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

namespace launcher {

inline constexpr char kLauncherKey[] = "Launcher";
inline constexpr int kStartWindowSize = 500;

// "CurDir": folder of the last job file chosen for a driver; "" when never chosen.
std::string StoredCurrentFolder();
void StoreCurrentFolder(const std::string& folder);
// "WinX", "WinY": the last window position (0, 0 by default).
QPoint StoredWindowPosition();
void StoreWindowPosition(QPoint p);
// "aot": true (the default) when the window stays on top of other windows; stored as 1 or 0.
bool StoredAlwaysOnTop();
void StoreAlwaysOnTop(bool on);

// The work area of the monitor nearest to the rectangle: the one it overlaps most, else the one
// closest to it; an empty rectangle without monitors.
QRect NearestWorkArea(const QRect& r, const std::vector<QRect>& work_areas);
// The start position for a stored one: x = max(left, min(right - size, stored x)) with right the
// edge past the work area, y likewise, so that the window lies at least `size` pixels inside the
// right and bottom edges when the work area allows, and never past the left and top edges.
QPoint StartPosition(QPoint stored, const QRect& work_area, int size = kStartWindowSize);
// StartPosition on the work area nearest to the 500 by 500 rectangle at the stored position,
// among the screens of the application.
QPoint StartPositionOnScreens(QPoint stored);

}  // namespace launcher
