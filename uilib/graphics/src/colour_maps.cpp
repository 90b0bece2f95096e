#include "uigraphics/colour_maps.hpp"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plat/folders.hpp"
#include "uilib/filename.hpp"

namespace uilib {

namespace {

// The hexadecimal number at the start of a line (leading blanks skipped); 0 when the line does
// not begin with a hexadecimal digit (*valid is then false). More digits than a colour holds keep
// the largest value.
ColourRef ReadHexColour(const std::string& line, bool* valid) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  *valid = i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i]));
  std::uint64_t v = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    v = v * 16 + static_cast<std::uint64_t>(digit);
    if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
  }
  return static_cast<ColourRef>(v);
}

}  // namespace

const std::array<const char*, kColourSlots>& ColourSlotNames() {
  static const std::array<const char*, kColourSlots> names = {
      "Nozzle labels", "Local labels", "Supports", "Point force labels", "Tee markers",
      "Anchor displacement tags", "Automatic hanger selection points", "Pipe centre-lines",
      "Highlighted pipe centre-lines", "Cold pull", "Fitting (centre-line view)", "Substructure",
      "3D pipes", "3D highlight", "3D flanges", "3D valves", "3D rigids", "3D specials",
      "3D reducers", "3D nozzles", "3D supports"};
  return names;
}

namespace {
// The file in a folder; none when the folder is not known.
std::string ColoursIn(const std::string& folder) { return folder.empty() ? std::string() : folder + "/" + kColoursFile; }
}  // namespace

ColourMapList::ColourMapList()
    : ColourMapList(ColoursIn(plat::GetUserDataFolder(false)), ColoursIn(plat::GetDataFolder())) {}

ColourMapList::ColourMapList(std::string path) : ColourMapList(path, path) {}

ColourMapList::ColourMapList(std::string path, std::string shipped)
    : path_(std::move(path)), shipped_(std::move(shipped)) {
  Load();
}

void ColourMapList::Load() {
  maps_.clear();
  problem_.clear();
  read_from_.clear();
  std::error_code ec;
  const std::string& from = !path_.empty() && std::filesystem::exists(path_, ec) ? path_ : shipped_;
  if (from.empty()) return;
  std::ifstream in(from, std::ios::binary);
  if (!in) return;
  std::ostringstream all;
  all << in.rdbuf();
  read_from_ = from;
  Parse(all.str());
}

void ColourMapList::Parse(const std::string& text) {
  std::istringstream in(text);
  auto next = [&in](std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  problem_.clear();
  const std::string file = read_from_.empty() ? std::string(kColoursFile) : read_from_;
  const auto damage = [&](int n, const std::string& what) {
    if (problem_.empty()) problem_ = file + ", line " + std::to_string(n) + ": " + what;
  };
  std::string name, line;
  int n = 0;
  while (next(name)) {
    ++n;
    SlotMap colours;
    int slot = 0;
    for (; slot < kColourSlots && next(line); ++slot) {
      ++n;
      bool valid = true;
      colours[slot] = ReadHexColour(line, &valid);
      if (!valid)
        damage(n, "\"" + line + "\" is no colour: " + ColourSlotNames()[static_cast<std::size_t>(slot)] + " of the map \"" +
                      name + "\" is drawn black");
    }
    if (slot < kColourSlots) {
      // A block cut short ends the file: the closing "*" is one, any other is a damaged map.
      if (name != "*")
        damage(n, "the map \"" + name + "\" ends after " + std::to_string(slot) + " of its " +
                      std::to_string(kColourSlots) + " colours and is left out");
      break;
    }
    maps_[name] = std::move(colours);
  }
}

std::string ColourMapList::Format() const {
  std::string out;
  const auto& names = ColourSlotNames();
  char hex[16];
  for (const auto& [name, colours] : maps_) {
    out += name;
    out += '\n';
    for (const auto& [slot, colour] : colours) {
      std::snprintf(hex, sizeof hex, "%06x", static_cast<unsigned>(colour));
      out += hex;
      out += " // ";
      if (slot >= 0 && slot < kColourSlots) out += names[static_cast<std::size_t>(slot)];
      out += '\n';
    }
  }
  out += "*\n";
  return out;
}

bool ColourMapList::Save(std::string* error) const {
  if (path_.empty()) {
    if (error) *error = "Unable to save the colour maps: no folder for them is known";
    return false;
  }
  // The user's copy may be the first file of a new user data folder.
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Written to a fresh file beside it and moved over it once complete, so a failure keeps the
  // old maps.
  std::string why;
  const bool ok = uilib::WriteFileAnew(path_, Format(), why);
  if (!ok && error) *error = "Unable to save the colour maps to " + path_;
  return ok;
}

ColourRef ColourMapList::GetColour(int slot) const {
  auto m = maps_.find(current_);
  if (m == maps_.end()) return MakeRgb(255, 255, 255);
  auto c = m->second.find(slot);
  return c == m->second.end() ? MakeRgb(255, 255, 255) : c->second;
}

bool ColourMapList::SetCurrentMap(const std::string& name) {
  if (!maps_.count(name)) return false;
  current_ = name;
  return true;
}

std::vector<std::string> ColourMapList::GetMapNames() const {
  std::vector<std::string> names;
  for (const auto& [name, colours] : maps_) names.push_back(name);
  return names;
}

void ColourMapList::SetMap(const std::string& name, const SlotMap& colours) { maps_[name] = colours; }

const ColourMapList::SlotMap* ColourMapList::GetMap(const std::string& name) const {
  auto m = maps_.find(name);
  return m == maps_.end() ? nullptr : &m->second;
}

std::string OutputColourMap(const ColourMapList& maps, const std::string& requested, bool black_background) {
  if (!requested.empty() && maps.HasMap(requested)) return requested;
  return black_background ? kScreenMap : kPrintMap;
}

}  // namespace uilib
