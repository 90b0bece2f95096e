// A zip archive whose entries are stored without compression: the package form of the
// word-processor documents that the results program writes. The writer makes local headers,
// the central directory and its end record; the reader takes back only archives of that form
// (every count, offset and size checked against the data, every entry's CRC-32 verified).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oxrep {

// CRC-32 of the zip format (reflected polynomial 0xEDB88320); `crc` continues an earlier sum.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

struct ZipEntry {
  std::string name;  // path inside the archive, "/" between folders
  std::string data;  // the bytes as stored
};

// The archive of the entries in their order, dated with the DOS date and time given (local
// time, year from 1980). False when the archive would not fit the format without its 64-bit
// extension (over 65535 entries, an entry name over 65535 bytes, or 4 GiB of data).
struct ZipTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
bool WriteStoredZip(const std::vector<ZipEntry>& entries, const ZipTime& time, std::string& archive);

// The entries of an archive of stored entries; false with a reason when the bytes are not one
// (no end record, counts or offsets beyond the data, compressed or encrypted entries, a local
// header that does not match its central record, a wrong CRC-32).
bool ReadStoredZip(const std::string& archive, std::vector<ZipEntry>& entries, std::string& reason);

}  // namespace oxrep
