#include "ui/window_fit.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "support/layout_audit.h"
#include "support/widget_test_util.h"
#include "ui_test_util.h"

namespace pos {
namespace {

TEST(FitWindowGeometry, ClampsToTheScreenAndCentres) {
  struct Case {
    QSize screen;
    int width, height, margin, bottom_margin;
    const char* want;
  };
  const Case cases[] = {
      {{1366, 768}, 1300, 850, 20, 80, "1300x688+33+40"},
      {{1920, 1080}, 1300, 850, 20, 80, "1300x850+310+115"},
      {{1920, 1080}, 2000, 1200, 20, 80, "1900x1000+10+40"},
      {{1366, 768}, 901, 500, 20, 80, "901x500+233+134"},      // halves round down separately
      {{1366, 768}, 1300, 850, 20, -200, "1300x850+33+0"},     // the top edge stops at 0
      {{1366, 768}, 1500, 400, -100, 80, "1466x400+-50+184"},  // the left edge is not clamped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        geometry_text(fit_rect_on_screen(c.screen, c.width, c.height, c.margin, c.bottom_margin)),
        c.want)
        << c.want;
  }
}

TEST(FitWindowGeometry, MeasuresTheScreenThatShowsTheWindow) {
  QWidget window;
  window.resize(300, 200);
  ASSERT_NE(window.screen(), nullptr);
  const QSize screen = window.screen()->geometry().size();
  EXPECT_EQ(fit_window_geometry(&window, 1300, 850),
            geometry_text(fit_rect_on_screen(screen, 1300, 850)));
  EXPECT_EQ(fit_window_rect(&window, 100, 100), fit_rect_on_screen(screen, 100, 100));
}

// Widget tests run with one screen of each till size beside the primary one.
TEST(FitWindowGeometry, FitsOnTheScreenOfTheWindowNotThePrimaryOne) {
  QScreen* till = test::audit_screen(QSize(1366, 768));
  ASSERT_NE(till, nullptr);
  QWidget window;
  window.setScreen(till);
  const QRect r = fit_window_rect(&window, 1300, 850);
  EXPECT_EQ(r.size(), QSize(1300, 688));
  EXPECT_TRUE(till->geometry().contains(r));
}

TEST(FitWindowGeometry, OpensOverTheOpenerAndStaysOnItsScreen) {
  QScreen* till = test::audit_screen(QSize(1366, 768));
  ASSERT_NE(till, nullptr);
  const QRect screen = till->geometry();
  struct Case {
    QRect opener;  // in the screen's own coordinates
    QSize wanted;
    QRect want;
  };
  const Case cases[] = {
      // A maximised main window: centred on it.
      {{0, 0, 1366, 768}, {500, 450}, {433, 159, 500, 450}},
      // A small opener near the corner: over it, pushed back onto the screen.
      {{0, 0, 200, 100}, {500, 450}, {0, 0, 500, 450}},
      {{1200, 600, 166, 168}, {500, 450}, {866, 278, 500, 450}},
      // Larger than the screen: clamped as for a window of its own.
      {{0, 0, 1366, 768}, {1300, 850}, {33, 40, 1300, 688}},
  };
  for (const Case& c : cases) {
    QWidget opener;
    opener.setScreen(till);
    opener.setGeometry(c.opener.translated(screen.topLeft()));
    opener.show();
    test::flush_events();
    EXPECT_EQ(fit_window_over(&opener, c.wanted.width(), c.wanted.height()),
              c.want.translated(screen.topLeft()))
        << geometry_text(c.opener).toStdString();
  }
}

}  // namespace
}  // namespace pos
