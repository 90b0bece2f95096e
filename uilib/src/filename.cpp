#include "uilib/filename.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "plat/ui_services.hpp"

namespace uilib {

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Opens the file with an exclusive, non-blocking lock: the stand-in for opening without sharing.
// A file that another holder has locked counts as in use.
FileHandle OpenExclusive(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return InvalidFileHandle;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return InvalidFileHandle;
  }
  return fd;
}

}  // namespace

void FileName::Parse(const std::string& path) {
  std::size_t b = 0, e = path.size();
  while (b < e && IsWhite(path[b])) ++b;
  while (e > b && IsWhite(path[e - 1])) --e;
  std::string text = path.substr(b, e - b);

  const std::size_t slash = text.rfind('/');
  const std::size_t partStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = text.rfind('.');
  if (dot != std::string::npos && dot >= partStart) {
    extension_ = text.substr(dot);
    text.erase(dot);
  } else {
    extension_.clear();
  }
  if (slash != std::string::npos) {
    name_ = text.substr(slash + 1);
    folder_ = text.substr(0, slash + 1);
  } else {
    name_ = text;
    folder_ = CurrentFolderWithSlash();
  }
}

void FileName::Clear() {
  name_.clear();
  extension_.clear();
  folder_.clear();
}

bool FileName::operator==(const FileName& other) const {
  const std::string a = GetFullName(), b = other.GetFullName();
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string CurrentFolderWithSlash() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  if (ec || cwd.empty()) return "./";
  if (cwd.back() != '/') cwd += '/';
  return cwd;
}

std::string SelectFolder(QWidget* owner) {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Folder;
  req.title = "Select Folder";
  return plat::Ui().ChooseFile(owner, req).value_or(std::string());
}

bool CopyFileTo(const std::string& source, const std::string& destination, bool failIfExists) {
  std::error_code ec;
  const auto opt = failIfExists ? std::filesystem::copy_options::none
                                : std::filesystem::copy_options::overwrite_existing;
  return std::filesystem::copy_file(source, destination, opt, ec) && !ec;
}

FileHandle OpenOrCreateFile(const std::string& path, bool existingOnly) {
  FileHandle h = OpenExclusive(path, O_RDWR);
  if (h != InvalidFileHandle || existingOnly) return h;
  h = OpenExclusive(path, O_RDWR | O_CREAT | O_EXCL);
  if (h != InvalidFileHandle) return h;
  plat::Ui().MessageBox(nullptr, path, "File Create", plat::MB_OK);
  return InvalidFileHandle;
}

bool SafeDeleteFile(const std::string& path) {
  if (::access(path.c_str(), F_OK) != 0) return true;
  FileHandle h = OpenExclusive(path, O_RDWR);
  if (h == InvalidFileHandle) return false;  // in use, or not ours to change
  ::close(h);
  if (::unlink(path.c_str()) == 0) return true;
  return errno == ENOENT;
}

bool WriteFileAnew(const std::string& path, std::string_view text, std::string& why) {
  const std::filesystem::path target(path);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  // Created exclusively, with the rights any new file gets (the process's file creation mask is
  // not changed to learn them: other threads may be creating files).
  static std::atomic<unsigned> serial{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + "/." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                std::to_string(serial++) + ".new";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = "cannot create a file in " + folder + ": " + std::strerror(errno);
    return false;
  }
  int error = 0;
  for (std::size_t done = 0; error == 0 && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    why = "cannot write " + path + ": " + std::strerror(error);
    return false;
  }
  return true;
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool IsFileLocked(const std::string& path) {
  FileHandle h = OpenExclusive(path, O_RDWR);
  if (h == InvalidFileHandle) return true;
  ::close(h);
  return false;
}

bool GetFileModifiedTime(const std::string& path, std::int64_t& time) {
  FileHandle h = OpenExclusive(path, O_RDONLY);
  if (h == InvalidFileHandle) return false;
  struct stat st {};
  const bool ok = ::fstat(h, &st) == 0;
  ::close(h);
  if (!ok) return false;
  const std::time_t t = st.st_mtime;
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr || local.tm_year < 0) {
    time = 0;
    return true;
  }
  time = static_cast<std::int64_t>(t);
  return true;
}

std::uint32_t GetFileLength(const std::string& path) {
  FileHandle h = OpenExclusive(path, O_RDONLY);
  if (h == InvalidFileHandle) return 0;
  struct stat st {};
  const bool ok = ::fstat(h, &st) == 0;
  ::close(h);
  return ok ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size) & 0xFFFFFFFFu) : 0;
}

bool FileRead(FileHandle h, void* buffer, std::uint32_t count, std::uint32_t* read) {
  std::uint32_t done = 0;
  char* p = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(h, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (read) *read = done;
      return false;
    }
    if (n == 0) break;  // end of file
    done += static_cast<std::uint32_t>(n);
  }
  if (read) *read = done;
  return true;
}

bool FileWrite(FileHandle h, const void* buffer, std::uint32_t count, std::uint32_t* written) {
  if (count == 0) return true;
  std::uint32_t done = 0;
  const char* p = static_cast<const char*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(h, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written) *written = done;
      return false;
    }
    done += static_cast<std::uint32_t>(n);
  }
  if (written) *written = done;
  return true;
}

bool FileClose(FileHandle h) { return ::close(h) == 0; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string FolderOfPath(const std::string& path) {
  const std::size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(0, p);
}

std::string GetProgramFolder() {
  std::error_code ec;
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  return FolderOfPath(exe);
}

}  // namespace uilib
