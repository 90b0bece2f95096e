#include "listing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "plat/ui_services.hpp"
#include "rt/system.hpp"

namespace browser {

namespace {

void ErrorBox(const std::string& text) { plat::Ui().MessageBox(nullptr, text, "Error", plat::MB_OK); }

// pread until count bytes or the end of the file; the number read.
std::size_t ReadAt(int fd, char* dest, std::uint64_t offset, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, dest + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

ListingFile::~ListingFile() { Close(); }

bool ListingFile::IdentityOf(int fd, Identity& id) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = static_cast<std::uint64_t>(st.st_size);
  id.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

void ListingFile::Open(const std::string& path, std::uint32_t requested_window) {
  Close();
  fileName = path;
  viewBase = 0;
  windowSize = requested_window + kGranularity - requested_window % kGranularity;

  const std::string found = rt::find_file(path).value_or(path);
  // Without waiting: a pipe named as a listing would block the open until someone writes to it.
  const int fd = ::open(found.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  Identity id;
  struct stat st {};
  // Only a plain file is a listing (a folder or a device opens but holds none).
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !IdentityOf(fd, id)) {
    if (fd >= 0) ::close(fd);
    ErrorBox("Unable to open file " + path);
    return;
  }
  if (id.size == 0) {
    ::close(fd);
    ErrorBox("Zero length file " + path + " cannot be opened");
    return;
  }
  fd_ = fd;
  identity_ = id;
  fileSize = id.size;
  fileName = found;
  window_.assign(static_cast<std::size_t>(std::min<std::uint64_t>(windowSize, fileSize)), 0);
  Repage(0);
}

void ListingFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  lines.clear();
  lines.shrink_to_fit();
  pageStarts.clear();
  window_.clear();
  window_.shrink_to_fit();
  windowValid_ = false;
  windowFill_ = 0;
  fileSize = 0;
  viewBase = 0;
}

bool ListingFile::Changed() const {
  if (fd_ < 0) return false;
  Identity now;
  const std::string found = rt::find_file(fileName).value_or(fileName);
  const int fd = ::open(found.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;  // removed or renamed: what was indexed is gone
  const bool ok = IdentityOf(fd, now);
  ::close(fd);
  return !ok || !(now == identity_);
}

void ListingFile::Repage(std::uint64_t offset) {
  viewBase = offset - offset % windowSize;
  windowValid_ = false;
  windowFill_ = 0;
  if (fd_ < 0 || viewBase >= fileSize) return;
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(windowSize, fileSize - viewBase));
  if (window_.size() < want) window_.resize(want);
  windowFill_ = ReadAt(fd_, window_.data(), viewBase, want);
  windowValid_ = true;
}

std::size_t ListingFile::Read(char* dest, std::uint64_t offset, std::size_t count) {
  if (fd_ < 0 || offset >= fileSize) return 0;
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, fileSize - offset));
  std::size_t done = 0;
  while (done < count) {
    const std::uint64_t at = offset + done;
    if (!windowValid_ || at < viewBase || at >= viewBase + windowSize) Repage(at);
    if (!windowValid_ || at >= viewBase + windowFill_) break;  // the file is shorter now
    const std::size_t in_window = static_cast<std::size_t>(viewBase + windowFill_ - at);
    const std::size_t n = std::min(count - done, in_window);
    std::memcpy(dest + done, window_.data() + (at - viewBase), n);
    done += n;
    if (n == in_window && windowFill_ < windowSize && done < count) break;  // short window
  }
  return done;
}

unsigned char ListingFile::ByteAt(std::uint64_t offset) {
  char c = 0;
  return Read(&c, offset, 1) == 1 ? static_cast<unsigned char>(c) : 0;
}

std::string ListingFile::ReadLine(std::int64_t line) {
  if (line < 0 || line >= static_cast<std::int64_t>(lines.size())) return {};
  const LineRecord rec = lines[static_cast<std::size_t>(line)];
  const std::size_t want = static_cast<std::size_t>(std::clamp(rec.length, 0, kMaxLine));
  const std::size_t got = Read(lineBuffer_, rec.offset, want);
  return std::string(lineBuffer_, got);
}

// Line ends: a carriage return and a line feed next to each other, in either order, end a line
// at the second of the two, and the line's length counts its text and the first character of
// the pair. A line feed on its own ends a line too (listings written on this system); its
// length is then the text alone. A byte that has closed a pair never opens the next one, so the
// blank lines of a CR LF listing are single lines. A form feed makes its line a page start.
std::int32_t ListingFile::BuildIndex(const std::function<void(int)>& progress) {
  lines.clear();
  pageStarts.clear();
  if (fd_ < 0) return 0;
  const std::uint64_t reserve = fileSize / 1000;
  if (reserve < std::numeric_limits<std::int32_t>::max()) lines.reserve(static_cast<std::size_t>(reserve));
  pageStarts.push_back(0);
  lines.push_back(LineRecord{0, 0, 1});

  std::int64_t longest = 0;
  std::uint64_t lineStart = 0;
  unsigned char prev = 0;
  bool prevOpen = false;     // prev may still pair with this byte
  bool loneLf = false;       // the line before ended with a lone LF (a CR may still join it)
  std::vector<char> buf(kChunk);
  const std::uint64_t chunks = (fileSize - 1) / kChunk + 1;
  std::uint64_t pos = 0;
  const auto closeLine = [&](std::uint64_t len, std::uint64_t next) {
    auto& rec = lines.back();
    rec.length = static_cast<std::int32_t>(std::min<std::uint64_t>(len, std::numeric_limits<std::int32_t>::max()));
    longest = std::max<std::int64_t>(longest, rec.length);
    if (lines.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    lines.push_back(LineRecord{next, 0, 0});
    lineStart = next;
    return true;
  };
  bool full = false;
  for (std::uint64_t chunk = 1; chunk <= chunks && !full; ++chunk) {
    const std::size_t got = Read(buf.data(), pos, kChunk);
    if (got == 0) break;  // the file has shrunk: index what is there
    for (std::size_t k = 0; k < got; ++k, ++pos) {
      const unsigned char c = static_cast<unsigned char>(buf[k]);
      if (c > 13) {
        prevOpen = loneLf = false;
        prev = c;
        continue;
      }
      if (c == 10) {
        if (prevOpen && prev == 13) {  // CR LF
          full = !closeLine(pos - lineStart, pos + 1);
          prevOpen = loneLf = false;
        } else {  // lone LF, or LF that opens LF CR
          full = !closeLine(pos - lineStart, pos + 1);
          prevOpen = loneLf = true;
        }
      } else if (c == 13) {
        if (prevOpen && prev == 10 && loneLf) {  // LF CR: the LF counts with the line before
          auto& before = lines[lines.size() - 2];
          if (before.length < std::numeric_limits<std::int32_t>::max()) ++before.length;
          longest = std::max<std::int64_t>(longest, before.length);
          lines.back().offset = pos + 1;
          lineStart = pos + 1;
          prevOpen = loneLf = false;
        } else {
          prevOpen = true;
          loneLf = false;
        }
      } else {
        if (c == 12) {
          if (pos == 0) {
            lines.front().offset = 1;
            lineStart = 1;
          } else {
            lines.back().pageStart = 1;
            pageStarts.push_back(static_cast<std::int32_t>(lines.size() - 1));
          }
        }
        prevOpen = loneLf = false;
      }
      prev = c;
      if (full) break;
    }
    if (progress) progress(static_cast<int>(100 * chunk / chunks));
    if (got < kChunk) break;
  }
  // The last line runs to the end of what was read; a lone CR at the very end is its line end.
  auto& last = lines.back();
  std::uint64_t end = pos;
  if (end > last.offset && prevOpen && prev == 13) --end;
  last.length = end > last.offset
                    ? static_cast<std::int32_t>(std::min<std::uint64_t>(end - last.offset, std::numeric_limits<std::int32_t>::max()))
                    : 0;
  longest = std::max<std::int64_t>(longest, last.length);
  pageStarts.push_back(static_cast<std::int32_t>(lines.size() - 1));
  if (pos < fileSize) fileSize = pos;  // shrunk while indexing
  return static_cast<std::int32_t>(longest);
}

}  // namespace browser
