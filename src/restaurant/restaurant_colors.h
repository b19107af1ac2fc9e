/*
 * Defines inline constants, so the files that include it share a single object for each colour;
 * only wall_line is built from two colour values.
 */
#pragma once
// The palette of the floor plan page.

#include "ui/colors.h"

namespace pos::restaurant::palette {

inline const ColorPair primary("#720eec");
inline const ColorPair primary_hover("#6609c2");
inline const ColorPair success("#2ecc71");
inline const ColorPair danger("#e74c3c");
inline const ColorPair danger_hover("#c0392b");
inline const ColorPair muted("#95a5a6");
inline const ColorPair tool("#34495e");
inline const ColorPair tool_hover("#2c3e50");
inline const ColorPair wall_line("#7f8c8d", "#bdc3c7");

}  // namespace pos::restaurant::palette
