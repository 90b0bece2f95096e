// The launcher's output dialog: runs one driver with its console output captured and lists
// every line as it arrives, coloured by OutputLineMarks; a non-zero result adds a failure line.
// The dialog cannot be closed in any way (Close, Enter, Escape, close box) while the child runs,
// so no line is ever posted to a dialog that is gone.
#pragma once
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

#include "plat/captured_process.hpp"
#include "uiwidgets/dialog.hpp"

namespace launcher {

inline constexpr int kOutputDialogId = 132;
inline constexpr int kOutputListId = 1000;
inline constexpr int kOutputCloseId = 1;
inline constexpr qint64 kOutputMessageValue = 12345;
inline constexpr char kStillRunningText[] = "Process is still running.";
inline constexpr char kStillRunningCaption[] = "Analysis";

// Places of the list and the Close button in a client area of the given size: the list at
// (m, n), W - 2m wide and H - (button height) - 3n high; the button, keeping its size, at the
// bottom right, m from the right edge and n from the bottom.
struct OutputDialogPlaces {
  QRect list;
  QRect button;
};
OutputDialogPlaces PlaceOutputControls(QSize client, QSize button, int m, int n);

class COutputDlg : public uilib::CBaseDialog {
 public:
  // args: the program and its arguments; title: the window title.
  COutputDlg(QWidget* parent, std::vector<std::string> args, std::string title);
  ~COutputDlg() override;

  // True from the start of the child until its result (and failure line) has been shown.
  bool Running() const;
  // Whether the child has been started (it is started once, on the first paint).
  bool Started() const { return started_; }
  std::uint32_t Result() const { return result_; }
  uilib::SListBox* Lines() const;

  // Runs the command line to its end; the dialog's lines show meanwhile.
  void RunCommand();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void OnCapturedOutput(const QString& line, qint64 value);
  void CloseUnlessRunning();
  void PlaceControls();
  QSize DialogUnits(int x, int y) const;

  bool first_paint_ = true;
  bool started_ = false;
  bool running_ = false;
  std::uint32_t result_ = 0;
  std::vector<std::string> args_;
  std::string title_;
  plat::SignallingCapturedProcess capture_;
};

}  // namespace launcher
