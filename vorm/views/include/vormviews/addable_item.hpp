// One block of a dialog: a title, lines of text and a row of link-like commands ("Add", "Edit",
// "Delete" ...). The block paints itself, lighter with a blue frame while the pointer is over
// it; a click on a command emits commandClicked with the block's control id and the command's
// number. A disabled block shows its title in grey and no commands.
#pragma once
#include <QRect>
#include <QSize>
#include <QWidget>
#include <string>
#include <vector>

namespace vormviews {

class CAddableCommand {
 public:
  CAddableCommand(std::string caption, int command_id) : caption(std::move(caption)), commandId(command_id) {}
  virtual ~CAddableCommand() = default;

  std::string caption;
  int commandId = 0;
  QRect hitRect;  // where the caption was painted last; empty while the block is disabled
};

class CAddableItem : public QWidget {
  Q_OBJECT

 public:
  explicit CAddableItem(QWidget* parent = nullptr);

  void SetTitle(const std::string& title);
  void SetTextLines(const std::vector<std::string>& lines);
  // The text becomes the one line.
  void SetCaption(const std::string& text);
  // Title in bold (while enabled).
  void SetState(bool emphasised);
  // Replaces the commands without repainting.
  void SetCommands(const std::vector<CAddableCommand>& commands);

  const std::string& Title() const { return title_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<CAddableCommand>& Commands() const { return commands_; }
  bool IsHovered() const { return hovered_; }
  bool IsEmphasised() const { return emphasised_; }
  int ControlId() const { return control_id_; }
  void SetControlId(int id) { control_id_ = id; }

  // Room for the title, every text line and the row of commands as Paint lays them out.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // Paints the block (also into a picture); the commands' hit rectangles follow.
  void Paint(QPainter& p);
  // The fonts of the title (bold or not), the text lines and the commands.
  static QFont TitleFont(bool bold);
  static QFont LineFont();
  static QFont CommandFont();

 signals:
  void commandClicked(int control_id, int command_id);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool hovered_ = false;
  std::string title_ = "Title";
  bool emphasised_ = false;
  std::vector<std::string> lines_{"Text"};
  std::vector<CAddableCommand> commands_{CAddableCommand("Error", 0)};
  int control_id_ = 0;
};

}  // namespace vormviews
