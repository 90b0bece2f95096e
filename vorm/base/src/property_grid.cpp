#include "vormbase/property_grid.hpp"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vormshell {

namespace {

PropertyCommandHandler& CommandHandler() {
  static PropertyCommandHandler h;
  return h;
}
FontChooser& TheFontChooser() {
  static FontChooser c;
  return c;
}
ColourChooser& TheColourChooser() {
  static ColourChooser c;
  return c;
}

std::optional<QFont> ChooseFont(QWidget* owner, const QFont& current) {
  if (TheFontChooser()) return TheFontChooser()(owner, current);
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, current, owner);
  return ok ? std::optional<QFont>(f) : std::nullopt;
}

std::optional<QColor> ChooseColour(QWidget* owner, const QColor& current) {
  if (TheColourChooser()) return TheColourChooser()(owner, current);
  QColor c = QColorDialog::getColor(current, owner);
  return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

QIcon Swatch(const QColor& c) {
  QPixmap p(12, 12);
  p.fill(c);
  return QIcon(p);
}

// A read-only line with a "..." button at its right.
QWidget* LineWithButton(QWidget* parent, const std::string& text, QToolButton*& button) {
  auto* box = new QWidget(parent);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* line = new QLineEdit(Q(text), box);
  line->setReadOnly(true);
  line->setFrame(false);
  button = new QToolButton(box);
  button->setText(QStringLiteral("..."));
  row->addWidget(line, 1);
  row->addWidget(button);
  box->setFocusProxy(line);
  return box;
}

}  // namespace

void SetPropertyCommandHandler(PropertyCommandHandler handler) { CommandHandler() = std::move(handler); }
void SetFontChooser(FontChooser chooser) { TheFontChooser() = std::move(chooser); }
void SetColourChooser(ColourChooser chooser) { TheColourChooser() = std::move(chooser); }

// ---- CPropertyItem

CPropertyItem::CPropertyItem(std::string name, std::string value, std::string description, int data)
    : name_(std::move(name)), value_(std::move(value)), description_(std::move(description)), data_(data) {}

CPropertyItem::~CPropertyItem() = default;

void CPropertyItem::SetValue(const std::string& value) {
  value_ = value;
  Refresh();
}

void CPropertyItem::AddOption(const std::string& option) {
  if (std::find(options_.begin(), options_.end(), option) == options_.end()) options_.push_back(option);
}

void CPropertyItem::Enable(bool enable) {
  enabled_ = enable;
  Refresh();
}

CPropertyItem* CPropertyItem::AddSubItem(std::unique_ptr<CPropertyItem> item) {
  CPropertyItem* raw = item.get();
  raw->parent_ = this;
  sub_items_.push_back(std::move(item));
  if (grid_ && tree_item_) grid_->AttachTree(raw, tree_item_);
  return raw;
}

CPropertyItem* CPropertyItem::GetSubItem(int index) const {
  if (index < 0 || index >= GetSubItemsCount()) return nullptr;
  return sub_items_[static_cast<std::size_t>(index)].get();
}

void CPropertyItem::Attach(CPropertyGrid* grid, QTreeWidgetItem* item) {
  grid_ = grid;
  tree_item_ = item;
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
  if (IsGroup()) {
    item->setFirstColumnSpanned(true);
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    item->setBackground(0, QColor(228, 228, 228));
  }
  Refresh();
  for (auto& sub : sub_items_) grid->AttachTree(sub.get(), item);
  if (IsGroup()) item->setExpanded(true);
}

void CPropertyItem::Refresh() {
  if (!tree_item_) return;
  tree_item_->setText(0, Q(name_));
  if (!IsGroup()) tree_item_->setText(1, Q(value_));
  tree_item_->setToolTip(0, Q(description_));
  Qt::ItemFlags flags = Qt::ItemIsSelectable;
  if (enabled_) flags |= Qt::ItemIsEnabled;
  // Setting the flags repaints the row even when they are the same (the texts and colours are
  // compared by the tree item itself), and the Model Data pane shows its values again after
  // every turn of the view.
  if (tree_item_->flags() != flags) tree_item_->setFlags(flags);
}

// ---- SColorProperty, SButtonProperty

SColorProperty::SColorProperty(const QColor& text_colour, std::string name, std::string value,
                               std::string description, int key)
    : CPropertyItem(std::move(name), std::move(value), std::move(description)), key_(key), text_colour_(text_colour) {
  AllowEdit(false);
}

void SColorProperty::SetColours(const QColor& text, const QColor& background) {
  text_colour_ = text;
  background_ = background;
  Refresh();
}

void SColorProperty::Refresh() {
  CPropertyItem::Refresh();
  QTreeWidgetItem* row = TreeItem();
  if (!row) return;
  for (int c = 0; c < 2; ++c) {
    row->setForeground(c, text_colour_);
    row->setBackground(c, background_.isValid() ? QBrush(background_) : QBrush());
  }
}

SButtonProperty::SButtonProperty(std::string name, std::string value, std::string description, int key,
                                 int command_id)
    : SColorProperty(QColor(0, 0, 0), std::move(name), std::move(value), std::move(description), key),
      command_id_(command_id) {}

void SButtonProperty::OnClickButton() {
  pressed_ = true;
  Refresh();
  CPropertyGrid* grid = GetGrid();
  QPoint at;
  if (grid && grid->EditedItem() == this && grid->InPlaceEditor()) {
    at = grid->InPlaceEditor()->mapToGlobal(QPoint(0, 0));
  } else if (grid && TreeItem()) {
    QTreeWidget* tree = grid->Tree();
    const QRect row = tree->visualItemRect(TreeItem());
    at = tree->viewport()->mapToGlobal(QPoint(tree->header()->sectionViewportPosition(1), row.top()));
  }
  if (CommandHandler()) CommandHandler()(command_id_, at);
  pressed_ = false;
  Refresh();
  if (grid) {
    if (grid->InPlaceEditor()) {
      grid->InPlaceEditor()->setFocus(Qt::OtherFocusReason);
    } else {
      grid->Tree()->setFocus(Qt::OtherFocusReason);
    }
  }
}

// ---- CFontProperty, CColourProperty

CFontProperty::CFontProperty(std::string name, const QFont& font, std::string description, int data)
    : CPropertyItem(std::move(name), Describe(font), std::move(description), data), font_(font) {
  AllowEdit(false);
}

void CFontProperty::SetFont(const QFont& font) {
  font_ = font;
  SetValue(Describe(font));
}

std::string CFontProperty::Describe(const QFont& font) {
  const std::string size = font.pointSize() > 0 ? std::to_string(font.pointSize()) + "pt"
                                                : std::to_string(font.pixelSize()) + "px";
  return font.family().toStdString() + ", " + size;
}

CColourProperty::CColourProperty(std::string name, const QColor& colour, std::string description, int data)
    : CPropertyItem(std::move(name), colour.name().toStdString(), std::move(description), data), colour_(colour) {
  AllowEdit(false);
}

void CColourProperty::SetColour(const QColor& colour) {
  colour_ = colour;
  SetValue(colour.name().toStdString());
}

void CColourProperty::Refresh() {
  CPropertyItem::Refresh();
  if (TreeItem()) TreeItem()->setIcon(1, Swatch(colour_));
}

const std::vector<QColor>& CColourProperty::StandardColours() {
  static const std::vector<QColor> colours{
      QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
      QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(192, 192, 192),
      QColor(128, 128, 128), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
      QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};
  return colours;
}

// ---- CPropertyGrid

CPropertyGrid::CPropertyGrid(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  tree_ = new QTreeWidget(this);
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  // The names take the room they need and the values the rest (FitNameColumn), instead of
  // half each, which cut the longer names while short values left room beside them.
  tree_->header()->setStretchLastSection(true);
  tree_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  tree_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  tree_->viewport()->installEventFilter(this);
  QAbstractItemModel* model = tree_->model();
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] { FitNameColumn(); });
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { FitNameColumn(); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { FitNameColumn(); });
  connect(model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex&) { if (from.column() == 0) FitNameColumn(); });
  tree_->setRootIsDecorated(true);
  tree_->setAlternatingRowColors(false);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  description_ = new QLabel(this);
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description_->setFrameShape(QFrame::StyledPanel);
  description_->setMinimumHeight(description_->fontMetrics().height() * 3 + 6);
  description_->hide();
  column->addWidget(tree_, 1);
  column->addWidget(description_);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
    if (edited_ && ItemOf(tree_->currentItem()) != edited_) EndEdit(true);
    UpdateDescription();
  });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row, int column) {
    if (column == 1) BeginEdit(ItemOf(row));
  });
}

CPropertyGrid::~CPropertyGrid() {
  // The tree is deleted after this object's own part; its last signals and events must not reach it.
  tree_->viewport()->removeEventFilter(this);
  disconnect(tree_->model(), nullptr, this, nullptr);
  editor_ = nullptr;
  edited_ = nullptr;
  items_.clear();
}

void CPropertyGrid::AttachTree(CPropertyItem* item, QTreeWidgetItem* parent_row) {
  auto* row = new QTreeWidgetItem();
  if (parent_row) {
    parent_row->addChild(row);
  } else {
    tree_->addTopLevelItem(row);
  }
  item->Attach(this, row);
}

CPropertyItem* CPropertyGrid::AddProperty(std::unique_ptr<CPropertyItem> item) {
  CPropertyItem* raw = item.get();
  items_.push_back(std::move(item));
  AttachTree(raw, nullptr);
  return raw;
}

void CPropertyGrid::RemoveAll() {
  EndEdit(false);
  tree_->clear();
  items_.clear();
  UpdateDescription();
}

CPropertyItem* CPropertyGrid::GetProperty(int index) const {
  if (index < 0 || index >= GetPropertyCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

int CPropertyGrid::FittedNameWidth() const {
  // Text margins of a cell, both sides, and the focus frame's.
  const int margins = 2 * tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree_) + 8;
  int needed = 0;
  std::vector<std::pair<QTreeWidgetItem*, int>> rows;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) rows.emplace_back(tree_->topLevelItem(i), 0);
  while (!rows.empty()) {
    const auto [row, depth] = rows.back();
    rows.pop_back();
    for (int i = 0; i < row->childCount(); ++i) rows.emplace_back(row->child(i), depth + 1);
    if (row->isFirstColumnSpanned()) continue;
    const int indent = tree_->indentation() * (depth + (tree_->rootIsDecorated() ? 1 : 0));
    const QFont font = row->data(0, Qt::FontRole).isValid() ? row->font(0) : tree_->font();
    needed = std::max(needed, indent + QFontMetrics(font).horizontalAdvance(row->text(0)) + margins);
  }
  const int room = tree_->viewport()->width();
  return std::min(needed, room * 3 / 5);
}

void CPropertyGrid::FitNameColumn() {
  const int width = FittedNameWidth();
  if (width > 0 && tree_->columnWidth(0) != width) tree_->setColumnWidth(0, width);
}

bool CPropertyGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_->viewport() && event->type() == QEvent::Resize) FitNameColumn();
  return QWidget::eventFilter(watched, event);
}

void CPropertyGrid::EnableHeaderCtrl(bool on) { tree_->setHeaderHidden(!on); }

void CPropertyGrid::SetColumnTitles(const std::string& name, const std::string& value) {
  tree_->setHeaderLabels({Q(name), Q(value)});
}

void CPropertyGrid::EnableDescriptionArea(bool on) { description_->setVisible(on); }
bool CPropertyGrid::IsDescriptionArea() const { return !description_->isHidden(); }

std::string CPropertyGrid::DescriptionText() const {
  const CPropertyItem* item = GetCurrentProperty();
  return item ? item->GetName() + "\n" + item->GetDescription() : std::string();
}

void CPropertyGrid::UpdateDescription() {
  const CPropertyItem* item = GetCurrentProperty();
  if (!item) {
    description_->clear();
    return;
  }
  description_->setText(QStringLiteral("<b>%1</b><br>%2").arg(Q(item->GetName()).toHtmlEscaped(),
                                                             Q(item->GetDescription()).toHtmlEscaped()));
}

CPropertyItem* CPropertyGrid::ItemOf(QTreeWidgetItem* row) const {
  if (!row) return nullptr;
  return reinterpret_cast<CPropertyItem*>(row->data(0, Qt::UserRole).value<quintptr>());
}

void CPropertyGrid::SetCurrentProperty(CPropertyItem* item) {
  tree_->setCurrentItem(item ? item->TreeItem() : nullptr);
}

CPropertyItem* CPropertyGrid::GetCurrentProperty() const { return ItemOf(tree_->currentItem()); }

void CPropertyGrid::BeginEdit(CPropertyItem* item) {
  if (!item || item->IsGroup() || !item->IsEnabled() || !item->TreeItem()) return;
  if (edited_ == item && editor_) return;
  EndEdit(true);
  if (tree_->currentItem() != item->TreeItem()) tree_->setCurrentItem(item->TreeItem());
  QWidget* editor = nullptr;
  switch (item->GetKind()) {
    case CPropertyItem::Kind::Group:
      return;
    case CPropertyItem::Kind::Value: {
      if (item->IsReadOnly()) return;
      if (item->GetOptions().empty()) {
        auto* line = new QLineEdit(Q(item->GetValue()), tree_);
        line->setFrame(false);
        connect(line, &QLineEdit::returnPressed, this, [this] { EndEdit(true); });
        connect(line, &QLineEdit::editingFinished, this, [this] { EndEdit(true); });
        editor = line;
      } else {
        auto* combo = new QComboBox(tree_);
        combo->setEditable(item->IsAllowEdit());
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& o : item->GetOptions()) combo->addItem(Q(o));
        const int at = combo->findText(Q(item->GetValue()));
        if (at >= 0) {
          combo->setCurrentIndex(at);
        } else if (combo->isEditable()) {
          combo->setEditText(Q(item->GetValue()));
        } else {
          combo->setCurrentIndex(-1);
        }
        connect(combo, &QComboBox::activated, this, [this] { EndEdit(true); });
        if (combo->isEditable()) {
          connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this] { EndEdit(true); });
        }
        editor = combo;
      }
      break;
    }
    case CPropertyItem::Kind::Button: {
      QToolButton* button = nullptr;
      editor = LineWithButton(tree_, item->GetValue(), button);
      auto* b = static_cast<SButtonProperty*>(item);
      connect(button, &QToolButton::clicked, this, [b] { b->OnClickButton(); });
      break;
    }
    case CPropertyItem::Kind::Font: {
      QToolButton* button = nullptr;
      editor = LineWithButton(tree_, item->GetValue(), button);
      auto* f = static_cast<CFontProperty*>(item);
      connect(button, &QToolButton::clicked, this, [this, f] {
        if (auto chosen = ChooseFont(this, f->GetFont())) CommitFont(f, *chosen);
      });
      break;
    }
    case CPropertyItem::Kind::Colour: {
      auto* c = static_cast<CColourProperty*>(item);
      auto* combo = new QComboBox(tree_);
      const auto& colours = CColourProperty::StandardColours();
      for (const QColor& col : colours) combo->addItem(Swatch(col), col.name());
      combo->addItem(Q(c->OtherCaption()));
      const auto at = std::find(colours.begin(), colours.end(), c->GetColour());
      combo->setCurrentIndex(at == colours.end() ? -1 : static_cast<int>(at - colours.begin()));
      connect(combo, &QComboBox::activated, this, [this, c](int index) {
        const auto& cols = CColourProperty::StandardColours();
        if (index >= 0 && index < static_cast<int>(cols.size())) {
          CommitColour(c, cols[static_cast<std::size_t>(index)]);
        } else if (auto chosen = ChooseColour(this, c->GetColour())) {
          CommitColour(c, *chosen);
        }
        EndEdit(false);
      });
      editor = combo;
      break;
    }
  }
  editor_ = editor;
  edited_ = item;
  tree_->setItemWidget(item->TreeItem(), 1, editor);
  editor->setFocus(Qt::OtherFocusReason);
}

void CPropertyGrid::EndEdit(bool commit) {
  if (!editor_ || ending_) return;
  ending_ = true;
  QWidget* editor = editor_;
  CPropertyItem* item = edited_;
  editor_ = nullptr;
  edited_ = nullptr;
  if (commit && item->GetKind() == CPropertyItem::Kind::Value) {
    std::string value;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      value = line->text().toStdString();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      value = combo->currentText().toStdString();
      if (!combo->isEditable() && combo->currentIndex() < 0) value = item->GetValue();
    }
    CommitValue(item, value);
  }
  // The editor may be the sender of the signal being handled: it is deleted later.
  editor->disconnect(this);
  for (QObject* child : editor->findChildren<QObject*>()) child->disconnect(this);
  editor->hide();
  tree_->removeItemWidget(item->TreeItem(), 1);
  ending_ = false;
}

void CPropertyGrid::CommitValue(CPropertyItem* item, const std::string& value) {
  if (!item || value == item->GetValue()) return;
  item->SetValue(value);
  emit propertyChanged(item);
}

void CPropertyGrid::CommitFont(CFontProperty* item, const QFont& font) {
  if (!item || font == item->GetFont()) return;
  item->SetFont(font);
  if (editor_ && edited_ == item) {
    if (auto* line = editor_->findChild<QLineEdit*>()) line->setText(Q(item->GetValue()));
  }
  emit propertyChanged(item);
}

void CPropertyGrid::CommitColour(CColourProperty* item, const QColor& colour) {
  if (!item || colour == item->GetColour()) return;
  item->SetColour(colour);
  emit propertyChanged(item);
}

}  // namespace vormshell
