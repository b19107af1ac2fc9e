/*
 * Loads a library by name from a single folder, checks its interface number and returns the raw
 * addresses of the calls asked for. An empty failure text is what marks success, so each refusal
 * has to write one. A library that passes joins a process-wide list under a lock; a refused one
 * loses its handle.
 */
#include "platform/logic/loadable_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <mutex>

namespace pos::platform {

namespace {

// The folder is empty when neither the variable nor an application object exists, as
// applicationDirPath needs that object.
QString module_folder() {
  const QString chosen = qEnvironmentVariable("POS_MODULE_DIR");
  if (!chosen.isEmpty()) return chosen;
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// Loaded modules stay reachable to the end, past static destructors: what they made may
// outlive any caller.
std::vector<QLibrary*>& kept() {
  // Allocated once and not freed, so no static destructor takes the list away at exit.
  static auto* libraries = new std::vector<QLibrary*>;
  return *libraries;
}

}  // namespace

LoadedModule load_module(const QString& name, int interface_version,
                         std::initializer_list<const char*> symbols) {
  LoadedModule out;
  const QString folder = module_folder();
  // Stopped here because QDir would take an empty path for the current directory.
  if (folder.isEmpty()) {
    out.failure = name + QStringLiteral(": no folder to look in");
    return out;
  }
  auto* library = new QLibrary(QDir(folder).filePath(name));
  library->setLoadHints(QLibrary::PreventUnloadHint);
  if (!library->load()) {
    out.failure = name + QStringLiteral(": ") + library->errorString();
    delete library;
    return out;
  }
  // Asked before any other symbol is resolved. A module without this call counts as built for
  // interface 0.
  const auto version =
      reinterpret_cast<ModuleInterfaceVersion>(library->resolve(kModuleVersionCall));
  const int built_for = version ? version() : 0;
  if (built_for != interface_version) {
    out.failure = library->fileName() + QStringLiteral(" is built for interface ") +
                  QString::number(built_for) + QStringLiteral(", not ") +
                  QString::number(interface_version);
  } else {
    for (const char* symbol : symbols) {
      void* address = reinterpret_cast<void*>(library->resolve(symbol));
      if (!address) {
        out.failure = library->fileName() + QStringLiteral(" has no ") + QLatin1String(symbol);
        // Drops the addresses already found, so a caller that indexes the list by position does
        // not meet a partial one.
        out.symbols.clear();
        break;
      }
      out.symbols.push_back(address);
    }
  }
  if (!out.loaded()) {
    delete library;  // the code stays mapped (PreventUnloadHint); only the handle goes
    return out;
  }
  static std::mutex mutex;
  std::lock_guard guard(mutex);
  kept().push_back(library);
  return out;
}

}  // namespace pos::platform
