#pragma once
// The running application with one document opened from a photo, its view and
// helpers to work the view as a user would: commands, mouse and wheel events,
// and the tools of the pattern.

#include <QMouseEvent>
#include <QWheelEvent>

#include "app/DocumentTemplate.h"
#include "app/MyOverideTabContainer.h"
#include "support/ApplicationTestSupport.h"

class ViewTest : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        // Lengths in millimetres, as the default template holds them.
        frame->m_nSystemUnit = 1;
        folder.Write("chelsea.jpg", ReadFixture("view/chelsea.jpg"));
        doc = m_app->GetDocumentTemplate().OpenDocumentFile(folder.File("chelsea.jpg").string());
        ASSERT_NE(doc, nullptr);
        view = CVelmoraView::GetView();
        ASSERT_NE(view, nullptr);
    }

    // Shows the pattern of the document: the navigator's group "Tooling".
    void EnterPatternMode() {
        frame->m_wndNavigatorTabs->setCurrentIndex(1);
        ASSERT_EQ(doc->m_bPatternMode, 1);
    }

    // Three round tools of the library, and borders of 100 mm on the sheet.
    void SelectThreeTools() {
        for (const char* name : {"ROUND R3.00", "ROUND R5.00", "ROUND R6.00"}) {
            for (auto pos = frame->m_toolLibrary.GetToolHeadPosition(); pos;) {
                const CToolDatabase* tool = frame->m_toolLibrary.GetNextTool(pos);
                if (tool->GetToolName() == name) doc->m_Perf.AddSelectedTool(std::make_unique<CToolDatabase>(*tool, true));
            }
        }
        ASSERT_EQ(doc->m_Perf.GetSelectedToolCount(), 3);
        CTemplateDatabase& t = doc->m_Perf.m_template;
        t.m_fBorderTop = t.m_fBorderBottom = t.m_fBorderLeft = t.m_fBorderRight = 100.0f;
    }

    void Mouse(QEvent::Type type, cv::Point p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(p.x, p.y), view->mapToGlobal(QPointF(p.x, p.y)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }
    void Click(cv::Point p) {
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // A drag from a to b with one button held.
    void Drag(cv::Point a, cv::Point b, Qt::MouseButton button) {
        Mouse(QEvent::MouseButtonPress, a, button, button);
        Mouse(QEvent::MouseMove, b, Qt::NoButton, button);
        Mouse(QEvent::MouseButtonRelease, b, button, Qt::NoButton);
    }
    void Wheel(cv::Point p, int delta) {
        QWheelEvent event(QPointF(p.x, p.y), view->mapToGlobal(QPointF(p.x, p.y)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &event);
    }

    CVelmoraDoc* doc = nullptr;
    CVelmoraView* view = nullptr;
};
