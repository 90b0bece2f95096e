// Named colour maps: 21 colours by drawing slot, kept for all programs in "colours.dat". The
// suite ships the file in the common data folder (read-only in an install); a user's changes go
// to the user's own copy in the user data folder, which is read instead of the shipped file once
// it exists.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace uilib {

// 0x00BBGGRR.
using ColourRef = std::uint32_t;
inline constexpr ColourRef MakeRgb(int r, int g, int b) {
  return static_cast<ColourRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

inline constexpr int kColourSlots = 21;
// The slot names written into the file and shown in the editor.
const std::array<const char*, kColourSlots>& ColourSlotNames();

inline constexpr const char* kColoursFile = "colours.dat";
inline constexpr const char* kScreenMap = "Screen";
// The shipped map for printing and for pictures on white.
inline constexpr const char* kPrintMap = "Print";

class ColourMapList {
 public:
  using SlotMap = std::map<std::int32_t, ColourRef>;

  // The user's copy when it exists, else the shipped file of the common data folder, read at
  // once; saved to the user's copy.
  ColourMapList();
  // The file at `path` (tests and callers with a file of their own), read at once and saved there.
  explicit ColourMapList(std::string path);
  // `path` when it exists, else `shipped`, read at once; saved to `path`.
  ColourMapList(std::string path, std::string shipped);

  // Empties the maps and reads the file (the saved copy when it exists, else the shipped one);
  // a file that cannot be opened leaves no maps.
  void Load();
  // Writes every map to the saved copy (its folder made when missing); false when the file could
  // not be written (the old file is kept and the reason is in *error).
  bool Save(std::string* error = nullptr) const;

  // The slot's colour in the current map; white when there is no such map or slot.
  ColourRef GetColour(int slot) const;
  bool SetCurrentMap(const std::string& name);
  const std::string& CurrentMap() const { return current_; }
  std::vector<std::string> GetMapNames() const;
  // Creates the map when absent and replaces its colours.
  void SetMap(const std::string& name, const SlotMap& colours);
  bool HasMap(const std::string& name) const { return maps_.count(name) != 0; }
  const SlotMap* GetMap(const std::string& name) const;
  bool RemoveMap(const std::string& name) { return maps_.erase(name) != 0; }
  const std::string& Path() const { return path_; }

  // The file's text for the maps, and the maps of a file's text.
  std::string Format() const;
  void Parse(const std::string& text);
  // The first damage found by the last reading, naming the file and line (a colour line that is
  // no colour and reads as black, a map cut short and left out); "" for a sound file.
  const std::string& Problem() const { return problem_; }

 private:
  std::string path_;     // read, and written by Save
  std::string shipped_;  // read while path_ does not exist
  std::string current_ = kScreenMap;
  std::map<std::string, SlotMap> maps_;
  std::string read_from_;  // the file of the last reading
  std::string problem_;
};

// The map an output draws with: `requested` when the list holds it, else "Print" for a picture
// on white and "Screen" for one that keeps the views' black background (so a setting that names
// no map, or a map since deleted, never draws in the screen's light colours on white paper).
std::string OutputColourMap(const ColourMapList& maps, const std::string& requested, bool black_background);

}  // namespace uilib
