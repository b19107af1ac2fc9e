#include "ui/arabic_label.h"

#include "ui/logic/bidi_text.h"

namespace pos {

ArabicLabel::ArabicLabel(QWidget* parent, const QString& text, Qt::WindowFlags flags)
    : QLabel(fix_arabic_bidi(in_reading_order(text)), parent, flags) {}

ArabicLabel::ArabicLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : ArabicLabel(parent, text, flags) {}

void ArabicLabel::configure(const QString& text) {
  QLabel::setText(fix_arabic_bidi(in_reading_order(text)));
}

void ArabicLabel::setText(const QString& text) { configure(text); }

}  // namespace pos
