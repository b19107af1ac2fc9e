#pragma once
// The call the workbook module offers, shared by the module and sheet_writer.cpp.

#include <QByteArray>
#include <string>

#include "sheets/logic/sheet_writer.h"

#if defined(_WIN32)
#define POS_SHEET_XLSX_EXPORT __declspec(dllexport)
#else
#define POS_SHEET_XLSX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// Writes `table` (widths already filled, `columns` wide) to the file at the native `path`;
// false with `error` filled on failure.
using PosSheetWriteXlsx = bool (*)(const pos::sheets::SheetTable* table, int columns,
                                   const QByteArray* path, std::string* error) noexcept;
}
