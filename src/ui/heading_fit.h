#pragma once
// Keeps every heading of a table readable in its column: the heading's font shrinks (not below
// 7 points) until its text fits; past that the text is elided, with the whole of it as the
// tool tip. Follows re-rendered headings, column resizes and new table fonts.

namespace pos {

class CustomTreeTable;

void fit_table_headings(CustomTreeTable* table);

}  // namespace pos
