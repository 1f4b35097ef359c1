#pragma once
// An editor without a window over a document of its own, canned answers for
// the parameter dialogs, a text rasterizer with fixed metrics and a few
// images, shared by the editing tests.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "windowmodel/MainFrameData.h"
#include "windowmodel/VelmoraDocData.h"
#include "editing/ImageEditor.h"
#include "windowmodel/ParameterSource.h"
#include "history/TextRasterizer.h"

// The view's part of the editing, as the view plays it: client points are
// image points (origin (0, 0), zoom 1) unless a test moves them.
class TestEditor : public ImageEditor {
public:
    explicit TestEditor(const cv::Mat& source) : m_doc(std::make_unique<VelmoraDocData>(m_frame)) {
        m_doc->m_matSource = source.clone();
        m_matImage = source.clone();
        m_sizeImage = m_matImage.size();
    }
    VelmoraDocData* EditedDocument() const override { return m_doc.get(); }
    VelmoraDocData& Doc() { return *m_doc; }

    // A selection of code 17 or 18 between two client points, as the
    // selection tools leave it.
    void Select(int code, cv::Point p1, cv::Point p2) {
        m_pSelection = CreateElement(code, p1, p2);
        if (code == 17) m_pSelection->NormalizeBottomLeft();
        m_pSelection->SetImageCoords(m_ptDrawOrigin.x, m_ptDrawOrigin.y, m_fZoomImage);
    }

    int m_nRefreshes = 0;

protected:
    void OnWorkingImageChanged() override {
        m_sizeImage = m_matImage.size();
        ++m_nRefreshes;
    }

private:
    MainFrameData m_frame;
    std::unique_ptr<VelmoraDocData> m_doc;
};

// Answers of one dialog in order: the values the user confirmed with OK, or
// Cancel. A dialog without a queued answer fails the test.
template <typename Values>
class CannedAnswers {
public:
    void Ok(const Values& values) { m_answers.push_back(values); }
    void Cancel() { m_answers.push_back(std::nullopt); }
    // What the caller had set when each dialog was shown.
    const std::vector<Values>& Asked() const { return m_asked; }

    bool Answer(Values& values) {
        m_asked.push_back(values);
        if (m_answers.empty()) {
            ADD_FAILURE() << "a parameter dialog that the test did not expect";
            return false;
        }
        const std::optional<Values> answer = m_answers.front();
        m_answers.pop_front();
        if (!answer) return false;
        values = *answer;
        return true;
    }

private:
    std::deque<std::optional<Values>> m_answers;
    std::vector<Values> m_asked;
};

// Installed while alive.
class CannedParameters : public ParameterSource {
public:
    CannedParameters() { SetParameterSource(this); }
    ~CannedParameters() override { SetParameterSource(nullptr); }
    CannedParameters(const CannedParameters&) = delete;
    CannedParameters& operator=(const CannedParameters&) = delete;

    bool AskTextAngle(TextAngleValues& v) override { return textAngle.Answer(v); }
    bool AskTextSize(TextSizeValues& v) override { return textSize.Answer(v); }
    bool AskFilter1(Filter1Values& v) override { return filter1.Answer(v); }
    bool AskFilter1B(Filter1BValues& v) override { return filter1B.Answer(v); }
    bool AskFilter1C(Filter1CValues& v) override { return filter1C.Answer(v); }
    bool AskFilter1E(Filter1EValues& v) override { return filter1E.Answer(v); }
    bool AskFilter2(Filter2Values& v) override { return filter2.Answer(v); }
    bool AskFilter3(Filter3Values& v) override { return filter3.Answer(v); }
    bool AskFilter4(Filter4Values& v) override { return filter4.Answer(v); }
    bool AskFilterEdMatrix(FilterEdMatrixValues& v) override { return edMatrix.Answer(v); }
    bool AskFilterGrayscale(FilterGrayscaleValues& v) override { return grayscale.Answer(v); }
    bool AskResize(ResizeValues& v) override { return resize.Answer(v); }
    bool AskNoise(NoiseValues& v) override { return noise.Answer(v); }
    bool AskDiffusion(DiffusionValues& v) override { return diffusion.Answer(v); }

    CannedAnswers<TextAngleValues> textAngle;
    CannedAnswers<TextSizeValues> textSize;
    CannedAnswers<Filter1Values> filter1;
    CannedAnswers<Filter1BValues> filter1B;
    CannedAnswers<Filter1CValues> filter1C;
    CannedAnswers<Filter1EValues> filter1E;
    CannedAnswers<Filter2Values> filter2;
    CannedAnswers<Filter3Values> filter3;
    CannedAnswers<Filter4Values> filter4;
    CannedAnswers<FilterEdMatrixValues> edMatrix;
    CannedAnswers<FilterGrayscaleValues> grayscale;
    CannedAnswers<ResizeValues> resize;
    CannedAnswers<NoiseValues> noise;
    CannedAnswers<DiffusionValues> diffusion;
};

// Every character 6 pixels wide and the line 12 pixels high; nothing is
// drawn. Installed while alive.
class FixedMetricsText : public TextRasterizer {
public:
    FixedMetricsText() { SetTextRasterizer(this); }
    ~FixedMetricsText() override { SetTextRasterizer(nullptr); }
    cv::Rect2f Measure(const TextFont&, const std::string& text) override {
        return {5.0f, 5.0f, 6.0f * static_cast<float>(text.size()), 12.0f};
    }
    cv::Mat Render(cv::Size size, uint32_t background, const TextFont&, const std::string&, cv::Point, float,
                   uint32_t) override {
        return cv::Mat(size, CV_8UC3,
                       cv::Scalar(background >> 16 & 0xFF, background >> 8 & 0xFF, background & 0xFF));
    }
};

// A picture with gradients in every channel and a few blocks, so that every
// operation changes it visibly and in a way that depends on position.
inline cv::Mat TestPicture(int cols, int rows) {
    cv::Mat image(rows, cols, CV_8UC3);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x * 255 / cols), uchar(y * 255 / rows),
                                                  uchar(((x / 8 + y / 8) % 2) ? 200 : 40));
    return image;
}

inline bool SameImage(const cv::Mat& a, const cv::Mat& b) {
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}
