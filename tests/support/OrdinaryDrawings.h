#pragma once
// Drawings as a sheet-metal user imports them for a custom tool, written as
// the DXF text that CAD programs write (header, handles, layers, subclass
// markers), each with what it holds: the number of closed outlines, the net
// area (outlines at even depth add, at odd depth subtract) and the cutting
// length (the length of every outline), computed from the drawing's own
// geometry in double precision. The tests import them; the benchmarks time
// the import of the same drawings. Needs nothing of the program.

#include <functional>
#include <string>
#include <vector>

namespace drawings {

struct Drawing {
    std::string dxf;
    int outlines = 0;
    double area = 0;
    double cuttingLength = 0;
    // Elements that close on a single point, as some programs close a path
    // with a line of no length: no outline of the drawing.
    int points = 0;
    // The nesting depth of each outline (0 for the outermost), in rising order.
    std::vector<int> levels;
    // What the drawing holds besides its outlines: lines that close no
    // outline (as few chains as draw them), outlines drawn again over one of
    // its outlines, and elements drawn again over one of an outline's.
    int openChains = 0;
    int repeatedOutlines = 0;
    int repeatedElements = 0;
    // Pairs of outlines whose edges cross (a polygon's and a polygon's, or a
    // circle's and a polygon's that has points inside and outside the circle).
    int crossingPolygons = 0;
    int crossingCircles = 0;
    // Entities left out as they are read: of the paper space, on hidden
    // layers, and drawn in a plane across the drawing's.
    int paperSpaceEntities = 0;
    int hiddenLayerEntities = 0;
    int entitiesOutOfPlane = 0;
};

// Where a drawing lies and in which unit: every coordinate is multiplied by
// `scale` (1 / 25.4 draws it in inches), then moved by (dx, dy).
struct Placement {
    double scale = 1;
    double dx = 0, dy = 0;
    // The CIRCLE, ARC and LWPOLYLINE entities written in the coordinates of
    // the extrusion direction (0, 0, -1), x mirrored, as CAD programs write
    // mirrored arcs and circles: the same drawing.
    bool mirrored = false;
};
inline constexpr double kInch = 1 / 25.4;

// Round holes and round outlines: CIRCLE entities, or closed polylines of two
// half circles (two vertices of bulge 1), as CAD programs write circles
// converted to polylines.
enum class Round { circles, halves };

// The outline (0,0) (80,0) (80,30) (30,30) (30,80) (0,80) with round holes of
// radius 4 at (15,65) and (30,15), the second on the line x = 30 of the inner
// edge, below its end. Net area 3799.469.
Drawing LBracket(Placement placement = {});
// A plate 40 x 60 with a slot 10 wide and 30 deep from the top, and a hole of
// radius 6 below the slot, between the lines of its sides. Net area 1986.903.
Drawing Fork(Placement placement = {});

// How a rounded rectangle is written as a polyline.
struct RoundedStyle {
    double sideBulge = 0;       // the bulge its straight sides carry
    bool vertexWidths = false;  // every vertex with start and end width (40, 41) before its bulge
};
// A rectangle width x height about the origin with corners of `radius`, as
// one closed polyline of eight vertices. 50 x 36 with radius 5: area 1778.540.
Drawing RoundedRectangle(double width, double height, double radius, RoundedStyle style = {},
                         Placement placement = {});
// The same as LINE and ARC entities.
Drawing RoundedRectangleOfLinesAndArcs(double width, double height, double radius, Placement placement = {});

// A spur gear of `teeth` trapezoid teeth on a pitch circle of 100, with a bore
// of radius 20.
Drawing Gear(int teeth, Round bore = Round::circles, Placement placement = {});
// A five-pointed star (radii 40 and 16) with a round hole of radius 6.
Drawing StarWithHole(Round hole = Round::circles, Placement placement = {});
// A keyhole: a round head of radius 6 over a slot 5 wide, one polyline.
Drawing Keyhole(Placement placement = {});
// An obround slot 60 long and 12 wide, one polyline.
Drawing Slot(Placement placement = {});
// A ring of radii 30 and 20.
Drawing Ring(Round round = Round::circles, Placement placement = {});
// `rings` concentric circles of radii 2, 4, ...: each inside all larger ones.
Drawing Target(int rings, Round round = Round::circles, Placement placement = {});

enum class Lattice { grid, hex };
// A plate with `holes` round holes of diameter 1.5 at a pitch of 2.5, on a
// square grid or a hexagonal lattice (rows alternately shifted by half the
// pitch), five times as many across as down; a margin of 5 round the holes.
Drawing PerforatedPlate(int holes, Lattice lattice, Round round = Round::circles, Placement placement = {});

// A rounded plate with islands in its holes, four levels deep.
Drawing LogoWithIslands(Placement placement = {});
// The letters A B D O P R 0 8 in block capitals 40 high: outlines with their
// counters (one or two each).
Drawing LettersWithCounters(Placement placement = {});
// A closed smooth curve (five lobes, about 250 across) as `lines` LINE
// entities, in order along the curve or shuffled (some of them reversed).
Drawing SplineOfLines(int lines, bool shuffled, Placement placement = {});

// A round blank of radius 40 (a CIRCLE) with a square bore 16 across at its centre.
Drawing RoundBlankWithSquareBore(Placement placement = {});
// A plate 120 x 60 with a slot 100 x 10 and, `gap` beside its long side, a
// window 30 x 10: two holes side by side.
Drawing HoleBesideALongEdge(double gap, Placement placement = {});
// A barrel plate: straight sides 60 long at top and bottom, sides of
// `radius` bulging outwards over a height of 65 on the left and right (ARC
// entities), and a round hole of radius 5.
Drawing BarrelPlate(double radius, Placement placement = {});
// A square punch `side` across with corners of `radius`, as LINE and ARC
// entities in an order shuffled by `seed`, some lines given backwards.
Drawing FilletedSquare(double side, double radius, unsigned seed, Placement placement = {});
// A letter O of radii 3.175 and 2, each of its two loops ARC entities of
// which some are 0.0127 to 0.0229 long (0.0005 to 0.0009 inch), as the
// conversion of a font to outlines gives them; all in an order shuffled by `seed`.
Drawing LetterOWithShortArcs(unsigned seed, Placement placement = {});
// A letter O of radii 3.175 and 2 as a conversion of a font writes it, each
// loop of open polylines (the pieces of its curves) about 0.2 long, the last
// vertex of each the first of the next: in inches their ends lie within
// 0.01 of each other.
Drawing LetterOOfCurvePieces(Placement placement = {});
// A plate 80 x 50 of four LINE entities whose ends miss each other by
// 0.002 to 0.005 in the file's unit at its corners, with a round hole.
Drawing PlateWithGaps(Placement placement = {});
// A square `side` across whose sides bulge outwards by `sagitta`, as ARC
// entities or as one polyline with bulges.
Drawing Pillow(double side, double sagitta, bool arcs, Placement placement = {});
// A plate 80 x 50 with five round holes, each with a LINE of no length on
// its rim, as a vector editor closes the path of each curve.
Drawing PlateWithClosingPoints(Placement placement = {});

// ---- Drawings with more than their outlines ----------------------------------
// Each in the order written, or with its entities in the reverse order.

// A plate 80 x 50 as one closed polyline, and a line from its corner (0, 0)
// out to (-10, -10): one outline and an open chain.
Drawing RectangleWithALineFromACorner(bool reversed = false, Placement placement = {});
// A rectangle 80 x 50 of four LINE entities with one diagonal, or both.
Drawing RectangleWithDiagonals(int diagonals, bool reversed = false, Placement placement = {});
// The flat pattern of a flange: the outline (0, 0) (100, 0) (100, 30)
// (90, 40) (10, 40) (0, 30), as one closed polyline or as LINE entities, and
// its bend line from (0, 30) to (100, 30), which ends on two of its vertices.
Drawing FlatPatternWithABendLine(bool ofLines, bool reversed = false, Placement placement = {});
// A plate 80 x 50 with a hole of radius 6, written twice as a conversion
// from PDF writes it, once for the fill (closed polylines, the hole of two
// half circles) and once for the stroke (LINE and ARC entities).
Drawing PlateWithAHoleFilledAndStroked(Placement placement = {});
// The letters with counters, every outline written twice.
Drawing LettersWrittenTwice(Placement placement = {});
// A plate 80 x 50 with a square hole 10 across, the hole's four LINE
// entities written twice: one outline drawn over another.
Drawing PlateWithASquareHoleDrawnTwice(bool reversed = false, Placement placement = {});
// A plate 80 x 50 with a round hole of radius 6 drawn twice as a CIRCLE.
Drawing PlateWithACircleDrawnTwice(Placement placement = {});
// A CIRCLE of radius 10 and the regular polygon of `sides` constructed in
// it, its corners `outside` beyond the circle (in the file's unit): a
// polygonal hole in a round blank.
Drawing PolygonInItsCircle(int sides, double outside, Placement placement = {});
// A square plate 30 across with a round hole of radius 10 as two half
// circles, and the hexagon constructed in the hole, its corners `outside`
// beyond the circle (in the file's unit): an island in the hole, touching it
// from inside at its corners, which the circle's points there lie on.
Drawing PlateWithAHexagonInItsCircleOfTwoHalves(double outside, Placement placement = {});
// A square plate 4 across with a round hole of radius 1 (all in the file's
// unit: the sampling of arcs is a point every 0.1 of the unit and every 6
// degrees) as two ARC entities or as two half circles, and the hexagon
// constructed in the hole: an island touching the hole from inside at its
// corners, which lie on the arcs between their sampled points.
Drawing PlateWithAHexagonInACircleOfRadiusOne(bool arcs, Placement placement = {});
// A square plate 4 across with an obround slot of round ends of radius 1 (in
// the file's unit), its straight sides 0.73 long, and the square whose
// corners lie on the round ends, 60 degrees from the slot's axis: an island
// touching the slot's arcs from inside.
Drawing PlateWithASquareInAnObroundSlot(Placement placement = {});
// An outline of LINE (and ARC) entities drawn twice, the second time with
// each side in two pieces, as a drawing of a part over its own copy
// exploded in other pieces: the plate 80 x 50 with a round hole (and a
// slanted bend line drawn again in two pieces, an open chain); a heptagon
// 20 in radius in a square plate 100 across (a closed polyline); a rounded
// rectangle 40 x 30 with corners of radius 5, of lines and arcs, in that
// plate. One outline drawn over another.
enum class Pieces { plate, heptagon, roundedHole };
Drawing OutlineDrawnAgainInPieces(Pieces shape, Placement placement = {});
// The barrel plate of sides of radius 12800 (pieces, as floats cannot hold
// the arcs), and beside its right side a CIRCLE of radius 1.67 whose rim
// crosses the side by 0.011 (both in the file's unit): the outline round
// both, crossing.
Drawing BarrelPlateCrossedByASmallCircle(Placement placement = {});
// A plate 80 x 50 as a closed polyline written five times.
Drawing OutlineWrittenFiveTimes(Placement placement = {});
// A plate 80 x 50 with a hole of radius 6 drawn as a CIRCLE of radius -6,
// or as an ARC of radius 6 from 720 to 0 degrees: a whole turn.
Drawing PlateWithAHoleOfNegativeRadius(Placement placement = {});
Drawing PlateWithAHoleOfAnArcFrom720To0(Placement placement = {});
// A plate 100 x 60 with a slot 2 wide and 20 deep from its top side, and a
// square 10 across whose corners lie in the plate on either side of the
// slot: its edges cross the slot, so it is no hole of the plate.
Drawing SquareAcrossTheSlotOfAPlate(Placement placement = {});
// Two outlines whose edges cross though no point of either lies inside the
// other: two bars 80 x 10 laid across each other as a plus sign, or a thin
// triangle through a hexagon of radius 20 (a corner of the hexagon lies in
// the triangle's box, beside it). Neither encloses the other.
Drawing OutlinesLaidAcross(bool sliver, Placement placement = {});

// A plate 80 x 50 with a round hole of radius 6 written as a CIRCLE of the
// extrusion direction (0, 0, -1), its centre's x mirrored in the file.
Drawing PlateWithAMirroredCircle(Placement placement = {});
// A plate 80 x 50 with a round hole, and a CIRCLE and a closed LWPOLYLINE
// drawn across its plane (extrusion direction (0, 1, 0)), as the side view
// of a pin and of the plate: left out.
Drawing PlateWithEntitiesAcrossItsPlane(Placement placement = {});
// A plate 60 x 40 with a round hole, and in the paper space a frame 297 x
// 210 beside it with a title block, a line and a text: left out.
Drawing PlateWithAFrameInPaperSpace(Placement placement = {});
// The same plate after the VIEWPORT of its layout's sheet, and with another
// VIEWPORT after it, followed by a frame, a line and a text in the paper
// space: a VIEWPORT is one more entity of the paper space, and the model's
// entities after it are read.
Drawing PlateWithViewportsBeforeAndAfterIt(Placement placement = {});
// The L bracket with its two holes, round it a construction rectangle and a
// centre line on a frozen layer, and a circle, a dimension line and its text
// on a layer turned off (a colour below 0): left out. One hole lies on a
// locked layer, the other on one frozen in new viewports only: both drawn.
Drawing BracketWithHiddenLayers(Placement placement = {});
// A U (a plate 6 x 4 with a slot 2 wide and 3 deep) and a block 2 x 1 in its
// slot, its sides on the slot's walls or `gap` (in the file's unit) inside
// them: the block touches the U from outside, no hole of it.
Drawing BlockInTheSlotOfAU(double gap, Placement placement = {});
// A square 20 across with a V notch 4 wide and 6 deep in the middle of its
// top side, and a rectangle 20 x 8 over its top, whose corners lie on the
// square's sides: across the notch's mouth, it holds the notch, so it is no
// hole of the square.
Drawing RectangleAcrossANotch(Placement placement = {});
// A bar 10 x 2 and a CIRCLE of radius 1.5 centred `above` over the middle of
// its top side: the circle crosses the side, though no corner of the bar
// lies in it.
Drawing CircleOverTheEdgeOfABar(double above, Placement placement = {});
// A figure eight: one closed polyline whose sides cross, lobes of 360 and
// 160, its area as its vertices give it.
Drawing FigureEight(Placement placement = {});

// A round blank of radius 10 (a CIRCLE), or a square 20 across, with three
// copies of a hole 0.02 smaller, the second and third 0.003 to the right of
// the first and above it (both in the file's unit): the holes cross each
// other, and their areas together pass the blank's.
Drawing StackOfNearCopies(bool circles, Placement placement = {});

// ---- Sides drawn again, and lines across an outline ------------------------
// An outline of LINE entities drawn again with its sides in other pieces: a
// triangle 20 across of 3 LINEs with the same triangle of 5 (two sides split
// at their middles), or a square 20 across of 4 with the same square of 7
// (three sides split); the copy moved by `moved` (in the file's unit) along
// both axes. One outline drawn over another.
enum class Redrawn { triangle, square };
Drawing OutlineDrawnAgainInOtherPieces(Redrawn shape, double moved, bool reversed = false, Placement placement = {});
// A rounded rectangle 50 x 36 with corners of radius 5 of LINE and ARC
// entities, drawn again `apart` (in the file's unit) outside it all round:
// within 0.002, one outline drawn over another.
Drawing RoundedRectangleDrawnTwiceApart(double apart, Placement placement = {});
// A square 20 across of LINE entities whose bottom side is drawn whole, again
// split at 3 and again split at 6: four elements drawn over another.
Drawing SquareWithASideDrawnWholeAndInPieces(bool reversed = false, Placement placement = {});
// A disc of radius 40 of four quarter ARC entities, with its four radii.
Drawing DiscWithRadii(Placement placement = {});
// A square 40 across of LINE entities with two lines from its lower corners
// to its centre.
Drawing SquareWithTwoSpokes(Placement placement = {});
// The flat pattern of a box: a base 100 x 100 with a flange 30 deep on each
// side, its outline (a cross) of 12 LINE entities and its 4 bend lines round
// the base.
Drawing BoxFlatPattern(Placement placement = {});
// A plate 130 x 1 of LINE entities with `bends` bend lines across it, its long
// sides split where each bend line ends.
Drawing PlateWithBendLines(int bends, Placement placement = {});

// Parts drawn as LINE entities that overlap: an L of two rectangles 5 x 20
// (area 175, cutting length 80), a T of a bar 20 x 4 over a stem 4 x 20 (144,
// 80), and three squares 10 across in an L, each overlapping the first by 1
// (280, 76). The sides drawn over another are merged; the lines inside are
// left out.
enum class Overlapping { twoRectangles, tee, threeSquares };
Drawing OverlappingPartsOfLines(Overlapping shape, Placement placement = {});
// A frame 100 x 60 with an opening 80 x 40, of LINE entities, with the four
// mitre lines from its outer to its inner corners.
Drawing MitredFrame(Placement placement = {});
// A plate 80 x 50 of LINE entities with a square hole 20 x 10 joined to the
// middle of its bottom side by two lines from one point.
Drawing HoleJoinedByTwoLinesFromOnePoint(Placement placement = {});
// A plate 80 x 50 of LINE entities with a round hole of two ARC entities
// joined to its bottom side by two upright lines.
Drawing RoundHoleJoinedByTwoLines(Placement placement = {});
// A blank 100 x 60 with a # of bend lines from edge to edge, each drawn in
// pieces between the points where they cross; the blank of LINE entities or
// a closed polyline.
Drawing BlankWithACrossHatchOfBendLines(bool polyline, Placement placement = {});
// A hexagon of LINE entities in a circle of radius 60 that its corners
// touch: the circle of two half ARCs (the corners on them), or of six ARCs
// from corner to corner.
Drawing HexagonOfLinesInACircleOfArcs(bool arcsBetweenCorners, Placement placement = {});
// The flat pattern of a box (BoxFlatPattern) whose cross is a closed
// polyline, its bend lines LINE entities, with a round hole of radius 15 in
// its base.
Drawing BoxFlatPatternWithAHoleInItsBase(Placement placement = {});
// A plate 100 x 40 of LINE entities, its upright sides split at the middle,
// with a bend line across its middle broken by a round hole of radius 8 of
// two half ARCs whose ends it meets.
Drawing BendLineThroughARoundHole(Placement placement = {});
// A plate 100 x 40 drawn in two halves of LINE entities, their common side
// its centre line, through an obround slot whose round ends are quarter ARCs
// meeting on that line.
Drawing HalvedPlateWithASlotOnItsCentreLine(Placement placement = {});

// Copies within the gap of sides drawn again. The keyhole (Keyhole) as its
// closed polyline and again as LINE and ARC pieces (each side in two)
// moved `right` and `up` (in the file's unit): one outline drawn over
// another.
Drawing KeyholeDrawnAgainInPieces(double right, double up, Placement placement = {});
// A square 20 across of LINE entities whose bottom side is drawn again
// `apart` (in the file's unit) above it, whole: one element drawn over
// another.
Drawing SquareWithASideDrawnAgainApart(double apart, Placement placement = {});
// A circle of radius 13.2 drawn `copies` times (up to 4) as two half ARCs,
// the copies' centres on the corners of a square `step` across (in the
// file's unit).
Drawing CircleDrawnAgainAsArcs(int copies, double step, Placement placement = {});
// A plate of LINE entities, a regular polygon of `corners` about the origin
// reaching 12 out, with a round hole of radius 3 (a CIRCLE); the plate drawn
// again whole, moved `moved` (in the file's unit) in the direction
// `degrees`: the plate and its hole.
Drawing PlateDrawnAgainMoved(int corners, double moved, double degrees, Placement placement = {});
// A lattice of 3 x 3 squares 10 across of LINE entities, each overlapping
// the next by `overlap` (in the file's unit): one square round them, the
// sides within drawn over another or left out as lines across.
Drawing LatticeOfOverlappingSquares(double overlap, Placement placement = {});

// A plate 80 x 50 of LINE entities with a diamond hole of LINE entities
// whose lowest corner touches the middle of its bottom side.
Drawing HoleOfLinesTouchingItsPlateAtACorner(Placement placement = {});
// A symmetric bow tie (-10,-5) (10,5) (10,-5) (-10,5), whose loops' areas
// cancel: a closed polyline (one outline crossing itself) or four LINE
// entities (two triangles of 50 meeting where they cross), alone or in a
// plate 40 x 20 of a closed polyline.
Drawing BowTie(bool polyline, bool inPlate, Placement placement = {});
// A closed polyline through (0,0) twice, triangles of 200 and 100 meeting
// there, run round in opposite senses: from (0,0), or from (10,10) the other
// way round.
Drawing PolylineThroughAPointTwice(bool otherStart, Placement placement = {});

// A plate 20 x 20 with a V notch in its top side off the middle (14 to 18,
// down to 14), and a rectangle of closed polylines across its top from side
// to side, 8 deep: all the rectangle's points lie on the plate's edges, yet
// it reaches over the notch, and touches the plate from outside.
Drawing RectangleAcrossANotchOffItsMiddle(Placement placement = {});
// A plate 100 x 60 with a square notch 20 x 20 in the middle of its top
// side, and a rectangle whose top side lies on the plate's, turned by
// `degrees` about the origin and mirrored across the y axis when asked:
// over the notch, 40 x 30 with the notch's bottom corners inside it, it is
// no hole of the plate and the two cross; beside the notch, 10 x 30 with a
// side on the notch's, it is a hole.
Drawing RectangleOverANotch(bool over, double degrees, bool mirrored, Placement placement = {});

// A bare DXF file of the given entities (group code and value lines, each
// ending in a line feed): a header of the version AC1015 alone, and the
// ENTITIES section, as a test writes a drawing of its own.
// How the plate of the drawings below is written: a closed polyline, its
// sides as LINEs (and ARCs), or a CIRCLE (a disc).
enum class PlateForm { polyline, lines, circle };
// What joins a 20 x 20 hole of LINEs to a 100 x 60 plate (or a disc of
// radius 50), or lies on the plate's edge.
enum class OnThePlate {
    extensionLine,     // a line from the edge continuing a side of the hole
    bendLines,         // two bend lines each way from edge to edge through the hole
    crossingLines,     // two lines from the edge to the hole crossing each other
    roundedPlate,      // the extension line, the plate's corners rounded (bulges or ARCs)
    squareOnAnEdge,    // a 10 x 10 square of LINEs on the plate's edge inside it
    squareBeside,      // a 100 x 60 square of LINEs sharing the plate's right edge
    lineAlongAHoleSide,  // a line from the left edge along the hole's top side to its far corner
};
Drawing PlateWith(OnThePlate what, PlateForm form, Placement placement = {});
// A 40 x 40 frame with a 20 x 20 hole, drawn in one run (a closed polyline
// or LINEs) with a cut line from its edge in to the hole and back.
Drawing FrameWithACutLine(bool polyline, Placement placement = {});
// A 100 x 60 plate, a closed polyline, with both diagonals through a round
// hole of radius 10 at its centre (the centre mark): no overlap.
Drawing RectangleWithDiagonalsThroughARoundHole(Placement placement = {});
// A 100 x 100 frame drawn as one closed polyline with a cut from its corner
// in along the line of its 40 x 40 hole's top side, returning along that
// side past the corner: the doubled stretch left out and told.
Drawing FrameWithACutReturningPastItsCorner(Placement placement = {});
// A disc of radius 30 and one of radius 7.77 inside it crossing its rim by
// 0.003 (in the file's unit), each a polyline of two half circles: the
// outline round both, with the warning.
Drawing DiscWithADiscAcrossItsRim(Placement placement = {});
// A CIRCLE of radius 10 drawn three times, and a circle of radius 12 of two
// ARCs overlapping it: the outline round them, with the warning, the
// copies' halves told as elements drawn over another.
Drawing StackedCirclesUnderACircleOfArcs(Placement placement = {});
// The drawing with every closed polyline and circle written as the LINE and
// ARC entities of its segments (a circle as two half arcs), the rest as it is.
std::string Exploded(const std::string& dxf);
// The drawing written again with random changes below the import's gaps
// (the random numbers of `seed`): each point moved by up to 0.00045, no two
// by more than 0.0009 from each other (the ends that share a point alike;
// points within 0.001 of each other by one step; a point within 0.001 of an
// arc between its ends, and no arc's end, with the arc, keeping its place
// beside it); some
// straight sides longer than 0.5 drawn
// again 0.001 to 0.009 to their left or right, each end moved along the side
// by up to 0.009 either way (within 0.0095 of the side's end past it), none
// within 0.002 along a side or copy that lies farther than that from the
// side it copies, and within 0.0095 of every side that the side it copies
// lies within 0.0095 of all along; some arcs longer than 0.5 (of a radius
// below 1000) drawn again with their centre and radius up to 0.009 off in
// all; no two copies' ends within 0.002 of each other, no copy's end within
// 0.001 of a point but its side's or arc's ends; each CIRCLE written as a
// CIRCLE, two or four ARCs from a
// random angle; about half the closed polylines written as the LINE and ARC
// entities of their segments. Entities drawn along -z are left as they are.
std::string Rewritten(const std::string& dxf, unsigned seed);

std::string DxfOfEntities(const std::string& entities);

// The ordinary drawings by name: every family above, and a few of them far
// from the origin and in inches.
struct Entry {
    std::string name;
    std::function<Drawing()> make;
};
const std::vector<Entry>& Table();

}  // namespace drawings
