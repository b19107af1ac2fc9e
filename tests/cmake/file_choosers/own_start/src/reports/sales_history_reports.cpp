/*
 * Asks Qt itself for the documents folder; an empty string means none was determined.
 */
#include <QStandardPaths>
QString export_start() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
