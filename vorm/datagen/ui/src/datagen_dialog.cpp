#include "vormdatagenui/datagen_dialog.hpp"

#include <algorithm>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QListWidget>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "launcher/output_lines.hpp"
#include "plat/captured_process.hpp"
#include "plat/ui_services.hpp"
#include "uilib/filename.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/list_box.hpp"
#include "vormdatagenui/options_dialog.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace vormdatagenui {

namespace {

using uilib::ControlSpec;
using uilib::Kind;

// The output browser's command line (its program is "browser" in the program folder).
bool IsBrowserCommand(const std::vector<std::string>& args) {
  return !args.empty() && std::filesystem::path(args.front()).filename() == "browser";
}

const QColor kDefaultColour(0, 0, 0);
const QColor kWarningColour(0, 0, 255);
const QColor kErrorColour(255, 0, 0);

uilib::DialogTemplate Template() {
  return {14,
          "TALV Analysis",
          {
              {kRunId, Kind::Button, "&Run analysis", 0, uilib::kDefault},
              {kOptionsId, Kind::Button, "&Options"},
              {kPrintId, Kind::Button, "&Print"},
              {kMessageListId, Kind::LineListBox},
              {kProgressId, Kind::Placeholder},
              {kOutputFilesLabelId, Kind::Static, "Output files:"},
              {kOutputFilesId, Kind::ListBox},
              {kViewId, Kind::Button, "View"},
              {kEtchedLineId, Kind::Separator},
              {kCloseId, Kind::Button, "&Close"},
          }};
}

// Sizes in dialog units of the controls whose sizes the sizing keeps.
constexpr int kMarginDu = 7;
constexpr int kButtonWidthDu = 60;
constexpr int kButtonHeightDu = 14;
constexpr int kFilesHeightDu = 44;
constexpr int kStaticHeightDu = 8;
constexpr int kProgressHeightDu = 8;

const char* const kStillRunning = "A program is still running: the dialog can be closed when it has ended.";

}  // namespace

CapturedStyle ClassifyCapturedLine(const std::string& text, int mode) {
  if (mode == vormdatagen::kValidationLines) {
    // The launcher's rule of warning and error blocks; validation lines are never bold.
    const launcher::LineStyle s = launcher::OutputLineMarks::Process().Classify(text);
    return {s.colour, false};
  }
  if (mode == vormdatagen::kAnalysisLines) {
    CapturedStyle s{kDefaultColour, text.compare(0, 4, "TALV") == 0};
    // The closing count of no messages names the words without reporting a fault.
    if (uilib::IsNoMessagesCount(text)) return s;
    if (text.find("WARNING") != std::string::npos) s.colour = kWarningColour;
    if (text.find("ERROR") != std::string::npos) s.colour = kErrorColour;
    return s;
  }
  return {kDefaultColour, false};
}

QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t ToColourRef(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

// The run with the dialog's ways of running children, starting programs and asking.
class TDatagenDlg::DialogRun : public vormdatagen::TDatagenRun {
 public:
  DialogRun(TDatagenDlg& dlg, vormdoc::TDoc& doc, bool hanger_mode, bool batch_mode)
      : TDatagenRun(doc, hanger_mode, batch_mode), dlg_(dlg) {}
  std::uint32_t BaseRunChild(const std::vector<std::string>& args, int mode) {
    return TDatagenRun::RunChild(args, mode);
  }

 protected:
  std::uint32_t RunChild(const std::vector<std::string>& args, int mode) override { return dlg_.RunChild(args, mode); }
  void AddCapturedLine(const std::string& line, int mode) override {
    dlg_.OnCapturedOutput(QString::fromStdString(line), mode);
  }
  void StartProgram(const std::vector<std::string>& args, bool wait) override {
    if (dlg_.program_starter) dlg_.program_starter(args, wait);
  }
  void OnChildStarting() override { dlg_.ChildStarting(); }
  void OnChildEnded(bool failed) override { dlg_.ChildEnded(failed); }
  void OnRunEnded() override {
    dlg_.Enable(kPrintId, true);
    if (!HangerMode()) dlg_.RefreshOutputFiles();
  }
  void RequestClose() override {
    QPointer<TDatagenDlg> d(&dlg_);
    QMetaObject::invokeMethod(
        &dlg_, [d] { if (d) d->OnClose(); }, Qt::QueuedConnection);
  }
  bool EditHangerParameters() override {
    return dlg_.hanger_parameters_dialog ? dlg_.hanger_parameters_dialog(&dlg_) : false;
  }
  QWidget* Owner() const override { return &dlg_; }
  void ShowMessage(const std::string& text) override { dlg_.ShowMessage(text); }

 private:
  TDatagenDlg& dlg_;
};

TDatagenDlg::TDatagenDlg(QWidget* parent, vormdoc::TDoc& doc, bool hanger_mode, bool batch_mode)
    : TErrDialog(Template(), parent),
      run_(std::make_unique<DialogRun>(*this, doc, hanger_mode, batch_mode)),
      capture_(std::make_unique<plat::SignallingCapturedProcess>()) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  SetHelpId(hanger_mode ? 91 : 90);
  program_starter = [](const std::vector<std::string>& args, bool wait) {
    // The listings' browsers end with the editor; the results program stays open.
    if (!wait && IsBrowserCommand(args)) plat::StartCompanionProgram(args);
    else plat::RunProcess(args, wait, "Untitled");
  };
  hanger_parameters_dialog = DefaultHangerParametersDialog();
  beep = [] { QApplication::beep(); };
  MapCommand(kRunId, &TDatagenDlg::OnRun);
  MapCommand(kOptionsId, &TDatagenDlg::OnOptions);
  MapCommand(kPrintId, &TDatagenDlg::OnPrint);
  MapCommand(kViewId, &TDatagenDlg::OnViewFiles);
  MapCommand(kCloseId, &TDatagenDlg::OnClose);
  connect(capture_.get(), &plat::SignallingCapturedProcess::capturedOutput, this,
          [this](const QString& line, qint64 mode) { OnCapturedOutput(line, mode); });
  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] {
    QProgressBar* bar = Progress();
    if (!bar) return;
    // Steps of 10: the bar fills in 20 ticks and then starts again.
    const int next = bar->value() + 10;
    bar->setValue(next > bar->maximum() ? 0 : next);
    bar->repaint();
  });
  run_->Messages().SetObserver([this](bool replaced) { ShowLine(replaced); });
}

TDatagenDlg::~TDatagenDlg() {
  run_->Messages().SetObserver({});
  capture_.reset();
}

vormdatagen::TDatagenRun& TDatagenDlg::Run() { return *run_; }

uilib::SListBox* TDatagenDlg::Messages() const { return LineList(kMessageListId); }

QProgressBar* TDatagenDlg::Progress() const { return Item<QProgressBar>(kProgressId); }

bool TDatagenDlg::CaptureRunning() const { return capture_->IsRunning(); }

void TDatagenDlg::SetTitles() {
  if (run_->HangerMode()) {
    setWindowTitle(QStringLiteral("Automatic Hanger Selection"));
    SetText(kRunId, "&Select Hangers");
  } else {
    setWindowTitle(QStringLiteral("TALV Analysis"));
  }
}

bool TDatagenDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  auto* bar = new QProgressBar;
  bar->setTextVisible(false);
  Attach(kProgressId, bar);
  bar->setRange(0, 200);
  bar->setValue(0);
  // The controls are placed by hand (PlaceControls) so that they follow the sizing border.
  const QFontMetrics fm(font());
  auto du = [&](int x, int y) { return QSize(x * fm.averageCharWidth() / 4, y * fm.height() / 8); };
  QWidget* section = Control(kRunId)->parentWidget();
  for (int id : {kRunId, kOptionsId, kPrintId, kMessageListId, kProgressId, kOutputFilesLabelId, kOutputFilesId,
                 kViewId, kEtchedLineId, kCloseId}) {
    QWidget* w = Control(id);
    w->setParent(this);
    w->show();
  }
  delete layout();
  // What held the controls before (the sections and the area around them) goes out of sight.
  while (section && section != this && section->parentWidget() != this) section = section->parentWidget();
  if (section && section != this) section->hide();
  SetTitles();
  const QSize button = du(kButtonWidthDu, kButtonHeightDu), margin = du(kMarginDu, kMarginDu);
  // A button is as wide as its text needs ("Select Hangers" in the hanger run), at least the
  // dialog's button width; the top row stands side by side.
  for (int id : {kRunId, kOptionsId, kPrintId, kViewId, kCloseId})
    Control(id)->resize(std::max(button.width(), Control(id)->sizeHint().width()), button.height());
  int x = margin.width();
  for (int id : {kRunId, kOptionsId, kPrintId}) {
    Control(id)->move(x, margin.height());
    x += Control(id)->width() + margin.width();
  }
  Control(kMessageListId)->move(margin.width(), margin.height() * 2 + button.height());
  Control(kOutputFilesId)->resize(100, du(0, kFilesHeightDu).height());
  Control(kOutputFilesLabelId)->resize(du(60, kStaticHeightDu));
  Control(kProgressId)->resize(100, du(0, kProgressHeightDu).height());
  setMinimumSize(button.width() + 3 * margin.width(), 2 * button.height() + 4 * margin.height());
  resize(du(400, 300));
  placed_ = true;
  PlaceControls();
  Enable(kPrintId, false);
  List(kOutputFilesId)->setFont(font());
  if (run_->BatchMode()) {
    QPointer<TDatagenDlg> self(this);
    QMetaObject::invokeMethod(
        this, [self] { if (self) self->SendCommand(kRunId); }, Qt::QueuedConnection);
  }
  return true;
}

void TDatagenDlg::PlaceControls() {
  if (!placed_ || isMinimized()) return;
  QWidget* close = Control(kCloseId);
  QWidget* view = Control(kViewId);
  QWidget* files = Control(kOutputFilesId);
  QWidget* label = Control(kOutputFilesLabelId);
  QWidget* bar = Control(kProgressId);
  QWidget* list = Control(kMessageListId);
  const int m = Control(kRunId)->y();
  const int W = width(), H = height(), h = close->height();
  close->move(W - m - close->width(), H - m - h);
  Control(kEtchedLineId)->setGeometry(m, H - h - 2 * m, std::max(0, W - 2 * m), 1);
  view->move(close->x(), H - 2 * h - 3 * m);
  const int files_bottom = view->y() + view->height();
  const int dy = files_bottom - files->height() - files->y();
  files->setGeometry(m, files_bottom - files->height(), std::max(0, view->x() - 2 * m), files->height());
  label->move(m, label->y() + dy);
  bar->setGeometry(m, bar->y() + dy, std::max(0, W - 2 * m), bar->height());
  // A first placing puts the label and the bar above the files list.
  if (label->y() + label->height() > files->y() || label->y() < list->y()) {
    label->move(m, files->y() - label->height() - 2);
    bar->move(m, label->y() - bar->height() - m);
  }
  list->setGeometry(list->x(), list->y(), std::max(0, W - 2 * m), std::max(0, bar->y() - m - list->y()));
  update();
}

void TDatagenDlg::resizeEvent(QResizeEvent* e) {
  TErrDialog::resizeEvent(e);
  PlaceControls();
}

// ---- the message list

void TDatagenDlg::ShowLine(bool replaced) {
  uilib::SListBox* list = Messages();
  if (!list) return;
  if (replaced) list->RemoveLastLine();
  const vormdatagen::MessageLine& l = run_->Messages().Lines().back();
  list->AddLine(l.text, ToQColor(l.colour), l.bold, l.large);
}

void TDatagenDlg::OnCapturedOutput(const QString& line, qint64 mode) {
  std::string text = line.toStdString();
  if (text.size() > 1024) text = "Unknown message received";
  const CapturedStyle style = ClassifyCapturedLine(text, static_cast<int>(mode));
  vormdatagen::MessageLine l;
  l.text = text;
  l.colour = ToColourRef(style.colour);
  l.bold = style.bold;
  run_->Messages().AddRaw(std::move(l));
}

// ---- child programs

void TDatagenDlg::ChildStarting() {
  child_running_ = true;
  for (int id : {kRunId, kPrintId, kCloseId, kOptionsId}) Enable(id, false);
}

void TDatagenDlg::ChildEnded(bool /*failed*/) {
  timer_->stop();
  if (QProgressBar* bar = Progress()) bar->setValue(200);
  for (int id : {kRunId, kPrintId, kCloseId, kOptionsId}) Enable(id, true);
  child_running_ = false;
}

std::uint32_t TDatagenDlg::RunChild(const std::vector<std::string>& args, int mode) {
  const plat::ProcessMode how = plat::ProcessModeFromSetting(run_->options.process);
  if (how == plat::ProcessMode::Popup) return run_->BaseRunChild(args, mode);
  if (QProgressBar* bar = Progress()) bar->setValue(0);
  timer_->start();
  const std::uint32_t result =
      how == plat::ProcessMode::Simple ? capture_->RunHere(args, mode) : capture_->RunInWorker(args, mode);
  // Lines still queued when the child ended come before the result line.
  QCoreApplication::sendPostedEvents(capture_.get(), QEvent::MetaCall);
  return result;
}

// ---- commands

void TDatagenDlg::OnRun() {
  if (child_running_) return;
  if (!run_->HangerMode()) List(kOutputFilesId)->clear();
  run_->Run();
  if (beep) beep();
  if (close_after_run_) {
    close_after_run_ = false;
    OnClose();
  }
}

void TDatagenDlg::OnOptions() {
  if (run_->HangerMode()) {
    if (hanger_parameters_dialog) hanger_parameters_dialog(this);
  } else {
    TDatagenOptionsDlg dlg(this);
    dlg.DoModal();
  }
  run_->ReadOptions();
}

void TDatagenDlg::OnPrint() {
  std::string text;
  for (const auto& l : run_->Messages().Lines()) text += l.text + "\n";
  // A file of its own: a link placed at the name is replaced, never written through.
  std::string why;
  if (!uilib::WriteFileAnew("tlprint.tmp", text, why)) {
    plat::Ui().MessageBox(this, "The messages could not be printed: " + why, "Print", plat::MB_OK);
    return;
  }
  if (program_starter)
    program_starter({run_->program_folder + "/browser", "/TALV", "/HIDDEN", "tlprint.tmp"}, true);
  uilib::SafeDeleteFile("tlprint.tmp");
}

void TDatagenDlg::RefreshOutputFiles() {
  QListWidget* list = List(kOutputFilesId);
  list->clear();
  vormdoc::CVormReg reg("ViewFiles");
  for (const vormdatagen::OutputFileRow& row : vormdatagen::OutputFileRows()) {
    if (!uilib::FileExists(run_->JobPath() + row.extension)) continue;
    auto* item = new QListWidgetItem(QString::fromUtf8(row.text), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(reg.GetInt(row.extension, 0) == 1 ? Qt::Checked : Qt::Unchecked);
  }
}

void TDatagenDlg::OnViewFiles() {
  vormdoc::CVormReg reg("ViewFiles");
  reg.DeleteKey();
  QListWidget* list = List(kOutputFilesId);
  std::vector<std::string> listings;
  bool results = false;
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    if (item->checkState() != Qt::Checked) continue;
    const std::string text = item->text().toStdString();
    if (text.size() < 5) continue;
    // The text ends with the extension in parentheses.
    const std::string ext = text.substr(text.size() - 5, 4);
    reg.SetInt(ext, 1);
    if (ext == ".SV1")
      results = true;
    else
      listings.push_back(run_->JobPath() + ext);
  }
  if (!program_starter) return;
  if (!listings.empty()) {
    std::vector<std::string> args{run_->program_folder + "/browser", "/TALV"};
    args.insert(args.end(), listings.begin(), listings.end());
    program_starter(args, false);
  }
  if (results) program_starter({run_->program_folder + "/Oxel", run_->JobPath()}, false);
}

void TDatagenDlg::OnClose() {
  if (CaptureRunning()) {
    run_->Messages().Add(kStillRunning, 0);
    return;
  }
  if (child_running_) {
    // Simple mode: the run goes on to its end, then the dialog closes.
    close_after_run_ = true;
    return;
  }
  timer_->stop();
  EndDialog(kCloseId);
}

// Escape and the window's close box follow Close.
void TDatagenDlg::OnCancel() { OnClose(); }

std::function<bool(QWidget*)>& DefaultHangerParametersDialog() {
  static std::function<bool(QWidget*)> dialog;
  return dialog;
}

int RunDatagenDialog(QWidget* parent, vormdoc::TDoc& doc, bool hanger_mode, bool batch_mode,
                     std::function<void()> edit_compliance_data, const std::string& job_path) {
  int result = 0;
  {
    TDatagenDlg dlg(parent, doc, hanger_mode, batch_mode);
    dlg.Run().Writer().code_data_command = edit_compliance_data;
    if (!job_path.empty()) dlg.Run().SetJobPath(job_path);
    result = dlg.DoModal();
    if (!dlg.Run().HangerSelectionRequested()) return result;
  }
  // The run stopped at hanger selection points without supports and the user chose to select
  // them: the hanger selection dialog follows.
  return RunDatagenDialog(parent, doc, true, false, std::move(edit_compliance_data), job_path);
}

}  // namespace vormdatagenui
