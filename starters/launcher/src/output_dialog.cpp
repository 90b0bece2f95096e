#include "launcher/output_dialog.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QResizeEvent>

#include "launcher/output_lines.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/list_box.hpp"

namespace launcher {
namespace {

const uilib::DialogTemplate kTemplate{kOutputDialogId, "Output", {
    {kOutputListId, uilib::Kind::LineListBox},
    {kOutputCloseId, uilib::Kind::DialogButton, "Close", 0, uilib::kDefault}}};

// Layout of the dialog in dialog units: 399 by 221, margins 7, the Close button 50 by 14.
constexpr int kWidthDu = 399;
constexpr int kHeightDu = 221;
constexpr int kMarginDu = 7;
constexpr int kButtonWidthDu = 50;
constexpr int kButtonHeightDu = 14;

}  // namespace

OutputDialogPlaces PlaceOutputControls(QSize client, QSize button, int m, int n) {
  const int w = client.width();
  const int h = client.height();
  OutputDialogPlaces p;
  p.list = QRect(m, n, std::max(0, w - 2 * m), std::max(0, h - button.height() - 3 * n));
  p.button = QRect(QPoint(w - button.width() - m, h - button.height() - n), button);
  return p;
}

COutputDlg::COutputDlg(QWidget* parent, std::vector<std::string> args, std::string title)
    : CBaseDialog(kTemplate, parent), args_(std::move(args)), title_(std::move(title)) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  connect(&capture_, &plat::SignallingCapturedProcess::capturedOutput, this,
          [this](const QString& line, qint64 value) { OnCapturedOutput(line, value); });
}

COutputDlg::~COutputDlg() = default;

uilib::SListBox* COutputDlg::Lines() const { return LineList(kOutputListId); }

bool COutputDlg::Running() const { return running_ || capture_.IsRunning(); }

QSize COutputDlg::DialogUnits(int x, int y) const {
  // A dialog unit is a quarter of the average character width across and an eighth of the
  // character height down.
  const QFontMetrics fm(font());
  return QSize(x * fm.averageCharWidth() / 4, y * fm.height() / 8);
}

bool COutputDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(title_));
  // The list and the button are placed by hand (PlaceControls), so that they follow the sizing
  // border: the table layout gives them up and goes.
  QWidget* list = Control(kOutputListId);
  QWidget* close = Control(kOutputCloseId);
  QWidget* section = list->parentWidget();
  list->setParent(this);
  close->setParent(this);
  delete layout();
  if (section != this) section->hide();
  close->resize(DialogUnits(kButtonWidthDu, kButtonHeightDu));
  list->show();
  close->show();
  const QSize size = DialogUnits(kWidthDu, kHeightDu);
  setMinimumSize(DialogUnits(kButtonWidthDu + 3 * kMarginDu, kButtonHeightDu + 4 * kMarginDu));
  resize(size);
  PlaceControls();
  return true;
}

void COutputDlg::PlaceControls() {
  QWidget* list = Control(kOutputListId);
  QWidget* close = Control(kOutputCloseId);
  if (!list || !close || isMinimized()) return;
  const QSize margin = DialogUnits(kMarginDu, kMarginDu);
  const OutputDialogPlaces p = PlaceOutputControls(size(), close->size(), margin.width(), margin.height());
  list->setGeometry(p.list);
  close->setGeometry(p.button);
}

void COutputDlg::resizeEvent(QResizeEvent* e) {
  CBaseDialog::resizeEvent(e);
  if (IsOpen()) PlaceControls();
}

void COutputDlg::paintEvent(QPaintEvent* e) {
  CBaseDialog::paintEvent(e);
  if (first_paint_) {
    // The child starts once the dialog is on the screen.
    first_paint_ = false;
    QMetaObject::invokeMethod(this, [this] { RunCommand(); }, Qt::QueuedConnection);
  }
}

void COutputDlg::RunCommand() {
  // Once only, and never for a dialog that was closed before its start came round.
  if (started_ || !isVisible()) return;
  started_ = true;
  running_ = true;
  result_ = capture_.RunInWorker(args_, kOutputMessageValue);
  // Lines still queued when the child ended come before the failure line.
  QCoreApplication::sendPostedEvents(&capture_, QEvent::MetaCall);
  if (result_ != 0) Lines()->AddLine(FailureLine(result_), kFailureColour, true, false);
  running_ = false;
}

void COutputDlg::OnCapturedOutput(const QString& line, qint64 /*value*/) {
  const std::string text = line.toStdString();
  const LineStyle style = OutputLineMarks::Process().Classify(text);
  Lines()->AddLine(text, style.colour, style.bold, false);
}

void COutputDlg::CloseUnlessRunning() {
  if (Running()) {
    plat::Ui().MessageBox(this, kStillRunningText, kStillRunningCaption, plat::MB_OK);
    return;
  }
  EndDialog(plat::IDOK);
}

void COutputDlg::OnOK() { CloseUnlessRunning(); }
// Escape and the close box follow the same rule as Close.
void COutputDlg::OnCancel() { CloseUnlessRunning(); }

}  // namespace launcher
