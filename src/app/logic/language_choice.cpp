#include "app/logic/language_choice.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <optional>

#include "core/db.h"
#include "core/translator.h"

namespace pos::app {

namespace {

std::optional<QString> stored_language() {
  const QString value = get_setting(QStringLiteral("language"));
  if (value.isEmpty()) return std::nullopt;
  return value;
}

std::optional<QString> installer_language() {
  try {
    QFile file(QDir(get_app_base_dir()).filePath(QStringLiteral("install_lang.txt")));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A byte-order mark is kept as a character, so such a file names no code.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text.trimmed();
  } catch (...) {
    return std::nullopt;
  }
}

void store_language(const QString& code) {
  try {
    set_setting(QStringLiteral("language"), code);
  } catch (...) {
    // The language still applies to this run; the file is read again next time.
  }
}

}  // namespace

LanguageChoice choose_interface_language() {
  if (const auto stored = stored_language(); stored && translator().set_language(*stored)) {
    return {*stored, LanguageSource::Stored};
  }
  if (const auto code = installer_language(); code && translator().set_language(*code)) {
    store_language(*code);
    return {*code, LanguageSource::InstallerFile};
  }
  return {translator().current_language(), LanguageSource::Default};
}

}  // namespace pos::app
