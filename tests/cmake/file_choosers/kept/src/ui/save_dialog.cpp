#include <QFileDialog>
#include <QMimeDatabase>
