#include "dialogs.hpp"

#include <QColorDialog>
#include <QListWidget>

#include "uiwidgets/controls.hpp"
#include "plat/ui_services.hpp"
#include "uilib/text.hpp"

namespace browser {

using uilib::ControlSpec;
using uilib::DialogTemplate;
using uilib::Kind;

namespace {

const DialogTemplate kJump{135, "Jump to", {
    {-1, Kind::Static, "Jump to:"},
    {IDC_JUMP_PAGE, Kind::Radio, "Page"},
    {IDC_JUMP_LINE, Kind::Radio, "Line"},
    {IDC_JUMP_NUMBER, Kind::Edit, "Number:", 0, uilib::kDigitsOnly},
    {IDC_JUMP_TO, Kind::DialogButton, "Jump To", 0, uilib::kDefault},
    {uilib::kIdClose, Kind::DialogButton, "Close"}}};

const DialogTemplate kFind{1540, "Find", {
    {IDC_FIND_TEXT, Kind::Edit, "Fi&nd what:"},
    {IDC_MATCH_CASE, Kind::CheckBox, "Match &case"},
    {IDC_FIND_UP, Kind::Radio, "&Up"},
    {IDC_FIND_DOWN, Kind::Radio, "&Down", 0, uilib::kSameRow},
    {uilib::kIdOk, Kind::DialogButton, "&Find Next", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

DialogTemplate HighlightTemplate() {
  DialogTemplate t{141, "Highlight text", {{-1, Kind::Static, "Text to be highlighted:"}}};
  for (int k = 0; k < CHighlightDialog::kRows; ++k)
    t.controls.emplace_back(CHighlightDialog::kFirstRow + k, Kind::Edit, std::to_string(k + 1), 0, 0, 36);
  t.controls.emplace_back(uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault);
  t.controls.emplace_back(uilib::kIdCancel, Kind::DialogButton, "Cancel");
  return t;
}

const DialogTemplate kColours{140, "Browser Colours", {
    {-1, Kind::Static, "Colour:"},
    {IDC_COLOUR_LIST, Kind::ListBox},
    {IDC_EDIT_COLOUR, Kind::Button, "Edit"},
    {uilib::kIdOk, Kind::DialogButton, "&Close", 0, uilib::kDefault}}};

const DialogTemplate kMargins{132, "Margins and Scaling", {
    {IDC_LEFT_MARGIN, Kind::IntEdit, "Left margin (characters):", 0, uilib::kDigitsOnly},
    {IDC_TOP_MARGIN, Kind::IntEdit, "Top margin (characters):", 0, uilib::kDigitsOnly},
    {IDC_ROW_DISP, Kind::IntEdit, "Row displacement (points):", 0, uilib::kDigitsOnly},
    {IDC_SCALING, Kind::IntEdit, "Font scaling (%)", 0, uilib::kDigitsOnly},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

}  // namespace

CJumpDialog::CJumpDialog(std::int32_t maxPage_, std::int32_t maxLine_, Handler handler)
    : CTableDialog(kJump, nullptr), maxPage(maxPage_), maxLine(maxLine_), handler_(std::move(handler)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  MapCommand(IDC_JUMP_TO, &CJumpDialog::OnJumpTo);
  MapCommand(uilib::kIdClose, [this] { EndDialog(uilib::kIdCancel); });
}

bool CJumpDialog::OnInitDialog() {
  SetChecked(IDC_JUMP_PAGE, true);
  Edit(IDC_JUMP_NUMBER)->setFocus();
  return false;
}

void CJumpDialog::OnJumpTo() {
  const std::string text = GetText(IDC_JUMP_NUMBER);
  if (text.empty()) return;
  const std::int64_t n = ParseJumpNumber(text);
  const bool page = IsChecked(IDC_JUMP_PAGE);
  const JumpKind kind = page ? JumpKind::Page : JumpKind::Line;
  if (n == 0) {  // nothing to jump to; the digits-only edit has refused any other text already
    if (text.find_first_not_of('0') == std::string::npos)
      plat::Ui().MessageBox(this, JumpZeroText(kind), "Error", plat::MB_OK);
    return;
  }
  const std::int64_t max = page ? maxPage : maxLine;
  if (n > max) {
    plat::Ui().MessageBox(this, JumpTooLargeText(kind, max), "Error", plat::MB_OK);
    return;
  }
  if (handler_) handler_(kind, n);
}

CFindDialog::CFindDialog(FindHandler find, std::function<void()> closed)
    : CTableDialog(kFind, nullptr), find_(std::move(find)), closed_(std::move(closed)) {
  MapCommand(uilib::kIdOk, &CFindDialog::OnFindNext);
  connect(this, &QDialog::finished, this, [this] { Ended(); });
}

CFindDialog::~CFindDialog() { Ended(); }

bool CFindDialog::OnInitDialog() {
  SetChecked(IDC_FIND_DOWN, true);
  Edit(IDC_FIND_TEXT)->setFocus();
  return false;
}

void CFindDialog::OnFindNext() {
  if (find_) find_(GetText(IDC_FIND_TEXT), IsChecked(IDC_MATCH_CASE), IsChecked(IDC_FIND_DOWN));
}

void CFindDialog::Ended() {
  if (closed_) {
    auto c = std::move(closed_);
    closed_ = nullptr;
    c();
  }
}

CHighlightDialog::CHighlightDialog(std::vector<std::string>& texts, QWidget* parent)
    : CTableDialog(HighlightTemplate(), parent), texts_(texts) {}

bool CHighlightDialog::OnInitDialog() {
  for (int k = 0; k < kRows && k < static_cast<int>(texts_.size()); ++k)
    SetText(kFirstRow + k, texts_[static_cast<std::size_t>(k)]);
  return true;
}

void CHighlightDialog::OnOK() {
  texts_.clear();
  for (int k = 0; k < kRows; ++k) {
    std::string t = uilib::ToUpper(uilib::Trimmed(GetText(kFirstRow + k)));
    if (!t.empty()) texts_.push_back(std::move(t));
  }
  EndDialog(uilib::kIdOk);
}

std::function<ColorRef(ColorRef, QWidget*)>& CListDialog::Chooser() {
  static std::function<ColorRef(ColorRef, QWidget*)> chooser = [](ColorRef c, QWidget* parent) {
    const QColor initial(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, parent, "Colour");
    if (!chosen.isValid()) return c;
    return static_cast<ColorRef>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
  };
  return chooser;
}

CListDialog::CListDialog(bool talvMode, QWidget* parent) : CTableDialog(kColours, parent), talv_(talvMode) {
  MapCommand(IDC_EDIT_COLOUR, [this] { EditColour(List(IDC_COLOUR_LIST)->currentRow()); });
}

bool CListDialog::OnInitDialog() {
  QListWidget* list = List(IDC_COLOUR_LIST);
  for (const auto& c : kColourSettings) list->addItem(QString::fromUtf8(c.text));
  Enable(IDC_EDIT_COLOUR, false);
  QObject::connect(list, &QListWidget::itemSelectionChanged, this,
                   [this, list] { Enable(IDC_EDIT_COLOUR, !list->selectedItems().isEmpty()); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, this,
                   [this, list](QListWidgetItem* item) { EditColour(list->row(item)); });
  return true;
}

void CListDialog::EditColour(int item) {
  if (item < 0 || item >= 5) return;
  const ColourSetting& c = kColourSettings[item];
  CReg reg(std::string(talv_ ? "TALV" : "DRIX") + "Screen");
  const auto current = static_cast<ColorRef>(reg.GetInt(c.value, static_cast<int>(c.def)));
  reg.SetInt(c.value, static_cast<int>(Chooser()(current, this)));
}

MarginDialog::MarginDialog(int& left, int& top, int& row, int& scale, QWidget* parent)
    : CTableDialog(kMargins, parent), left_(&left), top_(&top), row_(&row), scale_(&scale) {}

bool MarginDialog::OnInitDialog() {
  const int ids[4] = {IDC_LEFT_MARGIN, IDC_TOP_MARGIN, IDC_ROW_DISP, IDC_SCALING};
  const int* values[4] = {left_, top_, row_, scale_};
  for (int k = 0; k < 4; ++k) {
    uilib::SetWindowInt(IntEdit(ids[k]), *values[k], false);
  }
  return true;
}

void MarginDialog::OnOK() {
  const int ids[4] = {IDC_LEFT_MARGIN, IDC_TOP_MARGIN, IDC_ROW_DISP, IDC_SCALING};
  int* values[4] = {left_, top_, row_, scale_};
  for (int k = 0; k < 4; ++k) {
    int v = *values[k];
    if (IntEdit(ids[k])->GetInt(v)) *values[k] = v;
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace browser
