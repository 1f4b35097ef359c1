#pragma once
// "Cluster Recognition Dialog": cluster recognition on (with the cluster tool
// to recognise, chosen in the cluster selector) or off, and the horizontal and
// vertical segmentation. Its controls are all hidden, as they always were: an
// opened dialog shows an empty client area and ends through Escape or its
// close box. Nothing in the program shows the page button that opens it.

#include <cstdint>
#include <string>

#include "platform/qt/ModalDialog.h"

class NumberEdits;
class QPushButton;
class ToolLibrary;

class CDialogCluster : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_RECOGNITION_OFF = 1092;
    static constexpr int IDC_RECOGNITION_ON = 1093;
    static constexpr int IDC_SEGMENTS_H = 1055;
    static constexpr int IDC_SEGMENTS_V = 1061;

    explicit CDialogCluster(const ToolLibrary& tools, QWidget* parent = nullptr);

    bool m_bClusterRecognition = false;
    std::string m_strClusterToolName;
    int32_t m_nClusterSegmentsH = 1;
    int32_t m_nClusterSegmentsV = 1;

protected:
    void OnInitDialog() override;

private:
    void OnRecognitionOff();
    void OnRecognitionOn();
    void OnOK();
    void MarkRecognition();

    const ToolLibrary& m_tools;
    QPushButton* m_pOff = nullptr;
    QPushButton* m_pOn = nullptr;
    NumberEdits* m_pEdits = nullptr;
};
