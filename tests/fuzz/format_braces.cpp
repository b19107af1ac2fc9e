// Brace placeholders: any pattern with any arguments gives a text or a refusal, never a crash.
// Input: the pattern, then one argument per further line.
#include "core/text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using pos::fuzz::check;
  const QString text = pos::fuzz::text_of(data, size);
  const qsizetype newline = text.indexOf(QLatin1Char('\n'));
  const QString pattern = newline < 0 ? text : text.left(newline);
  QVariantList args;
  if (newline >= 0) {
    for (const QString& a : text.mid(newline + 1).split(QLatin1Char('\n'))) args.append(a);
  }
  args.append(42);
  args.append(2.5);
  const QVariantMap named{{QStringLiteral("name"), QStringLiteral("x")},
                          {QStringLiteral("0"), QStringLiteral("zero")}};
  const std::optional<QString> out = pos::format_braces(pattern, args, named);
  if (!pattern.contains(QLatin1Char('{')) && !pattern.contains(QLatin1Char('}'))) {
    check(out && *out == pattern, "a pattern without braces comes back unchanged");
  }
  pos::format_braces(pattern, {});
  return 0;
}
