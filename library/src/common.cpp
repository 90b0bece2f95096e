#include "libfiles/common.hpp"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace libfiles {

double ParseLeadingNumber(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  std::size_t digits_from = i;
  std::size_t ndig = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++ndig;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++ndig;
  }
  if (ndig == 0) return 0.0;
  // An exponent counts only when digits follow it.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
      while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
      i = j;
    }
  }
  double v = 0.0;
  auto r = std::from_chars(t.data() + digits_from, t.data() + i, v);
  if (r.ec == std::errc::result_out_of_range) v = HUGE_VAL;  // overflow reads as infinity
  else if (r.ec != std::errc()) v = 0.0;
  return negative ? -v : v;
}

int CompareExact(double a, double b) {
  bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareTolerant(double a, double b, double scale) {
  auto band = [scale](double v) { return std::floor(v * scale + 0.25); };
  return CompareExact(band(a), band(b));
}

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

std::filesystem::path ResolveLibraryFile(const std::filesystem::path& folder, std::string_view name) {
  namespace fs = std::filesystem;
  fs::path exact = folder / std::string(name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (EqualsIgnoringCase(it->path().filename().string(), name)) matches.push_back(it->path());
  if (matches.empty()) return exact;
  std::sort(matches.begin(), matches.end());  // the same choice on every run
  return matches.front();
}

std::optional<std::vector<char>> ReadFileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> bytes;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buf, buf + in.gcount());
    if (in.eof()) break;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

namespace {

std::string Reason(const std::string& what, const std::filesystem::path& p, int err) {
  return "Cannot write " + p.string() + ": " + what + ": " + std::strerror(err);
}

}  // namespace

void WriteFileReplacing(const std::filesystem::path& target, const std::vector<char>& bytes) {
  // A library file that is a symbolic link is replaced where the link points, so the link stays.
  std::error_code ec;
  std::filesystem::path path = target;
  if (std::filesystem::is_symlink(target, ec)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
    if (!ec) path = resolved;
  }
  std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
  std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw LibraryFileError(Reason("cannot create a temporary file", path, errno));
  std::string tmp(name.data());
  auto fail = [&](const char* what, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw LibraryFileError(Reason(what, path, err));
  };
  // Keep the mode of the file being replaced; a new file gets the usual mode under the umask.
  struct stat st {};
  mode_t mode;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) fail("cannot set the file mode", errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write failed", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) fail("cannot flush the file", errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw LibraryFileError(Reason("cannot close the file", path, err));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw LibraryFileError(Reason("cannot replace the old file", path, err));
  }
}

namespace {

bool HoldsFile(const std::filesystem::path& folder, std::string_view name, std::filesystem::path& found) {
  std::error_code ec;
  if (folder.empty()) return false;
  found = ResolveLibraryFile(folder, name);
  return std::filesystem::is_regular_file(found, ec);
}

}  // namespace

std::filesystem::path UserFileToRead(const LibraryFolders& folders, std::string_view name) {
  std::filesystem::path found;
  if (HoldsFile(folders.user, name, found)) return found;
  if (HoldsFile(folders.system, name, found)) return found;
  return (folders.user.empty() ? folders.system : folders.user) / std::string(name);
}

std::filesystem::path UserFileToWrite(const LibraryFolders& folders, std::string_view name) {
  if (folders.user.empty()) throw LibraryFileError("No user data folder for the user library file " + std::string(name));
  std::error_code ec;
  std::filesystem::create_directories(folders.user, ec);
  std::filesystem::path found;
  if (HoldsFile(folders.user, name, found)) return found;
  const std::filesystem::path target = folders.user / std::string(name);
  std::filesystem::path older;
  if (HoldsFile(folders.system, name, older) && !std::filesystem::equivalent(older.parent_path(), folders.user, ec)) {
    const auto bytes = ReadFileBytes(older);
    if (!bytes) throw LibraryFileError(Reason("cannot read", older, errno));
    WriteFileReplacing(target, *bytes);
  }
  return target;
}

bool AppendLibraryRecord(const std::filesystem::path& path, const std::vector<char>& record, std::string* note) {
  std::vector<char> bytes = ReadFileBytes(path).value_or(std::vector<char>());
  const std::size_t whole = record.empty() ? bytes.size() : bytes.size() / record.size() * record.size();
  if (whole != bytes.size() && note)
    *note = path.string() + ": a broken record of " + std::to_string(bytes.size() - whole) + " bytes at the end was dropped";
  bytes.resize(whole);
  bytes.insert(bytes.end(), record.begin(), record.end());
  try {
    WriteFileReplacing(path, bytes);
  } catch (const LibraryFileError& e) {
    if (note) *note = e.what();
    return false;
  }
  return true;
}

}  // namespace libfiles
