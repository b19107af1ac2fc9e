// The tab icons read from "assets/nav_icons": white and dark pictures, a missing or unreadable
// file, the returns tab's own stem, and one reading per process.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>

#include "reports/report_tab_bar.h"
#include "reports_fixture.h"
#include "support/widget_test_util.h"
#include "ui/colors.h"
#include "ui/themed_style.h"

namespace pos::test {
namespace {

// Adds picture files to the fresh program folder of the reports fixture. Tests put the files in
// place before they build a page, because pictures written after the first reading are not seen.
class ReportTabsTest : public ReportsTest {
 protected:
  // Makes the folder on each call, so no test has to prepare it. A test that uses neither picture
  // helper never creates it, and the first test below depends on that.
  QString icon_dir() {
    const QString d = dir_.file("assets/nav_icons");
    QDir().mkpath(d);
    return d;
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
  // without the picture.
  void picture(const QString& name, QColor color) {
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(QDir(icon_dir()).filePath(name)));
  }
  // The file exists and is named like a picture, but its bytes cannot be decoded. That is a
  // different case from a file that is missing.
  void garbage(const QString& name) {
    QFile f(QDir(icon_dir()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  static QColor shown(reports::ReportTabBar* bar, int i) {
    // Pixel (9, 9) is the middle of the 18 by 18 icon. The source pictures are one flat colour, so
    // scaling from 24 to 18 leaves the colour exact.
    return bar->icon_shown(i).toImage().pixelColor(9, 9);
  }
};

TEST_F(ReportTabsTest, WithoutTheFolderEveryTabShowsTextOnly) {
  auto page = make_page();
  auto* bar = page->tab_bar();
  ASSERT_EQ(bar->count(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(bar->button(i)->icon().isNull()) << i;
    EXPECT_FALSE(bar->button(i)->text().isEmpty()) << i;
  }
}

TEST_F(ReportTabsTest, EachTabTakesItsPicturesOrNone) {
  picture("rpt_dashboard.png", Qt::white);
  picture("rpt_dashboard_dark.png", Qt::black);
  picture("rpt_sales_reports.png", Qt::white);   // no dark picture
  picture("rpt_purchases_dark.png", Qt::black);  // no white picture
  garbage("rpt_zakat.png");
  picture("rpt_cashier.png", Qt::white);
  garbage("rpt_cashier_dark.png");
  picture("undo.png", Qt::red);  // the returns tab's stem
  picture("rpt_returns.png", Qt::green);
  auto page = make_page();
  auto* bar = page->tab_bar();
  set_appearance_mode("light");
  bar->set_active(_("rpt_tab_dashboard"));
  // Active: the white picture; inactive on the light background: the dark one.
  EXPECT_EQ(shown(bar, 0), QColor(Qt::white));
  // Marking another tab makes tab 0 inactive, which is what brings out its dark picture.
  bar->set_active(_("rpt_tab_sales"));
  EXPECT_EQ(shown(bar, 0), QColor(Qt::black));
  EXPECT_EQ(shown(bar, 1), QColor(Qt::white));
  // With zakat marked, tabs 0 and 1 are both inactive, so tab 1 now has to show something without
  // a dark file of its own.
  bar->set_active(_("rpt_tab_zakat"));
  EXPECT_EQ(shown(bar, 1), QColor(Qt::white));  // the white one serves both states
  // A dark picture alone gives no icon: the white one is required, the dark one optional.
  EXPECT_TRUE(bar->button(2)->icon().isNull());
  EXPECT_TRUE(bar->button(3)->icon().isNull());
  // Red, not green, shows that this tab reads undo.png and passes over rpt_returns.png.
  EXPECT_EQ(shown(bar, 4), QColor(Qt::red));
  // An unreadable dark file takes the whole icon away, while a missing one, as on tab 1, falls
  // back to the white picture.
  EXPECT_TRUE(bar->button(6)->icon().isNull());  // its dark file cannot be read
  EXPECT_TRUE(bar->button(7)->icon().isNull());
  EXPECT_EQ(bar->icon_shown(0).size(), QSize(18, 18));
}

TEST_F(ReportTabsTest, InTheDarkAppearanceInactiveTabsShowTheWhitePicture) {
  picture("rpt_dashboard.png", Qt::white);
  picture("rpt_dashboard_dark.png", Qt::black);
  set_appearance_mode("dark");
  auto page = make_page();
  page->set_active(_("rpt_tab_zakat"));
  EXPECT_EQ(shown(page->tab_bar(), 0), QColor(Qt::white));
  page->set_active(_("rpt_tab_dashboard"));
  // The active tab shows white here too, so in this mode both states share one picture.
  EXPECT_EQ(shown(page->tab_bar(), 0), QColor(Qt::white));
  EXPECT_TRUE(page->tab_bar()->button(0)->styleSheet().contains("#720eec"));
  // The mode is not tied to the page, so it is put back for the tests that follow.
  set_appearance_mode("light");
}

// A live switch of the mode reaches a page already built: its inactive tab changes picture and
// fill, both ways.
TEST_F(ReportTabsTest, ALiveSwitchOfTheModeRepaintsTheInactiveTabs) {
  picture("rpt_dashboard.png", Qt::white);
  picture("rpt_dashboard_dark.png", Qt::black);
  set_appearance_mode("light");
  auto page = make_page();
  page->set_active(_("rpt_tab_zakat"));
  EXPECT_EQ(shown(page->tab_bar(), 0), QColor(Qt::black));
  apply_mode_palette("dark");
  EXPECT_EQ(shown(page->tab_bar(), 0), QColor(Qt::white));
  EXPECT_TRUE(page->tab_bar()->button(0)->styleSheet().contains("#2b2b2b"));
  apply_mode_palette("light");
  EXPECT_EQ(shown(page->tab_bar(), 0), QColor(Qt::black));
  EXPECT_TRUE(page->tab_bar()->button(0)->styleSheet().contains("#e0e0e0"));
}

TEST_F(ReportTabsTest, TheFilesAreReadOncePerProcess) {
  picture("rpt_dashboard.png", Qt::white);
  auto first = make_page();
  // One file goes and another appears between the two pages. A second reading would lose the icon
  // of tab 0 and gain one on tab 3; neither may happen.
  QFile::remove(QDir(icon_dir()).filePath("rpt_dashboard.png"));
  picture("rpt_zakat.png", Qt::white);
  auto second = make_page();
  EXPECT_FALSE(second->tab_bar()->button(0)->icon().isNull());
  EXPECT_TRUE(second->tab_bar()->button(3)->icon().isNull());
}

TEST_F(ReportTabsTest, TabsRunFromTheStartSideOfTheLanguage) {
  for (const char* lang : {"ar", "en"}) {
    LanguageGuard guard(lang);
    auto page = make_page();
    page->resize(1366, 768);
    page->show();
    // Positions are final only once the page is shown and its pending layout events have run.
    flush_events();
    auto* bar = page->tab_bar();
    const int first = bar->button(0)->geometry().center().x();
    const int second = bar->button(1)->geometry().center().x();
    if (QString(lang) == "ar") {
      EXPECT_GT(first, second) << "the dashboard tab stands at the right";
      EXPECT_GT(first, bar->width() / 2);
      EXPECT_EQ(bar->button(0)->text(), "لوحة التحكم");
    } else {
      EXPECT_LT(first, second);
      EXPECT_LT(first, bar->width() / 2);
      EXPECT_EQ(bar->button(0)->text(), "Dashboard");
    }
  }
}

}  // namespace
}  // namespace pos::test
