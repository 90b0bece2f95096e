// The five jobs a program opened last, newest first, kept in its settings under
// <subkey>\Previous Jobs as the values "Job 0" to "Job 4".
#pragma once
#include <string>

#include "uilib/filename.hpp"

namespace uilib {

class CPreviousJobs {
 public:
  static constexpr int MaxJobs = 5;

  // Loads the list from the program's settings and writes it back compacted.
  explicit CPreviousJobs(const std::string& subkey);

  // Puts the job at the front (moving it there when already listed) and saves the list.
  void AddJob(const std::string& path);
  // Writes the five values, "" for an empty entry.
  void Save();

  int GetCount() const { return count_; }
  const FileName& GetEntry(int n) const { return entries_[n]; }
  std::string GetSubkey() const { return subkey_; }

 private:
  std::string KeyName() const { return subkey_ + "\\Previous Jobs"; }
  static std::string ValueName(int n) { return "Job " + std::to_string(n); }

  FileName entries_[MaxJobs];
  int count_ = 0;
  std::string subkey_;
};

}  // namespace uilib
