#include "vormshell/update_check.hpp"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <cctype>
#include <memory>

#include "plat/version.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace vormshell {

namespace {

const char* const kSection = "Updates";
// More than a version text ever holds: a longer answer is not one.
constexpr qint64 kMaxVersionText = 4096;

std::string& ProgramVersion() {
  static std::string text = plat::GetVersionText();
  return text;
}

void NetworkFetch(const std::string& address, std::function<void(bool, std::string)> done) {
  static QNetworkAccessManager* manager = new QNetworkAccessManager();
  QNetworkRequest request(QUrl(QString::fromStdString(address)));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setTransferTimeout(kVersionFetchTimeoutMs);
  QNetworkReply* reply = manager->get(request);
  auto callback = std::make_shared<std::function<void(bool, std::string)>>(std::move(done));
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, callback] {
    if (!*callback) return;
    const auto report = std::move(*callback);
    *callback = nullptr;
    const bool ok = reply->error() == QNetworkReply::NoError;
    const QByteArray body = ok ? reply->read(kMaxVersionText) : QByteArray();
    reply->deleteLater();
    report(ok && !reply->bytesAvailable(), body.toStdString());
  });
  // The transfer timeout only counts a silence; a download that still trickles in after the
  // whole time is given up too (the abort ends it as failed).
  QTimer::singleShot(kVersionFetchTimeoutMs, reply, [reply] {
    if (reply->isRunning()) reply->abort();
  });
}

VersionFetch& Fetch() {
  static VersionFetch fetch = NetworkFetch;
  return fetch;
}

// Leading digits as a number; false when there are none.
bool ReadNumber(const std::string& s, std::size_t& at, long& value) {
  const std::size_t start = at;
  value = 0;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && at - start < 9)
    value = value * 10 + (s[at++] - '0');
  return at > start;
}

struct Version {
  long major = -1, minor = -1;
  std::string rest;
};

Version Parse(const std::string& text) {
  Version v;
  std::size_t at = 0;
  if (!ReadNumber(text, at, v.major)) {
    v.rest = text;
    return v;
  }
  if (at < text.size() && text[at] == '.') {
    const std::size_t dot = at++;
    if (!ReadNumber(text, at, v.minor)) at = dot;
  }
  v.rest = text.substr(at);
  return v;
}

// Without white space (blanks, tabs, line ends) at either end.
std::string TrimmedText(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

int CompareVersions(const std::string& published, const std::string& program) {
  const Version a = Parse(TrimmedText(published)), b = Parse(TrimmedText(program));
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  const int c = a.rest.compare(b.rest);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

VersionFetch SetVersionFetch(VersionFetch fetch) {
  VersionFetch old = std::move(Fetch());
  Fetch() = fetch ? std::move(fetch) : VersionFetch(NetworkFetch);
  return old;
}

void SetProgramVersionText(std::string text) { ProgramVersion() = std::move(text); }

namespace {

const uilib::DialogTemplate& VerTemplate() {
  using uilib::Kind;
  static const uilib::DialogTemplate t{129, "Check for updates", {
      {CVerDlg::kStatus, Kind::Static, "Checking for updates..."},
      {CVerDlg::kCheckAtStart, Kind::CheckBox, "Perform this check on starting VORM"},
      {CVerDlg::kDetails, Kind::DialogButton, "Details"},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel", 0, uilib::kDefault}}};
  return t;
}

}  // namespace

CVerDlg::CVerDlg(QWidget* parent, bool silent) : TErrDialog(VerTemplate(), parent), silent_(silent) {
  MapCommand(kDetails, &CVerDlg::OnDetails);
}

bool CVerDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  vormdoc::CVormReg reg(kSection);
  const std::string address = TrimmedText(reg.GetString("File", ""));
  Show(kDetails, false);
  SetChecked(kCheckAtStart, reg.GetInt("Check", 1) != 0);
  if (address.empty()) {
    SetText(kStatus, kNoAddressText);
    SetText(uilib::kIdCancel, "Close");
    finished_ = true;
    return true;
  }
  QPointer<CVerDlg> self(this);
  Fetch()(address, [self](bool ok, std::string text) {
    if (self) self->OnFetched(ok, text);
  });
  return true;
}

void CVerDlg::OnFetched(bool ok, const std::string& text) {
  if (closed_) return;
  if (!ok) {
    SetText(kStatus, "Error fetching data");
    finished_ = true;
  }
  SetText(uilib::kIdCancel, "Close");
  if (!finished_) {
    const int c = CompareVersions(text, ProgramVersion());
    if (c == 0) {
      SetText(kStatus, "No updates available.");
    } else if (c < 0) {
      SetText(kStatus, "This is a pre-release version.");
    } else {
      show();
      SetText(kStatus, "Version " + TrimmedText(text) + " available.");
      Show(kDetails, true);
      finished_ = true;
    }
  }
  if (silent_ && !finished_) EndDialog(uilib::kIdCancel);
}

void CVerDlg::OnDetails() {
  const std::string page = TrimmedText(vormdoc::CVormReg(kSection).GetString("Page", ""));
  if (page.empty()) return;
  QDesktopServices::openUrl(QUrl(QString::fromStdString(page)));
}

void CVerDlg::OnCancel() {
  closed_ = true;
  vormdoc::CVormReg(kSection).SetInt("Check", IsChecked(kCheckAtStart) ? 1 : 0);
  EndDialog(uilib::kIdCancel);
}

void RunStartupUpdateCheck(QWidget* parent) {
  vormdoc::CVormReg reg(kSection);
  if (reg.GetInt("Check", 1) == 0 || TrimmedText(reg.GetString("File", "")).empty()) return;
  static bool once = true;
  if (!once) return;
  once = false;
  CVerDlg dlg(parent, true);
  dlg.DoModal();
}

}  // namespace vormshell
