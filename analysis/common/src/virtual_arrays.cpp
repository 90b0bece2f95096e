#include "talv/virtual_arrays.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "rt/units.hpp"

namespace VIRTUAL_ARRAYS {
namespace {

constexpr std::size_t kRecordBytes = 4 * PAGESIZE;

// Page table words of page p (1-based BUFFER indices).
inline std::int32_t* word(int i) { return BUFFER.data() + (i - 1); }
inline std::int32_t& page_rec(int p) { return *word(4 * p - 3); }
inline std::int32_t& page_dirty(int p) { return *word(4 * p - 2); }
inline std::int32_t& page_file(int p) { return *word(4 * p - 1); }
inline std::int32_t& slot(int h) { return *word(4 * (h + 1)); }  // hash slot of hash value h
// Page p's words lie at g_page_base + 128 p (set by INIVA: BUFFER keeps its storage).
std::int32_t* g_page_base = nullptr;
inline std::int32_t* page_words(int p) { return g_page_base + p * PAGESIZE; }
// The unit and the record count of file f (1..9) without the arrays' general index arithmetic.
inline std::int32_t& unit_of(int f) { return FILNO.data()[f - 1]; }
inline std::int32_t& top_of(int f) { return TOP.data()[f - 1]; }

// Record rec of file fil as one word (fil is 1..9 and rec at most 2^31 / 128 + 1, so it fits 32
// bits; never 0, the key of no record).
inline std::uint32_t key_of(int fil, int rec) {
  return static_cast<std::uint32_t>(rec) * 16u + static_cast<std::uint32_t>(fil);
}
// The key of each page's record beside the page table (page 0, no page, has key 0), so that a
// request tests each of its candidate pages with one compare and no test of the page number.
std::uint32_t g_page_key[BUFSIZE / (PAGESIZE + 4) + 1];
inline bool holds(int p, std::uint32_t key) { return g_page_key[p] == key; }
// The remainder by NOPAGE on every request, done by multiplication with a precomputed
// reciprocal (exact for all 32-bit numerators: Lemire, Kaser and Kurz 2019).
struct FastDivisor {
  std::uint64_t m = 0;
  std::uint32_t d = 1;
  void set(std::uint32_t divisor) {
    d = divisor;
    m = UINT64_C(0xFFFFFFFFFFFFFFFF) / divisor + 1;
  }
  std::uint32_t mod(std::uint32_t n) const {
    std::uint64_t low = m * n;
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(low) * d) >> 64);
  }
};
FastDivisor g_by_pages;  // NOPAGE

inline int hash(int fil, int rec) {
  // fil is 1..9 and rec at most 2^31 / 128 + 1, so the product fits 32 bits unsigned.
  return static_cast<int>(g_by_pages.mod(static_cast<std::uint32_t>(fil) * static_cast<std::uint32_t>(rec)));
}

// The two pages of each hash slot as its word in BUFFER holds them (second (NOPAGE + 1) + first),
// kept beside it so that a request reads them without the division.
struct SlotPages {
  std::int16_t first = 0, second = 0;
};
SlotPages g_slot_pages[BUFSIZE / (PAGESIZE + 4)];
// Slot h names page `first` as its first page and `second` as its second.
inline void set_slot(int h, int first, int second) {
  slot(h) = second * (NOPAGE + 1) + first;
  g_slot_pages[h] = {static_cast<std::int16_t>(first), static_cast<std::int16_t>(second)};
}

// Which page holds which record, so that the search over all pages (run when both entries
// of a hash slot miss) costs one lookup. A record is resident in at most one page, so the page
// found here is the first page that holds it. Chained both ways: nodes 1 to kPages are the pages,
// node kHead + b heads bucket b, and a list ends at node 0, whose links are written but never
// read, so that taking a page out or in needs no test; the records are compared in the page table
// itself.
class PageIndex {
 public:
  void clear() {
    std::fill(std::begin(next_), std::end(next_), std::int16_t{0});
    std::fill(std::begin(prev_), std::end(prev_), std::int16_t{0});
  }
  int find(std::uint32_t key) const {
    for (int p = next_[kHead + bucket(key)]; p != 0; p = next_[p])
      if (holds(p, key)) return p;
    return 0;
  }
  // Page `page` has just taken the record of key `key`.
  void insert(std::uint32_t key, int page) {
    const int head = static_cast<int>(kHead + bucket(key));
    const int first = next_[head];
    next_[page] = static_cast<std::int16_t>(first);
    prev_[page] = static_cast<std::int16_t>(head);
    prev_[first] = static_cast<std::int16_t>(page);
    next_[head] = static_cast<std::int16_t>(page);
  }
  // Page `page`, which holds a record, gives it up.
  void erase(int page) {
    const int before = prev_[page], after = next_[page];
    next_[before] = static_cast<std::int16_t>(after);
    prev_[after] = static_cast<std::int16_t>(before);
  }

 private:
  static constexpr std::size_t kPages = BUFSIZE / (PAGESIZE + 4);
  static constexpr std::size_t kHead = kPages + 1;
  static constexpr std::size_t kBuckets = 1024;  // more than three times the most pages
  static std::size_t bucket(std::uint32_t key) { return (key * UINT32_C(0x9E3779B1)) >> 22; }
  std::int16_t next_[kHead + kBuckets] = {};
  std::int16_t prev_[kHead + kBuckets] = {};
};
PageIndex g_index;

// Page p takes record rec of file fil (rec 0: none).
[[gnu::always_inline]] inline void set_page(int p, int rec, int fil) {
  const std::uint32_t old_key = g_page_key[p];
  if (old_key != 0) g_index.erase(p);
  page_rec(p) = rec;
  page_file(p) = fil;
  const std::uint32_t key = rec != 0 ? key_of(fil, rec) : 0;
  g_page_key[p] = key;
  if (key != 0) g_index.insert(key, p);
}

[[noreturn]] void fail(const std::string& what) { throw rt::IoError("paged file: " + what); }

[[noreturn, gnu::noinline, gnu::cold]] void bad_file(int fil) {
  if (fil < 1 || fil > MAXFIL) fail("file number " + std::to_string(fil) + " outside 1 to 9");
  fail("file " + std::to_string(fil) + " is not attached");
}

[[noreturn, gnu::noinline, gnu::cold]] void bad_address(int adr, int fil) {
  fail("word address " + std::to_string(adr) + " of file " + std::to_string(fil));
}

// Every request checks its file number (and a transfer its address): the tests inline, the
// messages out of the way.
inline void check_file(int fil) {
  if (fil < 1 || fil > MAXFIL || unit_of(fil) == 0) [[unlikely]] bad_file(fil);
}
inline void check_request(int adr, int fil) {
  check_file(fil);
  if (adr < 0) [[unlikely]] bad_address(adr, fil);
}

// A record's read failed: the error, out of the way of every page read.
[[noreturn, gnu::noinline, gnu::cold]] void read_failed(int NCH, int IREC) {
  throw rt::IoError("read of record " + std::to_string(IREC) + " of unit " + std::to_string(NCH) + " (" +
                    rt::unit_name(NCH) + ") failed");
}

// Record R of file F into `dest` (128 words). The unit's record store below answers it, reading
// the disk a block of records at a time.
inline void read_record(int F, int R, std::int32_t* dest) {
  if (!rt::read_direct(unit_of(F), R, dest, kRecordBytes)) [[unlikely]] read_failed(unit_of(F), R);
}

// Per file, a bit for each record whose words the gap filling wrote as zeros and nothing has
// written since: such a record is made resident without a read (a pass that fills a region it
// skipped first, a record at a time, would otherwise read all of it back).
std::vector<std::uint64_t> g_zero[MAXFIL + 1];
inline bool known_zero(int F, int R) {
  const auto& z = g_zero[F];
  const auto i = static_cast<std::size_t>(R);
  return i / 64 < z.size() && (z[i / 64] >> (i % 64) & 1) != 0;
}
inline void set_zero(int F, int R) {
  auto& z = g_zero[F];
  const auto i = static_cast<std::size_t>(R);
  if (i / 64 >= z.size()) z.resize(std::max(i / 64 + 1, 2 * z.size()), 0);
  z[i / 64] |= std::uint64_t{1} << (i % 64);
}

// Record R of file F written from `src` (128 words).
inline void write_record(int F, int R, const std::int32_t* src) {
  rt::write_direct_gathered(unit_of(F), R, src, kRecordBytes);
  const auto i = static_cast<std::size_t>(R);
  if (auto& z = g_zero[F]; i / 64 < z.size()) z[i / 64] &= ~(std::uint64_t{1} << (i % 64));
}

// n words copied by the C library's memcpy. The compiler knows that a request's part in one page is
// at most 512 bytes and would copy it with a string instruction, whose start-up costs more than the
// library's vector copy of these sizes; the size is hidden from it.
inline void copy_words(void* to, const void* from, int n) {
  std::size_t bytes = 4 * static_cast<std::size_t>(n);
  asm("" : "+r"(bytes));
  std::memcpy(to, from, bytes);
}

// n words set to zero by the C library's memset (hidden as above: the string store the compiler
// makes of a page's 512 bytes takes longer to start than the whole of the library's).
inline void clear_words(void* to, int n) {
  std::size_t bytes = 4 * static_cast<std::size_t>(n);
  asm("" : "+r"(bytes));
  std::memset(to, 0, bytes);
}

// Every page of file N forgotten.
void forget_pages(int N) {
  for (int p = 1; p <= NOPAGE; ++p) {
    if (page_file(p) == N) {
      set_page(p, 0, 0);
      page_dirty(p) = 0;
    }
  }
}

void attach(int N, int NCH) {
  if (N < 1 || N > MAXFIL) fail("file number " + std::to_string(N) + " outside 1 to 9");
  if (NOPAGE < 1) fail("the page cache is not set up (INIVA)");
  // Pages left from a file attached earlier under this number belong to that file, not to this.
  forget_pages(N);
  g_zero[N].clear();
  FILNO(N) = NCH;
}

}  // namespace

void INIVA(int NBUF) {
  BUFFER.fill(0);
  std::fill(std::begin(g_slot_pages), std::end(g_slot_pages), SlotPages{});
  std::fill(std::begin(g_page_key), std::end(g_page_key), 0u);
  g_index.clear();
  for (auto& z : g_zero) z.clear();
  TOP.fill(0);
  FILNO.fill(0);
  RECLEN = PAGESIZE;
  NOPAGE = std::clamp(NBUF / (PAGESIZE + 4), 1, BUFSIZE / (PAGESIZE + 4));
  BLKLEN = 4 * NOPAGE;
  g_page_base = BUFFER.data() + BLKLEN - PAGESIZE;
  g_by_pages.set(static_cast<std::uint32_t>(NOPAGE));
  NPOINT = 1;
  REC = CURFIL = INREC = INPOS = 0;
}

void NEWVA(int N, int NCH) {
  attach(N, NCH);
  TOP(N) = 0;
}

void OLDVA(int N, int NCH) {
  attach(N, NCH);
  TOP(N) = 1;
  std::int32_t count = 0;
  GETVA(0, &count, 1, N);
  const std::string name = rt::unit_name(NCH);
  rt::flush_direct(NCH);  // the size on the disk
  if (count < 0) fail("record count " + std::to_string(count) + " in word 0 of " + name + " is negative");
  struct stat st;
  if (!name.empty() && ::stat(name.c_str(), &st) == 0 &&
      static_cast<long long>(count) * static_cast<long long>(kRecordBytes) > static_cast<long long>(st.st_size))
    fail(name + " holds fewer records than the " + std::to_string(count) + " of its word 0 (truncated or corrupt)");
  TOP(N) = count;
}

namespace {

// Record REC of file CURFIL made resident (INREC, INPOS). A page that is not resident takes page
// NPOINT, written back first when dirty; its words are read unless `whole`, when the caller
// writes every word of it next. Which page, its slot and the round robin are the same either way.
// The record made resident last and the record found in the first or second page of its slot are
// answered inline; the search of all pages and the loading of a page are out of line.

// The round robin's next page after NPOINT.
inline int next_page() { return NPOINT == NOPAGE ? 1 : NPOINT + 1; }

// Record REC of CURFIL found at page `found`.
[[gnu::always_inline]] inline void resident_at(int found) {
  INREC = found;
  INPOS = BLKLEN + (found - 1) * PAGESIZE + 1;
  if (found == NPOINT) NPOINT = next_page();
}

// A page that holds a record: never page 0, whose key 0 is no record's (the compiler, told so,
// drops its test of the page found).
[[gnu::always_inline]] inline int found_page(int p) {
  if (p == 0) __builtin_unreachable();
  return p;
}

// The page that holds record REC of CURFIL when it is the record made resident last (its slot
// names its page: it was found or loaded there, and only a load changes a slot or a page's
// record, so the lookup would find that page), else its slot's first page, else its second (an
// empty entry, page 0, holds nothing); else 0, with its hash value h and slot pages `pages` for
// the search and the load.
[[gnu::always_inline]] inline int look_up(int& h, SlotPages& pages) {
  const std::uint32_t key = key_of(CURFIL, REC);
  if (holds(INREC, key)) return found_page(INREC);
  h = hash(CURFIL, REC);
  pages = g_slot_pages[h];
  if (holds(pages.first, key)) return found_page(pages.first);
  if (holds(pages.second, key)) return found_page(pages.second);
  return 0;
}

// Page P filled with record REC of CURFIL (zeros past the file's record count).
[[gnu::always_inline]] inline void read_page(int P) {
  std::int32_t* page = page_words(P);
  if (REC > top_of(CURFIL) || known_zero(CURFIL, REC)) {
    clear_words(page, PAGESIZE);
  } else {
    read_record(CURFIL, REC, page);
  }
}

// The records between the record count of file F and record R written first: from the first or
// second page of their slot when it holds them (no longer dirty then), else as zeros.
[[gnu::noinline]] void fill_gap(int R, int F) {
  static const std::int32_t kZeros[PAGESIZE] = {};
  for (int J = TOP(F) + 1; J <= R - 1; ++J) {
    const auto [first, second] = g_slot_pages[hash(F, J)];
    const std::uint32_t key = key_of(F, J);
    const int p = holds(first, key) ? first : holds(second, key) ? second : 0;
    if (p != 0) {
      write_record(F, J, page_words(p));
      page_dirty(p) = 0;
    } else {
      write_record(F, J, kZeros);
      set_zero(F, J);
    }
  }
}

// The 128 words PAGE written as record R of file F.
[[gnu::always_inline]] inline void write_page(const std::int32_t* PAGE, int R, int F) {
  if (R > top_of(F) + 1) [[unlikely]] fill_gap(R, F);
  write_record(F, R, PAGE);
  top_of(F) = std::max(top_of(F), R);
}

// The rest of make_resident when neither the page of the record made resident last nor a page of
// its slot h (its pages `pages`) holds the record.
[[gnu::always_inline]] inline void search_or_load(bool whole, int h, SlotPages pages) {
  const int first = pages.first;
  if (first != 0 && pages.second != 0) {
    // Search of all pages in order for the one that holds the record.
    const int p = g_index.find(key_of(CURFIL, REC));
    if (p != 0) {
      set_slot(h, p, first);
      return resident_at(p);
    }
  }
  // Not resident: reuse page NPOINT, writing it back first when dirty.
  const int p = NPOINT;
  if (page_dirty(p) == 1) write_page(page_words(p), page_rec(p), page_file(p));
  if (!whole) read_page(p);
  set_slot(h, p, first);
  set_page(p, REC, CURFIL);
  page_dirty(p) = 0;
  NPOINT = next_page();
  INREC = p;
  INPOS = BLKLEN + (p - 1) * PAGESIZE + 1;
}

[[gnu::noinline]] void make_resident_slow(bool whole, int h, SlotPages pages) { search_or_load(whole, h, pages); }

[[gnu::always_inline]] inline void make_resident(bool whole) {
  int h;
  SlotPages pages;
  const int p = look_up(h, pages);
  if (p != 0) return resident_at(p);
  make_resident_slow(whole, h, pages);
}

// The request's first record: file FIL, record ADR / 128 + 1 (REC, CURFIL); its word in that
// record is returned.
[[gnu::always_inline]] inline int start_request(int ADR, int FIL) {
  check_request(ADR, FIL);
  CURFIL = FIL;
  REC = ADR / PAGESIZE + 1;
  return ADR % PAGESIZE;
}

// GETVA and PUTVA of a request that runs over the end of its first record, from word `pos` of
// record REC of CURFIL on (`left` words, more than the record holds from there), record after
// record.
[[gnu::noinline]] void get_records(int pos, char* out, int left) {
  for (;;) {
    make_resident(false);
    const int n = std::min(left, PAGESIZE - pos);
    copy_words(out, page_words(INREC) + pos, n);
    out += 4 * static_cast<std::size_t>(n);
    left -= n;
    if (left == 0) break;
    ++REC;
    pos = 0;
  }
}

[[gnu::noinline]] void put_records(int pos, const char* in, int left) {
  for (;;) {
    const int n = std::min(left, PAGESIZE - pos);
    // A page this call overwrites whole is not read first.
    make_resident(n == PAGESIZE);
    page_dirty(INREC) = 1;
    copy_words(page_words(INREC) + pos, in, n);
    in += 4 * static_cast<std::size_t>(n);
    left -= n;
    if (left == 0) break;
    ++REC;
    pos = 0;
  }
}

// GETVA and PUTVA of a request within one record whose page the lookup did not find (hash value
// h, slot pages `pages`).
[[gnu::noinline]] void get_missed(int h, SlotPages pages, int pos, void* ARRAY, int LENGTH) {
  search_or_load(false, h, pages);
  if (LENGTH > 0) copy_words(ARRAY, page_words(INREC) + pos, LENGTH);
}

[[gnu::noinline]] void put_missed(int h, SlotPages pages, int pos, const void* ARRAY, int LENGTH) {
  // A page this call overwrites whole is not read first.
  search_or_load(LENGTH == PAGESIZE, h, pages);
  page_dirty(INREC) = 1;
  if (LENGTH > 0) copy_words(page_words(INREC) + pos, ARRAY, LENGTH);
}

}  // namespace

void GETRVA() { make_resident(false); }

void RECRVA(int P) { read_page(P); }

void RECWVA(const std::int32_t* PAGE, int R, int F) { write_page(PAGE, R, F); }

// A request within one record whose page is at hand (the most) is answered here. A request for 0
// words or fewer makes its record resident as one of a word does.
void GETVA(int ADR, void* ARRAY, int LENGTH, int FIL) {
  const int pos = start_request(ADR, FIL);
  if (LENGTH > PAGESIZE - pos) return get_records(pos, static_cast<char*>(ARRAY), LENGTH);
  int h;
  SlotPages pages;
  const int p = look_up(h, pages);
  if (p == 0) return get_missed(h, pages, pos, ARRAY, LENGTH);
  resident_at(p);
  if (LENGTH > 0) copy_words(ARRAY, page_words(p) + pos, LENGTH);
}

void PUTVA(int ADR, const void* ARRAY, int LENGTH, int FIL) {
  const int pos = start_request(ADR, FIL);
  if (LENGTH > PAGESIZE - pos) return put_records(pos, static_cast<const char*>(ARRAY), LENGTH);
  int h;
  SlotPages pages;
  const int p = look_up(h, pages);
  if (p == 0) return put_missed(h, pages, pos, ARRAY, LENGTH);
  resident_at(p);
  page_dirty(p) = 1;
  if (LENGTH > 0) copy_words(page_words(p) + pos, ARRAY, LENGTH);
}

void SAVEVA(int N) {
  check_file(N);
  std::int32_t MAX = TOP(N);
  int remembered = 0;
  for (int p = 1; p <= NOPAGE; ++p) {
    if (page_file(p) == N && page_dirty(p) == 1 && page_rec(p) >= MAX) {
      MAX = page_rec(p);
      remembered = p;
    }
  }
  PUTVA(0, &MAX, 1, N);
  if (TOP(N) < MAX) {
    RECWVA(page_words(remembered), MAX, N);
    page_dirty(remembered) = 0;
  }
  for (int p = 1; p <= NOPAGE; ++p) {
    if (page_file(p) == N && page_dirty(p) == 1) {
      write_record(N, page_rec(p), page_words(p));
      page_dirty(p) = 0;
    }
  }
  rt::flush_direct(FILNO(N));  // a saved file is complete on the disk
}

void DELVA(int N) {
  if (N < 1 || N > MAXFIL) fail("file number " + std::to_string(N) + " outside 1 to 9");
  forget_pages(N);
  g_zero[N].clear();
  FILNO(N) = 0;
}

void ENDVA() {}

void RECLVA(int& NREC) { NREC = PAGESIZE; }

void RANIN(int NCH, int IREC, void* IBUF, int LEN) {
  if (!rt::read_direct(NCH, IREC, IBUF, 4 * static_cast<std::size_t>(std::max(LEN, 0)))) read_failed(NCH, IREC);
}

void RANIN1(int NCH, int IREC, void* IBUF, int LEN, int& ERR) {
  ERR = rt::read_direct(NCH, IREC, IBUF, 4 * static_cast<std::size_t>(std::max(LEN, 0))) ? 0 : 1;
}

void RANOUT(int NCH, int IREC, const void* IBUF, int LEN) {
  rt::write_direct_gathered(NCH, IREC, IBUF, 4 * static_cast<std::size_t>(std::max(LEN, 0)));
}

}  // namespace VIRTUAL_ARRAYS
