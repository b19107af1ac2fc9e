/*
 * Gives the user's documents folder, or an empty string if Qt cannot determine it.
 */
#include <QFileDialog>
#include <QMimeDatabase>
#include <QStandardPaths>
QString start() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
