#include "oxel/framework/config_file.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace oxfw {

namespace {

template <class T>
T ReadNumber(const std::string& s) {
  std::istringstream in(s);
  T v{};
  if (!(in >> v)) return T{};
  return v;
}

}  // namespace

bool CConfigFile::Read() {
  Clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return false;
  std::string line;
  auto next = [&]() {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (next() && line != GetTag()) {
    Clear();
    return false;
  }
  std::string currentName;
  Group current;
  auto finish = [&]() {
    if (!current.entries.empty()) {
      names_.push_back(currentName);
      groups_.push_back(std::move(current));
    }
    current = Group{};
  };
  while (next()) {
    if (line.empty()) continue;
    if (line[0] == '[') {
      finish();
      currentName = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key.empty() || value.size() < 2) continue;
    Entry e;
    const std::string rest = value.substr(1);
    switch (value[0]) {
      case 'D': e.type = 2; e.real = ReadNumber<double>(rest); break;
      case 'I': e.type = 1; e.integer = ReadNumber<std::int32_t>(rest); break;
      case 'S': e.type = 0; e.text = rest; break;
      default: e.type = 0; break;
    }
    current.keys.push_back(key);
    current.entries.push_back(std::move(e));
  }
  finish();
  modified_ = false;
  return true;
}

bool CConfigFile::Write() const {
  // A settings file that the user made read-only stays as it is.
  if (access(path_.c_str(), F_OK) == 0 && access(path_.c_str(), W_OK) != 0) return false;
  const std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << GetTag() << "\r\n";
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      out << "[" << names_[g] << "]\r\n";
      const Group& grp = groups_[g];
      for (std::size_t k = 0; k < grp.keys.size(); ++k) {
        const Entry& e = grp.entries[k];
        out << grp.keys[k] << "=";
        if (e.type == 1) out << "I" << e.integer;
        else if (e.type == 2) out << "D" << e.real;
        else out << "S" << e.text;
        out << "\r\n";
      }
    }
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

const CConfigFile::Group* CConfigFile::Find(const std::string& name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return &groups_[i];
  return nullptr;
}

CConfigFile::Group* CConfigFile::FindGroup(const std::string& name, bool make) {
  if (const Group* g = Find(name)) return const_cast<Group*>(g);
  if (!make) return nullptr;
  names_.push_back(name);
  groups_.emplace_back();
  return &groups_.back();
}

CConfigFile::Entry* CConfigFile::FindEntry(const std::string& group, const std::string& key, bool make) {
  Group* g = FindGroup(group, make);
  if (!g) return nullptr;
  for (std::size_t i = 0; i < g->keys.size(); ++i)
    if (g->keys[i] == key) return &g->entries[i];
  if (!make) return nullptr;
  g->keys.push_back(key);
  g->entries.emplace_back();
  return &g->entries.back();
}

void CConfigFile::SetString(const std::string& group, const std::string& key, const std::string& value) {
  Entry* e = FindEntry(group, key, true);
  e->type = 0;
  e->text = value;
  modified_ = true;
}

void CConfigFile::SetInt(const std::string& group, const std::string& key, std::int32_t value) {
  Entry* e = FindEntry(group, key, true);
  e->type = 1;
  e->integer = value;
  modified_ = true;
}

void CConfigFile::SetDouble(const std::string& group, const std::string& key, double value) {
  Entry* e = FindEntry(group, key, true);
  e->type = 2;
  e->real = value;
  modified_ = true;
}

std::string CConfigFile::GetString(const std::string& group, const std::string& key) const {
  const Group* g = Find(group);
  if (!g) return kNoGroup;
  for (std::size_t i = 0; i < g->keys.size(); ++i)
    if (g->keys[i] == key) return g->entries[i].type == 0 ? g->entries[i].text : kWrongType;
  return kNoEntry;
}

std::int32_t CConfigFile::GetInt(const std::string& group, const std::string& key) const {
  const Group* g = Find(group);
  if (!g) return kMissingInt;
  for (std::size_t i = 0; i < g->keys.size(); ++i)
    if (g->keys[i] == key) return g->entries[i].type == 1 ? g->entries[i].integer : kMissingInt;
  return kMissingInt;
}

double CConfigFile::GetDouble(const std::string& group, const std::string& key) const {
  const Group* g = Find(group);
  if (!g) return kMissingDouble;
  for (std::size_t i = 0; i < g->keys.size(); ++i)
    if (g->keys[i] == key) return g->entries[i].type == 2 ? g->entries[i].real : kMissingDouble;
  return kMissingDouble;
}

bool CConfigFile::IsError(const std::string& text) {
  return text == kNoGroup || text == kNoEntry || text == kWrongType;
}

void CConfigFile::Clear() {
  names_.clear();
  groups_.clear();
  modified_ = false;
}

}  // namespace oxfw
