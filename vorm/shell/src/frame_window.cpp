// The main frame's window mechanics: the repeat of held view buttons, the registered command of
// the property buttons, message 1034 of the visual group window, the saved bar state, and the
// toolbar icons, drawn here.
#include <QByteArray>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>

#include "plat/settings.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"
#include "vormbase/property_grid.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

// The profile's value that holds the toolbars' and panes' places.
const char* const kBarStateKey = "VORM608\\Workspace";
const char* const kBarStateValue = "BarState";

// A glyph of a toolbar button: a shape and a short text.
enum class Shape { Page, Folder, Disk, Printer, Run, Arrow, Box, Cross, Magnifier, Circle };
struct Glyph {
  int command;
  Shape shape;
  const char* text;
  int angle;  // arrows: 0 right, 90 up, 180 left, 270 down
};
constexpr Glyph kGlyphs[] = {
    {101, Shape::Page, "", 0},        {102, Shape::Folder, "", 0},     {103, Shape::Disk, "", 0},
    {32846, Shape::Printer, "", 0},   {105, Shape::Run, "A", 0},       {106, Shape::Run, "H", 0},
    {51689, Shape::Box, "B", 0},      {201, Shape::Arrow, "", 180},    {1003, Shape::Magnifier, "[]", 0},
    {1004, Shape::Magnifier, "+", 0}, {1005, Shape::Magnifier, "-", 0}, {1006, Shape::Box, "F", 0},
    {51688, Shape::Circle, "", 0},    {32800, Shape::Arrow, "", 270},  {32803, Shape::Arrow, "", 90},
    {32801, Shape::Arrow, "", 180},   {32802, Shape::Arrow, "", 0},    {32878, Shape::Box, "V", 0},
    {32856, Shape::Box, "i", 0},      {32844, Shape::Box, "2D", 0},    {32837, Shape::Box, "3D", 0},
    {32927, Shape::Box, "In", 0},     {904, Shape::Arrow, "J", 0},     {905, Shape::Arrow, "C", 90},
    {901, Shape::Box, "L", 0},        {300, Shape::Cross, "", 0},      {501, Shape::Box, "P", 0},
    {509, Shape::Box, "/", 0},        {502, Shape::Box, "F", 0},       {503, Shape::Box, "FF", 0},
    {504, Shape::Box, "V", 0},        {505, Shape::Box, "FV", 0},      {506, Shape::Box, "R", 0},
    {508, Shape::Box, "S", 0},        {507, Shape::Box, "Ri", 0},      {400, Shape::Box, "Lb", 0},
    {403, Shape::Box, "N", 0},        {402, Shape::Box, "Su", 0},      {404, Shape::Box, "Pf", 0},
    {407, Shape::Box, "Hs", 0},       {405, Shape::Box, "Fe", 0},
};

void DrawArrow(QPainter& p, int angle) {
  p.save();
  p.translate(10, 10);
  p.rotate(-angle);
  p.drawLine(-6, 0, 5, 0);
  p.drawPolygon(QPolygon({QPoint(6, 0), QPoint(1, -4), QPoint(1, 4)}));
  p.restore();
}

}  // namespace

QIcon CommandIcon(int command) {
  for (const Glyph& g : kGlyphs) {
    if (g.command != command) continue;
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 120), 1.5));
    p.setBrush(QColor(200, 220, 245));
    switch (g.shape) {
      case Shape::Page: p.drawPolygon(QPolygon({QPoint(5, 2), QPoint(12, 2), QPoint(16, 6), QPoint(16, 18), QPoint(5, 18)})); break;
      case Shape::Folder: p.drawPolygon(QPolygon({QPoint(2, 6), QPoint(8, 6), QPoint(10, 8), QPoint(18, 8), QPoint(18, 17), QPoint(2, 17)})); break;
      case Shape::Disk: p.drawRect(3, 3, 14, 14); p.drawRect(6, 3, 8, 5); break;
      case Shape::Printer: p.drawRect(3, 8, 14, 7); p.drawRect(6, 3, 8, 5); p.drawRect(6, 13, 8, 5); break;
      case Shape::Run: p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(17, 10), QPoint(5, 17)})); break;
      case Shape::Arrow: p.setBrush(QColor(30, 60, 120)); DrawArrow(p, g.angle); break;
      case Shape::Box: p.drawRoundedRect(2, 2, 16, 16, 3, 3); break;
      case Shape::Cross: p.drawLine(10, 2, 10, 18); p.drawLine(2, 10, 18, 10); break;
      case Shape::Magnifier: p.drawEllipse(2, 2, 12, 12); p.drawLine(12, 12, 18, 18); break;
      case Shape::Circle: p.drawEllipse(4, 4, 12, 12); p.drawPoint(10, 10); break;
    }
    if (*g.text) {
      QFont f = p.font();
      f.setPixelSize(std::string(g.text).size() > 1 ? 8 : 10);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(10, 20, 60));
      const QRect box = g.shape == Shape::Magnifier ? QRect(2, 2, 12, 12) : QRect(0, 0, 20, 20);
      p.drawText(box, Qt::AlignCenter, QString::fromLatin1(g.text));
    }
    return QIcon(pm);
  }
  return {};
}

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
  for (const Glyph& g : kGlyphs)
    if (QAction* a = Action(g.command)) a->setIcon(CommandIcon(g.command));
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
