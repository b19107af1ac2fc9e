/*
 * Tests the reading direction set for each language, the message box functions and the colour
 * helpers. Language, message handler and appearance mode are settings shared by the whole process,
 * so the tests here change them and then check what the functions return. The first two are put
 * back afterwards, while the colour test leaves the mode at "light".
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QWidget>

#include "core/translator.h"
#include "ui/colors.h"

namespace pos {
namespace {

// Sets a language for one scope and restores the previous one on leaving it, also when an
// assertion returns early.
class LanguageScope {
 public:
  explicit LanguageScope(const QString& lang) : previous_(translator().current_language()) {
    translator().set_language(lang);
  }
  ~LanguageScope() { translator().set_language(previous_); }

 private:
  QString previous_;
};

TEST(TextDirection, EntriesAndBoxesReadRightToLeftInArabicOnly) {
  struct Case {
    const char* lang;
    Qt::LayoutDirection want;
  };
  for (const Case& c :
       {Case{"ar", Qt::RightToLeft}, Case{"en", Qt::LeftToRight}, Case{"fr", Qt::LeftToRight}}) {
    LanguageScope scope(c.lang);
    QLineEdit entry;
    apply_text_direction(&entry);
    EXPECT_EQ(entry.layoutDirection(), c.want) << c.lang;
    EXPECT_EQ(text_direction(), c.want) << c.lang;
  }
  // The application itself stays left to right.
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  // A null widget must be accepted without a crash.
  apply_text_direction(nullptr);
}

TEST(MessageBoxes, GoThroughTheReplaceableHandler) {
  struct Shown {
    MessageKind kind;
    QWidget* owner;
    QString title, text;
  };
  std::vector<Shown> shown;
  QWidget owner;
  MessageBoxHandler previous = set_message_box_handler(
      [&](MessageKind kind, QWidget* o, const QString& title, const QString& text) {
        shown.push_back({kind, o, title, text});
        // Answers in kind, so that ask_yes_no has a Yes to turn into true.
        return kind == MessageKind::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
      });
  show_warning(&owner, "warning", "enter a name");
  show_info(&owner, "info", "saved");
  show_error(nullptr, "error", "failed");
  EXPECT_TRUE(ask_yes_no(&owner, "confirm", "delete?"));
  // The handler refers to locals of this test, so it is replaced before the assertion below can
  // leave the function.
  set_message_box_handler(previous);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(shown[0].owner, &owner);
  EXPECT_EQ(shown[0].text, "enter a name");
  EXPECT_EQ(shown[1].kind, MessageKind::Info);
  EXPECT_EQ(shown[2].kind, MessageKind::Error);
  EXPECT_EQ(shown[3].kind, MessageKind::YesNo);
}

TEST(Colors, PairsResolveForTheAppliedMode) {
  set_appearance_mode("dark");
  EXPECT_EQ(resolve_color(ColorPair("#ffffff", "#242424")), "#242424");
  // A pair made from one colour gives it whatever the mode.
  EXPECT_EQ(resolve_color(ColorPair("#720eec")), "#720eec");
  set_appearance_mode("light");
  EXPECT_EQ(resolve_color(ColorPair("#ffffff", "#242424")), "#ffffff");
  struct Case {
    const char* text;
    QColor want;
  };
  // The number after "gray" is a percentage of 255, rounded: 85 gives 216.75, so 217, and 30 gives
  // 76.5, so 77.
  for (const Case& c : {Case{"gray85", QColor(217, 217, 217)}, Case{"gray30", QColor(77, 77, 77)},
                        Case{"white", QColor(255, 255, 255)}, Case{"#1A1a1a", QColor(26, 26, 26)},
                        Case{"transparent", QColor(Qt::transparent)}}) {
    EXPECT_EQ(to_qcolor(c.text), c.want) << c.text;
  }
  EXPECT_FALSE(to_qcolor("not a colour").isValid());
  EXPECT_EQ(ColorPair::from_variant(QStringList{"a", "b"}), ColorPair("a", "b"));
  // One string is not a pair, so no value comes back.
  EXPECT_FALSE(ColorPair::from_variant(QStringList{"a"}).has_value());
}

}  // namespace
}  // namespace pos
