// Read-only access to one listing file with its line index and page-start table.
//
// The file stays open; a window of it is held in memory at a time, filled with ordinary reads
// rather than a memory map, so a listing that another program truncates or rewrites while it is
// shown cannot fault the browser: reads past the current end simply come back short, and
// Changed() tells the document to build the index again from what the file now holds.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace browser {

#pragma pack(push, 1)
// One line of the index, 13 bytes, so an index of millions of lines stays small.
struct LineRecord {
  std::uint64_t offset;  // file offset of the line's first byte
  std::int32_t length;   // bytes of the line as ReadLine returns them (see BuildIndex)
  std::uint8_t pageStart;  // 1 when the line begins a listing page
};
#pragma pack(pop)
static_assert(sizeof(LineRecord) == 13);

class ListingFile {
 public:
  static constexpr std::uint32_t kGranularity = 65536;
  static constexpr std::uint32_t kChunk = 500000;   // index scan buffer
  static constexpr int kMaxLine = 500;              // bytes of a line that are ever read

  ListingFile() = default;
  ~ListingFile();
  ListingFile(const ListingFile&) = delete;
  ListingFile& operator=(const ListingFile&) = delete;

  // Opens the file (an exact name first, then a case-insensitive match in its folder). Shows
  // "Unable to open file ..." or "Zero length file ... cannot be opened" on failure; the caller
  // then tests IsOpen().
  void Open(const std::string& path, std::uint32_t requested_window);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // One pass over the file that fills lines and pageStarts; returns the largest line length.
  // progress gets 100 * chunk / chunks after each chunk.
  std::int32_t BuildIndex(const std::function<void(int)>& progress = {});

  // Copies up to count bytes from the offset; returns the number copied (fewer at the end of
  // the file, also when the file has shrunk since it was indexed).
  std::size_t Read(char* dest, std::uint64_t offset, std::size_t count);
  // The byte at the offset, 0 beyond the end of the file.
  unsigned char ByteAt(std::uint64_t offset);
  // The line's bytes as stored, at most 500 (an index outside the table gives "").
  std::string ReadLine(std::int64_t line);

  std::int32_t LineCount() const { return static_cast<std::int32_t>(lines.size()); }
  // The listing's pages: the page-start table less its end entry (at least 1).
  std::int32_t PageCount() const { return std::max<std::int32_t>(1, static_cast<std::int32_t>(pageStarts.size()) - 1); }
  const std::string& FileName() const { return fileName; }
  // True when the file on disk is no longer the one indexed (size, time or identity changed).
  bool Changed() const;

  std::uint64_t fileSize = 0;
  std::vector<std::int32_t> pageStarts;
  std::vector<LineRecord> lines;
  std::uint32_t windowSize = 0;
  std::string fileName;
  std::uint64_t viewBase = 0;

 private:
  struct Identity {
    std::uint64_t dev = 0, ino = 0, size = 0;
    std::int64_t mtime_ns = 0;
    bool operator==(const Identity&) const = default;
  };
  static bool IdentityOf(int fd, Identity& id);
  void Repage(std::uint64_t offset);

  int fd_ = -1;
  Identity identity_;
  std::vector<char> window_;
  std::uint64_t windowFill_ = 0;  // valid bytes in the window
  bool windowValid_ = false;
  char lineBuffer_[kMaxLine];
};

}  // namespace browser
