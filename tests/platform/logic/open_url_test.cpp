// Web addresses handed to the browser: only http and https with a host get through.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/logic/shell_open.h"

namespace pos::platform {
namespace {

TEST(OpenUrl, OnlyHttpAndHttpsAddressesReachTheBrowser) {
  QStringList opened;
  // The opener is replaced for the whole process, so no browser starts and each address handed
  // over lands in the list.
  const ShellOpener previous = set_url_opener([&](const QString& url) { opened << url; });
  struct Case {
    const char* url;
    bool web;
  } cases[] = {
      {"https://example.com/download", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/x?y=1", true},
      {"  https://example.com  ", true},
      {"file:///C:/Windows/system32/calc.exe", false},
      {"C:\\setup.exe", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/pos.zip", false},
      {"http://", false},
      {"example.com", false},
      {"", false},
  };
  for (const auto& c : cases) {
    opened.clear();
    EXPECT_EQ(is_web_address(c.url), c.web) << c.url;
    if (c.web) {
      EXPECT_NO_THROW(open_url(c.url)) << c.url;
      EXPECT_EQ(opened, QStringList{QString(c.url).trimmed()}) << c.url;
    } else {
      EXPECT_THROW(open_url(c.url), ShellOpenError) << c.url;
      EXPECT_TRUE(opened.isEmpty()) << c.url;
    }
  }
  // The replacement refers to the local list, so it has to be removed before the list goes out of
  // scope.
  set_url_opener(previous);
}

}  // namespace
}  // namespace pos::platform
