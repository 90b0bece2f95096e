// Files and clock of the console programs.
#include "rt/system.hpp"

#include <dirent.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace rt {
namespace {

bool exists_exact(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool iequal_ascii(const char* a, const std::string& b) {
  std::size_t i = 0;
  for (; a[i] != '\0'; ++i) {
    if (i >= b.size()) return false;
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return i == b.size();
}

// Below the heap's first 2 MB boundary the heap is backed by 4 KB pages, and so is the 2 MB
// stretch in which the probe below marked the heap's top before the advice. On this kind of
// virtual machine a first touch of a 4 KB page costs about 14 us, nearly a tenth of a whole 2 MB
// page's (0.16 ms): statics' first arrays took 460 to 520 faults there at 110,000 pieces. A block
// that is never freed nor touched fills the heap from its top (where a block larger than every
// free one comes from, as the probe did) up to the first boundary above every page touched so
// far, so that what follows starts in huge pages. It costs address space only, up to 4 MB.
void* volatile filler = nullptr;  // kept, so that the block is made (an unused one may be left out)

void skip_to_huge_boundary() {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20, kPage = 4096;
  void* const probe = std::malloc(kHuge);
  if (probe == nullptr) return;
  const auto at = reinterpret_cast<std::uintptr_t>(probe);
  std::free(probe);
  const std::uintptr_t lo = at & ~(kPage - 1), end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  if (end <= lo) return;
  std::uintptr_t touched = at;  // the first byte above the pages in use
  // The residence is read a stretch at a time into a small buffer on the stack: a buffer for the
  // whole heap (16 KB and more) would lie where the probe was and touch pages of its own there.
  unsigned char resident[1024];
  for (std::uintptr_t from = lo; from < end;) {
    const std::uintptr_t to = std::min<std::uintptr_t>(end, from + sizeof resident * kPage);
    if (::mincore(reinterpret_cast<void*>(from), to - from, resident) != 0) return;
    for (std::size_t p = 0; p < (to - from) / kPage; ++p)
      if (resident[p] & 1) touched = std::max(touched, from + (p + 1) * kPage);
    from = to;
  }
  const std::uintptr_t boundary = (touched + kHuge - 1) & ~(kHuge - 1);
  // A block's chunk starts 16 bytes before it and takes its size plus 8, rounded up to 16: the
  // next chunk's header lands on the boundary.
  if (boundary - at >= 64 && boundary < end) filler = std::malloc(boundary - at + 8);
}

}  // namespace

std::optional<std::string> find_file(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (exists_exact(path)) return path;
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return std::nullopt;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d)) {
    if (iequal_ascii(e->d_name, name) && (!best || *best > e->d_name)) best = e->d_name;
  }
  ::closedir(d);
  if (!best) return std::nullopt;
  std::string found = folder + *best;
  if (!exists_exact(found)) return std::nullopt;  // e.g. a dangling link
  return found;
}

bool file_exists(const std::string& path) { return find_file(path).has_value(); }

bool delete_file(const std::string& path) {
  auto f = find_file(path);
  return f && ::unlink(f->c_str()) == 0;
}

std::optional<FileTime> file_write_time(const std::string& path) {
  auto f = find_file(path);
  struct stat st;
  if (!f || ::stat(f->c_str(), &st) != 0) return std::nullopt;
  std::tm tm{};
  time_t t = st.st_mtime;
  if (::localtime_r(&t, &tm) == nullptr) return std::nullopt;
  return FileTime{tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min};
}

Date utc_date() {
  // The listings ask on every page: the calendar is worked out once a second.
  thread_local time_t last = -1;
  thread_local Date date{};
  const time_t t = ::time(nullptr);
  if (t != last) {
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    date = Date{tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
    last = t;
  }
  return date;
}

TimeOfDay local_time_of_day() {
  time_t t = ::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return TimeOfDay{tm.tm_hour, tm.tm_min};
}

std::string program_path() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

std::string program_folder() {
  std::string p = program_path();
  std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

bool reserve_heap(std::size_t bytes) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  if (bytes < kHuge) return false;
  // Large blocks from the heap rather than mappings of their own, the heap grown by the whole
  // stretch at its next growth and never given back while the program runs.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::min<std::size_t>(bytes / 4, 32u << 20)));
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(bytes, 1u << 30)));
  ::mallopt(M_TOP_PAD, static_cast<int>(std::min<std::size_t>(bytes, 1u << 30)));
  void* probe = std::malloc(kHuge);  // larger than the heap's free top: the heap grows now
  if (probe == nullptr) return false;
  const auto lo = (reinterpret_cast<std::uintptr_t>(probe) + kHuge - 1) & ~(kHuge - 1);
  // Freeing the probe gives back what lies above the reserve, so the heap's end is read after it:
  // the advice must not reach past the heap (the kernel then refuses the whole call with ENOMEM,
  // though it advises the part that is mapped).
  std::free(probe);
  const auto hi = reinterpret_cast<std::uintptr_t>(::sbrk(0)) & ~(kHuge - 1);
  // Advice only: a refusal (a kernel without transparent huge pages) is harmless.
  if (hi <= lo || ::madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE) != 0) return false;
  skip_to_huge_boundary();
  return true;
}

}  // namespace rt
