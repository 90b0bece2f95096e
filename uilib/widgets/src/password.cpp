#include "uiwidgets/password.hpp"

#include <QByteArray>
#include <QCryptographicHash>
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
constexpr int kBlock = 64;  // SHA-256 block size

// HMAC-SHA256 with the key's padded blocks prepared once (RFC 2104).
class HmacSha256 {
 public:
  explicit HmacSha256(const std::string& key) {
    QByteArray k(key.data(), static_cast<qsizetype>(key.size()));
    if (k.size() > kBlock) k = QCryptographicHash::hash(k, QCryptographicHash::Sha256);
    k.resize(kBlock, '\0');
    ipad_ = k;
    opad_ = k;
    for (int i = 0; i < kBlock; ++i) {
      ipad_[i] = static_cast<char>(ipad_[i] ^ 0x36);
      opad_[i] = static_cast<char>(opad_[i] ^ 0x5c);
    }
  }
  QByteArray Mac(const QByteArray& message) {
    inner_.reset();
    inner_.addData(ipad_);
    inner_.addData(message);
    outer_.reset();
    outer_.addData(opad_);
    outer_.addData(inner_.result());
    return outer_.result();
  }

 private:
  QByteArray ipad_, opad_;
  QCryptographicHash inner_{QCryptographicHash::Sha256};
  QCryptographicHash outer_{QCryptographicHash::Sha256};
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
  HmacSha256 prf(password);
  std::string out;
  for (std::uint32_t block = 1; out.size() < dk_len; ++block) {
    QByteArray s(salt.data(), static_cast<qsizetype>(salt.size()));
    const char index[4] = {static_cast<char>(block >> 24), static_cast<char>(block >> 16),
                           static_cast<char>(block >> 8), static_cast<char>(block)};
    s.append(index, 4);
    QByteArray u = prf.Mac(s);
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
      u = prf.Mac(u);
      for (qsizetype j = 0; j < t.size(); ++j) t[j] = static_cast<char>(t[j] ^ u[j]);
    }
    out += ToStd(t);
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
