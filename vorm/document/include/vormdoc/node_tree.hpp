// The node tree of early job files: nodes of five words (unused, parent, next sibling, first
// child, first payload word) in one slot table and their payload words in another, walked with
// a cursor. Only the job file reader uses it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "rt/binio.hpp"

namespace vormdoc {

class TNodeTree {
 public:
  // An empty tree with its root (words 0, -1, -1, -1, -1) current.
  TNodeTree();
  // Replaces both tables with the node table and the payload table at the reader's position.
  // Counts that the rest of the data cannot hold raise rt::FormatError; the cursor stays.
  void Read(rt::ByteReader& in);
  void Root() { cursor_ = 0; }
  bool FirstChild();
  bool NextSibling();
  bool Parent();
  // Payload words first + i of the current node into out[i]; words without a slot stay.
  bool GetData(std::int32_t* out, int count) const;
  // Visits the nodes of `words.size()` levels below the root depth first, each with its level
  // (0 the first) and payload of words[level] words; deeper nodes are not visited. A tree whose
  // links run in a circle raises rt::FormatError.
  void Walk(const std::vector<int>& words, const std::function<void(int, const std::vector<std::int32_t>&)>& visit);

 private:
  using Node = std::array<std::int32_t, 5>;
  template <class T>
  struct Table {
    std::vector<std::int32_t> map;  // entry -> slot, negative none
    std::vector<T> slots;
    std::vector<std::int32_t> flags;
  };
  // The current node; false when the cursor names no slot.
  bool Current(Node& out) const;
  Table<Node> nodes_;
  Table<std::int32_t> payload_;
  std::int32_t cursor_ = 0;
};

}  // namespace vormdoc
