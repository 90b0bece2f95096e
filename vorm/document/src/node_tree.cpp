#include "vormdoc/node_tree.hpp"

#include <set>
#include <string>

namespace vormdoc {

namespace {

std::int32_t CheckedCount(rt::ByteReader& in, std::size_t item, const char* what) {
  const std::int32_t n = in.i4();
  if (n < 0 || static_cast<std::size_t>(n) > in.remaining() / item)
    throw rt::FormatError(std::string("node tree: ") + what + " " + std::to_string(n) + " does not fit the data");
  return n;
}

// A slot of the table for entry e: -1 when the entry has none; a slot out of range or not in use
// raises.
template <class Tab>
int SlotOf(const Tab& t, std::int32_t e) {
  if (e < 0 || static_cast<std::size_t>(e) >= t.map.size()) return -1;
  const std::int32_t s = t.map[static_cast<std::size_t>(e)];
  if (s < 0) return -1;
  if (static_cast<std::size_t>(s) >= t.slots.size())
    throw rt::FormatError("node tree: entry " + std::to_string(e) + " names slot " + std::to_string(s) + " of " +
                          std::to_string(t.slots.size()));
  if (t.flags[static_cast<std::size_t>(s)] == 0) throw rt::FormatError("Index defined but data not");
  return s;
}

}  // namespace

TNodeTree::TNodeTree() {
  nodes_.map = {0};
  nodes_.slots = {Node{0, -1, -1, -1, -1}};
  nodes_.flags = {1};
}

void TNodeTree::Read(rt::ByteReader& in) {
  Table<Node> nodes;
  nodes.map.resize(static_cast<std::size_t>(CheckedCount(in, 4, "entry count")));
  for (auto& m : nodes.map) m = in.i4();
  nodes.slots.resize(static_cast<std::size_t>(CheckedCount(in, 24, "node count")));
  for (auto& n : nodes.slots)
    for (auto& w : n) w = in.i4();
  nodes.flags.resize(nodes.slots.size());
  for (auto& f : nodes.flags) f = in.i4();
  Table<std::int32_t> payload;
  payload.map.resize(static_cast<std::size_t>(CheckedCount(in, 4, "entry count")));
  for (auto& m : payload.map) m = in.i4();
  payload.slots.resize(static_cast<std::size_t>(CheckedCount(in, 8, "word count")));
  for (auto& w : payload.slots) w = in.i4();
  payload.flags.resize(payload.slots.size());
  for (auto& f : payload.flags) f = in.i4();
  nodes_ = std::move(nodes);
  payload_ = std::move(payload);
}

bool TNodeTree::Current(Node& out) const {
  const int s = SlotOf(nodes_, cursor_);
  if (s < 0) return false;
  out = nodes_.slots[static_cast<std::size_t>(s)];
  return true;
}

bool TNodeTree::FirstChild() {
  Node n;
  if (!Current(n) || n[3] <= 0) return false;
  cursor_ = n[3];
  return true;
}

bool TNodeTree::NextSibling() {
  Node n;
  if (!Current(n) || n[2] == -1) return false;
  cursor_ = n[2];
  return true;
}

bool TNodeTree::Parent() {
  Node n;
  if (!Current(n) || n[1] == -1) return false;
  cursor_ = n[1];
  return true;
}

bool TNodeTree::GetData(std::int32_t* out, int count) const {
  Node n;
  if (!Current(n)) return true;
  for (int i = 0; i < count; ++i) {
    const int s = SlotOf(payload_, n[4] + i);
    if (s >= 0) out[i] = payload_.slots[static_cast<std::size_t>(s)];
  }
  return true;
}

void TNodeTree::Walk(const std::vector<int>& words,
                     const std::function<void(int, const std::vector<std::int32_t>&)>& visit) {
  std::set<std::int32_t> seen{0};
  std::function<void(int)> level = [&](int depth) {
    if (!FirstChild()) return;
    do {
      if (!seen.insert(cursor_).second) throw rt::FormatError("node tree: the links of the nodes run in a circle");
      std::vector<std::int32_t> data(static_cast<std::size_t>(words[static_cast<std::size_t>(depth)]), 0);
      GetData(data.data(), static_cast<int>(data.size()));
      visit(depth, data);
      if (static_cast<std::size_t>(depth) + 1 < words.size()) {
        const std::int32_t here = cursor_;
        level(depth + 1);
        cursor_ = here;
      }
    } while (NextSibling());
  };
  Root();
  level(0);
  Root();
}

}  // namespace vormdoc
