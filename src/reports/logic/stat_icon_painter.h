#pragma once
// The small line figures of the dashboard cards (coins, sheet, cart, arrow, banknote, card,
// note, crossing lines, slashed circle, rising line), drawn in one colour on a transparent
// square four times the shown size, so the reduced picture has smooth edges.

#include <QColor>
#include <QImage>
#include <QString>

namespace pos::reports {

inline constexpr int kStatIconSupersample = 4;

// Side of the canvas for a shown size, and the stroke width on it: max(2, canvas / 14).
int stat_icon_canvas_size(int size);
int stat_icon_stroke_width(int canvas_size);

// The figure of `kind` ("money", "invoice", "cart", "return", "cash", "card", "note", "split",
// "expense", "profit"; anything else a plain circle) on a transparent ARGB canvas of
// stat_icon_canvas_size(size). Throws std::invalid_argument for an invalid colour or a size
// below one.
QImage paint_stat_icon(const QString& kind, const QColor& color, int size);

}  // namespace pos::reports
