#include "ui/save_dialog.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStyle>
#include <utility>

#include "core/db.h"
#include "core/translator.h"
#include "ui/message_box.h"

namespace pos {

namespace {

SavePathAsker& asker_slot() {
  static SavePathAsker asker;
  return asker;
}

// For this run only: the choosers open on the user-interface thread, and a folder remembered
// across runs could name one since removed or on a drive no longer there.
QString& last_chosen_folder() {
  static QString folder;
  return folder;
}

void remember_choice(const QString& path, bool is_folder) {
  if (path.isEmpty()) return;
  const QFileInfo chosen(path);
  last_chosen_folder() = is_folder ? chosen.absoluteFilePath() : chosen.absolutePath();
}

// Icons and type names from the entry's kind and name only; the dialog's file model calls it on
// its own thread, so the icons are made beforehand on this one.
class NameOnlyIconProvider final : public QAbstractFileIconProvider {
 public:
  NameOnlyIconProvider()
      : folder_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
        file_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)) {
    setOptions(DontUseCustomDirectoryIcons);
  }

  QIcon icon(IconType type) const override { return type == File ? file_ : folder_; }
  QIcon icon(const QFileInfo& info) const override { return info.isFile() ? file_ : folder_; }
  QString type(const QFileInfo& info) const override {
    return file_type_text(!info.isFile(), info.fileName());
  }

 private:
  QIcon folder_;
  QIcon file_;
};

enum class Choice { Save, Open, Folder };

// Runs the program's own dialog (never the desktop's, which reads contents to pick icons).
QString run_file_dialog(Choice choice, QWidget* owner, const QString& title, const QString& start,
                        const QString& filter) {
  NameOnlyIconProvider icons;
  QFileDialog dialog(owner, title, start, filter);
  QFileDialog::Options options =
      QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons;
  if (choice == Choice::Folder) options |= QFileDialog::ShowDirsOnly;
  dialog.setOptions(options);
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(choice == Choice::Save ? QFileDialog::AcceptSave
                                              : QFileDialog::AcceptOpen);
  switch (choice) {
    case Choice::Save: dialog.setFileMode(QFileDialog::AnyFile); break;
    case Choice::Open: dialog.setFileMode(QFileDialog::ExistingFile); break;
    case Choice::Folder: dialog.setFileMode(QFileDialog::Directory); break;
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  const QString path = chosen.isEmpty() ? QString() : chosen.first();
  remember_choice(path, choice == Choice::Folder);
  return path;
}

}  // namespace

QString chooser_start_folder() {
  if (const QString& last = last_chosen_folder(); !last.isEmpty() && QFileInfo(last).isDir())
    return last;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QString ask_save_path(QWidget* owner, const QString& title, const QString& suggested_name,
                      const QString& filter) {
  // Only the name is taken: a folder the caller put before it would open the chooser there.
  const QString name = QFileInfo(suggested_name).fileName();
  if (const SavePathAsker& asker = asker_slot()) {
    const QString path = asker(owner, title, name);
    remember_choice(path, false);
    return path;
  }
  return run_file_dialog(Choice::Save, owner, title, QDir(chooser_start_folder()).filePath(name),
                         filter);
}

SavePathAsker set_save_path_asker(SavePathAsker asker) {
  return std::exchange(asker_slot(), std::move(asker));
}

QString ask_open_path(QWidget* owner, const QString& title, const QString& filter) {
  const QString path = run_file_dialog(Choice::Open, owner, title, chooser_start_folder(), filter);
  if (path.isEmpty() || !is_database_file(path)) return path;
  show_warning(owner, _(QStringLiteral("warning")), _(QStringLiteral("file_is_the_database")));
  return {};
}

QString ask_folder(QWidget* owner, const QString& title, const QString& start) {
  return run_file_dialog(Choice::Folder, owner, title,
                         start.isEmpty() ? chooser_start_folder() : start, QString());
}

QString image_files_filter(const QString& patterns) {
  return _(QStringLiteral("image_files_filter"), {patterns});
}

QString file_filter(FileKind kind) {
  const auto named = [](const char* key, const char* patterns) {
    return _(QString::fromLatin1(key)) + QStringLiteral(" (") + QString::fromLatin1(patterns) +
           QLatin1Char(')');
  };
  switch (kind) {
    case FileKind::Pdf:
      return named("file_filter_pdf", "*.pdf");
    case FileKind::Png:
      return named("file_filter_png", "*.png");
    case FileKind::Database:
      return named("file_filter_database", "*.db");
    case FileKind::Excel:
      return named("pt_export_files", "*.xlsx");
    case FileKind::Csv:
      return named("pt_import_csv_files", "*.csv");
    case FileKind::All:
      break;
  }
  return named("pt_import_all_files", "*");
}

QString file_type_text(bool is_folder, const QString& file_name) {
  if (is_folder) return _(QStringLiteral("file_type_folder"));
  const qsizetype dot = file_name.lastIndexOf(QLatin1Char('.'));
  // A leading dot names a hidden file, not its extension.
  if (dot <= 0 || dot == file_name.size() - 1) return _(QStringLiteral("file_type_plain"));
  return _(QStringLiteral("file_type_named"), {file_name.mid(dot + 1).toUpper()});
}

}  // namespace pos
