#include "plat/ui_services.hpp"

#include <atomic>
#include <cstring>
#include <iostream>

namespace plat {
namespace {
std::atomic<UiServices*> g_installed{nullptr};

// The record of a box of buttons (a question or a choice of options), before its answer.
ShownBox ButtonBox(ShownBox::Kind kind, const std::string& text,
                   const std::vector<QuestionButton>& buttons, const std::string& instruction,
                   const std::string& caption, bool show_cancel) {
  ShownBox b;
  b.kind = kind;
  b.text = text;
  b.caption = caption;
  b.instruction = instruction;
  b.buttons = buttons;
  b.show_cancel = show_cancel;
  return b;
}
}  // namespace

UiServices::~UiServices() = default;

UiServices& Ui() {
  static ConsoleUiServices console;
  UiServices* s = g_installed.load();
  return s ? *s : console;
}

UiServices* SetUiServices(UiServices* services) { return g_installed.exchange(services); }

int UnattendedAnswer(unsigned style) {
  switch (style & kMbButtonsMask) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
  }
}

int ConsoleUiServices::MessageBox(QWidget*, const std::string& text, const std::string& caption,
                                  unsigned style) {
  std::cerr << (caption.empty() ? std::string() : caption + ": ") << text << std::endl;
  return UnattendedAnswer(style);
}

int ConsoleUiServices::AskQuestion(QWidget*, const std::string& text,
                                   const std::vector<QuestionButton>&,
                                   const std::string& instruction, const std::string& caption,
                                   bool) {
  std::cerr << (caption.empty() ? std::string() : caption + ": ")
            << (instruction.empty() ? std::string() : instruction + ": ") << text << std::endl;
  return IDCANCEL;
}

int ConsoleUiServices::ChooseOption(QWidget* owner, const std::string& text,
                                    const std::vector<QuestionButton>& options,
                                    const std::string& instruction, const std::string& caption) {
  return AskQuestion(owner, text, options, instruction, caption, true);
}

std::optional<std::string> ConsoleUiServices::ChooseFile(QWidget*, const FileDialogRequest&) {
  return std::nullopt;
}

int ScriptedUiServices::NextAnswer(int fallback) {
  if (answers_.empty()) {
    ++unanswered_;
    return fallback;
  }
  int a = answers_.front();
  answers_.pop_front();
  return a;
}

int ScriptedUiServices::MessageBox(QWidget*, const std::string& text, const std::string& caption,
                                   unsigned style) {
  ShownBox b;
  b.kind = ShownBox::Kind::Message;
  b.text = text;
  b.caption = caption;
  b.style = style;
  b.answer = NextAnswer(UnattendedAnswer(style));
  shown_.push_back(b);
  return b.answer;
}

int ScriptedUiServices::AskQuestion(QWidget*, const std::string& text,
                                    const std::vector<QuestionButton>& buttons,
                                    const std::string& instruction, const std::string& caption,
                                    bool show_cancel) {
  ShownBox b =
      ButtonBox(ShownBox::Kind::Question, text, buttons, instruction, caption, show_cancel);
  b.answer = NextAnswer(IDCANCEL);
  shown_.push_back(b);
  return b.answer;
}

int ScriptedUiServices::ChooseOption(QWidget*, const std::string& text,
                                     const std::vector<QuestionButton>& options,
                                     const std::string& instruction,
                                     const std::string& caption) {
  ShownBox b = ButtonBox(ShownBox::Kind::Options, text, options, instruction, caption, true);
  b.answer = NextAnswer(IDCANCEL);
  shown_.push_back(b);
  return b.answer;
}

std::optional<std::string> ScriptedUiServices::ChooseFile(QWidget*, const FileDialogRequest& req) {
  ShownBox b;
  b.kind = ShownBox::Kind::File;
  b.file = req;
  std::optional<std::string> result;
  if (files_.empty()) {
    ++unanswered_;
  } else {
    result = files_.front();
    files_.pop_front();
  }
  b.answer = result ? IDOK : IDCANCEL;
  shown_.push_back(b);
  return result;
}

void ReportSystemError(int code, const std::string& context) {
  char buf[256];
  // GNU strerror_r returns the text (possibly not in buf).
  const char* sys = strerror_r(code, buf, sizeof buf);
  Ui().MessageBox(nullptr, "Error in " + context + ": " + sys, "Error", MB_ICONERROR);
}

}  // namespace plat
