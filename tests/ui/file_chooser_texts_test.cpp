// What the file choosers name in words: their filters and their type column, in the interface
// language, from an entry's kind and name alone.
#include <gtest/gtest.h>

#include "support/language_guard.h"
#include "ui/save_dialog.h"

namespace pos {
namespace {

// Compares the choosers' wording functions with tables of expected English, French and Arabic
// text. Every row runs once per language, under a LanguageGuard made before the function is
// called. No dialog is opened and no file is needed, since the functions take only a kind,
// patterns, or a folder flag and a name.
TEST(FileChooserTexts, FiltersAreNamedInTheInterfaceLanguage) {
  const struct {
    FileKind kind;
    const char* en;
    const char* fr;
    const char* ar;
  } cases[] = {
      {FileKind::Pdf, "PDF files (*.pdf)", "Fichiers PDF (*.pdf)", "ملفات PDF (*.pdf)"},
      {FileKind::Png, "PNG Image (*.png)", "Image PNG (*.png)", "صورة PNG (*.png)"},
      {FileKind::Database, "SQLite DB (*.db)", "Base de données SQLite (*.db)",
       "قاعدة بيانات SQLite (*.db)"},
      {FileKind::Excel, "Excel files (*.xlsx)", "Fichiers Excel (*.xlsx)", "ملفات Excel (*.xlsx)"},
      {FileKind::Csv, "CSV files (*.csv)", "Fichiers CSV (*.csv)", "ملفات CSV (*.csv)"},
      {FileKind::All, "All files (*)", "Tous les fichiers (*)", "كل الملفات (*)"},
  };
  for (const auto& c : cases) {
    // The first pair is spelled out because the list's element type is deduced from it; the braces
    // after it could not give one.
    for (const auto& [lang, want] : {std::pair{"en", c.en}, {"fr", c.fr}, {"ar", c.ar}}) {
      test::LanguageGuard guard(lang);
      EXPECT_EQ(file_filter(c.kind), QString::fromUtf8(want)) << lang;
    }
  }
  test::LanguageGuard fr("fr");
  EXPECT_EQ(image_files_filter("*.png *.jpg"), "Fichiers image (*.png *.jpg)");
}

// The type is what follows the last dot, in capitals, known or not: "archive.tar.gz" gives GZ. A
// folder's dot is ignored, so "backups.old" stays a folder. Names with no dot, only a leading one
// or nothing after it are plain files.
TEST(FileChooserTexts, TheTypeColumnNamesFoldersAndFilesInTheInterfaceLanguage) {
  const struct {
    bool folder;
    const char* name;
    const char* en;
    const char* fr;
    const char* ar;
  } cases[] = {
      {true, "assets", "Folder", "Dossier", "مجلد"},
      {true, "backups.old", "Folder", "Dossier", "مجلد"},
      {false, "invoice.pdf", "PDF file", "Fichier PDF", "ملف PDF"},
      {false, "pos_system.db", "DB file", "Fichier DB", "ملف DB"},
      {false, "archive.tar.gz", "GZ file", "Fichier GZ", "ملف GZ"},
      {false, "data.unknownext", "UNKNOWNEXT file", "Fichier UNKNOWNEXT", "ملف UNKNOWNEXT"},
      {false, "README", "File", "Fichier", "ملف"},
      {false, ".hidden", "File", "Fichier", "ملف"},
      {false, "trailing.", "File", "Fichier", "ملف"},
  };
  for (const auto& c : cases) {
    for (const auto& [lang, want] : {std::pair{"en", c.en}, {"fr", c.fr}, {"ar", c.ar}}) {
      test::LanguageGuard guard(lang);
      EXPECT_EQ(file_type_text(c.folder, QString::fromUtf8(c.name)), QString::fromUtf8(want))
          << lang << " " << c.name;
    }
  }
}

}  // namespace
}  // namespace pos
