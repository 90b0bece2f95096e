// Tree view of the library's dialogs: items with a text, a normal and a selected image from the
// tree's image list and a value of the caller's (a flag, a record), a selection that the dialog
// may refuse to let go, and notifications after the selection changed.
//
// The selection is the tree's current item. Every change of it, by mouse, keyboard or the
// program (SelectItem), first asks the selection-changing handler, which may refuse it; then
// the selection-changed handler runs. Removing the selected item moves the selection to another
// item (or to none) without asking.
#pragma once
#include <QItemSelectionModel>
#include <QPixmap>
#include <QTreeWidget>
#include <QVariant>
#include <functional>
#include <string>
#include <vector>

namespace uilib {

class CTreeCtrl : public QTreeWidget {
 public:
  using Item = QTreeWidgetItem*;
  // Answers whether the selection may move from the old item to the new one (either may be null).
  using ChangingHandler = std::function<bool(Item from, Item to)>;
  using ChangedHandler = std::function<void(Item from, Item to)>;

  explicit CTreeCtrl(QWidget* parent = nullptr);

  // The images that items name by index, all of one size (the tree's icon size).
  void SetImageList(std::vector<QPixmap> images);
  int ImageCount() const { return static_cast<int>(images_.size()); }

  // A new item, last under the parent (the top level for null).
  Item InsertItem(const std::string& text, int image, int selected_image, Item parent = nullptr,
                  QVariant data = {});
  std::string GetItemText(Item item) const;
  QVariant GetItemData(Item item) const;
  void SetItemData(Item item, QVariant data);
  // The image index an item shows (selected or not); -1 for none.
  int GetItemImage(Item item, bool selected) const;
  Item GetParentItem(Item item) const { return item ? item->parent() : nullptr; }
  // The children of an item in order (the top-level items for null).
  std::vector<Item> Children(Item parent = nullptr) const;

  Item GetSelectedItem() const { return currentItem(); }
  // Whether the item shows selected (the item's own flag is not kept up to date here).
  bool IsSelected(Item item) const;
  // Selects the item (null: no selection) as a click would; false when the changing handler
  // refused.
  bool SelectItem(Item item);
  // Removes the item with its children (and their data).
  void DeleteItem(Item item);
  void DeleteAllItems();

  void SetSelChangingHandler(ChangingHandler h) { changing_ = std::move(h); }
  void SetSelChangedHandler(ChangedHandler h) { changed_ = std::move(h); }

 protected:
  void focusInEvent(QFocusEvent* e) override;

 private:
  class SelectionModel;
  bool AllowChange(const QModelIndex& to);
  void UpdateIcon(Item item) const;

  std::vector<QPixmap> images_;
  ChangingHandler changing_;
  ChangedHandler changed_;
  bool focusing_ = false;
  bool deleting_ = false;
};

}  // namespace uilib
