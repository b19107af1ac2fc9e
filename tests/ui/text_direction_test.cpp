// Texts read the interface language's way, stay on the side their page chose for them, and Qt's
// own buttons speak the language.
#include "ui/text_direction.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/widget_test_util.h"
#include "ui/qt_translations.h"
#include "ui/save_dialog.h"

namespace pos::test {
namespace {

// Right-to-left script, which Qt by itself would align by the text's own direction. That makes it
// the counterpart of the Latin amount in the cases below.
const QString kArabic = QString::fromUtf8("مرحبا بكم");

// Horizontal middle of the dark pixels drawn inside the widget (its frame left out).
int ink_centre(QWidget* w) {
  // Looks for the leftmost and rightmost dark pixel, leaving out 6 pixels at each edge so that a
  // frame does not count as text. Ink from x = 300 to x = 380 gives 340. The lightness limit of 90
  // assumes dark letters on a light ground.
  const QImage img = w->grab().toImage();
  int min_x = img.width(), max_x = -1;
  for (int y = 6; y < img.height() - 6; ++y) {
    for (int x = 6; x < img.width() - 6; ++x) {
      if (img.pixelColor(x, y).lightness() < 90) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
      }
    }
  }
  // max_x is still -1 when no dark pixel was found, and -1 is then returned as "nothing drawn".
  return max_x < 0 ? -1 : (min_x + max_x) / 2;
}

enum class Side { Left, Right };

// One text in one widget: the language, the alignment the page asked for, and the half of the
// widget where the ink must end up.
struct SideCase {
  const char* lang;
  bool entry;           // an entry, else a label
  Qt::Alignment given;  // as the page set it; none keeps Qt's default
  QString text;
  Side expected;
};

TEST(TextDirection, TextsStandOnTheSideThePageChoseWhateverTheirScript) {
  const QString latin = QStringLiteral("1,500.00 DA");
  const std::vector<SideCase> cases = {
      // Arabic: the default is the reading start; a right alignment stays right even for
      // Arabic words (Qt alone flips it by the text's direction and draws them on the left).
      {"ar", true, {}, kArabic, Side::Right},
      {"ar", true, {}, latin, Side::Right},
      {"ar", true, Qt::AlignRight, kArabic, Side::Right},
      {"ar", false, Qt::AlignRight, kArabic, Side::Right},
      {"ar", false, {}, latin, Side::Right},
      {"ar", false, Qt::AlignLeft | Qt::AlignAbsolute, kArabic, Side::Left},
      // English: an Arabic name in a left-aligned field stays on the left.
      {"en", true, {}, kArabic, Side::Left},
      {"en", false, {}, kArabic, Side::Left},
      {"en", false, Qt::AlignRight, latin, Side::Right},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + (c.entry ? " entry " : " label ") + c.text.toStdString() +
                 " " + std::to_string(int(c.given)));
    LanguageGuard language(QString::fromLatin1(c.lang));
    std::unique_ptr<QWidget> w;
    if (c.entry) {
      auto* e = new QLineEdit(c.text);
      // An empty alignment is zero, so the setter is skipped and the widget keeps the default.
      // Calling it with AlignVCenter alone would already count as setting an alignment.
      if (c.given) e->setAlignment(c.given | Qt::AlignVCenter);
      w.reset(e);
    } else {
      auto* l = new QLabel(c.text);
      if (c.given) l->setAlignment(c.given | Qt::AlignVCenter);
      w.reset(l);
    }
    // The width of 400 puts the dividing line at x = 200, which the comparison below relies on.
    w->resize(400, 40);
    w->show();
    flush_events();
    EXPECT_EQ(w->layoutDirection(),
              c.lang == std::string("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    const int centre = ink_centre(w.get());
    // A widget without ink gives -1, which would otherwise pass for the left side.
    ASSERT_GE(centre, 0);
    EXPECT_EQ(centre > 200 ? Side::Right : Side::Left, c.expected) << "ink centre " << centre;
  }
}

TEST(TextDirection, AWidgetKeepsItsPlaceInItsLayoutWhenItTurnsRightToLeft) {
  LanguageGuard language(QStringLiteral("ar"));
  QWidget row;
  row.resize(400, 40);
  auto* layout = new QHBoxLayout(&row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(kArabic);
  // Qt resolves a layout item's alignment by the direction of the widget in it. A label turned
  // right to left would therefore have its AlignRight read as left and slide to the other edge
  // unless that is made up for.
  layout->addWidget(label, 1, Qt::AlignRight);
  row.show();
  flush_events();
  EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft);
  // QRect::right() is x + width - 1, so in a row 400 pixels wide the label must end at 399.
  EXPECT_EQ(label->geometry().right(), row.width() - 1);
}

TEST(TextDirection, ADirectionChosenByThePageIsKept) {
  LanguageGuard language(QStringLiteral("ar"));
  QWidget calendar;
  // The direction is set on the parent alone, and the button and the entry inherit it. Arabic as
  // the interface language must not override that choice in the children.
  calendar.setLayoutDirection(Qt::LeftToRight);
  auto* layout = new QHBoxLayout(&calendar);
  auto* day = new QPushButton(QStringLiteral("12"));
  auto* entry = new QLineEdit;
  layout->addWidget(day);
  layout->addWidget(entry);
  calendar.show();
  flush_events();
  EXPECT_EQ(day->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(entry->layoutDirection(), Qt::LeftToRight);
}

TEST(TextDirection, DropDownListsReadTheLanguagesWay) {
  for (const char* lang : {"ar", "en"}) {
    SCOPED_TRACE(lang);
    LanguageGuard language(QString::fromLatin1(lang));
    QComboBox combo;
    combo.addItems({kArabic, QStringLiteral("Cash")});
    combo.show();
    flush_events();
    // The open list is a window of its own, so its view is asked for its direction after the popup
    // has been shown and its events handled.
    combo.showPopup();
    flush_events();
    const Qt::LayoutDirection want = QString(lang) == "ar" ? Qt::RightToLeft : Qt::LeftToRight;
    EXPECT_EQ(combo.layoutDirection(), want);
    EXPECT_EQ(combo.view()->layoutDirection(), want);
    combo.hidePopup();
  }
}

// Qt draws the rows of an open list in the application's direction, which stays left to right:
// in Arabic they stood at the left, under a box whose text stands at the right.
TEST(TextDirection, TheOpenListOfADropDownStandsOnTheSideItsBoxReadsFrom) {
  for (const char* lang : {"ar", "en"}) {
    SCOPED_TRACE(lang);
    LanguageGuard language(QString::fromLatin1(lang));
    QWidget host;
    host.resize(400, 100);
    auto* combo = new QComboBox(&host);
    combo->addItems({kArabic, QStringLiteral("Cash"), kArabic});
    combo->setGeometry(10, 10, 300, 36);
    apply_text_direction(combo);
    host.show();
    // Index 0 is an Arabic text and index 1 a Latin one, so the side is checked with both scripts
    // in the closed box. The helper returns its findings as texts, which are printed if there are
    // any.
    for (int current : {0, 1}) {
      combo->setCurrentIndex(current);
      const QStringList faults = drop_down_side_faults(combo, QString(lang) == "ar");
      EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
  }
}

TEST(TextDirection, TextBoxesAndMessageBoxesReadRightToLeftInArabic) {
  LanguageGuard language(QStringLiteral("ar"));
  QTextEdit edit;
  apply_text_direction(&edit);
  // The document has a default text direction of its own, apart from the widget's layout
  // direction, so it is the one read here.
  EXPECT_EQ(edit.document()->defaultTextOption().textDirection(), Qt::RightToLeft);
  QMessageBox box;
  box.setText(kArabic);
  apply_text_direction(&box);
  EXPECT_EQ(box.layoutDirection(), Qt::RightToLeft);
}

TEST(QtTranslations, StandardButtonsSpeakTheInterfaceLanguage) {
  // A new button box is built on every call because its buttons take their texts when they are
  // created. The texts are returned as strings, since the box is gone when the lambda ends.
  const auto ok_text = [] {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return std::make_pair(buttons.button(QDialogButtonBox::Ok)->text(),
                          buttons.button(QDialogButtonBox::Cancel)->text());
  };
  ASSERT_TRUE(load_qt_translations(QStringLiteral("ar")));
  auto arabic = ok_text();
  ASSERT_TRUE(load_qt_translations(QStringLiteral("fr")));
  auto french = ok_text();
  ASSERT_TRUE(load_qt_translations(QStringLiteral("en")));
  auto english = ok_text();
  // The ampersand marks a button's shortcut letter and may stand anywhere in the text.
  // QString::remove changes the string in place, which is why the pairs above are not const.
  EXPECT_EQ(english.first.remove('&'), QStringLiteral("OK"));
  EXPECT_EQ(english.second.remove('&'), QStringLiteral("Cancel"));
  EXPECT_NE(arabic.second.remove('&'), QStringLiteral("Cancel"));
  // The Arabic text is checked by its script instead of its exact wording; the line above rules
  // out an untranslated "Cancel".
  EXPECT_TRUE(arabic.second.isRightToLeft()) << arabic.second.toStdString();
  EXPECT_EQ(french.second.remove('&'), QStringLiteral("Annuler"));
}

TEST(QtTranslations, TheFileDialogsPictureFilterIsNamedInTheInterfaceLanguage) {
  const struct {
    const char* lang;
    const char* filter;
  } cases[] = {{"ar", "ملفات الصور (*.png *.jpg)"},
               {"en", "Image files (*.png *.jpg)"},
               {"fr", "Fichiers image (*.png *.jpg)"}};
  for (const auto& c : cases) {
    translator().set_language(c.lang);
    EXPECT_EQ(image_files_filter("*.png *.jpg"), QString::fromUtf8(c.filter)) << c.lang;
  }
  // The translator is shared by the process, so the language last set in the loop would otherwise
  // carry over into later tests.
  translator().set_language("ar");
}

TEST(QtTranslations, TheArabicTranslationLeavesTheApplicationLeftToRight) {
  // Qt takes the application's layout direction from a string in the installed translation, and
  // the Arabic one asks for right to left. The application must stay left to right all the same,
  // and a new widget without a parent with it.
  ASSERT_TRUE(load_qt_translations(QStringLiteral("ar")));
  QCoreApplication::processEvents();  // the language change Qt posts
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  QWidget page;
  EXPECT_EQ(page.layoutDirection(), Qt::LeftToRight);
  // Loads English again, so the Arabic button texts do not stay installed for tests that run
  // later.
  load_qt_translations(QStringLiteral("en"));
}

}  // namespace
}  // namespace pos::test
