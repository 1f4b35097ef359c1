#pragma once
// "About Velmora Corvessa", opened by Help > About and the standard
// toolbar's About button: the product with its version, the maker, and links
// to the maker's web site and service mail, each opened by the desktop. It
// cannot be resized by a grip; OK or Escape closes it and nothing changes.

#include "platform/qt/ModalDialog.h"

class QLabel;

class CAboutVLM : public ModalDialog {
    Q_OBJECT
public:
    // Control numbers.
    static constexpr int IDC_PRODUCT = 1114;
    static constexpr int IDC_MAKER = 1132;
    static constexpr int IDC_LOCATION = 1133;
    static constexpr int IDC_WEB_LABEL = 1058;
    static constexpr int IDC_WEB_LINK = 1060;
    static constexpr int IDC_MAIL_LABEL = 1059;
    static constexpr int IDC_MAIL_LINK = 1062;

    explicit CAboutVLM(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;

private:
    QLabel* m_pWebLink = nullptr;
    QLabel* m_pMailLink = nullptr;
};
