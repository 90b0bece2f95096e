// The suite's settings store in place of the user's registry: one INI file for the whole suite
// (GetConfigFolder() + "/TALV.ini"), or an in-memory store for tests. Keys are paths of
// components separated by "\" (empty components are dropped, so the doubled separator of the
// program key does no harm); key components and value names match without regard to case, as
// registry names do, and keep the spelling they were first written with. Numbers (DWORD
// values) and texts are both stored as text; a number reads back from its decimal text.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace plat {

using KeyPath = std::vector<std::string>;

// Storage under the settings classes. Paths and names arrive already matched to their stored
// spelling. Set returns 0 or an errno-style code.
class SettingsBackend {
 public:
  virtual ~SettingsBackend();
  // Takes in changes made by other programs; 0 or an error code when the store is unreadable.
  virtual int Refresh() = 0;
  virtual std::optional<std::string> Get(const KeyPath& key, const std::string& name) = 0;
  virtual int Set(const KeyPath& key, const std::string& name, const std::string& value) = 0;
  virtual int Remove(const KeyPath& key, const std::string& name) = 0;
  // Removes the key's own values; its subkeys stay.
  virtual int ClearValues(const KeyPath& key) = 0;
  virtual std::vector<std::string> ValueNames(const KeyPath& key) = 0;
  virtual std::vector<std::string> SubkeyNames(const KeyPath& key) = 0;

  // True the first time it is asked, false afterwards: a failing store is reported once per
  // run, not at every key opened or value written.
  bool FirstFailure() { return !failure_reported_.exchange(true); }

 private:
  std::atomic<bool> failure_reported_{false};
};

// The INI file; file writes go through Qt's settings class, which writes atomically and merges
// with changes that other programs made meanwhile. A write that fails is not kept: reads give
// what the file holds.
class IniSettingsBackend : public SettingsBackend {
 public:
  explicit IniSettingsBackend(std::string file);
  ~IniSettingsBackend() override;
  const std::string& file() const { return file_; }

  int Refresh() override;
  std::optional<std::string> Get(const KeyPath& key, const std::string& name) override;
  int Set(const KeyPath& key, const std::string& name, const std::string& value) override;
  int Remove(const KeyPath& key, const std::string& name) override;
  int ClearValues(const KeyPath& key) override;
  std::vector<std::string> ValueNames(const KeyPath& key) override;
  std::vector<std::string> SubkeyNames(const KeyPath& key) override;

 private:
  struct Impl;
  std::string file_;
  std::unique_ptr<Impl> impl_;
  std::mutex mutex_;
};

class MemorySettingsBackend : public SettingsBackend {
 public:
  int Refresh() override { return 0; }
  std::optional<std::string> Get(const KeyPath& key, const std::string& name) override;
  int Set(const KeyPath& key, const std::string& name, const std::string& value) override;
  int Remove(const KeyPath& key, const std::string& name) override;
  int ClearValues(const KeyPath& key) override;
  std::vector<std::string> ValueNames(const KeyPath& key) override;
  std::vector<std::string> SubkeyNames(const KeyPath& key) override;
  // Makes every later Set fail with this code (0: succeed again); for tests of failure paths.
  void FailWrites(int code) { fail_code_ = code; }

 private:
  std::mutex mutex_;
  std::map<KeyPath, std::map<std::string, std::string>> keys_;
  int fail_code_ = 0;
};

// The store the settings classes open: the installed one, or the suite's INI file.
std::shared_ptr<SettingsBackend> GetSettingsBackend();
// Installs a store (nullptr: back to the INI file, looked up afresh); returns the previous one.
std::shared_ptr<SettingsBackend> SetSettingsBackend(std::shared_ptr<SettingsBackend> backend);
// Path of the suite's settings file.
std::string SettingsFilePath();

enum class RegRoot { CurrentUser };

// A key of the settings store: the key path above the program's part and the program's subkey,
// the full path being their plain concatenation.
class Base_Reg {
 public:
  Base_Reg() = default;
  virtual ~Base_Reg();
  Base_Reg(const Base_Reg&) = delete;
  Base_Reg& operator=(const Base_Reg&) = delete;

  // Opens the key (created on the first write). When the store cannot be read, shows the
  // system error box for "Base_Reg::Init" (once per run, as every failure of the store);
  // reads then give their defaults.
  void Init(RegRoot root, std::string key, std::string subkey);

  // The value as a whole number (decimal text, within 32 bits; 4294967295 reads as -1 like a
  // DWORD); the default when absent or not a number.
  int GetInt(const std::string& name, int def) const;
  // The text; the default when absent or longer than 20000 bytes in UTF-16 (10000 units);
  // an empty value reads as "", not as the default.
  std::string GetString(const std::string& name, const std::string& def) const;
  // The text (or the default) copied into buf, cut at a character boundary to n - 1 bytes and
  // always zero-terminated; nothing is written when n is 0.
  void GetStringToBuffer(const std::string& name, char* buf, std::size_t n,
                         const std::string& def) const;

  // Write a value; 0 or the error code. The first failure of the store in a run shows
  // "Registry access failure"; later ones are not shown again (the caller goes on with the
  // values it holds).
  int SetInt(const std::string& name, int value);
  int SetString(const std::string& name, const std::string& value);
  void DeleteValue(const std::string& name);
  // Empties the key: its values go, its subkeys stay.
  void DeleteKey();

  // Value at an index in 0 .. GetValueCount() - 1 (values in name order); false past the end.
  bool EnumValue(int index, std::string& name, std::string& text) const;
  int GetValueCount() const;
  std::string GetKeyName() const { return key_ + subkey_; }

 private:
  std::optional<std::string> Lookup(const std::string& name) const;
  std::string StoredName(const std::string& name) const;
  int Write(const std::string& name, const std::string& value);

  std::string key_;
  std::string subkey_;
  KeyPath path_;  // resolved to the stored spelling
  std::shared_ptr<SettingsBackend> store_;
  bool open_ = false;
};

// "SOFTWARE\QRN\" + "\TALV_" + version digits + "\" (the doubled separator as the suite
// has always built it).
std::string ProgramRegistryKey();

// A key of the program: ProgramRegistryKey() + subkey, such as "VORM\Data Generation".
class CReg : public Base_Reg {
 public:
  explicit CReg(const std::string& subkey);
};

// Splits a key text at "\" (and "/"), dropping empty components.
KeyPath SplitKeyPath(const std::string& text);

}  // namespace plat
