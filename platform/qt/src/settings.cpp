#include "plat/settings.hpp"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>

#include "plat/folders.hpp"
#include "plat/ui_services.hpp"
#include "plat/version.hpp"

namespace plat {

SettingsBackend::~SettingsBackend() = default;

// ---------------------------------------------------------------- INI file

namespace {

// Value names may hold any character; the settings class reserves "/" and "\" as group
// separators, so those (and the escape character itself) are written as %XX. The empty name
// (a key's default value) is stored as "@".
QString EscapeName(const std::string& name) {
  if (name.empty()) return QStringLiteral("@");
  QString out;
  for (QChar c : QString::fromUtf8(name)) {
    if (c == u'%' || c == u'/' || c == u'\\' || c == u'@') {
      out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeName(const QString& stored) {
  if (stored == QStringLiteral("@")) return "";
  QString out;
  for (qsizetype i = 0; i < stored.size(); ++i) {
    if (stored[i] == u'%' && i + 2 < stored.size()) {
      bool ok = false;
      ushort code = stored.mid(i + 1, 2).toUShort(&ok, 16);
      if (ok) {
        out += QChar(code);
        i += 2;
        continue;
      }
    }
    out += stored[i];
  }
  return out.toStdString();
}

QString Group(const KeyPath& key) {
  QStringList parts;
  for (const auto& k : key) parts << QString::fromStdString(k);
  return parts.join(u'/');
}

// Why the settings file cannot be written, as the system would say it: the settings class
// tells only that access failed. Looked up without changing anything: the name is a folder, the
// nearest folder on its path that exists is a file, or that folder or the file may not be
// written (also on a read-only file system).
int WriteFailureCause(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(file);
  if (fs::is_directory(p, ec)) return EISDIR;
  for (fs::path f = p.parent_path(); !f.empty(); f = f.parent_path()) {
    if (fs::exists(f, ec)) {
      if (!fs::is_directory(f, ec)) return ENOTDIR;
      if (::access(f.c_str(), W_OK) != 0) return errno;
      break;
    }
    if (f == f.parent_path()) break;
  }
  if (fs::exists(p, ec) && ::access(file.c_str(), W_OK) != 0) return errno;
  return EACCES;
}

int StatusCode(QSettings::Status s, const std::string& file) {
  switch (s) {
    case QSettings::NoError: return 0;
    case QSettings::AccessError: return WriteFailureCause(file);
    case QSettings::FormatError: return EINVAL;
  }
  return EIO;
}

}  // namespace

struct IniSettingsBackend::Impl {
  explicit Impl(const std::string& file)
      : settings(std::make_unique<QSettings>(QString::fromStdString(file), QSettings::IniFormat)) {}
  std::unique_ptr<QSettings> settings;
};

IniSettingsBackend::IniSettingsBackend(std::string file)
    : file_(std::move(file)), impl_(std::make_unique<Impl>(file_)) {}

IniSettingsBackend::~IniSettingsBackend() = default;

int IniSettingsBackend::Refresh() {
  std::lock_guard g(mutex_);
  impl_->settings->sync();
  int rc = StatusCode(impl_->settings->status(), file_);
  // The settings class keeps its first error; start afresh so later writes are judged alone.
  if (rc != 0) impl_ = std::make_unique<Impl>(file_);
  return rc;
}

std::optional<std::string> IniSettingsBackend::Get(const KeyPath& key, const std::string& name) {
  std::lock_guard g(mutex_);
  auto& s = *impl_->settings;
  s.beginGroup(Group(key));
  QVariant v = s.value(EscapeName(name));
  s.endGroup();
  if (!v.isValid()) return std::nullopt;
  // A hand-edited value with commas reads as a list: take it back as the text it was.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',').toStdString();
  return v.toString().toStdString();
}

int IniSettingsBackend::Set(const KeyPath& key, const std::string& name, const std::string& value) {
  std::lock_guard g(mutex_);
  auto& s = *impl_->settings;
  s.beginGroup(Group(key));
  s.setValue(EscapeName(name), QString::fromStdString(value));
  s.endGroup();
  s.sync();
  int rc = StatusCode(s.status(), file_);
  if (rc != 0) impl_ = std::make_unique<Impl>(file_);
  return rc;
}

int IniSettingsBackend::Remove(const KeyPath& key, const std::string& name) {
  std::lock_guard g(mutex_);
  auto& s = *impl_->settings;
  s.beginGroup(Group(key));
  s.remove(EscapeName(name));
  s.endGroup();
  s.sync();
  int rc = StatusCode(s.status(), file_);
  if (rc != 0) impl_ = std::make_unique<Impl>(file_);
  return rc;
}

int IniSettingsBackend::ClearValues(const KeyPath& key) {
  std::lock_guard g(mutex_);
  auto& s = *impl_->settings;
  s.beginGroup(Group(key));
  const QStringList names = s.childKeys();
  for (const auto& n : names) s.remove(n);
  s.endGroup();
  s.sync();
  int rc = StatusCode(s.status(), file_);
  if (rc != 0) impl_ = std::make_unique<Impl>(file_);
  return rc;
}

std::vector<std::string> IniSettingsBackend::ValueNames(const KeyPath& key) {
  std::lock_guard g(mutex_);
  auto& s = *impl_->settings;
  s.beginGroup(Group(key));
  const QStringList names = s.childKeys();
  s.endGroup();
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(UnescapeName(n));
  return out;
}

std::vector<std::string> IniSettingsBackend::SubkeyNames(const KeyPath& key) {
  std::lock_guard g(mutex_);
  auto& s = *impl_->settings;
  s.beginGroup(Group(key));
  const QStringList names = s.childGroups();
  s.endGroup();
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(n.toStdString());
  return out;
}

// ---------------------------------------------------------------- memory

std::optional<std::string> MemorySettingsBackend::Get(const KeyPath& key, const std::string& name) {
  std::lock_guard g(mutex_);
  auto k = keys_.find(key);
  if (k == keys_.end()) return std::nullopt;
  auto v = k->second.find(name);
  if (v == k->second.end()) return std::nullopt;
  return v->second;
}

int MemorySettingsBackend::Set(const KeyPath& key, const std::string& name,
                               const std::string& value) {
  std::lock_guard g(mutex_);
  if (fail_code_ != 0) return fail_code_;
  keys_[key][name] = value;
  return 0;
}

int MemorySettingsBackend::Remove(const KeyPath& key, const std::string& name) {
  std::lock_guard g(mutex_);
  if (auto k = keys_.find(key); k != keys_.end()) {
    k->second.erase(name);
    if (k->second.empty()) keys_.erase(k);
  }
  return 0;
}

int MemorySettingsBackend::ClearValues(const KeyPath& key) {
  std::lock_guard g(mutex_);
  keys_.erase(key);
  return 0;
}

std::vector<std::string> MemorySettingsBackend::ValueNames(const KeyPath& key) {
  std::lock_guard g(mutex_);
  std::vector<std::string> out;
  if (auto k = keys_.find(key); k != keys_.end()) {
    for (const auto& [n, v] : k->second) out.push_back(n);
  }
  return out;
}

std::vector<std::string> MemorySettingsBackend::SubkeyNames(const KeyPath& key) {
  std::lock_guard g(mutex_);
  std::vector<std::string> out;
  // Like the INI file, a key exists while it or a key below it holds values.
  for (const auto& [path, values] : keys_) {
    if (path.size() > key.size() && std::equal(key.begin(), key.end(), path.begin())) {
      const std::string& child = path[key.size()];
      if (std::find(out.begin(), out.end(), child) == out.end()) out.push_back(child);
    }
  }
  return out;
}

// ---------------------------------------------------------------- the store in force

namespace {
std::mutex g_backend_mutex;
std::shared_ptr<SettingsBackend> g_backend;
}  // namespace

std::string SettingsFilePath() {
  std::string dir = GetConfigFolder();
  return (dir.empty() ? std::string(".") : dir) + "/TALV.ini";
}

std::shared_ptr<SettingsBackend> GetSettingsBackend() {
  std::lock_guard g(g_backend_mutex);
  if (!g_backend) g_backend = std::make_shared<IniSettingsBackend>(SettingsFilePath());
  return g_backend;
}

std::shared_ptr<SettingsBackend> SetSettingsBackend(std::shared_ptr<SettingsBackend> backend) {
  std::lock_guard g(g_backend_mutex);
  auto previous = std::move(g_backend);
  g_backend = std::move(backend);
  return previous;
}

// ---------------------------------------------------------------- Base_Reg

namespace {

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() == b.size() && a == b) return true;
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

KeyPath SplitKeyPath(const std::string& text) {
  KeyPath out;
  std::string part;
  for (char c : text) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) out.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) out.push_back(std::move(part));
  return out;
}

Base_Reg::~Base_Reg() = default;

void Base_Reg::Init(RegRoot /*root: the current user's store is the only one*/, std::string key,
                    std::string subkey) {
  key_ = std::move(key);
  subkey_ = std::move(subkey);
  store_ = GetSettingsBackend();
  open_ = false;
  if (int rc = store_->Refresh(); rc != 0) {
    // Told once per run: every key that a program opens would tell it again.
    if (store_->FirstFailure()) ReportSystemError(rc, "Base_Reg::Init");
    path_ = SplitKeyPath(key_ + subkey_);
    return;
  }
  // Match each component to the spelling already stored, as registry names ignore case.
  path_.clear();
  for (auto& part : SplitKeyPath(key_ + subkey_)) {
    std::string use = part;
    for (const auto& existing : store_->SubkeyNames(path_)) {
      if (SameName(existing, part)) {
        use = existing;
        break;
      }
    }
    path_.push_back(std::move(use));
  }
  open_ = true;
}

std::string Base_Reg::StoredName(const std::string& name) const {
  if (!store_) return name;
  for (const auto& existing : store_->ValueNames(path_)) {
    if (SameName(existing, name)) return existing;
  }
  return name;
}

std::optional<std::string> Base_Reg::Lookup(const std::string& name) const {
  if (!open_) return std::nullopt;
  return store_->Get(path_, StoredName(name));
}

int Base_Reg::GetInt(const std::string& name, int def) const {
  auto v = Lookup(name);
  if (!v) return def;
  std::string_view s = *v;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  long long n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return def;
  if (n < INT32_MIN || n > static_cast<long long>(UINT32_MAX)) return def;
  return static_cast<int>(static_cast<std::uint32_t>(n));  // a DWORD above 2^31 - 1 wraps
}

std::string Base_Reg::GetString(const std::string& name, const std::string& def) const {
  auto v = Lookup(name);
  if (!v) return def;
  // Over-long values read as the default, as they always have (20000 bytes in UTF-16).
  if (QString::fromStdString(*v).size() * 2 > 20000) return def;
  return *v;
}

void Base_Reg::GetStringToBuffer(const std::string& name, char* buf, std::size_t n,
                                 const std::string& def) const {
  if (n == 0 || buf == nullptr) return;
  std::string v = GetString(name, def);
  std::size_t len = std::min(v.size(), n - 1);
  // Cut before a continuation byte so that no character is split.
  if (len < v.size()) {
    while (len > 0 && (static_cast<unsigned char>(v[len]) & 0xC0) == 0x80) --len;
  }
  std::copy_n(v.data(), len, buf);
  buf[len] = '\0';
}

int Base_Reg::Write(const std::string& name, const std::string& value) {
  if (!store_) store_ = GetSettingsBackend();
  int rc = store_->Set(path_, StoredName(name), value);
  if (rc != 0 && store_->FirstFailure()) Ui().MessageBox(nullptr, "Registry access failure", "", MB_ICONERROR);
  return rc;
}

int Base_Reg::SetInt(const std::string& name, int value) {
  return Write(name, std::to_string(value));
}

int Base_Reg::SetString(const std::string& name, const std::string& value) {
  return Write(name, value);
}

void Base_Reg::DeleteValue(const std::string& name) {
  if (store_) store_->Remove(path_, StoredName(name));
}

void Base_Reg::DeleteKey() {
  if (store_) store_->ClearValues(path_);
}

int Base_Reg::GetValueCount() const {
  if (!open_) return 0;
  return static_cast<int>(store_->ValueNames(path_).size());
}

bool Base_Reg::EnumValue(int index, std::string& name, std::string& text) const {
  if (!open_ || index < 0) return false;
  auto names = store_->ValueNames(path_);
  std::sort(names.begin(), names.end());
  if (static_cast<std::size_t>(index) >= names.size()) return false;
  name = names[static_cast<std::size_t>(index)];
  text = store_->Get(path_, name).value_or("");
  return true;
}

std::string ProgramRegistryKey() {
  return std::string("SOFTWARE\\QRN\\") + "\\TALV_" + GetVersionDigits() + "\\";
}

CReg::CReg(const std::string& subkey) { Init(RegRoot::CurrentUser, ProgramRegistryKey(), subkey); }

}  // namespace plat
