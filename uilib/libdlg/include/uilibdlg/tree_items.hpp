// The records behind the items of the fitting and the pipe geometry trees, held by the items
// themselves (the tree control's item data), with the kinds that both programs use. The library
// manager shows system and user entries; the editor adds the job's local entries.
#pragma once
#include <QMetaType>
#include <string>
#include <utility>
#include <vector>

#include "uiwidgets/tree_ctrl.hpp"

namespace uilibdlg {

// Kinds of the fitting tree's items.
enum FittingItemKind : int {
  FittingRoot = 0,
  SystemCode = 1,
  UserCode = 2,
  LocalCode = 3,
  NominalSize = 4,
  SystemRating = 5,
  UserRating = 6,
  LocalRating = 7,
};

// Kinds of the pipe tree's items.
enum PipeItemKind : int {
  PipeRoot = 0,
  SystemNominal = 1,
  UserNominal = 2,
  LocalNominal = 3,
  SystemSchedule = 4,
  UserSchedule = 5,
  LocalSchedule = 6,
};

// A fitting item: a code under the root, a nominal size under its code, a rating under its
// nominal size; the texts and kinds of the item, its parent and its grandparent.
struct CFittingTreeItem {
  std::string name = "ROOT";
  int kind = FittingRoot;
  std::string parent = "Error";
  int parent_kind = FittingRoot;
  std::string grandparent = "Error";
  int grandparent_kind = FittingRoot;
};

// A pipe item: a nominal size under the root, a schedule under its nominal size.
struct CPipeTreeItem {
  std::string name = "ROOT";
  int kind = PipeRoot;
  std::string parent = "Error";
  int parent_kind = PipeRoot;
};

// The record of an item; for no item or an item without a record, a record of kind -1 with an
// empty name.
CFittingTreeItem FittingRecord(uilib::CTreeCtrl::Item item);
CPipeTreeItem PipeRecord(uilib::CTreeCtrl::Item item);

// A new item last under the parent (the top level for nullptr) holding the record, with its
// images (normal, selected).
uilib::CTreeCtrl::Item InsertFittingItem(uilib::CTreeCtrl& tree, const std::string& text, const CFittingTreeItem& r,
                                         std::pair<int, int> images, uilib::CTreeCtrl::Item parent);
uilib::CTreeCtrl::Item InsertPipeItem(uilib::CTreeCtrl& tree, const std::string& text, const CPipeTreeItem& r,
                                      std::pair<int, int> images, uilib::CTreeCtrl::Item parent);

// The item reached from the parent (the top level for nullptr) through children of the texts of
// the path, one level a text; where several items of a level match, the last item found below
// any of them. nullptr when there is none.
uilib::CTreeCtrl::Item FindItemPath(const uilib::CTreeCtrl& tree, uilib::CTreeCtrl::Item parent,
                                    const std::vector<std::string>& path);

}  // namespace uilibdlg

Q_DECLARE_METATYPE(uilibdlg::CFittingTreeItem)
Q_DECLARE_METATYPE(uilibdlg::CPipeTreeItem)
