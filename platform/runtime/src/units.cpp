// The unit table: see rt/units.hpp for the behaviour of each call.
#include "rt/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "rt/binio.hpp"
#include "rt/fixed_text.hpp"
#include "rt/system.hpp"

namespace rt {
namespace {

constexpr std::size_t kBufSize = 64 * 1024;

std::string sys_text() { return std::strerror(errno); }

// One open unit. Sequential units go through one buffer that holds the bytes of
// [buf_off, buf_off + buf_len) as the file logically has them; `dirty` marks bytes the disk lacks.
struct Unit {
  int number = 0;
  int fd = -1;
  std::string path;
  OpenSpec spec;
  off_t pos = 0;        // sequential position
  off_t end = 0;        // logical end of the file
  bool at_eof = false;  // the last sequential read met the end of the file
  std::vector<char> buf;
  off_t buf_off = 0;
  std::size_t buf_len = 0;
  bool dirty = false;
  // Direct units: runs of whole records written last and not yet on the disk, each of records
  // first .. first + count - 1. There are several, so that ascending streams of records written
  // in turn into different parts of the file each gather in a run of their own.
  struct Run {
    std::vector<char> bytes;
    long first = 0;
    std::size_t count = 0;
    std::uint64_t used = 0;  // when last written to, for reusing the run idle longest
  };
  std::vector<Run> runs;
  std::uint64_t run_clock = 0;
  // Direct units read in ascending order: records ahead_first .. ahead_first + ahead_count - 1
  // as the disk holds them, read in one transfer; every write of a record keeps them in step.
  std::vector<char> ahead;
  long ahead_first = 0, ahead_count = 0;
  long read_last = -1;  // record read last from the disk or the read-ahead
  int read_streak = 0;  // records read in ascending order up to it
  char* in_ahead(long rec) {
    if (ahead_count == 0 || rec < ahead_first || rec >= ahead_first + ahead_count) return nullptr;
    return ahead.data() + static_cast<std::size_t>(rec - ahead_first) * spec.recl;
  }
  // Up to `count` whole records from `first` into dst as the file holds them with the pending
  // runs written (records past the disk's end are not read); returns how many were read.
  std::size_t read_records(long first, std::size_t count, char* dst) {
    const std::size_t recl = spec.recl;
    const off_t at = static_cast<off_t>(first - 1) * static_cast<off_t>(recl);
    std::size_t got = 0;
    while (got < count * recl) {
      ssize_t k = ::pread(fd, dst + got, count * recl - got, at + static_cast<off_t>(got));
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;  // a failing read is left to the single reads of the caller
      got += static_cast<std::size_t>(k);
    }
    const long n = static_cast<long>(got / recl);
    for (const Run& r : runs) {
      const long lo = std::max(r.first, first), hi = std::min(r.first + static_cast<long>(r.count), first + n);
      if (r.count > 0 && lo < hi)
        std::memcpy(dst + static_cast<std::size_t>(lo - first) * recl, r.bytes.data() + static_cast<std::size_t>(lo - r.first) * recl,
                    static_cast<std::size_t>(hi - lo) * recl);
    }
    return static_cast<std::size_t>(n);
  }
  // A write of n bytes of record rec: the read-ahead's copy follows it.
  void written(long rec, const void* buf, std::size_t n) {
    if (char* held = in_ahead(rec)) {
      if (n == spec.recl) std::memcpy(held, buf, n);
      else ahead_count = 0;  // part of a record: read afresh from the disk
    }
  }

  std::string where() const { return "unit " + std::to_string(number) + " (" + path + ")"; }

  [[noreturn]] void fail(const std::string& what) const { throw IoError(what + " on " + where()); }

  void pwrite_all(const char* p, std::size_t n, off_t off) const {
    while (n > 0) {
      ssize_t k = ::pwrite(fd, p, n, off);
      if (k < 0) {
        if (errno == EINTR) continue;
        fail("write failed: " + sys_text());
      }
      p += k;
      n -= static_cast<std::size_t>(k);
      off += k;
    }
  }
  // Reads up to n bytes at off; returns how many were read before the end of the file.
  std::size_t pread_some(char* p, std::size_t n, off_t off) const {
    std::size_t got = 0;
    while (got < n) {
      ssize_t k = ::pread(fd, p + got, n - got, off + static_cast<off_t>(got));
      if (k < 0) {
        if (errno == EINTR) continue;
        fail("read failed: " + sys_text());
      }
      if (k == 0) break;
      got += static_cast<std::size_t>(k);
    }
    return got;
  }

  void flush() {
    if (dirty) {
      pwrite_all(buf.data(), buf_len, buf_off);
      dirty = false;
    }
    flush_run();
  }
  void flush_run() {
    for (Run& r : runs) flush_one(r);
  }
  void flush_one(Run& r) {
    if (r.count == 0) return;
    const std::size_t n = r.count;
    r.count = 0;  // a failing write is not tried again
    pwrite_all(r.bytes.data(), n * spec.recl, static_cast<off_t>(r.first - 1) * static_cast<off_t>(spec.recl));
  }
  bool runs_pending() const {
    for (const Run& r : runs)
      if (r.count > 0) return true;
    return false;
  }
  // Record rec in a pending run: its bytes, else null.
  char* in_run(long rec) {
    for (Run& r : runs)
      if (r.count > 0 && rec >= r.first && rec < r.first + static_cast<long>(r.count))
        return r.bytes.data() + static_cast<std::size_t>(rec - r.first) * spec.recl;
    return nullptr;
  }

  // Sequential reading of up to n bytes at pos; returns the count read (less at the end of file).
  std::size_t read_bytes(char* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n && pos < end) {
      if (pos >= buf_off && pos < buf_off + static_cast<off_t>(buf_len)) {
        std::size_t at = static_cast<std::size_t>(pos - buf_off);
        std::size_t k = std::min(n - done, buf_len - at);
        std::memcpy(dst + done, buf.data() + at, k);
        done += k;
        pos += static_cast<off_t>(k);
        continue;
      }
      flush();
      std::size_t want = std::min<std::size_t>(n - done, static_cast<std::size_t>(end - pos));
      if (want >= kBufSize) {  // large records bypass the buffer
        std::size_t k = pread_some(dst + done, want, pos);
        done += k;
        pos += static_cast<off_t>(k);
        if (k < want) break;
        continue;
      }
      if (buf.size() < kBufSize) buf.resize(kBufSize);
      buf_off = pos;
      buf_len =
          pread_some(buf.data(), std::min<std::size_t>(kBufSize, static_cast<std::size_t>(end - pos)), pos);
      if (buf_len == 0) break;  // the file was cut short behind our back
    }
    return done;
  }

  // Reads exactly n bytes at off without moving pos; false when the file ends first.
  bool read_at(off_t off, char* dst, std::size_t n) {
    off_t keep = pos;
    pos = off;
    std::size_t got = read_bytes(dst, n);
    pos = keep;
    return got == n;
  }

  void check_writable() const {
    if (spec.action == Action::Read) fail("write to a read-only file");
  }

  // Sequential writing at pos; the first write after a repositioning cuts off the rest of the file.
  void write_bytes(const char* src, std::size_t n) {
    if (pos != end) {
      flush();
      if (buf_off + static_cast<off_t>(buf_len) > pos)
        buf_len = pos > buf_off ? static_cast<std::size_t>(pos - buf_off) : 0;
      if (::ftruncate(fd, pos) != 0) fail("cannot shorten the file: " + sys_text());
      end = pos;
    }
    if (buf_off + static_cast<off_t>(buf_len) != pos || buf_len == kBufSize) {
      flush();
      buf_off = pos;
      buf_len = 0;
    }
    if (n >= kBufSize) {
      flush();
      pwrite_all(src, n, pos);
      pos += static_cast<off_t>(n);
      end = pos;
      buf_off = pos;
      buf_len = 0;
      return;
    }
    if (buf.size() < kBufSize) buf.resize(kBufSize);
    while (n > 0) {
      std::size_t k = std::min(n, kBufSize - buf_len);
      std::memcpy(buf.data() + buf_len, src, k);
      buf_len += k;
      dirty = true;
      src += k;
      n -= k;
      pos += static_cast<off_t>(k);
      end = pos;
      if (buf_len == kBufSize) {
        flush();
        buf_off = pos;
        buf_len = 0;
      }
    }
  }
};

struct Table {
  std::unordered_map<int, std::unique_ptr<Unit>> units;
  ~Table() { close_all(); }
  // Closes every unit with the disposition it was opened with; returns the first failure.
  std::string close_all() {
    std::string first;
    for (auto& [n, u] : units) {
      try {
        if (!u->spec.delete_on_close) u->flush();
      } catch (const IoError& e) {
        if (first.empty()) first = e.what();
      }
      ::close(u->fd);
      if (u->spec.delete_on_close) ::unlink(u->path.c_str());
    }
    units.clear();
    return first;
  }
};

Table& table() {
  static Table t;
  return t;
}

Unit* find_unit(int unit) {
  auto& m = table().units;
  auto it = m.find(unit);
  return it == m.end() ? nullptr : it->second.get();
}

Unit& sequential(int unit, Form form, const char* op) {
  Unit* u = find_unit(unit);
  if (u == nullptr)
    throw IoError(std::string(op) + " on unit " + std::to_string(unit) + ", which is not open");
  if (u->spec.access != Access::Sequential) u->fail(std::string(op) + " on a direct-access unit");
  if (u->spec.form != form)
    u->fail(std::string(op) + (form == Form::Formatted ? " on an unformatted unit" : " on a formatted unit"));
  return *u;
}

void put_le32(char* p, std::int32_t v) { std::memcpy(p, &v, 4); }
std::int32_t get_le32(const char* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

const char* open_error_text(int code) {
  switch (code) {
    case kOpenOk:
      return "opened";
    case kOpenNotFound:
      return "file not found";
    case kOpenExists:
      return "file already exists";
    case kOpenFailed:
      return "file cannot be opened";
    case kOpenBadSpec:
      return "direct access needs a record length";
    default:
      return "open failed";
  }
}

namespace {
std::string& open_reason() {
  static std::string reason;
  return reason;
}
int open_failed(int code, const std::string& reason = std::string()) {
  open_reason() = reason.empty() ? open_error_text(code) : reason;
  return code;
}
}  // namespace

const std::string& last_open_reason() { return open_reason(); }

int open_unit(int unit, const OpenSpec& spec) {
  close_unit(unit);
  if (spec.access == Access::Direct && spec.recl == 0) return open_failed(kOpenBadSpec);
  std::string name(rtrim(spec.name));  // trailing blanks of a name are not part of it
  if (name.empty()) return open_failed(kOpenNotFound);
  std::optional<std::string> found = find_file(name);
  if (spec.status == Status::Old && !found) return open_failed(kOpenNotFound, std::strerror(ENOENT));
  if (spec.status == Status::New && found) return open_failed(kOpenExists);
  std::string path = found ? *found : name;
  int flags = (spec.action == Action::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  if (spec.status == Status::New)
    flags |= O_CREAT | O_EXCL;
  else if (spec.status != Status::Old)
    flags |= O_CREAT;
  if (spec.status == Status::Replace) flags |= O_TRUNC;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0)
    return spec.status == Status::New && errno == EEXIST ? open_failed(kOpenExists)
                                                         : open_failed(kOpenFailed, std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const std::string reason = std::strerror(errno);
    ::close(fd);
    return open_failed(kOpenFailed, reason);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return open_failed(kOpenFailed, "not a regular file");
  }
  auto u = std::make_unique<Unit>();
  u->number = unit;
  u->fd = fd;
  u->path = path;
  u->spec = spec;
  u->end = st.st_size;
  u->pos = spec.access == Access::Sequential && spec.append ? u->end : 0;
  u->buf_off = u->pos;
  table().units[unit] = std::move(u);
  return kOpenOk;
}

void close_unit(int unit, Dispose d) {
  auto& m = table().units;
  auto it = m.find(unit);
  if (it == m.end()) return;
  std::unique_ptr<Unit> u = std::move(it->second);
  m.erase(it);
  bool del = d == Dispose::Delete || (d == Dispose::AsOpened && u->spec.delete_on_close);
  std::string err;
  if (!del) {
    try {
      u->flush();
    } catch (const IoError& e) {
      err = e.what();
    }
  }
  if (::close(u->fd) != 0 && err.empty() && !del) err = "close failed: " + sys_text() + " on " + u->where();
  if (del) ::unlink(u->path.c_str());
  if (!err.empty()) throw IoError(err);
}

void close_all_units() {
  std::string err = table().close_all();
  if (!err.empty()) throw IoError(err);
}

bool unit_is_open(int unit) { return find_unit(unit) != nullptr; }

std::string unit_name(int unit) {
  Unit* u = find_unit(unit);
  return u ? u->path : std::string();
}

void write_line(int unit, std::string_view line) {
  Unit& u = sequential(unit, Form::Formatted, "write");
  u.check_writable();
  u.at_eof = false;
  u.write_bytes(line.data(), line.size());
  u.write_bytes("\n", 1);
}

void write_text(int unit, std::string_view text) {
  Unit& u = sequential(unit, Form::Formatted, "write");
  u.check_writable();
  u.at_eof = false;
  u.write_bytes(text.data(), text.size());
}

std::int64_t position(int unit) {
  Unit* u = find_unit(unit);
  if (u == nullptr) throw IoError("position of unit " + std::to_string(unit) + ", which is not open");
  if (u->spec.access != Access::Sequential) u->fail("position of a direct-access unit");
  return static_cast<std::int64_t>(u->pos);
}

void cut_at(int unit, std::int64_t at) {
  Unit* u = find_unit(unit);
  if (u == nullptr) throw IoError("cut of unit " + std::to_string(unit) + ", which is not open");
  if (u->spec.access != Access::Sequential) u->fail("cut of a direct-access unit");
  u->check_writable();
  const off_t to = static_cast<off_t>(at);
  if (to < 0 || to > u->end) u->fail("cut at byte " + std::to_string(at) + " past the end of the file");
  u->flush();
  if (u->buf_off + static_cast<off_t>(u->buf_len) > to)
    u->buf_len = to > u->buf_off ? static_cast<std::size_t>(to - u->buf_off) : 0;
  if (::ftruncate(u->fd, to) != 0) u->fail("cannot shorten the file: " + sys_text());
  u->end = to;
  u->pos = to;
  u->at_eof = false;
}

bool read_line(int unit, std::string& line) {
  Unit& u = sequential(unit, Form::Formatted, "read");
  if (u.spec.action == Action::Write) u.fail("read from a write-only file");
  line.clear();
  if (u.pos >= u.end) {
    u.at_eof = true;
    return false;
  }
  while (u.pos < u.end) {
    if (!(u.pos >= u.buf_off && u.pos < u.buf_off + static_cast<off_t>(u.buf_len))) {
      char c;  // refills the buffer at pos
      if (u.read_bytes(&c, 1) != 1) break;
      if (c == '\n') break;
      line.push_back(c);
      continue;
    }
    std::size_t at = static_cast<std::size_t>(u.pos - u.buf_off);
    const char* p = u.buf.data() + at;
    std::size_t avail = u.buf_len - at;
    const void* nl = std::memchr(p, '\n', avail);
    std::size_t k = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - p) : avail;
    line.append(p, k);
    u.pos += static_cast<off_t>(k);
    if (nl) {
      u.pos += 1;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void write_record(int unit, const void* data, std::size_t n) {
  Unit& u = sequential(unit, Form::Unformatted, "write");
  u.check_writable();
  u.at_eof = false;
  const char* p = static_cast<const char*>(data);
  if (n <= 127) {
    char len = static_cast<char>(n);
    u.write_bytes(&len, 1);
    u.write_bytes(p, n);
    u.write_bytes(&len, 1);
    return;
  }
  if (n > static_cast<std::size_t>(INT32_MAX))
    u.fail("record of " + std::to_string(n) + " bytes is too long");
  char head[5];
  head[0] = static_cast<char>(0xFF);
  put_le32(head + 1, static_cast<std::int32_t>(n));
  char tail[5];
  put_le32(tail, static_cast<std::int32_t>(n));
  tail[4] = static_cast<char>(0xFF);
  u.write_bytes(head, 5);
  u.write_bytes(p, n);
  u.write_bytes(tail, 5);
}

bool read_record(int unit, std::vector<char>& bytes) {
  Unit& u = sequential(unit, Form::Unformatted, "read");
  if (u.spec.action == Action::Write) u.fail("read from a write-only file");
  bytes.clear();
  if (u.pos >= u.end) {
    u.at_eof = true;
    return false;
  }
  const off_t start = u.pos;
  auto broken = [&](const std::string& what) -> FormatError {
    return FormatError("broken record framing in " + u.path + " at byte " + std::to_string(start) + ": " +
                       what);
  };
  unsigned char lead;
  u.read_bytes(reinterpret_cast<char*>(&lead), 1);
  std::int64_t n;
  if (lead <= 127) {
    n = lead;
  } else if (lead == 0xFF) {
    char h[4];
    if (u.read_bytes(h, 4) != 4) throw broken("file ends inside the record length");
    n = get_le32(h);
    if (n < 0) throw broken("negative record length " + std::to_string(n));
  } else {
    throw broken("invalid length byte " + std::to_string(lead));
  }
  const std::int64_t trailer = lead == 0xFF ? 5 : 1;
  if (n + trailer > static_cast<std::int64_t>(u.end - u.pos))
    throw broken("record of " + std::to_string(n) + " bytes runs past the end of the file");
  bytes.resize(static_cast<std::size_t>(n));
  if (u.read_bytes(bytes.data(), bytes.size()) != bytes.size()) throw broken("file ends inside the record");
  char t[5];
  if (u.read_bytes(t, static_cast<std::size_t>(trailer)) != static_cast<std::size_t>(trailer))
    throw broken("file ends inside the record");
  bool ok = lead == 0xFF ? get_le32(t) == n && static_cast<unsigned char>(t[4]) == 0xFF
                         : static_cast<unsigned char>(t[0]) == lead;
  if (!ok) {
    u.pos = start;
    throw broken("trailing length does not match the leading length " + std::to_string(n));
  }
  return true;
}

void backspace(int unit) {
  Unit& u = sequential(unit, Form::Unformatted, "backspace");
  if (u.at_eof) {  // first step back from the end-of-file condition
    u.at_eof = false;
    return;
  }
  if (u.pos == 0) return;
  const off_t at = u.pos;
  auto broken = [&](const std::string& what) -> FormatError {
    return FormatError("broken record framing in " + u.path + " before byte " + std::to_string(at) + ": " +
                       what);
  };
  unsigned char last;
  if (!u.read_at(at - 1, reinterpret_cast<char*>(&last), 1)) throw broken("cannot read the trailing length");
  if (last <= 127) {
    off_t start = at - 2 - last;
    unsigned char lead;
    if (start < 0 || !u.read_at(start, reinterpret_cast<char*>(&lead), 1) || lead != last)
      throw broken("no record of " + std::to_string(last) + " bytes ends here");
    u.pos = start;
  } else if (last == 0xFF) {
    char t[4];
    if (at < 10 || !u.read_at(at - 5, t, 4)) throw broken("no long record ends here");
    std::int64_t n = get_le32(t);
    off_t start = at - 10 - static_cast<off_t>(n);
    char h[5];
    if (n < 0 || start < 0 || !u.read_at(start, h, 5) || static_cast<unsigned char>(h[0]) != 0xFF ||
        get_le32(h + 1) != n)
      throw broken("no long record of " + std::to_string(n) + " bytes ends here");
    u.pos = start;
  } else {
    throw broken("invalid trailing length byte " + std::to_string(last));
  }
}

void rewind(int unit) {
  Unit* u = find_unit(unit);
  if (u == nullptr) return;  // as the run time does: rewinding an unconnected unit does nothing
  if (u->spec.access != Access::Sequential) u->fail("rewind on a direct-access unit");
  u->pos = 0;
  u->at_eof = false;
}

bool read_direct(int unit, long rec, void* buf, std::size_t n) {
  Unit* u = find_unit(unit);
  if (u == nullptr || u->spec.access != Access::Direct || rec < 1 || n > u->spec.recl) return false;
  if (u->spec.action == Action::Write) return false;
  u->read_streak = rec == u->read_last + 1 ? u->read_streak + 1 : 0;
  u->read_last = rec;
  if (const char* pending = u->in_run(rec)) {
    std::memcpy(buf, pending, n);
    return true;
  }
  if (const char* held = u->in_ahead(rec)) {
    std::memcpy(buf, held, n);
    return true;
  }
  if (u->read_streak >= 2 && u->spec.recl <= kBufSize) {
    // Read ahead once a few records came in ascending order, more the longer the run.
    const std::size_t recl = u->spec.recl;
    const std::size_t most = kBufSize / recl;
    const std::size_t want = u->read_streak >= 6 ? most : std::min<std::size_t>(most, std::size_t{2} << u->read_streak);
    u->ahead.resize(most * recl);
    u->ahead_first = rec;
    u->ahead_count = static_cast<long>(u->read_records(rec, want, u->ahead.data()));
    if (const char* held = u->in_ahead(rec)) {
      std::memcpy(buf, held, n);
      return true;
    }
  }
  off_t off = static_cast<off_t>(rec - 1) * static_cast<off_t>(u->spec.recl);
  char* p = static_cast<char*>(buf);
  std::size_t got = 0;
  while (got < n) {
    ssize_t k = ::pread(u->fd, p + got, n - got, off + static_cast<off_t>(got));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      // Records between the disk's end and a pending run read back as zeros once it is written.
      if (k == 0 && u->runs_pending()) {
        u->flush_run();
        continue;
      }
      return false;
    }
    got += static_cast<std::size_t>(k);
  }
  return true;
}

std::size_t read_direct_records(int unit, long first, std::size_t count, void* buf) {
  Unit* u = find_unit(unit);
  if (u == nullptr || u->spec.access != Access::Direct || first < 1 || u->spec.action == Action::Write) return 0;
  return u->read_records(first, count, static_cast<char*>(buf));
}

void flush_direct(int unit) {
  if (Unit* u = find_unit(unit)) u->flush_run();
}

namespace {

void direct_write(int unit, long rec, const void* buf, std::size_t n, bool gather) {
  Unit* u = find_unit(unit);
  if (u == nullptr) throw IoError("write on unit " + std::to_string(unit) + ", which is not open");
  if (u->spec.access != Access::Direct) u->fail("direct write on a sequential unit");
  u->check_writable();
  if (rec < 1) u->fail("write of record " + std::to_string(rec));
  if (n > u->spec.recl)
    u->fail("write of " + std::to_string(n) + " bytes into a record of " + std::to_string(u->spec.recl));
  off_t rec_end = static_cast<off_t>(rec) * static_cast<off_t>(u->spec.recl);
  if (gather && n == u->spec.recl) {
    // Whole records gather in a run while they follow its last one (or rewrite one of it); a
    // record that follows none starts a run, in place of the one idle longest.
    constexpr std::size_t kRunRecords = 128, kRuns = 8;
    u->written(rec, buf, n);
    if (char* pending = u->in_run(rec)) {
      std::memcpy(pending, buf, n);
      return;
    }
    if (u->runs.empty()) u->runs.resize(kRuns);
    Unit::Run* to = nullptr;
    for (Unit::Run& r : u->runs)
      if (r.count > 0 && rec == r.first + static_cast<long>(r.count)) to = &r;
    if (to == nullptr || to->count == kRunRecords) {
      if (to == nullptr) {
        to = &u->runs.front();
        for (Unit::Run& r : u->runs)
          if (r.used < to->used) to = &r;
      }
      u->flush_one(*to);
      to->first = rec;
      if (to->bytes.size() < kRunRecords * n) to->bytes.resize(kRunRecords * n);
    }
    std::memcpy(to->bytes.data() + to->count * n, buf, n);
    ++to->count;
    to->used = ++u->run_clock;
    if (rec_end > u->end) u->end = rec_end;
    return;
  }
  u->flush_run();
  u->written(rec, buf, n);
  off_t off = static_cast<off_t>(rec - 1) * static_cast<off_t>(u->spec.recl);
  u->pwrite_all(static_cast<const char*>(buf), n, off);
  if (rec_end > u->end) {
    if (n < u->spec.recl && ::ftruncate(u->fd, rec_end) != 0)
      u->fail("cannot extend the file: " + sys_text());
    u->end = rec_end;
  }
}

}  // namespace

void write_direct(int unit, long rec, const void* buf, std::size_t n) { direct_write(unit, rec, buf, n, false); }

void write_direct_gathered(int unit, long rec, const void* buf, std::size_t n) {
  direct_write(unit, rec, buf, n, true);
}

}  // namespace rt
