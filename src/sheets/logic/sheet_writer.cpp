#include "sheets/logic/sheet_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/text.h"
#include "platform/logic/loadable_module.h"
#include "sheets/logic/sheet_xlsx_abi.h"

namespace pos::sheets {

namespace {

int column_count(const SheetTable& table) {
  qsizetype n = std::max<qsizetype>(table.headings.size(), 1);
  for (const auto& row : table.rows) n = std::max<qsizetype>(n, static_cast<qsizetype>(row.size()));
  return static_cast<int>(n);
}

QString cell_text(const SheetCell& cell) {
  return cell.number ? number_text(*cell.number) : cell.text;
}

bool looks_like_formula(const QString& text) {
  if (text.isEmpty()) return false;
  const QChar c = text.front();
  return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

QByteArray csv_field(QString text) {
  if (looks_like_formula(text)) text.prepend(QLatin1Char('\''));
  if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    text = QLatin1Char('"') + text + QLatin1Char('"');
  }
  return text.toUtf8();
}

std::filesystem::path fs_path(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace

std::vector<double> content_widths(const SheetTable& table) {
  const int columns = column_count(table);
  std::vector<qsizetype> longest(columns, 0);
  for (const QString& line : table.title_lines) longest[0] = std::max(longest[0], line.size());
  for (int c = 0; c < table.headings.size(); ++c)
    longest[c] = std::max(longest[c], table.headings[c].size());
  for (const auto& row : table.rows) {
    for (int c = 0; c < static_cast<int>(row.size()); ++c)
      longest[c] = std::max(longest[c], cell_text(row[c]).size());
  }
  std::vector<double> widths;
  for (qsizetype n : longest) widths.push_back(static_cast<double>(n + 4));
  return widths;
}

void write_xlsx(const SheetTable& table, const QString& path) {
  static const platform::LoadedModule module =
      platform::load_module(QStringLiteral("pos_sheet_xlsx"), {"pos_sheet_write_xlsx"});
  if (!module.loaded()) {
    throw std::runtime_error("the workbook writer could not be loaded: " +
                             module.failure.toStdString());
  }
  const auto write = reinterpret_cast<PosSheetWriteXlsx>(module.symbols[0]);
  SheetTable sized = table;
  if (sized.widths.empty()) sized.widths = content_widths(table);
  const QByteArray native = QFile::encodeName(path);
  std::string error;
  if (!write(&sized, column_count(table), &native, &error)) throw std::runtime_error(error);
}

QByteArray csv_bytes(const SheetTable& table) {
  QByteArray out("\xEF\xBB\xBF");
  auto add_line = [&out](const QList<QByteArray>& fields) {
    out += fields.join(',');
    out += "\r\n";
  };
  for (const QString& line : table.title_lines) add_line({csv_field(line)});
  if (!table.headings.isEmpty()) {
    QList<QByteArray> fields;
    for (const QString& h : table.headings) fields.append(csv_field(h));
    add_line(fields);
  }
  for (const auto& cells : table.rows) {
    QList<QByteArray> fields;
    for (const SheetCell& c : cells)
      fields.append(c.number ? number_text(*c.number).toUtf8() : csv_field(c.text));
    add_line(fields);
  }
  return out;
}

void write_csv(const SheetTable& table, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(file.errorString().toStdString());
  const QByteArray bytes = csv_bytes(table);
  if (file.write(bytes) != bytes.size() || !file.flush())
    throw std::runtime_error(file.errorString().toStdString());
  file.close();
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error(file.errorString().toStdString());
}

void write_replacing(const QString& path, const std::function<void(const QString& temp)>& write) {
  const QFileInfo target(path);
  QTemporaryFile temp(
      target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
  if (!temp.open()) throw std::runtime_error(temp.errorString().toStdString());
  const QString temp_path = temp.fileName();
  temp.close();
  // The writer replaces the file itself; the temporary object only removes what is left.
  write(temp_path);
  std::error_code ec;
  std::filesystem::rename(fs_path(temp_path), fs_path(target.absoluteFilePath()), ec);
  if (ec) throw std::runtime_error(ec.message());
  temp.setAutoRemove(false);
}

QString safe_file_name(const QString& text) {
  QString out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    const bool keep = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                      (u >= u'0' && u <= u'9') || u == u'.' || u == u'_' || u == u'-';
    if (keep) {
      out += c;
    } else if (!out.endsWith(QLatin1Char('_'))) {
      out += QLatin1Char('_');
    }
  }
  return out.isEmpty() ? QStringLiteral("report") : out;
}

}  // namespace pos::sheets
