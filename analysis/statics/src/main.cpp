// STATIC: the statics solver's main program.
#include "glue.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "statics/statics.hpp"

namespace {

// The phases' arrays (the band and its kept copy, the load and results arrays) come and go
// phase after phase: in a heap that keeps what is freed and is backed by huge pages they cost a
// few hundred page faults instead of about 6,600 at 110,000 pieces, and fewer TLB misses. The
// heap is reserved before the other static objects are made: the paged file's page cache (160 KB,
// the most used words of the run) would otherwise be mapped apart in 4 KB pages, 40 first touches
// and as many TLB entries.
struct HeapReserved {
  HeapReserved() { rt::reserve_heap(std::size_t{64} << 20); }
};
[[gnu::init_priority(101)]] const HeapReserved heap_reserved;

}  // namespace

int main() {
  // The solver's passes over the results and scratch files take about the transfers of the full
  // record store (16 MB) with one of 2 MB (at 110,000 pieces 31,200 writes and 12,300 reads
  // against 30,900 and 12,000), and the process touches 14 MB less memory, whose first touch
  // costs the kernel more than those transfers.
  rt::set_direct_store_limit(std::size_t{2} << 20);
  statics::Statics S;
  const int status = statics::run(S);
  statics::glue::endva();
  statics::glue::tl5end(status);
}
