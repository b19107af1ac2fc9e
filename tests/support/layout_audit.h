#pragma once
// The layout audit: shows a window on a till-sized screen and reports what a cashier would not
// see whole — a widget outside its window or screen, cut off by its parent (inside a scrolling
// body too, where only the view scrolls), a label, button, entry or drop-down whose text does not
// fit its rectangle, or an entry, drop-down or button shorter than the height it asks for (its
// size hint: squeezed by a layout without the room or held under it, its frame loses its lower
// edge).
//
// It also reports a text, figure or control that a floating widget (one put beside its parent's
// layout, as a card placed by hand) lies over, an entry or drop-down under an open suggestion
// list (a click aimed at it would pick a row), a table's figure (an amount,
// a quantity, a date) or a button drawn in a table's cell cut short, a scrolling box squeezed under
// three of its lines, and in a dialog a label of words standing at the far side of a button in its
// row against the language's reading direction.
//
// Widget tests run on the offscreen platform with one 800 x 800 primary screen (as Qt's default)
// and one screen of each audited size beside it; `show_on_screen` moves a window onto one.
// A widget whose text is cut on purpose (it elides) says so with the dynamic property
// "pos_elides" set to true; the audit then checks only its height.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QScreen;
class QTabWidget;
class QWidget;

namespace pos {
class CustomTreeTable;
class SearchList;
}  // namespace pos

namespace pos::test {

inline constexpr std::array<QSize, 3> kAuditSizes = {QSize(1280, 720), QSize(1366, 768),
                                                     QSize(1920, 1080)};

// One look of a window under audit: the interface language, the appearance mode and the till
// screen. Every page and dialog passes the audit in each of `audit_cases()`.
struct AuditCase {
  QString language;
  bool dark = false;
  QSize size;
  // "en dark 1366x768", for the failure lines.
  std::string name() const;
};
// The interface languages every page is audited in: Arabic, English and French.
inline constexpr std::array<const char*, 3> kAuditLanguages = {"ar", "en", "fr"};
QStringList audit_languages();
// Each audited language, light and dark, at each till size.
std::vector<AuditCase> audit_cases();

// Sets a case's language and appearance mode (palette and themed styles) while it lives, then
// Arabic and the light mode again.
class AuditCaseScope {
 public:
  explicit AuditCaseScope(const AuditCase& c);
  ~AuditCaseScope();
  AuditCaseScope(const AuditCaseScope&) = delete;
  AuditCaseScope& operator=(const AuditCaseScope&) = delete;
};

// Writes the offscreen screen configuration and points QT_QPA_PLATFORM at it; called by the
// widget tests' main before the application exists, when the platform is offscreen. With
// POS_TEST_WINDOW_FRAMES set, top-level windows have a frame around their inside, as a window
// manager's title bar and borders.
void configure_offscreen_screens();

// The screen of exactly that size, or nullptr (not on the offscreen platform set up above).
QScreen* audit_screen(QSize size);

// Puts the top-level `window` on the screen of that size: maximised (filling the screen's
// available area) when `maximise`, else at its own size, centred there; shows it and runs the
// pending events. Returns false when there is no such screen.
bool show_on_screen(QWidget* window, QSize size, bool maximise = true);

// Lays `window` out as the main window does: a sidebar of that width at the left, `page` (a child
// of `window`) filling the rest.
void place_beside_sidebar(QWidget* window, QWidget* page, int sidebar_width);

// A widget that fills its background while translucent (a scroll area's body) is reported too: it
// is left unpainted, so it shows what lies beneath.
// One line per problem in the shown top-level `window` and every visible widget in it:
// "<widget>: <problem>". Empty when nothing is hidden, cut or clipped.
QStringList audit_layout(QWidget* window);

// In the dark appearance mode: one line per widget (the outermost one) whose own area is mostly
// light, read from the window's picture — a page, panel, table or field left white on a dark
// page — and per label or button whose text hardly stands out from what it is drawn on (dark
// text on black, the dark accent on dark grey). Pictures are not judged, nor a widget with the
// dynamic property "pos_light_in_dark" (light on purpose) and what it holds. Empty in the light
// mode.
QStringList audit_dark_backgrounds(QWidget* window);
// Its mirror in the light mode: a widget whose area is mostly the dark mode's near-black greys,
// as left by a page that kept its dark colours when the mode went back to light. The dynamic
// property "pos_dark_in_light" marks what is dark on purpose. Empty in the dark mode.
QStringList audit_dark_leftovers(QWidget* window);

// The contrast ratio of two colours (1 to 21), by their relative luminance.
double contrast_ratio(const QColor& a, const QColor& b);
// How well what is drawn on a picture stands out: the contrast of the colour farthest from its
// commonest colour (the ground, given back in `ground` when asked) against that ground.
double ink_contrast(const QImage& picture, QRgb* ground = nullptr);

// Runs the event loop until `window` audits clean and stays clean for `quiet_ms`, longer than
// the timers by which pages finish their layout (a page can pass through a clean state on its
// way to the final one). False when that does not happen within `timeout_ms`.
bool wait_layout_settled(QWidget* window, int timeout_ms = 10000, int quiet_ms = 300);

// Fails the running test with every problem `audit_layout` finds in `window` (and, in the dark
// mode, `audit_dark_backgrounds`), naming `what`, the language and the window's screen size.
void expect_layout_clean(QWidget* window, const std::string& what = {});

// With `list` open, `next` shows clear of it and what a click aimed at its middle reaches is
// `next`; an entry clicked there takes the focus and no row is chosen.
void expect_clear_of_list(SearchList* list, QWidget* next, QWidget* window);

// "column: text" for each cell of the table's rows drawn cut short, outside the columns in
// `may_cut`.
QStringList cut_cells(CustomTreeTable* table, const QStringList& may_cut = {});
// "column: heading" for each heading of the table drawn cut short by its column.
QStringList cut_headings(CustomTreeTable* table);

// The pixels an entry has for its text, inside its frame, padding and margins.
int entry_text_room(const QLineEdit* entry);

// Where the texts of a drop-down stand, read from its pictures: one line per text, of the closed
// box and of each row of its open list not highlighted, that stands in the wrong half (the right
// one when `right`, else the left). Opens the list and closes it again.
QStringList drop_down_side_faults(QComboBox* combo, bool right);
// Where the tabs of a tab widget stand: one line per tab out of the reading order from its side
// (the right one when `right`, else the left), and one when the first tab is away from that
// edge of the tab widget.
QStringList tab_side_faults(QTabWidget* tabs, bool right);

// Where the controls a cashier may aim at next stand (every shown entry, button and drop-down in
// `area`, on the screen), to tell after a step of the work whether one moved under the hand.
struct ControlPlaces {
  struct Place {
    QPointer<const QWidget> widget;
    QString what;
    QRect at;
  };
  std::vector<Place> places;
};
// The controls of `area` whose top stands above `above`'s top (all of them without `above`).
ControlPlaces control_places(const QWidget* area, const QWidget* above = nullptr);
// One line per control of `before` that stands elsewhere now or no longer shows:
// "<widget>: moved from (x, y) w x h to (x, y) w x h". Runs the pending events first.
QStringList moved_controls(const ControlPlaces& before);

// True when the whole of `w` can be seen without scrolling: inside its window and inside the
// shown part of every scroll area around it (the save button, the login button).
bool fully_in_view(const QWidget* w);

// Describes a widget for the audit's lines: class, object name and text.
QString describe_widget(const QWidget* w);

}  // namespace pos::test
