/*
 * Checks how activity-log sentences stored in Arabic are shown in the language of the interface.
 * The fixture prepares a small database that product and store names are looked up in, and its
 * in() helper sets the language before it translates, since the translation reads that
 * process-wide state. Sentences are compared as whole texts, then their parts are tested apart:
 * amounts, names, status words, and the single words for actions and entities. A text that is not
 * recognised is expected back exactly as stored, so a log row is never lost or half translated.
 */
#include "core/log_translation.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "core/translator.h"
#include "qstring_printer.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// A program folder with a products table (for product names) and a settings table (for the
// store names), and the interface language put back to Arabic afterwards.
class LogTranslationTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, and its member dir_ exists before SetUp
  // runs, so the connection opened here belongs to that test's own folder.
  void SetUp() override {
    auto conn = connect_db();
    conn.execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)");
    // The two translated names may be null, which stands for a product nobody has translated.
    conn.execute(
        "CREATE TABLE IF NOT EXISTS products (barcode TEXT PRIMARY KEY, name TEXT NOT NULL, "
        "name_en TEXT, name_fr TEXT)");
    // This product has both translations, so sentences naming it show "Milk" in English and "Lait"
    // in French.
    conn.execute("INSERT INTO products (barcode, name, name_en, name_fr) VALUES (?, ?, ?, ?)",
                 {"6130001234567", "حليب", "Milk", "Lait"});
    // The two ways of having no translation: null in English and an empty text in French. Both
    // must fall back to the stored name خبز.
    conn.execute("INSERT INTO products (barcode, name, name_en, name_fr) VALUES (?, ?, ?, ?)",
                 {"2", "خبز", QVariant(), ""});
    // Without the commit, a lookup through another connection would not see the products.
    conn.commit();
  }
  void TearDown() override { translator().set_language("ar"); }

  // No cache is emptied here. The store tests change a setting halfway and expect the next
  // translation to use it at once.
  void set_setting(const QString& key, const QString& value) {
    auto conn = connect_db();
    conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
    conn.commit();
  }

  // The language stays set after the call. Tests that call another translation function directly
  // must set it themselves.
  QString in(const char* lang, const QString& text) {
    translator().set_language(lang);
    return translate_log_details(text);
  }

  // Made with false, as in the test that starts without a settings table, so SetUp creates the two
  // tables itself. As a member it outlives TearDown and is removed with the fixture.
  test::TempProgramDir dir_{false};
};

// The key serves as a label in failure messages and takes no part in the comparison. The walk-in
// customer test leaves it empty and also uses a null en or fr for "no exact text expected".
struct SentenceCase {
  const char* key;
  const char* stored;
  const char* en;
  const char* fr;
};

// Names typed by users stay in Arabic, while the fixed words, the amounts, known product names and
// the walk-in customer العميل النقدي change. For example "دج 4,225.00" becomes "4,225.00 DZD", and
// the arrow ← between two amounts becomes →. The list of removed duplicate expenses goes through
// untouched, its Arabic commas and bare 300.0 included. One key, logd_edit_or_add_product, stands
// twice because its verb decides between "Edit product" and "Add product".
const SentenceCase kSentences[] = {
    {"logd_edit_customer", "تعديل بيانات العميل: أحمد", "Edited customer data: أحمد",
     "Modification des données du client : أحمد"},
    {"logd_delete_customer", "حذف العميل: أحمد", "Deleted customer: أحمد",
     "Client supprimé : أحمد"},
    {"logd_customer_payment", "تسجيل دفعة بقيمة دج 4,225.00 للعميل أحمد",
     "Recorded a payment of 4,225.00 DZD for customer أحمد",
     "Paiement de 4,225.00 DZD enregistré pour le client أحمد"},
    {"logd_add_customer", "إضافة عميل جديد: أحمد", "Added new customer: أحمد",
     "Nouveau client ajouté : أحمد"},
    {"logd_store_conn_updated", "تم تحديث إعدادات الاتصال بالسيرفر (ID: S-42)",
     "Server connection settings updated (ID: S-42)",
     "Paramètres de connexion au serveur mis à jour (ID : S-42)"},
    {"logd_store_conn_updated_no_id", "تم تحديث إعدادات الاتصال بالسيرفر",
     "Server connection settings updated", "Paramètres de connexion au serveur mis à jour"},
    {"logd_store_status_changed", "تم تغيير حالة المتجر إلى: ✅ المحل مفتوح",
     "Store status changed to: ✅ Store Open", "Statut du magasin changé à : ✅ Magasin Ouvert"},
    {"logd_server_reset", "تم مسح بيانات المحل من السيرفر (ID: S-42)",
     "Store data cleared from server (ID: S-42)",
     "Données du magasin effacées du serveur (ID : S-42)"},
    {"logd_add_expense", "إضافة مصروف جديد: كهرباء (القيمة: دج 4,225.00)",
     "Added new expense: كهرباء (Amount: 4,225.00 DZD)",
     "Nouvelle dépense ajoutée : كهرباء (Montant : 4,225.00 DZD)"},
    {"logd_delete_expense", "حذف مصروف: كهرباء (القيمة: دج 4,225.00)",
     "Deleted expense: كهرباء (Amount: 4,225.00 DZD)",
     "Dépense supprimée : كهرباء (Montant : 4,225.00 DZD)"},
    {"logd_purchase_from_supplier", "عملية شراء من المورد: مورد الشمال (إجمالي: دج 4,225.00)",
     "Purchase from supplier: مورد الشمال (Total: 4,225.00 DZD)",
     "Achat auprès du fournisseur : مورد الشمال (Total : 4,225.00 DZD)"},
    {"logd_add_category", "تم إضافة فئة جديدة: مشروبات", "Added new category: مشروبات",
     "Nouvelle catégorie ajoutée : مشروبات"},
    {"logd_edit_category", "تم تعديل بيانات الفئة: مشروبات", "Edited category data: مشروبات",
     "Données de la catégorie modifiées : مشروبات"},
    {"logd_delete_category", "تم حذف الفئة: مشروبات", "Deleted category: مشروبات",
     "Catégorie supprimée : مشروبات"},
    {"logd_add_product_barcode", "إضافة منتج جديد: حليب (باركود: 6130001234567)",
     "Added new product: Milk (Barcode: 6130001234567)",
     "Nouveau produit ajouté : Lait (Code-barres : 6130001234567)"},
    {"logd_edit_or_add_product", "تعديل المنتج: حليب (باركود: 6130001234567)",
     "Edit product: Milk (Barcode: 6130001234567)",
     "Modification du produit : Lait (Code-barres : 6130001234567)"},
    {"logd_delete_product", "حذف المنتج: حليب (باركود: 6130001234567)",
     "Deleted product: Milk (Barcode: 6130001234567)",
     "Produit supprimé : Lait (Code-barres : 6130001234567)"},
    {"logd_edit_sales_invoice", "تعديل فاتورة بيع #15 للعميل: العميل النقدي",
     "Edited sales invoice #15 for customer: Cash Customer",
     "Facture de vente #15 modifiée pour le client : Client Espèces"},
    {"logd_delete_sales_invoice", "حذف فاتورة بيع #15 للعميل: العميل النقدي",
     "Deleted sales invoice #15 for customer: Cash Customer",
     "Facture de vente #15 supprimée pour le client : Client Espèces"},
    {"logd_sale_to_customer", "عملية بيع للعميل: العميل النقدي (إجمالي: دج 4,225.00)",
     "Sale to customer: Cash Customer (Total: 4,225.00 DZD)",
     "Vente au client : Client Espèces (Total : 4,225.00 DZD)"},
    {"logd_supplier_payment", "سداد دين للمورد: مورد الشمال (المبلغ: دج 4,225.00)",
     "Debt payment to supplier: مورد الشمال (Amount: 4,225.00 DZD)",
     "Paiement de dette au fournisseur : مورد الشمال (Montant : 4,225.00 DZD)"},
    {"logd_edit_supplier", "تعديل بيانات المورد: مورد الشمال -> مورد الجنوب",
     "Edited supplier data: مورد الشمال -> مورد الجنوب",
     "Données du fournisseur modifiées : مورد الشمال -> مورد الجنوب"},
    {"logd_add_supplier", "إضافة مورد جديد: مورد الشمال", "Added new supplier: مورد الشمال",
     "Nouveau fournisseur ajouté : مورد الشمال"},
    {"logd_edit_or_add_product", "إضافة المنتج: خبز (باركود: 2)", "Add product: خبز (Barcode: 2)",
     "Ajout du produit : خبز (Code-barres : 2)"},
    {"logd_open_shift", "فتح وردية بنقد افتتاحي دج 4,225.00",
     "Shift opened with a starting cash of 4,225.00 DZD",
     "Caisse ouverte avec un fond de 4,225.00 DZD"},
    {"logd_close_shift", "إغلاق وردية - المتوقع دج 4,225.00، المعدود دج 4,200.00، الفرق دج -25.00",
     "Shift closed - expected 4,225.00 DZD, counted 4,200.00 DZD, difference -25.00 DZD",
     "Caisse clôturée - attendu 4,225.00 DZD, compté 4,200.00 DZD, écart -25.00 DZD"},
    {"logd_web_order_sale", "فاتورة بيع من طلبية إلكترونية #W-7 للعميل: سمير (إجمالي: دج 360.00)",
     "Sales invoice from web order #W-7 for customer: سمير (Total: 360.00 DZD)",
     "Facture de vente de la commande en ligne #W-7 pour le client : سمير (Total : 360.00 DZD)"},
    {"logd_add_employee", "إضافة موظف جديد: سمير", "Added new employee: سمير",
     "Nouvel employé ajouté : سمير"},
    {"logd_employee_due", "إضافة استحقاق بقيمة دج 4,225.00 للموظف سمير",
     "Added a due of 4,225.00 DZD for employee سمير",
     "Dû de 4,225.00 DZD ajouté pour l'employé سمير"},
    {"logd_employee_payment", "تسجيل دفعة بقيمة دج 4,225.00 للموظف سمير",
     "Recorded a payment of 4,225.00 DZD for employee سمير",
     "Paiement de 4,225.00 DZD enregistré pour l'employé سمير"},
    {"logd_delete_purchase", "حذف فاتورة شراء من المورد: مورد الشمال",
     "Deleted purchase invoice from supplier: مورد الشمال",
     "Facture d'achat du fournisseur supprimée : مورد الشمال"},
    {"logd_edit_purchase",
     "تعديل فاتورة شراء من المورد: مورد الشمال (الإجمالي الجديد: دج 4,225.00)",
     "Edited purchase invoice from supplier: مورد الشمال (New total: 4,225.00 DZD)",
     "Facture d'achat du fournisseur modifiée : مورد الشمال (Nouveau total : 4,225.00 DZD)"},
    {"logd_edit_supplier_amount", "تعديل مبلغ عملية للمورد: مورد الشمال (دج 500.00 ← دج 450.00)",
     "Edited a supplier transaction amount: مورد الشمال (500.00 DZD → 450.00 DZD)",
     "Montant d'une opération du fournisseur modifié : مورد الشمال (500.00 DZD → 450.00 DZD)"},
    {"logd_duplicate_expenses_removed",
     "حذف 2 من المصروفات المكررة (خطأ إزاحة التاريخ): #4 ماء (300.0) 2026-03-01، #5 ماء (300.0) "
     "2026-03-01",
     "Removed 2 duplicate expenses (date shift error): #4 ماء (300.0) 2026-03-01، #5 ماء (300.0) "
     "2026-03-01",
     "2 dépenses en double supprimées (erreur de décalage de date) : #4 ماء (300.0) 2026-03-01، "
     "#5 ماء (300.0) 2026-03-01"},
    {"logd_production", "تصنيع 5 من حليب (تكلفة الوحدة: دج 120.00)",
     "Manufactured 5 of Milk (Unit cost: 120.00 DZD)",
     "Fabrication de 5 × Lait (Coût unitaire : 120.00 DZD)"},
    {"logd_add_raw_material", "إضافة مادة أولية: حليب (باركود: 6130001234567)",
     "Added raw material: Milk (Barcode: 6130001234567)",
     "Matière première ajoutée : Lait (Code-barres : 6130001234567)"},
    {"logd_edit_raw_material", "تعديل مادة أولية: حليب (باركود: 6130001234567)",
     "Edited raw material: Milk (Barcode: 6130001234567)",
     "Matière première modifiée : Lait (Code-barres : 6130001234567)"},
    {"logd_delete_raw_material", "حذف مادة أولية: خبز (باركود: 2)",
     "Deleted raw material: خبز (Barcode: 2)",
     "Matière première supprimée : خبز (Code-barres : 2)"},
    {"logd_store_cleared", "تم تفريغ محتوى المتجر محلياً",
     "The store's data was cleared on this computer",
     "Les données du magasin ont été effacées sur cet ordinateur"},
};

// Compares whole texts, so a change of a single space or colon in a pattern or a translation shows
// up here. A new sentence is covered once it has a row in kSentences.
TEST_F(LogTranslationTest, EveryStandardSentenceInEnglishAndFrench) {
  for (const SentenceCase& c : kSentences) {
    const QString stored = QString::fromUtf8(c.stored);
    EXPECT_TEXT_EQ(in("en", stored), QString::fromUtf8(c.en)) << c.key;
    EXPECT_TEXT_EQ(in("fr", stored), QString::fromUtf8(c.fr)) << c.key;
    // Arabic amounts are already symbol first, so the Arabic interface shows them as stored.
    EXPECT_TEXT_EQ(in("ar", stored), stored) << c.key;
  }
}

// A sentence written while the store had no id (older rows wrote an empty one), and the walk-in
// customer of any sentence that names a customer, read in the interface language like every other.
TEST_F(LogTranslationTest, AnEmptyStoreIdAndTheWalkInCustomerAreTranslatedToo) {
  // With an empty id the sentence about connection settings loses its brackets and reads like the
  // one without an id, whereas the sentence about cleared data keeps "(ID: )". The last three rows
  // give no wording and rely on the check for leftover Arabic alone.
  const SentenceCase cases[] = {
      {"", "تم تحديث إعدادات الاتصال بالسيرفر (ID: )", "Server connection settings updated",
       "Paramètres de connexion au serveur mis à jour"},
      {"", "تم مسح بيانات المحل من السيرفر (ID: )", "Store data cleared from server (ID: )",
       "Données du magasin effacées du serveur (ID : )"},
      {"", "عملية بيع للعميل: العميل النقدي (إجمالي: دج 150.00)",
       "Sale to customer: Cash Customer (Total: 150.00 DZD)",
       "Vente au client : Client Espèces (Total : 150.00 DZD)"},
      {"", "حذف فاتورة بيع #12 للعميل: العميل النقدي",
       "Deleted sales invoice #12 for customer: Cash Customer",
       "Facture de vente #12 supprimée pour le client : Client Espèces"},
      {"", "تعديل فاتورة بيع #12 للعميل: العميل النقدي", nullptr, nullptr},
      {"", "تسجيل دفعة بقيمة دج 10.00 للعميل العميل النقدي", nullptr, nullptr},
      {"", "إعادة حساب دين العميل: العميل النقدي (10 → 0)", nullptr, nullptr},
  };
  for (const SentenceCase& c : cases) {
    // Adds the stored sentence to each failure message of this round, whichever language it comes
    // from.
    SCOPED_TRACE(c.stored);
    const QString stored = QString::fromUtf8(c.stored);
    for (const char* lang : {"en", "fr"}) {
      const QString shown = in(lang, stored);
      // The name العميل النقدي contains this word, so finding it in the result means the walk-in
      // customer, or the sentence around it, was left in Arabic.
      EXPECT_FALSE(shown.contains(QString::fromUtf8("العميل")))
          << lang << ": " << shown.toStdString();
      const char* want = QString::fromLatin1(lang) == "en" ? c.en : c.fr;
      // Rows without an expected text end with the check above.
      if (want) {
        EXPECT_EQ(shown, QString::fromUtf8(want)) << lang;
      }
    }
  }
}

TEST_F(LogTranslationTest, AmountsFollowTheInterfaceLanguage) {
  struct Case {
    const char* lang;
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"en", "عملية بيع للعميل: العميل النقدي (إجمالي: دج 4,225.00)",
       "Sale to customer: Cash Customer (Total: 4,225.00 DZD)"},
      {"ar", "حذف مصروف: كهرباء (القيمة: 1,500.00 DZD)", "حذف مصروف: كهرباء (القيمة: دج 1,500.00)"},
      {"fr", "تسجيل دفعة بقيمة دت 12.500 للعميل أحمد",
       "Paiement de 12.500 TND enregistré pour le client أحمد"},
      {"en", "حذف مصروف: كهرباء (القيمة: 1,500.00)", "Deleted expense: كهرباء (Amount: 1,500.00)"},
      // A change from one figure to the next points the way the line reads.
      {"ar", "إعادة حساب دين العميل: أحمد (1500.0 → 1200.0)",
       "إعادة حساب دين العميل: أحمد (1500.0 ← 1200.0)"},
      {"en", "إعادة حساب دين العميل: أحمد (1500.0 → 1200.0)",
       "Recalculated customer debt: أحمد (1500.0 → 1200.0)"},
  };
  for (const Case& c : cases)
    EXPECT_TEXT_EQ(in(c.lang, QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
}

// Calls the amount step alone, without a sentence around it. Datl is written the same in the three
// languages, so only its side moves: "Datl 300" becomes "300 Datl" in English and French and stays
// as it is in Arabic.
TEST_F(LogTranslationTest, CurrencyInText) {
  struct Case {
    const char* lang;
    const char* text;
    const char* shown;
  };
  // In "دج 5 DZD" the three-letter DZD wins over the two-letter دج and is taken out, which leaves
  // "دج 5". English then appends DZD and ends up with the same text again, while Arabic puts its
  // own symbol in front and gives "دج دج 5".
  const Case cases[] = {
      {"en", "دج 4,225.00", "4,225.00 DZD"},
      {"ar", "4,225.00 DZD", "دج 4,225.00"},
      {"fr", "دل 7.000", "7.000 LYD"},
      {"ar", "7.000 LYD", "دل 7.000"},
      {"en", "Datl 300", "300 Datl"},
      {"fr", "Datl 300", "300 Datl"},
      {"ar", "Datl 300", "Datl 300"},
      // Both symbols: the longer one is the currency, and only it is removed.
      {"en", "دج 5 DZD", "دج 5 DZD"},
      {"ar", "دج 5 DZD", "دج دج 5"},
      {"en", "1,500.00", "1,500.00"},
      {"en", "", ""},
  };
  for (const Case& c : cases) {
    // Must come before the call, which picks the symbol and its side from the current language.
    translator().set_language(c.lang);
    EXPECT_TEXT_EQ(_tr_currency_in_text(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown))
        << c.lang << " " << c.text;
  }
}

// A sentence must match from its first to its last character. Where a separator occurs twice, the
// first group takes as much as it can.
TEST_F(LogTranslationTest, GreedyGroupsAndWholeTextMatching) {
  struct Case {
    const char* stored;
    const char* en;
  };
  // In the expense row the name runs up to the last bracket: it is "أ (القيمة: 1)", and the amount
  // is "دج 2", shown as "2 DZD". A shorter first group would have swept the inner bracket into the
  // amount. A leading blank, words in front, a second line or a missing customer name each prevent
  // a match.
  const Case cases[] = {
      {"تعديل بيانات المورد: أ -> ب -> ج", "Edited supplier data: أ -> ب -> ج"},
      {"حذف مصروف: أ (القيمة: 1) (القيمة: دج 2)", "Deleted expense: أ (القيمة: 1) (Amount: 2 DZD)"},
      // One final line feed still matches and is dropped.
      {"حذف العميل: أحمد\n", "Deleted customer: أحمد"},
      // Unrecognised: shown as stored.
      {"حذف العميل: أحمد\nسطر", "حذف العميل: أحمد\nسطر"},
      {" حذف العميل: أحمد", " حذف العميل: أحمد"},
      {"Deleted customer: Ahmed", "Deleted customer: Ahmed"},
      {"حذف العميل: ", "حذف العميل: "},
      {"قبل حذف العميل: أحمد", "قبل حذف العميل: أحمد"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_TEXT_EQ(in("en", QString::fromUtf8(c.stored)), QString::fromUtf8(c.en)) << c.stored;
  // The fallback to the stored text does not depend on the target language.
  EXPECT_TEXT_EQ(in("fr", "حذف العميل: أحمد\nسطر"), QString::fromUtf8("حذف العميل: أحمد\nسطر"));
  // A null text stays null and does not turn into an empty one, a difference that comparing with
  // "" would not show.
  EXPECT_TRUE(translate_log_details(QString()).isNull());
}

// Products are found by name, not by barcode: 123 belongs to no product here, yet حليب is still
// translated.
TEST_F(LogTranslationTest, ProductNamesAndStatusWords) {
  struct Case {
    const char* lang;
    const char* stored;
    const char* shown;
  };
  // The name must match exactly. In the row with two blanks before the bracket the extra one
  // belongs to the name, so no product is found and the stored text is kept. A status is known
  // only as the whole phrase with its icon; the bare word مفتوح passes through inside a translated
  // sentence.
  const Case cases[] = {
      {"en", "تعديل المنتج: حليب (باركود: 123)", "Edit product: Milk (Barcode: 123)"},
      {"fr", "حذف المنتج: حليب (باركود: 123)", "Produit supprimé : Lait (Code-barres : 123)"},
      // No translation entered, or no such product: the stored name.
      {"en", "حذف المنتج: خبز (باركود: 2)", "Deleted product: خبز (Barcode: 2)"},
      {"fr", "حذف المنتج: خبز (باركود: 2)", "Produit supprimé : خبز (Code-barres : 2)"},
      {"en", "حذف المنتج: حليب  (باركود: 1)", "Deleted product: حليب  (Barcode: 1)"},
      {"en", "تم تغيير حالة المتجر إلى: ❌ المحل مغلق", "Store status changed to: ❌ Store Closed"},
      {"fr", "تم تغيير حالة المتجر إلى: ❌ المحل مغلق",
       "Statut du magasin changé à : ❌ Magasin Fermé"},
      {"en", "تم تغيير حالة المتجر إلى: مفتوح", "Store status changed to: مفتوح"},
  };
  for (const Case& c : cases)
    EXPECT_TEXT_EQ(in(c.lang, QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
}

// The bracket holds labelled fields. Their labels are translated and their values stay as typed,
// apart from the store name, which is replaced when the settings hold one for the language.
TEST_F(LogTranslationTest, StoreDataSentence) {
  const QString stored = QString::fromUtf8(
      "تم تحديث بيانات المحل بنجاح. (الاسم: متجر النور, النشاط: بقالة, رقم الهاتف: 05 55 12 34 "
      "56)");
  // The same name as in the sentence. This is what ties the stored text to the store, so that its
  // English or French name may take its place.
  set_setting("cloud_store_name_ar", QString::fromUtf8("متجر النور"));
  set_setting("cloud_store_name_en", "Light Store");
  EXPECT_TEXT_EQ(
      in("en", stored),
      QString::fromUtf8("Update store data successful. (Name: Light Store, Activity: بقالة, "
                        "Phone Number: 05 55 12 34 56)"));
  // No French name: the Arabic one stays.
  EXPECT_TEXT_EQ(in("fr", stored),
                 QString::fromUtf8("Mise à jour des données du magasin réussie. (Nom : متجر النور, "
                                   "Activité : بقالة, Numéro de Téléphone : 05 55 12 34 56)"));
  // An empty English name counts as none, just like the French one that was never stored.
  set_setting("cloud_store_name_en", "");
  EXPECT_TEXT_EQ(
      in("en", stored),
      QString::fromUtf8("Update store data successful. (Name: متجر النور, Activity: بقالة, "
                        "Phone Number: 05 55 12 34 56)"));

  struct Case {
    const char* stored;
    const char* en;
  };
  // The second row shows how the fields are cut: split at the commas, trimmed and joined again
  // with a comma and one blank. The empty field between two commas survives as ", ,", the unknown
  // field أخرى stays, and the two blanks after the label of x are kept because they lie inside the
  // field. In the last row the full stop before the bracket is missing, so the sentence is not
  // recognised.
  const Case cases[] = {
      {"تم تحديث بيانات المحل بنجاح. ()", "Update store data successful. ()"},
      {"تم تسجيل بيانات المحل بنجاح. (الاسم:متجر النور ,  أخرى,,النشاط:  x)",
       "Registration store data successful. (Name:متجر النور, أخرى, , Activity:  x)"},
      {"تم تحديث بيانات المحل بنجاح (الاسم: x)", "تم تحديث بيانات المحل بنجاح (الاسم: x)"},
  };
  for (const Case& c : cases)
    EXPECT_TEXT_EQ(in("en", QString::fromUtf8(c.stored)), QString::fromUtf8(c.en)) << c.stored;
  // The Arabic interface returns the sentence as stored, even with names set in the settings.
  EXPECT_TEXT_EQ(in("ar", stored), stored);
}

// At first only the plain cloud_store_name holds the Arabic name, and that is enough to recognise
// it.
TEST_F(LogTranslationTest, StoreNameFromSettings) {
  set_setting("cloud_store_name", QString::fromUtf8("متجر النور"));
  set_setting("cloud_store_name_en", "Light Store");
  set_setting("cloud_store_name_fr", "Magasin Lumière");
  struct Case {
    const char* lang;
    const char* name;
    const char* shown;
  };
  // The name is compared as a whole: with one blank at the end it is no longer the store's own and
  // comes back unchanged, blank included.
  const Case cases[] = {
      {"en", "متجر النور", "Light Store"},
      {"fr", "متجر النور", "Magasin Lumière"},
      {"ar", "متجر النور", "متجر النور"},
      {"en", "متجر النور ", "متجر النور "},
      {"en", "", ""},
  };
  for (const Case& c : cases) {
    translator().set_language(c.lang);
    EXPECT_TEXT_EQ(translate_log_store_name(QString::fromUtf8(c.name)), QString::fromUtf8(c.shown))
        << c.lang << " " << c.name;
  }
  // The Arabic-name setting wins over the older plain one.
  set_setting("cloud_store_name_ar", QString::fromUtf8("متجر آخر"));
  translator().set_language("en");
  // The plain setting still holds this name, but the Arabic setting now says متجر آخر. The text no
  // longer matches, so the English name is not used.
  EXPECT_TEXT_EQ(translate_log_store_name(QString::fromUtf8("متجر النور")),
                 QString::fromUtf8("متجر النور"));
}

// Needs no Arabic column, because the stored word is itself the Arabic answer.
struct WordCase {
  const char* stored;
  const char* en;
  const char* fr;
};

// Takes the translation function as a pointer, so one loop serves both the action and the entity
// words. It changes the process-wide language and ends each round in Arabic.
void expect_words(QString (*fn)(const QString&), const std::vector<WordCase>& cases) {
  for (const WordCase& c : cases) {
    const QString stored = QString::fromUtf8(c.stored);
    translator().set_language("en");
    EXPECT_TEXT_EQ(fn(stored), QString::fromUtf8(c.en)) << c.stored;
    translator().set_language("fr");
    EXPECT_TEXT_EQ(fn(stored), QString::fromUtf8(c.fr)) << c.stored;
    translator().set_language("ar");
    EXPECT_TEXT_EQ(fn(stored), stored) << c.stored;
  }
}

// Words are looked up whole. A trailing blank, a word outside the table and one already in English
// come back unchanged, in French as well, so "Edit" does not become "Modification".
TEST_F(LogTranslationTest, ActionWords) {
  expect_words(&translate_log_action_type, {
                                               {"تعديل", "Edit", "Modification"},
                                               {"إضافة", "Add", "Ajout"},
                                               {"تحديث", "Update", "Mise à jour"},
                                               {"إعادة ضبط", "Reset", "Réinitialisation"},
                                               {"تصنيع", "Manufacture", "Fabrication"},
                                               {"فتح وردية", "Open shift", "Ouverture de caisse"},
                                               {"إغلاق وردية", "Close shift", "Clôture de caisse"},
                                               {"عميل", "عميل", "عميل"},
                                               {"تعديل ", "تعديل ", "تعديل "},
                                               {"Edit", "Edit", "Edit"},
                                           });
}

// A longer entry is not mistaken for the shorter one inside it: فاتورة بيع is "Sales Invoice",
// فاتورة alone is "Invoice". The article counts as well, since النظام gives "The System" and نظام
// gives "System". A leading blank is enough to miss the entry.
TEST_F(LogTranslationTest, EntityWords) {
  expect_words(&translate_log_entity_type, {
                                               {"فاتورة بيع", "Sales Invoice", "Facture de vente"},
                                               {"فاتورة", "Invoice", "Facture"},
                                               {"النظام", "The System", "Le système"},
                                               {"نظام", "System", "Système"},
                                               {"وصفة", "Recipe", "Recette"},
                                               {"الصندوق", "Cash register", "Caisse"},
                                               {"المتجر", "Store", "Magasin"},
                                               {" فاتورة", " فاتورة", " فاتورة"},
                                               {"حذف", "حذف", "حذف"},
                                           });
}

}  // namespace
}  // namespace pos
