// The number of pages of a PDF file written by Qt (its page objects); -1 when it cannot be read.
#pragma once
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <string>

namespace talvtest {

inline int PdfPageCount(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(f.readAll());
  return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
}

}  // namespace talvtest
