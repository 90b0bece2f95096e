// The frame's keys: the Move commands, Add label and Save (Ctrl+S) over the whole window; the camera turns,
// the pans and the keypad zoom only while the model view has the focus, so that the panes'
// grids keep their arrow keys.
#include <QAction>
#include <QKeySequence>
#include <QShortcut>

#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"

namespace vormshell {

void InstallFrameKeys(CMainFrame& f) {
  const std::pair<int, QKeySequence> window_keys[] = {
      {400, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)}, {902, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)},
      {903, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}, {904, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
      {905, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, {103, QKeySequence::Save}};
  for (const auto& [id, key] : window_keys)
    if (QAction* a = f.Action(id)) a->setShortcut(key);
  QWidget* view = f.CurrentViewWidget() ? f.CurrentViewWidget()->parentWidget() : nullptr;
  if (!view) return;
  const std::pair<int, QKeySequence> view_keys[] = {
      {32800, QKeySequence(Qt::Key_Up)},
      {32803, QKeySequence(Qt::Key_Down)},
      {32801, QKeySequence(Qt::Key_Left)},
      {32802, QKeySequence(Qt::Key_Right)},
      {32850, QKeySequence(Qt::SHIFT | Qt::Key_Left)},
      {32851, QKeySequence(Qt::SHIFT | Qt::Key_Right)},
      {32852, QKeySequence(Qt::SHIFT | Qt::Key_Up)},
      {32853, QKeySequence(Qt::SHIFT | Qt::Key_Down)},
      {1004, QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
      {1005, QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
      {904, QKeySequence(Qt::KeypadModifier | Qt::Key_Slash)},
      {905, QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk)}};
  for (const auto& [id, key] : view_keys) {
    auto* shortcut = new QShortcut(key, view);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    const int command = id;
    QObject::connect(shortcut, &QShortcut::activated, &f, [&f, command] { f.RunCommand(command); });
  }
}

}  // namespace vormshell
