/*
 * Constructs a print preview dialog under the given parent, which lives only for the call.
 */
#include <QPrintPreviewDialog>

void preview_receipt(QWidget* parent) { QPrintPreviewDialog dialog(parent); }
