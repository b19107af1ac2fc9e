// The layout audit finds what a cashier could not see whole, and only that.
#include "support/layout_audit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>
#include <memory>

#include "core/translator.h"
#include "support/widget_test_util.h"
#include "ui/colors.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"
#include "ui/search_list.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::test {
namespace {

bool mentions(const QStringList& problems, const QString& what) {
  for (const QString& p : problems)
    if (p.contains(what)) return true;
  return false;
}

// What shows beneath or hardly shows at all: a card on a window's cover that leaves its body
// unpainted, a text on a floor plan cut by the view, and in the dark look a dark text on a dark
// ground and a list row left light. A painted card, a text wholly in view, a readable text and a
// dark row pass.
TEST(LayoutAudit, FindsSeeThroughCardsCutSceneTextsAndDarkLeftovers) {
  apply_mode_palette(QStringLiteral("dark"));
  QWidget window;
  window.resize(800, 600);
  window.setStyleSheet(QStringLiteral("QWidget { background: #1a1a1a; color: #ecf0f1; }"));
  auto* cover = new DimOverlay(&window);
  auto* clear_card = new QWidget(cover);
  clear_card->setObjectName("clear_card");
  clear_card->setAttribute(Qt::WA_NoSystemBackground);
  clear_card->setGeometry(20, 20, 200, 150);
  auto* painted_card = new QFrame(cover);
  painted_card->setObjectName("painted_card");
  painted_card->setStyleSheet(QStringLiteral("QFrame#painted_card { background: #242424; }"));
  painted_card->setGeometry(240, 20, 200, 150);
  auto* view = new QGraphicsView(cover);
  view->setObjectName("floor");
  view->setGeometry(20, 200, 300, 120);
  auto* scene = new QGraphicsScene(view);
  view->setScene(scene);
  view->setSceneRect(0, 0, 298, 118);
  scene->addSimpleText(QStringLiteral("cut hint"))->setPos(-60, 20);
  scene->addSimpleText(QStringLiteral("whole hint"))->setPos(40, 60);
  auto* dim = new QLabel(QStringLiteral("dark on dark"), cover);
  dim->setObjectName("dim");
  dim->setStyleSheet(QStringLiteral("QLabel { background: #242424; color: #2c3e50; }"));
  dim->setGeometry(340, 200, 200, 40);
  auto* clear = new QLabel(QStringLiteral("light on dark"), cover);
  clear->setObjectName("clear");
  clear->setStyleSheet(QStringLiteral("QLabel { background: #242424; color: #ecf0f1; }"));
  clear->setGeometry(340, 250, 200, 40);
  auto* list = new QListWidget(cover);
  list->setObjectName("list");
  list->setGeometry(560, 200, 200, 200);
  list->addItem(QStringLiteral("dark row"));
  list->addItem(QStringLiteral("light row"));
  list->item(1)->setBackground(QColor("#e8f5e9"));
  list->item(1)->setForeground(QColor("#1b5e20"));
  window.show();
  flush_events();
  const QStringList found = audit_layout(&window) + audit_dark_backgrounds(&window);
  apply_mode_palette(QStringLiteral("light"));
  const auto says = [&](const QString& what, const QString& problem) {
    for (const QString& line : found)
      if (line.contains(what) && line.contains(problem)) return true;
    return false;
  };
  EXPECT_TRUE(says("'clear_card'", "see-through")) << found.join('\n').toStdString();
  EXPECT_FALSE(says("'painted_card'", "see-through"));
  EXPECT_TRUE(says("\"cut hint\"", "cut by the view"));
  EXPECT_FALSE(says("\"whole hint\"", "cut by the view"));
  EXPECT_TRUE(says("'dim'", "hard to read"));
  EXPECT_FALSE(says("'clear'", "hard to read"));
  EXPECT_TRUE(says("'list'", "row 1: light background"));
  EXPECT_FALSE(says("'list'", "row 0"));
}

TEST(LayoutAudit, EveryAuditedSizeHasItsScreen) {
  for (const QSize& s : kAuditSizes) {
    QScreen* screen = audit_screen(s);
    ASSERT_NE(screen, nullptr) << s.width() << "x" << s.height();
    EXPECT_EQ(screen->geometry().size(), s);
  }
}

TEST(LayoutAudit, AWellLaidOutWindowHasNoProblem) {
  for (const QSize& s : kAuditSizes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Total: 1,500.00")));
    layout->addWidget(new QPushButton(QStringLiteral("Save")));
    auto* entry = new QLineEdit;
    entry->setPlaceholderText(QStringLiteral("Barcode"));
    layout->addWidget(entry);
    ASSERT_TRUE(show_on_screen(&window, s));
    EXPECT_EQ(window.geometry(), audit_screen(s)->availableGeometry());
    EXPECT_TRUE(audit_layout(&window).isEmpty()) << audit_layout(&window).join('\n').toStdString();
  }
}

// A card put over a page beside its parent's layout hides the total and the button beneath it;
// the same card laid out in the layout, and a dialog's rounded edge drawn over its content, hide
// nothing.
TEST(LayoutAudit, ReportsWhatAFloatingCardLiesOver) {
  for (const bool laid_out : {false, true}) {
    SCOPED_TRACE(laid_out ? "in the layout" : "floating");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* total = new QLabel(QStringLiteral("Total : 1,440.00 DZD"), &window);
    total->setObjectName("total");
    column->addWidget(total);
    auto* save = new QPushButton(QStringLiteral("Save"), &window);
    save->setObjectName("save");
    column->addWidget(save);
    column->addStretch(1);
    auto* card = new QLabel(QStringLiteral("Reminder (1)"), &window);
    card->setObjectName("card");
    if (laid_out) column->addWidget(card);
    auto* edge = new QWidget(&window);
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);
    ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
    edge->setGeometry(window.rect());
    if (!laid_out) {
      card->setGeometry(total->geometry().united(save->geometry()));
      card->raise();
    }
    const QStringList problems = audit_layout(&window);
    EXPECT_EQ(mentions(problems, "'total' \"Total : 1,440.00 DZD\": covered"), !laid_out)
        << problems.join('\n').toStdString();
    EXPECT_EQ(mentions(problems, "'save' \"Save\": covered"), !laid_out);
    EXPECT_FALSE(mentions(problems, "covered by the floating QWidget"));
  }
}

TEST(LayoutAudit, ReportsCutTextsAndWidgetsOutsideTheWindow) {
  QWidget window;
  window.resize(400, 300);
  auto* narrow = new QLabel(QStringLiteral("A label far too long for its forty pixels"), &window);
  narrow->setObjectName("narrow");
  narrow->setGeometry(10, 10, 40, 30);
  auto* flat = new QPushButton(QStringLiteral("Save"), &window);
  flat->setObjectName("flat");
  flat->setGeometry(10, 50, 120, 4);
  auto* below = new QPushButton(QStringLiteral("OK"), &window);
  below->setObjectName("below");
  below->setGeometry(10, 290, 80, 30);
  auto* entry = new QLineEdit(&window);
  entry->setObjectName("entry");
  entry->setPlaceholderText(QStringLiteral("Scan a barcode or type a product name"));
  entry->setGeometry(10, 100, 60, 30);
  auto* elided = new QLabel(QStringLiteral("Elided on purpose, very long text"), &window);
  elided->setObjectName("elided");
  elided->setProperty("pos_elides", true);
  elided->setGeometry(10, 150, 40, 30);
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
  const QStringList problems = audit_layout(&window);
  EXPECT_TRUE(mentions(problems, "'narrow'"));
  EXPECT_TRUE(mentions(problems, "'flat'"));
  EXPECT_TRUE(mentions(problems, "'below'"));
  EXPECT_TRUE(mentions(problems, "'entry'"));
  EXPECT_FALSE(mentions(problems, "'elided'"));
}

TEST(LayoutAudit, ScrolledContentAndHiddenWidgetsAreNotProblems) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* area = new QScrollArea;
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  for (int i = 0; i < 80; ++i) column->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
  area->setWidget(content);
  layout->addWidget(area);
  auto* hidden = new QLabel(QStringLiteral("Hidden and far too long for its place"), &window);
  hidden->setGeometry(5000, 5000, 10, 10);
  hidden->hide();
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[0]));
  EXPECT_TRUE(audit_layout(&window).isEmpty()) << audit_layout(&window).join('\n').toStdString();
}

// A body wider than a scroll area that does not scroll sideways runs under the vertical scroll
// bar and past the area: reported once, for the body. Where the area scrolls sideways the user
// reaches it.
TEST(LayoutAudit, ContentPastASideThatDoesNotScrollIsReported) {
  const std::pair<Qt::ScrollBarPolicy, bool> cases[] = {{Qt::ScrollBarAlwaysOff, true},
                                                        {Qt::ScrollBarAsNeeded, false}};
  for (const auto& [sideways, reported] : cases) {
    SCOPED_TRACE(sideways);
    QWidget window;
    window.resize(400, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(sideways);
    auto* body = new QWidget;
    body->setObjectName("wide_body");
    body->setMinimumSize(600, 900);
    auto* row = new QVBoxLayout(body);
    row->addWidget(new QLabel(QStringLiteral("Store Status")));
    area->setWidget(body);
    layout->addWidget(area);
    ASSERT_TRUE(show_on_screen(&window, kAuditSizes[0], false));
    const QStringList problems = audit_layout(&window);
    EXPECT_EQ(mentions(problems, "'wide_body'"), reported) << problems.join('\n').toStdString();
    EXPECT_FALSE(mentions(problems, "Store Status")) << problems.join('\n').toStdString();
  }
}

// Texts the window cuts although nothing is wrong with its size: a chip whose padding leaves
// its text no room, a caption elided, a figure cut by its ellipsis, an entry showing part of
// what the page put in it. Their well-made twins pass.
TEST(LayoutAudit, ReportsTextsCutInsideTheirOwnBox) {
  QWidget window;
  window.resize(700, 400);
  const QString padded = QStringLiteral("QPushButton { padding: 0 12px; border: none; }");
  auto* chip = new QPushButton(QStringLiteral("Today"), &window);
  chip->setObjectName("tight_chip");
  chip->setStyleSheet(padded);
  chip->setGeometry(10, 10, chip->fontMetrics().horizontalAdvance("Today") + 8, 30);
  auto* roomy = new QPushButton(QStringLiteral("Today"), &window);
  roomy->setObjectName("roomy_chip");
  roomy->setStyleSheet(padded);
  roomy->setGeometry(10, 50, roomy->fontMetrics().horizontalAdvance("Today") + 40,
                     roomy->sizeHint().height());
  const auto elided = [&](const char* name, const QString& full, int y) {
    auto* l = new QLabel(&window);
    l->setObjectName(name);
    l->setProperty("pos_elides", true);
    l->setGeometry(200, y, 60, 30);
    l->setText(l->fontMetrics().elidedText(full, Qt::ElideRight, 56));
    l->setToolTip(full);
  };
  elided("caption", _("total_sales"), 10);
  elided("figure", QStringLiteral("1,234,567.50"), 50);
  elided("name", QStringLiteral("Ceylon tea from the high gardens"), 90);
  const QString address = QStringLiteral("https://cloud.example.com/api");
  auto* narrow = new QLineEdit(address, &window);
  narrow->setObjectName("narrow_entry");
  narrow->setGeometry(300, 10, 80, 30);
  auto* scrolls = new QLineEdit(address, &window);
  scrolls->setObjectName("scrolling_entry");
  scrolls->setProperty("pos_elides", true);
  scrolls->setGeometry(300, 50, 80, scrolls->sizeHint().height());
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
  const QStringList problems = audit_layout(&window);
  const auto says = [&](const QString& what, const QString& problem) {
    for (const QString& p : problems)
      if (p.contains(what) && p.contains(problem)) return true;
    return false;
  };
  EXPECT_TRUE(says("'tight_chip'", "px wide in")) << problems.join('\n').toStdString();
  EXPECT_FALSE(says("'roomy_chip'", "px wide in"));
  EXPECT_TRUE(says("'caption'", "interface text elided"));
  EXPECT_TRUE(says("'figure'", "figure cut"));
  EXPECT_FALSE(mentions(problems, "'name'"));
  EXPECT_TRUE(says("'narrow_entry'", "px wide in"));
  EXPECT_FALSE(mentions(problems, "'scrolling_entry'"));
}

// A till footer squeezed under a card: an entry, a drop-down and a button held below the height
// they ask for lose their lower edge, and an entry at its own height in a row too short for it is
// cut by the row, in a scrolling body as well as on the page. The well-made twin holds each
// control at least at its size hint and each row tall enough for it, and passes.
TEST(LayoutAudit, ReportsAControlShorterThanItAsksOrCutByItsParent) {
  for (const bool well_made : {false, true}) {
    SCOPED_TRACE(well_made ? "well made" : "squeezed");
    QWidget window;
    window.resize(500, 600);
    auto* column = new QVBoxLayout(&window);
    auto* paid = new QLineEdit(&window);
    paid->setObjectName("paid");
    paid->setPlaceholderText(QStringLiteral("0.00"));
    auto* method = new QComboBox(&window);
    method->setObjectName("method");
    method->addItem(QStringLiteral("Cash"));
    auto* save = new QPushButton(QStringLiteral("Save"), &window);
    save->setObjectName("save");
    for (QWidget* control : std::initializer_list<QWidget*>{paid, method, save}) {
      const int asked = control->sizeHint().height();
      if (well_made)
        ui_style::hold_height(control, asked - 6);
      else
        control->setFixedHeight(asked - 6);
      column->addWidget(control);
    }
    // A row of its own height around an entry fixed at the height it asks for.
    const auto row = [&](QWidget* parent, const char* name) {
      auto* frame = new QFrame(parent);
      auto* line = new QHBoxLayout(frame);
      line->setContentsMargins(0, 0, 0, 0);
      auto* entry = new QLineEdit(frame);
      entry->setObjectName(QString::fromLatin1(name));
      entry->setFixedHeight(entry->sizeHint().height());
      line->addWidget(entry);
      const int room = entry->sizeHint().height();
      frame->setFixedHeight(well_made ? room : room - 8);
      return frame;
    };
    column->addWidget(row(&window, "due_date"));
    auto* area = new QScrollArea(&window);
    area->setWidgetResizable(true);
    auto* body = new QWidget(area);
    auto* lines = new QVBoxLayout(body);
    lines->addWidget(row(body, "scrolled_due_date"));
    for (int i = 0; i < 30; ++i) lines->addWidget(new QLabel(QStringLiteral("Line %1").arg(i)));
    area->setWidget(body);
    column->addWidget(area, 1);
    ASSERT_TRUE(show_on_screen(&window, kAuditSizes[0], false));
    const QStringList problems = audit_layout(&window);
    const std::string all = problems.join('\n').toStdString();
    const auto says = [&](const char* what, const char* problem) {
      for (const QString& p : problems)
        if (p.contains(QString::fromLatin1(what)) && p.contains(QString::fromLatin1(problem)))
          return true;
      return false;
    };
    for (const char* name : {"'paid'", "'method'", "'save'"})
      EXPECT_EQ(says(name, "shorter than the"), !well_made) << name << "\n" << all;
    EXPECT_EQ(says("'due_date'", "cut off by its parent"), !well_made) << all;
    EXPECT_EQ(says("'scrolled_due_date'", "cut off by its parent"), !well_made) << all;
    if (well_made) {
      EXPECT_TRUE(problems.isEmpty()) << all;
    }
  }
}

// A title with a close mark over its text is reported, both ways round; a mark beside it is not.
TEST(LayoutAudit, ReportsATextUnderAnotherControl) {
  QWidget window;
  window.resize(500, 200);
  auto* title = new QLabel(QStringLiteral("Sale details for a walk-in customer"), &window);
  title->setObjectName("title");
  title->setGeometry(10, 10, title->sizeHint().width(), 30);
  auto* over = new QPushButton(QStringLiteral("x"), &window);
  over->setObjectName("over_mark");
  over->setGeometry(title->sizeHint().width() - 20, 10, 28, 28);
  auto* other = new QLabel(QStringLiteral("Total"), &window);
  other->setObjectName("other");
  other->setGeometry(10, 100, other->sizeHint().width(), 30);
  auto* beside = new QPushButton(QStringLiteral("x"), &window);
  beside->setObjectName("beside_mark");
  beside->setGeometry(other->sizeHint().width() + 30, 100, 28, beside->sizeHint().height());
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
  const QStringList problems = audit_layout(&window);
  EXPECT_TRUE(mentions(problems,
                       "QLabel 'title' \"Sale details for a walk-in customer\": text "
                       "overlapped by QPushButton 'over_mark'"))
      << problems.join('\n').toStdString();
  EXPECT_FALSE(mentions(problems, "beside_mark")) << problems.join('\n').toStdString();
}

// A suggestion shortened by its list, and a table row too short for its cell's two lines.
TEST(LayoutAudit, ReportsElidedSuggestionsAndCellsTallerThanTheirRow) {
  QWidget window;
  window.resize(600, 400);
  auto* field = new QLineEdit(&window);
  field->setGeometry(10, 10, 120, 30);
  // A list drawn inside a widget no wider than the field cannot widen: its row is cut.
  auto* page = new QWidget(&window);
  page->setGeometry(0, 0, 140, 300);
  field->setParent(page);
  auto* list = new SearchList(page, true);
  list->setObjectName("suggestions");
  window.show();
  list->show_rows(field, {QStringLiteral("Ali Benali Distribution")},
                  {QStringLiteral(" - 1,232,352.35 DZD")});
  auto* rows = new QTableWidget(2, 1, &window);
  rows->setObjectName("rows");
  rows->setGeometry(200, 10, 300, 200);
  rows->verticalHeader()->setDefaultSectionSize(24);
  rows->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Computer\n(Ali)")));
  rows->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Phone (Sara)")));
  rows->show();
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
  const QStringList problems = audit_layout(&window);
  EXPECT_TRUE(mentions(problems, "suggestion 0 elided")) << problems.join('\n').toStdString();
  EXPECT_TRUE(mentions(problems, "row 0 column 0")) << problems.join('\n').toStdString();
  EXPECT_FALSE(mentions(problems, "row 1 column 0")) << problems.join('\n').toStdString();
}

// The till's product entry under the customer suggestions, which keep to their entry: a click
// aimed at it picks a row. The same list kept clear of it opens under it, and a long name cut at
// its end to the field's width, its start and debt shown, passes.
TEST(LayoutAudit, ReportsAnEntryUnderASuggestionList) {
  // A list never kept to its field lies over the entry as well.
  enum class Kept { Never, ToField, Clear };
  for (const Kept kept : {Kept::Never, Kept::ToField, Kept::Clear}) {
    const bool kept_clear = kept == Kept::Clear;
    SCOPED_TRACE(kept_clear ? "kept clear" : kept == Kept::Never ? "never kept" : "over the entry");
    QWidget window;
    window.resize(600, 400);
    auto* field = new QLineEdit(&window);
    field->setObjectName("customer");
    field->setGeometry(10, 10, 300, 40);
    auto* scan = new QLineEdit(&window);
    scan->setObjectName("product");
    scan->setGeometry(10, 53, 300, 40);
    auto* list = new SearchList(&window, true);
    if (kept != Kept::Never)
      list->keep_to_field(kept_clear ? QList<QWidget*>{scan} : QList<QWidget*>{});
    window.show();
    list->show_rows(field,
                    {QStringLiteral("Salim Haddad Ben Abdelkader, Distribution Alimentaire"),
                     QStringLiteral("Salim Kaci")},
                    {QStringLiteral(" (1,500.00)"), QStringLiteral(" (0.00)")});
    ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
    const QStringList problems = audit_layout(&window);
    EXPECT_EQ(mentions(problems, "QLineEdit 'product': under the suggestion list"), !kept_clear)
        << problems.join('\n').toStdString();
    EXPECT_FALSE(mentions(problems, "QLineEdit 'customer'")) << problems.join('\n').toStdString();
    if (kept_clear) {
      EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
  }
}

// A button drawn in a table's cell with its text cut ("étai" for "Détails"), a list squeezed to
// a line with its scroll bar, and in a dialog a title read backwards, at the far side of its
// row's button. Their well-made twins pass: the same button in a wide table, the list with room
// for its lines, the title before its button, and the same row in Arabic.
TEST(LayoutAudit, ReportsCutCellButtonsSqueezedListsAndRowsAgainstTheReadingDirection) {
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    translator().set_language(QString::fromLatin1(lang));
    QDialog window;
    window.resize(900, 500);
    const auto table = [&](const char* name, int width) {
      auto* t = new CustomTreeTable(&window, {QStringLiteral("name"), QStringLiteral("open")});
      t->setObjectName(QString::fromLatin1(name));
      t->heading(QStringLiteral("name"), QStringLiteral("N"));
      t->heading(QStringLiteral("open"), QStringLiteral("B"));
      t->set_column_button(QStringLiteral("open"));
      t->insert({QStringLiteral("Ali"), QStringLiteral("Open the details")});
      t->setGeometry(10, 10, width, 120);
      return t;
    };
    table("narrow_table", 90);
    table("wide_table", 400)->move(10, 140);
    const auto list = [&](const char* name, int height) {
      auto* area = new QScrollArea(&window);
      area->setObjectName(QString::fromLatin1(name));
      auto* body = new QWidget(area);
      auto* lines = new QVBoxLayout(body);
      for (int i = 0; i < 10; ++i) lines->addWidget(new QLabel(QStringLiteral("Flour %1").arg(i)));
      area->setWidget(body);
      area->setWidgetResizable(true);
      area->setGeometry(450, 10, 200, height);
      return area;
    };
    list("squeezed_list", 40);
    list("roomy_list", 200)->move(450, 60);
    const auto row = [&](const char* name, bool title_first, int y) {
      auto* strip = new QWidget(&window);
      auto* line = new QHBoxLayout(strip);
      auto* title = new QLabel(QStringLiteral("Categories"), strip);
      title->setObjectName(QString::fromLatin1(name));
      auto* add = new QPushButton(QStringLiteral("Add"), strip);
      if (title_first) line->addWidget(title);
      line->addWidget(add);
      line->addStretch(1);
      if (!title_first) line->addWidget(title);
      strip->setGeometry(450, y, 400, 50);
    };
    row("title_last", false, 300);
    row("title_first", true, 360);
    ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
    const QStringList problems = audit_layout(&window);
    const std::string all = problems.join('\n').toStdString();
    EXPECT_TRUE(mentions(problems, "'narrow_table': column open: button \"Open the details\""))
        << all;
    EXPECT_FALSE(mentions(problems, "wide_table")) << all;
    EXPECT_TRUE(mentions(problems, "'squeezed_list': scrolls in")) << all;
    EXPECT_FALSE(mentions(problems, "roomy_list")) << all;
    const bool ltr = std::string(lang) == "en";
    EXPECT_EQ(mentions(problems, "'title_last' \"Categories\": stands at the right"), ltr) << all;
    EXPECT_EQ(mentions(problems, "'title_first' \"Categories\": stands at the left"), !ltr) << all;
  }
  translator().set_language(QStringLiteral("ar"));
}

// A drop-down whose list would open black: dark text on black in the light mode.
TEST(LayoutAudit, ReportsADropDownListOnBlack) {
  QWidget window;
  window.resize(400, 200);
  auto* holder = new QFrame(&window);
  holder->setGeometry(0, 0, 400, 200);
  holder->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* black = new QComboBox(holder);
  black->setObjectName("black_list");
  black->addItem(QStringLiteral("Drinks"));
  black->setGeometry(10, 10, 200, 34);
  auto* plain = new QComboBox(&window);
  plain->setObjectName("plain_list");
  plain->addItem(QStringLiteral("Drinks"));
  plain->setGeometry(10, 100, 200, 34);
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
  const QStringList problems = audit_layout(&window);
  EXPECT_TRUE(mentions(problems, "'black_list'")) << problems.join('\n').toStdString();
  EXPECT_FALSE(mentions(problems, "'plain_list'")) << problems.join('\n').toStdString();
}

TEST(LayoutAudit, AWindowLargerThanItsScreenIsReported) {
  QWidget window;
  window.resize(1300, 850);
  ASSERT_TRUE(show_on_screen(&window, kAuditSizes[1], false));
  EXPECT_TRUE(mentions(audit_layout(&window), "outside its screen"));
}

}  // namespace
}  // namespace pos::test
