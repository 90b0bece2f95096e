/*
 * Reads a tree of nodes and a hashed table of packed names out of a word-addressed virtual array.
 * TRRECO must come first: it sets the file number and the address bounds that the later reads are
 * checked against. TRTOP, TRSON, TRBRO, TRUP and TRREST then move one shared current position,
 * whose header stays loaded for TRGET and TRNAME. Ordinary misses are reported through IERR, while
 * addresses or counts that cannot fit throw BadDatabase.
 */
#include "vormconv/tree_store.hpp"

#include "talv/virtual_arrays.hpp"

namespace vormconv {

namespace {
std::string Addr(int a) { return std::to_string(a); }
}  // namespace

// Packs five characters to a word, six bits each, the first in the lowest bits, behind a leading
// word count. "AB" gives codes 34 and 35, so the result is {1, 34 + 35*64 = 2274}. Trailing blanks
// count: "AB " packs to 6370 and is a different name.
Words CHAPAK(std::string_view text) {
  const std::size_t n = text.size();
  Words pak(1 + (n + 4) / 5, 0);
  pak[0] = static_cast<std::int32_t>((n + 4) / 5);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i] == '\0' ? ' ' : text[i]);
    int code = c == 10 ? 63 : static_cast<int>(c) - 31;
    if (code < 1 || code > 63) code = 1;  // not representable: stored as a blank
    std::int32_t f = code;
    for (std::size_t k = 0; k < i % 5; ++k) f *= 64;
    pak[1 + i / 5] += f;
  }
  return pak;
}

// Code 0 never comes from a packed character, so it marks the end of the text; the rest is filled
// with blanks up to nchars. The stored count is capped by avail, so it cannot lead past the
// buffer.
std::string UNPAK(const std::int32_t* pak, std::size_t avail, std::size_t nchars) {
  std::string out;
  if (avail >= 1 && pak[0] > 0) {
    const std::size_t w = std::min<std::size_t>(static_cast<std::size_t>(pak[0]), avail - 1);
    for (std::size_t i = 0; i < w && out.size() < nchars; ++i) {
      std::uint32_t v = static_cast<std::uint32_t>(pak[1 + i]);
      bool stop = false;
      for (int k = 0; k < 5 && out.size() < nchars; ++k) {
        const int code = static_cast<int>(v & 63u);
        v >>= 6;
        if (code == 0) {
          stop = true;
          break;
        }
        out += code == 63 ? '\n' : static_cast<char>(code + 31);
      }
      if (stop) break;
    }
  }
  out.resize(nchars, ' ');
  return out;
}

// Yields an address from 4 to nhmax + 3, between the four header words and the root node. For {1,
// 2274} and nhmax 100, h is 74 and the slot is 78. The second modulo folds negative remainders
// back into range.
int HashSlot(const Words& pak, int nhmax) {
  long long h = 0;
  for (int i = 2; i <= pak[0] + 1; ++i) h = (i * h + pak[static_cast<std::size_t>(i - 1)] % nhmax) % (1LL << 40);
  return static_cast<int>(((h % nhmax) + nhmax) % nhmax) + 4;
}

void MAKEUP(std::string& text, std::size_t n) {
  for (std::size_t i = 0; i < n && i < text.size(); ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

// Address 0 is refused because links use it for "none"; ntop_ itself is still a valid word.
std::int32_t TreeStore::word(int adr) const {
  if (adr < 1 || adr > ntop_)
    throw BadDatabase("tree address " + Addr(adr) + " lies outside the used words 1.." + Addr(ntop_));
  std::int32_t v = 0;
  VIRTUAL_ARRAYS::GETVA(adr, &v, 1, nvfil_);
  return v;
}

void TreeStore::check_header_addr(int adr, const char* what) const {
  if (adr < nstrt_ || adr > ntop_ - 3)
    throw BadDatabase(std::string(what) + " address " + Addr(adr) + " lies outside the node area " +
                      Addr(nstrt_) + ".." + Addr(ntop_));
}

void TreeStore::load_header(int adr) {
  check_header_addr(adr, "node header");
  nbro_ = word(adr);
  namcd_ = word(adr + 1);
  ntype_ = word(adr + 2);
  nadr_ = word(adr + 3);
  pos_.npos = adr;
}

// A block takes 23 words: two chain links, a count, ten node addresses and ten names. Hence the
// last valid start is ntop_ - 22, and the first lies behind the root's four-word header.
TreeStore::Block TreeStore::block(int adr) const {
  if (adr < nstrt_ + 4 || adr > ntop_ - 22)
    throw BadDatabase("link block address " + Addr(adr) + " lies outside the node area");
  Block b;
  b.nxt = word(adr);
  b.prv = word(adr + 1);
  b.n = word(adr + 2);
  if (b.n < 0 || b.n > 10) throw BadDatabase("link block at " + Addr(adr) + " holds " + Addr(b.n) + " links (at most 10)");
  for (int i = 0; i < 10; ++i) {
    b.links[static_cast<std::size_t>(i)] = word(adr + 3 + i);
    b.names[static_cast<std::size_t>(i)] = word(adr + 13 + i);
  }
  return b;
}

void TreeStore::TRRECO(int nfil) {
  nvfil_ = nfil;
  std::int32_t hdr[4] = {};
  // Read directly, since word() refuses address 0 and its upper bound is not known yet.
  VIRTUAL_ARRAYS::GETVA(0, hdr, 4, nfil);
  const long long words = static_cast<long long>(hdr[0]) * 128;
  ntop_ = hdr[1];
  nhmax_ = hdr[2];
  nstrt_ = hdr[3];
  if (hdr[0] < 1) throw BadDatabase("tree file: record count " + Addr(hdr[0]) + " in word 0");
  if (nhmax_ < 1 || nstrt_ != nhmax_ + 4)
    throw BadDatabase("tree file: hash table of " + Addr(nhmax_) + " slots and root at " + Addr(nstrt_) + " do not fit");
  // Addresses count from 0, so two records of 128 words allow a top address of at most 255. The
  // lower bound guarantees that the root header fits.
  if (ntop_ < nstrt_ + 3 || ntop_ >= words)
    throw BadDatabase("tree file: top address " + Addr(ntop_) + " lies beyond the file's " + std::to_string(words) + " words");
  TRTOP();
}

void TreeStore::TRTOP() {
  pos_.nlevel = 0;
  bro_steps_ = 0;
  load_header(nstrt_);
  IERR = 0;
}

// Descends to the son named ncode, or for -1 to the last link of the first non-empty block. On any
// IERR the current position is unchanged.
void TreeStore::TRSON(int ncode) {
  IERR = 0;
  if (ntype_ == -1) {
    IERR = 2;
    return;
  }
  if (ntype_ != 0) {
    IERR = 3;
    return;
  }
  // Blocks are 23 words long, so a chain with more steps than this must revisit one.
  const int limit = ntop_ / 23 + 1;
  int found = 0;
  int adr = nadr_;
  for (int steps = 0; adr != 0 && found == 0; ++steps) {
    if (steps > limit) throw BadDatabase("link chain of the node at " + Addr(pos_.npos) + " loops");
    const Block b = block(adr);
    if (ncode == -1) {
      if (b.n > 0) found = b.links[static_cast<std::size_t>(b.n - 1)];
    } else {
      for (int i = 0; i < b.n; ++i)
        if (b.names[static_cast<std::size_t>(i)] == ncode) {
          found = b.links[static_cast<std::size_t>(i)];
          break;
        }
    }
    adr = b.nxt;
  }
  if (found == 0) {
    IERR = 1;
    return;
  }
  if (pos_.nlevel >= kMaxDepth) throw BadDatabase("tree deeper than 50 levels at node " + Addr(found));
  // Checked before the push, so that a bad address leaves the stack and level intact.
  check_header_addr(found, "son header");
  pos_.nstck[static_cast<std::size_t>(pos_.nlevel)] = pos_.npos;
  ++pos_.nlevel;
  load_header(found);
  bro_steps_ = 0;
}

void TreeStore::TRBRO() {
  IERR = 0;
  if (pos_.nlevel == 0 || nbro_ == 0) {
    IERR = 1;
    return;
  }
  // The count runs across calls, because callers walk the brothers one call at a time; moves to
  // another level reset it. Headers take four words, which gives the bound.
  if (++bro_steps_ > ntop_ / 4) throw BadDatabase("brother chain at node " + Addr(pos_.npos) + " loops");
  load_header(nbro_);
}

void TreeStore::TRUP() {
  IERR = 0;
  if (pos_.nlevel == 0) {
    IERR = 1;
    return;
  }
  --pos_.nlevel;
  load_header(pos_.nstck[static_cast<std::size_t>(pos_.nlevel)]);
  bro_steps_ = 0;
}

// The header fields are not part of Position and must be reloaded from its address. IERR is left
// as it was.
void TreeStore::TRREST(const Position& p) {
  pos_ = p;
  load_header(p.npos);
  bro_steps_ = 0;
}

// Types 10 to 19 hold their single value in the header's fourth word; from 20 on that word is the
// address of a length followed by the data. With 12 words stored and nmax 10, the first 10 are
// returned and IERR is 3.
Words TreeStore::TRGET(int nmax, int* ntype) {
  IERR = 0;
  if (ntype) *ntype = ntype_;
  if (ntype_ == -1) {
    IERR = 1;
    return {};
  }
  if (ntype_ < 10) {
    IERR = 2;
    return {};
  }
  if (ntype_ < 20) return Words{nadr_};
  const int len = word(nadr_);
  if (len < 0 || static_cast<long long>(nadr_) + len > ntop_)
    throw BadDatabase("data block at " + Addr(nadr_) + " of " + Addr(len) + " words runs beyond the top address " + Addr(ntop_));
  const int n = std::min(len, nmax);
  if (len > nmax) IERR = 3;
  Words out(static_cast<std::size_t>(std::max(n, 0)));
  if (n > 0) VIRTUAL_ARRAYS::GETVA(nadr_ + 1, out.data(), n, nvfil_);
  return out;
}

// A name code is the address of the entry's word count, and a negative ncode means the current
// node's name. The result has the form CHAPAK produces.
Words TreeStore::TRNAME(int ncode) {
  IERR = 0;
  if (ncode < 0) ncode = namcd_;
  if (ncode <= 0) {
    IERR = 1;
    return {};
  }
  if (ncode <= nstrt_) {  // a small integer code: no name of its own
    IERR = 1;
    return {};
  }
  const int w = word(ncode);
  if (w < 1 || w > kMaxNameWords) throw BadDatabase("name entry at " + Addr(ncode) + " of " + Addr(w) + " words (at most 8)");
  Words pak(static_cast<std::size_t>(w) + 1);
  pak[0] = w;
  for (int i = 1; i <= w; ++i) pak[static_cast<std::size_t>(i)] = word(ncode + i);
  return pak;
}

// Entries hold the next link, the word count, then the packed words. The returned code is e + 1,
// the count's address, which is what TRNAME expects.
int TreeStore::TRCODE(const Words& pak) {
  IERR = 1;
  if (pak.empty() || pak[0] < 1 || pak[0] > kMaxNameWords) return 0;
  int e = word(HashSlot(pak, nhmax_));
  for (int steps = 0; e != 0; ++steps) {
    if (steps > ntop_ / 4) throw BadDatabase("name hash chain loops");
    if (e <= nstrt_) throw BadDatabase("name entry address " + Addr(e) + " lies in the table area");
    const int w = word(e + 1);
    if (w < 1 || w > kMaxNameWords) throw BadDatabase("name entry at " + Addr(e) + " of " + Addr(w) + " words (at most 8)");
    if (w == pak[0]) {
      bool same = true;
      for (int i = 1; i <= w && same; ++i) same = word(e + 1 + i) == pak[static_cast<std::size_t>(i)];
      if (same) {
        IERR = 0;
        return e + 1;
      }
    }
    e = word(e);
  }
  return 0;
}

std::string TreeStore::GETNAM(int ncode) {
  const Words pak = TRNAME(ncode);
  if (IERR != 0) return std::string(80, ' ');
  return UNPAK(pak, 80);
}

// Gives 0 when the name is not in the table. Over 40 characters it returns before TRCODE, so IERR
// keeps its earlier value.
int TreeStore::MAKCOD(std::string_view name) {
  if (name.size() > static_cast<std::size_t>(kMaxNameWords) * 5) return 0;
  const int code = TRCODE(CHAPAK(name));
  return IERR == 0 ? code : 0;
}

}  // namespace vormconv
