// Dialogs built from a control table.
//
// A dialog is described by its template: a caption and the list of its controls in order, each
// with its control id, kind, text and options. The dialog builds the controls and lays them out
// in rows (label column, field columns), groups and side-by-side sections, with the dialog
// buttons in a row at the bottom right. Code reaches a control by its id; handlers are member
// functions mapped to ids; the opening step is OnInitDialog, the checks on OK live in OnOK.
//
//   const DialogTemplate kTemplate{2006, "Library Password", {
//       {-1, Kind::Static, "This command requires the library password."},
//       {3017, Kind::Edit},
//       {3024, Kind::DialogButton, "Continue", 0, kDefault},
//       {2, Kind::DialogButton, "Cancel"}}};
//   CPasswordDlg::CPasswordDlg(QWidget* parent) : CBaseDialog(kTemplate, parent) {
//     MapCommand(3024, &CPasswordDlg::OnCheck);
//   }
//
// Layout rules, row by row:
// - an entry starts a new row unless it has kSameRow (next field column of the same row) or
//   kInline (packed right of the previous control in the same cell);
// - an edit, combo box or list with a text gets that text as a label in the label column and
//   sits in the field column; without a text it sits in the field column. Check boxes, radio
//   buttons and buttons show their text themselves and sit in the field column too;
// - a static opening a row sits in the label column and labels the row's next field
//   (kSameRow); with kFieldColumn it sits in the field column (column headings);
// - statics, headings, separators, and lists, multi-line edits and placeholders without a
//   label span the whole row when they are alone in it; check boxes and radio buttons with
//   kLabelColumn start in the label column (and span the row when alone);
// - Group opens a framed group (its text the title) until EndGroup; NextColumn starts a new
//   section to the right (its id names the section's container, so a whole section can be
//   hidden); DialogButton goes into the button row, right-aligned, in table order;
// - radio buttons in consecutive entries (statics between them allowed) form one exclusive
//   group; kGroupStart begins another.
// The dialog takes the size its controls need and follows when controls are shown or hidden.
//
// Notifications: MapChange fires on text changes of edits (also when the program sets the text,
// as edit controls do), and on the user's choice in combo boxes and clicks of check boxes and
// radio buttons (not when the program selects or checks).
#pragma once
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QAction;
class QMenuBar;

namespace uilib {

class SEdit;
class CFloatEdit;
class CIntEdit;
class CSpinButton;
class SListBox;
class CTreeCtrl;

enum class Kind {
  Static,           // text (QLabel)
  MainInstruction,  // CMainInstruction
  GroupHeader,      // CGroupHeader
  Edit,             // SEdit
  MultiLineEdit,    // QPlainTextEdit
  FloatEdit,        // CFloatEdit
  IntEdit,          // CIntEdit
  CoordEdit,        // TCoordEdit (its axis keys reach OnPostedMessage)
  LabelEdit,        // TLabelEdit
  CheckBox,
  Radio,
  DropList,         // combo box without edit field
  ComboEdit,        // combo box with edit field
  ListBox,          // QListWidget
  LineListBox,      // SListBox
  TreeView,         // CTreeCtrl
  Button,           // push button in the form
  DialogButton,     // push button in the button row
  Separator,        // horizontal line
  Placeholder,      // empty frame that Attach replaces (grids, graphs, views)
  Spin,             // CSpinButton; with kInline after an edit it takes that edit as its buddy
  Group,            // begins a framed group
  EndGroup,
  NextColumn,       // begins a section to the right
};

enum ControlOption : unsigned {
  kSameRow = 1u << 0,
  kInline = 1u << 1,
  kFieldColumn = 1u << 2,
  kUpperCase = 1u << 3,
  kPassword = 1u << 4,
  kReadOnly = 1u << 5,
  kDefault = 1u << 6,   // the default button (Enter)
  kDisabled = 1u << 7,
  kHidden = 1u << 8,
  kGroupStart = 1u << 9,
  kWrap = 1u << 10,     // statics: word wrap
  kLabelColumn = 1u << 11,  // check boxes, radio buttons, buttons: from the label column
  kIndent = 1u << 12,   // statics: indented as far as the text of a check box or radio button
  kDigitsOnly = 1u << 13,  // edits: digits alone are taken (the text judged when the edit is left)
};

struct ControlSpec {
  ControlSpec(int id_, Kind kind_, std::string text_ = {}, int limit_ = 0, unsigned options_ = 0, int width_ = 0)
      : id(id_), kind(kind_), text(std::move(text_)), limit(limit_), options(options_), width(width_) {}
  int id = -1;       // -1 for a control that code never reaches
  Kind kind = Kind::Static;
  std::string text;  // label of a field; caption of a static, button, check box or group
  int limit = 0;     // edits and editable combos: at most this many characters (0: no limit)
  unsigned options = 0;
  int width = 0;     // width in average characters (0: the kind's own); wrapped statics wrap there
};

// A command of a dialog's menu (id 0: a separator line); it reaches SendCommand like a button.
struct MenuItemSpec {
  int id = 0;
  std::string text;
};
struct MenuSpec {
  std::string title;
  std::vector<MenuItemSpec> items;
};

struct DialogTemplate {
  DialogTemplate() = default;
  DialogTemplate(int id_, std::string caption_, std::vector<ControlSpec> controls_, std::vector<MenuSpec> menu_ = {})
      : id(id_), caption(std::move(caption_)), controls(std::move(controls_)), menu(std::move(menu_)) {}
  int id = 0;  // template number
  std::string caption;
  std::vector<ControlSpec> controls;
  std::vector<MenuSpec> menu;  // a menu bar over the controls when not empty
};

// The standard button ids.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdClose = 8;
inline constexpr int kIdHelp = 9;

// A dialog built from a template (the framework's plain dialog). Command ids reach the handler
// mapped to them, else 1 OnOK and 2 OnCancel (Escape and the window's close box are Cancel).
class CTableDialog : public QDialog {
 public:
  CTableDialog(const DialogTemplate& t, QWidget* parent);
  ~CTableDialog() override;

  int TemplateId() const { return template_id_; }

  // Runs the opening step once (OnInitDialog, then the window's size and place); show() and
  // DoModal() do it when it has not run yet.
  void Open();
  bool IsOpen() const { return opened_; }
  // Opens the dialog and runs it modally; the code EndDialog gave (IDOK, IDCANCEL, ...).
  int DoModal();
  // Ends the dialog with the code (modal loop or not); ResultCode() then holds it.
  void EndDialog(int code);
  int ResultCode() const { return result_code_; }

  // Acts as the control with that id would: the mapped handler or the standard routing. Every
  // command but Cancel, Close and Help first has the edits refuse a text they do not take (no
  // number in a number edit, SEdit::Settle); one refused stops the command.
  virtual void SendCommand(int id);

  // Controls by id; nullptr when the dialog has none of that id (or not of that type).
  QWidget* Control(int id) const;
  template <class T>
  T* Item(int id) const { return dynamic_cast<T*>(Control(id)); }
  // Typed access that treats a missing id as a programming fault (std::logic_error).
  SEdit* Edit(int id) const;
  CFloatEdit* FloatEdit(int id) const;
  CIntEdit* IntEdit(int id) const;
  QComboBox* Combo(int id) const;
  QAbstractButton* Button(int id) const;
  QLabel* Static(int id) const;
  QListWidget* List(int id) const;
  SListBox* LineList(int id) const;
  CTreeCtrl* Tree(int id) const;
  // The menu command of that id, nullptr when the menu has none.
  QAction* MenuCommand(int id) const;
  QPlainTextEdit* MultiLine(int id) const;
  CSpinButton* Spin(int id) const;
  // The label the table gave the control, nullptr when it has none.
  QLabel* LabelOf(int id) const;

  // Window text of a control (UTF-8), check state, enabling and showing by id. Show and Enable
  // apply to the control's label too.
  std::string GetText(int id) const;
  void SetText(int id, const std::string& text);
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);
  void Enable(int id, bool enable);
  void Show(int id, bool show);
  bool IsShown(int id) const;  // not hidden (whether or not the dialog is on screen)
  // Puts another widget (grid, graph, view) in the place of a control, which it takes over.
  void Attach(int id, QWidget* widget);

  // A message box over the dialog with the dialog's caption as title and an OK button.
  void ShowMessage(const std::string& text);
  // A refused check: the message, then the focus to the control (its text selected).
  void Refuse(int id, const std::string& text);

 protected:
  // The opening step; true lets the framework put the focus on the first control.
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(kIdOk); }
  virtual void OnCancel() { EndDialog(kIdCancel); }
  // Messages posted to the dialog by its controls (the coordinate edits' axis keys).
  virtual void OnPostedMessage(int /*message*/) {}
  // Called by Open after OnInitDialog and the sizing, to place the window.
  virtual void PlaceWindow();

  // The handler of a command: a click of the push button, check box or radio button of that id,
  // or the menu command, runs it (through SendCommand, which a dialog may also route itself).
  template <class D>
  void MapCommand(int id, void (D::*handler)()) {
    D* self = static_cast<D*>(this);
    commands_[id] = [self, handler] { (self->*handler)(); };
  }
  void MapCommand(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }
  template <class D>
  void MapChange(int id, void (D::*handler)()) {
    D* self = static_cast<D*>(this);
    BindChange(id, [self, handler] { (self->*handler)(); });
  }

  bool HasCommand(int id) const { return commands_.count(id) != 0; }
  void showEvent(QShowEvent* e) override;
  void reject() override;  // Escape and the close box
  // The Tab key: the control it reaches inside the scrolling body comes into view.
  bool focusNextPrevChild(bool next) override;

 private:
  struct Entry {
    QWidget* widget = nullptr;
    QLabel* label = nullptr;
  };
  void Build(const DialogTemplate& t);
  QWidget* MakeControl(const ControlSpec& c);
  void BindChange(int id, std::function<void()> fn);
  const Entry& Find(int id) const;
  template <class T>
  T* Typed(int id, const char* what) const;

  int template_id_ = 0;
  QScrollArea* body_area_ = nullptr;  // holds the controls; scrolls a dialog taller than the screen
  bool opened_ = false;
  bool init_focus_ = true;
  int result_code_ = 0;
  bool ended_ = false;   // EndDialog was called (perhaps already while opening)
  std::map<int, Entry> entries_;
  std::map<int, std::function<void()>> commands_;
  std::map<int, QAction*> menu_commands_;
};

// The base of the library's modal dialogs: the OK, Cancel and Help buttons (ids 1, 2, 9),
// command 8 as Cancel and 9 as Help, and the opening place: 80 pixels right of and 20 below the
// window that opened it (taken at construction), pulled back inside the work area of that
// window's screen at the right and bottom.
class CBaseDialog : public CTableDialog {
 public:
  // The opening window: the parent, or the application's main window without one.
  CBaseDialog(const DialogTemplate& t, QWidget* parent);
  void SendCommand(int id) override;
  // Moves the window back inside the work area at the right and bottom edges.
  void KeepInsideWorkArea();
  QRect ParentRect() const { return parent_rect_; }
  // The window that opened the dialog (the parent or the main window); nullptr without one.
  QWidget* Owner() const;

 protected:
  // Help (command 9); does nothing unless a help topic or id was given.
  virtual void OnHelp();
  void SetHelpTopic(std::string topic) { help_topic_ = std::move(topic); }
  void SetHelpId(int id) { help_id_ = id; }
  void PlaceWindow() override;
  void showEvent(QShowEvent* e) override;

 private:
  bool checked_after_show_ = false;
  QRect parent_rect_;  // frame of the opening window, screen pixels; empty without one
  QPointer<QWidget> owner_;
  std::string help_topic_;
  int help_id_ = 0;
};

// The standard buttons in the order the library's dialogs show them.
std::vector<ControlSpec> StandardButtons(bool with_help = true);

// The place of a dialog of the given frame size opened from a window with the given frame:
// 80 pixels right of and 20 below its top-left corner, moved left or up so that its right and
// bottom edges do not pass the work area's (its left and top edges are not corrected).
QPoint DialogPlace(const QRect& parent_frame, QSize dialog_frame, const QRect& work_area);
// The work area (screen without panels) of the screen that holds the window; the primary
// screen's without one.
QRect WorkAreaOf(const QWidget* window);
// The application's main window (the first top-level main window, else the active window).
QWidget* MainWindow();

}  // namespace uilib
