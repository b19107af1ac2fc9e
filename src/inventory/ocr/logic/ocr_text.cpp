#include "inventory/ocr/logic/ocr_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/text.h"

namespace pos::inventory::ocr {

namespace {

struct Word {
  QString text;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  double center() const { return top + height / 2.0; }
};

double confidence(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && !std::isnan(value) ? value : -1.0;
}

// Any Unicode decimal digit by its value; "," read as the decimal mark.
double to_float(const QString& number) {
  QString ascii = to_ascii_digits(number);
  ascii.replace(QLatin1Char(','), QLatin1Char('.'));
  return std::strtod(ascii.toLatin1().constData(), nullptr);
}

bool is_name_edge(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char(':') ||
         c == QLatin1Char('|') || c == QLatin1Char('\t');
}

QString trim_name(const QString& s) {
  qsizetype from = 0;
  qsizetype to = s.size();
  while (from < to && is_name_edge(s[from])) ++from;
  while (to > from && is_name_edge(s[to - 1])) --to;
  return s.mid(from, to - from);
}

}  // namespace

const QStringList& ocr_unit_words() {
  static const QStringList words = {
      QStringLiteral("قطعة"),   QStringLiteral("كرتون"), QStringLiteral("علبة"),
      QStringLiteral("كيس"),    QStringLiteral("كلغ"),   QStringLiteral("غرام"),
      QStringLiteral("لتر"),    QStringLiteral("صندوق"), QStringLiteral("piece"),
      QStringLiteral("carton"), QStringLiteral("boite"), QStringLiteral("boîte"),
      QStringLiteral("sac"),    QStringLiteral("kg"),    QStringLiteral("g"),
      QStringLiteral("l")};
  return words;
}

QStringList group_words_into_rows(const WordTable& data) {
  const size_t n = data.text.size();
  if (data.conf.size() < n || data.left.size() < n || data.top.size() < n ||
      data.width.size() < n || data.height.size() < n) {
    throw std::invalid_argument("OCR word table: a column is shorter than the texts");
  }
  std::vector<Word> words;
  words.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const QString text = data.text[i].trimmed();
    if (text.isEmpty() || confidence(data.conf[i]) < 0) continue;
    words.push_back(Word{text, data.left[i], data.top[i], data.width[i], data.height[i]});
  }
  if (words.empty()) return {};
  std::stable_sort(words.begin(), words.end(),
                   [](const Word& a, const Word& b) { return a.top < b.top; });

  std::vector<std::vector<Word>> rows;
  std::vector<Word> row;
  double center_sum = 0;
  for (const Word& w : words) {
    const double tolerance = std::max(w.height * 0.6, 5.0);
    if (!row.empty() &&
        std::abs(w.center() - center_sum / static_cast<double>(row.size())) > tolerance) {
      rows.push_back(std::move(row));
      row.clear();
      center_sum = 0;
    }
    row.push_back(w);
    center_sum += w.center();
  }
  if (!row.empty()) rows.push_back(std::move(row));

  QStringList lines;
  lines.reserve(static_cast<qsizetype>(rows.size()));
  for (auto& r : rows) {
    std::stable_sort(r.begin(), r.end(),
                     [](const Word& a, const Word& b) { return a.left < b.left; });
    QStringList texts;
    for (const Word& w : r) texts << w.text;
    lines << texts.join(QLatin1Char(' '));
  }
  return lines;
}

std::optional<OcrItem> parse_ocr_line(const QString& line, const QString& unit_default) {
  static const QRegularExpression number(QStringLiteral("\\d+[.,]?\\d*"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  std::vector<double> numbers;
  qsizetype first_start = -1;
  for (auto it = number.globalMatch(line); it.hasNext();) {
    const auto m = it.next();
    if (first_start < 0) first_start = m.capturedStart();
    numbers.push_back(to_float(m.captured()));
  }
  if (numbers.size() < 2) return std::nullopt;

  OcrItem item;
  item.total = numbers[numbers.size() - 1];
  item.unit_price = numbers[numbers.size() - 2];
  item.quantity = numbers.size() >= 3 ? numbers[numbers.size() - 3] : 1.0;
  item.name = trim_name(line.left(first_start));
  if (item.name.isEmpty()) return std::nullopt;

  item.unit = unit_default;
  const QString lower = item.name.toLower();
  for (const QString& word : ocr_unit_words()) {
    const QString w = word.toLower();
    if (lower.endsWith(w)) {
      item.unit = word;
      item.name = item.name.left(item.name.size() - word.size()).trimmed();
      break;
    }
  }
  if (item.quantity <= 0) return std::nullopt;
  return item;
}

QList<OcrItem> parse_ocr_text(const QString& raw_text, const QString& unit_default) {
  static const QRegularExpression breaks(QStringLiteral(
      "\\r\\n|[\\n\\r\\x{0B}\\x{0C}\\x{1C}\\x{1D}\\x{1E}\\x{85}\\x{2028}\\x{2029}]"));
  QList<OcrItem> items;
  for (const QString& line : raw_text.split(breaks)) {
    if (auto item = parse_ocr_line(line, unit_default)) items << *item;
  }
  return items;
}

}  // namespace pos::inventory::ocr
