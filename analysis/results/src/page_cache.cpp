// The page cache of the results file: a hash of (record x file) mod pages into buckets that
// remember the last two slots of their hash value, and round-robin replacement.
#include <algorithm>
#include <cstring>

#include "results/results.hpp"

namespace results {

void ResultPageCache::InitResultCache(int words) {
  words = std::clamp(words, 0, kBufferWords);
  cur_record_ = cur_file_ = cur_slot_ = page_start_ = 0;
  records_.fill(0);
  streams_.fill(nullptr);
  next_byte_.fill(-1);
  buf_.fill(0);
  pages_ = words / (kWordsPerPage + 4);
  dir_len_ = 4 * pages_;
  victim_ = 1;
  loads_ = 0;
  read_error_ = false;
}

void ResultPageCache::AttachResultFile(int k, std::istream* stream) {
  if (k < 1 || k > kMaxFiles) return;
  streams_[k - 1] = stream;
  next_byte_[k - 1] = -1;
  records_[k - 1] = 1;
  i32 n = 0;
  ReadResultWords(0, &n, 1, k);
  records_[k - 1] = std::max(n, 0);
}

bool ResultPageCache::Holds(int slot) const {
  const int e = 4 * (slot - 1);
  return buf_[e] == cur_record_ && buf_[e + 2] == cur_file_;
}

void ResultPageCache::FindResultPage() {
  const int N = pages_;
  const int R = cur_record_, F = cur_file_;
  const int bucket_word = 4 * (static_cast<int>((static_cast<long long>(R) * F) % N)) + 3;
  const i32 bucket = buf_[bucket_word];
  const int P = bucket % (N + 1), Sec = bucket / (N + 1);
  int hit = 0;
  if (P != 0) {
    if (Holds(P)) {
      hit = P;
    } else if (Sec != 0) {
      if (Holds(Sec)) {
        hit = Sec;
      } else {
        for (int i = 1; i <= N; ++i)
          if (Holds(i)) {
            hit = i;
            buf_[bucket_word] = i + (N + 1) * P;
            break;
          }
      }
    }
  }
  if (hit != 0) {
    cur_slot_ = hit;
    page_start_ = dir_len_ + kWordsPerPage * (hit - 1);
    if (hit == victim_) victim_ = victim_ % N + 1;
    return;
  }
  const int V = victim_;
  cur_slot_ = V;
  page_start_ = dir_len_ + kWordsPerPage * (V - 1);
  i32* page = &buf_[static_cast<std::size_t>(page_start_)];
  std::fill(page, page + kWordsPerPage, 0);
  std::istream* in = F >= 1 && F <= kMaxFiles ? streams_[F - 1] : nullptr;
  if (in != nullptr && R >= 1 && R <= records_[F - 1]) {
    // A record the count says exists must be readable in full; what is missing stays zero and
    // the error is kept for the job opener.
    // The stream goes on from the record read last without a seek, which would empty its
    // buffer: a pass through the file then costs a system call per buffer, not two per record.
    const long long at = static_cast<long long>(R - 1) * 512;
    long long& next = next_byte_[static_cast<std::size_t>(F - 1)];
    in->clear();
    if (next != at) in->seekg(static_cast<std::streamoff>(at));
    in->read(reinterpret_cast<char*>(page), 512);
    const bool whole = in->gcount() == 512;
    if (!whole) read_error_ = true;
    next = whole ? at + 512 : -1;
    in->clear();
    ++loads_;
  }
  const int e = 4 * (V - 1);
  buf_[e] = R;
  buf_[e + 1] = 0;
  buf_[e + 2] = F;
  buf_[bucket_word] = V + (N + 1) * P;
  victim_ = V % N + 1;
}

void ResultPageCache::ReadResultWords(i32 address, void* destination, int count, int file) {
  i32* dst = static_cast<i32*>(destination);
  if (pages_ < 1) {
    if (count > 0) std::fill(dst, dst + count, 0);
    return;
  }
  // Negative addresses lie outside every file: they read as zeros, as do records past the end.
  if (address < 0) {
    for (int i = 0; i < count; ++i) dst[i] = 0;
    return;
  }
  cur_file_ = file;
  cur_record_ = address / kWordsPerPage + 1;
  FindResultPage();
  int p = address % kWordsPerPage;
  for (int i = 0; i < count; ++i) {
    if (p == kWordsPerPage) {
      ++cur_record_;
      FindResultPage();
      p = 0;
    }
    dst[i] = buf_[static_cast<std::size_t>(page_start_ + p)];
    ++p;
  }
}

}  // namespace results
