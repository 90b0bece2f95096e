// File names split into folder, base name and extension, and the thin file functions of the
// library. Paths are UTF-8 texts with "/" between folders.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

namespace uilib {

class FileName {
 public:
  FileName() = default;
  explicit FileName(const std::string& path) { Parse(path); }

  // White space is removed from both ends. The extension runs from the last "." of the last path
  // part to the end ("" when that part has none); the folder is everything up to and including
  // the last "/", or the current folder followed by "/" when the path has no "/".
  void Parse(const std::string& path);

  std::string GetName() const { return name_; }
  std::string GetExtension() const { return extension_; }
  std::string GetFolder() const { return folder_; }
  std::string GetFullName() const { return folder_ + name_ + extension_; }
  void Clear();

  // Full names equal ignoring the case of ASCII letters.
  bool operator==(const FileName& other) const;

 private:
  std::string name_;
  std::string extension_;  // with its leading dot
  std::string folder_;     // with its trailing "/"
};

// The folder chooser titled "Select Folder" over the owner; "" when cancelled.
std::string SelectFolder(QWidget* owner = nullptr);

// The current folder of the program followed by "/".
std::string CurrentFolderWithSlash();

// A file descriptor; InvalidFileHandle means no file.
using FileHandle = int;
inline constexpr FileHandle InvalidFileHandle = -1;

bool CopyFileTo(const std::string& source, const std::string& destination, bool failIfExists);
// Opens an existing file for reading and writing for this program alone (an exclusive lock that
// another holder makes fail); unless `existingOnly`, creates it when missing. When both fail a
// plain message box "File Create" names the path and InvalidFileHandle is returned.
FileHandle OpenOrCreateFile(const std::string& path, bool existingOnly);
// True when the file is absent afterwards; false when it is held by another program or cannot be
// deleted.
bool SafeDeleteFile(const std::string& path);
// Writes `text` as the file `path`: into a fresh file beside it, created for this write alone (so
// nothing placed there beforehand, a link included, is written through), which then takes the
// place of `path`; a link standing at `path` is replaced, not followed. False with `why` (the
// system's reason) when it cannot be done; `path` is then as it was and nothing is left beside it.
bool WriteFileAnew(const std::string& path, std::string_view text, std::string& why);
bool FileExists(const std::string& path);
// True when the file cannot be opened for reading and writing for this program alone, also when
// it does not exist.
bool IsFileLocked(const std::string& path);
// Last modification in seconds since 1970-01-01 00:00 UTC (negative before 1970; 0 for a local
// year before 1900). False when the file cannot be opened for this program alone.
bool GetFileModifiedTime(const std::string& path, std::int64_t& time);
// Low 32 bits of the size; 0 when the file cannot be opened for this program alone.
std::uint32_t GetFileLength(const std::string& path);

// Reads up to `count` bytes; `read` receives the number read (less at end of file). False on error.
bool FileRead(FileHandle h, void* buffer, std::uint32_t count, std::uint32_t* read);
// Writes `count` bytes; a count of 0 writes nothing and leaves `written` untouched.
bool FileWrite(FileHandle h, const void* buffer, std::uint32_t count, std::uint32_t* written);
bool FileClose(FileHandle h);

// The text between double quotes, for a path on a command line.
std::string Quoted(const std::string& text);
// The folder of the running program, without its trailing "/".
std::string GetProgramFolder();
// The text before the last "/" or "\" of a path; the whole text without either.
std::string FolderOfPath(const std::string& path);

}  // namespace uilib
