#include "DxfReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <numbers>
#include <stdexcept>
#include <system_error>

#include <opencv2/core/types.hpp>

#include "BasicGeo.h"
#include "GeoMath.h"
#include "MyPolygon.h"
#include "NestingWork.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"
#include "platform/core/ShortNames.h"

namespace {

constexpr int kOldestVersion = 1012;  // AC1012, AutoCAD release 13
constexpr char kVersionWhenAbsent[] = "AC1009";
constexpr char kIncomplete[] =
    "The DXF file ends in the middle of an entity: it is incomplete and cannot be read!";
constexpr char kNotInMemory[] = "Error in Reading the DXF File when transferring data to memory !";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Trimmed and upper-cased (ASCII only, whatever the user's locale), in place.
void Normalize(std::string& line) {
    size_t first = 0;
    size_t last = line.size();
    while (first < last && IsBlank(line[first])) ++first;
    while (last > first && IsBlank(line[last - 1])) --last;
    line.erase(last);
    line.erase(0, first);
    for (char& c : line) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

std::string Megabytes(uint64_t bytes) { return FormatFixed(static_cast<float>(bytes) / 1e6f, 1) + " MB"; }

std::string TooLargeMessage(uint64_t bytes) {
    return "The DXF file is larger than any drawing of a tool (" + Megabytes(bytes) + ", beyond the bound of " +
           Megabytes(DxfReader::kMostFileBytes) + "): it cannot be read!";
}

// The leading integer of the text, as atoi reads it (blanks before it
// skipped); 0 when there is none.
int LeadingInt(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// An arc is kept when its float form (centre, radius and angles, from which
// chaining places its ends again) puts its ends within this of the points
// that the file gives, and holds its centre and radius finely enough for
// that: two such ends that meet lie within a thousandth of each other, far
// within the chaining gap.
constexpr double kArcEndSlack = 0.0004;
// An arc that floats cannot hold is made of straight pieces that keep
// within this of it.
constexpr double kPieceSagitta = 0.0001;
// An open polyline whose last vertex lies within the chaining's gap of its
// first is closed, when that gap is also slight beside how far the polyline
// reaches from its first vertex: a short piece of a curve (a font's outline
// converted in inches, whose pieces are a few thousandths long) is no
// closed outline, however near its ends lie.
constexpr double kClosingGap = 0.01;
constexpr double kClosingGapOfReach = 0.01;

// Entities that belong to the entity before them, and count with it.
bool IsPartOfEntity(const std::string& name) { return name == "VERTEX" || name == "SEQEND" || name == "ATTRIB"; }

double PointGap(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Whether the arc from `from` over `sweep` degrees (negative: clockwise)
// passes the direction `to`, its ends included.
bool Passes(double from, double sweep, double to) {
    const double offset = sweep >= 0 ? to - from : from - to;
    return offset - 360 * std::floor(offset / 360) <= std::fabs(sweep);
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

bool IsFinite(const CBasicGeo& geo) {
    for (float v : {geo.GetStartX(), geo.GetStartY(), geo.GetEndX(), geo.GetEndY(),
                    geo.GetCenterX(), geo.GetCenterY(), geo.GetRadius(), geo.GetStartAngle(),
                    geo.GetEndAngle()}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

std::unique_ptr<CBasicGeo> StraightSegment(float x1, float y1, float x2, float y2) {
    return std::make_unique<CBasicGeo>(CBasicGeo::geoLine, x1, y1, x2, y2, 0.0f, 0.0f, 0.0f,
                                       0.0f, 360.0f, 1);
}

}  // namespace

const uint64_t DxfReader::kMostFileBytes = CMyPolygon::kMaxToolPoints * DxfReader::kMostElementBytes;

// The lines of the file, each trimmed and upper-cased, read in blocks as
// the walk asks for them. The last kKept lines read stay: the walk looks at
// most four lines ahead of its group, and the references it holds to lines
// of its group stay good while it reads them.
class DxfReader::Lines {
public:
    enum class Trouble { none, unreadable, tooLarge };

    explicit Lines(std::ifstream in) : m_in(std::move(in)), m_block(kBlockBytes) {}

    // Back to the first line; false when the file cannot be read again.
    bool Rewind() {
        m_in.clear();
        m_in.seekg(0);
        m_at = m_end = 0;
        m_bytes = 0;
        m_count = 0;
        m_bEnded = false;
        m_trouble = m_in.fail() ? Trouble::unreadable : Trouble::none;
        return m_trouble == Trouble::none;
    }

    // Line `index` (counted from 0), or null past the last one or once
    // reading has failed.
    const std::string* At(size_t index) {
        if (index + kKept < m_count) throw std::logic_error("a line of the DXF file asked for again");
        while (m_count <= index) {
            if (!ReadLine(m_kept[m_count % kKept])) return nullptr;
            ++m_count;
        }
        return &m_kept[index % kKept];
    }

    Trouble Failed() const { return m_trouble; }
    uint64_t BytesRead() const { return m_bytes; }

private:
    static constexpr size_t kKept = 8;
    static constexpr size_t kBlockBytes = 1 << 16;

    // As std::getline reads lines: a last line without its line feed counts
    // when it holds a character.
    bool ReadLine(std::string& line) {
        line.clear();
        if (m_trouble != Trouble::none) return false;
        for (;;) {
            if (m_at == m_end && !Refill()) {
                if (m_trouble != Trouble::none || line.empty()) return false;
                Normalize(line);
                return true;
            }
            const char* from = m_block.data() + m_at;
            const auto* feed = static_cast<const char*>(std::memchr(from, '\n', m_end - m_at));
            if (!feed) {
                line.append(from, m_end - m_at);
                m_at = m_end;
                continue;
            }
            line.append(from, static_cast<size_t>(feed - from));
            m_at += static_cast<size_t>(feed - from) + 1;
            Normalize(line);
            return true;
        }
    }

    // False at the end of the file, or when it cannot be read, or once it
    // has passed kMostFileBytes (a file that grows, or no file on a disk).
    bool Refill() {
        if (m_bEnded) return false;
        m_in.read(m_block.data(), static_cast<std::streamsize>(m_block.size()));
        if (m_in.bad()) {
            m_trouble = Trouble::unreadable;
            return false;
        }
        m_at = 0;
        m_end = static_cast<size_t>(m_in.gcount());
        m_bEnded = m_end < m_block.size();
        m_bytes += m_end;
        if (m_bytes > kMostFileBytes) {
            m_trouble = Trouble::tooLarge;
            return false;
        }
        return m_end > 0;
    }

    std::ifstream m_in;
    std::vector<char> m_block;
    size_t m_at = 0, m_end = 0;
    uint64_t m_bytes = 0;
    bool m_bEnded = false;
    Trouble m_trouble = Trouble::none;
    std::array<std::string, kKept> m_kept;
    size_t m_count = 0;  // lines read
};

DxfReader::DxfReader() = default;
DxfReader::~DxfReader() = default;

bool DxfReader::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        ShowMessage("The " + QuotedText(std::filesystem::path(path).filename().string()) + " cannot be found !");
        return false;
    }
    // Measured before anything is read; a file that is none on a disk is
    // held to the bound as it is read.
    std::error_code error;
    const uint64_t bytes = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (!error && bytes > kMostFileBytes) {
        ShowMessage(TooLargeMessage(bytes));
        return false;
    }
    m_lines = std::make_unique<Lines>(std::move(in));
    return true;
}

// A file that fails here fails as the first reading of a file always has.
bool DxfReader::CheckVersion() const {
    std::string version = kVersionWhenAbsent;
    bool bRead = m_lines->Rewind();
    try {
        for (size_t i = 0; bRead && m_lines->At(i + 3); i += 2) {
            if (*m_lines->At(i) == "9" && *m_lines->At(i + 1) == "$ACADVER" && *m_lines->At(i + 2) == "1") {
                version = *m_lines->At(i + 3);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        bRead = false;
    }
    if (!bRead || m_lines->Failed() == Lines::Trouble::unreadable) {
        ShowMessage("Error in Reading the DXF File when counting the lines !");
        return false;
    }
    if (m_lines->Failed() == Lines::Trouble::tooLarge) {
        ShowMessage(TooLargeMessage(m_lines->BytesRead()));
        return false;
    }
    const size_t digits = version.find_first_not_of("AaCc");
    const std::string_view number =
        digits == std::string::npos ? std::string_view() : std::string_view(version).substr(digits);
    if (LeadingInt(number) < kOldestVersion) {
        ShowMessage("The DXF version is older than AutoCAD version 13, PLease convert to newer version!");
        return false;
    }
    return true;
}

bool DxfReader::ReadEntities(OwnedList<CBasicGeo>& elements, NestingWork& work) {
    try {
        if (!m_lines->Rewind()) throw Unusable{kNotInMemory};
        bool bSectionEnded = false;
        for (size_t g = 0; !bSectionEnded && m_lines->At(g); g += 2) {
            bSectionEnded = !WalkStep(g);
            // Each element is at least one point of the tool's outline.
            if (m_elements.size() > CMyPolygon::kMaxToolPoints) throw Unusable{CMyPolygon::kShapeTooLargeMessage};
        }
        ThrowIfUnread();
        // The last entity of a file cut short may miss groups that it needs.
        if (m_bInSection && !bSectionEnded) throw Unusable{kIncomplete};
        EndEntity();
        MakeElements(elements, work);
        return true;
    } catch (const Unusable& unusable) {
        ShowMessage(unusable.message);
        return false;
    } catch (const std::bad_alloc&) {
        ShowMessage(kNotInMemory);
        return false;
    }
}

// A lookup past the last line means that the file ends inside an entity.
const std::string& DxfReader::Line(size_t index) const {
    if (const std::string* line = m_lines->At(index)) return *line;
    ThrowIfUnread();
    throw Unusable{kIncomplete};
}

void DxfReader::ThrowIfUnread() const {
    switch (m_lines->Failed()) {
    case Lines::Trouble::unreadable: throw Unusable{kNotInMemory};
    case Lines::Trouble::tooLarge: throw Unusable{TooLargeMessage(m_lines->BytesRead())};
    case Lines::Trouble::none: break;
    }
}

// The number on a line, as atof reads it: a text that is no number reads as
// 0. A number that no float holds (or "NAN", "INF") makes the file unusable.
double DxfReader::Number(size_t index) const {
    std::string_view text = Line(index);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument) return 0.0;
    if (result.ec != std::errc() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
        throw Unusable{"The DXF file holds the number " + QuotedText(Line(index)) +
                       " that is out of range: it cannot be read!"};
    }
    return value;
}

// One group of the walk, its code at line g and its value at line g + 1;
// false at the end of the section.
bool DxfReader::WalkStep(size_t g) {
    if (m_bInTables) {
        TablesStep(g);
        return true;
    }
    if (!m_bInSection) {
        if (Line(g) != "0" || Line(g + 1) != "SECTION" || Line(g + 2) != "2") return true;
        m_bInSection = Line(g + 3) == "ENTITIES";
        m_bInTables = Line(g + 3) == "TABLES";
        return true;
    }
    if (Line(g) == "0") {
        const std::string& name = Line(g + 1);
        if (name == "ENDSEC") return false;
        if (name == "LINE") BeginEntity(Kind::line);
        else if (name == "CIRCLE") BeginEntity(Kind::circle);
        else if (name == "ARC") BeginEntity(Kind::arc);
        else if (name == "LWPOLYLINE") BeginEntity(Kind::polyline);
        else Skip(name);  // an entity that is not read: its groups belong to nothing
        return true;
    }
    const std::string& code = Line(g);
    if (code == "67") {
        m_bPaperSpace = LeadingInt(Line(g + 1)) != 0;
    } else if (code == "8") {
        // The layer of the entity itself, not of a vertex or attribute of it.
        if (!m_bLayerRead) m_bHiddenLayer = IsHiddenLayer(Line(g + 1));
        m_bLayerRead = true;
    } else if (m_kind == Kind::polyline || (m_pending && m_kind != Kind::line)) {
        if (code == "210" || code == "220" || code == "230") {
            m_extrusion[code[1] - '1'] = Number(g + 1);
            return true;
        }
    }
    if (m_kind == Kind::polyline) ReadPolylineGroup(g);
    else if (m_pending) ReadElementGroup(g);
    return true;
}

// One group of the TABLES section: the entries of its LAYER table, each
// from its "0" "LAYER" to the next "0", are kept by name when the layer is
// turned off (a colour below 0) or frozen (bit 1 of its flags); the
// section ends at its ENDSEC, or where another begins.
void DxfReader::TablesStep(size_t g) {
    const std::string& code = Line(g);
    if (code == "0") {
        if (m_layer && (m_layer->colour < 0 || (m_layer->flags & 1) != 0)) {
            m_hiddenAt.push_back(m_hiddenNames.size());
            m_hiddenNames += m_layer->name;
            m_hiddenNames += '\n';
            m_bHiddenSorted = false;
        }
        m_layer.reset();
        const std::string& name = Line(g + 1);
        if (name == "LAYER") m_layer = LayerEntry{};
        if (name == "ENDSEC" || name == "SECTION") m_bInTables = false;
        // A section that begins here is looked at as the walk looks for one.
        if (name == "SECTION") WalkStep(g);
        return;
    }
    if (!m_layer) return;
    if (code == "2") m_layer->name = Line(g + 1);
    else if (code == "70") m_layer->flags = LeadingInt(Line(g + 1));
    else if (code == "62") m_layer->colour = LeadingInt(Line(g + 1));
}

std::string_view DxfReader::HiddenName(size_t at) const {
    return std::string_view(m_hiddenNames).substr(at, m_hiddenNames.find('\n', at) - at);
}

// The names are sorted once, when the first entity asks.
bool DxfReader::IsHiddenLayer(std::string_view name) {
    if (m_hiddenAt.empty()) return false;
    if (!m_bHiddenSorted) {
        std::sort(m_hiddenAt.begin(), m_hiddenAt.end(), [this](size_t a, size_t b) { return HiddenName(a) < HiddenName(b); });
        m_bHiddenSorted = true;
    }
    const auto at = std::lower_bound(m_hiddenAt.begin(), m_hiddenAt.end(), name,
                                     [this](size_t a, std::string_view n) { return HiddenName(a) < n; });
    return at != m_hiddenAt.end() && HiddenName(*at) == name;
}

// Ends the pending entity, then starts one of `kind`. A LINE, CIRCLE or ARC
// starts with everything 0, angles 0 to 360, counter-clockwise; a polyline
// starts with its vertex chain reset.
void DxfReader::BeginEntity(Kind kind) {
    EndEntity();
    m_kind = kind;
    if (kind == Kind::polyline) {
        m_nVertexCount = 0;
        m_bClosed = false;
        m_nVerticesSeen = 0;
        m_first = m_previous = Vertex{};
        m_entityFirst = m_elements.size();
        return;
    }
    m_pending = Element{kind};
}

// A CIRCLE or ARC of a negative radius draws the circle or arc of its
// absolute radius, each of its points across the centre.
void DxfReader::EndEntity() {
    if (m_vertex) TakeVertex(*m_vertex);
    m_vertex.reset();
    if (m_kind == Kind::polyline && m_nVerticesSeen > 0) EndVertexChain(false);
    m_nVerticesSeen = 0;
    const bool keep = KeepsEntity();
    if (m_kind == Kind::polyline) {
        if (!keep)
            m_elements.erase(m_elements.begin() + static_cast<ptrdiff_t>(m_entityFirst), m_elements.end());
        else if (m_extrusion[2] < 0)
            for (size_t k = m_entityFirst; k < m_elements.size(); ++k) Mirror(m_elements[k]);
    }
    if (m_pending && keep) {
        Element& e = *m_pending;
        if (e.radius < 0) {
            e.radius = -e.radius;
            if (e.kind == Kind::arc) {
                e.startAngle = geo::WrapDegrees(e.startAngle + 180);
                e.endAngle = geo::WrapDegrees(e.endAngle + 180);
            }
        }
        if (e.kind != Kind::line && m_extrusion[2] < 0) Mirror(e);
        m_elements.push_back(e);
    }
    if (m_skipping && keep) {
        const std::string& name = *m_skipping;
        if (const auto at = m_skippedAt.find(name); at != m_skippedAt.end()) {
            ++m_skipped[at->second].second;
        } else if (m_skipped.size() < kMostSkippedNames) {
            m_skippedAt.emplace(name, m_skipped.size());
            m_skipped.emplace_back(name, 1);
        }
    }
    m_pending.reset();
    m_skipping.reset();
    m_kind = Kind::none;
    m_bPaperSpace = false;
    m_bHiddenLayer = m_bLayerRead = false;
    m_extrusion[0] = m_extrusion[1] = 0;
    m_extrusion[2] = 1;
}

// Whether the entity ending is kept: one of the paper space (a VIEWPORT
// always: it is the view of a layout, whatever its group 67 says), one on
// a hidden layer, or one whose direction does not lie along z (it does not
// lie in the drawing's plane), is counted instead. A direction within a
// millionth of z tilts the entity by a millionth, which its outline does
// not show at any size of a tool; one of no length is no direction.
bool DxfReader::KeepsEntity() {
    if (m_kind == Kind::none && !m_skipping) return true;
    if (m_bPaperSpace || (m_skipping && *m_skipping == "VIEWPORT")) {
        ++m_nPaperSpace;
        return false;
    }
    if (m_bHiddenLayer) {
        ++m_nHiddenLayer;
        return false;
    }
    if (m_kind == Kind::line || m_kind == Kind::none) return true;
    const double across = std::hypot(m_extrusion[0], m_extrusion[1]);
    if (!(m_extrusion[2] != 0 && across <= 1e-6 * std::fabs(m_extrusion[2]))) {
        ++m_nOffPlane;
        return false;
    }
    return true;
}

// An element drawn along -z: its x, its sense of turning and so its angles
// (a to 180 - a) mirrored, so that an ARC runs from the mirror of its end
// to the mirror of its start.
void DxfReader::Mirror(Element& e) const {
    e.x1 = -e.x1;
    e.x2 = -e.x2;
    e.cx = -e.cx;
    e.bulge = -e.bulge;
    if (e.kind == Kind::arc) {
        const double start = e.startAngle;
        e.startAngle = geo::WrapDegrees(180 - e.endAngle);
        e.endAngle = geo::WrapDegrees(180 - start);
    }
}

// A part of an entity (a VERTEX of a POLYLINE, an ATTRIB of an INSERT)
// counts with the entity not read before it.
void DxfReader::Skip(const std::string& name) {
    if (IsPartOfEntity(name) && m_skipping) return;
    EndEntity();
    if (name.empty() || IsPartOfEntity(name)) return;
    m_skipping = name;
}

void DxfReader::ReadElementGroup(size_t g) {
    const std::string& code = Line(g);
    Element& e = *m_pending;
    if (code == "10") {
        (m_kind == Kind::line ? e.x1 : e.cx) = Number(g + 1);
    } else if (code == "20") {
        (m_kind == Kind::line ? e.y1 : e.cy) = Number(g + 1);
    } else if (code == "11" && m_kind == Kind::line) {
        e.x2 = Number(g + 1);
    } else if (code == "21" && m_kind == Kind::line) {
        e.y2 = Number(g + 1);
    } else if (code == "40" && m_kind != Kind::line) {
        e.radius = Number(g + 1);
    } else if (code == "50" && m_kind == Kind::arc) {
        e.startAngle = geo::WrapDegrees(Number(g + 1));
    } else if (code == "51" && m_kind == Kind::arc) {
        e.endAngle = geo::WrapDegrees(Number(g + 1));
    }
}

// A vertex is every group from its "10" up to the next "10" or the end of the
// polyline, in whatever order: its "20", and its "42" wherever the start and
// end widths ("40", "41") or its number ("91") come.
void DxfReader::ReadPolylineGroup(size_t g) {
    const std::string& code = Line(g);
    if (code == "90") {
        m_nVertexCount = LeadingInt(Line(g + 1));
    } else if (code == "70") {
        // Bit 1 of the polyline flags: closed (128, line type generation, may be added).
        m_bClosed = (LeadingInt(Line(g + 1)) & 1) != 0;
    } else if (code == "10") {
        if (m_vertex) TakeVertex(*m_vertex);
        m_vertex = Vertex{Number(g + 1), 0, 0};
    } else if (m_vertex && code == "20") {
        m_vertex->y = Number(g + 1);
    } else if (m_vertex && code == "42") {
        m_vertex->bulge = Number(g + 1);
    }
}

// A whole vertex; its bulge curves the segment to the next one.
void DxfReader::TakeVertex(const Vertex& vertex) {
    if (m_nVerticesSeen == 0) {
        m_first = m_previous = vertex;
        m_reach = 0;
        m_nVerticesSeen = 1;
        m_chainFirst = m_elements.size();
        return;
    }
    AddSegment(m_previous.x, m_previous.y, vertex.x, vertex.y, m_previous.bulge);
    m_previous = vertex;
    m_reach = std::max(m_reach, PointGap(m_first.x, m_first.y, vertex.x, vertex.y));
    if (m_nVerticesSeen + 1 == m_nVertexCount) {
        // The last counted vertex; a further vertex starts a new open chain.
        m_nVerticesSeen = 0;
        if (m_bClosed) AddSegment(vertex.x, vertex.y, m_first.x, m_first.y, vertex.bulge);
        EndVertexChain(m_bClosed);
    } else {
        ++m_nVerticesSeen;
    }
}

// The segments of a vertex chain that closes, by its flag or with its last
// vertex on its first, are marked as one closed polyline.
void DxfReader::EndVertexChain(bool closed) {
    const size_t segments = m_elements.size() - m_chainFirst;
    const double gap = PointGap(m_previous.x, m_previous.y, m_first.x, m_first.y);
    if (!closed && !(segments >= 2 && gap <= kClosingGap && gap <= kClosingGapOfReach * m_reach)) return;
    if (segments == 0) return;
    ++m_nClosedPolylines;
    for (size_t k = m_chainFirst; k < m_elements.size(); ++k) m_elements[k].closedPolyline = m_nClosedPolylines;
}

void DxfReader::AddSegment(double x1, double y1, double x2, double y2, double bulge) {
    Element segment{Kind::polyline, x1, y1, x2, y2};
    segment.bulge = bulge;
    m_elements.push_back(segment);
}

struct DxfReader::Extent {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void Widen(double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // The arc's ends, and its circle's extreme on each side whose direction it passes.
    void TakeArc(double cx, double cy, double r, double from, double sweep) {
        const double to = (from + sweep) * std::numbers::pi / 180;
        Widen(cx + r * std::cos(from * std::numbers::pi / 180), cy + r * std::sin(from * std::numbers::pi / 180));
        Widen(cx + r * std::cos(to), cy + r * std::sin(to));
        if (Passes(from, sweep, 0)) Widen(cx + r, cy);
        if (Passes(from, sweep, 90)) Widen(cx, cy + r);
        if (Passes(from, sweep, 180)) Widen(cx - r, cy);
        if (Passes(from, sweep, 270)) Widen(cx, cy - r);
    }
};

namespace {

// The sweep of an ARC entity, counter-clockwise: angles equal modulo 360 (0
// and 360 among them) a whole turn.
double ArcSweep(double from, double to) {
    if (from == 360) from = 0;
    if (to == 360) to = 0;
    return to > from ? to - from : to + 360 - from;
}

cv::Point2d PointOnArc(double cx, double cy, double radius, double degrees) {
    return {cx + radius * std::cos(Radians(degrees)), cy + radius * std::sin(Radians(degrees))};
}

// Whether the float form of an arc (centre, radius and angles) holds the arc
// from (x1, y1) to (x2, y2) of the given bulge in a drawing that reaches
// `extent` from its middle: chaining places its ends within kArcEndSlack of
// the points, and the bulge that its angles give moves its middle by no
// more than that. Its centre and radius must be held to a quarter of the
// slack, or as finely as the drawing's own coordinates, so that the arc's
// box (its centre plus and minus its radius) and its centre moved with the
// drawing keep within that as well: the centre of a slight bulge lies far
// beyond the drawing, where floats are coarse.
bool HoldsArc(const CBasicGeo& arc, float x1, float y1, float x2, float y2, double bulge, double extent) {
    if (arc.GetGeoType() != CBasicGeo::geoArc || !IsFinite(arc)) return false;
    const double reach = std::fabs(arc.GetCenterX()) + std::fabs(arc.GetCenterY()) + std::fabs(arc.GetRadius());
    if (!(reach * 0x1p-23 <= std::max(kArcEndSlack / 4, extent * 0x1p-20))) return false;
    const double strayed =
        std::max(PointGap(arc.GetStartX(), arc.GetStartY(), x1, y1), PointGap(arc.GetEndX(), arc.GetEndY(), x2, y2));
    const double moved = PointGap(x1, y1, x2, y2) / 2 * std::fabs(static_cast<double>(arc.GetBulge()) - bulge);
    return strayed <= kArcEndSlack && moved <= kArcEndSlack;
}

}  // namespace

// The box of an element as CenterGeometry takes it: an arc entity
// counter-clockwise (equal angles a whole turn), a polyline segment as its
// bulge makes it. Whether a bulge is flat is told about the point (ox, oy)
// of the drawing, not about the origin of its file, which may lie far off.
void DxfReader::Widen(const Element& e, double ox, double oy, Extent& box) {
    switch (e.kind) {
    case Kind::circle:
        box.Widen(e.cx - e.radius, e.cy - e.radius);
        box.Widen(e.cx + e.radius, e.cy + e.radius);
        break;
    case Kind::arc:
        box.TakeArc(e.cx, e.cy, e.radius, e.startAngle, ArcSweep(e.startAngle, e.endAngle));
        break;
    case Kind::polyline:
        if (e.bulge != 0) {
            const CBasicGeo::BulgeArc arc = CBasicGeo::ArcOfBulge(e.x1 - ox, e.y1 - oy, e.x2 - ox, e.y2 - oy, e.bulge);
            if (!arc.straight) {
                box.TakeArc(arc.centerX + ox, arc.centerY + oy, arc.radius, arc.startAngle, arc.sweep);
                break;
            }
        }
        [[fallthrough]];
    default:
        box.Widen(e.x1, e.y1);
        box.Widen(e.x2, e.y2);
        break;
    }
}

// The elements, moved in double precision so that the middle of their box is
// the origin, become the tool's float elements.
void DxfReader::MakeElements(OwnedList<CBasicGeo>& elements, NestingWork& work) {
    Extent rough;
    for (const Element& e : m_elements) {
        if (e.kind == Kind::arc) {
            const cv::Point2d from = PointOnArc(e.cx, e.cy, e.radius, e.startAngle);
            const cv::Point2d to = PointOnArc(e.cx, e.cy, e.radius, e.endAngle);
            rough.Widen(from.x, from.y);
            rough.Widen(to.x, to.y);
        } else if (e.kind == Kind::circle) {
            rough.Widen(e.cx, e.cy);
        } else {
            rough.Widen(e.x1, e.y1);
            rough.Widen(e.x2, e.y2);
        }
    }
    const double ox = m_elements.empty() ? 0 : (rough.minX + rough.maxX) / 2;
    const double oy = m_elements.empty() ? 0 : (rough.minY + rough.maxY) / 2;
    Extent box;
    for (const Element& e : m_elements) Widen(e, ox, oy, box);
    const double mx = m_elements.empty() ? 0 : (box.minX + box.maxX) / 2;
    const double my = m_elements.empty() ? 0 : (box.minY + box.maxY) / 2;
    m_extent = m_elements.empty() ? 0 : std::max(box.maxX - box.minX, box.maxY - box.minY) / 2;
    const auto f = [](double v) { return static_cast<float>(v); };
    m_nPiecesLeft = PiecesAllowed(mx, my);
    m_work = &work;
    for (const Element& read : m_elements) {
        Element e = read;
        m_nMaking = e.closedPolyline;
        e.x1 -= mx;
        e.y1 -= my;
        e.x2 -= mx;
        e.y2 -= my;
        e.cx -= mx;
        e.cy -= my;
        switch (e.kind) {
        case Kind::line:
            AddElement(elements, StraightSegment(f(e.x1), f(e.y1), f(e.x2), f(e.y2)));
            break;
        case Kind::circle:
            AddElement(elements, Circle(e));
            break;
        case Kind::arc:
            MakeArc(e, elements);
            break;
        default:
            // A polyline segment: straight, or the arc of its bulge.
            MakeBulged(f(e.x1), f(e.y1), f(e.x2), f(e.y2), e.bulge, elements);
            break;
        }
    }
    m_elements.clear();
}

void DxfReader::AddElement(OwnedList<CBasicGeo>& elements, std::unique_ptr<CBasicGeo> geo, float pieceSweep) const {
    geo->SetClosedPolyline(m_nMaking);
    geo->SetArcPieceSweep(pieceSweep);
    elements.AddTail(std::move(geo));
}

// The points that the elements, moved by (-mx, -my), would be sampled into
// with every arc kept as it stands, short of the points of one tool: what
// straight pieces in place of arcs (each taking the place of more points
// than one) may come to. None when there is no room: the drawing is too
// large for a tool in any case.
size_t DxfReader::PiecesAllowed(double mx, double my) const {
    size_t points = 0;
    for (const Element& e : m_elements) {
        double length = 0;
        double sweep = 0;
        if (e.kind == Kind::arc) {
            sweep = ArcSweep(e.startAngle, e.endAngle);
            length = e.radius * std::numbers::pi / 180 * sweep;
        } else if (e.kind == Kind::polyline && e.bulge != 0) {
            const auto f = [](double v) { return static_cast<float>(v); };
            const CBasicGeo::BulgeArc arc =
                CBasicGeo::ArcOfBulge(f(e.x1 - mx), f(e.y1 - my), f(e.x2 - mx), f(e.y2 - my), e.bulge, m_extent);
            sweep = std::fabs(arc.sweep);
            length = arc.radius * sweep * std::numbers::pi / 180;
        }
        // A circle, and an arc of a whole turn made one, are not sampled.
        if (e.kind == Kind::circle || sweep >= 360) continue;
        const int pieces = CMyPolygon::ArcPieceCount(static_cast<float>(length), static_cast<float>(sweep));
        points += pieces > 1 ? static_cast<size_t>(pieces) : 1;
        if (points > CMyPolygon::kMaxToolPoints) return 0;
    }
    return CMyPolygon::kMaxToolPoints - points;
}

// A CIRCLE entity (centred), or an ARC of a whole turn.
std::unique_ptr<CBasicGeo> DxfReader::Circle(const Element& e) {
    return std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, static_cast<float>(e.cx),
                                       static_cast<float>(e.cy), static_cast<float>(e.radius), 0.0f, 360.0f, 1);
}

// An ARC entity (centred): its ends are placed in double from the centre,
// radius and angles the file gives, before anything becomes a float. The
// arc keeps its float form when that holds it (HoldsArc), and is otherwise
// made as the polyline segment between its ends with its bulge. An arc of a
// whole turn (angles equal modulo 360) is the circle it draws: as an arc
// its ends meet, and its outline would be the one point where they do.
void DxfReader::MakeArc(const Element& e, OwnedList<CBasicGeo>& elements) {
    const double sweep = ArcSweep(e.startAngle, e.endAngle);
    if (sweep >= 360) {
        AddElement(elements, Circle(e));
        return;
    }
    const auto f = [](double v) { return static_cast<float>(v); };
    auto arc = std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, f(e.cx), f(e.cy), f(e.radius),
                                           f(e.startAngle), f(e.endAngle), 1);
    const cv::Point2d from = PointOnArc(e.cx, e.cy, e.radius, e.startAngle);
    const cv::Point2d to = PointOnArc(e.cx, e.cy, e.radius, e.endAngle);
    const double bulge = std::tan(Radians(sweep) / 4);
    if (HoldsArc(*arc, f(from.x), f(from.y), f(to.x), f(to.y), bulge, m_extent)) {
        AddElement(elements, std::move(arc));
        return;
    }
    MakeBulged(f(from.x), f(from.y), f(to.x), f(to.y), bulge, elements);
}

// The arc is kept when its float form (centre, radius and angles, from which
// chaining places its ends again and takes its bulge) holds it (HoldsArc).
// Otherwise it would not close its outline, or would turn a whole circle:
// an arc of more than a quarter turn (nearly a whole circle, whose size its
// angles cannot fix) is made of its two halves, each in the same way; a
// smaller one (far larger than a tool, its centre far away) of straight
// pieces, each within kPieceSagitta of it. Past the points that the arcs as
// they stand would be sampled into, which bound the pieces, the arc is kept
// for the reading bounds to judge. A flat arc (CBasicGeo::ArcOfBulge, with
// the drawing's extent) is straight.
void DxfReader::MakeBulged(float x1, float y1, float x2, float y2, double bulge, OwnedList<CBasicGeo>& elements) {
    auto arc = std::make_unique<CBasicGeo>();
    arc->ArcFromBulge(x1, y1, x2, y2, bulge, m_extent);
    if (bulge == 0 || arc->GetGeoType() != CBasicGeo::geoArc || !IsFinite(*arc)) {
        AddElement(elements, StraightSegment(x1, y1, x2, y2));
        return;
    }
    if (HoldsArc(*arc, x1, y1, x2, y2, bulge, m_extent)) {
        AddElement(elements, std::move(arc));
        return;
    }
    const CBasicGeo::BulgeArc exact = CBasicGeo::ArcOfBulge(x1, y1, x2, y2, bulge, m_extent);
    const auto pointAt = [&exact](double sweep) {
        const double angle = Radians(exact.startAngle + sweep);
        return cv::Point2f(static_cast<float>(exact.centerX + exact.radius * std::cos(angle)),
                           static_cast<float>(exact.centerY + exact.radius * std::sin(angle)));
    };
    if (std::fabs(exact.sweep) > 90) {
        const cv::Point2f middle = pointAt(exact.sweep / 2);
        const double half = std::tan(std::atan(bulge) / 2);
        MakeBulged(x1, y1, middle.x, middle.y, half, elements);
        MakeBulged(middle.x, middle.y, x2, y2, half, elements);
        return;
    }
    const double step = 2 * std::acos(1 - kPieceSagitta / exact.radius) * 180 / std::numbers::pi;
    const double pieces = std::ceil(std::fabs(exact.sweep) / step);
    if (!(pieces <= static_cast<double>(m_nPiecesLeft))) {
        AddElement(elements, std::move(arc));
        return;
    }
    m_work->Add(NestingStep::arcPiece, static_cast<uint64_t>(pieces));
    m_nPiecesLeft -= static_cast<size_t>(pieces);
    // Each piece stands for its part of the arc, which the nesting analysis
    // samples as it would the arc.
    const auto pieceSweep = static_cast<float>(std::fabs(exact.sweep) / pieces);
    cv::Point2f from(x1, y1);
    for (int k = 1; k <= static_cast<int>(pieces); ++k) {
        const cv::Point2f to = k < pieces ? pointAt(exact.sweep * k / pieces) : cv::Point2f(x2, y2);
        AddElement(elements, StraightSegment(from.x, from.y, to.x, to.y), pieceSweep);
        from = to;
    }
}
