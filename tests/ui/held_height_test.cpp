// A control held at a least height keeps what its font and style ask for as they change, on a
// page with room for it and in a scrolling body too short for its rows, which the scroll area
// squeezes to its layout's least height before it scrolls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/translator.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/program_fonts.h"
#include "support/widget_test_util.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/live_scaling.h"
#include "ui/widget_style.h"

namespace pos::test {
namespace {

// A page that scales its controls with its width, as the screens do.
class ScaledPage : public QWidget, public LiveScalingMixin {
 public:
  ScaledPage() { _init_live_scaling(); }
  using LiveScalingMixin::_register_scale;
};

enum class Place { page, short_body };

// The controls on their page: one above a filler taking the rest of the window, or six in a
// scrolling body shorter than they ask.
struct Holder {
  std::unique_ptr<ScaledPage> page = std::make_unique<ScaledPage>();
  std::vector<QWidget*> controls;

  Holder(const std::function<QWidget*(QWidget*)>& make, Place place) {
    auto* column = new QVBoxLayout(page.get());
    if (place == Place::page) {
      controls.push_back(make(page.get()));
      column->addWidget(controls.back());
      column->addStretch(1);
    } else {
      auto* area = new QScrollArea(page.get());
      area->setWidgetResizable(true);
      auto* body = new QWidget(area);
      auto* rows = new QVBoxLayout(body);
      for (int i = 0; i < 6; ++i) {
        controls.push_back(make(body));
        rows->addWidget(controls.back());
      }
      area->setWidget(body);
      // Three lines of the biggest font below, as the audit asks of a scrolling box.
      area->setFixedHeight(210);
      column->addWidget(area);
      column->addStretch(1);
    }
    page->resize(500, 400);
    page->show();
    flush_events();
  }
  void hold(int least) {
    for (QWidget* c : controls) ui_style::hold_height(c, least);
    flush_events();
  }
  void change(const std::function<void(QWidget*)>& how) {
    for (QWidget* c : controls) how(c);
    flush_events();
  }
  QWidget* control() const { return controls.front(); }
  // Each control at its least height, or at what it asks for where that is more.
  void expect_held(int least) const {
    for (QWidget* c : controls) {
      EXPECT_EQ(c->height(), std::max(least, c->sizeHint().height()));
    }
    const QStringList problems = audit_layout(page.get());
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
  }
};

struct Kind {
  const char* name;
  std::function<QWidget*(QWidget*)> make;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"entry", [](QWidget* p) { return new QLineEdit(QStringLiteral("1,500.00"), p); }},
      {"drop-down",
       [](QWidget* p) {
         auto* c = new QComboBox(p);
         c->addItem(_("cash"));
         return c;
       }},
      {"button", [](QWidget* p) { return new QPushButton(ui::caption(_("save")), p); }},
  };
  return all;
}

// Below the hint of every control in the program's font, and above it.
constexpr int kLeastHeights[] = {24, 56};

// Each change makes the controls ask for more than before, and they take it; undone, they go
// back, never under their least height. The Arabic interface without the program's font draws
// in Noto Sans Arabic, whose line is taller than Cairo's.
TEST(HeldHeight, FollowsItsFontItsStyleAndTheInterfaceFont) {
  struct Change {
    const char* name;
    std::function<void(QWidget*)> apply;
    std::function<void(QWidget*)> undo;
  };
  std::unique_ptr<ProgramFontScope> font_scope;
  const std::vector<Change> changes = {
      {"a bigger font of its own", [](QWidget* w) { w->setFont(cairo_font(26)); },
       [](QWidget* w) { w->setFont(cairo_font(9)); }},
      {"a style sheet with room around its text",
       [](QWidget* w) { w->setStyleSheet(QStringLiteral("padding: 14px 4px;")); },
       [](QWidget* w) { w->setStyleSheet(QString()); }},
      {"the interface font without the program's",
       [&](QWidget*) {
         if (!font_scope) font_scope = std::make_unique<ProgramFontScope>(ProgramFont::kMissing);
       },
       [&](QWidget*) { font_scope.reset(); }},
  };
  const LanguageGuard arabic(QStringLiteral("ar"));
  for (const Place place : {Place::page, Place::short_body}) {
    for (const Change& change : changes) {
      for (const Kind& kind : kinds()) {
        for (const int least : kLeastHeights) {
          SCOPED_TRACE(std::string(place == Place::page ? "on a page, " : "in a short body, ") +
                       change.name + ", " + kind.name + ", least " + std::to_string(least));
          Holder held(kind.make, place);
          held.hold(least);
          const int asked = held.control()->sizeHint().height();
          held.expect_held(least);
          held.change(change.apply);
          ASSERT_GT(held.control()->sizeHint().height(), asked) << "the change asks for no more";
          held.expect_held(least);
          held.change(change.undo);
          held.expect_held(least);
        }
      }
    }
  }
}

// A page scaled up gives the control a bigger font than its scaled height leaves room for, and
// scaled down a height over what the smaller font asks: it takes the larger each time.
TEST(HeldHeight, TakesWhatAScaledFontAsksForOnAScaledPage) {
  for (const Place place : {Place::page, Place::short_body}) {
    for (const Kind& kind : kinds()) {
      SCOPED_TRACE(std::string(place == Place::page ? "on a page, " : "in a short body, ") +
                   kind.name);
      Holder held(kind.make, place);
      for (QWidget* c : held.controls) held.page->_register_scale(c, 30, std::nullopt, 12);
      for (const double scale : {1.35, 0.65, 1.0, 1.35}) {
        SCOPED_TRACE(scale);
        held.page->apply_live_scale(scale);
        flush_events();
        held.expect_held(scaled_size(30, scale));
      }
      EXPECT_GT(held.control()->height(), scaled_size(30, 1.35)) << "its font asks for no more";
    }
  }
}

}  // namespace
}  // namespace pos::test
