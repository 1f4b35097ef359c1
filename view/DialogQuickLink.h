#pragma once
// "Quick Link Setup to Open a DXF File": five quick links, each the path of a
// program, a description and two independent options. The caller fills the
// four arrays, runs DoModal and reads them back when it ends with OK:
// "Save" ends it with OK, "Cancel" (or Escape) with Cancel.
//
// A change of any description reads every value back from the controls, so
// each path text always shows its link's path.

#include <array>
#include <cstdint>
#include <string>

#include "platform/qt/ModalDialog.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class CDialogQuickLink : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int kLinkCount = 5;
    // Control numbers of links 1..5.
    static constexpr std::array<int, kLinkCount> IDC_GROUP = {1216, 1221, 1226, 1231, 1236};
    static constexpr std::array<int, kLinkCount> IDC_DEFINE_PATH = {1217, 1222, 1227, 1232, 1237};
    static constexpr std::array<int, kLinkCount> IDC_PATH = {1218, 1223, 1228, 1233, 1238};
    static constexpr std::array<int, kLinkCount> IDC_DESCRIPTION_LABEL = {1057, 1058, 1060, 1114, 1132};
    static constexpr std::array<int, kLinkCount> IDC_DESCRIPTION = {1055, 1061, 1066, 1071, 1059};
    static constexpr std::array<int, kLinkCount> IDC_TEMP_FILE = {1219, 1224, 1229, 1234, 1239};
    static constexpr std::array<int, kLinkCount> IDC_PROGRAM_ONLY = {1220, 1225, 1230, 1235, 1240};
    static constexpr std::array<int, kLinkCount> IDC_ERASE_PATH = {1241, 1242, 1243, 1244, 1245};

    explicit CDialogQuickLink(QWidget* parent = nullptr);

    std::array<std::string, kLinkCount> m_strLabel{};
    std::array<std::string, kLinkCount> m_strPath{};
    std::array<int32_t, kLinkCount> m_bProgramOnly{};
    std::array<int32_t, kLinkCount> m_bTempFile{};

protected:
    void OnInitDialog() override;

private:
    struct LinkControls {
        QLabel* path = nullptr;
        QLineEdit* description = nullptr;
        QRadioButton* tempFile = nullptr;
        QRadioButton* programOnly = nullptr;
    };
    QWidget* CreateLinkGroup(int link);
    void OnDefineProgramPath(int link);
    void OnErasePath(int link);
    void OnOption(QRadioButton* button, int32_t& flag);
    // Descriptions from the edits and paths from the path texts.
    void ReadControls();

    std::array<LinkControls, kLinkCount> m_links{};
    bool m_bFilling = false;  // the controls are being filled from the values
};
