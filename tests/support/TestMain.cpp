/*
 * Starts the test program and gives its tests temporary folders, recorded messages, child
 * processes and file checks. main registers an environment, which sets up a folder for the whole
 * program and a sink that fails on messages, and a listener, which moves the data folder to a
 * fresh one for each test and back afterwards. Callbacks given to FollowDataFolder run after each
 * of the listener's moves, so that state derived from the path keeps up. The helpers report
 * trouble as test failures, and those that return a value still return one.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/CrtRandom.h"
#include "platform/core/DataExchange.h"
#include "platform/core/DataFolder.h"
#include "platform/core/SaveLeftovers.h"
#include "platform/core/UniqueFd.h"

namespace fs = std::filesystem;

namespace {

// Outside a ScopedMessageRecorder a message is a fault of the code under test.
class UnexpectedMessageSink : public MessageSink {
public:
    MsgAnswer Show(const Message& message) override {
        ADD_FAILURE() << "unexpected message: " << message.text;
        return MsgAnswer::ok;
    }
};

UnexpectedMessageSink g_unexpected;

// mkdtemp replaces the X's inside pattern itself, so the string holds the real path afterwards.
// Without a folder no test could run, hence the abort.
fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

// A local static exists from its first use, so callers need not care about the order in which
// globals are set up.
std::vector<std::function<void()>>& DataFolderFollowers() {
    static std::vector<std::function<void()>> followers;
    return followers;
}

class TestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_folder = MakeTempFolder();
        data_folder::SetPath(m_folder);
        SetMessageSink(&g_unexpected);
    }
    void TearDown() override {
        // The error_code form does not throw, so a folder that cannot be removed does not end the
        // run.
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

private:
    fs::path m_folder;
};

// Each test runs in a data folder of its own, empty when it starts, so that
// no settings file, library or profile entry of one test reaches the next,
// whether the tests run in one process or one by one. Suite set-ups run in
// the program's folder.
class FreshDataFolderPerTest : public ::testing::EmptyTestEventListener {
public:
    // Called before the test's fixture is built, so the fixture's constructor already sees the new
    // folder. The path is set before the followers run, because they read it.
    void OnTestStart(const ::testing::TestInfo&) override {
        m_programFolder = data_folder::Path();
        m_folder = MakeTempFolder();
        data_folder::SetPath(m_folder);
        for (const auto& follow : DataFolderFollowers()) follow();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // The path and the followers move back first, so nothing is left pointing into the folder
        // when it is deleted.
        data_folder::SetPath(m_programFolder);
        for (const auto& follow : DataFolderFollowers()) follow();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

private:
    fs::path m_programFolder;
    fs::path m_folder;
};

}  // namespace

// Called first and stored second, since the move empties follow. Followers are not removed again,
// so whatever one captures must last until the tests are over.
void FollowDataFolder(std::function<void()> follow) {
    follow();
    DataFolderFollowers().push_back(std::move(follow));
}

MsgAnswer ScopedMessageRecorder::Show(const Message& message) {
    m_messages.push_back(message);
    // Queued answers go first. Once they are used up, a question with yes and no gets yes and the
    // rest get ok.
    if (!m_answers.empty()) {
        MsgAnswer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    switch (message.buttons) {
    case MsgButtons::yesNo:
    case MsgButtons::yesNoCancel: return MsgAnswer::yes;
    default: return MsgAnswer::ok;
    }
}

std::vector<std::string> ScopedMessageRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : m_messages) texts.push_back(m.text);
    return texts;
}

TempFolder::TempFolder() : m_path(MakeTempFolder()) {}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // A failed ASSERT leaves only Write, so the test itself goes on.
    ASSERT_TRUE(WriteFileBytes(File(name), bytes)) << name;
}

std::vector<uint8_t> TempFolder::Read(const std::string& name) const {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(File(name), bytes)) << name;
    return bytes;
}

std::vector<std::string> TempFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path)) names.push_back(entry.path().filename().string());
    // The directory is listed in no fixed order; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The capability sets of the calling thread: read, or written when `write`.
bool ThreadCapabilities(__user_cap_data_struct (&data)[2], bool write) {
    // Version 3 splits each 64-bit set over two 32-bit words, hence the array of two. The 0 stands
    // for the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(write ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

// Clears only the effective bits. The permitted ones stay, and they are what allows the destructor
// to raise the rights again. This holds for the calling thread, so the object must end on the
// thread that made it.
ScopedOrdinaryFileRights::ScopedOrdinaryFileRights() {
    __user_cap_data_struct data[2] = {};
    if (!ThreadCapabilities(data, false)) return;
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    // The number divided by 32 gives the word, the remainder the bit: CAP_FOWNER is 3, so word 0
    // loses the bit 8.
    for (unsigned capability : {CAP_CHOWN, CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    m_bDropped = ThreadCapabilities(data, true);
}

ScopedOrdinaryFileRights::~ScopedOrdinaryFileRights() {
    __user_cap_data_struct data[2] = {};
    // Reads the sets afresh so that only the effective words change. If nothing was dropped, there
    // is nothing to put back.
    if (!m_bDropped || !ThreadCapabilities(data, false)) return;
    data[0].effective = m_effective[0];
    data[1].effective = m_effective[1];
    ThreadCapabilities(data, true);
}

// Runs body in a forked child and returns its text through a pipe. Only the text and the wait
// status come back: a test failure recorded inside body stays in the child's memory.
std::string InChildProcess(const std::function<std::string()>& body, int& ended, const std::optional<TestUser>& user) {
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The order matters: once the user id is given up, the process may no longer change its
        // groups.
        if (user && (::setgroups(user->groups.size(), user->groups.data()) != 0 || ::setgid(user->gid) != 0 ||
                     ::setuid(user->uid) != 0))
            ::_exit(120);
        // As a process that the user starts: its entries in /proc are the
        // user's (changing ids made them the super-user's).
        if (user) ::prctl(PR_SET_DUMPABLE, 1);
        const std::string text = body();
        // A write may take only part of the text, so the loop goes on from where it stopped. The
        // child leaves by _exit, which skips the exit handlers and buffers copied from the parent.
        for (size_t written = 0; written < text.size();) {
            const ssize_t more = ::write(channel[1], text.data() + written, text.size() - written);
            if (more <= 0) ::_exit(121);
            written += static_cast<size_t>(more);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    // Reads until the pipe's last write end is closed, which is why the parent has closed its own.
    // Waiting for the child first could hang, with the child stuck on a full pipe.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    ended = -1;
    // ended is the raw wait status, not the exit code: exit code 120 arrives as 120 * 256 = 30720.
    // A failed fork is tested first, because waitpid(-1) would wait for any child.
    if (child < 0 || ::waitpid(child, &ended, 0) != child) ADD_FAILURE() << "no child process";
    return text;
}

std::map<std::string, std::string> Attributes(const fs::path& file) {
    std::map<std::string, std::string> attributes;
    char names[4096];
    const ssize_t size = ::listxattr(file.c_str(), names, sizeof names);
    EXPECT_GE(size, 0) << file;
    // The names lie one after another, each ended by a zero byte. For "user.a" and "user.b" size
    // is 14 and at goes 0, 7, 14. A failed listing gives -1 and skips the loop.
    for (ssize_t at = 0; at < size;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t length = ::getxattr(file.c_str(), name.c_str(), value, sizeof value);
        EXPECT_GE(length, 0) << name;
        // A failed read gives -1; the clamp turns it into an empty value instead of a huge length.
        attributes[name] = std::string(value, static_cast<size_t>(std::max<ssize_t>(length, 0)));
    }
    return attributes;
}

std::string AccessList(std::initializer_list<AccessEntry> entries) {
    std::string bytes;
    // Puts the low byte first on any machine: put(0x1234, 2) adds 34 and then 12. With 4 bytes in
    // front and 8 for each entry, three entries make 28 bytes.
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i, value >>= 8) bytes += static_cast<char>(value & 0xFF);
    };
    put(2, 4);
    for (const AccessEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return bytes;
}

void MarkAsInterruptedCopy(const fs::path& file) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
    ContentCheck held;
    held.Add(bytes.data(), bytes.size());
    CopyMark mark;
    // All ones stands for the new content, while held is worked out from the bytes really in the
    // file. The two thus differ, unless the bytes happen to give all ones.
    mark.newContent = ContentMark{~uint64_t(0), ~uint64_t(0)};
    mark.held = held.Mark();
    mark.bHeldKnown = true;
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(fd && MarkCopy(fd.Get(), mark)) << file;
}

struct stat StatOf(const fs::path& file) {
    // Zeroed, so that a failed stat returns zeros and not stray memory.
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info;
}

std::string LongestName(char fill, const std::string& extension) {
    // With NAME_MAX at 255, ".txt" gets 251 fill characters before it. The extension must not be
    // longer than NAME_MAX, or the unsigned subtraction wraps.
    return std::string(NAME_MAX - extension.size(), fill) + extension;
}

void PlantFile(const fs::path& file, const std::vector<uint8_t>& bytes, uid_t uid, gid_t gid, mode_t mode,
               const fs::path& second) {
    ASSERT_TRUE(WriteFileBytes(file, bytes)) << file;
    // Owner before mode, because chown can clear the set-user-id and set-group-id bits that chmod
    // has set.
    ASSERT_EQ(::chown(file.c_str(), uid, gid), 0) << file;
    ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
    if (!second.empty()) fs::create_hard_link(file, second);
}

void ExpectFileKept(const fs::path& file, uid_t uid, gid_t gid, mode_t mode, const fs::path& second) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_uid, uid);
    EXPECT_EQ(info.st_gid, gid);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644.
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(info.st_nlink, second.empty() ? 1u : 2u);
    // A link count of 2 does not tell which name is the other link, so the contents of both are
    // compared too.
    if (second.empty()) return;
    std::vector<uint8_t> bytes, secondBytes;
    EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
    EXPECT_TRUE(ReadFileBytes(second, secondBytes)) << second;
    EXPECT_EQ(secondBytes, bytes);
}

std::vector<uint8_t> ReadFixture(const std::string& relativePath) {
    std::ifstream in(fs::path(VELMORA_FIXTURES_DIR) / relativePath, std::ios::binary);
    // A missing fixture fails the test and yields an empty vector.
    EXPECT_TRUE(in) << "missing fixture " << relativePath;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    // Keeps the low 8 bits: 255 and -1 both give 0xFF.
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::string HexDump(const std::vector<uint8_t>& bytes) {
    std::ostringstream os;
    // Sixteen bytes to a line, with no separator before the first: {1, 171} gives "01 ab". The
    // width is set for each byte because it lasts for one output only.
    for (size_t i = 0; i < bytes.size(); ++i)
        os << (i % 16 == 0 && i ? "\n" : i ? " " : "") << std::hex << std::setw(2)
           << std::setfill('0') << int(bytes[i]);
    return os.str();
}

// Catches std::runtime_error and what derives from it; other exceptions pass through to the
// caller.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

// Sends value through its text form and back, so a test can expect what is left after NumberText
// has rounded it.
float Retyped(float value) {
    float read = 0.0f;
    EXPECT_TRUE(ReadNumber(NumberText(value), read)) << NumberText(value);
    return read;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A fixed seed gives the same random sequence in each run.
    crt::srand(12345);
    ::testing::AddGlobalTestEnvironment(new TestEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolderPerTest);
    return RUN_ALL_TESTS();
}
