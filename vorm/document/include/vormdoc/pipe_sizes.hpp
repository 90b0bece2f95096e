// A pipe size with the tag that says where the document found it, ordered for the sorted sets
// of the size lists.
#pragma once
#include <cstdint>

#include "libfiles/pipe.hpp"

namespace vormdoc {

struct CTaggedPipeSize {
  // 1 a size of the pipe-size library, 2 a size of the job's table that the library also holds,
  // 0 a size that only the job's table holds.
  enum Tag : std::int32_t { JobOnly = 0, Library = 1, JobAndLibrary = 2 };

  libfiles::CPipeSize size;
  std::int32_t tag = JobOnly;

  bool operator<(const CTaggedPipeSize& o) const { return libfiles::TaggedPipeSizeLess(size, tag, o.size, o.tag); }
};

}  // namespace vormdoc
