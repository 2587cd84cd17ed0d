// What the printing tests read back of a PDF written by a print job.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <string>

namespace frametest {

// The number of pages of the PDF, -1 when the file is missing or no PDF.
inline int pdfPageCount(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray b = f.readAll();
  if (!b.startsWith("%PDF")) return -1;
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
  return int(QString::fromLatin1(b).count(page));
}

}  // namespace frametest
