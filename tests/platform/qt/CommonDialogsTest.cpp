/*
 * Checks the file and colour choosers from filter parsing up to the finished path. Most tests
 * queue answers in a scripted chooser, call ChooseFile and compare the returned path, the messages
 * shown and the requests received; two drive Qt's own file dialog instead. ChooseFile works in a
 * loop around the chooser: it completes the name with an extension, refuses or questions some
 * names and then asks again, so a test has to queue one answer for each round. Files are made in
 * the data folder where a case depends on their existence.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <fstream>

#include "platform/core/DataFolder.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/QtCommonDialogs.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"

TEST(FileFilter, EntriesAndPatternsOfAFilterString) {
    // Fields split at | alternate between a description and its patterns, and ; separates the
    // patterns. The closing || adds no entry, so this string gives two.
    const auto entries = ParseFileFilter("Bitmaps (*.BMP;*.DIB)|*.bmp;*.dib|All Files (*.*)|*.*||");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].description, "Bitmaps (*.BMP;*.DIB)");
    EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.bmp", "*.dib"}));
    EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.*"}));
    // A trailing field without patterns is not an entry.
    EXPECT_EQ(ParseFileFilter("Program file (*.EXE)|*.exe|*.*|").size(), 1u);
    EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(FileFilter, PatternsMatchAnyLetterCaseAndKeepTheDescription) {
    EXPECT_EQ(CaseFreePattern("*.bmp"), "*.[bB][mM][pP]");
    // As a glob, *.* would demand a dot in the name, so it is widened to * to match names without
    // one too.
    EXPECT_EQ(CaseFreePattern("*.*"), "*");
    EXPECT_EQ(CaseFreePattern("Tool?.d1t"), "[tT][oO][oO][lL]?.[dD]1[tT]");
    EXPECT_EQ(QtNameFilters("VLM Files (*.VLM)|*.vlm||"),
              QStringList{"VLM Files (*.VLM) (*.[vV][lL][mM])"});
}

TEST(ColorValues, RefsAreBlueGreenRed) {
    // Red sits in the low byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
    EXPECT_EQ(ColorFromRef(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(RefFromColor(QColor(0x11, 0x22, 0x33)), 0x00332211u);
}

namespace {

// The base request that other tests copy and alter. Its overwrite prompt is on, so choosing a file
// that exists also raises a question, which needs a queued answer.
FileDialogRequest SaveRequest() {
    FileDialogRequest r;
    r.kind = FileDialogKind::save;
    r.title = "Save As Velmora Native File ";
    r.defaultExtension = "VLM";
    r.filter = "VLM Files (*.VLM)|*.vlm||";
    r.overwritePrompt = true;
    return r;
}

// The pattern page's Save As Image request, the entry chosen kept in `filter`.
FileDialogRequest PictureRequest(int* filter) {
    FileDialogRequest r = SaveRequest();
    r.title = "Save Punch Pattern As Image File ";
    r.defaultExtension = "bmp";
    r.filter = "JPEG files (*.jpeg)|*.jpeg|Bitmap files (*.bmp)|*.bmp||";
    // This list is wider than the filter: PNG and JPG have no entry of their own, yet a name
    // ending in one of them counts as having an extension.
    r.knownExtensions = {"BMP", "JPG", "JPEG", "PNG"};
    // ChooseFile reports through this pointer, so the int must outlive every use of the request.
    r.chosenFilter = filter;
    return r;
}

std::string Touch(const std::string& name) {
    // The path is kept as a string because callers compare it with what ChooseFile returns and
    // with message texts.
    const std::string path = data_folder::File(name).string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the path is returned.
    std::ofstream(path) << "x";
    return path;
}

}  // namespace

// A save's name that does not end in an extension its filter names, dotted
// or not, takes the default one; an open's name with any ending is kept.
TEST(ChooseFile, AppendsTheDefaultExtensionOnlyToNamesWithoutOne) {
    const std::string folder = data_folder::Path().string();
    // What follows the last dot decides. In "pat 1.5 mm" that is "5 mm", which the filter does not
    // name, so .VLM is added; "pat.Vlm" matches in any letter case and keeps its spelling. "pat."
    // has an empty ending and keeps its dot, giving "pat..VLM".
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {{"plate", "plate.VLM"},
                 {"plate.old", "plate.old.VLM"},
                 {"pat 1.5 mm", "pat 1.5 mm.VLM"},
                 {"pat 1.5 mm.vlm", "pat 1.5 mm.vlm"},
                 {"pat.Vlm", "pat.Vlm"},
                 {"pat.v lm", "pat.v lm.VLM"},
                 {"pat.", "pat..VLM"},
                 {"Grüße.ñ", "Grüße.ñ.VLM"}};
    for (const auto& c : cases) {
        // A new script for each case makes request 0 the one this case sent.
        ScopedDialogScript script;
        script.QueueFile(folder + "/" + c.typed);
        EXPECT_EQ(ChooseFile(SaveRequest()), folder + "/" + c.chosen) << c.typed;
        EXPECT_EQ(script.FileRequests().at(0).title, "Save As Velmora Native File ");
    }
    ScopedDialogScript script;
    // An empty answer stands for a cancelled chooser and comes back as no path.
    script.QueueFile(std::nullopt);
    EXPECT_EQ(ChooseFile(SaveRequest()), std::nullopt);

    FileDialogRequest open = SaveRequest();
    open.kind = FileDialogKind::open;
    open.overwritePrompt = false;
    // The filter does not name .old, but an open request accepts any ending, so only the bare
    // "plate" gets the default extension.
    script.QueueFile(folder + "/plate.old");
    script.QueueFile(folder + "/plate");
    EXPECT_EQ(ChooseFile(open), folder + "/plate.old");
    EXPECT_EQ(ChooseFile(open), folder + "/plate.VLM");
}

// A save's name that is nothing but an extension names no file: the user is
// told and asked again, whatever the request.
TEST(ChooseFile, ANameOfOnlyAnExtensionIsRefused) {
    const std::string folder = data_folder::Path().string();
    const std::string kNoName = "\nThe file has no name, only an extension.\nType a name for it and try again.";
    int filter = 1;
    // The two requests differ in filter and known extensions, and endings such as .x belong to
    // neither, so the refusal cannot depend on the extension being known.
    for (const FileDialogRequest& request : {SaveRequest(), PictureRequest(&filter)}) {
        for (const char* typed : {".gif", ".VLM", "..bmp", ".x"}) {
            ScopedDialogScript script;
            script.QueueFile(folder + "/" + typed);
            // Ends the second round: after the refusal ChooseFile asks again, and cancelling lets
            // it return.
            script.QueueFile(std::nullopt);
            ScopedMessageRecorder messages;
            EXPECT_EQ(ChooseFile(request), std::nullopt);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{folder + "/" + typed + kNoName}) << typed;
        }
    }
    // A name before the extension, or a dotted name, is a name.
    for (const auto& [typed, chosen] : {std::pair{".my plate", ".my plate.VLM"}, std::pair{"a.gif", "a.gif.VLM"}}) {
        ScopedDialogScript script;
        script.QueueFile(folder + "/" + typed);
        EXPECT_EQ(ChooseFile(SaveRequest()), folder + "/" + chosen);
    }
    // Opening a hidden file is no save.
    FileDialogRequest open;
    open.fileMustExist = true;
    // The file has to exist, or the request would be refused as not found and the test would say
    // nothing about the leading dot.
    const std::string hidden = Touch(".hidden");
    ScopedDialogScript script;
    script.QueueFile(hidden);
    EXPECT_EQ(ChooseFile(open), hidden);
}

// With the filter entry reported back, a name without extension takes that
// entry's; an entry without one concrete extension leaves the default. The
// extensions the filter names are the ones a name may end in.
TEST(ChooseFile, ANameWithoutExtensionTakesTheChosenFiltersOne) {
    const std::string folder = data_folder::Path().string();
    FileDialogRequest request = SaveRequest();
    request.defaultExtension = "txt";
    request.filter = "Text Files (*.txt)|*.txt|HTML Files (*.html)|*.html|Pictures|*.bmp;*.png|All Files|*.*||";
    int filter = 0;
    request.chosenFilter = &filter;
    // Entry 3 lists two patterns and gives the first, .bmp. Entry 4 is *.* and entry 9 does not
    // exist, so both fall back to txt. "r.htm" under entry 2 becomes "r.htm.html", because the
    // filter names html but not htm.
    const struct {
        const char* typed;
        int filter;
        const char* chosen;
    } cases[] = {{"r", 1, "r.txt"}, {"r", 2, "r.html"}, {"r.htm", 2, "r.htm.html"}, {"r", 3, "r.bmp"},
                 {"r", 4, "r.txt"}, {"r", 9, "r.txt"}};
    for (const auto& c : cases) {
        ScopedDialogScript script;
        // The second argument is the entry the scripted chooser reports, counted from 1.
        script.QueueFile(folder + "/" + c.typed, c.filter);
        EXPECT_EQ(ChooseFile(request), folder + "/" + c.chosen) << c.typed << " " << c.filter;
    }
}

// Qt's own chooser, which shows the entries by their descriptions, reports
// the entry in use: a name typed there without an extension takes the
// extension of the type chosen.
TEST(ChooseFile, QtsChooserReportsTheTypeChosen) {
    TestApplication();
    CommonDialogs* const script = GetCommonDialogs();
    // With no dialogs installed ChooseFile uses Qt's own chooser. The guard below puts the earlier
    // ones back however the test ends.
    SetCommonDialogs(nullptr);
    struct Restore {
        CommonDialogs* dialogs;
        ~Restore() { SetCommonDialogs(dialogs); }
    } restore{script};

    const std::string folder = data_folder::Path().string();
    int filter = 0;
    const FileDialogRequest request = PictureRequest(&filter);
    // An ending that names no known type, or holds a space, is no extension.
    const struct {
        const char* typed;
        int entry;
        const char* chosen;
    } cases[] = {{"my pattern", 1, "my pattern.jpeg"},
                 {"Grüße Muster ñ 1", 2, "Grüße Muster ñ 1.bmp"},
                 {"Grüße Muster ñ 1", 1, "Grüße Muster ñ 1.jpeg"},
                 {"typed.bmp", 1, "typed.bmp"},
                 {"plaque 1.5 mm", 2, "plaque 1.5 mm.bmp"},
                 {"plaque 1.5 mm", 1, "plaque 1.5 mm.jpeg"},
                 {"photo.v2.png", 2, "photo.v2.png"},
                 {"photo.Jpg", 2, "photo.Jpg"},
                 {"photo.j pg", 2, "photo.j pg.bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " as entry " + std::to_string(c.entry));
        bool shown = false;
        // ChooseFile blocks in the dialog's own event loop, so the steps that fill in and accept
        // the dialog are queued beforehand and run inside that loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = true;
            // Entries count from 1 and Qt's list from 0.
            dialog->selectNameFilter(dialog->nameFilters().at(c.entry - 1));
            dialog->selectFile(QString::fromStdString(folder + "/" + c.typed));
            // accept is a protected slot of QFileDialog, so it is invoked by name through the
            // meta-object system.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // Cleared so that the number left by the previous case cannot satisfy the check below.
        filter = 0;
        EXPECT_EQ(ChooseFile(request), folder + "/" + c.chosen);
        EXPECT_TRUE(shown);
        EXPECT_EQ(filter, c.entry);
    }
    // An entry is found with or without the case-free patterns that Qt's name filter carries; 0
    // means that no entry fits.
    EXPECT_EQ(FilterNumber(request.filter, "JPEG files (*.jpeg) (*.[jJ][pP][eE][gG])"), 1);
    EXPECT_EQ(FilterNumber(request.filter, "Bitmap files (*.bmp)"), 2);
    EXPECT_EQ(FilterNumber(request.filter, "PNG files (*.png)"), 0);
}

// Picking the type after typing the name keeps the name as typed; only a
// known extension it ends in becomes the picked type's, as the filter writes
// it. Then the name is saved as that type.
TEST(ChooseFile, PickingTheTypeAfterTheNameKeepsTheName) {
    TestApplication();
    const std::string folder = data_folder::Path().string();
    int filter = 0;
    const FileDialogRequest picture = PictureRequest(&filter);
    FileDialogRequest project = SaveRequest();
    project.title = "Save The current image and configuration as Project";
    project.defaultExtension = "vlx";
    project.filter = "Velmora Project File (*.VLX)|*.vlx||";
    const struct {
        // Held by reference because the loop tells picture cases from project ones by address; a
        // copy would never equal &picture.
        const FileDialogRequest& request;
        const char* typed;
        int entry;
        const char* shown;
        const char* chosen;
    } cases[] = {{picture, "plaque 2.5 mm", 1, "plaque 2.5 mm", "plaque 2.5 mm.jpeg"},
                 {picture, "bmp name first 2.5", 2, "bmp name first 2.5", "bmp name first 2.5.bmp"},
                 {picture, "chelsea.jpg", 1, "chelsea.jpeg", "chelsea.jpeg"},
                 {picture, "Grüße ñ.JPEG", 2, "Grüße ñ.bmp", "Grüße ñ.bmp"},
                 {picture, "photo.v2.png", 2, "photo.v2.bmp", "photo.v2.bmp"},
                 {picture, "photo.j pg", 1, "photo.j pg", "photo.j pg.jpeg"},
                 {picture, "chelsea.jpg", 0, "chelsea.jpg", "chelsea.jpg"},
                 {project, "proj 1.5 mm", 1, "proj 1.5 mm", "proj 1.5 mm.vlx"},
                 {project, "proj.old", 1, "proj.old", "proj.old.vlx"},
                 {project, "proj.VLX", 1, "proj.vlx", "proj.vlx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " then type " + std::to_string(c.entry));
        ScopedQtFileChooser chooser(folder);
        chooser.Queue(c.typed, c.entry);
        filter = 0;
        EXPECT_EQ(ChooseFile(c.request), folder + "/" + c.chosen);
        EXPECT_EQ(chooser.Shown(), std::vector<std::string>{c.shown});
        // Entry 0 stands for picking no type, so there is no renaming to compare. In the other
        // cases the rule called directly must agree with what the chooser showed.
        if (c.entry > 0) {
            EXPECT_EQ(NameForChosenType(c.typed, c.request, c.entry), c.shown);
        }
        if (&c.request == &picture) {
            // When no type is picked the chooser stays on its first entry, so 1 is reported and
            // not 0.
            EXPECT_EQ(filter, std::max(c.entry, 1));
        }
    }

    // A name of only an extension is refused in the chooser too.
    ScopedQtFileChooser chooser(folder);
    chooser.Queue(".gif", 1);
    chooser.Queue(std::nullopt);
    ScopedMessageRecorder messages;
    EXPECT_EQ(ChooseFile(picture), std::nullopt);
    ASSERT_EQ(messages.Texts().size(), 1u);
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    EXPECT_EQ(messages.Texts()[0].rfind(folder + "/.gif\nThe file has no name", 0), 0u);
}

TEST(ChooseFile, AsksBeforeReplacingAndAsksAgainOnNo) {
    const std::string existing = Touch("plate.VLM");
    const std::string fresh = data_folder::File("fresh.VLM").string();
    ScopedDialogScript script;
    // The first round offers the existing file and is answered No; the second offers one that does
    // not exist, so a single question is recorded.
    script.QueueFile(existing);
    script.QueueFile(fresh);
    ScopedMessageRecorder messages;
    messages.QueueAnswer(MsgAnswer::no);
    EXPECT_EQ(ChooseFile(SaveRequest()), fresh);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], existing + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::yesNo);

    // Yes takes the existing file; without the prompt flag nobody asks.
    script.QueueFile(existing);
    messages.QueueAnswer(MsgAnswer::yes);
    EXPECT_EQ(ChooseFile(SaveRequest()), existing);
    FileDialogRequest quiet = SaveRequest();
    quiet.overwritePrompt = false;
    script.QueueFile(existing);
    EXPECT_EQ(ChooseFile(quiet), existing);
    // One question was answered No and one Yes; the quiet request added none.
    EXPECT_EQ(messages.Texts().size(), 2u);
}

TEST(ChooseFile, OpenRefusesMissingFilesOnlyWhenTheyMustExist) {
    const std::string missing = data_folder::File("none.d1t").string();
    const std::string present = Touch("some.d1t");
    FileDialogRequest open;
    open.title = "Import a Tool Database file to Velmora";
    open.fileMustExist = true;
    ScopedDialogScript script;
    // The missing file uses up the first round with a message, and the present one ends the
    // second.
    script.QueueFile(missing);
    script.QueueFile(present);
    {
        ScopedMessageRecorder messages;
        EXPECT_EQ(ChooseFile(open), present);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{missing + "\nFile not found.\nCheck the file name and try again."});
    }
    open.fileMustExist = false;
    // One answer is enough here, since the missing path is accepted in the first round.
    script.QueueFile(missing);
    EXPECT_EQ(ChooseFile(open), missing);
}

TEST(ChooseColor, GoesThroughTheInstalledDialogs) {
    ScopedDialogScript script;
    script.QueueColor(0x123456u);
    script.QueueColor(std::nullopt);
    EXPECT_EQ(ChooseColor(0xFFFFFF), 0x123456u);
    EXPECT_EQ(ChooseColor(0), std::nullopt);
    // The starting colours arrive unchanged and in order. A cancelled choice is an empty optional
    // and so stays distinct from 0, which is black.
    EXPECT_EQ(script.ColorRequests(), (std::vector<uint32_t>{0xFFFFFF, 0}));
}
