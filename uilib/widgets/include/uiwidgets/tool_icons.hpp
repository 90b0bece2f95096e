#pragma once
// The tool bar icons the programs draw themselves: each is a simple shape with a short text over it,
// drawn on a 20 x 20 pixmap. A program keeps one table of glyphs, one per tool bar command.
#include <QIcon>
#include <span>

namespace uilib {

enum class ToolShape { Page, Folder, Disk, Printer, Run, Arrow, Box, Cross, Magnifier, Circle };

struct ToolGlyph {
  int command;
  ToolShape shape;
  const char* text;  // drawn over the shape; empty for none
  int angle;         // arrows: 0 right, 90 up, 180 left, 270 down
};

inline constexpr int kToolIconSize = 20;

// The icon of one glyph.
QIcon DrawToolIcon(const ToolGlyph& glyph);
// The icon of a command from a program's table; a null icon for a command the table lacks.
QIcon ToolIcon(std::span<const ToolGlyph> glyphs, int command);

}  // namespace uilib
