// The main frame's window mechanics: the repeat of held view buttons, the registered command of
// the property buttons, message 1034 of the visual group window, the saved bar state, and the
// toolbar icons' glyphs.
#include <QByteArray>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>

#include "plat/settings.hpp"
#include "uiwidgets/tool_icons.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"
#include "vormbase/property_grid.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

// The profile's value that holds the toolbars' and panes' places.
const char* const kBarStateKey = "VORM608\\Workspace";
const char* const kBarStateValue = "BarState";

using uilib::ToolShape;

// The toolbar buttons' glyphs: a shape and a short text.
constexpr uilib::ToolGlyph kGlyphs[] = {
    {101, ToolShape::Page, "", 0},        {102, ToolShape::Folder, "", 0},     {103, ToolShape::Disk, "", 0},
    {32846, ToolShape::Printer, "", 0},   {105, ToolShape::Run, "A", 0},       {106, ToolShape::Run, "H", 0},
    {51689, ToolShape::Box, "B", 0},      {201, ToolShape::Arrow, "", 180},    {1003, ToolShape::Magnifier, "[]", 0},
    {1004, ToolShape::Magnifier, "+", 0}, {1005, ToolShape::Magnifier, "-", 0}, {1006, ToolShape::Box, "F", 0},
    {51688, ToolShape::Circle, "", 0},    {32800, ToolShape::Arrow, "", 270},  {32803, ToolShape::Arrow, "", 90},
    {32801, ToolShape::Arrow, "", 180},   {32802, ToolShape::Arrow, "", 0},    {32878, ToolShape::Box, "V", 0},
    {32856, ToolShape::Box, "i", 0},      {32844, ToolShape::Box, "2D", 0},    {32837, ToolShape::Box, "3D", 0},
    {32927, ToolShape::Box, "In", 0},     {904, ToolShape::Arrow, "J", 0},     {905, ToolShape::Arrow, "C", 90},
    {901, ToolShape::Box, "L", 0},        {300, ToolShape::Cross, "", 0},      {501, ToolShape::Box, "P", 0},
    {509, ToolShape::Box, "/", 0},        {502, ToolShape::Box, "F", 0},       {503, ToolShape::Box, "FF", 0},
    {504, ToolShape::Box, "V", 0},        {505, ToolShape::Box, "FV", 0},      {506, ToolShape::Box, "R", 0},
    {508, ToolShape::Box, "S", 0},        {507, ToolShape::Box, "Ri", 0},      {400, ToolShape::Box, "Lb", 0},
    {403, ToolShape::Box, "N", 0},        {402, ToolShape::Box, "Su", 0},      {404, ToolShape::Box, "Pf", 0},
    {407, ToolShape::Box, "Hs", 0},       {405, ToolShape::Box, "Fe", 0},
};

}  // namespace

QIcon CommandIcon(int command) { return uilib::ToolIcon(kGlyphs, command); }

void CMainFrame::RepeatTick() {
  QToolBar* bar = toolbars_[1];
  auto pressed = [this, bar](int command) {
    QAction* a = Action(command);
    auto* button = bar && a ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
    return button && button->isDown();
  };
  const ViewButtonRepeat::TickResult r = repeat_.Tick(pressed);
  if (r.released || r.recorded) {
    if (vormviews::CVormView* v = CurrentView()) {
      v->zoomBandActive = v->panning = v->rotating = false;
      if (r.released) v->RepaintNow();
    }
  }
  if (r.send != 0) RunCommand(r.send);
}

void CMainFrame::OnRegisteredCommand(std::uint32_t wparam, std::uint32_t lparam) {
  const RegisteredCommand c = DecodeRegisteredCommand(wparam, lparam);
  registered_ = c;
  RunCommand(c.command);
  registered_ = {};  // a later menu command runs without the button's position
  if (c.command == 800) RefreshView();
}

void CMainFrame::PostRegisteredCommand(std::uint32_t wparam, std::uint32_t lparam) {
  QTimer::singleShot(0, this, [this, wparam, lparam] { OnRegisteredCommand(wparam, lparam); });
}

void CMainFrame::SetVisualGroupWindow(QWidget* window) { visual_group_window_ = window; }

void CMainFrame::OnVisualGroupDone() {
  if (!visual_group_window_) return;
  QWidget* w = visual_group_window_;
  visual_group_window_ = nullptr;
  delete w;
}

void CMainFrame::PostVisualGroupDone() {
  QTimer::singleShot(0, this, [this] { OnVisualGroupDone(); });
}

void CMainFrame::LoadBarState() {
  const std::string text = plat::CReg(kBarStateKey).GetString(kBarStateValue, "");
  if (text.empty()) return;
  restoreState(QByteArray::fromBase64(QByteArray::fromStdString(text)));
}

void CMainFrame::SaveBarState() {
  plat::CReg(kBarStateKey).SetString(kBarStateValue, saveState().toBase64().toStdString());
}

void CMainFrame::StartWindowMechanics() {
  for (const uilib::ToolGlyph& g : kGlyphs)
    if (QAction* a = Action(g.command)) a->setIcon(uilib::DrawToolIcon(g));
  // The property buttons send their command with the position of their in-place window.
  SetPropertyCommandHandler([this](int command, QPoint at) {
    const std::uint32_t l = (static_cast<std::uint32_t>(static_cast<std::uint16_t>(at.y())) << 16) |
                            static_cast<std::uint16_t>(at.x());
    PostRegisteredCommand(65536u + static_cast<std::uint32_t>(command), l);
  });
  // The profile's "ApplicationLook" is read and written back unchanged; the look is always ours.
  {
    plat::CReg workspace(kBarStateKey);
    workspace.SetInt("ApplicationLook", workspace.GetInt("ApplicationLook", 214));
  }
  LoadBarState();
  auto* timer = new QTimer(this);
  timer->setObjectName("12345");
  connect(timer, &QTimer::timeout, this, [this] { RepeatTick(); });
  timer->start(kRepeatPeriodMs);
}

}  // namespace vormshell
