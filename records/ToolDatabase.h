#pragma once
// One punch tool: what the user enters (shape type, station, name, colour,
// the sizes W, H, R and O, the cluster centre radius, the angle, the unit),
// what is derived from its outline (largest diameter, net area, cutting
// length, bounding box), values of one pattern run, and the outline itself as
// elements (lines, circles, arcs) and the closed outlines chained from them.
// Lengths are in millimetres when m_bMetric is 1, in inches when 0; angles in degrees.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "outlines/BasicGeo.h"
#include "outlines/MyPolygon.h"
#include "platform/core/Archive.h"
#include "platform/core/OwnedList.h"

namespace cv { class Mat; }
class NestingWork;
class PreviewCanvas;
class SampleBudget;

class CToolDatabase : public CObject {
    VELMORA_DECLARE_SERIAL(CToolDatabase)

public:
    using GeoPosition = OwnedList<CBasicGeo>::Position;
    using PolygonPosition = OwnedList<CMyPolygon>::Position;

    // Shape types (m_nToolType).
    enum ToolType : int32_t {
        toolRound = 1, toolSquare, toolRectangle, toolObroundHorizontal, toolObroundVertical,
        toolDiamond, toolTriangle, toolHexagon, toolOctagon, toolCluster2x2, toolCluster3x3,
        toolCluster4x4, toolClusterHor2x3, toolClusterVer2x3, toolClusterStgHor2x3,
        toolClusterStgVer2x3, toolClusterHor4x1, toolClusterVer4x1, toolCustom
    };

    CToolDatabase();
    // Builds the outline at once. Note the order: R comes before W and H.
    CToolDatabase(int32_t toolType, int32_t station, const std::string& toolName, uint32_t color,
                  float radius, float width, float height, double offset, float angle,
                  float clusterCenterRadius, int32_t metric);
    CToolDatabase(const CToolDatabase& source, bool bRegenerate);
    CToolDatabase(const CToolDatabase&) = delete;
    CToolDatabase& operator=(const CToolDatabase&) = delete;

    void SetDefaults();
    // Copies the source's values; with bRegenerate the outline is rebuilt
    // from the sizes for types 1..18, otherwise deep-copied. A custom shape
    // keeps the source's elements; its outlines are built (BuildPolygons)
    // only when the source holds no analysis of them (HoldsAnalysis):
    // otherwise the copy takes the source's, with its measures, nesting,
    // warnings and refusal. `source` is another record: the outline is
    // cleared before it is read.
    void CopyFrom(const CToolDatabase& source, bool bRegenerate);

    // Convert a working copy between millimetres and inches. They act only
    // when the values are in the other unit and leave m_bMetric as it was.
    // A custom shape that holds its analysis keeps it, its outlines converted
    // as its elements are: first counted against the bound of one tool's
    // points, which refuses the shape (NestingRefusal gives
    // kShapeTooLargeMessage, the outlines are dropped) before anything is
    // sampled, then sampled again and measured in the new unit.
    void ConvertToInch();
    void ConvertToMetric();

    void Serialize(CArchive& ar) override;
    // The scrambled version tag that Serialize writes first.
    static std::string MakeVersionTag();

    // Changing the elements or the outlines ends the analysis they held.
    void AddGeo(std::unique_ptr<CBasicGeo> geo) {
        m_bAnalysisHeld = false;
        m_GeoList.AddTail(std::move(geo));
    }
    void RemoveGeo(const CBasicGeo* geo) {
        m_bAnalysisHeld = false;
        m_GeoList.Remove(geo);
    }
    void DeleteAllGeo() {
        m_bAnalysisHeld = false;
        m_GeoList.RemoveAll();
    }
    void AddPolygon(std::unique_ptr<CMyPolygon> polygon) {
        m_bAnalysisHeld = false;
        m_PolygonList.AddTail(std::move(polygon));
    }
    void RemovePolygon(const CMyPolygon* polygon) {
        m_bAnalysisHeld = false;
        m_PolygonList.Remove(polygon);
    }
    void DeleteAllPolygons() {
        m_bAnalysisHeld = false;
        m_PolygonList.RemoveAll();
    }
    GeoPosition GetGeoHeadPosition() const { return m_GeoList.GetHeadPosition(); }
    // An element changed through the pointer leaves the outlines and the
    // analysis as they were, until BuildPolygons.
    CBasicGeo* GetNextGeo(GeoPosition& pos) const { return m_GeoList.GetNext(pos); }
    int GetGeoCount() const { return m_GeoList.GetCount(); }
    PolygonPosition GetPolygonHeadPosition() const { return m_PolygonList.GetHeadPosition(); }
    CMyPolygon* GetNextPolygon(PolygonPosition& pos) const { return m_PolygonList.GetNext(pos); }
    int GetPolygonCount() const { return m_PolygonList.GetCount(); }

    int32_t GetToolType() const { return m_nToolType; }
    void SetToolType(int32_t v) { m_nToolType = v; }
    int32_t GetStation() const { return m_nStation; }
    void SetStation(int32_t v) { m_nStation = v; }
    std::string GetToolName() const { return m_strToolName; }
    void SetToolName(const std::string& v) { m_strToolName = v; }
    uint32_t GetToolColor() const { return m_clrTool; }
    void SetToolColor(uint32_t v) { m_clrTool = v; }
    float GetClusterCenterRadius() const { return m_fClusterCenterRadius; }
    void SetClusterCenterRadius(float v) { m_fClusterCenterRadius = v; }
    float GetAngle() const { return m_fAngle; }
    void SetAngle(float v) { m_fAngle = v; }
    float GetDrawnAngle() const { return m_fDrawnAngle; }
    void SetDrawnAngle(float v) { m_fDrawnAngle = v; }
    int32_t GetColorIndex() const { return m_nColorIndex; }
    void SetColorIndex(int32_t v) { m_nColorIndex = v; }
    float GetDiameterMax() const { return m_fDiameterMax; }
    float GetArea() const { return m_fArea; }
    float GetPerimeter() const { return m_fPerimeter; }
    float GetSpare1() const { return m_fSpare1; }
    float GetSpare2() const { return m_fSpare2; }
    float GetWidth() const { return m_fWidth; }
    void SetWidth(float v) { m_fWidth = v; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float v) { m_fHeight = v; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float v) { m_fRadius = v; }
    float GetOffset() const { return m_fOffset; }
    void SetOffset(float v) { m_fOffset = v; }
    float GetWidthMax() const { return m_fWidthMax; }
    float GetHeightMax() const { return m_fHeightMax; }
    int32_t GetHitCount() const { return m_nHitCount; }
    void SetHitCount(int32_t v) { m_nHitCount = v; }
    void ResetHitCount() { m_nHitCount = 0; }
    void IncrementHitCount() { ++m_nHitCount; }
    int32_t GetTaken() const { return m_bTaken; }
    void SetTaken(int32_t v) { m_bTaken = v; }
    int32_t GetMetric() const { return m_bMetric; }
    void SetMetric(int32_t v) { m_bMetric = v; }

    // b when b <= a, else a.
    static float MinValue(float a, float b) { return b <= a ? b : a; }
    // b when b >= a, else a.
    static float MaxValue(float a, float b) { return b >= a ? b : a; }

    // ---- Outline generation, closed outlines and measures, drawing ----------
    // Defined in ToolOutline.cpp, ToolPolygons.cpp and ToolDrawing.cpp.

    // Rebuilds m_GeoList from the shape type and W, H, R, O (types 1..18); a
    // square also takes W as its H. A custom shape (type 19) keeps its
    // imported elements. Any other type leaves the list empty and throws
    // std::invalid_argument("Unrecognize tool!").
    void GenerateOutline();

    // Rebuilds m_PolygonList from m_GeoList (ChainDrawing): circles first,
    // then the lines and arcs chained end to end once the sides drawn again
    // are merged; what closes no outline, or one of no area, is
    // dropped, and so are a custom shape's outlines of no length or no area
    // once sampled and its outlines drawn over another (LeaveOutCoincidingOutlines).
    // Then the measures and the nesting (ComputePolygonStatistics). Returns the number
    // of closed outlines. The chaining, the sampling of the outlines (each
    // point counted before it is made) and the nesting share one budget of
    // work: a drawing that passes it keeps no outline when its chaining or
    // its sampling does (the nesting's refusal is below), and NestingRefusal
    // says why. `keep`, when given, sees the record once its closed outlines
    // are chained and before they are sampled; when it returns false, the
    // outlines are deleted and nothing more is done. The second form goes on
    // counting in `work`, in which the import's reading of the drawing
    // counted (ReadDxf).
    int BuildPolygons(const std::function<bool(const CToolDatabase&)>& keep = {});
    int BuildPolygons(const std::function<bool(const CToolDatabase&)>& keep, NestingWork& work);
    // Whether the outlines and measures are the analysis of the custom
    // shape's elements as they stand: BuildPolygons made them, reading took
    // them with the elements (as the program wrote them), or a copy or a
    // conversion carried them. The analysis of a drawing can take far longer
    // than a copy; the outlines of the other shape types are built from
    // their sizes, and held by none.
    bool HoldsAnalysis() const { return m_bAnalysisHeld; }
    // BuildPolygons, unless the tool holds its analysis: then only the
    // warnings of that analysis are shown again, as BuildPolygons shows them.
    void BuildPolygonsUnlessHeld();
    // The chains that the last BuildPolygons dropped because they did not
    // close, the outlines of no length or no area that it dropped, and the
    // elements and outlines that it dropped as drawn over another.
    int OpenChainCount() const { return m_nOpenChains; }
    int EmptyOutlineCount() const { return m_nEmptyOutlines; }
    int RepeatedElementCount() const { return m_nRepeatedElements; }
    int RepeatedOutlineCount() const { return m_nRepeatedOutlines; }
    // The points that closed outlines chained from m_GeoList would be sampled
    // into, at most: a vertex per line or arc and the points inside each arc;
    // a circle, which is not sampled, counts as SampleBudget::kCirclePoints,
    // and so does an arc of a whole turn, which is chained as its circle.
    size_t ElementSampleCount() const;
    // Whether reading would take this record back as it stands: its shape
    // type, its reach (WithinStoredExtent), and its record, elements and closed
    // outlines charged to `budget` as reading charges them (SampleBudget), so
    // the budget of a whole file is checked by charging each of its tools to
    // one budget. Nothing is sampled, so the custom tool import checks a shape
    // with it once its outlines are chained, before they are sampled
    // (BuildPolygons' `keep`).
    bool ChargeReadBounds(SampleBudget& budget) const;
    // The shape types 1..19 that a stored tool may have.
    static bool IsKnownToolType(int32_t toolType) { return toolType >= toolRound && toolType <= toolCustom; }
    // Samples every outline, sums the cutting length and runs the nesting check.
    void ComputePolygonStatistics();
    void ComputePolygonStatistics(NestingWork& work);
    // Nesting level of every outline (with the warnings when two outlines
    // touch or cross), then the sort by level, the parents and the net area.
    // A drawing that reaches farther than kMaxOutlineExtent from the origin,
    // or whose check would pass kNestingWorkBudget, is not nested: every
    // outline stays at level 0 and NestingRefusal says why (shown as the
    // warnings are).
    void CheckPolygonNesting();
    void CheckPolygonNesting(NestingWork& work);
    // Why the last nesting check refused the drawing; empty when it nested it.
    const std::string& NestingRefusal() const { return m_strNestingRefusal; }
    // Beyond this distance from the origin along either axis, float
    // coordinates round by more than a quarter of the point test's tolerance
    // of 0.001; no tool is larger (10000 across, see CMyPolygon::kMaxArcPieces).
    // Points sampled on an arc at the bound may round a little beyond it.
    static constexpr double kMaxOutlineExtent = 5000;
    static constexpr double kSampledExtentSlack = 0.01;
    // The bound in the tool's unit: 5000 millimetres, or as many inches, so
    // that a tool converted into either unit stays within kMaxOutlineExtent.
    static double MaxExtent(int32_t metric) { return metric == 0 ? kMaxOutlineExtent / 25.4 : kMaxOutlineExtent; }
    // How far the elements, or the outlines (sampled points, vertices and
    // circles), reach from the origin along either axis; infinite when a
    // value is no number, 0 for none.
    double ElementExtent() const;
    static double OutlineExtent(const std::vector<CMyPolygon*>& outlines);
    static double OutlineExtent(const OwnedList<CMyPolygon>& outlines);
    // Whether the elements and the outlines lie within MaxExtent of the tool's
    // unit: where a drawing is declared in a unit, before the tool is ever
    // converted.
    bool WithinExtent() const;
    // Whether they lie within kMaxOutlineExtent, whatever the unit flag, as
    // far as the analysis takes outlines (kSampledExtentSlack): a stored
    // tool's numbers may be in the unit of a document that converted it with
    // its flag kept, and the float steps of the automatic laser tools put the
    // largest a step beyond its bound. A conversion beyond it is refused where
    // the tool is converted (NestingRefusal).
    bool WithinStoredExtent() const;
    // "The drawing is too large for a tool: ..."
    static std::string ExtentMessage(double extent, double bound);
    // The work (NestingWork) that one analysis of a drawing may do: at its
    // import the making of its elements (ReadDxf), then its chaining,
    // sampling and nesting (BuildPolygons), or a nesting on its own.
    static constexpr uint64_t kNestingWorkBudget = 150000000;
    void SortPolygonsByNestingLevel();
    void FindParentOutlines();
    // Net area: outlines at even nesting levels add their area, odd ones subtract it.
    void ComputeArea();

    // True when (x, y) lies on an edge (within 0.001) or inside the closed point sequence.
    static bool PointInPolygon(float x, float y, const std::vector<cv::Point2f>& points);
    // True when the segment between the two points passes through the circle:
    // its point nearest to the centre lies nearer than the radius.
    static bool LineIntersectsCircle(float x1, float y1, float x2, float y2, float centerX,
                                     float centerY, float radius);

    // Twice the largest distance of the elements from the tool origin, then
    // ComputeExtents. Elements and angle measured before (every preview
    // measures them again) give the measures taken then.
    void ComputeDiameterMax();
    // Width and height of the box around the elements turned counter-clockwise by m_fAngle.
    void ComputeExtents();
    // Whether `angle` lies on the arc from startAngle to endAngle (bounds included).
    static bool IsAngleOnArc(float angle, float startAngle, float endAngle, int32_t direction);
    // (x, y) turned counter-clockwise by `angle` degrees about (cx, cy), y up.
    static cv::Point2f RotatePointAbout(float cx, float cy, float x, float y, float angle);
    static float DirectionAngle(float x1, float y1, float x2, float y2) {
        return CBasicGeo::DirectionAngle(x1, y1, x2, y2);
    }

    // Cluster recognition needs a tool made of circles only; says why not otherwise.
    bool CheckClusterSuitability() const;
    // Text dump of the closed outlines into "MyPolyTrack.txt" in the data folder.
    void WritePolyTrace() const;

    // Custom shape (type 19): replaces the elements with the LINE, CIRCLE, ARC
    // and LWPOLYLINE entities of an ASCII DXF file (AC1012 or newer), centred,
    // and rewrites the element trace. 1 when read, 0 when refused (the
    // elements are then empty); every outcome is shown as a message. The
    // straight pieces made of arcs (NestingStep::arcPiece), and the elements
    // with their centring, measures and trace (NestingStep::element), count
    // in `work`, in which the import goes on to chain, sample and nest the
    // drawing (BuildPolygons): a drawing that passes its budget is refused.
    int ReadDxf(const std::string& path);
    int ReadDxf(const std::string& path, NestingWork& work);
    // "The drawing is too complex to check: <what> would take more than
    // <kNestingWorkBudget> steps."
    static std::string TooComplexMessage(const std::string& what);
    // The entities of the file last read by ReadDxf that give no element, by
    // name with their number, in the order first met (see DxfReader::Skipped).
    const std::vector<std::pair<std::string, int>>& SkippedEntities() const { return m_skippedEntities; }
    // The entities of that file left out: of its paper space, on its hidden
    // layers, and not in the drawing's plane (see DxfReader).
    int PaperSpaceEntityCount() const { return m_nPaperSpaceEntities; }
    int HiddenLayerEntityCount() const { return m_nHiddenLayerEntities; }
    int OffPlaneEntityCount() const { return m_nOffPlaneEntities; }
    // The message of a shape whose outline would be sampled into more points
    // than a tool may have; the custom tool import shows it too.
    static constexpr const char* kShapeTooLargeMessage = CMyPolygon::kShapeTooLargeMessage;
    // Whether a nested outline and its parent each lie within the join gap
    // of the other (LieWithinTheJoinGap), as the outlines are nested, or an
    // outline less its holes is nowhere wider than the gap
    // (NowhereWiderThanTheJoinGap: a needle, a speck, a ring). Counts its
    // work; past the budget, NestingTooComplex is thrown.
    bool HoldsAnOutlineNowhereWiderThanTheJoinGap(NestingWork& work) const;
    // Why the custom tool import refuses such a drawing: the sliver between
    // the outline and its copy is no tool.
    static constexpr const char* kOutlineDrawnTwiceApartMessage =
        "An outline of the drawing is drawn twice a little apart, so the tool would be the sliver between them!\n"
        "Please check the geometry shape for an outline drawn twice.";
    // Moves the elements so that their bounding box is centred on the origin
    // and stores its size in m_fWidthMax and m_fHeightMax.
    void CenterGeometry();
    // Text dump of the elements into "MyGeoTrack.txt" in the data folder.
    void WriteGeoTrace() const;

    // Drawing copies of every outline: Scale, then Rotate (absolute, clockwise, y up).
    void ScalePolygons(float factor);
    void RotatePolygons(float angle);
    // The outlines as RotatePolygons turned them: every polygon's turned
    // points and every circle's turned centre, outline by outline; none
    // where a polygon's turned points are not one for each scaled one.
    std::vector<cv::Point2f> TurnedPoints() const;
    // Sets the outlines back to a turn to `angle` taken (TurnedPoints) at
    // the scale they stand at, the drawn angle with them: as RotatePolygons
    // leaves them, at a fraction of its cost.
    void SetTurnedPoints(float angle, const std::vector<cv::Point2f>& points);

    // Paint the closed outlines into `image` (8-bit blue-green-red) at one hit:
    // the tool origin lands on column (sheetWidth / 2 + hitX) * scale * zoom - offsetX
    // and row (sheetHeight / 2 - hitY) * scale * zoom - offsetY (PaintOrigin). The
    // outlines must have been scaled and rotated (ScalePolygons, RotatePolygons).
    static cv::Point2f PaintOrigin(float sheetWidth, float sheetHeight, float scale, float zoom, float hitX,
                                   float hitY, int offsetX, int offsetY);
    // Outlined: modes 1 (tool colour) and 2 (black); solid: modes 3 (tool
    // colour, holes white), 4 (black, holes white), 5 (white, holes light grey).
    // Each outline is painted over the earlier ones in the colour of its
    // nesting level: `even`, or `odd` for holes.
    struct PaintStyle {
        bool solid;
        cv::Scalar even;
        cv::Scalar odd;
    };
    // The style of view mode 1 to 5 (any other: 1).
    PaintStyle ViewModeStyle(int viewMode) const;
    // The pixels the painters draw an outline at with the tool origin at
    // `origin`, from its points or centre as turned (y up) and its scaled
    // radius: a polygon's corners (cv::fillPoly and cv::polylines join
    // them), a circle's centre and radius (cv::circle); false for a circle
    // that is not drawn.
    static void PolygonPixels(const std::vector<cv::Point2f>& turned, cv::Point2f origin,
                              std::vector<cv::Point>& pixels);
    static bool CirclePixels(cv::Point2f turnedCenter, float scaledRadius, cv::Point2f origin, cv::Point& center,
                             int& radius);
    void DrawNormalOutlined(cv::Mat& image, float sheetWidth, float sheetHeight, float scale,
                            float zoom, float hitX, float hitY, int offsetX, int offsetY) const;
    void DrawBlackOutlined(cv::Mat& image, float sheetWidth, float sheetHeight, float scale,
                           float zoom, float hitX, float hitY, int offsetX, int offsetY) const;
    void DrawNormalSolid(cv::Mat& image, float sheetWidth, float sheetHeight, float scale,
                         float zoom, float hitX, float hitY, int offsetX, int offsetY) const;
    void DrawBlackSolid(cv::Mat& image, float sheetWidth, float sheetHeight, float scale,
                        float zoom, float hitX, float hitY, int offsetX, int offsetY) const;
    void DrawMaterialSolid(cv::Mat& image, float sheetWidth, float sheetHeight, float scale,
                           float zoom, float hitX, float hitY, int offsetX, int offsetY) const;

    // Draws the elements, regenerated from the sizes, centred in a preview of
    // width x height pixels; the largest diameter fills the shorter side less 5 pixels.
    void DrawPreview(PreviewCanvas& canvas, float width, float height);

    // ---- end of outline generation, closed outlines and measures, drawing ---

private:
    bool RefusesToNest(const std::vector<CMyPolygon*>& outlines,
                       const std::function<void(const std::vector<const CMyPolygon*>&)>& nest);
    void ShowNestingWarnings() const;
    // The cutting length of the sampled outlines, then their nesting.
    void SumCuttingLengthAndNest(NestingWork& work);
    void ConvertOutlines(const std::function<float(float)>& convert, SampleBudget& budget);
    // Refuses the drawing for `reason` (NestingRefusal): no outline, no
    // measure, no warning; shown as the warnings are.
    void RefuseDrawing(const std::string& reason);
    void CopyElementsFrom(const CToolDatabase& source);
    void CopyPolygonsFrom(const CToolDatabase& source);
    void ConvertLengths(bool toInch);
    void StoreFields(CArchive& ar) const;
    void LoadFields(CArchive& ar);

    OwnedList<CBasicGeo> m_GeoList;       // outline elements
    OwnedList<CMyPolygon> m_PolygonList;  // closed outlines chained from the elements
    std::string m_strNestingRefusal;      // see NestingRefusal
    bool m_bAnalysisHeld = false;         // see HoldsAnalysis
    // The pairs of outlines that gave each kind of nesting warning in the
    // analysis held (kinds of OutlineNesting).
    std::array<uint64_t, 5> m_nestingWarnings{};
    int m_nOpenChains = 0;                // see OpenChainCount
    int m_nEmptyOutlines = 0;             // see EmptyOutlineCount
    int m_nRepeatedElements = 0;          // see RepeatedElementCount
    int m_nRepeatedOutlines = 0;          // see RepeatedOutlineCount
    // The pairs of closed shapes that the last BuildPolygons found crossing
    // and took the outline round: told as outlines that cross.
    int m_nOverlappingShapes = 0;
    int m_nOverlappingPolygonCircle = 0;
    int m_nOverlappingCircles = 0;
    std::vector<std::pair<std::string, int>> m_skippedEntities;  // see SkippedEntities
    int m_nPaperSpaceEntities = 0;        // see PaperSpaceEntityCount
    int m_nHiddenLayerEntities = 0;       // see HiddenLayerEntityCount
    int m_nOffPlaneEntities = 0;          // see OffPlaneEntityCount
    // The measures that ComputeDiameterMax took last, with a fingerprint of
    // the elements and the angle that it took them of.
    struct Measures {
        uint64_t look = 0;
        float diameter = 0, width = 0, height = 0;
    };
    Measures m_measured;

    // Defaults: SetDefaults, which every constructor runs first.
    int32_t m_nToolType;
    int32_t m_nStation;            // station in the punching machine
    std::string m_strToolName;
    uint32_t m_clrTool;            // 0x00BBGGRR
    float m_fClusterCenterRadius;
    float m_fAngle;                // rotation angle A
    float m_fDrawnAngle;           // angle the closed outlines' rotated points are turned by
    int32_t m_nColorIndex;         // AutoCAD Color Index nearest to m_clrTool
    float m_fDiameterMax;          // twice the largest distance of the outline from the origin
    float m_fArea;                 // net area of the outline
    float m_fPerimeter;            // cutting length
    float m_fSpare1;
    float m_fSpare2;
    float m_fWidth;                // W
    float m_fHeight;               // H
    float m_fRadius;               // R
    float m_fOffset;               // O
    float m_fWidthMax;             // bounding box of the outline
    float m_fHeightMax;
    int32_t m_nHitCount;           // hits of this tool in the last generation
    int32_t m_bTaken;              // 1 = already picked by the group-range fill
    int32_t m_bMetric;             // 1 = millimetres, 0 = inches
};

// While one lives, on this thread, the nesting analysis of any tool shows no
// warnings. A command that copies or converts a tool (each copy and
// conversion analyses the outline again) and then analyses the tool it uses
// once more keeps the earlier analyses quiet, so that the user sees a tool's
// warnings once per command.
class QuietNestingWarnings {
public:
    QuietNestingWarnings();
    ~QuietNestingWarnings();
    QuietNestingWarnings(const QuietNestingWarnings&) = delete;
    QuietNestingWarnings& operator=(const QuietNestingWarnings&) = delete;
    static bool Active();
};

// Whether reading takes back every tool of `tools` written into one file,
// the file's budget of points included (CToolDatabase::ChargeReadBounds). The
// tool library, project save and native pattern export write no file that
// fails it; the tool library says why with kToolsBeyondOneFile.
bool ToolsFitOneFile(const std::vector<const CToolDatabase*>& tools);
bool ToolsFitOneFile(const OwnedList<CToolDatabase>& tools);
inline constexpr char kToolsBeyondOneFile[] =
    "The tools hold more than one file can: it could not be read back, and is not written.\n"
    "Remove some tools, above all custom tools of many elements or circles, and save again.";
