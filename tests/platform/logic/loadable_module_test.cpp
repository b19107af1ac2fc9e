#include "platform/logic/loadable_module.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace pos::platform {
namespace {

struct ModuleCase {
  const char* label;
  bool empty_module_dir;  // POS_MODULE_DIR names an empty folder
  QString name;
  std::initializer_list<const char*> symbols;
  bool loaded;
  const char* failure_names;  // what the failure text must name
};

TEST(LoadModule, FindsTheBuiltModuleOrSaysWhyNot) {
  const ModuleCase cases[] = {
      {"built module, its calls",
       false,
       QStringLiteral("pos_image_codecs"),
       {"pos_image_decode", "pos_image_encode"},
       true,
       ""},
      {"chosen folder holds no module",
       true,
       QStringLiteral("pos_image_codecs"),
       {"pos_image_decode"},
       false,
       "pos_image_codecs"},
      {"no such module",
       false,
       QStringLiteral("pos_no_such_module"),
       {"x"},
       false,
       "pos_no_such_module"},
      {"a call the module lacks",
       false,
       QStringLiteral("pos_image_codecs"),
       {"pos_image_decode", "pos_no_such_call"},
       false,
       "pos_no_such_call"},
  };
  QTemporaryDir empty;
  for (const ModuleCase& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.empty_module_dir) qputenv("POS_MODULE_DIR", QFile::encodeName(empty.path()));
    const LoadedModule m = load_module(c.name, c.symbols);
    qunsetenv("POS_MODULE_DIR");
    EXPECT_EQ(m.loaded(), c.loaded) << m.failure.toStdString();
    if (c.loaded) {
      ASSERT_EQ(m.symbols.size(), c.symbols.size());
      for (void* symbol : m.symbols) EXPECT_NE(symbol, nullptr);
    } else {
      EXPECT_TRUE(m.symbols.empty());
      EXPECT_TRUE(m.failure.contains(QLatin1String(c.failure_names))) << m.failure.toStdString();
    }
  }
}

}  // namespace
}  // namespace pos::platform
