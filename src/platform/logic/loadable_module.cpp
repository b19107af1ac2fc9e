#include "platform/logic/loadable_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>
#include <mutex>

namespace pos::platform {

namespace {

QStringList module_folders() {
  const QString chosen = qEnvironmentVariable("POS_MODULE_DIR");
  if (!chosen.isEmpty()) return {chosen};
  QStringList out;
  if (QCoreApplication::instance()) out << QCoreApplication::applicationDirPath();
#ifdef POS_BUILD_MODULE_DIR
  out << QStringLiteral(POS_BUILD_MODULE_DIR);
#endif
  return out;
}

// Loaded modules stay reachable to the end, past static destructors: what they made may
// outlive any caller.
std::vector<QLibrary*>& kept() {
  static auto* libraries = new std::vector<QLibrary*>;
  return *libraries;
}

}  // namespace

LoadedModule load_module(const QString& name, std::initializer_list<const char*> symbols) {
  LoadedModule out;
  QStringList errors;
  for (const QString& folder : module_folders()) {
    auto* library = new QLibrary(QDir(folder).filePath(name));
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load()) {
      errors << library->errorString();
      delete library;
      continue;
    }
    std::vector<void*> found;
    for (const char* symbol : symbols) {
      void* address = reinterpret_cast<void*>(library->resolve(symbol));
      if (!address) {
        errors << library->fileName() + QStringLiteral(" has no ") + QLatin1String(symbol);
        break;
      }
      found.push_back(address);
    }
    if (found.size() == symbols.size()) {
      static std::mutex mutex;
      std::lock_guard guard(mutex);
      kept().push_back(library);
      out.symbols = std::move(found);
      return out;
    }
    delete library;
  }
  if (errors.isEmpty()) errors << QStringLiteral("no folder to look in");
  out.failure = name + QStringLiteral(": ") + errors.join(QStringLiteral("; "));
  return out;
}

}  // namespace pos::platform
