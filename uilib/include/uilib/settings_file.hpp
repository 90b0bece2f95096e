// One section of a per-user settings file of "**[Section]**" headers and key=value lines. The section
// is read on construction and, when changed, rewritten on destruction; the file's other lines are
// kept behind it.
#pragma once
#include <map>
#include <string>

namespace uilib {

class SettingsFile {
 public:
  // The file lies in the user data folder.
  SettingsFile(const std::string& section, const std::string& fileName);
  // The file lies in `folder` (tests and callers with a folder of their own).
  SettingsFile(const std::string& section, const std::string& fileName, const std::string& folder);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  std::string GetString(const std::string& key, const std::string& def) const;
  // The leading decimal integer of the value; `def` when the key is absent or the value does not
  // begin with a number.
  int GetNumber(const std::string& key, int def) const;
  void SetString(const std::string& key, const std::string& value);
  void SetNumber(const std::string& key, int value);
  void Remove(const std::string& key);  // does not mark the section changed
  void Clear();                         // does not mark the section changed
  int GetCount() const;
  // The entry at a 1-based position in key order; empty texts above the count, the first entry
  // at 0 or below.
  void GetEntry(int position, std::string& key, std::string& value) const;

  void Load();
  // Rewrites the file when changed: this section first, then the file's other lines. The new
  // contents replace the old file only once written in full; a failure leaves it as it was.
  void Save();

  std::string GetPath() const { return path_; }

 private:
  bool changed_ = false;
  std::string fileName_;
  std::string section_;
  std::map<std::string, std::string> entries_;
  std::string path_;
};

}  // namespace uilib
