// Paged direct-access files ("virtual arrays").
//
// A paged file is one long array of 4-byte words, addressed from word 0, stored on disk as
// direct-access records of 128 words (512 bytes): word A lies in record A / 128 + 1 at word
// A mod 128, at byte offset 4 A of the file. Word 0 holds the record count as of the last SAVEVA.
// Up to nine files are attached at once, all behind one page cache in BUFFER: a page table of 4
// words per page (record, dirty flag, file, and the hash slot of hash value p - 1), then the
// pages. Record R of file F hashes to (F R) mod NOPAGE; a slot holds second (NOPAGE + 1) + first,
// the last two pages loaded or found for that hash value. Pages are reused round-robin (NPOINT).
//
// Usage: INIVA once; NEWVA or OLDVA after the unit is open as a direct file of 128-word records;
// GETVA and PUTVA freely; SAVEVA to keep the file or DELVA to drop it before the unit is closed.
//
// A failing record transfer, a file number outside 1..9, a file that is not attached, a negative
// word address or a record count in word 0 that the file cannot hold throw rt::IoError.
#pragma once
#include <cstdint>
#include <stdexcept>

#include "rt/array.hpp"

namespace VIRTUAL_ARRAYS {

inline constexpr int MAXFIL = 9;        // virtual files
inline constexpr int BUFSIZE = 39999;   // words of BUFFER
inline constexpr int PAGESIZE = 128;    // words per record and page

inline rt::Array<std::int32_t> BUFFER(BUFSIZE);  // page table, then pages
inline std::int32_t RECLEN = PAGESIZE;
inline std::int32_t NOPAGE = 0;   // number of pages
inline std::int32_t BLKLEN = 0;   // words of the page table: 4 NOPAGE
inline std::int32_t NPOINT = 1;   // next page to reuse, 1..NOPAGE
inline rt::Array<std::int32_t> TOP(MAXFIL);    // record count of each virtual file
inline rt::Array<std::int32_t> FILNO(MAXFIL);  // unit of each virtual file (0 = not attached)
inline std::int32_t REC = 0, CURFIL = 0;       // record and file of the current request
inline std::int32_t INREC = 0, INPOS = 0;      // its page and that page's first BUFFER index

// Sets up the cache over NBUF words of BUFFER: NBUF / 132 pages (at least 1, at most 303);
// nothing attached. Calling it again starts afresh.
void INIVA(int NBUF);
// Attaches unit NCH as virtual file N: a new, empty file (record count 0).
void NEWVA(int N, int NCH);
// Attaches unit NCH as virtual file N of an existing file; its record count is read from word 0.
void OLDVA(int N, int NCH);

// Copies LENGTH words from word address ADR of file FIL into ARRAY (GETVA), or from ARRAY to
// the file (PUTVA). LENGTH counts 4-byte words in every form (a double is two words). Words
// beyond the file's record count read as 0. A request for 0 words still makes the first record
// resident.
void GETVA(int ADR, void* ARRAY, int LENGTH, int FIL);
void PUTVA(int ADR, const void* ARRAY, int LENGTH, int FIL);
inline void GETVA(int ADR, std::int32_t* ARRAY, int LENGTH, int FIL) { GETVA(ADR, static_cast<void*>(ARRAY), LENGTH, FIL); }
inline void GETVA(int ADR, float* ARRAY, int LENGTH, int FIL) { GETVA(ADR, static_cast<void*>(ARRAY), LENGTH, FIL); }
inline void GETVA(int ADR, double* ARRAY, int LENGTH, int FIL) { GETVA(ADR, static_cast<void*>(ARRAY), LENGTH, FIL); }
inline void PUTVA(int ADR, const std::int32_t* ARRAY, int LENGTH, int FIL) { PUTVA(ADR, static_cast<const void*>(ARRAY), LENGTH, FIL); }
inline void PUTVA(int ADR, const float* ARRAY, int LENGTH, int FIL) { PUTVA(ADR, static_cast<const void*>(ARRAY), LENGTH, FIL); }
inline void PUTVA(int ADR, const double* ARRAY, int LENGTH, int FIL) { PUTVA(ADR, static_cast<const void*>(ARRAY), LENGTH, FIL); }
// 1-based arrays: LENGTH words from ARRAY(1); the array must hold them.
template <typename T, std::size_t R>
void GETVA(int ADR, rt::Array<T, R>& ARRAY, int LENGTH, int FIL) {
  static_assert(sizeof(T) % 4 == 0, "arrays of 4-byte words");
  if (LENGTH > 0 && static_cast<std::size_t>(LENGTH) > ARRAY.size() * (sizeof(T) / 4))
    throw std::out_of_range("GETVA: the array holds fewer words than asked for");
  GETVA(ADR, static_cast<void*>(ARRAY.data()), LENGTH, FIL);
}
template <typename T, std::size_t R>
void PUTVA(int ADR, const rt::Array<T, R>& ARRAY, int LENGTH, int FIL) {
  static_assert(sizeof(T) % 4 == 0, "arrays of 4-byte words");
  if (LENGTH > 0 && static_cast<std::size_t>(LENGTH) > ARRAY.size() * (sizeof(T) / 4))
    throw std::out_of_range("PUTVA: the array holds fewer words than asked for");
  PUTVA(ADR, static_cast<const void*>(ARRAY.data()), LENGTH, FIL);
}

// Stores the record count in word 0 and writes every dirty page of file N.
void SAVEVA(int N);
// Forgets every page of file N without writing it and detaches it.
void DELVA(int N);
// End of use of the cache; nothing to do.
void ENDVA();
// NREC = 128, the record length in words.
void RECLVA(int& NREC);

// Record routines of the cache: make record REC of CURFIL resident (sets INREC, INPOS); read
// record REC of CURFIL into page P; write the 128 words PAGE as record R of file F, filling any
// gap after the record count first.
void GETRVA();
void RECRVA(int P);
void RECWVA(const std::int32_t* PAGE, int R, int F);

// Plain direct-access transfers of LEN words as record IREC of unit NCH.
void RANIN(int NCH, int IREC, void* IBUF, int LEN);
void RANIN1(int NCH, int IREC, void* IBUF, int LEN, int& ERR);  // ERR 1 when the read fails
void RANOUT(int NCH, int IREC, const void* IBUF, int LEN);

}  // namespace VIRTUAL_ARRAYS
