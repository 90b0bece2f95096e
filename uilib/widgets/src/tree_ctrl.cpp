#include "uiwidgets/tree_ctrl.hpp"

#include <QHeaderView>
#include <QIcon>

namespace uilib {
namespace {

constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

}  // namespace

// Asks the tree before the current item moves. The views select after (mouse) or together with
// (keyboard) setting the current item, so a selection of an item that did not become current
// is dropped as well.
class CTreeCtrl::SelectionModel : public QItemSelectionModel {
 public:
  SelectionModel(QAbstractItemModel* model, CTreeCtrl* tree) : QItemSelectionModel(model, tree), tree_(tree) {}

  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    if (index != currentIndex() && !tree_->AllowChange(index)) return;
    pending_ = index;
    QItemSelectionModel::setCurrentIndex(index, command);
    pending_ = QPersistentModelIndex();
  }

  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
    if (command & (QItemSelectionModel::Select | QItemSelectionModel::Toggle)) {
      for (const QModelIndex& i : selection.indexes()) {
        const QModelIndex row = i.siblingAtColumn(0);
        if (row != currentIndex().siblingAtColumn(0) && row != QModelIndex(pending_).siblingAtColumn(0)) return;
      }
    }
    QItemSelectionModel::select(selection, command);
  }
  using QItemSelectionModel::select;

 private:
  CTreeCtrl* tree_;
  QPersistentModelIndex pending_;
};

CTreeCtrl::CTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setMouseTracking(true);  // hot tracking
  header()->setStretchLastSection(true);
  setSelectionModel(new SelectionModel(model(), this));
  // The tree widget's own current-item signal stays with the model it was built with.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex& before) {
            if (changed_) changed_(itemFromIndex(before), itemFromIndex(now));
          });
}

void CTreeCtrl::SetImageList(std::vector<QPixmap> images) {
  images_ = std::move(images);
  if (!images_.empty()) setIconSize(images_.front().size());
  for (QTreeWidgetItemIterator it(this); *it; ++it) UpdateIcon(*it);
}

void CTreeCtrl::UpdateIcon(Item item) const {
  const int normal = GetItemImage(item, false);
  const int selected = GetItemImage(item, true);
  QIcon icon;
  if (normal >= 0 && normal < ImageCount()) icon.addPixmap(images_[normal], QIcon::Normal);
  if (selected >= 0 && selected < ImageCount()) icon.addPixmap(images_[selected], QIcon::Selected);
  item->setIcon(0, icon);
}

CTreeCtrl::Item CTreeCtrl::InsertItem(const std::string& text, int image, int selected_image, Item parent,
                                      QVariant data) {
  auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selected_image);
  item->setData(0, kDataRole, std::move(data));
  UpdateIcon(item);
  if (parent) {
    parent->addChild(item);
  } else {
    addTopLevelItem(item);
  }
  return item;
}

std::string CTreeCtrl::GetItemText(Item item) const { return item ? item->text(0).toStdString() : std::string(); }

QVariant CTreeCtrl::GetItemData(Item item) const { return item ? item->data(0, kDataRole) : QVariant(); }

void CTreeCtrl::SetItemData(Item item, QVariant data) {
  if (item) item->setData(0, kDataRole, std::move(data));
}

int CTreeCtrl::GetItemImage(Item item, bool selected) const {
  if (!item) return -1;
  const QVariant v = item->data(0, selected ? kSelectedImageRole : kImageRole);
  return v.isValid() ? v.toInt() : -1;
}

std::vector<CTreeCtrl::Item> CTreeCtrl::Children(Item parent) const {
  std::vector<Item> out;
  const int n = parent ? parent->childCount() : topLevelItemCount();
  for (int k = 0; k < n; ++k) out.push_back(parent ? parent->child(k) : topLevelItem(k));
  return out;
}

void CTreeCtrl::focusInEvent(QFocusEvent* e) {
  // The view would make the first item current when the tree gets the focus without one; a
  // tree shows no selection until one is made.
  focusing_ = true;
  QTreeWidget::focusInEvent(e);
  focusing_ = false;
}

bool CTreeCtrl::IsSelected(Item item) const { return item && selectionModel()->isSelected(indexFromItem(item)); }

bool CTreeCtrl::AllowChange(const QModelIndex& to) {
  if (focusing_) return false;
  if (deleting_ || !changing_) return true;
  return changing_(currentItem(), to.isValid() ? itemFromIndex(to) : nullptr);
}

bool CTreeCtrl::SelectItem(Item item) {
  if (item == currentItem()) return true;
  const QModelIndex index = item ? indexFromItem(item) : QModelIndex();
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  return currentItem() == item;
}

void CTreeCtrl::DeleteItem(Item item) {
  // The view moves the selection off an item being removed; that move is not the user's.
  deleting_ = true;
  delete item;
  deleting_ = false;
}

void CTreeCtrl::DeleteAllItems() { clear(); }

}  // namespace uilib
