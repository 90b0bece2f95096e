// The per-job settings file (.OXS): named groups of typed key-value entries, read whole and
// written whole. Groups and entries keep the order in which they were first stored or read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace oxfw {

class CConfigFile {
 public:
  static constexpr std::int32_t kMissingInt = -325381818;
  static constexpr double kMissingDouble = -0.325381818;
  static constexpr const char* kNoGroup = "Error - No Group";
  static constexpr const char* kNoEntry = "Error - No Entry";
  static constexpr const char* kWrongType = "Error - Wrong Type";

  struct Entry {
    int type = 0;  // 0 text, 1 integer, 2 real
    std::string text;
    std::int32_t integer = 0;
    double real = 0;
  };
  struct Group {
    std::vector<std::string> keys;
    std::vector<Entry> entries;
  };

  explicit CConfigFile(std::string path) : path_(std::move(path)) {}
  virtual ~CConfigFile() = default;

  // Reads the file (opened for reading only). False, with no groups, when it cannot be opened
  // or does not begin with the tag. Malformed lines are skipped; unreadable numbers read as 0.
  bool Read();
  // Writes a temporary file beside it and renames it over the file, so that a failed write
  // keeps the old settings. A read-only file is left alone. False when nothing was written.
  bool Write() const;

  void SetString(const std::string& group, const std::string& key, const std::string& value);
  void SetInt(const std::string& group, const std::string& key, std::int32_t value);
  void SetDouble(const std::string& group, const std::string& key, double value);
  std::string GetString(const std::string& group, const std::string& key) const;
  std::int32_t GetInt(const std::string& group, const std::string& key) const;
  double GetDouble(const std::string& group, const std::string& key) const;
  static bool IsError(const std::string& text);
  void Clear();
  static std::string GetTag() { return "OXS_FILE_606"; }

  // The lookups; with make, missing ones are appended. nullptr when missing and not made.
  Group* FindGroup(const std::string& name, bool make);
  Entry* FindEntry(const std::string& group, const std::string& key, bool make);

  bool modified() const { return modified_; }
  const std::vector<std::string>& group_names() const { return names_; }
  const std::vector<Group>& groups() const { return groups_; }
  const std::string& path() const { return path_; }

 private:
  const Group* Find(const std::string& name) const;
  bool modified_ = false;
  std::vector<std::string> names_;
  std::vector<Group> groups_;
  std::string path_;
};

}  // namespace oxfw
