// The one road for every message box, question, option box and file dialog of the suite.
// Programs install the Qt form at start; tests install the scripted form, queue the answers
// and read back what was shown; without either, the console form writes to standard error.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QWidget;  // owner windows; only pointers pass through here, so Qt Core suffices

namespace plat {

// Message box styles and answers, with the values the callers' tables use.
enum MessageBoxStyle : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,
};
inline constexpr unsigned kMbButtonsMask = 0xF;
inline constexpr unsigned kMbIconMask = 0xF0;

enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

// One button of the question box or one option of the option box: the id returned when it is
// chosen and its caption; a line feed in the caption puts an explanation line under it.
struct QuestionButton {
  int id = 0;
  std::string caption;
};

// A file dialog as the callers describe it. The filter is in the form
// "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|"; the default extension may start with ".".
struct FileDialogRequest {
  enum class Kind { Open, Save, Folder };
  Kind kind = Kind::Open;
  std::string title;           // empty: the dialog's own title
  std::string filter;
  std::string default_ext;     // appended on save when the chosen name has no extension
  std::string initial_name;    // file name proposed (may hold a folder)
  std::string initial_folder;  // empty: the current folder
  bool overwrite_prompt = false;
  bool must_exist = false;     // open: the file (and its folder) must exist
};

// What a box showed, as the scripted services record it.
struct ShownBox {
  enum class Kind { Message, Question, Options, File };
  Kind kind = Kind::Message;
  std::string text;
  std::string caption;
  std::string instruction;
  unsigned style = 0;                    // message box style
  std::vector<QuestionButton> buttons;   // question buttons or options
  bool show_cancel = false;
  FileDialogRequest file;                // file dialogs
  int answer = 0;                        // the id returned (file dialogs: IDOK or IDCANCEL)
};

class UiServices {
 public:
  virtual ~UiServices();
  // A message box with the buttons of the style; returns the button pressed (IDOK, IDCANCEL,
  // IDYES, IDNO, IDRETRY). An empty caption becomes the owner's window title.
  virtual int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                         unsigned style) = 0;
  // The question box: a main instruction line over the text and one button per entry, in list
  // order, and a Cancel button when asked; returns the chosen button's id, 2 when cancelled.
  virtual int AskQuestion(QWidget* owner, const std::string& text,
                          const std::vector<QuestionButton>& buttons,
                          const std::string& instruction, const std::string& caption,
                          bool show_cancel) = 0;
  // The option box: up to five options as radio buttons, the first preselected, with OK and
  // Cancel; returns the chosen option's id on OK, 2 on Cancel.
  virtual int ChooseOption(QWidget* owner, const std::string& text,
                           const std::vector<QuestionButton>& options,
                           const std::string& instruction, const std::string& caption) = 0;
  // A file or folder dialog; the chosen path, or nothing when cancelled.
  virtual std::optional<std::string> ChooseFile(QWidget* owner, const FileDialogRequest& req) = 0;
};

// The services in force: the installed ones, or the console form.
UiServices& Ui();
// Installs services (nullptr: back to the console form); returns the previous ones. The caller
// keeps ownership.
UiServices* SetUiServices(UiServices* services);

// Installs services for the lifetime of the object (tests).
class ScopedUiServices {
 public:
  explicit ScopedUiServices(UiServices& s) : previous_(SetUiServices(&s)) {}
  ~ScopedUiServices() { SetUiServices(previous_); }
  ScopedUiServices(const ScopedUiServices&) = delete;
  ScopedUiServices& operator=(const ScopedUiServices&) = delete;

 private:
  UiServices* previous_;
};

// Answer of a box that nobody can see: IDOK for a box with only OK, otherwise IDCANCEL for a
// box with Cancel and IDNO for a Yes/No box.
int UnattendedAnswer(unsigned style);

// Console programs' form: writes the caption and text of every box to standard error and
// answers as UnattendedAnswer (questions and options 2, file dialogs cancelled).
class ConsoleUiServices : public UiServices {
 public:
  int MessageBox(QWidget*, const std::string& text, const std::string& caption,
                 unsigned style) override;
  int AskQuestion(QWidget*, const std::string& text, const std::vector<QuestionButton>& buttons,
                  const std::string& instruction, const std::string& caption,
                  bool show_cancel) override;
  int ChooseOption(QWidget*, const std::string& text, const std::vector<QuestionButton>& options,
                   const std::string& instruction, const std::string& caption) override;
  std::optional<std::string> ChooseFile(QWidget*, const FileDialogRequest& req) override;
};

// Tests' form: every box is recorded in shown(); answers come from the queues in order. With
// an empty queue a message box gets UnattendedAnswer, a question or option box 2 and a file
// dialog is cancelled, and unanswered() counts it.
class ScriptedUiServices : public UiServices {
 public:
  void QueueAnswer(int id) { answers_.push_back(id); }
  void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }

  const std::vector<ShownBox>& shown() const { return shown_; }
  int unanswered() const { return unanswered_; }
  void Clear() {
    shown_.clear();
    answers_.clear();
    files_.clear();
    unanswered_ = 0;
  }

  int MessageBox(QWidget*, const std::string& text, const std::string& caption,
                 unsigned style) override;
  int AskQuestion(QWidget*, const std::string& text, const std::vector<QuestionButton>& buttons,
                  const std::string& instruction, const std::string& caption,
                  bool show_cancel) override;
  int ChooseOption(QWidget*, const std::string& text, const std::vector<QuestionButton>& options,
                   const std::string& instruction, const std::string& caption) override;
  std::optional<std::string> ChooseFile(QWidget*, const FileDialogRequest& req) override;

 private:
  int NextAnswer(int fallback);
  std::vector<ShownBox> shown_;
  std::deque<int> answers_;
  std::deque<std::optional<std::string>> files_;
  int unanswered_ = 0;
};

// "Error in " + context + ": " + the system's text for the error code, in a box captioned
// "Error" with the error icon.
void ReportSystemError(int code, const std::string& context);

}  // namespace plat
