#include "frame_dialogs.hpp"

#include <QFontMetrics>
#include <QLayout>
#include <QSpacerItem>

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>
#include <set>

#include "frame_logic.hpp"
#include "oxel/framework/check_list.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "results/results.hpp"
#include "plat/ui_services.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

namespace oxel {

namespace {

using uilib::Kind;

const uilib::DialogTemplate kSelectTemplate{188, "Select", {
    {1093, Kind::Static, "Selection prompt text:", 0, uilib::kWrap},
    {1042, Kind::ListBox},
    {-1, Kind::Separator},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const uilib::DialogTemplate kMoveToBranchTemplate{187, "Move To Branch", {
    {1102, Kind::IntEdit, "Branch number:"},
    {-1, Kind::Static, "Branch details:"},
    {1001, Kind::Placeholder},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const uilib::DialogTemplate kBranchesTemplate{143, "Branches Displayed", {
    {-1, Kind::Static, "Display branches:"},
    {1001, Kind::Placeholder},
    {1003, Kind::Button, "All"},
    {1004, Kind::Button, "None", 0, uilib::kInline},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const uilib::DialogTemplate kVerticalTemplate{144, "Vertical Direction", {
    {-1, Kind::Static, "Vertical direction for this model:"},
    {1034, Kind::Radio, "X", 0, uilib::kGroupStart},
    {1035, Kind::Radio, "Y"},
    {1036, Kind::Radio, "Z"},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const std::vector<results::ResultBranch>& BranchList() { return oxfw::Data::Job.GetResultModel().branches; }

}  // namespace

int CaptionWidth(const QWidget& window) {
  // The title bar also holds the window's icon and its three buttons.
  constexpr int kTitleBarControls = 160;
  QFont bold = window.font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarControls;
}

// ---------------------------------------------------------------------------------------------
// CSelectDlg

CSelectDlg::CSelectDlg(QWidget* parent, std::string caption, std::string prompt,
                       const std::vector<std::string>& choices, std::string& result)
    : CTableDialog(kSelectTemplate, parent),
      caption_(std::move(caption)),
      prompt_(std::move(prompt)),
      choices_(choices),
      result_(result) {
  QObject::connect(List(1042), &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CSelectDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(caption_));
  SetText(1093, prompt_);
  QListWidget* list = List(1042);
  list->clear();
  for (const std::string& c : choices_) list->addItem(QString::fromStdString(c));
  list->setCurrentRow(-1);
  list->clearSelection();
  return true;
}

void CSelectDlg::OnOK() {
  QListWidget* list = List(1042);
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return;
  result_ = selected.front()->text().toStdString();
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CMoveToBranchDlg

int LeadingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 31);
  value = negative ? -value : value;
  return static_cast<int>(std::clamp<long long>(value, -2147483647LL - 1, 2147483647LL));
}

CMoveToBranchDlg::CMoveToBranchDlg(QWidget* parent)
    : CTableDialog(kMoveToBranchTemplate, parent), rows_(new QTreeWidget) {
  rows_->setColumnCount(3);
  rows_->setHeaderLabels({"Number", "Start Label", "End Label"});
  rows_->setRootIsDecorated(false);
  rows_->setSelectionMode(QAbstractItemView::SingleSelection);
  Attach(1001, rows_);
  MapChange(1102, &CMoveToBranchDlg::OnNumberChanged);
  QObject::connect(rows_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    QSignalBlocker block(Control(1102));
    SetText(1102, item->text(0).toStdString());
    Enable(uilib::kIdOk, true);
  });
  QObject::connect(rows_, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CMoveToBranchDlg::OnInitDialog() {
  // 50, 80 and 80 pixels, or as wide as a heading needs in the list's font, so none is cut.
  const QHeaderView* header = rows_->header();
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const int widths[] = {50, 80, 80};
  for (int c = 0; c < 3; ++c)
    rows_->setColumnWidth(c, std::max(widths[c], header->fontMetrics().horizontalAdvance(rows_->headerItem()->text(c)) + 2 * margin));
  Enable(uilib::kIdOk, false);
  rows_->clear();
  const auto& branches = BranchList();
  for (std::size_t i = 0; i < branches.size(); ++i)
    rows_->addTopLevelItem(new QTreeWidgetItem(
        {QString::number(i + 1), QString::fromStdString(branches[i].label1), QString::fromStdString(branches[i].label2)}));
  Control(1102)->setFocus();
  return false;
}

void CMoveToBranchDlg::OnNumberChanged() {
  const int n = LeadingInteger(GetText(1102));
  for (int row = 0; row < rows_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = rows_->topLevelItem(row);
    if (item->text(0).toInt() != n) continue;
    rows_->setCurrentItem(item);
    item->setSelected(true);
    rows_->scrollToItem(item);
    Enable(uilib::kIdOk, true);
    return;
  }
  Enable(uilib::kIdOk, false);
}

void CMoveToBranchDlg::OnOK() {
  const QList<QTreeWidgetItem*> selected = rows_->selectedItems();
  if (selected.isEmpty()) return;
  const int n = selected.front()->text(0).toInt();
  const auto& branches = BranchList();
  if (n < 1 || n > static_cast<int>(branches.size())) {
    plat::Ui().MessageBox(this, GetMessageText(15), "", plat::MB_OK);
    return;
  }
  // The branch's first pipe: its first slot in use.
  int pipe = -1;
  for (int slot : branches[n - 1].slots)
    if (slot >= 0) {
      pipe = slot;
      break;
    }
  results::ResultPipe record;
  auto& gfx = oxfw::GetGfxInterface();
  if (gfx.GetPipe(pipe, record)) gfx.SetCurrent(pipe, record.point1);
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CBranchesDisplayedDlg

std::string BranchEntryText(int index, const std::string& label1, const std::string& label2) {
  return std::to_string(index + 1) + ":  " + uilib::Trimmed(label1) + " to " + uilib::Trimmed(label2);
}

void ApplyBranchesShown(const std::vector<bool>& ticked) {
  auto& shown = oxfw::Data::BranchShown;
  auto& hidden = oxfw::Data::LabelOnHiddenBranch;
  const auto& model = oxfw::Data::Job.GetResultModel();
  hidden.assign(model.labels.size(), true);
  std::set<std::string> ends;
  for (std::size_t i = 0; i < ticked.size() && i < shown.size(); ++i) {
    shown[i] = ticked[i];
    if (ticked[i] && i < model.branches.size()) {
      ends.insert(model.branches[i].label1);
      ends.insert(model.branches[i].label2);
    }
  }
  for (std::size_t k = 0; k < model.labels.size(); ++k)
    if (ends.count(model.labels[k].text)) hidden[k] = false;
}

CBranchesDisplayedDlg::CBranchesDisplayedDlg(QWidget* parent)
    : CTableDialog(kBranchesTemplate, parent), list_(new oxfw::CCheckList) {
  list_->setFont(font());
  Attach(1001, list_);
  MapCommand(1003, &CBranchesDisplayedDlg::OnAll);
  MapCommand(1004, &CBranchesDisplayedDlg::OnNone);
}

bool CBranchesDisplayedDlg::OnInitDialog() {
  const auto& branches = BranchList();
  const auto& shown = oxfw::Data::BranchShown;
  for (std::size_t i = 0; i < branches.size(); ++i) {
    const int row = list_->AddItem(BranchEntryText(static_cast<int>(i), branches[i].label1, branches[i].label2));
    list_->SetCheck(row, i < shown.size() && shown[i] ? 1 : 0);
  }
  return true;
}

void CBranchesDisplayedDlg::OnAll() {
  for (int row = 0; row < list_->count(); ++row) list_->SetCheck(row, 1);
}

void CBranchesDisplayedDlg::OnNone() {
  for (int row = 0; row < list_->count(); ++row) list_->SetCheck(row, 0);
}

void CBranchesDisplayedDlg::OnOK() {
  std::vector<bool> ticked;
  for (int row = 0; row < list_->count(); ++row) ticked.push_back(list_->GetCheck(row) == 1);
  ApplyBranchesShown(ticked);
  EndDialog(uilib::kIdOk);
}

// ---------------------------------------------------------------------------------------------
// CVerticalDlg

CVerticalDlg::CVerticalDlg(QWidget* parent, int& index) : CTableDialog(kVerticalTemplate, parent), index_(index) {}

bool CVerticalDlg::OnInitDialog() {
  SetChecked(1034 + std::clamp(index_, 0, 2), true);
  // The layout fixes the dialog's size: a strut in it keeps room for the caption.
  if (QLayout* l = layout()) {
    const QMargins m = l->contentsMargins();
    l->addItem(new QSpacerItem(CaptionWidth(*this) - m.left() - m.right(), 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
  }
  return true;
}

void CVerticalDlg::OnOK() {
  for (int k = 0; k < 3; ++k)
    if (IsChecked(1034 + k)) index_ = k;
  EndDialog(uilib::kIdOk);
}

}  // namespace oxel
