/*
 * Checks how the default template is loaded, saved and replaced through InitTemplate.d1t. A
 * missing or damaged file leads to a message, the system defaults in memory and a new file holding
 * them; a good file is read without being rewritten. Templates are compared by their archive
 * bytes, which are also the expected content of the file. Damaged files are run as parameterised
 * cases, and the last tests cover a template or a folder that makes the save fail.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "datafiles/DefaultTemplate.h"
#include "platform/core/Archive.h"
#include "records/MaterialDatabase.h"
#include "records/ValueRules.h"
#include "records/VersionTag.h"
#include "tests/records/FixtureBytes.h"

namespace {

const std::string kNotFound = "The Template File not found!\nThe Default Application Template will be loaded.";
const std::string kCorrupt =
    "The Initial Template is incorrect or corrupt !\nThe Default Application Template will be loaded.";

// Uses a new archive for each call, so the bytes begin with the class tag, just as in a file
// holding this one object. Comparing them covers every value that is serialized without naming the
// fields.
std::vector<uint8_t> ObjectBytes(const CObject* object) {
    CArchive ar;
    ar.WriteObject(object);
    return ar.TakeBuffer();
}

// The static locals are built on the first call and live to the end of the program, so the
// returned reference stays valid.
const std::vector<uint8_t>& SystemDefaultFile() {
    static const CTemplateDatabase defaults;
    static const std::vector<uint8_t> bytes = ObjectBytes(&defaults);
    return bytes;
}

class DefaultTemplateTest : public StoreTest {};

TEST_F(DefaultTemplateTest, FirstStartWritesTheSystemDefaultsAndTheNextStartReadsThem) {
    DefaultTemplate store;
    {
        ScopedMessageRecorder messages;
        store.LoadInitTemplate();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{kNotFound});
    }
    EXPECT_EQ(ObjectBytes(&store.GetTemplate()), SystemDefaultFile());
    const std::vector<uint8_t> file = Read("InitTemplate.d1t");
    EXPECT_EQ(file, SystemDefaultFile());
    // The start of the file is also built by hand. Comparing only with bytes from the same
    // serializer would miss a change of format that writing and reading share.
    FixtureBytes head;
    head.NewClassTag("CTemplateDatabase").Str(MakeVersionTag("Velmora Template Database version 5", RecordKeyPhrase()));
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + head.Get().size()), head.Get());

    // A second object stands for the next start of the program: it shares nothing with the first
    // but the file.
    DefaultTemplate restarted;
    restarted.LoadInitTemplate();  // no message
    EXPECT_EQ(ObjectBytes(&restarted.GetTemplate()), SystemDefaultFile());
}

TEST_F(DefaultTemplateTest, ChangedTemplateRoundTripsAndAGoodFileIsLeftUntouched) {
    DefaultTemplate store;
    store.GetTemplate().SetTemplateName("Facade");
    store.GetTemplate().SetSheetWidth(2500.0f);
    store.GetTemplate().SetMaterialName("Copper");
    store.GetTemplate().m_ToolSelectedNameList = {"ROUND R3.00", "HEXAGON 5.00"};
    ASSERT_TRUE(store.SaveInitTemplate());
    std::vector<uint8_t> file = Read("InitTemplate.d1t");
    file.insert(file.end(), {0xAB, 0xCD});  // bytes after the object are not read
    Write("InitTemplate.d1t", file);

    DefaultTemplate reloaded;
    reloaded.LoadInitTemplate();
    EXPECT_EQ(ObjectBytes(&reloaded.GetTemplate()), ObjectBytes(&store.GetTemplate()));
    // The two extra bytes would be lost if loading saved the template again, so equal bytes show
    // that a good file is not rewritten.
    EXPECT_EQ(Read("InitTemplate.d1t"), file);
}

// Each case gives its name, the bytes of the file and the messages expected from the record
// itself, ahead of the store's own one. Only the unknown version has such messages.
std::vector<DamagedCase> DamagedCases() {
    // A sound object of the wrong class: its bytes are well formed, yet it is no template.
    const CMaterialDatabase steel("Steel", 0, 7.85f, 580.0f);
    std::vector<uint8_t> cut = SystemDefaultFile();
    cut.resize(cut.size() - 6);
    // The tag is made in the same way as a valid one but names version 6, where the files written
    // here carry version 5.
    FixtureBytes unknownVersion;
    unknownVersion.NewClassTag("CTemplateDatabase")
        .Str(MakeVersionTag("Velmora Template Database version 6", RecordKeyPhrase()));
    return {
        {"EmptyFile", {}, {}},
        {"MaterialFile", ObjectBytes(&steel), {}},
        {"NullObject", {0, 0}, {}},
        {"CutShort", cut, {}},
        {"UnknownVersionTag",
         unknownVersion.Get(),
         {"Invalid Template Database File file version !",
          "Please remove or delete the Template Database File from the application folder"}},
    };
}

class DamagedDefaultTemplate : public DefaultTemplateTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDefaultTemplate, IsKeptAsideAndReplacedByTheDefaults) {
    const DamagedCase& c = GetParam();
    Write("InitTemplate.d1t", c.bytes);
    DefaultTemplate store;
    // A new store already holds the defaults. The changed name makes sure that the load puts them
    // back and does not just leave the object alone.
    store.GetTemplate().SetTemplateName("before the load");
    {
        ScopedMessageRecorder messages;
        store.LoadInitTemplate();
        // The order counts: what the record reports while it is being read comes before the
        // store's message about the file.
        std::vector<std::string> expected = c.recordMessages;
        expected.push_back(kCorrupt);
        EXPECT_EQ(messages.Texts(), expected);
    }
    EXPECT_EQ(ObjectBytes(&store.GetTemplate()), SystemDefaultFile());
    EXPECT_EQ(Read("InitTemplate.d1t"), SystemDefaultFile());
    // The user's bytes survive unchanged under the .bad name, although the original name now holds
    // the defaults.
    EXPECT_EQ(Read("InitTemplate.d1t.bad"), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDefaultTemplate, ::testing::ValuesIn(DamagedCases()), CaseName);

// A template that reading would refuse is not written; the user hears once
// that the file cannot be written, and why, and the old default stays.
TEST_F(DefaultTemplateTest, TemplateThatReadingWouldRefuseIsNotWrittenAndSaysSoOnce) {
    DefaultTemplate store;
    ASSERT_TRUE(store.SaveInitTemplate());
    const std::vector<uint8_t> before = Read("InitTemplate.d1t");
    CTemplateDatabase refused;
    // A width that is not a number is refused by the range rule, whose text is the reason expected
    // in the message below.
    refused.SetSheetWidth(std::numeric_limits<float>::quiet_NaN());
    ScopedMessageRecorder messages;
    EXPECT_FALSE(store.ReplaceAndSave(refused));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{CannotWriteMessage(File("InitTemplate.d1t"), value_rules::kOutOfRange)});
    EXPECT_EQ(Read("InitTemplate.d1t"), before);
    // ReplaceAndSave must not take over the refused template in memory either; the store still
    // holds the defaults it was constructed with.
    EXPECT_EQ(ObjectBytes(&store.GetTemplate()), SystemDefaultFile());
}

TEST_F(DefaultTemplateTest, TemplateThatCannotBeWrittenIsReportedAndKeptForTheRun) {
    LoseDataFolder();
    DefaultTemplate store;
    ScopedMessageRecorder messages;
    store.LoadInitTemplate();
    // A file in a folder that does not exist counts as not found, not as corrupt. The second
    // message comes from the attempt to write the defaults there.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{kNotFound, "The file cannot be written:\n" +
                                                       (File("gone") / "InitTemplate.d1t").string() +
                                                       "\nIts folder does not exist."}));
    EXPECT_EQ(ObjectBytes(&store.GetTemplate()), SystemDefaultFile());
}

}  // namespace
