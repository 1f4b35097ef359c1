#include "DxfReader.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>

#include "BasicGeo.h"
#include "GeoMath.h"
#include "ToolDatabase.h"
#include "platform/core/MessageSink.h"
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

// Trimmed and upper-cased (ASCII only, whatever the user's locale).
std::string Normalized(const std::string& line) {
    size_t first = 0;
    size_t last = line.size();
    while (first < last && IsBlank(line[first])) ++first;
    while (last > first && IsBlank(line[last - 1])) --last;
    std::string text = line.substr(first, last - first);
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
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

bool DxfReader::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in.is_open()) {
        ShowMessage("The " + std::filesystem::path(path).filename().string() + " cannot be found !");
        return false;
    }
    // The lines are counted first so that the array is sized once. A file
    // whose lines do not fit in memory fails as a file that cannot be read.
    size_t count = 0;
    bool bRead = true;
    try {
        for (std::string line; std::getline(in, line);) ++count;
    } catch (const std::bad_alloc&) {
        bRead = false;
    }
    if (!bRead || in.bad()) {
        ShowMessage("Error in Reading the DXF File when counting the lines !");
        return false;
    }
    in.clear();
    in.seekg(0);
    try {
        m_lines.clear();
        m_lines.reserve(count);
        for (std::string line; m_lines.size() < count && std::getline(in, line);)
            m_lines.push_back(Normalized(line));
    } catch (const std::bad_alloc&) {
        bRead = false;
    }
    if (!bRead || in.bad() || m_lines.size() != count) {
        m_lines.clear();
        ShowMessage(kNotInMemory);
        return false;
    }
    return true;
}

bool DxfReader::CheckVersion() const {
    std::string version = kVersionWhenAbsent;
    for (size_t i = 0; i + 3 < m_lines.size(); i += 2) {
        if (m_lines[i] == "9" && m_lines[i + 1] == "$ACADVER" && m_lines[i + 2] == "1") {
            version = m_lines[i + 3];
            break;
        }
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

bool DxfReader::ReadEntities(CToolDatabase& tool) {
    try {
        bool bSectionEnded = false;
        for (size_t g = 0; g < m_lines.size() && !bSectionEnded; g += 2) bSectionEnded = !WalkStep(g, tool);
        // The last entity of a file cut short may miss groups that it needs.
        if (m_bInSection && !bSectionEnded) throw Unusable{kIncomplete};
        EndEntity(tool);
        return true;
    } catch (const Unusable& unusable) {
        m_pending.reset();
        ShowMessage(unusable.message);
        return false;
    } catch (const std::bad_alloc&) {
        m_pending.reset();
        ShowMessage(kNotInMemory);
        return false;
    }
}

// A lookup past the last line means that the file ends inside an entity.
const std::string& DxfReader::Line(size_t index) const {
    if (index >= m_lines.size()) throw Unusable{kIncomplete};
    return m_lines[index];
}

// The number on a line, as atof reads it: a text that is no number reads as
// 0. A number that no float holds (or "NAN", "INF") makes the file unusable.
float DxfReader::Number(size_t index) const {
    std::string_view text = Line(index);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument) return 0.0f;
    if (result.ec != std::errc() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
        throw Unusable{"The DXF file holds the number " + QuotedText(Line(index)) +
                       " that is out of range: it cannot be read!"};
    }
    return static_cast<float>(value);
}

// One group of the walk, its code at line g and its value at line g + 1;
// false at the end of the section.
bool DxfReader::WalkStep(size_t g, CToolDatabase& tool) {
    if (Line(g) == "0" && Line(g + 1) == "SECTION" && Line(g + 2) == "2" &&
        Line(g + 3) == "ENTITIES")
        m_bInSection = true;
    if (!m_bInSection) return true;
    if (Line(g) == "0") {
        const std::string& name = Line(g + 1);
        if (name == "ENDSEC" || name == "VIEWPORT") return false;
        if (name == "LINE") BeginElement(CBasicGeo::geoLine, Kind::line, tool);
        else if (name == "CIRCLE") BeginElement(CBasicGeo::geoCircle, Kind::circle, tool);
        else if (name == "ARC") BeginElement(CBasicGeo::geoArc, Kind::arc, tool);
        else if (name == "LWPOLYLINE") BeginElement(0, Kind::polyline, tool);
        else EndEntity(tool);  // an entity that is not read: its groups belong to nothing
        return true;
    }
    if (m_kind == Kind::polyline) ReadPolylineGroup(g, tool);
    else if (m_pending) ReadElementGroup(g);
    return true;
}

// Ends the pending entity, then starts one of `kind`. A LINE, CIRCLE or ARC
// starts as the element of its type with everything 0, angles 0 to 360,
// counter-clockwise; a polyline starts with its vertex chain reset.
void DxfReader::BeginElement(int type, Kind kind, CToolDatabase& tool) {
    EndEntity(tool);
    m_kind = kind;
    if (kind == Kind::polyline) {
        m_nVertexCount = 0;
        m_bClosed = false;
        m_nVerticesSeen = 0;
        m_fFirstX = m_fFirstY = m_fPreviousX = m_fPreviousY = 0.0f;
        m_fBulge = 0.0f;
        return;
    }
    m_pending = std::make_unique<CBasicGeo>(type, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                            360.0f, 1);
}

void DxfReader::EndEntity(CToolDatabase& tool) {
    if (m_pending) tool.AddGeo(std::move(m_pending));
    m_kind = Kind::none;
}

void DxfReader::ReadElementGroup(size_t g) {
    const std::string& code = Line(g);
    CBasicGeo& geo = *m_pending;
    if (code == "10") {
        if (m_kind == Kind::line) geo.SetStartX(Number(g + 1));
        else geo.SetCenterX(Number(g + 1));
    } else if (code == "20") {
        if (m_kind == Kind::line) geo.SetStartY(Number(g + 1));
        else geo.SetCenterY(Number(g + 1));
    } else if (code == "11" && m_kind == Kind::line) {
        geo.SetEndX(Number(g + 1));
    } else if (code == "21" && m_kind == Kind::line) {
        geo.SetEndY(Number(g + 1));
    } else if (code == "40" && m_kind != Kind::line) {
        geo.SetRadius(Number(g + 1));
    } else if (code == "50" && m_kind == Kind::arc) {
        geo.SetStartAngle(geo::WrapDegrees(Number(g + 1)));
    } else if (code == "51" && m_kind == Kind::arc) {
        geo.SetEndAngle(geo::WrapDegrees(Number(g + 1)));
    }
}

void DxfReader::ReadPolylineGroup(size_t g, CToolDatabase& tool) {
    const std::string& code = Line(g);
    if (code == "90") {
        m_nVertexCount = LeadingInt(Line(g + 1));
    } else if (code == "70") {
        // Bit 1 of the polyline flags: closed (128, line type generation, may be added).
        m_bClosed = (LeadingInt(Line(g + 1)) & 1) != 0;
    } else if (code == "10" && Line(g + 2) == "20") {
        TakeVertex(Number(g + 1), Number(g + 3), g, tool);
    }
}

// A vertex at line g ("10", x, "20", y). Its bulge, when "42" follows the y
// value directly, curves the segment to the next vertex.
void DxfReader::TakeVertex(float x, float y, size_t g, CToolDatabase& tool) {
    if (m_nVerticesSeen == 0) {
        m_fFirstX = m_fPreviousX = x;
        m_fFirstY = m_fPreviousY = y;
        m_fBulge = BulgeAfterVertex(g);
        m_nVerticesSeen = 1;
        return;
    }
    AddSegment(m_fPreviousX, m_fPreviousY, x, y, m_fBulge, tool);
    m_fPreviousX = x;
    m_fPreviousY = y;
    m_fBulge = BulgeAfterVertex(g);
    if (m_nVerticesSeen + 1 == m_nVertexCount) {
        // The last counted vertex; a further "10", "20" pair starts a new open chain.
        m_nVerticesSeen = 0;
        if (m_bClosed) AddSegment(x, y, m_fFirstX, m_fFirstY, m_fBulge, tool);
    } else {
        ++m_nVerticesSeen;
    }
}

float DxfReader::BulgeAfterVertex(size_t g) const {
    return Line(g + 4) == "42" ? Number(g + 5) : 0.0f;
}

// A bulged segment between two equal points has no arc (its centre would be
// undefined), and an arc too flat for float precision (infinite radius) none
// either: each is made the straight segment it is, of length 0 for the first.
void DxfReader::AddSegment(float x1, float y1, float x2, float y2, float bulge,
                           CToolDatabase& tool) {
    if (bulge != 0.0f && (x1 != x2 || y1 != y2)) {
        auto arc = std::make_unique<CBasicGeo>();
        arc->ArcFromBulge(x1, y1, x2, y2, bulge);
        if (IsFinite(*arc)) {
            tool.AddGeo(std::move(arc));
            return;
        }
    }
    tool.AddGeo(StraightSegment(x1, y1, x2, y2));
}
