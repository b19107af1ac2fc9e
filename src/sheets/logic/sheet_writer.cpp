/*
 * Writes one SheetTable either as a workbook through libxlsxwriter or as CSV bytes, in the same
 * order both ways: title lines, headings, rows. In both forms a cell's number wins over its text,
 * and rows may differ in length. Library and file errors leave as std::runtime_error. write_xlsx
 * and write_csv write straight to the path they get; write_replacing can wrap such a writer so
 * that an existing file is replaced only after the new one has been written.
 */
#include "sheets/logic/sheet_writer.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/text.h"

namespace pos::sheets {

namespace {

struct Workbook {
  lxw_workbook* wb;
  explicit Workbook(const QString& path) : wb(workbook_new(QFile::encodeName(path).constData())) {}
  ~Workbook() {
    // Closing writes the file; a book that was closed on success has already been freed.
    if (wb) workbook_close(wb);
  }
  // Clears wb before throwing: workbook_close frees the book even when it reports an error, so the
  // destructor must not close it a second time. The destructor drops the error code, which is why
  // write_xlsx ends with this call.
  void close() {
    const lxw_error err = workbook_close(wb);
    wb = nullptr;
    if (err != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(err));
  }
};

void check(lxw_error err) {
  if (err != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(err));
}

// At least 1, so a table with nothing but title lines still has a column to hold them and
// content_widths can index column 0.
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

// The apostrophe goes in first so that it ends up inside the quotes, and inner quotes are doubled
// before the outer pair is added, or that pair would be doubled too. The text =A1,"x" becomes
// '=A1,"x" and then "'=A1,""x""".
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

// A column with the heading "Name" and the longest cell "Oranges" gets 7 + 4 = 11. Every index
// stays in range because column_count covers the headings and the longest row.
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
  Workbook book(path);
  if (!book.wb) throw std::runtime_error("the workbook cannot be created");
  const QByteArray sheet_name = table.sheet_name.left(31).toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(book.wb, sheet_name.constData());
  if (!ws) throw std::runtime_error("the sheet name is not accepted");
  if (table.right_to_left) worksheet_right_to_left(ws);

  lxw_format* title = workbook_add_format(book.wb);
  format_set_bold(title);
  format_set_font_size(title, 13);
  format_set_align(title, LXW_ALIGN_CENTER);
  lxw_format* heading = workbook_add_format(book.wb);
  format_set_bold(heading);
  format_set_align(heading, LXW_ALIGN_CENTER);
  if (table.heading_style == HeadingStyle::accent) {
    format_set_font_color(heading, 0xFFFFFF);
    format_set_pattern(heading, LXW_PATTERN_SOLID);
    format_set_fg_color(heading, 0x720EEC);
    format_set_bg_color(heading, 0x720EEC);
  }
  lxw_format* cell = nullptr;
  if (table.centre_cells) {
    cell = workbook_add_format(book.wb);
    format_set_align(cell, LXW_ALIGN_CENTER);
  }

  const int columns = column_count(table);
  lxw_row_t row = 0;
  for (const QString& line : table.title_lines) {
    const QByteArray text = line.toUtf8();
    // libxlsxwriter refuses to merge a single cell, so a one-column table gets its title as a
    // plain cell.
    if (columns > 1) {
      check(worksheet_merge_range(ws, row, 0, row, columns - 1, text.constData(), title));
    } else {
      check(worksheet_write_string(ws, row, 0, text.constData(), title));
    }
    ++row;
  }
  if (!table.headings.isEmpty()) {
    for (int c = 0; c < table.headings.size(); ++c)
      check(worksheet_write_string(ws, row, c, table.headings[c].toUtf8().constData(), heading));
    ++row;
  }
  // Row heights and pictures are indexed from the first data row. With two title lines and
  // headings this is 3, so a picture with row 0 lands on the zero-based sheet row 3.
  const lxw_row_t first_row = row;
  for (const auto& cells : table.rows) {
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      if (cells[c].number) {
        check(worksheet_write_number(ws, row, c, *cells[c].number, cell));
      } else {
        check(worksheet_write_string(ws, row, c, cells[c].text.toUtf8().constData(), cell));
      }
    }
    ++row;
  }
  for (const auto& [index, height] : table.row_heights)
    check(worksheet_set_row(ws, first_row + static_cast<lxw_row_t>(index), height, nullptr));
  for (const SheetPicture& picture : table.pictures) {
    lxw_image_options options{};
    options.x_scale = picture.x_scale;
    options.y_scale = picture.y_scale;
    check(worksheet_insert_image_buffer_opt(
        ws, first_row + static_cast<lxw_row_t>(picture.row), static_cast<lxw_col_t>(picture.column),
        reinterpret_cast<const unsigned char*>(picture.image.constData()),
        static_cast<size_t>(picture.image.size()), &options));
  }
  // Given widths are used as they are; columns past the end of that list keep the default width.
  const std::vector<double> widths = table.widths.empty() ? content_widths(table) : table.widths;
  for (int c = 0; c < static_cast<int>(widths.size()); ++c)
    check(worksheet_set_column(ws, c, c, widths[c], nullptr));
  book.close();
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
    // Numbers bypass csv_field, so the number -5 gets no apostrophe while the text "-5" does.
    // Short rows are not padded with empty fields.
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
  // Closing can fail as well, so the error is checked once more before the file counts as written.
  if (file.error() != QFileDevice::NoError)
    throw std::runtime_error(file.errorString().toStdString());
}

void write_replacing(const QString& path, const std::function<void(const QString& temp)>& write) {
  const QFileInfo target(path);
  // Created in the target's own folder so that the rename stays within one file system.
  QTemporaryFile temp(
      target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
  if (!temp.open()) throw std::runtime_error(temp.errorString().toStdString());
  const QString temp_path = temp.fileName();
  temp.close();
  // The writer replaces the file itself; the temporary object only removes what is left.
  write(temp_path);
  std::error_code ec;
  // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do.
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
