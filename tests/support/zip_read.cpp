/*
 * Runs unzip -p and returns its standard output as UTF-8, waiting at most ten seconds.
 */
#include "support/zip_read.h"

#include <QProcess>

namespace pos::test {

QString unzip_member(const QString& file, const QString& member) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace pos::test
