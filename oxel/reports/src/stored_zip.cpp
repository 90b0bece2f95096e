/*
 * Writes and reads zip archives held in a string, with entries stored uncompressed. The writer
 * checks the format's limits first, then lays down the entries while it gathers the central
 * directory in a second string, and closes with the end record. The reader goes the other way: it
 * finds the end record, walks the directory and accepts an entry only when directory, local header
 * and checksum agree. Both directions use the same byte helpers and CRC-32 routine, and the result
 * or the entry list holds no partial content after a failure.
 */
#include "oxel/reports/stored_zip.hpp"

#include <array>
#include <limits>

namespace oxrep {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
// Fixed sizes with their signatures, names excluded. PutCommon writes 26 bytes, so a local header
// is 4 + 26 = 30 and a central record 4 + 2 + 26 + 14 = 46; a field added there must be matched
// here.
constexpr std::size_t kLocalSize = 30, kCentralSize = 46, kEndSize = 22;
constexpr std::uint16_t kVersion = 20;  // 2.0: folders and stored entries

const std::array<std::uint32_t, 256>& CrcTable() {
  // Built on the first call and shared afterwards; initialising a local static is thread-safe.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Eight shifts, one for each bit of the index, using the bit-reversed CRC-32 polynomial that
      // the right shift needs.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Zip numbers are little-endian: 0x1234 goes out as 34 then 12, whatever the byte order of the
// machine.
void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Going through unsigned char keeps bytes of 0x80 and above from being sign-extended into the
// upper bits. The caller must make sure that both bytes lie within the string.
std::uint32_t Get16(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8;
}
std::uint32_t Get32(const std::string& s, std::size_t at) { return Get16(s, at) | Get16(s, at + 2) << 16; }

// Hour, minute and half the seconds share 16 bits: 13:45:30 becomes 26624 + 1440 + 15 = 28079. Odd
// seconds are rounded down.
std::uint32_t DosTime(const ZipTime& t) { return (t.hour & 31) << 11 | (t.minute & 63) << 5 | ((t.second / 2) & 31); }
std::uint32_t DosDate(const ZipTime& t) {
  // The year has seven bits counted from 1980, so it is held within 1980 to 2107 instead of
  // wrapping.
  const int year = t.year < 1980 ? 0 : t.year - 1980 > 127 ? 127 : t.year - 1980;
  return static_cast<std::uint32_t>(year) << 9 | (t.month & 15) << 5 | (t.day & 31);
}

// The fields that a local header and its central record share, from "version needed" on.
void PutCommon(std::string& out, const ZipEntry& e, std::uint32_t crc, std::uint32_t time, std::uint32_t date) {
  Put16(out, kVersion);
  Put16(out, 0);  // no flags: not encrypted, sizes in the header
  Put16(out, 0);  // stored
  Put16(out, time);
  Put16(out, date);
  Put32(out, crc);
  // Packed and unpacked size, which are equal for a stored entry.
  Put32(out, static_cast<std::uint32_t>(e.data.size()));
  Put32(out, static_cast<std::uint32_t>(e.data.size()));
  Put16(out, static_cast<std::uint32_t>(e.name.size()));
  Put16(out, 0);  // no extra field
}

}  // namespace

std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc) {
  const auto& table = CrcTable();
  const auto* p = static_cast<const unsigned char*>(data);
  // Inverting here undoes the inversion at the return, so the result for one block can be passed
  // in to continue with the next. A new checksum starts from 0.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Returns false, with archive unchanged, for too many entries, an empty or overlong name, or a
// total size past 32 bits.
bool WriteStoredZip(const std::vector<ZipEntry>& entries, const ZipTime& when, std::string& archive) {
  constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
  if (entries.size() > 0xFFFF) return false;
  std::uint64_t total = kEndSize;
  for (const ZipEntry& e : entries) {
    if (e.name.empty() || e.name.size() > 0xFFFF) return false;
    // The name counts twice because it stands in both headers. A 5-byte name with 10 bytes of data
    // adds 30 + 46 + 10 + 10 = 96.
    total += kLocalSize + kCentralSize + 2 * e.name.size() + e.data.size();
  }
  // This bound is what makes the 32-bit casts of sizes and offsets below lossless.
  if (total > kMax32) return false;

  const std::uint32_t time = DosTime(when), date = DosDate(when);
  std::string out, directory;
  out.reserve(static_cast<std::size_t>(total));
  for (const ZipEntry& e : entries) {
    const std::uint32_t crc = Crc32(e.data.data(), e.data.size());
    // Taken before the header is appended, since the directory must point at the signature.
    const auto offset = static_cast<std::uint32_t>(out.size());
    Put32(out, kLocalSignature);
    PutCommon(out, e, crc, time, date);
    out += e.name;
    out += e.data;

    // Kept apart from out because the directory has to follow the last entry.
    Put32(directory, kCentralSignature);
    Put16(directory, kVersion);  // made by: MS-DOS attributes
    PutCommon(directory, e, crc, time, date);
    Put16(directory, 0);  // no comment
    Put16(directory, 0);  // disk 0
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += e.name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put32(out, kEndSignature);
  // This disk and the disk of the directory are both 0; the entry count below is likewise written
  // twice, for this disk and for the whole archive.
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directoryOffset);
  Put16(out, 0);  // no archive comment
  archive = std::move(out);
  return true;
}

namespace {

bool ReadEntries(const std::string& a, std::vector<ZipEntry>& entries, std::string& reason) {
  if (a.size() < kEndSize) {
    reason = "too short for a zip archive";
    return false;
  }
  // The end record lies within the last 22 + 65535 bytes (its comment at most 65535 bytes).
  std::size_t end = std::string::npos;
  const std::size_t lowest = a.size() > kEndSize + 0xFFFF ? a.size() - kEndSize - 0xFFFF : 0;
  // The decrement in the condition makes size - 22 the first position tested and lowest the last.
  // Searching backwards and requiring the comment to end exactly at the end of the archive keeps a
  // chance signature from being taken for the record.
  for (std::size_t at = a.size() - kEndSize + 1; at-- > lowest;) {
    if (Get32(a, at) == kEndSignature && at + kEndSize + Get16(a, at + 20) == a.size()) {
      end = at;
      break;
    }
  }
  if (end == std::string::npos) {
    reason = "no end of central directory";
    return false;
  }
  const std::uint32_t count = Get16(a, end + 10);
  const std::uint64_t dirSize = Get32(a, end + 12), dirOffset = Get32(a, end + 16);
  // Archives split over several disks are refused. The sum is made in 64 bits, so large values
  // cannot wrap past the test.
  if (Get16(a, end + 4) != 0 || Get16(a, end + 6) != 0 || Get16(a, end + 8) != count ||
      dirOffset + dirSize > end) {
    reason = "central directory outside the archive";
    return false;
  }
  std::size_t at = static_cast<std::size_t>(dirOffset);
  const std::size_t dirEnd = static_cast<std::size_t>(dirOffset + dirSize);
  for (std::uint32_t k = 0; k < count; ++k) {
    // The fixed part must fit before any field is read; the variable lengths are tested again once
    // they are known.
    if (at + kCentralSize > dirEnd || Get32(a, at) != kCentralSignature) {
      reason = "central directory record " + std::to_string(k + 1) + " damaged";
      return false;
    }
    const std::uint32_t flags = Get16(a, at + 8), method = Get16(a, at + 10), crc = Get32(a, at + 16);
    const std::uint64_t packed = Get32(a, at + 20), size = Get32(a, at + 24);
    const std::size_t nameLength = Get16(a, at + 28), extra = Get16(a, at + 30), comment = Get16(a, at + 32);
    const std::uint64_t local = Get32(a, at + 42);
    if (at + kCentralSize + nameLength + extra + comment > dirEnd) {
      reason = "central directory record " + std::to_string(k + 1) + " damaged";
      return false;
    }
    ZipEntry e;
    e.name = a.substr(at + kCentralSize, nameLength);
    // Bit 0 marks encryption and bit 3 sizes that follow the data, which this reader does not look
    // for.
    if (method != 0 || (flags & 0x0009) != 0 || packed != size) {
      reason = "entry " + e.name + " is compressed or encrypted";
      return false;
    }
    if (local + kLocalSize > dirOffset || Get32(a, static_cast<std::size_t>(local)) != kLocalSignature) {
      reason = "local header of " + e.name + " missing";
      return false;
    }
    const auto l = static_cast<std::size_t>(local);
    const std::size_t localName = Get16(a, l + 26), localExtra = Get16(a, l + 28);
    const std::uint64_t dataAt = local + kLocalSize + localName + localExtra;
    // Data must end before the directory begins, and name, checksum and size must be the same in
    // both headers. The local extra field may differ in length, so it is read from the local
    // header.
    if (dataAt + size > dirOffset || a.compare(l + kLocalSize, localName, e.name) != 0 ||
        Get32(a, l + 14) != crc || Get32(a, l + 22) != size) {
      reason = "local header of " + e.name + " does not match its directory record";
      return false;
    }
    e.data = a.substr(static_cast<std::size_t>(dataAt), static_cast<std::size_t>(size));
    if (Crc32(e.data.data(), e.data.size()) != crc) {
      reason = "CRC-32 of " + e.name + " wrong";
      return false;
    }
    entries.push_back(std::move(e));
    at += kCentralSize + nameLength + extra + comment;
  }
  return true;
}

}  // namespace

bool ReadStoredZip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& reason) {
  entries.clear();
  // ReadEntries may have added entries before it met a damaged one, so a failure empties the list
  // again. The reason is set only on failure.
  if (ReadEntries(archive, entries, reason)) return true;
  entries.clear();
  return false;
}

}  // namespace oxrep
