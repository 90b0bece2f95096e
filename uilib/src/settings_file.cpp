#include "uilib/settings_file.hpp"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>
#include <vector>

#include "plat/folders.hpp"
#include "uilib/filename.hpp"
#include "uilib/text.hpp"

namespace uilib {

namespace {

// A line without its line end; a carriage return left by a file written with CR LF goes too.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Section headers are written "**[" + name + "]**"; any line starting with "**[" ends a section.
std::string Header(const std::string& section) { return "**[" + section + "]**"; }
bool StartsSection(const std::string& trimmed) { return trimmed.compare(0, 3, "**[") == 0; }

}  // namespace

SettingsFile::SettingsFile(const std::string& section, const std::string& fileName)
    : SettingsFile(section, fileName, plat::GetUserDataFolder()) {}

SettingsFile::SettingsFile(const std::string& section, const std::string& fileName, const std::string& folder)
    : fileName_(fileName), section_(section), path_(folder + "/" + fileName) {
  Load();
}

SettingsFile::~SettingsFile() {
  if (changed_) Save();
}

std::string SettingsFile::GetString(const std::string& key, const std::string& def) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? def : it->second;
}

int SettingsFile::GetNumber(const std::string& key, int def) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  std::istringstream in(it->second);
  in.imbue(std::locale::classic());
  int v = 0;
  in >> v;
  return in.fail() ? def : v;
}

void SettingsFile::SetString(const std::string& key, const std::string& value) {
  entries_[key] = value;
  changed_ = true;
}

void SettingsFile::SetNumber(const std::string& key, int value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  SetString(key, out.str());
}

void SettingsFile::Remove(const std::string& key) { entries_.erase(key); }

void SettingsFile::Clear() { entries_.clear(); }

int SettingsFile::GetCount() const { return static_cast<int>(entries_.size()); }

void SettingsFile::GetEntry(int position, std::string& key, std::string& value) const {
  key.clear();
  value.clear();
  if (entries_.empty() || position > GetCount()) return;
  auto it = entries_.begin();
  if (position > 1) std::advance(it, position - 1);
  key = it->first;
  value = it->second;
}

void SettingsFile::Load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  const std::string header = Header(section_);
  std::string line;
  bool found = false;
  while (ReadLine(in, line)) {
    if (Trimmed(line) == header) {
      found = true;
      break;
    }
  }
  if (!found) return;
  while (ReadLine(in, line)) {
    Trim(line);
    if (StartsSection(line)) break;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    entries_[line.substr(0, eq)] = line.substr(eq + 1);
  }
}

void SettingsFile::Save() {
  const std::string header = Header(section_);
  std::vector<std::string> kept;
  {
    std::ifstream in(path_, std::ios::binary);
    std::string line;
    bool skipping = false;
    while (in && ReadLine(in, line)) {
      const std::string t = Trimmed(line);
      if (skipping && StartsSection(t)) skipping = false;
      if (!skipping && t == header) {
        skipping = true;
        continue;
      }
      if (!skipping) kept.push_back(line);
    }
  }

  // Written to a fresh file beside it and moved over it once complete.
  std::ostringstream text;
  text << header << '\n';
  for (const auto& [k, v] : entries_) text << k << '=' << v << '\n';
  for (const auto& l : kept) text << l << '\n';
  std::string why;
  if (!WriteFileAnew(path_, text.str(), why)) return;
  changed_ = false;
}

}  // namespace uilib
