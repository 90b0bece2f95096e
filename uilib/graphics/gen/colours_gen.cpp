// colours_gen <colours.txt> <colours.dat>
// Builds the shipped colour maps from their source table. Every row is checked before the file
// is written, so a bad table leaves the old file as it was.
#include <array>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "tables.hpp"
#include "uigraphics/colour_maps.hpp"

namespace fs = std::filesystem;
using libfiles::gen::Row;

namespace {

int SlotOf(const Row& row, const std::string& name) {
  const auto& names = uilib::ColourSlotNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return static_cast<int>(i);
  row.fail("unknown slot \"" + name + "\"");
}

int Channel(const Row& row, std::size_t i) {
  const int v = row.integer(i);
  if (v < 0 || v > 255) row.fail("a colour channel is 0 to 255, not " + std::to_string(v));
  return v;
}

// The maps of the table; a slot given twice or missing, or a colour given twice within a map,
// is an error naming the row (the map's last row for a missing slot).
std::map<std::string, uilib::ColourMapList::SlotMap> ReadMaps(const fs::path& table) {
  std::map<std::string, uilib::ColourMapList::SlotMap> maps;
  std::map<std::string, Row> last;
  for (const Row& row : libfiles::gen::ReadTable(table)) {
    if (row.tag() != "C") row.fail("unknown record " + row.tag());
    row.expect(6);
    const std::string& map = row.at(1);
    if (map.empty()) row.fail("a map needs a name");
    const int slot = SlotOf(row, row.at(2));
    const uilib::ColourRef colour = uilib::MakeRgb(Channel(row, 3), Channel(row, 4), Channel(row, 5));
    auto& slots = maps[map];
    if (slots.count(slot)) row.fail("slot \"" + row.at(2) + "\" of map " + map + " given twice");
    for (const auto& [other, c] : slots)
      if (c == colour)
        row.fail("map " + map + " gives slot \"" + row.at(2) + "\" the colour of slot \"" +
                 uilib::ColourSlotNames()[static_cast<std::size_t>(other)] + "\"");
    slots[slot] = colour;
    last.insert_or_assign(map, row);
  }
  if (maps.empty()) throw libfiles::gen::TableError(table.string() + ": no colour map");
  for (const auto& [map, slots] : maps)
    if (slots.size() != static_cast<std::size_t>(uilib::kColourSlots))
      last.at(map).fail("map " + map + " gives " + std::to_string(slots.size()) + " of the " +
                        std::to_string(uilib::kColourSlots) + " slots");
  return maps;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: colours_gen <colour table> <colours.dat>\n";
    return 2;
  }
  try {
    const auto maps = ReadMaps(argv[1]);
    fs::create_directories(fs::absolute(argv[2]).parent_path());
    uilib::ColourMapList list(argv[2]);
    for (const std::string& name : list.GetMapNames()) list.RemoveMap(name);
    for (const auto& [name, slots] : maps) list.SetMap(name, slots);
    std::string error;
    if (!list.Save(&error)) throw std::runtime_error(error);
  } catch (const std::exception& e) {
    std::cerr << "colours_gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
