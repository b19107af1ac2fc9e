#pragma once
// The translated message of a refused correction, and the box it is shown in.

#include <QString>

#include "suppliers/logic/purchase_corrections.h"

class QWidget;

namespace pos::suppliers {

// `typed`: the text a number refusal names (the paid or amount entry).
QString refusal_text(const CorrectionResult& result, const QString& typed = {});
// A refusal of the user's input is a warning; the others are errors.
void show_refusal(QWidget* owner, const CorrectionResult& result, const QString& typed = {});
// A failure of the database: "Save failed: ..." in an error box.
void show_save_failure(QWidget* owner, const char* what);

}  // namespace pos::suppliers
