/*
 * Writes DXF texts of sheet-metal drawings together with the outlines, nesting levels, area,
 * cutting length and counts expected from them. A drawing function makes a Writer, adds entities
 * and expectations in the drawing's own coordinates, and calls Finish, which wraps the entities in
 * the sections of a file. The Writer applies scale and offset as it writes, so distances meant in
 * the file's unit are divided by the scale beforehand. Exploded and Rewritten take such a text
 * apart again and write the same shapes with other entities or slightly moved points. Table names
 * the drawings and makes them on demand.
 */
#include "OrdinaryDrawings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

namespace drawings {

namespace {

constexpr double kPi = std::numbers::pi;

// A polyline vertex: the segment to the next vertex curves by `bulge`.
struct Vertex {
    // The bulge is the tangent of a quarter of the arc's sweep, positive when the arc runs
    // counter-clockwise: 1 is a half circle, 0 a straight segment. The last vertex's bulge belongs
    // to the segment that closes the polyline.
    double x, y, bulge = 0;
};

// Numbers as CAD programs write them: up to 15 significant digits, whatever the locale.
std::string Number(double v) {
    // The buffer has room for 15 digits with sign, point and exponent. Fifteen digits also hide
    // the last bits of a sum: 0.1 + 0.2 is written 0.3.
    std::array<char, 40> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::general, 15).ptr;
    // to_chars writes no terminating zero, so the string is built from the two ends.
    return std::string(text.data(), end);
}

// The area (positive counter-clockwise) and the length of a closed polyline:
// its vertices' polygon and, for each bulged segment, the circular segment
// between the chord and the arc.
std::pair<double, double> SignedAreaAndLength(const std::vector<Vertex>& vertices) {
    // Works on the coordinates before scale and offset, so a drawing placed far from the origin
    // loses no precision in its expected area.
    double area = 0, length = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& a = vertices[i];
        // The modulo pairs the last vertex with the first, which closes the outline.
        const Vertex& b = vertices[(i + 1) % vertices.size()];
        // The signed triangle between the origin and the segment; over a closed outline the parts
        // outside it cancel. The rectangle (0,0) to (80,50) gives 4000, or -4000 when its vertices
        // run clockwise.
        area += (a.x * b.y - b.x * a.y) / 2;
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        if (a.bulge == 0) {
            length += chord;
            continue;
        }
        // With the two vertices (-6,0) and (6,0), both of bulge 1, the sweep is pi, the radius 12
        // / 2 = 6 and each segment 18 pi. Their polygon has no area, so the sum is the full
        // circle's 36 pi.
        const double sweep = 4 * std::atan(std::fabs(a.bulge));
        const double radius = chord / (2 * std::sin(sweep / 2));
        length += radius * sweep;
        const double segment = radius * radius / 2 * (sweep - std::sin(sweep));
        // On a counter-clockwise outline a positive bulge swells outwards and adds its segment. On
        // a clockwise one both the polygon's and the bulges' signs turn, so the absolute value of
        // the sum stays right.
        area += a.bulge > 0 ? segment : -segment;
    }
    return {area, length};
}

// The plane of an entity: the drawing's, the drawing's seen from below (the
// extrusion direction (0, 0, -1), whose x is the drawing's mirrored), or one
// across it (the direction (0, 1, 0)).
enum class Plane { drawing, mirrored, across };

// Writes the entities of one drawing and sums what its outlines hold.
class Writer {
public:
    // The placement holds for the whole drawing: coordinates given to the shape methods are
    // multiplied by its scale and then shifted, while those of a viewport are taken as they are.
    explicit Writer(Placement placement) : m_placement(placement) {}

    // A closed polyline, at `depth` in the nesting (0 for the outermost).
    void Polyline(const std::vector<Vertex>& vertices, int depth, bool vertexWidths = false) {
        // Writes the entity and counts its outline in one step. That fits a closed polyline that
        // does not cross itself or merge with others; the rest use PolylineEntity and state their
        // outlines by Outline.
        PolylineEntity(vertices, vertexWidths);
        const auto [area, length] = SignedAreaAndLength(vertices);
        Outline(std::fabs(area), length, depth);
    }
    // Writes the entity without any expectation, for polylines that are open, repeated, left out
    // or part of a common outline. The caller has to add what the drawing is expected to hold.
    void PolylineEntity(const std::vector<Vertex>& vertices, bool vertexWidths = false, bool closed = true) {
        Begin("LWPOLYLINE", "AcDbPolyline");
        // The count must equal the number of 10/20 pairs that follow, as a reader may size its
        // list by it.
        Group(90, std::to_string(vertices.size()));
        Group(70, closed ? "1" : "0");
        Group(43, "0.0");
        // A group 10 begins the next vertex, so widths and bulge have to come after their own
        // vertex's coordinates and before the following one's.
        for (const Vertex& v : vertices) {
            Group(10, ObjectX(v.x));
            Group(20, Y(v.y));
            // Start and end width of the segment; they change nothing in the expected area or
            // length.
            if (vertexWidths) {
                Group(40, "0.35");
                Group(41, "0.35");
            }
            // Seen along -z a counter-clockwise arc turns clockwise, so the sign changes together
            // with x. Straight segments leave the group out.
            if (v.bulge != 0) Group(42, Number(Mirrored() ? -v.bulge : v.bulge));
        }
        Extrusion();
    }

    // A radius below 0 is allowed: squaring removes the sign from the area, and the length takes
    // the absolute value. The entity itself keeps the sign it was given.
    void Circle(double x, double y, double r, int depth) {
        CircleEntity(x, y, r);
        Outline(kPi * r * r, 2 * kPi * std::fabs(r), depth);
    }
    // The circle alone, with nothing expected of it, for copies and for circles that cross
    // something else.
    void CircleEntity(double x, double y, double r) {
        Begin("CIRCLE", "AcDbCircle");
        Group(10, ObjectX(x));
        Group(20, Y(y));
        Group(30, "0.0");
        // A radius is a distance, so it takes the scale but not the offset.
        Group(40, Number(r * m_placement.scale));
        Extrusion();
    }

    // A round outline as a CIRCLE or as two half circles.
    void Round(drawings::Round style, double x, double y, double r, int depth) {
        // The halves are a closed polyline of two vertices, each of bulge 1, which run from the
        // left end under the centre to the right end and back over the top.
        if (style == Round::circles)
            Circle(x, y, r, depth);
        else
            Polyline({{x - r, y, 1}, {x + r, y, 1}}, depth);
    }

    // A text: no element of the drawing.
    void Text(double x, double y, const std::string& text) {
        // Takes the plain coordinates and no direction even in a mirrored drawing. Being written
        // through Begin, a text still counts as left out in the paper space or on a hidden layer.
        Begin("TEXT", "AcDbText");
        Group(10, X(x));
        Group(20, Y(y));
        Group(40, Number(5 * m_placement.scale));
        Group(1, text);
    }

    // Entities that make one outline together; Outline counts it.
    void Line(double x1, double y1, double x2, double y2) {
        // The ends of a LINE are given in the drawing's coordinates, not in those of a plane, so
        // they use X and no extrusion follows, even when the arcs beside it are mirrored.
        Begin("LINE", "AcDbLine");
        Group(10, X(x1));
        Group(20, Y(y1));
        Group(30, "0.0");
        Group(11, X(x2));
        Group(21, Y(y2));
        Group(31, "0.0");
    }
    // The angles are in degrees and the arc runs counter-clockwise from the first to the second,
    // so 270 to 360 is the quarter at the lower right. A start above the end is allowed and passes
    // through 0.
    void Arc(double x, double y, double r, double startAngle, double endAngle) {
        Begin("ARC", "AcDbCircle");
        Group(10, ObjectX(x));
        Group(20, Y(y));
        Group(30, "0.0");
        Group(40, Number(r * m_placement.scale));
        // An ARC carries two subclass parts: centre and radius belong to the circle's, the angles
        // to the arc's own, so this marker has to stand between them.
        m_entities.back() += "100\nAcDbArc\n";
        // Mirrored, the arc runs the other way round: from the mirror of its end.
        Group(50, Number(Mirrored() ? 180 - endAngle : startAngle));
        // Mirroring x turns an angle a into 180 - a and swaps the ends: the quarter from 270 to
        // 360 is written as -180 to -90, which seen along -z is the same quarter again.
        Group(51, Number(Mirrored() ? 180 - startAngle : endAngle));
        Extrusion();
    }
    // States one expected outline in drawing units and applies the scale, squared for the area.
    // Even depths are material and add to the area, odd depths are holes and take away, while the
    // cutting length grows with both: a 80 x 50 plate with a hole of radius 6 holds 4000 - 36 pi
    // and is cut over 260 + 12 pi.
    void Outline(double area, double length, int depth) {
        ++m_drawing.outlines;
        // Inserting at the upper bound keeps the levels ascending, so the result does not depend
        // on the order in which a drawing states its outlines.
        m_drawing.levels.insert(std::upper_bound(m_drawing.levels.begin(), m_drawing.levels.end(), depth), depth);
        const double s = m_placement.scale;
        m_drawing.area += (depth % 2 == 0 ? area : -area) * s * s;
        m_drawing.cuttingLength += length * s;
    }

    // Writes every entity so far again, `times` more times.
    void Repeat(int times) {
        // Copied first, as inserting into the list while reading from it would invalidate the
        // iterators. The copies keep their handles, and neither the outlines nor the counts of
        // entities left out grow with them.
        const std::vector<std::string> once = m_entities;
        for (int t = 0; t < times; ++t) m_entities.insert(m_entities.end(), once.begin(), once.end());
    }
    // Gives direct access for the counts that Outline does not keep. Values set here are taken as
    // they are, so areas and lengths need the scale applied by the caller. Use it before Finish,
    // which moves the drawing out.
    Drawing& Expected() { return m_drawing; }
    double Scale() const { return m_placement.scale; }

    // The plane the CIRCLE, ARC and LWPOLYLINE entities that follow are
    // drawn in, and whether they lie in the paper space: such entities are
    // no part of the drawing's outlines, and are counted as left out.
    void DrawIn(Plane plane) { m_plane = plane; }
    void InPaperSpace(bool paper) { m_paperSpace = paper; }
    // The layer of the entities that follow, and an entry of the LAYER
    // table: turned off (a colour below 0) or frozen (bit 1 of its flags), a
    // layer hides its entities of the model space, which are counted as
    // left out.
    void OnLayer(const std::string& name) { m_layer = name; }
    // Has to be called before the entities of that layer are written, since Begin looks the name
    // up at that moment to count them.
    void Layer(const std::string& name, int flags, int colour) {
        m_layers += "  0\nLAYER\n  5\n" + std::to_string(0x11 + m_layerCount++) +
                    "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\n" + name + "\n 70\n     " +
                    std::to_string(flags) + "\n 62\n     " + std::to_string(colour) + "\n  6\nCONTINUOUS\n";
        // A negative colour or bit 1 hides the layer. Bits 2 and 4 leave it shown, which
        // BracketWithHiddenLayers uses with a locked layer.
        if (colour < 0 || (flags & 1) != 0) m_hidden.push_back(name);
    }
    // A VIEWPORT of the paper space, as CAD programs write one for every
    // layout: its centre and size on the sheet, and the point of the model
    // it looks at.
    void Viewport(double x, double y, double width, double height) {
        // The flag is switched on for Begin alone and then put back, so a viewport can be written
        // between model entities without moving those to the paper space. It is counted as a paper
        // space entity either way.
        const bool paper = m_paperSpace;
        m_paperSpace = true;
        Begin("VIEWPORT", "AcDbViewport");
        m_paperSpace = paper;
        // Sheet coordinates, written without the placement's scale and offset.
        Group(10, Number(x));
        Group(20, Number(y));
        Group(30, "0.0");
        Group(40, Number(width));
        Group(41, Number(height));
        Group(68, "2");
        Group(69, "2");
        Group(12, Number(x));
        Group(22, Number(y));
        Group(45, Number(height));
    }

    // `points`: the drawing's elements that close on a single point;
    // `reversed`: the entities in the reverse order.
    Drawing Finish(int points = 0, bool reversed = false) {
        // Closes the drawing and moves the result out, so a writer is finished once and not used
        // after that.
        m_drawing.points = points;
        // Turns whole entities round, as each is one string of the list; their inner groups and
        // handles stay as written, and so do the expectations.
        if (reversed) std::reverse(m_entities.begin(), m_entities.end());
        std::string text;
        for (const std::string& entity : m_entities) text += entity;
        const std::string units = m_placement.scale == 1 ? "4" : "1";  // millimetres or inches
        // The handle seed is hexadecimal, 131072 in decimal, and so lies above the handles in use
        // even for the drawing of 50000 lines that Table lists.
        m_drawing.dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n20000\n"
                        "  9\n$INSUNITS\n 70\n     " + units + "\n  0\nENDSEC\n"
                        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n100\nAcDbSymbolTable\n 70\n1\n"
                        "  0\nLAYER\n  5\n10\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\n0\n"
                        " 70\n     0\n 62\n     7\n  6\nCONTINUOUS\n" + m_layers + "  0\nENDTAB\n  0\nENDSEC\n"
                        "  0\nSECTION\n  2\nENTITIES\n" + text +
                        "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n330\n0\n"
                        "100\nAcDbDictionary\n  0\nENDSEC\n  0\nEOF\n";
        return std::move(m_drawing);
    }

private:
    // Starts a new string in the entity list. Group appends to the last string, so Begin has to
    // come before the groups of an entity.
    void Begin(const char* name, const char* subclass) {
        // Handles are hexadecimal and count up by one for each entity.
        char handle[16];
        const auto end = std::to_chars(handle, handle + sizeof handle, m_handle++, 16).ptr;
        m_entities.push_back(std::string("  0\n") + name + "\n  5\n" + std::string(handle, end) +
                             "\n330\n1F\n100\nAcDbEntity\n" + (m_paperSpace ? " 67\n1\n" : "") + "  8\n" + m_layer +
                             "\n100\n" + subclass + "\n");
        // Paper space is tested first, so an entity that also lies on a hidden layer is counted
        // once, not under both headings.
        if (m_paperSpace)
            ++m_drawing.paperSpaceEntities;
        else if (std::find(m_hidden.begin(), m_hidden.end(), m_layer) != m_hidden.end())
            ++m_drawing.hiddenLayerEntities;
    }
    // The direction of the plane of a CIRCLE, ARC or LWPOLYLINE, after its
    // own groups as CAD programs write it, unless it is the drawing's.
    void Extrusion() {
        // (0, 0, 1) is the default direction and need not be written.
        if (m_plane == Plane::drawing && !m_placement.mirrored) return;
        const bool across = m_plane == Plane::across;
        Group(210, "0.0");
        Group(220, across ? "1.0" : "0.0");
        // Z is -1 both for a plane chosen by DrawIn and for a mirrored placement; across the
        // drawing it is 0 and y is 1 instead.
        Group(230, across ? "0.0" : "-1.0");
        // An entity that Begin has already counted as paper space or hidden is not counted a
        // second time as out of plane.
        if (across && !m_paperSpace && std::find(m_hidden.begin(), m_hidden.end(), m_layer) == m_hidden.end())
            ++m_drawing.entitiesOutOfPlane;
    }
    // Mirrored stays mirrored in a placement that is itself mirrored; the two do not cancel. A
    // plane across the drawing leaves x as it is.
    bool Mirrored() const { return m_plane == Plane::mirrored || (m_plane == Plane::drawing && m_placement.mirrored); }
    // x in the coordinates of the entity's plane: along -z, the mirror of the drawing's.
    std::string ObjectX(double x) const {
        // Scale and offset come first and the sign last, so the offset is mirrored too: x = 20
        // moved by 40 is written as -60, which a reader turns back into 60.
        const double world = x * m_placement.scale + m_placement.dx;
        return Number(Mirrored() ? -world : world);
    }
    void Group(int code, const std::string& value) {
        const std::string c = std::to_string(code);
        // Codes are set right-aligned in three places, such as " 10" and "  0". Functions that
        // search a finished text for "  0" and its section name depend on this width.
        m_entities.back() += std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
    }
    std::string X(double x) const { return Number(x * m_placement.scale + m_placement.dx); }
    std::string Y(double y) const { return Number(y * m_placement.scale + m_placement.dy); }

    Placement m_placement;
    Plane m_plane = Plane::drawing;
    // The three settings below hold for the entities that follow, until they are changed; they do
    // not reach back to those already written.
    bool m_paperSpace = false;
    std::string m_layer = "0";
    std::string m_layers;               // the LAYER table's entries after layer 0
    int m_layerCount = 0;
    std::vector<std::string> m_hidden;  // the layers turned off or frozen
    // One string for each entity, which lets Repeat and a reversed Finish handle them as units.
    std::vector<std::string> m_entities;
    Drawing m_drawing;
    // Starts above the handles of the tables in Finish and of the few layers a drawing adds.
    uint32_t m_handle = 0x30;
};

// Counter-clockwise from the lower left corner when x0 < x1 and y0 < y1.
std::vector<Vertex> Rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The shift in x lets the letters be given from 0 and set side by side.
std::vector<Vertex> Points(std::initializer_list<std::pair<double, double>> points, double dx = 0) {
    std::vector<Vertex> vertices;
    for (const auto& [x, y] : points) vertices.push_back({x + dx, y});
    return vertices;
}

// An obround about (x, y): straight sides `straight` long, round ends of `radius`, upright or lying.
std::vector<Vertex> Obround(double x, double y, double straight, double radius, bool upright) {
    // The whole shape is `straight` + 2 x `radius` long. The bulge of 1 stands on the vertex where
    // a round end starts: a straight part of 48 with ends of radius 6 makes a slot 60 long and 12
    // wide.
    const double h = straight / 2;
    if (upright)
        return {{x + radius, y - h, 0}, {x + radius, y + h, 1}, {x - radius, y + h, 0}, {x - radius, y - h, 1}};
    return {{x - h, y - radius, 0}, {x + h, y - radius, 1}, {x + h, y + radius, 0}, {x - h, y + radius, 1}};
}

// Alternates between the outer and the inner radius, 180 / `points` degrees apart, so five points
// give ten vertices at steps of 36 degrees. The default turn of 90 puts the first tip at the top.
std::vector<Vertex> StarPoints(double x, double y, int points, double outer, double inner, double turn = 90) {
    std::vector<Vertex> vertices;
    for (int k = 0; k < 2 * points; ++k) {
        const double angle = (turn + 180.0 * k / points) * kPi / 180;
        const double r = k % 2 == 0 ? outer : inner;
        vertices.push_back({x + r * std::cos(angle), y + r * std::sin(angle)});
    }
    return vertices;
}

// The eight vertices of a rounded rectangle, counter-clockwise from the bottom side.
std::vector<Vertex> RoundedRectangleVertices(double width, double height, double radius, double sideBulge) {
    // The radius must stay within half of either side, or the straight parts run backwards.
    // `sideBulge` goes to the four straight sides; 0 keeps them exactly straight.
    const double w = width / 2, h = height / 2, r = radius;
    const double corner = std::tan(kPi / 8);  // a quarter circle
    return {{-w + r, -h, sideBulge}, {w - r, -h, corner}, {w, -h + r, sideBulge}, {w, h - r, corner},
            {w - r, h, sideBulge},   {-w + r, h, corner}, {-w, h - r, sideBulge}, {-w, -h + r, corner}};
}

}  // namespace

// The L of 80 x 80 with arms 30 wide holds 80 x 30 + 30 x 50 = 3900, less the two holes of 16 pi
// each.
Drawing LBracket(Placement placement) {
    Writer out(placement);
    out.Polyline(Points({{0, 0}, {80, 0}, {80, 30}, {30, 30}, {30, 80}, {0, 80}}), 0);
    out.Circle(15, 65, 4, 1);
    out.Circle(30, 15, 4, 1);
    return out.Finish();
}

// Two prongs either side of a slot 10 wide and 30 deep, so 40 x 60 - 300 = 2100 before the hole.
// The outline folds back into itself, and the middle of its bounding box lies in the slot's floor,
// not well inside the material.
Drawing Fork(Placement placement) {
    Writer out(placement);
    out.Polyline(Points({{-20, 0}, {20, 0}, {20, 60}, {5, 60}, {5, 30}, {-5, 30}, {-5, 60}, {-20, 60}}), 0);
    out.Circle(0, 15, 6, 1);
    return out.Finish();
}

// A side bulge as small as 6.1e-17 is not 0 and takes the arc path of SignedAreaAndLength. There
// the huge radius times the tiny sweep gives the chord back and the segment comes out as 0, so the
// expected figures match those of straight sides.
Drawing RoundedRectangle(double width, double height, double radius, RoundedStyle style, Placement placement) {
    Writer out(placement);
    out.Polyline(RoundedRectangleVertices(width, height, radius, style.sideBulge), 0, style.vertexWidths);
    return out.Finish();
}

// The same shape from eight separate entities. As no single one is an outline, the area and the
// length are stated by hand below.
Drawing RoundedRectangleOfLinesAndArcs(double width, double height, double radius, Placement placement) {
    Writer out(placement);
    const double w = width / 2, h = height / 2, r = radius;
    out.Line(-w + r, -h, w - r, -h);
    out.Arc(w - r, -h + r, r, 270, 360);
    out.Line(w, -h + r, w, h - r);
    out.Arc(w - r, h - r, r, 0, 90);
    out.Line(w - r, h, -w + r, h);
    out.Arc(-w + r, h - r, r, 90, 180);
    out.Line(-w, h - r, -w, -h + r);
    out.Arc(-w + r, -h + r, r, 180, 270);
    // Each corner loses a square of r x r and gains a quarter disc, in length 2r against pi r / 2.
    // For 50 x 36 with radius 5 that is 1800 - 21.46 in area and 172 - 8.58 in length.
    out.Outline(width * height - (4 - kPi) * r * r, 2 * (width + height) - (8 - 2 * kPi) * r, 0);
    return out.Finish();
}

// Each tooth takes four vertices at 0, 0.2, 0.42 and 0.62 of the pitch, so the tip is 0.22 of the
// pitch wide and the land 0.38. With 200 teeth that makes a polyline of 800 short segments.
Drawing Gear(int teeth, Round bore, Placement placement) {
    Writer out(placement);
    const double root = 97.5, tip = 102.5, pitch = 2 * kPi / teeth;
    std::vector<Vertex> vertices;
    for (int k = 0; k < teeth; ++k) {
        const double a = k * pitch;
        // Flanks narrowing from the root to the tip, a land between the teeth.
        for (const auto& [radius, at] : {std::pair{root, 0.0}, {tip, 0.2}, {tip, 0.42}, {root, 0.62}})
            vertices.push_back({radius * std::cos(a + at * pitch), radius * std::sin(a + at * pitch)});
    }
    out.Polyline(vertices, 0);
    out.Round(bore, 0, 0, 20, 1);
    return out.Finish();
}

Drawing StarWithHole(Round hole, Placement placement) {
    Writer out(placement);
    out.Polyline(StarPoints(0, 0, 5, 40, 16), 0);
    out.Round(hole, 0, 0, 6, 1);
    return out.Finish();
}

// The slot's sides, 2.5 from the middle, meet the head of radius 6 at y = -sqrt(36 - 6.25) =
// -5.454, where the polyline changes from straight to round.
Drawing Keyhole(Placement placement) {
    Writer out(placement);
    const double r = 6, w = 2.5, low = -20;
    const double y = -std::sqrt(r * r - w * w);
    // The head: from the slot's right side round over the top to its left side.
    const double sweep = 2 * kPi - 2 * std::asin(w / r);
    // The head sweeps 310.8 degrees, which gives a bulge of about 4.58; a value above 1 means more
    // than a half turn. The last vertex has no bulge and closes the slot's left side.
    out.Polyline({{-w, low}, {w, low}, {w, y, std::tan(sweep / 4)}, {-w, y}}, 0);
    return out.Finish();
}

Drawing Slot(Placement placement) {
    Writer out(placement);
    out.Polyline(Obround(0, 0, 48, 6, false), 0);
    return out.Finish();
}

// A disc of radius 30 with a hole of 20, leaving 500 pi of material.
Drawing Ring(Round round, Placement placement) {
    Writer out(placement);
    out.Round(round, 0, 0, 30, 0);
    out.Round(round, 0, 0, 20, 1);
    return out.Finish();
}

// Written from the smallest ring outwards, with the depth counting the other way: of 30 rings the
// one of radius 2 is at depth 29 and the one of radius 60 at depth 0. Material and holes
// alternate, so the nesting of each ring decides its sign in the area.
Drawing Target(int rings, Round round, Placement placement) {
    Writer out(placement);
    for (int k = 1; k <= rings; ++k) out.Round(round, 0, 0, 2.0 * k, rings - k);
    return out.Finish();
}

// Sizes the plate to the hole count: about five times as many holes across as down, 100 by 20 for
// 2000 holes.
Drawing PerforatedPlate(int holes, Lattice lattice, Round round, Placement placement) {
    Writer out(placement);
    const double pitch = 2.5, r = 0.75, margin = 5;
    const int across = static_cast<int>(std::lround(std::sqrt(holes * 5.0)));
    // Rounded up, so the last row may be part full: 20000 holes make 64 rows of 316, the last with
    // 92.
    const int down = (holes + across - 1) / across;
    // On the hex lattice the rows close up to 2.165 and odd rows move by half a pitch, which keeps
    // all neighbours 2.5 apart, centre to centre, and 1 apart from edge to edge.
    const double rowPitch = lattice == Lattice::hex ? pitch * std::sqrt(3.0) / 2 : pitch;
    const double shift = lattice == Lattice::hex ? pitch / 2 : 0;
    // Includes the shift of the odd rows, so their last hole keeps the same margin from the right
    // edge as the first ones keep from the left.
    const double width = (across - 1) * pitch + shift + 2 * margin;
    const double height = (down - 1) * rowPitch + 2 * margin;
    out.Polyline(Rectangle(-margin, -margin, width - margin, height - margin), 0);
    for (int k = 0; k < holes; ++k) {
        const int row = k / across, column = k % across;
        out.Round(round, column * pitch + (row % 2 == 1 ? shift : 0), row * rowPitch, r, 1);
    }
    return out.Finish();
}

// Reaches depth 3 on one side: plate, round hole, star island and the hole within the star. The
// square hole and its triangle stop at depth 2, so the nesting has branches of unlike depth in one
// drawing.
Drawing LogoWithIslands(Placement placement) {
    Writer out(placement);
    out.Polyline(RoundedRectangleVertices(140, 90, 12, 0), 0);
    // A round hole with a star island, which has a round hole of its own.
    out.Round(Round::halves, -30, 0, 32, 1);
    out.Polyline(StarPoints(-30, 0, 6, 26, 13), 2);
    out.Circle(-30, 0, 5, 3);
    // A square hole with a triangle island and a slot.
    out.Polyline(Rectangle(12, -30, 58, 16), 1);
    out.Polyline(Points({{18, -24}, {52, -24}, {35, 10}}), 2);
    out.Polyline(Obround(35, 28, 30, 5, false), 1);
    return out.Finish();
}

// Eight letters in a row, each an outline at depth 0 with its counters at depth 1: 8 outer
// outlines and 10 counters, B and 8 having two each.
Drawing LettersWithCounters(Placement placement) {
    Writer out(placement);
    double x = 0;
    // Returns the current place and moves on by 40, wider than the widest letter's 31, so
    // neighbours do not touch.
    const auto next = [&x] { return (x += 40) - 40; };
    double at = next();  // A
    out.Polyline(Points({{0, 0}, {8, 0}, {10.5, 12}, {19.5, 12}, {22, 0}, {30, 0}, {19, 40}, {11, 40}}, at), 0);
    out.Polyline(Points({{11.75, 18}, {18.25, 18}, {15, 33.6}}, at), 1);
    at = next();  // B
    out.Polyline(Points({{0, 0}, {22, 0}, {28, 6}, {28, 16}, {24, 20}, {28, 24}, {28, 34}, {22, 40}, {0, 40}}, at), 0);
    out.Polyline(Rectangle(at + 8, 6, at + 20, 16), 1);
    out.Polyline(Rectangle(at + 8, 24, at + 20, 34), 1);
    at = next();  // D
    out.Polyline(Points({{0, 0}, {20, 0}, {30, 10}, {30, 30}, {20, 40}, {0, 40}}, at), 0);
    out.Polyline(Points({{8, 8}, {17, 8}, {22, 13}, {22, 27}, {17, 32}, {8, 32}}, at), 1);
    at = next();  // O, with rounded corners
    {
        // Both loops are made about the origin and then moved together to the middle of a letter
        // 30 wide and 40 tall. The bulges are carried over, as a shift leaves them unchanged.
        std::vector<Vertex> outer = RoundedRectangleVertices(30, 40, 8, 0), inner = RoundedRectangleVertices(14, 24, 3, 0);
        for (Vertex& v : outer) v = {v.x + at + 15, v.y + 20, v.bulge};
        for (Vertex& v : inner) v = {v.x + at + 15, v.y + 20, v.bulge};
        out.Polyline(outer, 0);
        out.Polyline(inner, 1);
    }
    // P and R share the shape of their counter and differ in the outer outline alone.
    const auto bowl = [](double dx) {
        return Points({{8, 23}, {20, 23}, {22, 25}, {22, 31}, {20, 33}, {8, 33}}, dx);
    };
    at = next();  // P
    out.Polyline(Points({{0, 0}, {8, 0}, {8, 16}, {24, 16}, {30, 22}, {30, 34}, {24, 40}, {0, 40}}, at), 0);
    out.Polyline(bowl(at), 1);
    at = next();  // R
    out.Polyline(Points({{0, 0}, {8, 0}, {8, 16}, {14, 16}, {22, 0}, {31, 0}, {22, 17}, {30, 22}, {30, 34}, {24, 40},
                         {0, 40}},
                        at),
                 0);
    out.Polyline(bowl(at), 1);
    at = next();  // 0
    // A straight part of 16 with ends of radius 12 gives the letters' height of 40; the counter
    // keeps the same straight part with radius 5, leaving a wall of 7 all round.
    out.Polyline(Obround(at + 12, 20, 16, 12, true), 0);
    out.Polyline(Obround(at + 12, 20, 16, 5, true), 1);
    at = next();  // 8
    out.Polyline(Obround(at + 13, 20, 14, 13, true), 0);
    out.Round(Round::halves, at + 13, 11.5, 4.5, 1);
    out.Round(Round::halves, at + 13, 28.5, 4.5, 1);
    return out.Finish();
}

// A closed curve of five lobes, its radius swinging between 100 and 150, drawn as `lines` separate
// LINE entities. The expected area is that of the polygon through the points, not of the smooth
// curve.
Drawing SplineOfLines(int lines, bool shuffled, Placement placement) {
    Writer out(placement);
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k < lines; ++k) {
        // The last point stops one step before the first, and the closing line is made by the
        // modulo below; a point at a full turn would add a line of no length.
        const double t = 2 * kPi * k / lines;
        const double r = 125 * (1 + 0.2 * std::cos(5 * t));
        points.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    std::vector<Vertex> polygon;
    for (const auto& [x, y] : points) polygon.push_back({x, y});
    std::vector<std::pair<int, bool>> order;  // each line, and whether it is written backwards
    for (int k = 0; k < lines; ++k) order.emplace_back(k, false);
    if (shuffled) {
        // A fixed seed with the exchange written out gives the same order on every platform, which
        // std::shuffle does not promise.
        std::mt19937 random(49);
        for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[random() % (i + 1)]);
        // About one line in three is turned round, so neighbouring lines may meet start to start
        // or end to end.
        for (auto& [line, backwards] : order) backwards = random() % 3 == 0;
    }
    // Line k joins point k to the next. Shuffling and turning change the order of writing, not the
    // points, so the ends that meet stay equal to the last digit.
    for (const auto& [line, backwards] : order) {
        auto from = points[static_cast<size_t>(line)];
        auto to = points[static_cast<size_t>(line + 1) % points.size()];
        if (backwards) std::swap(from, to);
        out.Line(from.first, from.second, to.first, to.second);
    }
    // Taken from the points in their natural order, so both orders of writing expect the same
    // figures.
    const auto [area, length] = SignedAreaAndLength(polygon);
    out.Outline(std::fabs(area), length, 0);
    return out.Finish();
}

Drawing RoundBlankWithSquareBore(Placement placement) {
    Writer out(placement);
    out.Circle(0, 0, 40, 0);
    out.Polyline(Rectangle(-8, -8, 8, 8), 1);
    return out.Finish();
}

// The second hole lies above the first with the gap between their long sides. The gap belongs to
// the drawing and is scaled with it, so in inches it becomes smaller in the file, unlike the
// tolerances of later drawings.
Drawing HoleBesideALongEdge(double gap, Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(-60, -30, 60, 30), 0);
    out.Polyline(Rectangle(-50, -15, 50, -5), 1);
    out.Polyline(Rectangle(-15, -5 + gap, 15, 5 + gap), 1);
    return out.Finish();
}

// The barrel outline of BarrelPlate, at depth 0; the x of its right side's middle.
double BarrelOutline(Writer& out, double radius) {
    // The sides are arcs through the corners, half a height of 32.5 from the middle, so the radius
    // has to be at least that. `reach` is how far an arc's centre lies from the chord of its side.
    const double width = 60, half = 32.5, w = width / 2, reach = std::sqrt(radius * radius - half * half);
    const double turn = std::asin(half / radius), degrees = turn * 180 / kPi;
    out.Line(-w, -half, w, -half);
    // Runs from just below 360 through 0 to just above, the start angle being the larger one.
    out.Arc(w - reach, 0, radius, 360 - degrees, degrees);
    out.Line(w, half, -w, half);
    out.Arc(-w + reach, 0, radius, 180 - degrees, 180 + degrees);
    // The area between one side's arc and its chord; both sides add it to the 60 x 65 rectangle.
    const double segment = radius * radius / 2 * (2 * turn - std::sin(2 * turn));
    // Two straight sides of 2w each and two arcs of 2 x radius x turn.
    out.Outline(width * 2 * half + 2 * segment, 4 * w + 4 * radius * turn, 0);
    // The rightmost point: for a radius of 8000 it lies about 0.066 beyond the corner at x = 30.
    return w - reach + radius;
}

Drawing BarrelPlate(double radius, Placement placement) {
    Writer out(placement);
    BarrelOutline(out, radius);
    out.Circle(0, 0, 5, 1);
    return out.Finish();
}

// Four lines and four arcs written in a random order. The seed changes order and direction, not
// the shape, so the expected figures are the same for each seed.
Drawing FilletedSquare(double side, double radius, unsigned seed, Placement placement) {
    Writer out(placement);
    const double h = side / 2, r = radius;
    // Each element as (kind, four numbers): a line's ends, or an arc's centre and angles.
    std::vector<std::pair<bool, std::array<double, 4>>> elements = {
        {true, {-h + r, -h, h - r, -h}}, {true, {h, -h + r, h, h - r}},  {true, {h - r, h, -h + r, h}},
        {true, {-h, h - r, -h, -h + r}}, {false, {h - r, -h + r, 270, 360}}, {false, {h - r, h - r, 0, 90}},
        {false, {-h + r, h - r, 90, 180}}, {false, {-h + r, -h + r, 180, 270}}};
    // Exchanges from the back, so each element lands at a place drawn from those not yet settled.
    std::mt19937 random(seed);
    for (size_t i = elements.size() - 1; i > 0; --i) std::swap(elements[i], elements[random() % (i + 1)]);
    // Lines are turned round about half the time; arcs cannot be, as an ARC runs counter-clockwise
    // by definition.
    for (const auto& [line, v] : elements) {
        if (!line)
            out.Arc(v[0], v[1], r, v[2], v[3]);
        else if (random() % 2 == 0)
            out.Line(v[0], v[1], v[2], v[3]);
        else
            out.Line(v[2], v[3], v[0], v[1]);
    }
    out.Outline(side * side - (4 - kPi) * r * r, 4 * side - (8 - 2 * kPi) * r, 0);
    return out.Finish();
}

// Two concentric loops of ten arcs each, six of them so short that their ends lie a few hundredths
// of a millimetre apart, within one shuffled list. Joining ends by a generous distance would close
// such an arc on itself.
Drawing LetterOWithShortArcs(unsigned seed, Placement placement) {
    Writer out(placement);
    // Each loop's arcs by their sweep: long ones, and short ones of the given
    // length (as a share of a millimetre) where the font's curves meet.
    struct Arc {
        // Centre and radius, then the angles in degrees.
        double x, y, r, from, to;
    };
    std::vector<Arc> arcs;
    for (const double r : {3.175, 2.0}) {
        const double shorts[] = {0.0127, 0.0178, 0.0229, 0.0152, 0.0203};
        double at = 0;
        int k = 0;
        // A 0 stands for a short arc, which takes its length from the list above. The six of a
        // loop run through the five lengths and start again with the first.
        for (const double sweep : {70.0, 0.0, 0.0, 95.0, 0.0, 80.0, 0.0, 0.0, 0.0}) {
            // A length over the radius is the sweep in radians: 0.0127 on a radius of 3.175 is
            // 0.004, about 0.23 degrees.
            const double degrees = sweep != 0 ? sweep : shorts[k++ % 5] / r * 180 / kPi;
            arcs.push_back({0, 0, r, at, at + degrees});
            at += degrees;
        }
        // The last arc takes whatever is left up to 360, so the loop closes exactly although the
        // short sweeps are rounded sums.
        arcs.push_back({0, 0, r, at, 360});
    }
    std::mt19937 random(seed);
    for (size_t i = arcs.size() - 1; i > 0; --i) std::swap(arcs[i], arcs[random() % (i + 1)]);
    for (const Arc& a : arcs) out.Arc(a.x, a.y, a.r, a.from, a.to);
    // The arcs of a loop lie on one circle, so its outline is that circle, however it is divided.
    out.Outline(kPi * 3.175 * 3.175, 2 * kPi * 3.175, 0);
    out.Outline(kPi * 2.0 * 2.0, 2 * kPi * 2.0, 1);
    return out.Finish();
}

// Each loop is a chain of open polylines, 100 pieces for the radius 3.175 and 63 for the radius 2,
// with three segments to a piece.
Drawing LetterOOfCurvePieces(Placement placement) {
    Writer out(placement);
    for (const double r : {3.175, 2.0}) {
        // The loop's points, each piece's last the next one's first.
        const int pieces = static_cast<int>(std::ceil(2 * kPi * r / 0.2));
        const int perPiece = 3;
        std::vector<Vertex> loop;
        for (int k = 0; k < pieces * perPiece; ++k) {
            const double angle = 2 * kPi * k / (pieces * perPiece);
            loop.push_back({r * std::cos(angle), r * std::sin(angle)});
        }
        for (int p = 0; p < pieces; ++p) {
            std::vector<Vertex> piece;
            // One point more than the piece has segments, so it ends on the next piece's first
            // point; the modulo brings the last piece back to the loop's start.
            for (int k = 0; k <= perPiece; ++k) piece.push_back(loop[(p * perPiece + k) % loop.size()]);
            out.PolylineEntity(piece, false, false);
        }
        // The polygon through the points is what is drawn, so the expected area is slightly below
        // that of the circle.
        const auto [area, length] = SignedAreaAndLength(loop);
        out.Outline(std::fabs(area), length, r < 3 ? 1 : 0);
    }
    return out.Finish();
}

Drawing PlateWithGaps(Placement placement) {
    Writer out(placement);
    // Gaps in the file's unit, whatever the drawing's.
    const double g = 0.001 / placement.scale;
    // The ends miss each other by 0.0036, 0.0042 and 0.005 at three corners and by 0.002 at the
    // one where the first line starts. The outline is expected to close all the same, with the
    // nominal 4000 and 260.
    out.Line(-40, -25, 40 - 2 * g, -25);
    out.Line(40, -25 + 3 * g, 40, 25 - 3 * g);
    out.Line(40 - 3 * g, 25, -40, 25 + 2 * g);
    out.Line(-40, 25 - 3 * g, -40, -25 + 2 * g);
    out.Outline(80 * 50, 260, 0);
    out.Circle(10, 5, 8, 1);
    return out.Finish();
}

// A square whose sides swell outwards by the sagitta, as four arcs or as four bulges; both forms
// describe the same shape and expect the same figures.
Drawing Pillow(double side, double sagitta, bool arcs, Placement placement) {
    Writer out(placement);
    const double h = side / 2, c = side / 2;
    // From the half chord c and the sagitta: (3.175^2 + 0.02032^2) / 0.04064 is about 248, an
    // almost straight side on a square of 6.35. The sagitta must not be 0.
    const double radius = (c * c + sagitta * sagitta) / (2 * sagitta);
    const double reach = radius - sagitta - h;  // the centres' distance from the middle, across
    const double degrees = std::asin(c / radius) * 180 / kPi;
    if (!arcs) {
        std::vector<Vertex> square = Rectangle(-h, -h, h, h);
        // A bulge is the sagitta over half the chord, here 0.0064, and the sides run
        // counter-clockwise, so it is positive to swell outwards.
        for (Vertex& v : square) v.bulge = sagitta / c;
        out.Polyline(square, 0);
        return out.Finish();
    }
    // The bottom side's centre lies above the middle, at `reach`, and its arc passes through 270
    // degrees; the other three follow the same way round.
    out.Arc(0, reach, radius, 270 - degrees, 270 + degrees);
    out.Arc(-reach, 0, radius, 360 - degrees, degrees);
    out.Arc(0, -reach, radius, 90 - degrees, 90 + degrees);
    out.Arc(reach, 0, radius, 180 - degrees, 180 + degrees);
    const double turn = 2 * std::asin(c / radius);
    // The square and four segments between chord and arc; `turn` is the whole sweep of one side.
    out.Outline(side * side + 4 * radius * radius / 2 * (turn - std::sin(turn)), 4 * radius * turn, 0);
    return out.Finish();
}

// Beside each of the five holes stands a line that starts and ends on the circle's rightmost
// point. Such an element has no length and makes no outline; Finish(5) expects them as points.
Drawing PlateWithClosingPoints(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(-40, -25, 40, 25), 0);
    for (int k = 0; k < 5; ++k) {
        const double x = -28 + 14 * k, r = 4;
        out.Circle(x, 0, r, 1);
        out.Line(x + r, 0, x + r, 0);
    }
    return out.Finish(5);
}

// The closed outline of the given corners as LINE entities.
void LinesOf(Writer& out, const std::vector<Vertex>& corners) {
    // Writes the sides and expects nothing of them, so the caller states the outline, or a copy,
    // or an open chain. The vertices' bulges are ignored.
    for (size_t k = 0; k < corners.size(); ++k) {
        const Vertex& a = corners[k];
        const Vertex& b = corners[(k + 1) % corners.size()];
        out.Line(a.x, a.y, b.x, b.y);
    }
}

// The area and length of a closed outline of straight sides.
std::pair<double, double> AreaAndLength(const std::vector<Vertex>& corners) {
    const auto [area, length] = SignedAreaAndLength(corners);
    return {std::fabs(area), length};
}

// The line leaves the corner (0,0) outwards, so three ends meet there. The rectangle has to stay
// an outline and the line be told as one open chain, with either of them first in the file.
Drawing RectangleWithALineFromACorner(bool reversed, Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    out.Line(0, 0, -10, -10);
    out.Expected().openChains = 1;
    return out.Finish(0, reversed);
}

// Both diagonals end in corners where two sides meet, so a chain that followed a diagonal would
// find half the plate. The whole rectangle is expected, with one open chain for each diagonal,
// although the two cross in the middle.
Drawing RectangleWithDiagonals(int diagonals, bool reversed, Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 80, 50));
    out.Outline(4000, 260, 0);
    out.Line(0, 0, 80, 50);
    if (diagonals > 1) out.Line(80, 0, 0, 50);
    out.Expected().openChains = diagonals;
    return out.Finish(0, reversed);
}

// The bend line runs between two corners of the flange, (0,30) and (100,30), and would split it
// into 3000 and 900. One outline of 3900 is expected and the bend line as an open chain.
Drawing FlatPatternWithABendLine(bool ofLines, bool reversed, Placement placement) {
    Writer out(placement);
    const std::vector<Vertex> flange = Points({{0, 0}, {100, 0}, {100, 30}, {90, 40}, {10, 40}, {0, 30}});
    if (ofLines) {
        LinesOf(out, flange);
        const auto [area, length] = AreaAndLength(flange);
        out.Outline(area, length, 0);
    } else {
        out.Polyline(flange, 0);
    }
    out.Line(0, 30, 100, 30);
    out.Expected().openChains = 1;
    return out.Finish(0, reversed);
}

// Plate and hole are each written twice by different entities: a polyline first, then lines or
// arcs on the same place. The second set adds no outline and is expected as two repeated ones.
Drawing PlateWithAHoleFilledAndStroked(Placement placement) {
    Writer out(placement);
    const double r = 6, x = 40, y = 25;
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    out.Polyline({{x - r, y, 1}, {x + r, y, 1}}, 1);
    LinesOf(out, Rectangle(0, 0, 80, 50));
    out.Arc(x, y, r, 0, 180);
    out.Arc(x, y, r, 180, 360);
    out.Expected().repeatedOutlines = 2;
    return out.Finish();
}

// Doubles the finished text instead of writing twice, so the copy agrees with the first to the
// last character. All 18 outlines are expected as repeated.
Drawing LettersWrittenTwice(Placement placement) {
    Drawing letters = LettersWithCounters(placement);
    // The same entities again, before the end of the section.
    const std::string section = "  0\nSECTION\n  2\nENTITIES\n";
    // Begins after the section's heading, which must not be doubled with the entities.
    const size_t begin = letters.dxf.find(section) + section.size();
    const size_t end = letters.dxf.find("  0\nENDSEC\n", begin);
    letters.dxf.insert(end, letters.dxf.substr(begin, end - begin));
    letters.repeatedOutlines = letters.outlines;
    return letters;
}

// Eight lines lie in four coinciding pairs, so four ends meet at each corner of the hole. It is
// expected once, with one repeated outline.
Drawing PlateWithASquareHoleDrawnTwice(bool reversed, Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    for (int time = 0; time < 2; ++time) LinesOf(out, Rectangle(20, 20, 30, 30));
    out.Outline(100, 40, 1);
    out.Expected().repeatedOutlines = 1;
    return out.Finish(0, reversed);
}

// Circle states the hole, CircleEntity adds the same circle without stating another.
Drawing PlateWithACircleDrawnTwice(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    out.Circle(40, 25, 6, 1);
    out.CircleEntity(40, 25, 6);
    out.Expected().repeatedOutlines = 1;
    return out.Finish();
}

// The corners lie on the circle or beyond it by `outside`, measured in the file's unit, while the
// sides pass inside. The polygon still counts as lying in the circle, at depth 1.
Drawing PolygonInItsCircle(int sides, double outside, Placement placement) {
    Writer out(placement);
    const double r = 10 + outside / placement.scale;
    std::vector<Vertex> corners;
    for (int k = 0; k < sides; ++k) {
        const double angle = 2 * kPi * k / sides;
        corners.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    out.Circle(0, 0, 10, 0);
    out.Polyline(corners, 1);
    return out.Finish();
}

// The circle is a polyline of two halves here and lies in a plate, so the hexagon is an island at
// depth 2 and adds to the area.
Drawing PlateWithAHexagonInItsCircleOfTwoHalves(double outside, Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(-15, -15, 15, 15), 0);
    out.Round(Round::halves, 0, 0, 10, 1);
    const double r = 10 + outside / placement.scale;
    std::vector<Vertex> corners;
    for (int k = 0; k < 6; ++k) corners.push_back({r * std::cos(kPi * k / 3), r * std::sin(kPi * k / 3)});
    out.Polyline(corners, 2);
    return out.Finish();
}

Drawing PlateWithAHexagonInACircleOfRadiusOne(bool arcs, Placement placement) {
    Writer out(placement);
    // Divided by the scale, so the circle has radius 1 in the file whatever its unit.
    const double r = 1 / placement.scale;
    out.Polyline(Rectangle(-2 * r, -2 * r, 2 * r, 2 * r), 0);
    // Two ARC entities need their outline stated by hand; Round states its own.
    if (arcs) {
        out.Arc(0, 0, r, 0, 180);
        out.Arc(0, 0, r, 180, 360);
        out.Outline(kPi * r * r, 2 * kPi * r, 1);
    } else {
        out.Round(Round::halves, 0, 0, r, 1);
    }
    std::vector<Vertex> corners;
    for (int k = 0; k < 6; ++k) corners.push_back({r * std::cos(kPi * k / 3), r * std::sin(kPi * k / 3)});
    out.Polyline(corners, 2);
    return out.Finish();
}

// The square's corners lie on the slot's round ends: the half side is sin 60 = 0.866 and the half
// straight part 0.866 - 0.5 = 0.366, so a corner is (0.5, 0.866) from the end's centre, exactly
// one radius.
Drawing PlateWithASquareInAnObroundSlot(Placement placement) {
    Writer out(placement);
    const double r = 1 / placement.scale;
    const double half = r * std::sin(kPi / 3);  // half the square's side
    const double h = half - r * std::cos(kPi / 3);  // half the slot's straight sides
    out.Polyline(Rectangle(-2 * r, -2 * r, 2 * r, 2 * r), 0);
    out.Polyline(Obround(0, 0, 2 * h, r, false), 1);
    out.Polyline(Rectangle(-half, -half, half, half), 2);
    return out.Finish();
}

// Draws one outline whole and again with each element in two, so the copy has points in the middle
// of the first one's sides. One repeated outline is expected, not eight stray pieces.
Drawing OutlineDrawnAgainInPieces(Pieces shape, Placement placement) {
    Writer out(placement);
    // A side as one LINE or in `pieces` LINEs; the sides of the corners given.
    const auto side = [&](const Vertex& a, const Vertex& b, int pieces) {
        // Each point is worked out from the whole side, so the last piece ends on the corner
        // without an added-up rounding.
        for (int i = 0; i < pieces; ++i)
            out.Line(a.x + (b.x - a.x) * i / pieces, a.y + (b.y - a.y) * i / pieces,
                     a.x + (b.x - a.x) * (i + 1) / pieces, a.y + (b.y - a.y) * (i + 1) / pieces);
    };
    const auto lines = [&](const std::vector<Vertex>& corners, int pieces) {
        for (size_t k = 0; k < corners.size(); ++k) side(corners[k], corners[(k + 1) % corners.size()], pieces);
    };
    // The plate takes 4 lines and then 8; neither set is stated by the helper, so the outline is
    // stated once below.
    if (shape == Pieces::plate) {
        const std::vector<Vertex> plate = Rectangle(-40, -25, 40, 25);
        lines(plate, 1);
        lines(plate, 2);
        out.Outline(80 * 50, 260, 0);
        out.Circle(-20, 0, 6, 1);
        // A slanted bend line drawn again in two pieces, there and back: one
        // open chain, two elements drawn over another.
        out.Line(3.3, -17.1, 13.7, 19.9);
        // (8.5, 1.4) is the middle of the slanted line, so the two returning pieces lie on it
        // exactly.
        out.Line(13.7, 19.9, 8.5, 1.4);
        out.Line(8.5, 1.4, 3.3, -17.1);
        out.Expected().repeatedOutlines = 1;
        out.Expected().openChains = 1;
        out.Expected().repeatedElements = 2;
        return out.Finish();
    } else if (shape == Pieces::heptagon) {
        out.Polyline(Rectangle(-50, -50, 50, 50), 0);
        std::vector<Vertex> corners;
        for (int k = 0; k < 7; ++k) corners.push_back({20 * std::cos(2 * kPi * k / 7), 20 * std::sin(2 * kPi * k / 7)});
        lines(corners, 1);
        lines(corners, 2);
        const auto [area, length] = AreaAndLength(corners);
        out.Outline(area, length, 1);
    } else {
        out.Polyline(Rectangle(-50, -50, 50, 50), 0);
        // Half sizes: the hole is 40 x 30 with corners of radius 5, hence 4wh for its rectangle.
        const double w = 20, h = 15, r = 5;
        for (const int pieces : {1, 2}) {
            side({-w + r, -h}, {w - r, -h}, pieces);
            side({w, -h + r}, {w, h - r}, pieces);
            side({w - r, h}, {-w + r, h}, pieces);
            side({-w, h - r}, {-w, -h + r}, pieces);
            // Each corner as its centre and start angle; a quarter is cut at 45 degrees when drawn
            // in two pieces.
            for (const auto& [x, y, from] : {std::tuple{w - r, -h + r, 270.0}, std::tuple{w - r, h - r, 0.0},
                                             std::tuple{-w + r, h - r, 90.0}, std::tuple{-w + r, -h + r, 180.0}})
                for (int i = 0; i < pieces; ++i) out.Arc(x, y, r, from + 90.0 * i / pieces, from + 90.0 * (i + 1) / pieces);
        }
        out.Outline(4 * w * h - (4 - kPi) * r * r, 4 * (w + h) - (8 - 2 * kPi) * r, 1);
    }
    out.Expected().repeatedOutlines = 1;
    return out.Finish();
}

Drawing BarrelPlateCrossedByASmallCircle(Placement placement) {
    Writer out(placement);
    const double side = BarrelOutline(out, 12800);
    // The circle's size and how far it crosses are the file's, whatever its
    // unit: the sampling of arcs is (a point every 0.1 of the unit).
    const double small = 1.67 / placement.scale, crossing = 0.011 / placement.scale;
    // The centre stands so that the circle's leftmost point reaches `crossing` into the plate:
    // 0.011 of the file's unit against a radius of 1.67.
    out.CircleEntity(side + small - crossing, 0, small);
    // The outline round both: the circle's cap within the side (taken as
    // straight there, its chord a few tenths long) is the plate's already.
    const double d = small - crossing, half = std::sqrt(small * small - d * d), turn = std::acos(d / small);
    const double s = out.Scale();
    // The barrel has been counted as the one outline already, so area and length are changed
    // directly, with the scale applied here, instead of through Outline, which would count a
    // second.
    Drawing& expected = out.Expected();
    expected.area += (kPi * small * small - (small * small * turn - d * half)) * s * s;
    // Adds the circle's arc outside the plate and takes away twice the half chord, the stretch of
    // the plate's side that the circle covers.
    expected.cuttingLength += (small * (2 * kPi - 2 * turn) - 2 * half) * s;
    expected.crossingPolygons = 1;
    expected.openChains = 1;
    return out.Finish();
}

// Repeat(4) writes the outline four more times, five in all; one is kept and four are repeated.
Drawing OutlineWrittenFiveTimes(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    out.Repeat(4);
    out.Expected().repeatedOutlines = 4;
    return out.Finish();
}

// A hole of radius -6 is expected to count as one of radius 6, in area and length alike.
Drawing PlateWithAHoleOfNegativeRadius(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    out.Circle(40, 25, -6, 1);
    return out.Finish();
}

// Start and end are whole turns apart and fall on the same direction, so the arc is expected to
// stand for the full circle of 36 pi.
Drawing PlateWithAHoleOfAnArcFrom720To0(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    out.Arc(40, 25, 6, 720, 0);
    out.Outline(kPi * 36, 12 * kPi, 1);
    return out.Finish();
}

Drawing SquareAcrossTheSlotOfAPlate(Placement placement) {
    Writer out(placement);
    // The outline round the two: the plate with the slot above the square,
    // and the stretch of slot below the square, closed by the square's side,
    // a hole. The square's sides within the plate, and the slot's within
    // the square, are left out, on either side of the slot.
    out.PolylineEntity(Points({{0, 0}, {100, 0}, {100, 60}, {51, 60}, {51, 40}, {49, 40}, {49, 60}, {0, 60}}));
    out.PolylineEntity(Rectangle(45, 45, 55, 55));
    // The plate without any slot has 6000. The slot, 2 wide, is left open above the square from y
    // = 55 to 60, which takes 10 from the outline and adds two sides of 5 to its 320. Below the
    // square, from 40 to 45, it is a closed hole of 10.
    out.Outline(6000 - 10, 330, 0);
    out.Outline(10, 14, 1);
    out.Expected().crossingPolygons = 1;
    out.Expected().openChains = 2;
    return out.Finish();
}

// Neither outline lies in the other, so they cannot be nested; one outline round both is expected,
// with the stretches inside told as one open chain.
Drawing OutlinesLaidAcross(bool sliver, Placement placement) {
    Writer out(placement);
    if (sliver) {
        std::vector<Vertex> hexagon;
        // Corners at 30, 90 and so on, which gives the hexagon upright sides on the left and
        // right, where the sliver passes through.
        for (int k = 0; k < 6; ++k) {
            const double angle = kPi * (2 * k + 1) / 6;
            hexagon.push_back({20 * std::cos(angle), 20 * std::sin(angle)});
        }
        out.PolylineEntity(hexagon);
        out.PolylineEntity(Points({{-30, 0}, {30, -2}, {30, 12}}));
        // The outline round the two: the hexagon with the sliver's tip to
        // its left and its end to its right.
        out.Outline(1216.7434, 171.23427, 0);
    } else {
        // Two bars of 800 share the middle 10 x 10, so 1500; the cross is as long round as the 80
        // x 80 square about it, 320.
        out.PolylineEntity(Rectangle(-40, -5, 40, 5));
        out.PolylineEntity(Rectangle(-5, -40, 5, 40));
        out.Outline(1500, 320, 0);  // the cross round the two
    }
    out.Expected().crossingPolygons = 1;
    out.Expected().openChains = 1;
    return out.Finish();
}

// The circle is written with a negated x and the direction -z, and so lies at x = 20 in the
// drawing. Read without the direction it would fall outside the plate.
Drawing PlateWithAMirroredCircle(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    out.DrawIn(Plane::mirrored);
    out.Circle(20, 25, 6, 1);
    return out.Finish();
}

// The last two stand upright on the drawing's plane and are expected as two entities out of plane,
// not as outlines, although their numbers would place them on the plate.
Drawing PlateWithEntitiesAcrossItsPlane(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 80, 50), 0);
    out.Circle(40, 25, 6, 1);
    out.DrawIn(Plane::across);
    out.CircleEntity(20, 0, 6);
    out.PolylineEntity(Rectangle(0, 0, 80, 4));
    return out.Finish();
}

// Two frames, a line and a text are expected as four entities of the paper space. The frames are
// far larger than the part and would become its outer outline if they were read as model.
Drawing PlateWithAFrameInPaperSpace(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 60, 40), 0);
    out.Circle(30, 20, 5, 1);
    out.InPaperSpace(true);
    out.PolylineEntity(Rectangle(100, 0, 397, 210));
    out.PolylineEntity(Rectangle(287, 0, 397, 40));
    out.Line(287, 20, 397, 20);
    out.Text(290, 5, "PLATE");
    return out.Finish();
}

// The viewports go to the paper space though the first is written before InPaperSpace is set. With
// the frame, line and text five entities are left out, and the plate between them stays in the
// model.
Drawing PlateWithViewportsBeforeAndAfterIt(Placement placement) {
    Writer out(placement);
    out.Viewport(148.5, 105, 297, 210);
    out.Polyline(Rectangle(0, 0, 60, 40), 0);
    out.Circle(30, 20, 5, 1);
    out.Viewport(148.5, 105, 120, 80);
    out.InPaperSpace(true);
    out.PolylineEntity(Rectangle(100, 0, 397, 210));
    out.Line(287, 20, 397, 20);
    out.Text(290, 5, "PLATE");
    return out.Finish();
}

Drawing BracketWithHiddenLayers(Placement placement) {
    Writer out(placement);
    // The layers are declared before the first entity, as hidden entities are counted while they
    // are written.
    out.Layer("CONSTRUCTION", 1, 8);
    out.Layer("Dimensions", 0, -3);
    out.Layer("HOLES", 4, 1);       // locked: drawn
    out.Layer("BEND NOTES", 2, 5);  // frozen in new viewports only: drawn
    out.OnLayer("CONSTRUCTION");
    // Encloses the whole bracket, so reading this layer would make the bracket a hole. Two
    // entities here and three on "Dimensions" are expected as hidden.
    out.PolylineEntity(Rectangle(-5, -5, 85, 85));
    out.Line(-10, 65, 40, 65);
    out.OnLayer("0");
    out.Polyline(Points({{0, 0}, {80, 0}, {80, 30}, {30, 30}, {30, 80}, {0, 80}}), 0);
    out.OnLayer("HOLES");
    out.Circle(15, 65, 4, 1);
    out.OnLayer("Dimensions");
    out.CircleEntity(80, 30, 6);
    out.Line(0, -8, 80, -8);
    out.Text(40, -12, "80");
    out.OnLayer("BEND NOTES");
    out.Circle(30, 15, 4, 1);
    return out.Finish();
}

// The block fills the slot from side to side, or stays `gap` of the file's unit clear of each.
// Both are outlines at depth 0, 18 and 2 in area, as the block lies in the U's opening and not in
// its material.
Drawing BlockInTheSlotOfAU(double gap, Placement placement) {
    Writer out(placement);
    const double g = gap / placement.scale;
    out.Polyline(Points({{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}}), 0);
    out.Polyline(Rectangle(2 + g, 2, 4 - g, 3), 0);
    out.Expected().crossingPolygons = 1;
    return out.Finish();
}

// Rectangle and plate share four stretches: x = 0 and x = 20 from y = 12 to 20, and the top from 0
// to 8 and from 12 to 20. These are the repeated elements expected below.
Drawing RectangleAcrossANotch(Placement placement) {
    Writer out(placement);
    // The outline round the two: the whole square, the notch covered; the
    // rectangle's bottom side within the plate and the notch's sides are
    // left out, and the rectangle's other sides lie on the plate's.
    out.PolylineEntity(Points({{0, 0}, {20, 0}, {20, 20}, {12, 20}, {10, 14}, {8, 20}, {0, 20}}));
    out.PolylineEntity(Rectangle(0, 12, 20, 20));
    out.Outline(400, 80, 0);
    out.Expected().crossingPolygons = 1;
    out.Expected().openChains = 2;
    out.Expected().repeatedElements = 4;
    return out.Finish();
}

Drawing CircleOverTheEdgeOfABar(double above, Placement placement) {
    Writer out(placement);
    // The outline round the two: the bar, and the circle above its edge;
    // the circle's arc within the bar is left out.
    out.PolylineEntity(Rectangle(-5, -1, 5, 1));
    // With `above` at 0.5 the circle's lowest point is y = 0, inside the bar, and its centre lies
    // outside it.
    out.CircleEntity(0, 1 + above, 1.5);
    const double r = 1.5, d = 1 - above, turn = 2 * std::acos(d / r), chord = 2 * std::sqrt(r * r - d * d);
    const double below = r * r / 2 * (turn - std::sin(turn));  // the circle's segment below the edge
    out.Outline(20 + kPi * r * r - below, 24 - chord + r * (2 * kPi - turn), 0);
    out.Expected().crossingCircles = 1;
    out.Expected().openChains = 1;
    return out.Finish();
}

Drawing FigureEight(Placement placement) {
    Writer out(placement);
    // Lobes of 360 and 160 about the crossing at the origin: each an
    // outline of its own, as the same drawn in lines gives.
    out.PolylineEntity(Points({{-30, -12}, {-30, 12}, {20, -8}, {20, 8}}));
    // Stated lobe by lobe, 24 x 30 / 2 and 16 x 20 / 2. The two turn in opposite directions, so
    // SignedAreaAndLength over the whole polyline would give their difference, 200.
    out.Outline(360, 24 + 2 * std::hypot(30.0, 12.0), 0);
    out.Outline(160, 16 + 2 * std::hypot(20.0, 8.0), 0);
    out.Expected().crossingPolygons = 1;
    return out.Finish();
}

// Three copies lie 0.02 inside the outer shape and 0.003 from each other in the file's unit, so
// the closest comes within 0.017 of the outer one. Each is expected as an outline of its own at
// depth 1.
Drawing StackOfNearCopies(bool circles, Placement placement) {
    Writer out(placement);
    // In the file's unit, whatever the drawing's.
    const double step = 0.003 / placement.scale, r = 10 - 0.02 / placement.scale;
    if (circles)
        out.Circle(0, 0, 10, 0);
    else
        out.Polyline(Rectangle(-10, -10, 10, 10), 0);
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {step, 0.0}, {0.0, step}}) {
        if (circles)
            out.Circle(dx, dy, r, 1);
        else
            out.Polyline(Rectangle(dx - r, dy - r, dx + r, dy + r), 1);
    }
    return out.Finish();
}

// The first drawing has whole sides, the copy one whole side and the others split in the middle,
// moved by `moved` of the file's unit in both x and y.
Drawing OutlineDrawnAgainInOtherPieces(Redrawn shape, double moved, bool reversed, Placement placement) {
    Writer out(placement);
    const std::vector<Vertex> corners =
        shape == Redrawn::triangle ? Points({{0, 0}, {20, 0}, {10, 10 * std::sqrt(3.0)}}) : Rectangle(0, 0, 20, 20);
    LinesOf(out, corners);
    const double d = moved / placement.scale;
    for (size_t k = 0; k < corners.size(); ++k) {
        // Moved corners are worked out from the first drawing's corners, so the copy's own ends
        // still meet exactly.
        const Vertex a{corners[k].x + d, corners[k].y + d};
        const Vertex b{corners[(k + 1) % corners.size()].x + d, corners[(k + 1) % corners.size()].y + d};
        if (k == 0) {
            out.Line(a.x, a.y, b.x, b.y);
            continue;
        }
        const Vertex middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
        out.Line(a.x, a.y, middle.x, middle.y);
        out.Line(middle.x, middle.y, b.x, b.y);
    }
    const auto [area, length] = AreaAndLength(corners);
    out.Outline(area, length, 0);
    // How far the copy's sides lie from the first's (in the file's unit).
    double apart = 0;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Vertex& a = corners[k];
        const Vertex& b = corners[(k + 1) % corners.size()];
        const double side = std::hypot(b.x - a.x, b.y - a.y);
        // A shift by the same amount in x and y moves a side off its line by the cross product
        // with the side's direction. The triangle's right side runs (-10, 17.32), so 0.0015
        // becomes 0.0015 x 27.32 / 20 = 0.00205; a square's sides move by 0.0015 itself.
        apart = std::max(apart, moved * std::fabs((b.x - a.x) - (b.y - a.y)) / side);
    }
    // With each side within 0.002 the copy is one repeated outline; beyond that the single sides
    // are told instead, and their number depends on which drawing comes first.
    if (apart <= 0.002) {
        out.Expected().repeatedOutlines = 1;
    } else {
        // A side of the copy beyond the gap of sides drawn again (the
        // triangle's right side, 0.00205 off) comes to lie between the same
        // points as the side it copies once the merges of the other sides
        // join their ends, within the join gap of it: one side drawn twice.
        // The later of the two (the copy's two pieces, or the side) and the
        // copies merged with the other sides are drawn over.
        out.Expected().repeatedElements = reversed ? 4 : 5;
    }
    return out.Finish(0, reversed);
}

namespace {

// The drawing with the entities of `copy` after its own: an outline drawn
// over another.
Drawing WithCopy(Drawing drawing, const Drawing& copy) {
    // Both texts are searched for the heading as Finish writes it. What `copy` expects is dropped:
    // its text alone is used, and the result expects one repeated outline whatever `drawing` said
    // before.
    const std::string section = "  0\nSECTION\n  2\nENTITIES\n";
    const size_t begin = copy.dxf.find(section) + section.size();
    const std::string again = copy.dxf.substr(begin, copy.dxf.find("  0\nENDSEC\n", begin) - begin);
    // Goes in before the end of the section, so the copy comes after the drawing's own entities.
    drawing.dxf.insert(drawing.dxf.find("  0\nENDSEC\n", drawing.dxf.find(section)), again);
    drawing.repeatedOutlines = 1;
    return drawing;
}

}  // namespace

// Sides grow by 2a and the radius by a, which leaves the corners' centres in place and puts the
// copy at the same distance a outside the first all the way round.
Drawing RoundedRectangleDrawnTwiceApart(double apart, Placement placement) {
    Drawing drawing = RoundedRectangleOfLinesAndArcs(50, 36, 5, placement);
    const double a = apart / placement.scale;
    const Drawing copy = RoundedRectangleOfLinesAndArcs(50 + 2 * a, 36 + 2 * a, 5 + a, placement);
    return WithCopy(std::move(drawing), copy);
}

// The bottom side is there three times: whole, split at 3 and split at 6. The four pieces are
// expected as repeated elements and the length stays 80.
Drawing SquareWithASideDrawnWholeAndInPieces(bool reversed, Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 20, 20));
    for (const double split : {3.0, 6.0}) {
        out.Line(0, 0, split, 0);
        out.Line(split, 0, 20, 0);
    }
    out.Outline(400, 80, 0);
    out.Expected().repeatedElements = 4;
    return out.Finish(0, reversed);
}

// The radii meet the rim where two quarter arcs join and meet each other in the centre. The disc
// is expected whole, not as four sectors, with the radii as two open chains.
Drawing DiscWithRadii(Placement placement) {
    Writer out(placement);
    for (int k = 0; k < 4; ++k) {
        out.Arc(0, 0, 40, 90.0 * k, 90.0 * (k + 1));
        out.Line(0, 0, 40 * std::cos(kPi / 2 * k), 40 * std::sin(kPi / 2 * k));
    }
    out.Outline(kPi * 1600, 80 * kPi, 0);
    out.Expected().openChains = 2;
    return out.Finish();
}

// The spokes join two neighbouring corners through the centre and so would close a triangle with
// the bottom side. The square is expected alone and the spokes, which meet, as one chain.
Drawing SquareWithTwoSpokes(Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 40, 40));
    out.Outline(1600, 160, 0);
    out.Line(0, 0, 20, 20);
    out.Line(40, 0, 20, 20);
    out.Expected().openChains = 1;
    return out.Finish();
}

// A base of 100 x 100 with four flaps 30 deep: 22000 in area and 640 round. The base's corners are
// also corners of the cross, so four ends meet at each of them.
Drawing BoxFlatPattern(Placement placement) {
    Writer out(placement);
    const std::vector<Vertex> cross = Points({{0, -30}, {100, -30}, {100, 0}, {130, 0}, {130, 100}, {100, 100},
                                              {100, 130}, {0, 130}, {0, 100}, {-30, 100}, {-30, 0}, {0, 0}});
    LinesOf(out, cross);
    const auto [area, length] = AreaAndLength(cross);
    out.Outline(area, length, 0);
    LinesOf(out, Rectangle(0, 0, 100, 100));
    // The bend lines meet round the base: one chain.
    out.Expected().openChains = 1;
    return out.Finish();
}

// A strip of 130 x 1 whose long sides are broken at each bend line: with 12 bends there are 13
// pieces of 10 a side. Every field between two bend lines would be a closed outline by itself, yet
// one strip is expected.
Drawing PlateWithBendLines(int bends, Placement placement) {
    Writer out(placement);
    const double pitch = 130.0 / (bends + 1);
    for (int k = 0; k <= bends; ++k) out.Line(pitch * k, 0, pitch * (k + 1), 0);
    out.Line(130, 0, 130, 1);
    // The upper side is drawn from right to left, so the strip's own lines run round it in one
    // direction.
    for (int k = bends + 1; k > 0; --k) out.Line(pitch * k, 1, pitch * (k - 1), 1);
    out.Line(0, 1, 0, 0);
    out.Outline(130, 262, 0);
    for (int k = 1; k <= bends; ++k) out.Line(pitch * k, 0, pitch * k, 1);
    out.Expected().openChains = bends;
    return out.Finish();
}

// Rectangles of lines that overlap along parts of their sides. `outline` is the shape round them
// all; the sides covered inside are expected as open chains and the shared stretches as repeated
// elements.
Drawing OverlappingPartsOfLines(Overlapping shape, Placement placement) {
    Writer out(placement);
    std::vector<Vertex> outline;
    if (shape == Overlapping::twoRectangles) {
        // Both start at the origin and share the stretches of 5 along x and y, the two repeated
        // elements expected. The L holds 100 + 100 - 25 = 175.
        LinesOf(out, Rectangle(0, 0, 5, 20));
        LinesOf(out, Rectangle(0, 0, 20, 5));
        outline = Points({{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}});
        out.Expected().openChains = 1;
        out.Expected().repeatedElements = 2;
    } else if (shape == Overlapping::tee) {
        // Bar and stem share the stretch of the top from x = 8 to 12, the one repeated element.
        LinesOf(out, Rectangle(0, 16, 20, 20));
        LinesOf(out, Rectangle(8, 0, 12, 20));
        outline = Points({{8, 0}, {12, 0}, {12, 16}, {20, 16}, {20, 20}, {0, 20}, {0, 16}, {8, 16}});
        out.Expected().openChains = 1;
        out.Expected().repeatedElements = 1;
    } else {
        // The second and third square each overlap the first by 1, which leaves an L of 19 x 10
        // and 10 x 9, 280 in area.
        LinesOf(out, Rectangle(0, 0, 10, 10));
        LinesOf(out, Rectangle(9, 0, 19, 10));
        LinesOf(out, Rectangle(0, 9, 10, 19));
        outline = Points({{0, 0}, {19, 0}, {19, 10}, {10, 10}, {10, 19}, {0, 19}});
        out.Expected().openChains = 3;
        out.Expected().repeatedElements = 4;
    }
    const auto [area, length] = AreaAndLength(outline);
    out.Outline(area, length, 0);
    return out.Finish();
}

// The mitres join the corners of the outer and the inner rectangle and would split the frame into
// four trapezoids. The frame is expected as plate and hole, 6000 - 3200, with four open chains.
Drawing MitredFrame(Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 100, 60));
    out.Outline(6000, 320, 0);
    LinesOf(out, Rectangle(10, 10, 90, 50));
    out.Outline(3200, 240, 1);
    out.Line(0, 0, 10, 10);
    out.Line(100, 0, 90, 10);
    out.Line(100, 60, 90, 50);
    out.Line(0, 60, 10, 50);
    out.Expected().openChains = 4;
    return out.Finish();
}

// Both lines start in the middle of the bottom side, at (40,0), where no line of the plate ends,
// and reach two corners of the hole. They are one chain by their common start.
Drawing HoleJoinedByTwoLinesFromOnePoint(Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 80, 50));
    out.Outline(4000, 260, 0);
    LinesOf(out, Rectangle(30, 20, 50, 30));
    out.Outline(200, 60, 1);
    out.Line(40, 0, 30, 20);
    out.Line(40, 0, 50, 20);
    out.Expected().openChains = 1;
    return out.Finish();
}

Drawing RoundHoleJoinedByTwoLines(Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 80, 50));
    out.Outline(4000, 260, 0);
    out.Arc(40, 25, 8, 0, 180);
    out.Arc(40, 25, 8, 180, 360);
    out.Outline(64 * kPi, 16 * kPi, 1);
    // The height at which x = 36 and x = 44 meet the circle: 4 beside the centre on a radius of 8
    // leaves sqrt(64 - 16), so y is about 18.07. The lines end on the arc, away from its ends.
    const double up = 25 - std::sqrt(48.0);
    out.Line(36, 0, 36, up);
    out.Line(44, 0, 44, up);
    out.Expected().openChains = 2;
    return out.Finish();
}

// The four bend lines are each written in three pieces that end at the crossings, where four ends
// meet. They are still expected as four chains, one for each straight line.
Drawing BlankWithACrossHatchOfBendLines(bool polyline, Placement placement) {
    Writer out(placement);
    if (polyline)
        out.Polyline(Rectangle(0, 0, 100, 60), 0);
    else
        LinesOf(out, Rectangle(0, 0, 100, 60));
    // Polyline has already stated the plate; four lines have not.
    if (!polyline) out.Outline(6000, 320, 0);
    for (const double x : {30.0, 70.0}) {
        out.Line(x, 0, x, 20);
        out.Line(x, 20, x, 40);
        out.Line(x, 40, x, 60);
    }
    for (const double y : {20.0, 40.0}) {
        out.Line(0, y, 30, y);
        out.Line(30, y, 70, y);
        out.Line(70, y, 100, y);
    }
    out.Expected().openChains = 4;
    return out.Finish();
}

// The hexagon's corners at 30, 90 and so on lie on the rim, either inside the two half arcs or
// where the six arcs meet. In both cases the circle is the plate and the hexagon a hole in it.
Drawing HexagonOfLinesInACircleOfArcs(bool arcsBetweenCorners, Placement placement) {
    Writer out(placement);
    std::vector<Vertex> corners;
    for (int k = 0; k < 6; ++k) corners.push_back({60 * std::cos(kPi * (2 * k + 1) / 6), 60 * std::sin(kPi * (2 * k + 1) / 6)});
    if (arcsBetweenCorners) {
        for (int k = 0; k < 6; ++k) out.Arc(0, 0, 60, 30 + 60 * k, 90 + 60 * k);
    } else {
        out.Arc(0, 0, 60, 0, 180);
        out.Arc(0, 0, 60, 180, 360);
    }
    out.Outline(3600 * kPi, 120 * kPi, 0);
    LinesOf(out, corners);
    const auto [area, length] = AreaAndLength(corners);
    out.Outline(area, length, 1);
    return out.Finish();
}

// The base's lines close a square round the hole, but they are bend lines: the hole stays at depth
// 1 directly in the cross, and the square is expected as an open chain.
Drawing BoxFlatPatternWithAHoleInItsBase(Placement placement) {
    Writer out(placement);
    out.Polyline(Points({{0, -30}, {100, -30}, {100, 0}, {130, 0}, {130, 100}, {100, 100}, {100, 130}, {0, 130},
                         {0, 100}, {-30, 100}, {-30, 0}, {0, 0}}),
                 0);
    LinesOf(out, Rectangle(0, 0, 100, 100));
    out.Circle(50, 50, 15, 1);
    out.Expected().openChains = 1;
    return out.Finish();
}

// The upright sides are broken at y = 20, where the bend line ends, and the hole's arcs join at x
// = 42 and 58, where it is interrupted. So three ends meet at all four places, and two chains are
// expected.
Drawing BendLineThroughARoundHole(Placement placement) {
    Writer out(placement);
    out.Line(0, 0, 100, 0);
    out.Line(100, 0, 100, 20);
    out.Line(100, 20, 100, 40);
    out.Line(100, 40, 0, 40);
    out.Line(0, 40, 0, 20);
    out.Line(0, 20, 0, 0);
    out.Outline(4000, 280, 0);
    out.Arc(50, 20, 8, 0, 180);
    out.Arc(50, 20, 8, 180, 360);
    out.Outline(64 * kPi, 16 * kPi, 1);
    out.Line(0, 20, 42, 20);
    out.Line(58, 20, 100, 20);
    out.Expected().openChains = 2;
    return out.Finish();
}

// Two halves of 100 x 20 share the side y = 0, drawn twice: one stretch too many, the other an
// open line inside the whole of 4000.
Drawing HalvedPlateWithASlotOnItsCentreLine(Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 100, 20));
    LinesOf(out, Rectangle(0, -20, 100, 0));
    out.Outline(4000, 280, 0);
    out.Line(40, -5, 60, -5);
    out.Arc(60, 0, 5, 270, 360);
    out.Arc(60, 0, 5, 0, 90);
    out.Line(60, 5, 40, 5);
    out.Arc(40, 0, 5, 90, 180);
    out.Arc(40, 0, 5, 180, 270);
    // The slot reaches from x = 35 to 65 across the halves' common side: 20 x 10 between the ends
    // and a full circle of radius 5 for both of them.
    out.Outline(200 + 25 * kPi, 40 + 10 * kPi, 1);
    out.Expected().openChains = 1;
    out.Expected().repeatedElements = 1;
    return out.Finish();
}

// The diamond's lowest corner lies in the middle of the plate's bottom side. Touching there does
// not join the two: the diamond stays a hole of 200 at depth 1.
Drawing HoleOfLinesTouchingItsPlateAtACorner(Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 80, 50));
    out.Outline(4000, 260, 0);
    const std::vector<Vertex> diamond = Points({{40, 0}, {50, 10}, {40, 20}, {30, 10}});
    LinesOf(out, diamond);
    const auto [area, length] = AreaAndLength(diamond);
    out.Outline(area, length, 1);
    return out.Finish();
}

Drawing BowTie(bool polyline, bool inPlate, Placement placement) {
    Writer out(placement);
    if (inPlate) out.Polyline(Rectangle(-20, -10, 20, 10), 0);
    const std::vector<Vertex> tie = Points({{-10, -5}, {10, 5}, {10, -5}, {-10, 5}});
    // The length of one whole diagonal. A loop has half of each of the two diagonals, together
    // one, and an upright side of 10.
    const double slant = std::hypot(20.0, 10.0);
    // Its two loops, whether a polyline or lines draw it.
    if (polyline)
        out.PolylineEntity(tie);
    else
        LinesOf(out, tie);
    // Each loop is a triangle with base 10 and height 10. They are stated apart because they turn
    // opposite ways and their signed areas would cancel.
    for (int k = 0; k < 2; ++k) out.Outline(50, slant + 10, inPlate ? 1 : 0);
    out.Expected().crossingPolygons = 1;
    return out.Finish();
}

// The polyline passes the origin at two of its vertices and so touches itself there without
// crossing a side. Two triangles of 200 and 100 are expected, from either start and in either
// direction.
Drawing PolylineThroughAPointTwice(bool otherStart, Placement placement) {
    Writer out(placement);
    if (otherStart)
        out.PolylineEntity(Points({{10, 10}, {10, -10}, {0, 0}, {-20, 10}, {-20, -10}, {0, 0}}));
    else
        out.PolylineEntity(Points({{0, 0}, {-20, -10}, {-20, 10}, {0, 0}, {10, -10}, {10, 10}}));
    out.Outline(200, 20 + 2 * std::hypot(20.0, 10.0), 0);
    out.Outline(100, 20 + 2 * std::hypot(10.0, 10.0), 0);
    out.Expected().crossingPolygons = 1;
    return out.Finish();
}

// Sets one plate, in three possible forms, under different additions. The disc has radius 50 about
// (50,30), so it spans the same width as the rectangle but reaches below y = 0.
Drawing PlateWith(OnThePlate what, PlateForm form, Placement placement) {
    Writer out(placement);
    const bool rounded = what == OnThePlate::roundedPlate;
    if (form == PlateForm::circle) {
        out.Circle(50, 30, 50, 0);
    } else if (rounded) {
        // Corners of radius 10.
        const double r = 10, b = std::tan(kPi / 8);
        if (form == PlateForm::polyline) {
            // The bulge stands on the vertex where a corner starts, and the last corner closes the
            // polyline.
            out.Polyline({{r, 0}, {100 - r, 0, b}, {100, r}, {100, 60 - r, b}, {100 - r, 60}, {r, 60, b}, {0, 60 - r}, {0, r, b}}, 0);
        } else {
            out.Line(r, 0, 100 - r, 0);
            out.Line(100, r, 100, 60 - r);
            out.Line(100 - r, 60, r, 60);
            out.Line(0, 60 - r, 0, r);
            out.Arc(100 - r, r, r, 270, 360);
            out.Arc(100 - r, 60 - r, r, 0, 90);
            out.Arc(r, 60 - r, r, 90, 180);
            out.Arc(r, r, r, 180, 270);
            out.Outline(6000 - (4 - kPi) * r * r, 320 - 8 * r + 2 * kPi * r, 0);
        }
    } else if (form == PlateForm::polyline) {
        out.Polyline(Rectangle(0, 0, 100, 60), 0);
    } else {
        LinesOf(out, Rectangle(0, 0, 100, 60));
        out.Outline(6000, 320, 0);
    }
    // The plate's bottom edge at x = 40.
    const double bottom = form == PlateForm::circle ? 30 - std::sqrt(2400.0) : 0;
    switch (what) {
    case OnThePlate::extensionLine:
    case OnThePlate::roundedPlate:
        LinesOf(out, Rectangle(40, 20, 60, 40));
        out.Outline(400, 80, 1);
        // Starts on the plate's edge, in the disc at y = 30 - sqrt(2400), about -19, and ends at
        // the hole's corner in one line with the hole's left side.
        out.Line(40, bottom, 40, 20);
        out.Expected().openChains = 1;
        break;
    case OnThePlate::bendLines:
        LinesOf(out, Rectangle(40, 20, 60, 40));
        out.Outline(400, 80, 1);
        // The lines run from edge to edge right across the hole and are not interrupted there;
        // four open chains are expected and the hole stays whole.
        for (const double x : {45.0, 55.0}) out.Line(x, 0, x, 60);
        for (const double y : {25.0, 35.0}) out.Line(0, y, 100, y);
        out.Expected().openChains = 4;
        break;
    case OnThePlate::lineAlongAHoleSide:
        LinesOf(out, Rectangle(40, 20, 60, 40));
        out.Outline(400, 80, 1);
        // From the edge at y = 40, in the disc at x = 50 - 48.99 = 1.01, to the hole's far corner.
        // The stretch from 40 to 60 lies on the hole's top side and is the repeated element; the
        // rest is the open chain.
        out.Line(form == PlateForm::circle ? 50 - std::sqrt(2400.0) : 0, 40, 60, 40);
        out.Expected().openChains = 1;
        out.Expected().repeatedElements = 1;
        break;
    case OnThePlate::crossingLines:
        LinesOf(out, Rectangle(40, 20, 60, 40));
        out.Outline(400, 80, 1);
        // The two cross at (50,10) between the edge and the hole and end on the hole's bottom
        // side, away from its corners.
        out.Line(45, 0, 55, 20);
        out.Line(55, 0, 45, 20);
        out.Expected().openChains = 2;
        break;
    case OnThePlate::squareOnAnEdge:
    case OnThePlate::squareBeside: {
        // The square on the edge stays material, its sides inside told; the
        // square beside makes the outline round both, the shared edge told.
        // Either way the side on the plate's edge is drawn over it.
        const bool inside = what == OnThePlate::squareOnAnEdge;
        if (inside)
            LinesOf(out, Rectangle(45, 0, 55, 10));
        else
            LinesOf(out, Rectangle(100, 0, 200, 60));
        // The plate was stated above, so these values replace what it gave instead of adding to
        // it. They are set directly and take the scale here.
        Drawing& expected = out.Expected();
        const double s = out.Scale();
        expected.outlines = 1;
        expected.levels = {0};
        // Inside, the square adds nothing to the 6000; beside, a second 100 x 60 joins on, and the
        // outline round both is 2 x (200 + 60) = 520.
        expected.area = (inside ? 6000 : 12000) * s * s;
        expected.cuttingLength = (inside ? 320 : 520) * s;
        expected.openChains = 1;
        expected.repeatedElements = 1;
        break;
    }
    }
    return out.Finish();
}

// One run of lines describes frame and hole by going in along (0,20) to (10,20) and back the same
// way. The stretch is there twice: once an open chain, once a repeated element.
Drawing FrameWithACutLine(bool polyline, Placement placement) {
    Writer out(placement);
    // The frame's outline, a cut line in to its hole, the hole, and the cut line back.
    const std::vector<Vertex> run = Points({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 20}, {10, 20}, {10, 30}, {30, 30},
                                            {30, 10}, {10, 10}, {10, 20}, {0, 20}});
    if (polyline) {
        out.PolylineEntity(run);
    } else {
        for (size_t k = 0; k < run.size(); ++k)
            out.Line(run[k].x, run[k].y, run[(k + 1) % run.size()].x, run[(k + 1) % run.size()].y);
    }
    // Stated as two outlines, 40 x 40 and its hole of 20 x 20; the signed area of the whole run
    // would be their difference in a single outline.
    out.Outline(1600, 160, 0);
    out.Outline(400, 80, 1);
    out.Expected().openChains = 1;
    out.Expected().repeatedElements = 1;
    return out.Finish();
}

// The diagonals cross in the middle of the hole and join its rim to the plate's corners. Plate and
// hole are expected untouched, with two open chains.
Drawing RectangleWithDiagonalsThroughARoundHole(Placement placement) {
    Writer out(placement);
    out.Polyline(Rectangle(0, 0, 100, 60), 0);
    out.Circle(50, 30, 10, 1);
    out.Line(0, 0, 100, 60);
    out.Line(100, 0, 0, 60);
    out.Expected().openChains = 2;
    return out.Finish();
}

// The cut goes in from (0,90) to the hole's corner at (10,90), but the way back runs from (50,90)
// to the edge in one piece, along the hole's top side and past that corner. The stretch of 10 is
// the part drawn twice.
Drawing FrameWithACutReturningPastItsCorner(Placement placement) {
    Writer out(placement);
    out.PolylineEntity(Points({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 90}, {10, 90}, {10, 50}, {50, 50}, {50, 90}, {0, 90}}));
    out.Outline(10000, 400, 0);
    out.Outline(1600, 160, 1);
    out.Expected().openChains = 1;
    out.Expected().repeatedElements = 1;
    return out.Finish();
}

namespace {

// The area and the outline's length of the union of two circles of radii
// `r` and `s`, their centres `d` apart, crossing each other.
std::pair<double, double> UnionOfTwoCircles(double r, double s, double d) {
    // The law of cosines gives a and b, half the angle under which each centre sees the common
    // chord. The lens is one segment of each circle. The centres have to be nearer than r + s and
    // farther apart than the radii's difference, or the arc cosine has no value.
    const double a = std::acos((d * d + r * r - s * s) / (2 * d * r)), b = std::acos((d * d + s * s - r * r) / (2 * d * s));
    const double lens = r * r * (a - std::sin(2 * a) / 2) + s * s * (b - std::sin(2 * b) / 2);
    // Taking the lens away once leaves the area of the union, and each circle keeps the arc
    // outside the other.
    return {kPi * (r * r + s * s) - lens, 2 * (kPi - a) * r + 2 * (kPi - b) * s};
}

}  // namespace

Drawing DiscWithADiscAcrossItsRim(Placement placement) {
    Writer out(placement);
    out.PolylineEntity({{-30, 0, 1}, {30, 0, 1}});
    // At 30 - 7.77 the small disc would touch the rim from inside; the added 0.003 of the file's
    // unit pushes it across by just that much.
    const double d = 30 - 7.77 + 0.003 / placement.scale;
    out.PolylineEntity({{d - 7.77, 0, 1}, {d + 7.77, 0, 1}});
    const auto [area, length] = UnionOfTwoCircles(30, 7.77, d);
    out.Outline(area, length, 0);
    out.Expected().openChains = 1;
    out.Expected().crossingPolygons = 1;
    return out.Finish();
}

// Three equal circles lie on one another, and the fourth, of radius 12 with its centre 13 away,
// crosses them all. One outline round two circles is expected; the spare copies are told as
// repeated elements.
Drawing StackedCirclesUnderACircleOfArcs(Placement placement) {
    Writer out(placement);
    for (int k = 0; k < 3; ++k) out.CircleEntity(0, 0, 10);
    out.Arc(12, 5, 12, 30, 210);
    out.Arc(12, 5, 12, 210, 390);
    const auto [area, length] = UnionOfTwoCircles(10, 12, std::hypot(12.0, 5.0));
    out.Outline(area, length, 0);
    out.Expected().openChains = 1;
    out.Expected().repeatedElements = 4;
    out.Expected().crossingPolygons = 1;
    return out.Finish();
}

Drawing KeyholeDrawnAgainInPieces(double right, double up, Placement placement) {
    Drawing drawing = Keyhole(placement);
    Writer out(placement);
    // Right and up are given in the file's unit and so are divided by the scale before they are
    // added.
    const double d = right / placement.scale, e = up / placement.scale;
    const double r = 6, w = 2.5, low = -20;
    const double y = -std::sqrt(r * r - w * w);
    // The angles at which the slot's sides meet the head, -65.4 and 245.4 degrees. The copy's head
    // is cut at 90, the top.
    const double from = std::atan2(y, w) * 180 / kPi, to = 180 - from;
    // Writes a side in two halves and moves it, so the copy has points where the first drawing has
    // none.
    const auto line = [&](double x1, double y1, double x2, double y2) {
        out.Line(x1 + d, y1 + e, (x1 + x2) / 2 + d, (y1 + y2) / 2 + e);
        out.Line((x1 + x2) / 2 + d, (y1 + y2) / 2 + e, x2 + d, y2 + e);
    };
    line(-w, low, w, low);
    line(w, low, w, y);
    out.Arc(d, e, r, from, 90);
    out.Arc(d, e, r, 90, to);
    line(-w, y, -w, low);
    // The copy's writer states no outline; its text is all that WithCopy uses.
    const Drawing copy = out.Finish();
    return WithCopy(std::move(drawing), copy);
}

// The extra line lies `apart` of the file's unit above the bottom side and inside the square. It
// is expected as that side drawn again, so the area remains 400.
Drawing SquareWithASideDrawnAgainApart(double apart, Placement placement) {
    Writer out(placement);
    LinesOf(out, Rectangle(0, 0, 20, 20));
    const double d = apart / placement.scale;
    out.Line(0, d, 20, d);
    out.Outline(400, 80, 0);
    out.Expected().repeatedElements = 1;
    return out.Finish();
}

Drawing CircleDrawnAgainAsArcs(int copies, double step, Placement placement) {
    Writer out(placement);
    const double d = step / placement.scale, r = 13.2;
    for (int k = 0; k < copies; ++k) {
        // Copies 0 to 3 stand at the corners of a square of side d, so the farthest two are d x
        // sqrt(2) apart: 0.0012 gives 0.0017.
        const double x = k % 2 * d, y = k / 2 % 2 * d;
        out.Arc(x, y, r, 0, 180);
        out.Arc(x, y, r, 180, 360);
    }
    out.Outline(kPi * r * r, 2 * kPi * r, 0);
    // Each copy merged all round is a circle drawn over the first.
    out.Expected().repeatedOutlines = copies - 1;
    return out.Finish();
}

Drawing PlateDrawnAgainMoved(int corners, double moved, double degrees, Placement placement) {
    Writer out(placement);
    std::vector<Vertex> plate;
    for (int k = 0; k < corners; ++k) {
        // The quarter step turns the plate, so a four-cornered one has corners at 22.5 degrees and
        // on, and none of its sides is level or upright.
        const double a = 2 * kPi * (k + 0.25) / corners;
        plate.push_back({12 * std::cos(a), 12 * std::sin(a)});
    }
    LinesOf(out, plate);
    const double d = moved / placement.scale, a = degrees * kPi / 180;
    std::vector<Vertex> copy = plate;
    for (Vertex& v : copy) {
        v.x += d * std::cos(a);
        v.y += d * std::sin(a);
    }
    // The copy is moved as a whole by `moved` of the file's unit in the direction `degrees`. The
    // expected outline is the first plate's; no count for the copy is set here.
    LinesOf(out, copy);
    const auto [area, length] = AreaAndLength(plate);
    out.Outline(area, length, 0);
    out.Circle(0, 0, 3, 1);
    return out.Finish();
}

Drawing LatticeOfOverlappingSquares(double overlap, Placement placement) {
    Writer out(placement);
    // The overlap is in the file's unit, so neighbours share the same strip in millimetres and in
    // inches.
    const double pitch = 10 - overlap / placement.scale;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) LinesOf(out, Rectangle(i * pitch, j * pitch, i * pitch + 10, j * pitch + 10));
    // Three squares less two overlaps: at 0.012 the side is 29.976 and not 30.
    const double side = 2 * pitch + 10;
    out.Outline(side * side, 4 * side, 0);
    // Within the gap of sides drawn again, the two lines inside where two
    // rows or columns overlap are one line across; within the gap of one
    // point, the corners of squares side by side meet, and the outline's
    // sides are drawn once.
    if (overlap <= 0.001) {
        out.Expected().openChains = 4;
        out.Expected().repeatedElements = 12;
    } else if (overlap <= 0.002) {
        out.Expected().openChains = 4;
        out.Expected().repeatedElements = 28;
    } else {
        out.Expected().openChains = 8;
        out.Expected().repeatedElements = 24;
    }
    return out.Finish();
}

// Like the notch in the middle, but between x = 14 and 18, so the top's shared stretches are
// unequal, 14 and 2 long, and the shape has no symmetry to hide behind.
Drawing RectangleAcrossANotchOffItsMiddle(Placement placement) {
    Writer out(placement);
    // The outline round the two: the whole square, the notch covered; the
    // rectangle's bottom side within the plate and the notch's sides are
    // left out, and the rectangle's other sides lie on the plate's.
    out.PolylineEntity(Points({{0, 0}, {20, 0}, {20, 20}, {18, 20}, {16, 14}, {14, 20}, {0, 20}}));
    out.PolylineEntity(Rectangle(0, 12, 20, 20));
    out.Outline(400, 80, 0);
    out.Expected().crossingPolygons = 1;
    out.Expected().openChains = 2;
    out.Expected().repeatedElements = 4;
    return out.Finish();
}

Drawing RectangleOverANotch(bool over, double degrees, bool mirrored, Placement placement) {
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    const auto turned = [&](std::vector<Vertex> vertices) {
        // Turns counter-clockwise about the origin and then mirrors x if asked; mirroring also
        // turns the order of the vertices round, which the expected figures do not depend on.
        for (Vertex& v : vertices) v = {(mirrored ? -1 : 1) * (c * v.x - s * v.y), s * v.x + c * v.y};
        return vertices;
    };
    Writer out(placement);
    const std::vector<Vertex> plate = turned(Points({{0, 0}, {100, 0}, {100, 60}, {60, 60}, {60, 40}, {40, 40}, {40, 60}, {0, 60}}));
    // Beside the notch the rectangle is a hole of 10 x 30 at depth 1, although its right side lies
    // partly on the notch's left side and its top on the plate's edge.
    if (!over) {
        out.Polyline(plate, 0);
        out.Polyline(turned(Rectangle(30, 30, 40, 60)), 1);
        return out.Finish();
    }
    // Over the notch: the outline round the two, the plate with its notch
    // filled; the rectangle's sides within the plate are left out, and its
    // top side lies on the plate's.
    out.PolylineEntity(plate);
    out.PolylineEntity(turned(Rectangle(30, 30, 70, 60)));
    out.Outline(6000, 320, 0);
    out.Expected().crossingPolygons = 1;
    out.Expected().openChains = 2;
    out.Expected().repeatedElements = 2;
    return out.Finish();
}

namespace {

// An entity of a drawing's ENTITIES section as the rewriting below reads it.
struct Entity {
    // Filled from whatever groups an entity has; fields its kind does not use keep 0 or an
    // unrelated value, so a rewrite looks at the kind first.
    std::string kind;    // LINE, ARC, ...
    std::string common;  // its layer, colour and space, as groups
    bool closed = false, mirrored = false, acrossPlane = false;
    std::vector<std::array<double, 3>> vertices;  // 10/20 and 42 (x, y, bulge); a LINE's end is 11/21
    double x2 = 0, y2 = 0, radius = 0, from = 0, to = 0;
};

// The same layout as Writer::Group, returned instead of appended.
std::string Group(int code, const std::string& value) {
    const std::string c = std::to_string(code);
    return std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
}
// Seventeen digits bring a double back exactly, where the 15 of Number may round it; steps far
// below 0.001 on coordinates of a hundred thousand have to survive the writing.
std::string Number17(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}
// Takes the layer and space from `common` and writes no handle or subclass marker. The coordinates
// are the drawing's, so a mirrored source has to be turned back first.
std::string LineText(const std::string& common, double x1, double y1, double x2, double y2) {
    return Group(0, "LINE") + common + Group(10, Number17(x1)) + Group(20, Number17(y1)) + Group(30, "0.0") +
           Group(11, Number17(x2)) + Group(21, Number17(y2)) + Group(31, "0.0");
}
std::string ArcText(const std::string& common, double x, double y, double radius, double from, double to) {
    return Group(0, "ARC") + common + Group(10, Number17(x)) + Group(20, Number17(y)) + Group(30, "0.0") +
           Group(40, Number17(radius)) + Group(50, Number17(from)) + Group(51, Number17(to));
}

// The drawing with each entity of its ENTITIES section written as
// `rewrite` gives it (its own text, when `rewrite` gives none), the rest
// as it is.
std::string RewriteEntities(const std::string& dxf, const std::function<std::optional<std::string>(const Entity&)>& rewrite) {
    // The text is read as pairs of lines, a code and its value. Codes lose their leading spaces
    // for the comparisons below; values are kept as they are.
    std::vector<std::pair<std::string, std::string>> pairs;
    std::istringstream in(dxf);
    const auto trim = [](std::string text) {
        const size_t from = text.find_first_not_of(' ');
        return from == std::string::npos ? std::string() : text.substr(from);
    };
    for (std::string code, value; std::getline(in, code) && std::getline(in, value);) pairs.emplace_back(trim(code), value);
    std::string text;
    bool entities = false;
    // One round takes the groups from a 0 up to the next 0: an entity, a table entry or a
    // section's start or end.
    for (size_t k = 0; k < pairs.size();) {
        size_t end = k + 1;
        while (end < pairs.size() && pairs[end].first != "0") ++end;
        // A group 2 names the section, so the flag is set by "ENTITIES" and cleared by the next
        // name of anything else, which keeps the tables and objects untouched.
        for (size_t g = k; g < end; ++g)
            if (pairs[g].first == "2") entities = pairs[g].second == "ENTITIES";
        Entity entity;
        entity.kind = pairs[k].first == "0" ? pairs[k].second : "";
        for (size_t g = k + 1; g < end; ++g) {
            const std::string& code = pairs[g].first;
            const std::string& value = pairs[g].second;
            // Layer, line type, colour and space are carried over, so the parts of a hidden or
            // paper space entity stay hidden or in the paper space.
            if (code == "8" || code == "62" || code == "67" || code == "6") entity.common += Group(std::stoi(code), value);
            // The lowest bit of the flags is the closed one.
            if (code == "70") entity.closed = std::stoi(value) & 1;
            if (code == "230") entity.mirrored = std::stod(value) < 0;
            if ((code == "210" || code == "220") && std::stod(value) != 0) entity.acrossPlane = true;
            // A group 10 opens a vertex; the 20 and the 42 after it fill the last one opened. A
            // circle or arc has its centre as the one vertex.
            if (code == "10") entity.vertices.push_back({std::stod(value), 0, 0});
            if (code == "20" && !entity.vertices.empty()) entity.vertices.back()[1] = std::stod(value);
            if (code == "42" && !entity.vertices.empty()) entity.vertices.back()[2] = std::stod(value);
            if (code == "11") entity.x2 = std::stod(value);
            if (code == "21") entity.y2 = std::stod(value);
            // Also set by a polyline's widths or a text's height; it is read for circles and arcs
            // alone.
            if (code == "40") entity.radius = std::stod(value);
            if (code == "50") entity.from = std::stod(value);
            if (code == "51") entity.to = std::stod(value);
        }
        std::optional<std::string> written;
        // Entities across the plane are left as they are, as their coordinates are not the
        // drawing's and a rewrite would put them into it.
        if (entities && !entity.kind.empty() && !entity.acrossPlane) written = rewrite(entity);
        if (written) {
            text += *written;
        } else {
            // Writes the groups back with the codes padded again, so an untouched entity has the
            // form it had from Writer.
            for (size_t g = k; g < end; ++g) text += Group(std::stoi(pairs[g].first), pairs[g].second);
        }
        k = end;
    }
    return text;
}

// The LINE and ARC entities of a closed polyline's segments, x mirrored
// where the polyline is drawn along -z.
std::string SegmentsOf(const Entity& polyline) {
    // Writes the segments in the drawing's coordinates without a direction, so for a polyline
    // along -z both x and the bulge change sign here.
    std::string text;
    const double m = polyline.mirrored ? -1 : 1;
    const auto& vertices = polyline.vertices;
    for (size_t v = 0; v < vertices.size(); ++v) {
        const auto& a = vertices[v];
        const auto& b = vertices[(v + 1) % vertices.size()];
        const double x1 = m * a[0], y1 = a[1], x2 = m * b[0], y2 = b[1], bulge = m * a[2];
        // A bulge of a round-off on a straight side, as a CAD program writes a line.
        if (std::fabs(bulge) < 1e-9) {
            text += LineText(polyline.common, x1, y1, x2, y2);
            continue;
        }
        // The arc of the bulge: its centre to the left of the chord
        // for a counter-clockwise arc of less than a half turn.
        const double dx = x2 - x1, dy = y2 - y1, chord = std::hypot(dx, dy);
        // The signed distance of the centre from the chord's middle, as a share of the chord. A
        // half circle gives 0; a quarter, of bulge 0.4142, gives 0.5, half a chord to the left.
        // Bulges above 1 or below 0 turn the sign and put the centre on the other side.
        const double offset = (1 - bulge * bulge) / (4 * bulge);
        const double centreX = (x1 + x2) / 2 - dy * offset, centreY = (y1 + y2) / 2 + dx * offset;
        // For a bulge of 1 this is half the chord.
        const double radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
        const double at1 = std::atan2(y1 - centreY, x1 - centreX) * 180 / kPi;
        const double at2 = std::atan2(y2 - centreY, x2 - centreX) * 180 / kPi;
        // An ARC runs counter-clockwise, so a clockwise bulge is written from its end to its
        // start.
        text += bulge > 0 ? ArcText(polyline.common, centreX, centreY, radius, at1, at2)
                          : ArcText(polyline.common, centreX, centreY, radius, at2, at1);
    }
    return text;
}

// Two vertices are enough, as a circle of two halves has no more.
bool ClosedPolyline(const Entity& entity) { return entity.kind == "LWPOLYLINE" && entity.closed && entity.vertices.size() >= 2; }

}  // namespace

// Takes closed polylines and circles apart into lines and arcs; open polylines, lines, arcs and
// texts keep their own text. The shapes stay the same, so the expectations of the drawing still
// hold for the result.
std::string Exploded(const std::string& dxf) {
    return RewriteEntities(dxf, [](const Entity& entity) -> std::optional<std::string> {
        if (ClosedPolyline(entity)) return SegmentsOf(entity);
        if (entity.kind != "CIRCLE" || entity.vertices.empty()) return std::nullopt;
        const double x = (entity.mirrored ? -1 : 1) * entity.vertices.front()[0], y = entity.vertices.front()[1];
        // Two half arcs that meet exactly at 0 and 180 degrees. A negative radius is made positive
        // on the way.
        return ArcText(entity.common, x, y, std::fabs(entity.radius), 0, 180) + ArcText(entity.common, x, y, std::fabs(entity.radius), 180, 360);
    });
}

namespace {

// An arc of the drawing (a circle's sweep is 360) as drawn and as the
// rewrite writes it, its ends moved: counter-clockwise from `from`, in degrees.
struct MovedArc {
    // The arc as the drawing has it; angles and sweep in degrees.
    double x, y, radius, from, sweep;
    // The same arc after its ends were moved. The sweep is kept, so it is not stored twice.
    double movedX, movedY, movedRadius, movedFrom;
};

// A bulge's arc from (x1, y1) to (x2, y2), counter-clockwise from its start.
MovedArc ArcOfBulge(double x1, double y1, double x2, double y2, double bulge) {
    // The same geometry as in SegmentsOf, with the sweep stated rather than a second angle, which
    // avoids the jump of atan2 at 180 degrees.
    const double dx = x2 - x1, dy = y2 - y1, chord = std::hypot(dx, dy);
    const double offset = (1 - bulge * bulge) / (4 * bulge);
    const double cx = (x1 + x2) / 2 - dy * offset, cy = (y1 + y2) / 2 + dx * offset;
    // For a clockwise bulge the counter-clockwise start is the segment's end.
    const double startX = bulge > 0 ? x1 : x2, startY = bulge > 0 ? y1 : y2;
    return {cx, cy, chord * (1 + bulge * bulge) / (4 * std::fabs(bulge)), std::atan2(startY - cy, startX - cx) * 180 / kPi,
            4 * std::atan(std::fabs(bulge)) * 180 / kPi, 0, 0, 0, 0};
}

// What a writing of the drawing laid down: its straight sides and its arcs,
// the points moved; the points as drawn that end an arc (a rounding apart
// are one), and the points as moved.
struct Laid {
    // Sides after the move, as x1, y1, x2, y2.
    std::vector<std::array<double, 4>> sides;
    std::vector<MovedArc> arcs;
    // Keys in millionths, rounded the same way as those in `move`, so the two can be compared
    // exactly.
    std::set<std::pair<double, double>> arcEnds;
    // Filed by cells of 0.001, so a search looks at nine cells instead of all points.
    std::map<std::pair<int64_t, int64_t>, std::vector<std::array<double, 2>>> points;
};

// Whether `line` (x1, y1, x2, y2) lies along the line of `side` within
// 0.002 (both its ends), their spans overlapping: sides drawn again, to the
// import.
bool LiesAlong(const std::array<double, 4>& line, const std::array<double, 4>& side) {
    const double length = std::hypot(side[2] - side[0], side[3] - side[1]);
    // Written as a negation, so a length that is no number is turned down like a length of 0.
    if (!(length > 0)) return false;
    const double ux = (side[2] - side[0]) / length, uy = (side[3] - side[1]) / length;
    double low = 1e300, high = -1e300;
    for (const auto& [px, py] : {std::pair{line[0], line[1]}, std::pair{line[2], line[3]}}) {
        // The distance from the side's endless line; whether the spans meet is settled by the last
        // test. The measure is taken from `side`, so swapping the arguments can change the answer
        // for lines of unequal length.
        if (std::fabs(-(px - side[0]) * uy + (py - side[1]) * ux) > 0.002) return false;
        const double t = (px - side[0]) * ux + (py - side[1]) * uy;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    // Spans that merely touch end to end do not count as overlapping.
    return high > 0 && low < length;
}

// The drawing written again once; `first` is what the writing with the same
// seed before laid down (none in that first writing), what it lays down in `laid`.
std::string RewrittenOnce(const std::string& dxf, unsigned seed, const Laid* first, Laid& laid) {
    // One generator serves the whole writing and is asked in the order of the entities, so the
    // same seed and text give the same result.
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto chance = [&](double p) { return uniform(0, 1) < p; };
    // Each point of the drawing moved by its own random step, no two apart
    // by more than 0.0009 farther than they were: the ends that share a
    // point share the point moved.
    std::map<std::pair<double, double>, std::pair<double, double>> moved;
    // The points moved so far by cells of 0.001: where each was and its step.
    std::map<std::pair<int64_t, int64_t>, std::vector<std::array<double, 4>>> steps;
    // Rounds down, also below 0, so cells have equal size everywhere. Two points within 0.001 are
    // in the same cell or in neighbouring ones.
    const auto cell = [](double v) { return static_cast<int64_t>(std::floor(v / 0.001)); };
    const auto move = [&](double x, double y) {
        // Points a rounding apart (a line's end, an arc's placed from its angle) are one.
        auto [at, made] = moved.try_emplace({std::round(x * 1e6), std::round(y * 1e6)});
        // A point met before gets the place it was given then, which keeps the ends that share it
        // together.
        if (!made) return at->second;
        // Half of 0.0009, since two points may step away from each other. The numbers are drawn
        // before the checks below, which may replace the step without shifting the random numbers
        // that follow.
        const double angle = uniform(0, 2 * kPi), step = uniform(0, 0.00045);
        double dx = step * std::cos(angle), dy = step * std::sin(angle);
        // Points within 0.001 of each other are one point to the import:
        // each moved on its own, two such could end up to 0.0019 apart,
        // beyond it, so they move by one step and stay as far apart as drawn.
        bool near = false;
        for (int64_t i = cell(x) - 1; i <= cell(x) + 1 && !near; ++i)
            for (int64_t j = cell(y) - 1; j <= cell(y) + 1 && !near; ++j) {
                const auto found = steps.find({i, j});
                if (found == steps.end()) continue;
                for (const auto& [ox, oy, sx, sy] : found->second)
                    if (std::hypot(ox - x, oy - y) <= 0.001) {
                        // Takes over the step of the first neighbour found.
                        std::tie(dx, dy, near) = std::tuple{sx, sy, true};
                        break;
                    }
            }
        // A point on an arc between its ends (within the 0.001 of touching
        // it) moves with the arc, keeping its place beside it: the chords
        // the arc is sampled by lie up to 0.0005 inside it, which leaves a
        // point 0.0005 of the 0.001 of a point on an edge, less than the
        // 0.0009 that the point's step and the arc's ends' could add. Not
        // an arc's own end, which moves its arc (the ends of a circle's
        // copies drawn a little apart lie on each other's arcs).
        const bool arcEnd = first && first->arcEnds.contains(at->first);
        // Applies in the second writing, where the first one's arcs are known; in the first
        // writing `first` is null and the point keeps its own step.
        for (size_t k = 0; first && !near && !arcEnd && k < first->arcs.size(); ++k) {
            const MovedArc& arc = first->arcs[k];
            const double off = std::hypot(x - arc.x, y - arc.y) - arc.radius;
            if (!(std::fabs(off) <= 0.001)) continue;
            const double angleAt = std::atan2(y - arc.y, x - arc.x) * 180 / kPi;
            // How far round from the arc's start the point lies, brought into 0 to 360; the double
            // remainder also handles negative differences.
            const double along = std::fmod(std::fmod(angleAt - arc.from, 360) + 360, 360);
            if (arc.sweep < 360) {
                const double endX = arc.x + arc.radius * std::cos((arc.from + arc.sweep) * kPi / 180);
                const double endY = arc.y + arc.radius * std::sin((arc.from + arc.sweep) * kPi / 180);
                const double startX = arc.x + arc.radius * std::cos(arc.from * kPi / 180);
                const double startY = arc.y + arc.radius * std::sin(arc.from * kPi / 180);
                if (along > arc.sweep || std::hypot(x - startX, y - startY) <= 0.001 || std::hypot(x - endX, y - endY) <= 0.001)
                    continue;
            }
            // The same angle from the moved start and the same distance from the moved arc,
            // outside or inside, as the point had from the drawn one.
            const double to = (arc.movedFrom + along) * kPi / 180;
            dx = arc.movedX + (arc.movedRadius + off) * std::cos(to) - x;
            dy = arc.movedY + (arc.movedRadius + off) * std::sin(to) - y;
            break;
        }
        // Filed under the place as drawn, as later points are compared where they are drawn, while
        // `laid.points` below is filed under the place as moved.
        steps[{cell(x), cell(y)}].push_back({x, y, dx, dy});
        at->second = {x + dx, y + dy};
        laid.points[{cell(x + dx), cell(y + dy)}].push_back({x + dx, y + dy});
        return at->second;
    };
    // Copies of sides written so far, for comparison with the next one.
    std::vector<std::array<double, 4>> copies;
    // Whether a copy of the side from (x1, y1) to (x2, y2) lies along
    // another side or copy within the 0.002 of sides drawn again, one
    // farther than that from the side: the import merges all three, so the
    // copy would join two sides that the drawing keeps apart (squares
    // overlapping by 0.003, a copy 0.0012 inside one between the two).
    const auto joinsOthers = [&](const std::array<double, 4>& copy, double x1, double y1, double x2, double y2) {
        const std::array<double, 4> side{x1, y1, x2, y2};
        const auto apart = [&](const std::array<double, 4>& other) {
            // True when the copy lies along `other` while the side it copies does not, measured
            // from either of the two.
            return LiesAlong(copy, other) && !LiesAlong(other, side) && !LiesAlong(side, other);
        };
        return std::any_of(first->sides.begin(), first->sides.end(), apart) || std::any_of(copies.begin(), copies.end(), apart);
    };
    // Ends of copies of lines and of arcs alike, so the two kinds keep clear of each other.
    std::vector<std::array<double, 2>> copyEnds;
    // Whether a copy's end at `p` would meet another copy's end (within
    // 0.002: copies whose ends meet are a chain, not sides drawn again) or
    // lie within 0.001 of a point of the drawing but (x1, y1) and (x2, y2),
    // the ends of the side or arc it copies: joined to that point, the copy
    // would be a side to it (squares overlapping by 0.003, a copy reaching
    // past its corner to the next square's; an arc's copy ending at the
    // corner of a keyhole drawn again 0.001 beside its own), no side drawn
    // again.
    const auto meetsOthers = [&](const std::array<double, 2>& p, double x1, double y1, double x2, double y2) {
        for (const auto& other : copyEnds)
            if (std::hypot(p[0] - other[0], p[1] - other[1]) <= 0.002) return true;
        // Needs the points of the first writing; without them the copies' ends alone are compared.
        for (int64_t i = cell(p[0]) - 1; first && i <= cell(p[0]) + 1; ++i)
            for (int64_t j = cell(p[1]) - 1; j <= cell(p[1]) + 1; ++j) {
                const auto found = first->points.find({i, j});
                if (found == first->points.end()) continue;
                for (const auto& [px, py] : found->second)
                    if (std::hypot(p[0] - px, p[1] - py) <= 0.001 && std::hypot(px - x1, py - y1) > 1e-9 &&
                        std::hypot(px - x2, py - y2) > 1e-9)
                        return true;
            }
        return false;
    };
    // A side drawn again beside the line from (x1, y1) to (x2, y2): 0.001 to
    // 0.009 to its left or right, each end moved along it up to 0.009 either
    // way, the copy within the join gap of the side all along it.
    const auto copyOfLine = [&](const std::string& common, double x1, double y1, double x2, double y2) {
        // Short sides get no copy, as the shifts of up to 0.009 would be a noticeable part of
        // them; of the others about three in ten do.
        const double length = std::hypot(x2 - x1, y2 - y1);
        if (!(length > 0.5) || !chance(0.3)) return std::string();
        const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
        const double apart = uniform(0.001, 0.009) * (chance(0.5) ? 1 : -1);
        // How far past an end the copy may reach, so that its end stays within 0.0095 of the
        // side's end: 0.009 to the side leaves about 0.003 along.
        const double reach = std::sqrt(0.0095 * 0.0095 - apart * apart);  // past an end, within the gap of it
        const double from = uniform(-0.009, std::min(reach, 0.009)), to = uniform(-0.009, std::min(reach, 0.009));
        // Positive values lengthen the copy beyond the side's ends, negative ones shorten it.
        const std::array<double, 2> start{x1 - ux * from - uy * apart, y1 - uy * from + ux * apart},
            end{x2 + ux * to - uy * apart, y2 + uy * to + ux * apart};
        // The random numbers are all drawn by now, so a copy turned down uses up as many as one
        // that is written.
        if (meetsOthers(start, x1, y1, x2, y2) || meetsOthers(end, x1, y1, x2, y2)) return std::string();
        if (first && joinsOthers({start[0], start[1], end[0], end[1]}, x1, y1, x2, y2)) return std::string();
        // A side that lies within the gap of another side of the drawing
        // all along it (both its ends within 0.0095 of that side: a side
        // drawn again 0.0015 above a square's, its points moved up to 0.002
        // from it) is that side drawn again too: its copy lies within
        // 0.0095 of that other side as well, or it would be drawn up to
        // 0.011 from it, its ends beyond the join gap of the corners there.
        const auto beyond = [&](const std::array<double, 4>& other) {
            const double length = std::hypot(other[2] - other[0], other[3] - other[1]);
            if (!(length > 0)) return false;
            const double ox = (other[2] - other[0]) / length, oy = (other[3] - other[1]) / length;
            const auto apart = [&](double px, double py) {
                // The foot of the perpendicular, held within the side, so the distance beyond an
                // end is taken to that end.
                const double t = std::clamp((px - other[0]) * ox + (py - other[1]) * oy, 0.0, length);
                return std::hypot(px - other[0] - t * ox, py - other[1] - t * oy);
            };
            if (apart(x1, y1) > 0.0095 || apart(x2, y2) > 0.0095) return false;
            // The tiny allowance keeps a rounding at the limit from refusing the copy.
            return apart(start[0], start[1]) > 0.0095 + 1e-9 || apart(end[0], end[1]) > 0.0095 + 1e-9;
        };
        if (first && std::any_of(first->sides.begin(), first->sides.end(), beyond)) return std::string();
        // Recorded once the copy is certain to be written; a refused one must not stand in the way
        // of later ones.
        copyEnds.push_back(start);
        copyEnds.push_back(end);
        copies.push_back({start[0], start[1], end[0], end[1]});
        return LineText(common, start[0], start[1], end[0], end[1]);
    };
    // An arc from (x1, y1) to (x2, y2) drawn again with its centre and
    // radius off by up to 0.009 in all, its ends meeting no other copy's
    // and no point of the drawing but its arc's own.
    const auto copyOfArc = [&](const std::string& common, double x, double y, double radius, double from, double to,
                               double x1, double y1, double x2, double y2) {
        // A sweep of a full turn comes out as 0 here and so gets no copy.
        const double sweep = std::fmod(std::fmod(to - from, 360) + 360, 360);
        // Not an arc that floats cannot hold, which is made of pieces.
        if (!(radius * sweep * kPi / 180 > 0.5) || !(radius < 1000) || !chance(0.3)) return std::string();
        // `share` divides the one allowance between the centre's shift and the change of radius,
        // so no point of the copy lies farther than `off` from the arc.
        const double off = uniform(0, 0.009), share = uniform(0, 1), angle = uniform(0, 2 * kPi);
        const double dr = off * (1 - share) * (chance(0.5) ? 1 : -1);
        const double cx = x + off * share * std::cos(angle), cy = y + off * share * std::sin(angle), r = radius + dr;
        const std::array<double, 2> start{cx + r * std::cos(from * kPi / 180), cy + r * std::sin(from * kPi / 180)},
            end{cx + r * std::cos(to * kPi / 180), cy + r * std::sin(to * kPi / 180)};
        if (meetsOthers(start, x1, y1, x2, y2) || meetsOthers(end, x1, y1, x2, y2)) return std::string();
        copyEnds.push_back(start);
        copyEnds.push_back(end);
        return ArcText(common, cx, cy, r, from, to);
    };
    const auto arcs = [&](const std::string& common, double x, double y, double radius) {
        // A third of the circles stay circles, a third become two arcs and a third four.
        const int count = chance(1.0 / 3) ? 0 : chance(0.5) ? 2 : 4;
        if (count == 0)
            return Group(0, "CIRCLE") + common + Group(10, Number17(x)) + Group(20, Number17(y)) + Group(30, "0.0") +
                   Group(40, Number17(radius));
        // The arcs start at a random angle, so their joints fall on no special place; angles may
        // pass 360.
        const double start = uniform(0, 360);
        std::string text;
        for (int k = 0; k < count; ++k)
            text += ArcText(common, x, y, radius, start + 360.0 * k / count, start + 360.0 * (k + 1) / count);
        return text;
    };
    return RewriteEntities(dxf, [&](const Entity& entity) -> std::optional<std::string> {
        // Entities along -z keep their own text, as their coordinates are mirrored and the steps
        // are made for the drawing's.
        if (entity.mirrored || entity.vertices.empty()) return std::nullopt;
        // Moves the first point of any kind. A polyline's first vertex is asked for again below
        // and gets the same place; for an arc this is the centre, which is placed anew from its
        // moved ends instead.
        const auto [x, y] = move(entity.vertices.front()[0], entity.vertices.front()[1]);
        if (entity.kind == "LINE") {
            const auto [x2, y2] = move(entity.x2, entity.y2);
            laid.sides.push_back({x, y, x2, y2});
            return LineText(entity.common, x, y, x2, y2) + copyOfLine(entity.common, x, y, x2, y2);
        }
        if (entity.kind == "ARC") {
            // Its ends moved as points, the arc of the same sweep between them.
            const double r = std::fabs(entity.radius), cx = entity.vertices.front()[0], cy = entity.vertices.front()[1];
            const double sweep = std::fmod(std::fmod(entity.to - entity.from, 360) + 360, 360);
            // An arc from 720 to 0 has a sweep of 0 here and keeps its own text.
            if (!(sweep > 0) || !(r > 0)) return std::nullopt;
            const double fromX = cx + r * std::cos(entity.from * kPi / 180), fromY = cy + r * std::sin(entity.from * kPi / 180);
            const double toX = cx + r * std::cos(entity.to * kPi / 180), toY = cy + r * std::sin(entity.to * kPi / 180);
            laid.arcEnds.insert({std::round(fromX * 1e6), std::round(fromY * 1e6)});
            laid.arcEnds.insert({std::round(toX * 1e6), std::round(toY * 1e6)});
            const auto [x1, y1] = move(fromX, fromY);
            const auto [x2, y2] = move(toX, toY);
            const double chord = std::hypot(x2 - x1, y2 - y1), half = sweep * kPi / 360;
            // The chord between the moved ends and the unchanged sweep fix the radius, so the arc
            // still meets both points exactly, which moving centre and radius on their own would
            // not give.
            const double radius = chord / (2 * std::sin(half));
            // The centre to the left of the chord, beyond it for more than a half turn.
            const double towards = radius * std::cos(half), ux = (x2 - x1) / chord, uy = (y2 - y1) / chord;
            const double ax = (x1 + x2) / 2 - uy * towards, ay = (y1 + y2) / 2 + ux * towards;
            const double from = std::atan2(y1 - ay, x1 - ax) * 180 / kPi, to = from + sweep;
            // Keeps the arc as drawn beside the arc as moved, so the second writing can carry
            // points lying on it along.
            laid.arcs.push_back({cx, cy, r, entity.from, sweep, ax, ay, radius, from});
            return ArcText(entity.common, ax, ay, radius, from, to) + copyOfArc(entity.common, ax, ay, radius, from, to, x1, y1, x2, y2);
        }
        if (entity.kind == "CIRCLE") {
            const double r = std::fabs(entity.radius);
            // A circle has no ends: its centre moves, its radius stays, and the whole turn counts
            // as the arc from 0.
            laid.arcs.push_back({entity.vertices.front()[0], entity.vertices.front()[1], r, 0, 360, x, y, r, 0});
            return arcs(entity.common, x, y, r);
        }
        if (!ClosedPolyline(entity)) return std::nullopt;
        Entity polyline = entity;
        // `entity` keeps the vertices as drawn, which are needed below to describe each arc before
        // and after the move.
        for (auto& vertex : polyline.vertices) std::tie(vertex[0], vertex[1]) = move(vertex[0], vertex[1]);
        for (size_t v = 0; v < polyline.vertices.size(); ++v) {
            const auto& a = entity.vertices[v];
            const auto& b = entity.vertices[(v + 1) % entity.vertices.size()];
            const auto& movedA = polyline.vertices[v];
            const auto& movedB = polyline.vertices[(v + 1) % polyline.vertices.size()];
            if (std::fabs(a[2]) < 1e-9) {
                laid.sides.push_back({movedA[0], movedA[1], movedB[0], movedB[1]});
                continue;
            }
            laid.arcEnds.insert({std::round(a[0] * 1e6), std::round(a[1] * 1e6)});
            laid.arcEnds.insert({std::round(b[0] * 1e6), std::round(b[1] * 1e6)});
            MovedArc arc = ArcOfBulge(a[0], a[1], b[0], b[1], a[2]);
            const MovedArc to = ArcOfBulge(movedA[0], movedA[1], movedB[0], movedB[1], a[2]);
            // Centre, radius and start are taken from the arc through the moved ends; the sweep is
            // the same, as the bulge is.
            std::tie(arc.movedX, arc.movedY, arc.movedRadius, arc.movedFrom) = std::tuple{to.x, to.y, to.radius, to.from};
            laid.arcs.push_back(arc);
        }
        std::string text;
        // Half of the closed polylines become lines and arcs, the others stay one entity with
        // moved vertices.
        if (chance(0.5)) {
            text = SegmentsOf(polyline);
        } else {
            text = Group(0, "LWPOLYLINE") + entity.common + Group(90, std::to_string(polyline.vertices.size())) + Group(70, "1");
            for (const auto& [vx, vy, bulge] : polyline.vertices) {
                text += Group(10, Number17(vx)) + Group(20, Number17(vy));
                if (bulge != 0) text += Group(42, Number17(bulge));
            }
        }
        // Straight sides may be drawn again in either form. The copies are separate lines written
        // after the whole shape.
        for (size_t v = 0; v < polyline.vertices.size(); ++v) {
            const auto& a = polyline.vertices[v];
            const auto& b = polyline.vertices[(v + 1) % polyline.vertices.size()];
            if (std::fabs(a[2]) < 1e-9) text += copyOfLine(entity.common, a[0], a[1], b[0], b[1]);
        }
        return text;
    });
}

}  // namespace

// Written twice with the same random numbers: the first writing lays down
// the sides and arcs as moved, which the second keeps the copies and the
// points on arcs by.
std::string Rewritten(const std::string& dxf, unsigned seed) {
    Laid first, second;
    RewrittenOnce(dxf, seed, nullptr, first);
    // `second` is filled because the function needs somewhere to record; it is not read.
    return RewrittenOnce(dxf, seed, &first, second);
}

// The least that makes a file of entities: a version and one section, with no units and no layers.
// The given text has to end with a line break, or its last value runs into the closing groups.
std::string DxfOfEntities(const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

// Built on the first call and kept. An entry holds a function, so a drawing is made when it is
// asked for, and the large ones cost nothing in a test that skips them.
const std::vector<Entry>& Table() {
    // The offset leaves nine decimals of the 15 digits for x, so coordinates keep far more than
    // the 0.001 that matters for joining ends.
    static const Placement far{1, 123456.789, -987654.321};
    // Any scale other than 1 also makes Finish declare inches in the header.
    static const Placement inches{kInch, 0, 0};
    static const std::vector<Entry> table = {
        {"L bracket", [] { return LBracket(); }},
        {"fork", [] { return Fork(); }},
        {"rounded rectangle", [] { return RoundedRectangle(50, 36, 5); }},
        {"rounded rectangle, straight sides of bulge 6.1e-17", [] { return RoundedRectangle(50, 36, 5, {6.123233995736766e-17}); }},
        {"rounded rectangle, vertex widths", [] { return RoundedRectangle(50, 36, 5, {0, true}); }},
        {"rounded rectangle of lines and arcs", [] { return RoundedRectangleOfLinesAndArcs(50, 36, 5); }},
        {"gear of 200 teeth with a bore", [] { return Gear(200); }},
        {"star with a hole", [] { return StarWithHole(); }},
        {"star with a hole of two halves", [] { return StarWithHole(Round::halves); }},
        {"keyhole", [] { return Keyhole(); }},
        {"slot", [] { return Slot(); }},
        {"ring", [] { return Ring(); }},
        {"ring of two halves", [] { return Ring(Round::halves); }},
        {"target of 30 rings", [] { return Target(30); }},
        {"target of 30 rings of two halves", [] { return Target(30, Round::halves); }},
        {"plate of 2000 circles on a grid", [] { return PerforatedPlate(2000, Lattice::grid); }},
        {"plate of 2000 circles on a hex lattice", [] { return PerforatedPlate(2000, Lattice::hex); }},
        {"plate of 2000 halves on a grid", [] { return PerforatedPlate(2000, Lattice::grid, Round::halves); }},
        {"plate of 2000 halves on a hex lattice", [] { return PerforatedPlate(2000, Lattice::hex, Round::halves); }},
        {"plate of 20000 circles on a grid", [] { return PerforatedPlate(20000, Lattice::grid); }},
        {"plate of 20000 circles on a hex lattice", [] { return PerforatedPlate(20000, Lattice::hex); }},
        {"plate of 20000 halves on a grid", [] { return PerforatedPlate(20000, Lattice::grid, Round::halves); }},
        {"plate of 20000 halves on a hex lattice", [] { return PerforatedPlate(20000, Lattice::hex, Round::halves); }},
        {"logo with islands", [] { return LogoWithIslands(); }},
        {"letters with counters", [] { return LettersWithCounters(); }},
        {"spline of 50000 lines in order", [] { return SplineOfLines(50000, false); }},
        {"spline of 50000 lines shuffled", [] { return SplineOfLines(50000, true); }},
        {"L bracket far from the origin", [] { return LBracket(far); }},
        {"rounded rectangle 50.3 x 36.1 far from the origin", [] { return RoundedRectangle(50.3, 36.1, 4.7, {}, far); }},
        {"rounded rectangle 50.3 x 36.1 of lines and arcs far from the origin",
         [] { return RoundedRectangleOfLinesAndArcs(50.3, 36.1, 4.7, far); }},
        {"keyhole far from the origin", [] { return Keyhole(far); }},
        {"gear far from the origin", [] { return Gear(200, Round::circles, far); }},
        {"plate of 2000 halves on a hex lattice far from the origin", [] { return PerforatedPlate(2000, Lattice::hex, Round::halves, far); }},
        {"letters far from the origin", [] { return LettersWithCounters(far); }},
        {"L bracket in inches", [] { return LBracket(inches); }},
        {"rounded rectangle in inches", [] { return RoundedRectangle(50, 36, 5, {}, inches); }},
        {"rounded rectangle of lines and arcs in inches", [] { return RoundedRectangleOfLinesAndArcs(50, 36, 5, inches); }},
        {"gear in inches", [] { return Gear(200, Round::circles, inches); }},
        {"keyhole in inches", [] { return Keyhole(inches); }},
        {"slot in inches", [] { return Slot(inches); }},
        {"target of 30 rings in inches", [] { return Target(30, Round::circles, inches); }},
        {"plate of 2000 circles on a hex lattice in inches", [] { return PerforatedPlate(2000, Lattice::hex, Round::circles, inches); }},
        {"plate of 2000 halves on a hex lattice in inches", [] { return PerforatedPlate(2000, Lattice::hex, Round::halves, inches); }},
        {"logo in inches", [] { return LogoWithIslands(inches); }},
        {"round blank with a square bore", [] { return RoundBlankWithSquareBore(); }},
        {"round blank with a square bore in inches", [] { return RoundBlankWithSquareBore(inches); }},
        {"hole 0.2 beside an edge 100 long", [] { return HoleBesideALongEdge(0.2); }},
        {"hole 0.2 beside an edge 100 long in inches", [] { return HoleBesideALongEdge(0.2, inches); }},
        {"barrel plate of sides of radius 8000", [] { return BarrelPlate(8000); }},
        {"barrel plate of sides of radius 8000 in inches", [] { return BarrelPlate(8000, inches); }},
        {"square punch with fillets, shuffled", [] { return FilletedSquare(6.35, 0.127, 3); }},
        {"square punch with fillets, shuffled, in inches", [] { return FilletedSquare(6.35, 0.127, 3, inches); }},
        {"letter O with short arcs, shuffled", [] { return LetterOWithShortArcs(7); }},
        {"letter O with short arcs, shuffled, in inches", [] { return LetterOWithShortArcs(7, inches); }},
        {"letter O of curve pieces", [] { return LetterOOfCurvePieces(); }},
        {"letter O of curve pieces in inches", [] { return LetterOOfCurvePieces(inches); }},
        {"plate of four lines with gaps", [] { return PlateWithGaps(); }},
        {"plate of four lines with gaps in inches", [] { return PlateWithGaps(inches); }},
        {"pillow of arcs", [] { return Pillow(6.35, 0.02032, true); }},
        {"pillow of arcs in inches", [] { return Pillow(6.35, 0.02032, true, inches); }},
        {"pillow of bulges", [] { return Pillow(6.35, 0.02032, false); }},
        {"pillow of bulges in inches", [] { return Pillow(6.35, 0.02032, false, inches); }},
        {"plate with holes closed by points", [] { return PlateWithClosingPoints(); }},
        {"plate with holes closed by points in inches", [] { return PlateWithClosingPoints(inches); }},
    };
    // Drawings with more than their outlines, in millimetres and in inches,
    // and where the order of the entities matters to a chaining that takes
    // them in order, in both orders.
    static const std::vector<Entry> all = [] {
        // Starts from the entries above, so their order comes first and the ones made below
        // follow.
        std::vector<Entry> entries = table;
        using Make = std::function<Drawing(Placement)>;
        const std::vector<std::pair<std::string, Make>> drawn = {
            {"rectangle with a line from a corner", [](Placement p) { return RectangleWithALineFromACorner(false, p); }},
            {"rectangle with a line from a corner, the line first", [](Placement p) { return RectangleWithALineFromACorner(true, p); }},
            {"rectangle with a diagonal", [](Placement p) { return RectangleWithDiagonals(1, false, p); }},
            {"rectangle with a diagonal, the diagonal first", [](Placement p) { return RectangleWithDiagonals(1, true, p); }},
            {"rectangle with both diagonals", [](Placement p) { return RectangleWithDiagonals(2, false, p); }},
            {"rectangle with both diagonals, the diagonals first", [](Placement p) { return RectangleWithDiagonals(2, true, p); }},
            {"flat pattern with a bend line", [](Placement p) { return FlatPatternWithABendLine(false, false, p); }},
            {"flat pattern with a bend line, the bend line first", [](Placement p) { return FlatPatternWithABendLine(false, true, p); }},
            {"flat pattern of lines with a bend line", [](Placement p) { return FlatPatternWithABendLine(true, false, p); }},
            {"flat pattern of lines with a bend line, the bend line first",
             [](Placement p) { return FlatPatternWithABendLine(true, true, p); }},
            {"plate with a hole filled and stroked", [](Placement p) { return PlateWithAHoleFilledAndStroked(p); }},
            {"letters written twice", [](Placement p) { return LettersWrittenTwice(p); }},
            {"plate with a square hole drawn twice", [](Placement p) { return PlateWithASquareHoleDrawnTwice(false, p); }},
            {"plate with a square hole drawn twice, the hole first", [](Placement p) { return PlateWithASquareHoleDrawnTwice(true, p); }},
            {"plate with a circle drawn twice", [](Placement p) { return PlateWithACircleDrawnTwice(p); }},
            {"rounded rectangle of lines and arcs drawn again 0.0011 outside",
             [](Placement p) { return RoundedRectangleDrawnTwiceApart(0.0011, p); }},
            {"rounded rectangle of lines and arcs drawn again 0.0019 outside",
             [](Placement p) { return RoundedRectangleDrawnTwiceApart(0.0019, p); }},
            {"hexagon in its circle", [](Placement p) { return PolygonInItsCircle(6, 0, p); }},
            {"hexagon 0.0005 outside its circle", [](Placement p) { return PolygonInItsCircle(6, 0.0005, p); }},
            {"octagon 1e-6 outside its circle", [](Placement p) { return PolygonInItsCircle(8, 1e-6, p); }},
            {"plate with a hexagon in its circle of two halves",
             [](Placement p) { return PlateWithAHexagonInItsCircleOfTwoHalves(0, p); }},
            {"plate with a hexagon 0.0005 outside its circle of two halves",
             [](Placement p) { return PlateWithAHexagonInItsCircleOfTwoHalves(0.0005, p); }},
            {"plate with a hexagon in its circle of radius 1 of two arcs",
             [](Placement p) { return PlateWithAHexagonInACircleOfRadiusOne(true, p); }},
            {"plate with a hexagon in its circle of radius 1 of two halves",
             [](Placement p) { return PlateWithAHexagonInACircleOfRadiusOne(false, p); }},
            {"plate with a square in an obround slot of radius 1",
             [](Placement p) { return PlateWithASquareInAnObroundSlot(p); }},
            {"plate drawn again in pieces", [](Placement p) { return OutlineDrawnAgainInPieces(Pieces::plate, p); }},
            {"heptagon hole drawn again in pieces", [](Placement p) { return OutlineDrawnAgainInPieces(Pieces::heptagon, p); }},
            {"rounded hole of lines and arcs drawn again in pieces",
             [](Placement p) { return OutlineDrawnAgainInPieces(Pieces::roundedHole, p); }},
            {"barrel plate crossed by a small circle", [](Placement p) { return BarrelPlateCrossedByASmallCircle(p); }},
            {"outline written five times", [](Placement p) { return OutlineWrittenFiveTimes(p); }},
            {"plate with a hole of negative radius", [](Placement p) { return PlateWithAHoleOfNegativeRadius(p); }},
            {"plate with a hole of an arc from 720 to 0", [](Placement p) { return PlateWithAHoleOfAnArcFrom720To0(p); }},
            {"square across the slot of a plate", [](Placement p) { return SquareAcrossTheSlotOfAPlate(p); }},
            {"two bars laid across each other", [](Placement p) { return OutlinesLaidAcross(false, p); }},
            {"a sliver through a hexagon", [](Placement p) { return OutlinesLaidAcross(true, p); }},
            {"plate with a mirrored circle", [](Placement p) { return PlateWithAMirroredCircle(p); }},
            {"rounded rectangle of lines and mirrored arcs, off the origin",
             [](Placement p) { return RoundedRectangleOfLinesAndArcs(50, 36, 5, {p.scale, 40, 20, true}); }},
            {"plate with entities across its plane", [](Placement p) { return PlateWithEntitiesAcrossItsPlane(p); }},
            {"plate with a frame in paper space", [](Placement p) { return PlateWithAFrameInPaperSpace(p); }},
            {"plate with viewports before and after it", [](Placement p) { return PlateWithViewportsBeforeAndAfterIt(p); }},
            {"bracket with hidden layers", [](Placement p) { return BracketWithHiddenLayers(p); }},
            {"block in the slot of a U", [](Placement p) { return BlockInTheSlotOfAU(0, p); }},
            {"block 0.0005 inside the slot of a U", [](Placement p) { return BlockInTheSlotOfAU(0.0005, p); }},
            {"rectangle across a notch", [](Placement p) { return RectangleAcrossANotch(p); }},
            {"rectangle across a notch off its middle", [](Placement p) { return RectangleAcrossANotchOffItsMiddle(p); }},
            {"circle centred over the edge of a bar", [](Placement p) { return CircleOverTheEdgeOfABar(0.5, p); }},
            {"figure eight", [](Placement p) { return FigureEight(p); }},
            {"L of two rectangles of lines", [](Placement p) { return OverlappingPartsOfLines(Overlapping::twoRectangles, p); }},
            {"T of a bar over a stem of lines", [](Placement p) { return OverlappingPartsOfLines(Overlapping::tee, p); }},
            {"three squares of lines in an L", [](Placement p) { return OverlappingPartsOfLines(Overlapping::threeSquares, p); }},
            {"mitred frame", [](Placement p) { return MitredFrame(p); }},
            {"hole joined by two lines from one point", [](Placement p) { return HoleJoinedByTwoLinesFromOnePoint(p); }},
            {"round hole joined by two lines", [](Placement p) { return RoundHoleJoinedByTwoLines(p); }},
            {"blank of lines with a # of bend lines", [](Placement p) { return BlankWithACrossHatchOfBendLines(false, p); }},
            {"blank polyline with a # of bend lines", [](Placement p) { return BlankWithACrossHatchOfBendLines(true, p); }},
            {"hexagon of lines on a circle of two arcs", [](Placement p) { return HexagonOfLinesInACircleOfArcs(false, p); }},
            {"hexagon of lines in a circle of arcs between its corners", [](Placement p) { return HexagonOfLinesInACircleOfArcs(true, p); }},
            {"box flat pattern with a hole in its base", [](Placement p) { return BoxFlatPatternWithAHoleInItsBase(p); }},
            {"bend line through a round hole", [](Placement p) { return BendLineThroughARoundHole(p); }},
            {"halved plate with a slot on its centre line", [](Placement p) { return HalvedPlateWithASlotOnItsCentreLine(p); }},
            {"hole of lines touching its plate at a corner", [](Placement p) { return HoleOfLinesTouchingItsPlateAtACorner(p); }},
            {"bow tie of lines", [](Placement p) { return BowTie(false, false, p); }},
            {"bow tie polyline in a plate", [](Placement p) { return BowTie(true, true, p); }},
            {"bow tie of lines in a plate", [](Placement p) { return BowTie(false, true, p); }},
            {"keyhole drawn again in pieces 0.00072 to the right and up",
             [](Placement p) { return KeyholeDrawnAgainInPieces(0.00072, 0.00072, p); }},
            {"keyhole drawn again in pieces 0.0019 to the right", [](Placement p) { return KeyholeDrawnAgainInPieces(0.0019, 0, p); }},
            {"square with a side drawn again 0.0015 above", [](Placement p) { return SquareWithASideDrawnAgainApart(0.0015, p); }},
            {"circle drawn four times as arcs 0.0012 to 0.0017 apart", [](Placement p) { return CircleDrawnAgainAsArcs(4, 0.0012, p); }},
            {"circle drawn twice as arcs 0.0015 apart", [](Placement p) { return CircleDrawnAgainAsArcs(2, 0.0015, p); }},
            {"lattice of squares overlapping by 0.0005", [](Placement p) { return LatticeOfOverlappingSquares(0.0005, p); }},
            {"lattice of squares overlapping by 0.0015", [](Placement p) { return LatticeOfOverlappingSquares(0.0015, p); }},
            {"lattice of squares overlapping by 0.003", [](Placement p) { return LatticeOfOverlappingSquares(0.003, p); }},
            {"lattice of squares overlapping by 0.012", [](Placement p) { return LatticeOfOverlappingSquares(0.012, p); }},
            {"polyline plate with a line from its edge continuing a side of its hole",
             [](Placement p) { return PlateWith(OnThePlate::extensionLine, PlateForm::polyline, p); }},
            {"plate of lines with a line from its edge continuing a side of its hole",
             [](Placement p) { return PlateWith(OnThePlate::extensionLine, PlateForm::lines, p); }},
            {"disc with a line from its hole's corner to its rim",
             [](Placement p) { return PlateWith(OnThePlate::extensionLine, PlateForm::circle, p); }},
            {"polyline plate with two bend lines each way through its hole",
             [](Placement p) { return PlateWith(OnThePlate::bendLines, PlateForm::polyline, p); }},
            {"plate of lines with two bend lines each way through its hole",
             [](Placement p) { return PlateWith(OnThePlate::bendLines, PlateForm::lines, p); }},
            {"polyline plate with two crossing lines joining its hole",
             [](Placement p) { return PlateWith(OnThePlate::crossingLines, PlateForm::polyline, p); }},
            {"plate of lines with two crossing lines joining its hole",
             [](Placement p) { return PlateWith(OnThePlate::crossingLines, PlateForm::lines, p); }},
            {"rounded polyline plate with a line from its edge continuing a side of its hole",
             [](Placement p) { return PlateWith(OnThePlate::roundedPlate, PlateForm::polyline, p); }},
            {"rounded plate of lines and arcs with a line from its edge continuing a side of its hole",
             [](Placement p) { return PlateWith(OnThePlate::roundedPlate, PlateForm::lines, p); }},
            {"polyline plate with a square of lines on its edge",
             [](Placement p) { return PlateWith(OnThePlate::squareOnAnEdge, PlateForm::polyline, p); }},
            {"plate of lines with a square of lines on its edge",
             [](Placement p) { return PlateWith(OnThePlate::squareOnAnEdge, PlateForm::lines, p); }},
            {"square polyline and a square of lines sharing an edge",
             [](Placement p) { return PlateWith(OnThePlate::squareBeside, PlateForm::polyline, p); }},
            {"two squares of lines sharing an edge",
             [](Placement p) { return PlateWith(OnThePlate::squareBeside, PlateForm::lines, p); }},
            {"frame polyline with a cut line into its hole and back", [](Placement p) { return FrameWithACutLine(true, p); }},
            {"frame of lines with a cut line into its hole and back", [](Placement p) { return FrameWithACutLine(false, p); }},
            {"plate polyline with a line from its edge along its hole's top side",
             [](Placement p) { return PlateWith(OnThePlate::lineAlongAHoleSide, PlateForm::polyline, p); }},
            {"plate of lines with a line from its edge along its hole's top side",
             [](Placement p) { return PlateWith(OnThePlate::lineAlongAHoleSide, PlateForm::lines, p); }},
            {"disc with a line from its rim along its hole's top side",
             [](Placement p) { return PlateWith(OnThePlate::lineAlongAHoleSide, PlateForm::circle, p); }},
            {"rectangle polyline with both diagonals through a round hole",
             [](Placement p) { return RectangleWithDiagonalsThroughARoundHole(p); }},
            {"frame polyline with a cut from its corner returning along its hole's side past it",
             [](Placement p) { return FrameWithACutReturningPastItsCorner(p); }},
            {"disc polyline with a smaller one across its rim from inside", [](Placement p) { return DiscWithADiscAcrossItsRim(p); }},
            {"circle drawn three times under a circle of arcs", [](Placement p) { return StackedCirclesUnderACircleOfArcs(p); }},
            {"polyline through a point twice", [](Placement p) { return PolylineThroughAPointTwice(false, p); }},
            {"polyline through a point twice from another start, the other way round",
             [](Placement p) { return PolylineThroughAPointTwice(true, p); }},
        };
        // Lines across an outline, and sides drawn again in both orders.
        std::vector<std::pair<std::string, Make>> again = {
            {"disc of quarter arcs with its radii", [](Placement p) { return DiscWithRadii(p); }},
            {"square with two spokes to its centre", [](Placement p) { return SquareWithTwoSpokes(p); }},
            {"box flat pattern with its bend lines", [](Placement p) { return BoxFlatPattern(p); }},
            {"plate with 12 bend lines", [](Placement p) { return PlateWithBendLines(12, p); }},
            {"plate with 20 bend lines", [](Placement p) { return PlateWithBendLines(20, p); }},
        };
        // Two shapes, four shifts and two orders give sixteen drawings, their names put together
        // from the same values.
        for (const auto& named : {std::pair{"triangle drawn again in other pieces", Redrawn::triangle},
                                  std::pair{"square drawn again with three sides split", Redrawn::square}})
            for (const auto& placed : {std::pair{0.0, ""}, {0.0005, " 0.0005 away"}, {0.0008, " 0.0008 away"}, {0.0015, " 0.0015 away"}})
                for (const bool reversed : {false, true})
                    again.emplace_back(std::string(named.first) + placed.second + (reversed ? ", the copy first" : ""),
                                       [shape = named.second, moved = placed.first, reversed](Placement p) {
                                           // The values are captured by copy under new names, as
                                           // the loop's own are gone when the entry is called.
                                           return OutlineDrawnAgainInOtherPieces(shape, moved, reversed, p);
                                       });
        for (const bool reversed : {false, true})
            again.emplace_back(std::string("square with a side drawn whole and in pieces") + (reversed ? ", the pieces first" : ""),
                               [reversed](Placement p) { return SquareWithASideDrawnWholeAndInPieces(reversed, p); });
        for (const auto& [name, make] : drawn) {
            // The function is copied into the entry, since `drawn` and `again` end with this
            // initialiser while the entries live on.
            entries.push_back({name, [make] { return make({}); }});
            entries.push_back({name + " in inches", [make] { return make(inches); }});
        }
        for (const auto& [name, make] : again) {
            entries.push_back({name, [make] { return make({}); }});
            entries.push_back({name + " in inches", [make] { return make(inches); }});
        }
        return entries;
    }();
    return all;
}

}  // namespace drawings
