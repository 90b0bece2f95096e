#include "uiwidgets/password.hpp"

#include <QByteArray>
#include <QRandomGenerator>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plat/settings.hpp"
#include "uilib/text.hpp"

namespace uilib {
namespace {

constexpr const char* kPrefix = "PBKDF2-SHA256$";
constexpr int kIterations = 200000;
constexpr int kMaxIterations = 10000000;
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kBlock = 64;  // SHA-256 block size

// SHA-256 (FIPS 180-4) on the compression level, so that HMAC can start from the states after
// its key's padded blocks: every PBKDF2 iteration then costs two compressions, without the two
// key blocks and without allocations.
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
constexpr std::uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr std::size_t kDigest = 32;

struct Sha256State {
  std::uint32_t h[8];
};

Sha256State Initial() {
  Sha256State s;
  std::memcpy(s.h, kInitial, sizeof kInitial);
  return s;
}

constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void Compress(Sha256State& s, const unsigned char* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
           std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = s.h[0], b = s.h[1], c = s.h[2], d = s.h[3], e = s.h[4], f = s.h[5], g = s.h[6], h = s.h[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  s.h[0] += a;
  s.h[1] += b;
  s.h[2] += c;
  s.h[3] += d;
  s.h[4] += e;
  s.h[5] += f;
  s.h[6] += g;
  s.h[7] += h;
}

void PutDigest(const Sha256State& s, unsigned char* out) {
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(s.h[i] >> (24 - 8 * j));
}

// The digest of `done` bytes already compressed into s (a multiple of the block) and then data.
void Finish(Sha256State s, std::uint64_t done, const unsigned char* data, std::size_t n, unsigned char* out) {
  const std::uint64_t bits = (done + n) * 8;
  for (; n >= kBlock; n -= kBlock, data += kBlock) Compress(s, data);
  unsigned char tail[2 * kBlock] = {};
  std::memcpy(tail, data, n);
  tail[n] = 0x80;
  const std::size_t len = n + 9 <= kBlock ? kBlock : 2 * kBlock;
  for (int j = 0; j < 8; ++j) tail[len - 1 - j] = static_cast<unsigned char>(bits >> (8 * j));
  Compress(s, tail);
  if (len > kBlock) Compress(s, tail + kBlock);
  PutDigest(s, out);
}

// HMAC-SHA256 (RFC 2104) with the states after the key's inner and outer padded blocks kept.
class HmacSha256 {
 public:
  explicit HmacSha256(const std::string& key) {
    unsigned char k[kBlock] = {};
    if (key.size() > kBlock)
      Finish(Initial(), 0, reinterpret_cast<const unsigned char*>(key.data()), key.size(), k);
    else
      std::memcpy(k, key.data(), key.size());
    unsigned char ipad[kBlock], opad[kBlock];
    for (std::size_t i = 0; i < kBlock; ++i) {
      ipad[i] = static_cast<unsigned char>(k[i] ^ 0x36);
      opad[i] = static_cast<unsigned char>(k[i] ^ 0x5c);
    }
    inner_ = outer_ = Initial();
    Compress(inner_, ipad);
    Compress(outer_, opad);
  }
  // The MAC of a message of any length into out (kDigest bytes).
  void Mac(const unsigned char* message, std::size_t n, unsigned char* out) const {
    unsigned char inner[kDigest];
    Finish(inner_, kBlock, message, n, inner);
    Finish(outer_, kBlock, inner, kDigest, out);
  }
  // The MAC of a message of one digest's length, in place: one compression for each half.
  void MacDigest(unsigned char* u) const {
    // After the key block, a digest and its padding fill one block: 64 + 32 bytes, 768 bits.
    unsigned char block[kBlock] = {};
    std::memcpy(block, u, kDigest);
    block[kDigest] = 0x80;
    block[kBlock - 2] = 0x03;
    Sha256State s = inner_;
    Compress(s, block);
    PutDigest(s, block);
    s = outer_;
    Compress(s, block);
    PutDigest(s, u);
  }

 private:
  Sha256State inner_, outer_;
};

bool ConstantTimeEqual(const std::string& a, const std::string& b) {
  // The lengths are compared too, but every byte of the longer text is visited.
  const std::size_t n = std::max(a.size(), b.size());
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

std::string ToStd(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }

bool Base64Decode(const std::string& text, std::string& out) {
  const auto r = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!r) return false;
  out = ToStd(*r);
  return true;
}

bool HashMatches(const std::string& entry, const std::string& stored) {
  // PBKDF2-SHA256$<iterations>$<salt>$<key>
  const std::vector<std::string> parts = SplitText(stored.substr(std::strlen(kPrefix)), '$');
  if (parts.size() != 3 || parts[0].empty() || parts[0].size() > 8) return false;
  int iterations = 0;
  for (char c : parts[0]) {
    if (c < '0' || c > '9') return false;
    iterations = iterations * 10 + (c - '0');
  }
  if (iterations < 1 || iterations > kMaxIterations) return false;
  std::string salt, key;
  if (!Base64Decode(parts[1], salt) || !Base64Decode(parts[2], key)) return false;
  if (salt.empty() || key.size() != kKeyBytes) return false;
  return ConstantTimeEqual(Pbkdf2Sha256(entry, salt, iterations, kKeyBytes), key);
}

}  // namespace

std::string Pbkdf2Sha256(const std::string& password, const std::string& salt, int iterations,
                         std::size_t dk_len) {
  const HmacSha256 prf(password);
  std::string out;
  std::vector<unsigned char> first(salt.begin(), salt.end());
  first.resize(salt.size() + 4);
  for (std::uint32_t block = 1; out.size() < dk_len; ++block) {
    for (int j = 0; j < 4; ++j) first[salt.size() + static_cast<std::size_t>(j)] = static_cast<unsigned char>(block >> (24 - 8 * j));
    unsigned char u[kDigest], t[kDigest];
    prf.Mac(first.data(), first.size(), u);
    std::memcpy(t, u, kDigest);
    for (int i = 1; i < iterations; ++i) {
      prf.MacDigest(u);
      for (std::size_t j = 0; j < kDigest; ++j) t[j] ^= u[j];
    }
    out.append(reinterpret_cast<const char*>(t), kDigest);
  }
  out.resize(dk_len);
  return out;
}

std::string HashPassword(const std::string& password) {
  std::string salt(kSaltBytes, '\0');
  for (char& c : salt) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
  const std::string key = Pbkdf2Sha256(password, salt, kIterations, kKeyBytes);
  return std::string(kPrefix) + std::to_string(kIterations) + "$" +
         ToStd(QByteArray::fromStdString(salt).toBase64()) + "$" +
         ToStd(QByteArray::fromStdString(key).toBase64());
}

bool PasswordMatches(const std::string& entry, const std::string& stored, bool old_form_allowed) {
  if (stored.rfind(kPrefix, 0) == 0) return HashMatches(entry, stored);
  if (!old_form_allowed) return false;
  std::string lowered = stored;
  for (char& c : lowered) c = static_cast<char>(static_cast<unsigned char>(c) - 1);
  return ConstantTimeEqual(entry, lowered);
}

std::string NormalisedPassword(const std::string& text) { return ToUpper(Trimmed(text)); }

bool CheckLibraryPassword(const std::string& text) {
  const std::string entry = NormalisedPassword(text);
  plat::CReg reg(kLibraryPasswordKey);
  const std::string master = reg.GetString("MasterPassword", "");
  if (!master.empty() && PasswordMatches(entry, master, false)) return true;
  // A marker that no stored text can equal tells an absent value from an empty one.
  static const std::string kAbsent("\x01" "absent" "\x01");
  const std::string stored = reg.GetString("Password", kAbsent);
  if (stored == kAbsent) {
    const std::string initial = reg.GetString("InitialPassword", "");
    return !initial.empty() && PasswordMatches(entry, initial, false);
  }
  return PasswordMatches(entry, stored, true);
}

bool LibraryPasswordStored() {
  plat::CReg reg(kLibraryPasswordKey);
  for (const char* name : {"Password", "InitialPassword", "MasterPassword"})
    if (!reg.GetString(name, "").empty()) return true;
  return false;
}

int SetLibraryPassword(const std::string& text) {
  plat::CReg reg(kLibraryPasswordKey);
  return reg.SetString("Password", HashPassword(NormalisedPassword(text)));
}

}  // namespace uilib
