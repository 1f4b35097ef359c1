#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/ShortNames.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/IndicatorBar.h"
#include "platform/qt/Looks.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/Profile.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/SplashScreen.h"
#include "platform/qt/SplitButton.h"
#include "support/QtTestSupport.h"

namespace {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

QPixmap Picture(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::white);
    return p;
}

// A window of the area with that title, shown as a tab.
QMdiSubWindow* AddWindow(MdiArea& area, const QString& title) {
    auto* window = new QMdiSubWindow;
    window->setWidget(new QWidget);
    window->setWindowTitle(title);
    area.addSubWindow(window);
    window->show();
    return window;
}

}  // namespace

TEST(SplashScreen, RepaintsAtOnceOnlyWhenTheTextChanges) {
    TestApplication();
    SplashScreen splash(Picture(200, 60), QRect(16, 40, 168, 15), "Initializing ...", nullptr);
    splash.ShowAt(QPoint(10, 10));
    PaintCounter paints(&splash);
    splash.SetStatusText("Loading");
    EXPECT_EQ(paints.count, 1);
    splash.SetStatusText("Loading");
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(splash.StatusText(), "Loading");
}

TEST(SplashScreen, IgnoresClicksAndClosing) {
    TestApplication();
    SplashScreen splash(Picture(200, 60), QRect(16, 40, 168, 15), "Initializing ...", nullptr);
    splash.ShowAt(QPoint(0, 0));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&splash, &press);
    EXPECT_FALSE(splash.close());
    EXPECT_TRUE(splash.isVisible());
    splash.HideAndFlush();
    EXPECT_FALSE(splash.isVisible());
}

TEST(SplashScreen, LongStatusEndsWithAnEllipsis) {
    TestApplication();
    SplashScreen splash(Picture(120, 40), QRect(16, 19, 88, 15), QString(), nullptr);
    splash.SetStatusText(QString(200, 'x'));
    QImage shot = splash.grab().toImage();
    // Black text stops short of the right edge of the text rectangle.
    bool inkNearEdge = false;
    for (int y = 19; y < 34; ++y)
        for (int x = 100; x < 104; ++x)
            if (qGray(shot.pixel(x, y)) < 100) inkNearEdge = true;
    EXPECT_FALSE(inkNearEdge);
}

TEST(IndicatorBar, PanesByIndexAndIndicator) {
    TestApplication();
    IndicatorBar bar;
    bar.SetIndicators({0, 7, 8, 9});
    bar.SetPaneInfo(1, 9, 120);
    bar.SetPaneInfo(3, 7, 40);
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(9), 1);
    EXPECT_EQ(bar.CommandToIndex(7), 3);
    EXPECT_EQ(bar.CommandToIndex(5), -1);
    EXPECT_EQ(bar.GetPaneText(0), "Ready");
    bar.SetPaneText(2, "abc");
    EXPECT_EQ(bar.GetPaneText(2), "abc");
    auto* progress = new QProgressBar;
    bar.SetPaneControl(1, progress);
    EXPECT_EQ(bar.GetPaneControl(1), progress);
    bar.resize(800, 24);
    bar.show();
    EXPECT_EQ(bar.GetPaneWidth(1), 120);
    EXPECT_EQ(bar.GetPaneWidth(3), 40);
}

// A pane grows to show its text whole and keeps at least its set width.
TEST(IndicatorBar, PanesAreAsWideAsTheirTexts) {
    TestApplication();
    IndicatorBar bar;
    bar.SetIndicators({0, 7, 8, 9});
    bar.SetPaneInfo(1, 7, 150);
    bar.SetPaneInfo(2, 8, 35);
    bar.SetPaneInfo(3, 9, 240);
    bar.resize(1200, 24);
    bar.show();
    const struct {
        int pane;
        const char* text;
        int atLeast;  // the set width
    } cases[] = {{1, " File Type is Punch Pattern", 150}, {2, " 1500%", 35}, {2, " -2147483648%", 35},
                 {3, " Image Size (pixel) is 10000 wide and 10000 high", 240}, {3, "x", 240}};
    for (const auto& c : cases) {
        bar.SetPaneText(c.pane, c.text);
        QApplication::processEvents();
        const QLabel* label = nullptr;
        for (const QLabel* each : bar.findChildren<QLabel*>())
            if (each->text() == c.text) label = each;
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(c.text)) << c.text;
        EXPECT_GE(bar.GetPaneWidth(c.pane), c.atLeast) << c.text;
    }
}

TEST(SplitButton, FaceFollowsTheChoiceWhenAsked) {
    TestApplication();
    QWidget window;
    CommandTable commands(&window);
    auto* menu = new QMenu(&window);
    menu->addAction(commands.Define(1, "One"));
    menu->addAction(commands.Define(2, "Two"));
    SplitButton following(menu, commands.Action(1), true, &window);
    commands.Action(2)->trigger();
    EXPECT_EQ(CommandTable::CommandOf(following.GetFace()), 2);

    auto* fixedMenu = new QMenu(&window);
    fixedMenu->addAction(commands.Action(2));
    SplitButton fixed(fixedMenu, commands.Define(3, "Three"), false, &window);
    fixedMenu->actions().front()->trigger();
    EXPECT_EQ(CommandTable::CommandOf(fixed.GetFace()), 3);
}

TEST(CommandTable, ActionsRouteAndUpdateThroughTheRoute) {
    TestApplication();
    QWidget window;
    CommandTable commands(&window);
    class Frame : public CommandTarget {
    public:
        Frame() {
            OnCommand(5, [this] { ++runs; });
            OnUpdate(6, [](CmdUI& ui) { ui.SetCheck(1); ui.SetText("Six"); });
        }
        int runs = 0;
    } frame;
    commands.SetRoute([&frame] { return CommandRoute{nullptr, &frame}; });
    QAction* five = commands.Define(5, "Five", "Runs five\nFive");
    QAction* six = commands.Define(6, "6");
    QAction* seven = commands.Define(7, "Seven");
    EXPECT_EQ(five->statusTip(), "Runs five");
    EXPECT_EQ(five->toolTip(), "Five");
    // Without a tooltip part the caption stands in, without its marks.
    for (const auto& [caption, tip] : std::vector<std::pair<std::string, QString>>{
             {"&New...", "New..."}, {"&Print...\tCtrl+P", "Print..."}, {"Save && Go", "Save & Go"}}) {
        EXPECT_EQ(commands.Define(8, caption, "Prompt only")->toolTip(), tip) << caption;
    }
    EXPECT_EQ(six->toolTip(), "6");
    commands.UpdateAll();
    EXPECT_TRUE(five->isEnabled());
    // Checked and renamed, but nobody runs it.
    EXPECT_FALSE(six->isEnabled());
    EXPECT_TRUE(six->isChecked());
    EXPECT_EQ(six->text(), "Six");
    EXPECT_EQ(six->toolTip(), "Six");
    EXPECT_FALSE(seven->isEnabled());
    five->trigger();
    EXPECT_EQ(frame.runs, 1);
}

TEST(MdiArea, TellsItsEndAndPaintsThroughThePainter) {
    TestApplication();
    bool ended = false;
    {
        MdiArea area;
        area.SetDestroyHandler([&ended] { ended = true; });
        area.SetBackgroundPainter([](QPainter& p, const QSize& size) {
            p.fillRect(QRect(QPoint(0, 0), size), QColor(0x12, 0x34, 0x56));
        });
        area.resize(120, 80);
        const QImage shot = area.viewport()->grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(60, 40)), QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(area.GetActiveChild(), nullptr);
    }
    EXPECT_TRUE(ended);
}

// A tab shows a long title with its middle left out and the whole title as
// its tooltip, also after the title changes and the tabs were moved.
TEST(MdiArea, ALongTabTitleShowsItsStartAndEndWithTheWholeTitleAsTooltip) {
    TestApplication();
    MdiArea area;
    area.resize(800, 600);
    area.show();
    const QString longTitle = QString(251, 'h') + ".jpg";
    QMdiSubWindow* first = AddWindow(area, longTitle);
    AddWindow(area, "rose.png");
    auto* tabs = area.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    const QString shown = QString(16, 'h') + QChar(0x2026) + QString(11, 'h') + ".jpg";  // 32 characters
    EXPECT_EQ(tabs->tabText(0), shown);
    EXPECT_EQ(Readable(tabs->tabToolTip(0)), longTitle.toStdString());
    EXPECT_EQ(tabs->tabText(1), "rose.png");
    EXPECT_EQ(Readable(tabs->tabToolTip(1)), "rose.png");

    tabs->moveTab(0, 1);
    first->setWindowTitle(longTitle + "2");
    EXPECT_EQ(tabs->tabText(0), "rose.png");
    EXPECT_EQ(tabs->tabText(1), QString(16, 'h') + QChar(0x2026) + QString(10, 'h') + ".jpg2");
    EXPECT_EQ(Readable(tabs->tabToolTip(1)), (longTitle + "2").toStdString());
}

// An "&" in a title shows as itself, marking no mnemonic, also where the
// title is shortened.
TEST(MdiArea, AnAmpersandInATitleShowsAsItself) {
    TestApplication();
    MdiArea area;
    area.resize(800, 600);
    area.show();
    const QString titles[] = {"Tom & Jerry.bmp", QString(15, 'a') + "&" + QString(40, 'b') + "&c.png"};
    for (const QString& title : titles) AddWindow(area, title);
    auto* tabs = area.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Tom && Jerry.bmp");
    EXPECT_EQ(tabs->tabText(1), QString(15, 'a') + "&&" + QChar(0x2026) + QString(9, 'b') + "&&c.png");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(QKeySequence::mnemonic(tabs->tabText(i)).isEmpty()) << i;
        EXPECT_EQ(Readable(tabs->tabToolTip(i)), titles[i].toStdString());
    }
}

// A file name of the longest length wraps within the box: the text reads as
// written, no line of it is wider than its label, and the label lies within
// the box, which is narrower than the screen.
TEST(QtMessageSink, ALongNameWrapsWithinTheBox) {
    TestApplication();
    const std::string text = "The image of " + std::string(251, 'h') +
                             ".jpg has been edited and the changes are not saved.\r\nClose it and discard the changes?";
    QtMessageSink sink("Velmora");
    QTimer::singleShot(0, [&text] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QLabel* label = nullptr;
        for (QLabel* shown : box->findChildren<QLabel*>())
            if (shown->text().startsWith("The image of")) label = shown;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Readable(label->text()), QString::fromStdString(text).replace("\r\n", "\n").toStdString());
        const QRect area = label->contentsRect();
        EXPECT_LE(label->fontMetrics().boundingRect(area, Qt::TextWordWrap, label->text()).width(), area.width());
        EXPECT_TRUE(box->rect().contains(label->geometry()));
        EXPECT_LT(box->width(), box->screen()->availableGeometry().width());
        PressKey(box, Qt::Key_Escape);
    });
    EXPECT_EQ(sink.Show({text, {}, MsgButtons::yesNo, MsgIcon::question, MsgAnswer::no}), MsgAnswer::no);
}

// Under the offscreen platform no window manager draws a title bar (a top
// level window gets a frame of 2 pixels all round and no more), so what is
// held here is the box's own width: the room that a bar needs for the title
// whole, in the system's title font made bold, between at least three
// buttons a line high on either side. Qt's own allowance is the title's
// width in a smaller font and 50 pixels, which "Enter an integer." does not
// pass. A title no screen could hold leaves the box within the screen.
TEST(QtMessageSink, AShortBoxShowsItsTitleWhole) {
    TestApplication();
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    const QFontMetrics title(bold);
    const struct {
        const char* text;
        QString caption;
    } cases[] = {{"Enter an integer.", "Velmora Corvessa"},
                 {"OK?", "Velmora Corvessa"},
                 {"Enter an integer.", QString(400, 'W')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.size());
        QtMessageSink sink(c.caption.toStdString());
        QTimer::singleShot(0, [&c, &title] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), c.caption);
            const int screen = box->screen()->availableGeometry().width();
            EXPECT_GE(box->width(), std::min(title.horizontalAdvance(c.caption) + 6 * title.height(), screen / 2));
            EXPECT_LE(box->width(), screen);
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text() == c.text) {
                    EXPECT_TRUE(box->rect().contains(label->geometry()));
                }
            PressKey(box, Qt::Key_Escape);
        });
        Message shown;
        shown.text = c.text;
        sink.Show(shown);
    }
}

// A text far beyond what any message of the program holds shows its
// beginning, at most 2000 characters and 40 lines, and "…", never cut
// inside a character: a character of thousands of combining marks is left
// out whole.
TEST(QtMessageSink, AnOverlongTextShowsItsBeginning) {
    TestApplication();
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\r\n";
    std::string shownLines;
    for (int i = 0; i < 40; ++i) shownLines += (i > 0 ? "\n" : "") + ("line " + std::to_string(i));
    std::string accents;
    for (int i = 0; i < 32000; ++i) accents += "\u0301";
    std::string words;
    while (words.size() < 64000) words += "word ";
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"64 KB of words", words, words.substr(0, 2000) + "\u2026"},
        {"a line of 1 MB", std::string(1 << 20, '7'), std::string(2000, '7') + "\u2026"},
        {"a hundred lines", lines, shownLines + "\u2026"},
        {"thousands of accents on one digit", "The number 1" + accents, "The number \u2026"},
    };
    QtMessageSink sink("Velmora");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string shown;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (QLabel* label : box->findChildren<QLabel*>())
                if (Readable(label->text()).starts_with(c.text.substr(0, 4))) shown = Readable(label->text());
            PressKey(box, Qt::Key_Escape);
        });
        Message message;
        message.text = c.text;
        sink.Show(message);
        EXPECT_EQ(shown, c.shown);
    }
}

// An outside text quoted in a message shows as at most 80 characters and
// "\u2026" in a box, whatever bytes it holds: the quote is cut where the
// box's own reading of the bytes (each byte that is no UTF-8 a replacement
// character of its own) has shown 80 characters.
TEST(QtMessageSink, AQuotedTextShowsAtMostEightyCharacters) {
    const auto shown = [](const std::string& text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
    };
    const std::vector<std::string> pieces = {"a", "\u00e4", "\u20ac", "\U0001F600", "\x80", "\xBF", "\xC0", "\xC2",
                                             "\xDF", "\xE0", "\xE2", "\xED", "\xEF", "\xF0", "\xF4", "\xF5",
                                             "\xFF", "\x8F", "\x90", "\x9F", "\xA0"};
    uint32_t seed = 2024;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    for (int i = 0; i < 500; ++i) {
        // A first letter: a byte order mark at the start shows as nothing.
        std::string text = "a";
        const uint32_t length = 20 + next(300);
        for (uint32_t k = 0; k < length; ++k) text += pieces[next(static_cast<uint32_t>(pieces.size()))];
        const QList<uint> whole = shown(text), quoted = shown(QuotedText(text));
        SCOPED_TRACE(i);
        if (whole.size() <= 80) {
            EXPECT_EQ(quoted, whole);
            continue;
        }
        ASSERT_EQ(quoted.size(), 81);
        EXPECT_EQ(quoted.mid(0, 80), whole.mid(0, 80));
        EXPECT_EQ(quoted.back(), 0x2026u);
    }
}

TEST(Looks, NumbersOutsideTheRangeShowLookNine) {
    TestApplication();
    EXPECT_EQ(looks::Effective(0), 9);
    EXPECT_EQ(looks::Effective(15), 9);
    EXPECT_EQ(looks::Effective(14), 14);
    looks::Apply(0);
    const QColor nine = QApplication::palette().color(QPalette::Window);
    looks::Apply(9);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), nine);
    looks::Apply(2);
    EXPECT_NE(QApplication::palette().color(QPalette::Window), nine);
}

// Each test starts from an empty profile and data folder, also when the tests
// run one after another in one process: the first leaves an entry and a file
// behind, the second finds neither.
TEST(FreshProfile, ATestLeavesAProfileEntryAndADataFile) {
    TestApplication();
    profile::Settings().setValue("Leftover", 1);
    ASSERT_TRUE(WriteFileBytes(data_folder::File("Leftover.d1t"), {1}));
}

TEST(FreshProfile, TheNextTestFindsNeither) {
    TestApplication();
    EXPECT_FALSE(profile::Settings().contains("Leftover"));
    EXPECT_FALSE(std::filesystem::exists(data_folder::File("Leftover.d1t")));
}

// The box shows Enter's answer as its default button: the one named, else the
// first; Escape answers No where there is no Cancel.
TEST(QtMessageSink, EnterAndEscapeGiveTheAnswersTheMessageNames) {
    TestApplication();
    const struct {
        std::optional<MsgAnswer> named;
        Qt::Key key;
        MsgAnswer answer;
    } cases[] = {
        {std::nullopt, Qt::Key_Return, MsgAnswer::yes},
        {MsgAnswer::no, Qt::Key_Return, MsgAnswer::no},
        {MsgAnswer::no, Qt::Key_Escape, MsgAnswer::no},
        {MsgAnswer::yes, Qt::Key_Escape, MsgAnswer::no},
    };
    QtMessageSink sink("Velmora");
    for (const auto& c : cases) {
        const Message question{"Discard?", {}, MsgButtons::yesNo, MsgIcon::question, c.named};
        QTimer::singleShot(0, [key = c.key] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            PressKey(box, key);
        });
        EXPECT_EQ(sink.Show(question), c.answer);
    }
}

