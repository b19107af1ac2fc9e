// The table QR code's address and the file name proposed for it: whatever a table number holds,
// it stays one path segment and never leaves the chosen folder.
#include "restaurant/logic/table_qr.h"

#include <gtest/gtest.h>

namespace pos::restaurant {
namespace {

TEST(TableQrUrl, TheNumberIsOneSegmentAfterTheStore) {
  cloud::RequestContext context;
  context.server_url = "https://cloud.example";
  context.store_id = QString("S1");
  context.given_key = QString("K1");
  const std::vector<std::pair<QString, QString>> cases{
      {"12", "https://cloud.example/stores/S1/table-qr/12"},
      {"5/6", "https://cloud.example/stores/S1/table-qr/5%2F6"},
      {"A 1", "https://cloud.example/stores/S1/table-qr/A%201"},
      {"?#%", "https://cloud.example/stores/S1/table-qr/%3F%23%25"},
  };
  for (const auto& [number, url] : cases) EXPECT_EQ(table_qr_url(context, number), url);
}

TEST(QrFileName, KeepsOnlyPlainFileNameCharacters) {
  const std::vector<std::pair<QString, QString>> cases{
      {"5", "dorvane_table_qr_5.png"},          {"5/6", "dorvane_table_qr_56.png"},
      {"../a\\b", "dorvane_table_qr_..ab.png"}, {"A-1_b.c", "dorvane_table_qr_A-1_b.c.png"},
      {"طاولة ٣ 3", "dorvane_table_qr_3.png"},
  };
  for (const auto& [number, name] : cases) EXPECT_EQ(qr_file_name(number), name);
}

}  // namespace
}  // namespace pos::restaurant
