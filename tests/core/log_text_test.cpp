#include "core/log_text.h"

#include <gtest/gtest.h>

#include "core/translator.h"
#include "qstring_printer.h"

namespace pos {
namespace {

// Arabic again after each test, as every other test expects.
struct Language {
  explicit Language(const char* code) { translator().set_language(code); }
  ~Language() { translator().set_language("ar"); }
};

// A line and what it reads in English and in French.
struct Rendered {
  const char* what;
  LogText line;
  const char* english;
  const char* french;
};

template <size_t N>
void expect_renders(const Rendered (&cases)[N]) {
  for (const Rendered& c : cases) {
    translator().set_language("en");
    EXPECT_EQ(c.line.render(), QString::fromUtf8(c.english)) << c.what;
    translator().set_language("fr");
    EXPECT_EQ(c.line.render(), QString::fromUtf8(c.french)) << c.what;
  }
}

// A line made in one language reads in the language of each rendering, its translated
// arguments too; a plain line and plain values stay as written.
TEST(LogText, RendersInTheLanguageOfTheMomentItsTranslatedArgumentsToo) {
  Language arabic("ar");
  const Rendered cases[] = {
      {"a key alone", log_text("log_sync_starting"), "🔄 Starting synchronization process...",
       "🔄 Démarrage du processus de synchronisation..."},
      {"values", log_text("log_sync_success", {3, 1, 0, 2}),
       "✅ Sync successful (3 products, 1 customers, 0 suppliers, 2 deletions)",
       "✅ Synchronisation réussie (3 produits, 1 clients, 0 fournisseurs, 2 suppressions)"},
      {"a translated argument", log_text("log_auto_sync_status", {log_text("enabled")}),
       "⚙️ Auto Sync: Enabled", "⚙️ Synchro automatique : Activé"},
      {"a plain argument", log_text("log_sync_error", {LogText::plain("HTTP 502")}),
       "❌ Sync error: HTTP 502", "❌ Erreur de synchronisation : HTTP 502"},
      {"a plain line", LogText::plain("as written"), "as written", "as written"},
  };
  expect_renders(cases);
}

// A count takes the singular where the language of the rendering does (1 in English, 0 and 1 in
// French; Arabic keeps its forms), whole lines and counts inside a line alike: "1 produits" and
// "1 entrées du journal" were shown.
TEST(LogText, ACountTakesTheSingularWhereTheLanguageOfTheRenderingDoes) {
  Language arabic("ar");
  const auto sync = [](int products, int customers, int suppliers, int deletions) {
    return log_text(
        "log_sync_success_counted",
        {log_count("count_products", products), log_count("count_customers", customers),
         log_count("count_suppliers", suppliers), log_count("count_deletions", deletions)});
  };
  const Rendered cases[] = {
      {"counts in a line", sync(1, 2, 0, 1),
       "✅ Sync successful (1 product, 2 customers, 0 suppliers, 1 deletion)",
       "✅ Synchronisation réussie (1 produit, 2 clients, 0 fournisseur, 1 suppression)"},
      {"one entry", log_count("log_activity_synced", 1), "✅ 1 log entry synced",
       "✅ 1 entrée du journal synchronisée"},
      {"three entries", log_count("log_activity_synced", 3), "✅ 3 log entries synced",
       "✅ 3 entrées du journal synchronisées"},
      {"one pulled", log_count("log_expenses_pulled", 1), "📥 Pulled 1 new expense from server",
       "📥 1 nouvelle dépense récupérée du serveur"},
      {"two counts in a line",
       log_text("log_pull_success_counted",
                {log_count("count_pull_added", 1), log_count("count_products_updated", 2)}),
       "✅ Updates pulled: 1 added and 2 products updated",
       "✅ Mises à jour récupérées : 1 ajouté et 2 produits mis à jour"},
  };
  expect_renders(cases);
  translator().set_language("ar");
  EXPECT_EQ(sync(1, 2, 0, 1).render(),
            QString::fromUtf8("✅ تمت المزامنة بنجاح (1 منتج، 2 عميل، 0 مورد، 1 حذف)"));
  EXPECT_EQ(counted("count_products", 1), _("count_products", {1}));
}

// Every text that puts a count before a noun has its singular in all three languages, and the
// count picks it: French for 0 and 1, English for 1 alone, Arabic for 1 (the same words).
TEST(LogText, EveryCountedTextHasItsSingularInEachLanguage) {
  Language arabic("ar");
  const char* const keys[] = {"pt_export_success",
                              "pt_import_success",
                              "flexy_ports_count",
                              "rpt_customer_debt_item",
                              "rpt_customer_debt_card",
                              "inv_delete_category_warning",
                              "inv_only_category_cannot_delete",
                              "inv_reassign_category_msg",
                              "category_products_arrived",
                              "count_pull_added",
                              "count_products_updated",
                              "count_ocr_extracted",
                              "count_ocr_matched",
                              "count_ocr_unlinked",
                              "log_supplier_transactions_pulled",
                              "log_supplier_transactions_removed",
                              "log_payments_wait_for_customer",
                              "log_sales_refused_more"};
  struct Form {
    const char* lang;
    bool singular[3];  // for n = 0, 1, 2
  };
  const Form forms[] = {
      {"fr", {true, true, false}}, {"en", {false, true, false}}, {"ar", {false, true, false}}};
  for (const char* key : keys) {
    const QString one = QString::fromLatin1(key) + "_one";
    for (const Form& form : forms) {
      EXPECT_TRUE(translator().text(form.lang, one)) << form.lang << " " << one.toStdString();
      translator().set_language(form.lang);
      for (int n = 0; n <= 2; ++n)
        EXPECT_EQ(count_key(key, n), form.singular[n] ? one : QString::fromLatin1(key))
            << form.lang << " " << key << " n=" << n;
    }
  }
  translator().set_language("fr");
  EXPECT_EQ(counted("pt_import_success", 1), QString::fromUtf8("1 produit importé avec succès"));
  EXPECT_EQ(_(count_key("inv_reassign_category_msg", 1), {QString("A"), 1}),
            QString::fromUtf8("La catégorie « A » contient 1 produit. Choisissez la catégorie "
                              "vers laquelle le déplacer avant de la supprimer :"));
}

// A text value comes from outside the tables (a name, a reason): it goes into the line fenced,
// so "Karim H." in an Arabic line keeps its full stop after the H; a number and a text of the
// tables go in as they are.
TEST(LogText, ATextValueGoesInFencedANumberAndATableTextAsTheyAre) {
  Language arabic("ar");
  EXPECT_EQ(log_text("log_customer_odd_id", {QString("Karim H.")}).render(),
            _("log_customer_odd_id", {QString::fromUtf8("\u2068Karim H.\u2069")}));
  EXPECT_EQ(log_text("log_pull_failed", {404}).render(), _("log_pull_failed", {404}));
  EXPECT_EQ(log_text("log_auto_sync_status", {log_text("enabled")}).render(),
            _("log_auto_sync_status", {_("enabled")}));
}

TEST(LogText, TextsChangedEverywhereTheLineCarriesThem) {
  Language english("en");
  const auto hide = [](const QString& text) { return QString(text).replace("k-77", "***"); };
  const LogText line = log_text("log_push_change_kept_local",
                                {LogText::plain("sent k-77"), QStringLiteral("id k-77")});
  EXPECT_FALSE(line.with_texts(hide).render().contains("k-77")) << line.render().toStdString();
  EXPECT_EQ(LogText::plain("k-77!").with_texts(hide).render(), "***!");
  EXPECT_EQ(log_text("log_pull_failed", {404}).with_texts(hide).render(),
            log_text("log_pull_failed", {404}).render());
}

TEST(LogText, AStampedLineShowsItsOwnTimeAndAStoredOneItsText) {
  Language english("en");
  const SyncLogLine timed{QDateTime(QDate(2026, 1, 2), QTime(7, 8, 9)), LogText::plain("x")};
  EXPECT_EQ(timed.stamped(), "[07:08:09] x");
  const SyncLogLine stored{QDateTime(), LogText::plain("[01:02:03] y")};
  EXPECT_EQ(stored.stamped(), "[01:02:03] y");
}

}  // namespace
}  // namespace pos
