#pragma once
// The one optional module the program loads at run time (pos_ocr_engine, the text-recognition
// engine provisioned on demand), loaded the first time it is needed and kept to the end of the
// run.
//
// Looked for only beside the program, or in the folder named by the POS_MODULE_DIR environment
// variable when that is set (tests). Before any other call is resolved the module is asked, by
// its "pos_interface_version" call, which interface it was built for: any other answer, or none,
// refuses it, so a stale module is an error and never a call.

#include <QString>
#include <initializer_list>
#include <vector>

namespace pos::platform {

struct LoadedModule {
  std::vector<void*> symbols;  // in the order asked, every one found; empty when not loaded
  QString failure;             // why not, when not loaded (system text, not translated)
  bool loaded() const { return failure.isEmpty(); }
};

// What a module exports for the handshake: the interface version it was built for.
using ModuleInterfaceVersion = int (*)() noexcept;
inline constexpr const char* kModuleVersionCall = "pos_interface_version";

// Loads `name` (no prefix, no suffix), checks that it was built for `interface_version` and
// resolves `symbols`. Never throws.
LoadedModule load_module(const QString& name, int interface_version,
                         std::initializer_list<const char*> symbols);

}  // namespace pos::platform
