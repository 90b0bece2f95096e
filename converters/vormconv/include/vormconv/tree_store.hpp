// The tree record store of the legacy model database: a tree of named nodes in one paged file
// (128-word records), read through the paged-file cache of talvcommon.
//
// Word 0 holds the file's record count, words 1-3 NTOP, NHMAX and NSTRT, words 4..NHMAX+3 the
// name hash slots, NSTRT the root header. A node header is 4 words (older brother, name code,
// type, address); a link block 23 words (next older block, next newer block, count, 10 son
// addresses, 10 son codes); a data block a length word and the data; a name entry its chain
// successor, its word count W and W packed words.
//
// The conversion only reads the tree, so the store keeps the reading operations. Every address,
// length and chain read from the file is checked: an address outside the file's used words, a
// link count beyond 10, a chain that loops, a depth beyond 50 or a name beyond 8 words throws
// BadDatabase, so a corrupt file gives a clear message instead of an overrun or an endless walk.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vormconv {

// A database that breaks its own structure or tables; the message names what is wrong.
class BadDatabase : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stop of the run with its text (a single blank where the run names none).
class Stop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Words = std::vector<std::int32_t>;

// Packs a text 5 characters to a word, 6 bits each (character value - 31, line feed 63), the
// first character in the lowest bits; result[0] = the number of data words. NUL counts as blank.
Words CHAPAK(std::string_view text);
// Unpacks up to nchars characters from a packed array (count word first) of `avail` words; stops
// at the first 0 field. The result is padded with blanks to nchars.
std::string UNPAK(const std::int32_t* pak, std::size_t avail, std::size_t nchars);
inline std::string UNPAK(const Words& pak, std::size_t nchars) { return UNPAK(pak.data(), pak.size(), nchars); }
// Hash slot (word address 4 .. nhmax+3) of a packed name.
int HashSlot(const Words& pak, int nhmax);
// Lower-case letters of the first n characters turned into capitals.
void MAKEUP(std::string& text, std::size_t n);

inline constexpr int kMaxDepth = 50;
inline constexpr int kMaxNameWords = 8;

class TreeStore {
 public:
  struct Position {
    int npos = 0, nlevel = 0;
    std::array<int, kMaxDepth> nstck{};
  };

  // Takes up the tree on virtual file nfil (words 1-3) and makes the root current.
  void TRRECO(int nfil);
  void TRTOP();
  // A son of the current node: -1 the newest, else the first with that code. IERR 1 none,
  // 2 empty node, 3 not a node with sons.
  void TRSON(int ncode);
  void TRSON1(int ncode) { TRTOP(); TRSON(ncode); }
  void TRBRO();  // the next older brother; IERR 1 none
  void TRUP();   // the parent; IERR 1 at the root
  int TRHERE() const { return namcd_; }
  int Type() const { return ntype_; }
  // The current node's data, at most nmax words (IERR 1 empty, 2 not a data node, 3 cut).
  Words TRGET(int nmax, int* ntype = nullptr);
  Position TRSAVE() const { return pos_; }
  void TRREST(const Position& p);
  // The packed name of a code (count word first); IERR 1 when the code is 0 or below.
  Words TRNAME(int ncode);
  // The code of a packed name; IERR 1 when absent.
  int TRCODE(const Words& pak);
  // The name of a code unpacked to 80 characters (blank when it has none).
  std::string GETNAM(int ncode);
  // MAKCOD without defining: the code of a text name (its whole length packed), 0 when absent.
  int MAKCOD(std::string_view name);

  int IERR = 0;
  int NTOP() const { return ntop_; }
  // The most nodes the tree's used words can hold (a node is at least its 4-word header): no
  // count of the file's entries can be larger.
  int MaxNodes() const { return (ntop_ - nstrt_ + 1) / 4; }

 private:
  std::int32_t word(int adr) const;  // a word in 1..NTOP
  void load_header(int adr);
  struct Block {
    std::int32_t nxt = 0, prv = 0, n = 0;
    std::array<std::int32_t, 10> links{}, names{};
  };
  Block block(int adr) const;
  void check_header_addr(int adr, const char* what) const;

  int nvfil_ = 1, ntop_ = 0, nhmax_ = 0, nstrt_ = 0;
  Position pos_;
  int nbro_ = 0, namcd_ = 0, ntype_ = -1, nadr_ = 0;
  int bro_steps_ = 0;  // TRBRO steps since the walk began, against a brother chain that loops
};

}  // namespace vormconv
