/*
 * Turns stored Arabic log words and sentences into the current interface language.
 * translate_log_details tries the fixed sentence patterns in order, converts each captured group
 * as the table says and fills the text of the matching key; only when no pattern matches does it
 * try the store-data sentence, whose bracketed list is taken apart label by label. Action and
 * entity words go through a plain table lookup instead. Unknown words come back as given, and a
 * details text comes back as stored when its key has no text or a standard exception is caught.
 */
#include "core/log_translation.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <exception>
#include <vector>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/product_names.h"
#include "core/translator.h"

namespace pos {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A stored word and the key that shows it.
struct WordEntry {
  const char* ar;
  const char* key;
};

constexpr std::array<WordEntry, 15> kActionWords = {{
    {"تعديل", "logw_edit"},
    {"إضافة", "logw_add"},
    {"حذف", "logw_delete"},
    {"بيع", "logw_sale"},
    {"شراء", "logw_purchase"},
    {"دفع", "logw_payment"},
    // Written when the cloud service refuses a payment for good.
    {"رفض", "logw_refusal"},
    {"تحديث", "logw_update"},
    {"تسجيل", "logw_registration"},
    {"إعادة ضبط", "logw_reset"},
    {"تصنيع", "logw_manufacture"},
    // Written by the salaried-staff pages.
    {"إضافة استحقاق", "logw_add_due"},
    {"تسجيل دفعة", "logw_record_payment"},
    // Written by the cash register.
    {"فتح وردية", "logw_open_shift"},
    {"إغلاق وردية", "logw_close_shift"},
}};
constexpr std::array<WordEntry, 14> kEntityWords = {{
    {"عميل", "logw_customer"},
    {"منتج", "logw_product"},
    {"مورد", "logw_supplier"},
    {"فاتورة", "logw_invoice"},
    {"فاتورة بيع", "logw_sales_invoice"},
    {"مصروف", "logw_expense"},
    {"فئة", "logw_category"},
    {"المحل", "logw_store"},
    {"النظام", "logw_the_system"},
    {"نظام", "logw_system"},
    {"وصفة", "logw_recipe"},
    {"موظف", "logw_employee"},
    {"الصندوق", "logw_cash_register"},
    // Written when the shop's data is cleared.
    {"المتجر", "logw_shop"},
}};

// Compares the whole value, so "تسجيل دفعة" is not taken for the shorter "تسجيل". Order in the
// table would matter only if a word were listed twice.
template <size_t N>
QString translate_word(const std::array<WordEntry, N>& table, const QString& value) {
  for (const WordEntry& e : table)
    if (value == u(e.ar)) return _(QString::fromLatin1(e.key));
  return value;
}

// How a captured group reaches the sentence.
enum class G { plain, currency, status, product, action, customer };

// One stored wording. groups[0] says how capture 1 is converted, groups[1] capture 2, and so on;
// the converted captures become the arguments of the key in that same order. A pattern may have
// three captures at most, because the array is indexed by capture number without a check. Slots
// left out of an entry are G::plain, the zero value of the enum.
struct Sentence {
  const char* pattern;
  const char* key;
  std::array<G, 3> groups;
};

// Stored sentences, tried in order; the first that matches the whole text decides.
const std::array<Sentence, 40> kSentences = {{
    {R"re(^تعديل بيانات العميل: (.+)$)re", "logd_edit_customer", {G::customer}},
    {R"re(^حذف العميل: (.+)$)re", "logd_delete_customer", {G::customer}},
    {R"re(^تسجيل دفعة بقيمة (.+) للعميل (.+)$)re",
     "logd_customer_payment",
     {G::currency, G::customer}},
    {R"re(^رفض الخادم دفعة بقيمة (.+) للعميل (.+)$)re",
     "logd_customer_payment_refused",
     {G::currency, G::customer}},
    {R"re(^إضافة عميل جديد: (.+)$)re", "logd_add_customer", {G::customer}},
    {R"re(^تم تحديث إعدادات الاتصال بالسيرفر \(ID: (.+)\)$)re",
     "logd_store_conn_updated",
     {G::plain}},
    // A store not registered yet has no id; older rows wrote an empty one.
    {R"re(^تم تحديث إعدادات الاتصال بالسيرفر(?: \(ID: \))?$)re",
     "logd_store_conn_updated_no_id",
     {}},
    {R"re(^تم تغيير حالة المتجر إلى: (.+)$)re", "logd_store_status_changed", {G::status}},
    {R"re(^تم مسح بيانات المحل من السيرفر \(ID: (.*)\)$)re", "logd_server_reset", {G::plain}},
    {R"re(^إضافة مصروف جديد: (.+) \(القيمة: (.+)\)$)re",
     "logd_add_expense",
     {G::plain, G::currency}},
    {R"re(^حذف مصروف: (.+) \(القيمة: (.+)\)$)re", "logd_delete_expense", {G::plain, G::currency}},
    {R"re(^عملية شراء من المورد: (.+) \(إجمالي: (.+)\)$)re",
     "logd_purchase_from_supplier",
     {G::plain, G::currency}},
    {R"re(^تم إضافة فئة جديدة: (.+)$)re", "logd_add_category", {G::plain}},
    {R"re(^تم تعديل بيانات الفئة: (.+)$)re", "logd_edit_category", {G::plain}},
    {R"re(^تم حذف الفئة: (.+)$)re", "logd_delete_category", {G::plain}},
    {R"re(^إضافة منتج جديد: (.+) \(باركود: (.+)\)$)re",
     "logd_add_product_barcode",
     {G::product, G::plain}},
    {R"re(^(تعديل|إضافة) المنتج: (.+) \(باركود: (.+)\)$)re",
     "logd_edit_or_add_product",
     {G::action, G::product, G::plain}},
    {R"re(^حذف المنتج: (.+) \(باركود: (.+)\)$)re", "logd_delete_product", {G::product, G::plain}},
    {R"re(^تعديل فاتورة بيع #(.+) للعميل: (.+)$)re",
     "logd_edit_sales_invoice",
     {G::plain, G::customer}},
    {R"re(^حذف فاتورة بيع #(.+) للعميل: (.+)$)re",
     "logd_delete_sales_invoice",
     {G::plain, G::customer}},
    {R"re(^عملية بيع للعميل: (.+) \(إجمالي: (.+)\)$)re",
     "logd_sale_to_customer",
     {G::customer, G::currency}},
    {R"re(^سداد دين للمورد: (.+) \(المبلغ: (.+)\)$)re",
     "logd_supplier_payment",
     {G::plain, G::currency}},
    {R"re(^تعديل بيانات المورد: (.+) -> (.+)$)re", "logd_edit_supplier", {G::plain, G::plain}},
    {R"re(^إضافة مورد جديد: (.+)$)re", "logd_add_supplier", {G::plain}},
    {R"re(^فتح وردية بنقد افتتاحي (.+)$)re", "logd_open_shift", {G::currency}},
    {R"re(^إغلاق وردية - المتوقع (.+)، المعدود (.+)، الفرق (.+)$)re",
     "logd_close_shift",
     {G::currency, G::currency, G::currency}},
    {R"re(^فاتورة بيع من طلبية إلكترونية #(.+) للعميل: (.+) \(إجمالي: (.+)\)$)re",
     "logd_web_order_sale",
     {G::plain, G::customer, G::currency}},
    {R"re(^إعادة حساب دين العميل: (.+) \((.+) → (.+)\)$)re",
     "logd_recount_customer_debt",
     {G::customer, G::plain, G::plain}},
    {R"re(^إضافة موظف جديد: (.+)$)re", "logd_add_employee", {G::plain}},
    {R"re(^إضافة استحقاق بقيمة (.+) للموظف (.+)$)re", "logd_employee_due", {G::currency, G::plain}},
    {R"re(^تسجيل دفعة بقيمة (.+) للموظف (.+)$)re",
     "logd_employee_payment",
     {G::currency, G::plain}},
    {R"re(^حذف فاتورة شراء من المورد: (.+)$)re", "logd_delete_purchase", {G::plain}},
    {R"re(^تعديل فاتورة شراء من المورد: (.+) \(الإجمالي الجديد: (.+)\)$)re",
     "logd_edit_purchase",
     {G::plain, G::currency}},
    {R"re(^تعديل مبلغ عملية للمورد: (.+) \((.+) ← (.+)\)$)re",
     "logd_edit_supplier_amount",
     {G::plain, G::currency, G::currency}},
    {R"re(^حذف (\d+) من المصروفات المكررة \(خطأ إزاحة التاريخ\): (.+)$)re",
     "logd_duplicate_expenses_removed",
     {G::plain, G::plain}},
    {R"re(^تصنيع ([^ ]+) من (.+) \(تكلفة الوحدة: (.+)\)$)re",
     "logd_production",
     {G::plain, G::product, G::currency}},
    {R"re(^إضافة مادة أولية: (.+) \(باركود: (.+)\)$)re",
     "logd_add_raw_material",
     {G::product, G::plain}},
    {R"re(^تعديل مادة أولية: (.+) \(باركود: (.+)\)$)re",
     "logd_edit_raw_material",
     {G::product, G::plain}},
    {R"re(^حذف مادة أولية: (.+) \(باركود: (.+)\)$)re",
     "logd_delete_raw_material",
     {G::product, G::plain}},
    {R"re(^تم تفريغ محتوى المتجر محلياً$)re", "logd_store_cleared", {}},
}};

// The second group is a comma-separated list of labelled values, which one conversion per group
// could not handle, so translate_store_data deals with this sentence. The greedy group runs to the
// last bracket, so brackets inside a value stay part of it.
const char* const kStoreDataPattern = R"re(^تم (تحديث|تسجيل) بيانات المحل بنجاح\. \((.*)\)$)re";

struct Compiled {
  // Runs parallel to kSentences: the pattern at index i belongs to the key and groups at index i
  // there.
  std::vector<QRegularExpression> sentences;
  QRegularExpression store_data;
};

// One compiled set per thread: the log viewer and background workers never share a matcher.
const Compiled& compiled() {
  // Built on a thread's first call and reused after that, so later rows pay for matching only. A
  // change to the tables needs no other step here, as the loop follows kSentences.
  thread_local const Compiled c = [] {
    Compiled out;
    out.sentences.reserve(kSentences.size());
    for (const Sentence& s : kSentences) out.sentences.emplace_back(u(s.pattern));
    out.store_data = QRegularExpression(u(kStoreDataPattern));
    return out;
  }();
  return c;
}

// A new kind of group needs its own case here; without one the capture falls through to the last
// line and is shown as stored, as G::plain is.
QString convert_group(G how, const QString& group) {
  switch (how) {
    case G::currency:
      return _tr_currency_in_text(group);
    case G::status:
      return _tr_store_status_word(group);
    case G::product:
      return _tr_product_name_word(group);
    case G::action:
      return translate_log_action_type(group);
    case G::customer:
      // Marked when she is to be renamed, as every screen names her.
      return shown_customer_name(group);
    case G::plain:
      break;
  }
  return group;
}

// Reads the Arabic entry whatever language is current, because the result is compared with stored
// Arabic text, not shown. The fallback serves only when the table has no such entry.
QString arabic_text(const char* key, const char* fallback) {
  return translator().text(QStringLiteral("ar"), QString::fromLatin1(key)).value_or(u(fallback));
}

int leading_space(const QString& s) {
  int i = 0;
  while (i < s.size() && s[i].isSpace()) ++i;
  return i;
}

// Gives nullopt both for a text that is not the store-data sentence and for a missing translation;
// the caller then keeps the stored text. With the name, activity and phone in the brackets, each
// piece has its Arabic label swapped for the current one, and the pieces are joined again with a
// comma and a space.
std::optional<QString> translate_store_data(const QString& text) {
  const QRegularExpressionMatch m = compiled().store_data.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QString action_word = translate_log_action_type(m.captured(1));
  const QString inner = m.captured(2);
  QStringList parts;
  if (!inner.isEmpty())
    for (const QString& piece : inner.split(QLatin1Char(','))) parts << piece.trimmed();

  // The labels come from the same table the interface uses, so a changed Arabic label no longer
  // matches rows that were stored with the old one. A piece whose label is not recognised is kept
  // as it is.
  const QString name_label_ar = arabic_text("name_label", "الاسم");
  const QString activity_label_ar = arabic_text("activity_label", "النشاط");
  // Compared as it stands: the fallback already ends in a colon, while the name and activity
  // labels have theirs added in the loop.
  const QString phone_label_ar = arabic_text("phone_label", "رقم الهاتف:");
  for (QString& part : parts) {
    const QString name_prefix = name_label_ar + QLatin1Char(':');
    const QString activity_prefix = activity_label_ar + QLatin1Char(':');
    if (part.startsWith(name_prefix)) {
      const QString raw = part.mid(name_prefix.size());
      // The spaces after the label are set aside because translate_log_store_name compares the
      // name exactly. For " X" the lead is 1: the space is copied over and "X" alone is looked up.
      const int lead = leading_space(raw);
      part = colon_closed(_(QStringLiteral("name_label"))) + raw.left(lead) +
             translate_log_store_name(raw.mid(lead));
    } else if (part.startsWith(activity_prefix)) {
      // Only the label changes; the activity itself is shown as stored.
      part = colon_closed(_(QStringLiteral("activity_label"))) + part.mid(activity_prefix.size());
    } else if (part.startsWith(phone_label_ar)) {
      part = _(QStringLiteral("phone_label")) + part.mid(phone_label_ar.size());
    }
  }
  return translator().try_get(QStringLiteral("log_store_data_updated_success"),
                              {action_word, parts.join(QStringLiteral(", "))});
}

}  // namespace

QString translate_log_action_type(const QString& value) {
  return translate_word(kActionWords, value);
}

QString translate_log_entity_type(const QString& value) {
  return translate_word(kEntityWords, value);
}

// Works backwards from the Arabic table: the stored word is compared with the Arabic text of each
// status key, and the key that matches gives the word in the current language.
QString _tr_store_status_word(const QString& word) {
  for (const char* key : {"store_open", "store_closed"}) {
    const auto ar = translator().text(QStringLiteral("ar"), QString::fromLatin1(key));
    if (ar && *ar == word) return _(QString::fromLatin1(key));
  }
  return word;
}

// Arabic returns before any lookup, since the stored name is what would be shown. A failed lookup
// costs only the translation: the stored name is returned in its place.
QString _tr_product_name_word(const QString& name) {
  if (name.isEmpty() || translator().current_language() == QLatin1String("ar")) return name;
  try {
    const ProductNameTranslations pair = get_product_name_translations(name);
    return get_localized_product_name(name, pair.name_en, pair.name_fr);
  } catch (const std::exception&) {
    return name;
  }
}

// Translates only the name that the settings hold now, compared exactly. A row written under an
// earlier store name therefore keeps that name.
QString translate_log_store_name(const QString& name) {
  const QString lang = translator().current_language();
  if (name.isEmpty() || lang == QLatin1String("ar")) return name;
  try {
    QString name_ar = get_setting(QStringLiteral("cloud_store_name_ar"));
    // The general store name stands in when no Arabic one is set. If both are empty there is
    // nothing to compare with, and the name is returned as given.
    if (name_ar.isEmpty()) name_ar = get_setting(QStringLiteral("cloud_store_name"));
    if (name_ar.isEmpty() || name_ar != name) return name;
    // Any language but "en" reads the French setting here, Arabic having returned above. An empty
    // translation falls back to the stored name.
    const QString translated =
        get_setting(lang == QLatin1String("en") ? QStringLiteral("cloud_store_name_en")
                                                : QStringLiteral("cloud_store_name_fr"));
    return translated.isEmpty() ? name : translated;
  } catch (const std::exception&) {
    return name;
  }
}

// Finds the currency by its symbol in any of the listed languages, takes the symbol out and puts
// the current language's symbol for the same key on the side that language uses. A text with no
// known symbol comes back unchanged, so a bare number gains no currency.
QString _tr_currency_in_text(const QString& text) {
  if (text.isEmpty()) return text;
  QString matched;
  const char* currency_key = nullptr;
  for (const CurrencyLanguage& lang : CURRENCY_SYMBOLS) {
    for (const CurrencySymbol& cs : lang.symbols) {
      const QString symbol = u(cs.symbol);
      if (symbol.isEmpty() || !text.contains(symbol)) continue;
      // The longest symbol wins, so a short one that is merely part of a longer one cannot claim
      // the text. Between symbols of equal length the first found stays.
      if (!currency_key || symbol.size() > matched.size()) {
        matched = symbol;
        currency_key = cs.key;
      }
    }
  }
  if (!currency_key) return text;
  // Works on a copy, because remove() edits in place and takes out each occurrence of the symbol.
  // From "4,225.00 DZD" with "DZD" matched, "4,225.00 " is left and then trimmed to "4,225.00".
  const QString numeric_part = QString(text).remove(matched).trimmed();
  const QString lang = translator().current_language();
  // Starts as the symbol found, so a language without an entry for this key still shows the amount
  // with its stored symbol.
  QString new_symbol = matched;
  for (const CurrencyLanguage& entry : CURRENCY_SYMBOLS) {
    if (lang != QLatin1String(entry.lang)) continue;
    for (const CurrencySymbol& cs : entry.symbols)
      if (qstrcmp(cs.key, currency_key) == 0) new_symbol = u(cs.symbol);
  }
  return lang == QLatin1String("ar") ? new_symbol + QLatin1Char(' ') + numeric_part
                                     : numeric_part + QLatin1Char(' ') + new_symbol;
}

QString translate_log_details(const QString& text) {
  if (text.isEmpty()) return text;
  try {
    const Compiled& c = compiled();
    // Order matters where wordings overlap. The first connection pattern needs at least one
    // character after "ID: ", so a text ending in "(ID: )" fails there and is taken by the next
    // pattern, which has no captures.
    for (size_t i = 0; i < kSentences.size(); ++i) {
      const QRegularExpressionMatch m = c.sentences[i].match(text);
      if (!m.hasMatch()) continue;
      const Sentence& s = kSentences[i];
      QVariantList args;
      // Captures count from 1 and groups from 0. For the add-expense sentence, capture 1 is the
      // name and uses groups[0], plain; capture 2 is the amount and uses groups[1], currency. A
      // pattern without captures gives 0 here and passes no arguments.
      for (int g = 1; g <= m.lastCapturedIndex(); ++g)
        args << convert_group(s.groups[static_cast<size_t>(g - 1)], m.captured(g));
      // The first match is final: if its key has no text, the stored sentence is returned and
      // later patterns are not tried.
      return translator().try_get(QString::fromLatin1(s.key), args).value_or(text);
    }
    return translate_store_data(text).value_or(text);
  } catch (const std::exception&) {
    return text;
  }
}

}  // namespace pos
