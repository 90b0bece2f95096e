#include "uilibdlg/tree_items.hpp"

namespace uilibdlg {

using uilib::CTreeCtrl;

namespace {

template <class R>
R RecordOf(CTreeCtrl::Item item) {
  if (item) {
    const QVariant v = item->data(0, Qt::UserRole);
    if (v.canConvert<R>()) return v.value<R>();
  }
  R none;
  none.name.clear();
  none.kind = -1;
  return none;
}

CTreeCtrl::Item FindBelow(const CTreeCtrl& tree, CTreeCtrl::Item parent, const std::vector<std::string>& path,
                          std::size_t level) {
  CTreeCtrl::Item found = nullptr;
  for (CTreeCtrl::Item child : tree.Children(parent)) {
    if (tree.GetItemText(child) != path[level]) continue;
    if (level + 1 == path.size()) {
      found = child;
    } else if (CTreeCtrl::Item deeper = FindBelow(tree, child, path, level + 1)) {
      found = deeper;
    }
  }
  return found;
}

}  // namespace

CFittingTreeItem FittingRecord(CTreeCtrl::Item item) { return RecordOf<CFittingTreeItem>(item); }
CPipeTreeItem PipeRecord(CTreeCtrl::Item item) { return RecordOf<CPipeTreeItem>(item); }

CTreeCtrl::Item InsertFittingItem(CTreeCtrl& tree, const std::string& text, const CFittingTreeItem& r,
                                  std::pair<int, int> images, CTreeCtrl::Item parent) {
  return tree.InsertItem(text, images.first, images.second, parent, QVariant::fromValue(r));
}

CTreeCtrl::Item InsertPipeItem(CTreeCtrl& tree, const std::string& text, const CPipeTreeItem& r,
                               std::pair<int, int> images, CTreeCtrl::Item parent) {
  return tree.InsertItem(text, images.first, images.second, parent, QVariant::fromValue(r));
}

CTreeCtrl::Item FindItemPath(const CTreeCtrl& tree, CTreeCtrl::Item parent, const std::vector<std::string>& path) {
  return path.empty() ? nullptr : FindBelow(tree, parent, path, 0);
}

}  // namespace uilibdlg
