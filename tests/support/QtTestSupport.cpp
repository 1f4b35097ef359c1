#include "support/QtTestSupport.h"

#include <QApplication>

#include "platform/core/DataFolder.h"
#include "platform/qt/Profile.h"

namespace {

class UnexpectedDialogs : public CommonDialogs {
public:
    std::optional<std::string> AskFile(const FileDialogRequest& request) override {
        ADD_FAILURE() << "unexpected file dialog: " << request.title;
        return std::nullopt;
    }
    std::optional<uint32_t> AskColor(uint32_t) override {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
};

UnexpectedDialogs g_unexpected;

}  // namespace

QApplication& TestApplication() {
    static QApplication* application = [] {
        static int argc = 1;
        static char name[] = "velmora-test";
        static char* argv[] = {name, nullptr};
        profile::UseFolder(QString::fromStdString((data_folder::Path() / "profile").string()));
        SetCommonDialogs(&g_unexpected);
        return new QApplication(argc, argv);
    }();
    return *application;
}

ScopedDialogScript::ScopedDialogScript() : m_previous(GetCommonDialogs()) { SetCommonDialogs(this); }

ScopedDialogScript::~ScopedDialogScript() {
    SetCommonDialogs(m_previous);
    EXPECT_TRUE(m_files.empty()) << "file answers left unused";
    EXPECT_TRUE(m_colors.empty()) << "colour answers left unused";
}

std::optional<std::string> ScopedDialogScript::AskFile(const FileDialogRequest& request) {
    m_fileRequests.push_back(request);
    if (m_files.empty()) {
        ADD_FAILURE() << "file dialog without a scripted answer: " << request.title;
        return std::nullopt;
    }
    std::optional<std::string> answer = m_files.front();
    m_files.pop_front();
    return answer;
}

std::optional<uint32_t> ScopedDialogScript::AskColor(uint32_t initial) {
    m_colorRequests.push_back(initial);
    if (m_colors.empty()) {
        ADD_FAILURE() << "colour dialog without a scripted answer";
        return std::nullopt;
    }
    std::optional<uint32_t> answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}
