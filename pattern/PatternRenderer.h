#pragma once
// Draws a generated pattern: the screen raster of the visible part of the
// sheet (GenerateRasterImage), and pictures of the whole sheet at a size in
// pixels for saving (RenderPatternToSize) or at a scale for printing
// (RenderPatternForPrint).
//
// View modes (m_nPatternViewMode) and how hits are drawn:
//   1 outlines in the tool colour, 2 black outlines, 3 filled in the tool
//   colour, 4 filled black (holes white, for both), all on grey 245;
//   5 filled white with light grey holes on the colour of the snapshot's material.
// Colours come from the tool or the view mode, never from a hit, and every hit
// is drawn whatever its visible flag.
//
// The renderer turns each tool's scaled outline to the angle of every hit it
// paints, and leaves it at the last one; the next render starts from there.
// Custom tools are drawn otherwise, each pixel once: the hits between two
// of other tools from the last to the first onto a OnceRaster, each tool
// either painted at each hit (PaintOutlinesOnce) or stamped from pictures
// made once per render (ToolStamp) for each way its outlines' bounds land
// on pixels at its hits' angles, or for each step of angle and place, or
// turned from the first, whichever costs less at the scale and view mode
// of the render for the hits it has there (ChooseWays). A hit whose
// picture would reach past the image's edge is painted, the painters
// cutting its lines there, where those hits cost at most 30 ms to paint.

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "pattern/OnceOutlines.h"
#include "pattern/PatternFrame.h"
#include "pattern/OnceRaster.h"
#include "pattern/PatternViewState.h"
#include "pattern/ToolStamp.h"
#include "records/RenderData.h"
#include "records/ToolDatabase.h"

class PatternRenderer {
public:
    // `hits` in drawing order; a hit's m_nToolIndex indexes `workingTools`.
    PatternRenderer(PatternViewState& view, PatternFrame& frame, const std::vector<CRenderData>& hits,
                    const std::vector<CToolDatabase*>& workingTools);

    // Scales every working tool's outline to `scale` pixels per length unit
    // and turns it to the tool's own angle. Works from the unscaled outline,
    // so calling it again at another scale is safe.
    void ScaleWorkingTools(float scale) const;

    // Renders m_matRaster: the part of the full raster (m_sizeRaster at
    // m_ptPatternOrigin) that lies inside a client area of the given size,
    // and only the hits whose centre lies in it. Also rewrites the trace file
    // "PopulateRasterData.txt" in the data folder.
    void GenerateRasterImage(float fZoom, int clientWidth, int clientHeight);
    void WriteRasterTrace(const std::string& phase) const;

    // m_matExportRaster of nWidth x nHeight pixels at nHeight / sheet height
    // pixels per unit (a wider picture leaves a band on the right, a narrower
    // one cuts the sheet off). The screen raster and the view's sizes stay
    // as they are. Throws cv::Exception when no picture of that size can be made.
    void RenderPatternToSize(int nWidth, int nHeight);
    // m_matPrintRaster of the sheet at m_fDpiFactor x fScale pixels per unit.
    void RenderPatternForPrint(float fScale);

private:
    using Painter = ToolStamp::Painter;
    // A hit to be drawn and where its tool's origin lands.
    struct Placed {
        const CRenderData* hit;
        cv::Point2f origin;
        // The key of the pictures of its place at its tool's first angle
        // (PlaceKey), worked out once where ChooseWays stamps the tool.
        uint64_t key = 0;
    };
    // How the hits of a custom tool at other angles than its first hit's
    // are stamped: from pictures painted at each angle for where each
    // outline's bounds land on pixels there, as at the first angle
    // (exact); from pictures painted at the first hit of each step of
    // angle and quarter of a pixel each way, the steps small enough that
    // no corner moves half a pixel within one (steps); or from the
    // picture of the first angle turned, by those steps of angle and half
    // of a pixel each way (turned).
    enum class Angles { exact, steps, turned };
    // How one custom tool is drawn in one render: its style, whether it is
    // stamped, the picture made at its first hit's angle, and the pictures
    // of its hits, each made once while they hold at most `mostPixels`
    // together (4 million pixels, or twice the image's up to 20 million:
    // a 3840 x 2160 view), each counted with
    // kPicturePixels more for what a picture holds besides its pixels.
    // At each angle painted, a picture is made for each way the painters
    // put the outlines' bounds on pixels at a hit's place
    // (ToolStamp::SidesAt; byBounds), or, where that costs kAccuracyCost
    // more (a tool of many outlines, whose bounds hardly two hits share),
    // for each eighth of a pixel each way of the hit's place and each way
    // the corners of the outlines lying within no other land on pixels
    // (`outer`, where they are at most kMostOuterPlaces each way), so that
    // the gaps between hits stay as painted.
    struct CustomWay {
        CToolDatabase::PaintStyle style;
        std::optional<ToolStamp> made;
        ToolStamp::Sides sides, outer;
        bool byBounds = true;
        // Whether the places told apart are every corner's, not only the
        // bounds' (a tool whose colours lie within a pixel or two of one
        // another).
        bool everyCorner = false;
        // The parts of a pixel each way of the places told apart (at most 8).
        int phaseParts = 8;
        // The most pixels of a picture.
        double mostPicturePixels = ToolStamp::kMostPixels;
        // The part of the tool its pictures hold, from the pixel of its
        // origin: what may lie on the image at one of its hits, where they
        // are all at one angle (ToolStamp::Make).
        std::optional<cv::Rect> window;
        // The pixel of the hit farthest right and down, with `window`.
        std::optional<cv::Point> farthest;
        // The pixel of the hit farthest left and up, where the one picture
        // is shared by all hits (ToolStamp::Make).
        std::optional<cv::Point> nearest;
        // The key of the place of the picture made at the first hit.
        uint64_t madeKey = 0;
        Angles angles = Angles::turned;
        // How far the outlines reach from the tool's origin, in pixels, and
        // their box at the angle of the first hit (ToolStamp::Box).
        double reach = 0;
        float firstAngle = 0;
        std::optional<cv::Rect> box;
        // The step of angle, in degrees, of Angles::steps.
        double angleStep = 360;
        // Whether hits whose picture reaches past the image's edge are painted.
        bool paintEdges = true;
        // What painting a hit is estimated to cost, and what may be spent
        // painting hits at the first angle that would show most of their
        // pictures (pictures of a tool whose colours lie within a pixel of
        // one another, told apart by the hit's place within the pixel).
        double paintingAHit = 0, shownBudget = 0;
        // Whether the one picture made for all hits (a tool larger than the
        // pictures kept may hold, painted in one colour) is made only where
        // a hit is left to draw once the first is painted.
        bool deferred = false;
        bool firstPainted = false;
        // Whether hits are painted, each pixel as the painters put it, their
        // lines cut at the image's edges as the painters cut them, while
        // painting the hits left to draw, at what the last one painted cost,
        // stays within kCutPaintLooks: those of a tool larger than the
        // pictures kept may hold whose one picture, shared by hits at any
        // place within the pixel and its lines cut at the picture's edges,
        // not the image's, puts a colour up to two pixels from painting's,
        // where painting a hit is estimated at most kCutPaintHitCost. The
        // looks at the raster painting them took, those of the last and the
        // hits left to draw.
        bool paintWhileCheap = false;
        // Whether the one picture is made at the first hit stamped.
        bool makeLater = false;
        // Whether hits stamped from the one picture of a tool take
        // the pixels within kEdgeBand of the image's edges as painted at the
        // hit, and the picture's only a pixel or more within them
        // (PaintOutlinesNearEdges).
        bool edgeBand = false;
        // The tool's lines and outlines at firstAngle by place, for those
        // bands, made at the first hit that takes them.
        std::optional<EdgeLines> edgeLines;
        uint64_t paintedLooks = 0, lastLooks = 0;
        double hitsLeft = 0;
        // The hull of the outlines' corners from the origin in pixels (y
        // down): a hit is painted first only where the image lies within it.
        std::vector<cv::Point2f> hull;
        // For painting hits at other angles.
        TurnStarts starts;
        // The pictures of the first angle by their sides, of the others by
        // angle and their sides or steps.
        std::unordered_map<uint64_t, ToolStamp> atMadeAngle, turned;
        // The sides at each other angle (Angles::exact).
        std::unordered_map<float, ToolStamp::Sides> sidesAt;
        // The angle the pictures of each step are painted at (Angles::steps)
        // and the outlines turned to it, the points of all outlines in order
        // (a circle's centre), kept while they hold at most
        // kMostStepTurnPoints together: the pictures of a step's places
        // take the tool turned once (TurnToStep).
        std::unordered_map<int64_t, std::pair<float, std::vector<cv::Point2f>>> stepTurns;
        size_t stepTurnPoints = 0;
        size_t turnedPixels = 0;
        size_t mostPixels = 4'000'000;
    };
    static constexpr size_t kMostTurnedPixels = 4'000'000;
    static constexpr size_t kMostKeptPixels = 20'000'000;
    static constexpr size_t kPicturePixels = 64;
    static constexpr size_t kMostOuterPlaces = 16;
    static constexpr size_t kMostStepTurnPoints = 1'000'000;

    Painter PainterOfViewMode() const;
    cv::Scalar BackgroundColor();
    ClientRect ClipToClient(int clientWidth, int clientHeight) const;
    void DrawVisibleHits(float fZoom);
    void DrawEveryHit(cv::Mat& image, float scale, float zoom);
    void DrawHits(cv::Mat& image, const std::vector<const CRenderData*>& hits, float scale, float zoom, int offsetX,
                  int offsetY, double accuracy);
    std::vector<std::optional<CustomWay>> ChooseWays(std::vector<Placed>& placed, cv::Size size,
                                                     double accuracy) const;
    void DrawOnce(OnceRaster& raster, const Placed& placed, CustomWay& way) const;
    // The key of the pictures of a hit's place at one angle.
    static uint64_t PlaceKey(const CustomWay& way, cv::Point2f origin);
    static const ToolStamp* StampAt(CToolDatabase& tool, const Placed& placed, CustomWay& way);
    void ScaleToScreen() const;

    PatternViewState& m_view;
    PatternFrame& m_frame;
    const std::vector<CRenderData>& m_hits;
    const std::vector<CToolDatabase*>& m_tools;
};
