// STATIC: the statics solver's main program.
#include "glue.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "statics/statics.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Below the first 2 MB boundary the heap is backed by 4 KB pages, and so is every 2 MB stretch in
// which a page was touched before reserve_heap's advice (its probe's end, where the heap's top
// was marked). On this kind of virtual machine a first touch of a 4 KB page costs about 14 us,
// nearly a tenth of a whole 2 MB page's (0.16 ms): at 110,000 pieces the input phase's arrays
// took 460 to 520 faults there. A block that is never freed nor touched fills the heap from its
// top (where a block larger than every free one comes from, as the probe did) up to the first
// boundary above every page touched so far, so that the arrays start in huge pages. It costs
// address space only, up to 4 MB of the reserve.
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
  {
    // Freed before the filler is taken, so that the top is where the probe was.
    std::vector<unsigned char> resident((end - lo) / kPage);
    if (::mincore(reinterpret_cast<void*>(lo), end - lo, resident.data()) != 0) return;
    for (std::size_t p = 0; p < resident.size(); ++p)
      if (resident[p] & 1) touched = std::max(touched, lo + (p + 1) * kPage);
  }
  const std::uintptr_t boundary = (touched + kHuge - 1) & ~(kHuge - 1);
  // A block's chunk starts 16 bytes before it and takes its size plus 8, rounded up to 16: the
  // next chunk's header lands on the boundary.
  if (boundary - at >= 64 && boundary < end) filler = std::malloc(boundary - at + 8);
}

}  // namespace

int main() {
  // The solver's passes over the results and scratch files take about the transfers of the full
  // record store (16 MB) with one of 2 MB (at 110,000 pieces 31,200 writes and 12,300 reads
  // against 30,900 and 12,000), and the process touches 14 MB less memory, whose first touch
  // costs the kernel more than those transfers.
  rt::set_direct_store_limit(std::size_t{2} << 20);
  // The phases' arrays (the band and its kept copy, the load and results arrays) come and go
  // phase after phase: in a heap that keeps what is freed and is backed by huge pages they cost
  // a few hundred page faults instead of about 6,600 at 110,000 pieces, and fewer TLB misses.
  if (rt::reserve_heap(std::size_t{64} << 20)) skip_to_huge_boundary();
  statics::Statics S;
  const int status = statics::run(S);
  statics::glue::endva();
  statics::glue::tl5end(status);
}
