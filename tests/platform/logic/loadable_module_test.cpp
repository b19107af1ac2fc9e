#include "platform/logic/loadable_module.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "inventory/ocr/logic/ocr_engine_abi.h"

namespace pos::platform {
namespace {

// The modules of tests/ocr_modules: "other_version" answers the handshake with the next
// interface version, "no_version" has no handshake.
const QString kStale = QStringLiteral(POS_TEST_STALE_MODULES_DIR);
// This is the version that the "other_version" module reports, so asking for kNext matches it and
// asking for kNext - 1 does not.
constexpr int kNext = inventory::ocr::kOcrInterfaceVersion + 1;

struct ModuleCase {
  const char* label;
  QString folder;  // POS_MODULE_DIR
  int version;     // the interface asked for
  std::initializer_list<const char*> symbols;
  bool loaded;
  const char* failure_names;  // what the failure text must name
};

TEST(LoadModule, LoadsOnlyAModuleOfTheAskedInterfaceWithEveryCall) {
  QTemporaryDir empty;
  const ModuleCase cases[] = {
      {"its interface, its calls",
       kStale + "/other_version",
       kNext,
       {"pos_ocr_open", "pos_ocr_read"},
       true,
       ""},
      {"built for another interface",
       kStale + "/other_version",
       kNext - 1,
       {"pos_ocr_open"},
       false,
       "interface"},
      {"no handshake", kStale + "/no_version", kNext, {"pos_ocr_open"}, false, "interface"},
      {"a call the module lacks",
       kStale + "/other_version",
       kNext,
       {"pos_ocr_open", "pos_no_such_call"},
       false,
       "pos_no_such_call"},
      {"the folder holds no module",
       empty.path(),
       kNext,
       {"pos_ocr_open"},
       false,
       "pos_ocr_engine"},
  };
  const QByteArray kept = qgetenv("POS_MODULE_DIR");
  for (const ModuleCase& c : cases) {
    SCOPED_TRACE(c.label);
    qputenv("POS_MODULE_DIR", QFile::encodeName(c.folder));
    const LoadedModule m = load_module(QStringLiteral("pos_ocr_engine"), c.version, c.symbols);
    EXPECT_EQ(m.loaded(), c.loaded) << m.failure.toStdString();
    if (c.loaded) {
      ASSERT_EQ(m.symbols.size(), c.symbols.size());
      // The symbols are only compared with null. Calling one would end the process, because the
      // module's functions abort.
      for (void* symbol : m.symbols) EXPECT_NE(symbol, nullptr);
    } else {
      // A failed load hands out no symbols at all, even when pos_ocr_open was there and only the
      // second name was missing.
      EXPECT_TRUE(m.symbols.empty());
      EXPECT_TRUE(m.failure.contains(QLatin1String(c.failure_names))) << m.failure.toStdString();
    }
  }
  qputenv("POS_MODULE_DIR", kept);
}

}  // namespace
}  // namespace pos::platform
