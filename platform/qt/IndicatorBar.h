#pragma once
// Status bar of panes. Pane 0 stretches and shows the menu and toolbar
// prompts; the other panes have fixed widths in pixels and show a text or
// hold a control (the progress control). Panes are known by index and by
// their indicator number.

#include <QStatusBar>

#include <vector>

class QFrame;
class QLabel;

class IndicatorBar : public QStatusBar {
    Q_OBJECT
public:
    explicit IndicatorBar(QWidget* parent = nullptr);

    // One pane per indicator, in order; indicator 0 is the stretching message pane.
    void SetIndicators(const std::vector<int>& indicators);
    void SetPaneInfo(int index, int indicator, int width);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int GetItemID(int index) const;
    int CommandToIndex(int indicator) const;
    int GetPaneWidth(int index) const;

    // A pane whose text is wider than it grows to show it whole.
    void SetPaneText(int index, const QString& text);
    QString GetPaneText(int index) const;
    // The control fills the pane (the bar takes ownership) in place of the text.
    void SetPaneControl(int index, QWidget* control);
    QWidget* GetPaneControl(int index) const;

    // The idle text of the message pane.
    static QString IdleMessage();

private:
    struct Pane {
        int indicator = 0;
        QFrame* frame = nullptr;
        QLabel* label = nullptr;
        QWidget* control = nullptr;
    };
    static void FitPaneToText(Pane& pane);
    Pane* PaneAt(int index);
    const Pane* PaneAt(int index) const;

    std::vector<Pane> m_panes;
};
