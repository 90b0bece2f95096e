// The browser's small dialogs: jump (modeless), find (modeless), highlight texts, colours and
// margins.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "logic.hpp"
#include "settings.hpp"
#include "uiwidgets/dialog.hpp"

namespace browser {

// Ids of the dialogs' controls.
enum : int {
  IDC_JUMP_PAGE = 1022, IDC_JUMP_LINE = 1023, IDC_JUMP_NUMBER = 1024, IDC_JUMP_TO = 1026,
  IDC_EDIT_COLOUR = 1027, IDC_COLOUR_LIST = 1028, IDC_HIGHLIGHT_GRID = 1032,
  IDC_LEFT_MARGIN = 1005, IDC_TOP_MARGIN = 1007, IDC_ROW_DISP = 1009, IDC_SCALING = 1011,
  IDC_FIND_TEXT = 1152, IDC_MATCH_CASE = 1041, IDC_FIND_UP = 1056, IDC_FIND_DOWN = 1057,
};

// Jump to a page or a line of the listing that was active when it was made. Each accepted
// number goes to the handler; the dialog stays open.
class CJumpDialog : public uilib::CTableDialog {
 public:
  using Handler = std::function<void(JumpKind, std::int64_t)>;
  CJumpDialog(std::int32_t maxPage, std::int32_t maxLine, Handler handler);
  void OnJumpTo();
  std::int32_t maxPage, maxLine;

 protected:
  bool OnInitDialog() override;
  // Close, Escape and the close box end the dialog (hidden; the frame keeps it for the next Jump).
  void OnCancel() override { EndDialog(uilib::kIdCancel); }

 private:
  Handler handler_;
};

// The find dialog: find text, match case, direction; each Find Next calls the handler. Cancel,
// Escape and the close box end it; the close handler is called once when it ends (however it
// ends, also when it is destroyed while open).
class CFindDialog : public uilib::CTableDialog {
 public:
  using FindHandler = std::function<void(const std::string& text, bool matchCase, bool down)>;
  CFindDialog(FindHandler find, std::function<void()> closed);
  ~CFindDialog() override;
  void OnFindNext();

 protected:
  bool OnInitDialog() override;
  void OnCancel() override { EndDialog(uilib::kIdCancel); }

 private:
  void Ended();
  FindHandler find_;
  std::function<void()> closed_;
};

// Up to five highlight texts; on OK the list holds the trimmed, upper-cased, non-empty rows.
class CHighlightDialog : public uilib::CTableDialog {
 public:
  static constexpr int kRows = 5;
  static constexpr int kFirstRow = 1100;  // ids of the row edits
  CHighlightDialog(std::vector<std::string>& texts, QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::vector<std::string>& texts_;
};

// The five view colours, each edited in the colour dialog and stored at once.
class CListDialog : public uilib::CTableDialog {
 public:
  CListDialog(bool talvMode, QWidget* parent);
  void EditColour(int item);
  // The colour chooser; tests replace it. Returns the colour the chooser ends with.
  static std::function<ColorRef(ColorRef current, QWidget* parent)>& Chooser();

 protected:
  bool OnInitDialog() override;

 private:
  bool talv_;
};

// Left and top margins, row displacement, print font scaling.
class MarginDialog : public uilib::CTableDialog {
 public:
  MarginDialog(int& left, int& top, int& row, int& scale, QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int *left_, *top_, *row_, *scale_;
};

}  // namespace browser
