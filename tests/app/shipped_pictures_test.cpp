// The build ships every picture the pages read from the program folder, each one decodable.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>

namespace {

const QDir kProgram(QStringLiteral(POS_BUILT_PROGRAM_DIR));

TEST(ShippedPictures, EveryIconThePagesReadIsInTheProgramFolder) {
  const char* const names[] = {
      // sidebar
      "sales", "products", "achats", "clients", "fournisseurs", "depenses", "manufacturing",
      "rapports", "journal", "utilisateurs", "parametres", "logout",
      // sales buttons
      "cart", "undo", "trash", "hold",
      // product editor option rows
      "pin_dark", "raw_material_dark", "globe_dark", "price_tag_dark", "discount_tag_dark",
      "carton_box_dark", "calendar_dark",
      // cloud pages
      "cloud_dark", "globe_white", "search_white", "copy_white", "eye_white", "save_white",
      "refresh_white", "upload_white", "link_dark", "store_dark", "lock_white",
      // report tabs, white and dark
      "rpt_dashboard", "rpt_sales_reports", "rpt_purchases", "rpt_zakat", "rpt_profits",
      "rpt_cashier", "rpt_inventory", "rpt_dashboard_dark", "rpt_sales_reports_dark",
      "rpt_purchases_dark", "rpt_zakat_dark", "rpt_profits_dark", "rpt_cashier_dark",
      "rpt_inventory_dark", "undo_dark"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const QImage image(kProgram.filePath(QStringLiteral("assets/nav_icons/%1.png").arg(name)));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    EXPECT_TRUE(image.hasAlphaChannel());
    // Something is drawn, and the background stays transparent.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x)
        drawn = image.pixelColor(x, y).alpha() > 200;
    EXPECT_TRUE(drawn);
  }
}

TEST(ShippedPictures, ProgramIconAndProductPlaceholder) {
  QImageReader icon(kProgram.filePath(QStringLiteral("icon.ico")));
  EXPECT_EQ(icon.format(), "ico");
  const QImage logo = icon.read();
  ASSERT_FALSE(logo.isNull());
  // The splash shows it at 140 x 140: it must not be scaled up.
  EXPECT_GE(logo.width(), 140);
  const QImage placeholder(kProgram.filePath(QStringLiteral("assets/product_placeholder.png")));
  ASSERT_FALSE(placeholder.isNull());
  EXPECT_GE(placeholder.width(), 110);
}

}  // namespace
