#pragma once
// Our own loadable modules (pos_image_codecs, pos_http_client, pos_ocr_engine, pos_sheet_xlsx):
// each carries a system library whose loading would otherwise slow every start of the program,
// and is loaded the first time it is needed, then kept to the end of the run.
//
// Looked for only in the folder named by the POS_MODULE_DIR environment variable when that is
// set; otherwise beside the program, then in the build's program folder (tests, benchmarks).

#include <QString>
#include <initializer_list>
#include <vector>

namespace pos::platform {

struct LoadedModule {
  std::vector<void*> symbols;  // in the order asked, every one found; empty when not loaded
  QString failure;             // why not, when not loaded (system text, not translated)
  bool loaded() const { return failure.isEmpty(); }
};

// Loads `name` (no prefix, no suffix) and resolves `symbols`. Never throws.
LoadedModule load_module(const QString& name, std::initializer_list<const char*> symbols);

}  // namespace pos::platform
