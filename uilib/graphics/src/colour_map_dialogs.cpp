#include "uigraphics/colour_map_dialogs.hpp"

#include <QAbstractButton>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "plat/ui_services.hpp"
#include "uilib/help.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {

namespace {

QColor ToQColor(ColourRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The item role that carries an entry's own colour.
constexpr int kEntryColourRole = Qt::UserRole + 1;

ColourChooser& Chooser() {
  static ColourChooser chooser = [](QWidget* owner, ColourRef start) -> std::optional<ColourRef> {
    const QColor c = QColorDialog::getColor(ToQColor(start), owner);
    if (!c.isValid()) return std::nullopt;
    return MakeRgb(c.red(), c.green(), c.blue());
  };
  return chooser;
}

constexpr double kEntryNumber = 987654321.0;

// Each entry: its rectangle filled with the list's background and outlined in the entry's
// colour, a swatch of the colour, and the name on one line, vertically centred, in the text
// colour the item carries.
class ColourEntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QColor colour = index.data(kEntryColourRole).value<QColor>();
    const QColor text = index.data(Qt::ForegroundRole).value<QBrush>().color();
    const QColor back = index.data(Qt::BackgroundRole).value<QBrush>().color();
    p->save();
    p->setPen(QPen(colour, 1));
    p->setBrush(back);
    p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    const int side = std::max(option.rect.height() - 6, 4);
    const QRect swatch(option.rect.left() + 4, option.rect.top() + (option.rect.height() - side) / 2, side, side);
    p->setPen(QPen(text, 1));
    p->setBrush(colour);
    p->drawRect(swatch);
    p->setPen(text);
    p->drawText(option.rect.adjusted(swatch.right() + 6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }
};

const DialogTemplate kEditorTemplate{2009, "Colour Map Editor", {
    {-1, Kind::Group, "Defined Colour Maps"},
    {1203, Kind::ListBox},
    {3007, Kind::Button, "Add"},
    {3003, Kind::Button, "Delete", 0, kSameRow},
    {-1, Kind::EndGroup},
    {-1, Kind::NextColumn},
    {-1, Kind::Group, "Colours"},
    {1202, Kind::Placeholder},
    {1204, Kind::Static, "Click an entry to change the colour"},
    {3005, Kind::Button, "Apply"},
    {3006, Kind::Button, "Reset", 0, kSameRow},
    {-1, Kind::EndGroup},
    {kIdHelp, Kind::DialogButton, "Help"},
    {kIdOk, Kind::DialogButton, "OK", 0, kDefault}}};

const DialogTemplate kNewMapTemplate{229, "New Colour Map", {
    {-1, Kind::Group, "Name of Map"},
    {1060, Kind::Edit, "", 0, 0, 30},
    {-1, Kind::EndGroup},
    {-1, Kind::Group, "Initial Values"},
    {3018, Kind::Radio, "All Black", 0, kLabelColumn},
    {1206, Kind::Radio, "Copy of Screen", 0, kLabelColumn},
    {-1, Kind::EndGroup},
    {kIdOk, Kind::DialogButton, "OK", 0, kDefault},
    {kIdCancel, Kind::DialogButton, "Cancel"}}};

}  // namespace

ColourChooser SetColourChooser(ColourChooser chooser) {
  ColourChooser old = Chooser();
  Chooser() = std::move(chooser);
  return old;
}

// ---- TColourList ------------------------------------------------------------------------------

TColourList::TColourList(QWidget* parent) : QListWidget(parent) {
  setMinimumSize(260, 300);
  setItemDelegate(new ColourEntryDelegate(this));
}

void TColourList::SetEntries(const std::vector<ColourEntry>& entries) {
  entries_ = entries;
  clear();
  for (const ColourEntry& e : entries_) addItem(QString::fromStdU16String(Utf8ToWide(e.name)));
  Paint();
}

void TColourList::Paint() {
  for (int i = 0; i < count() && i < static_cast<int>(entries_.size()); ++i) {
    QListWidgetItem* it = item(i);
    const QColor colour = ToQColor(entries_[static_cast<std::size_t>(i)].colour);
    it->setData(kEntryColourRole, colour);
    // The name in white or black, whichever reads on the background; the swatch shows the colour
    // (a name in its own colour read dimly where that colour is dark, a mid grey on black).
    it->setForeground(TextColourOn(ToQColor(background_)));
    it->setBackground(ToQColor(background_));
  }
  viewport()->update();
}

void TColourList::SetBackgroundColour(ColourRef c) {
  background_ = c;
  Paint();
}

void TColourList::Refresh() {
  Paint();
  modified_ = true;
  if (on_change_) on_change_();
}

void TColourList::ClickEntry(int index) {
  if (!editable_ || index < 0 || index >= static_cast<int>(entries_.size())) return;
  ColourEntry& e = entries_[static_cast<std::size_t>(index)];
  if (const auto c = Chooser()(this, e.colour)) {
    e.colour = *c;
    Refresh();
  }
}

void TColourList::mousePressEvent(QMouseEvent* e) {
  QListWidget::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) ClickEntry(currentRow());
}

// ---- CColourMapDlg ----------------------------------------------------------------------------

CColourMapDlg::CColourMapDlg(QWidget* parent) : CBaseDialog(kEditorTemplate, parent), colours_(new TColourList) {
  Attach(1202, colours_);
  colours_->SetChangeHandler([this] { OnColourChange(); });
  MapChange(1203, &CColourMapDlg::OnSelChange);
  MapCommand(3005, &CColourMapDlg::OnApply);
  MapCommand(3006, &CColourMapDlg::OnReset);
  MapCommand(3007, &CColourMapDlg::OnAdd);
  MapCommand(3003, &CColourMapDlg::OnDelete);
}

std::string CColourMapDlg::SelectedName() const {
  const QListWidgetItem* it = List(1203)->currentItem();
  return it && List(1203)->currentRow() >= 0 ? it->text().toStdString() : std::string();
}

bool CColourMapDlg::Editable() const {
  const std::string name = SelectedName();
  return !name.empty() && name != kScreenMap;
}

void CColourMapDlg::SetEditState() {
  const bool on = Editable();
  Enable(3003, on);
  colours_->SetEditable(on);
  SetText(1204, on ? "Click an entry to change the colour" : "You cannot change these colours");
}

void CColourMapDlg::FillColourList() {
  const std::string name = SelectedName();
  if (name.empty()) {
    colours_->SetEntries({});
    return;
  }
  ColourMapList::SlotMap colours = maps_.GetMap(name) ? *maps_.GetMap(name) : ColourMapList::SlotMap{};
  std::vector<ColourEntry> entries;
  for (int slot = 0; slot < kColourSlots; ++slot) {
    auto it = colours.find(slot);
    if (it == colours.end()) it = colours.emplace(slot, 0).first;  // a missing slot becomes black
    entries.push_back({kEntryNumber, ColourSlotNames()[static_cast<std::size_t>(slot)], it->second});
  }
  maps_.SetMap(name, colours);
  colours_->SetEntries(entries);
}

void CColourMapDlg::FillMapList() {
  filling_ = true;
  QListWidget* list = List(1203);
  list->clear();
  for (const std::string& n : maps_.GetMapNames()) list->addItem(QString::fromStdString(n));
  list->setCurrentRow(-1);
  filling_ = false;
}

void CColourMapDlg::ApplyTo(const std::string& name) {
  ColourMapList::SlotMap colours;
  const auto& entries = colours_->Entries();
  for (int slot = 0; slot < static_cast<int>(entries.size()); ++slot)
    colours[slot] = entries[static_cast<std::size_t>(slot)].colour;
  if (!name.empty()) maps_.SetMap(name, colours);
  changed_ = false;
  Enable(3005, false);
  Enable(3006, false);
}

void CColourMapDlg::AskToSave() {
  if (changed_ &&
      plat::Ui().MessageBox(this, "You have made changes to this colour map.\nDo you wish to save the changes?",
                            "Colour Map Editor", plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
    ApplyTo(current_);
  changed_ = false;
}

bool CColourMapDlg::OnInitDialog() {
  colours_->SetBackgroundColour(MakeRgb(255, 255, 255));
  FillMapList();
  SetEditState();
  Enable(3005, false);
  Enable(3006, false);
  // The focus on the map list would make its first map current; none is selected at first.
  Button(kIdOk)->setFocus();
  return false;
}

void CColourMapDlg::OnSelChange() {
  if (filling_) return;
  AskToSave();
  SetEditState();
  FillColourList();
  Enable(3005, false);
  Enable(3006, false);
  current_ = SelectedName();
}

void CColourMapDlg::OnColourChange() {
  if (!Editable()) return;
  changed_ = true;
  Enable(3005, true);
  Enable(3006, true);
}

void CColourMapDlg::OnApply() { ApplyTo(Trimmed(SelectedName())); }

void CColourMapDlg::OnReset() {
  changed_ = false;
  FillColourList();
  Enable(3005, false);
  Enable(3006, false);
}

void CColourMapDlg::OnAdd() {
  AskToSave();
  std::string name;
  bool all_black = true;
  if (run_new_) {
    if (!run_new_(name, all_black)) return;
  } else {
    CNewColourMapDlg dlg(this);
    if (dlg.DoModal() != kIdOk) return;
    name = dlg.name;
    all_black = dlg.all_black;
  }
  ColourMapList::SlotMap colours;
  if (!all_black) {
    if (!maps_.HasMap(kScreenMap)) maps_.SetMap(kScreenMap, {});
    colours = *maps_.GetMap(kScreenMap);
  }
  maps_.SetMap(name, colours);
  FillMapList();
  filling_ = true;
  const auto found = List(1203)->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (!found.isEmpty()) List(1203)->setCurrentItem(found.front());
  filling_ = false;
  current_ = name;
  SetEditState();
  FillColourList();
  Enable(3005, changed_);
  Enable(3006, changed_);
}

void CColourMapDlg::OnDelete() {
  const std::string name = Trimmed(SelectedName());
  if (name.empty() || name == kScreenMap) return;
  maps_.RemoveMap(name);
  changed_ = false;
  FillMapList();
  current_.clear();
  SetEditState();
  FillColourList();
}

void CColourMapDlg::OnOK() {
  AskToSave();
  std::string error;
  if (!maps_.Save(&error)) {
    // The maps stay in the editor; Escape leaves without them.
    plat::Ui().MessageBox(this, error, "Colour Map Editor", plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  EndDialog(kIdOk);
}

void CColourMapDlg::OnHelp() { ShowHelpTopicOf(this, "vorm", "colour_map_editor_screen"); }

// ---- CNewColourMapDlg -------------------------------------------------------------------------

CNewColourMapDlg::CNewColourMapDlg(QWidget* parent) : CBaseDialog(kNewMapTemplate, parent) {}

bool CNewColourMapDlg::OnInitDialog() {
  SetChecked(3018, true);
  return true;
}

void CNewColourMapDlg::OnOK() {
  name = Trimmed(GetText(1060));
  if (name.empty()) {
    ShowMessage("You must enter a name for the new colour map.");
    return;
  }
  all_black = IsChecked(3018);
  EndDialog(kIdOk);
}

}  // namespace uilib
