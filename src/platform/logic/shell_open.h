#pragma once
// Opening a file with the program the system associates with its type (a PDF with the PDF
// viewer), as the desktop does on a double click.

#include <QString>
#include <functional>
#include <stdexcept>

namespace pos::platform {

// The system refused to open the file, or knows no program for it.
class ShellOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Hands `path` to the associated program and returns at once; throws ShellOpenError when the
// system refuses.
void shell_open(const QString& path);

// Test seam: replaces what shell_open does (it may throw to simulate a refusal); an empty opener
// restores the system's. Returns the previous one.
using ShellOpener = std::function<void(const QString& path)>;
ShellOpener set_shell_opener(ShellOpener opener);

// True for an http or https address with a host: the only addresses handed to the browser.
bool is_web_address(const QString& url);
// Opens the web address in the default browser and returns at once; throws ShellOpenError for
// any other kind of address (nothing is opened) or when the system refuses.
void open_url(const QString& url);
// Test seam beside set_shell_opener: replaces the browser for addresses that passed the check.
ShellOpener set_url_opener(ShellOpener opener);

}  // namespace pos::platform
