/*
 * Opens Qt's modal folder dialog directly, blocking until the user answers.
 */
#include <QFileDialog>
void browse() { QFileDialog::getExistingDirectory(nullptr, "Folder"); }
