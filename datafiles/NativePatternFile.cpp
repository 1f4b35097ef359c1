/*
 * Turns a generated pattern into one flat archive and enciphers it into its file, with the
 * matching way back. WriteFile passes the archive bytes through a temporary plain file to Cipher;
 * ReadFile takes the same route in reverse and ends in ReadArchive. ArchiveBytes and WriteFile
 * check no values themselves, so ValuesAccepted has to be asked before them. The header fields are
 * stored without names, so ArchiveBytes and ReadArchive must keep the same order.
 */
#include "NativePatternFile.h"

#include <memory>
#include <new>

#include "BuildSettings.h"
#include "FileCipher.h"
#include "TemporaryFile.h"
#include "platform/core/Archive.h"
#include "records/RecordClasses.h"
#include "records/ValueRules.h"

namespace {

// The smallest stored object is its two-byte tag; a count above what the
// bytes left could hold fails before anything is made for it.
constexpr size_t kSmallestObject = 2;

// With 10 bytes left a count of 5 passes and 6 fails. Dividing the bytes, rather than multiplying
// the count, keeps the comparison free of overflow.
bool CountFits(int32_t count, const CArchive& ar) {
    return count >= 0 && static_cast<size_t>(count) <= ar.GetRemaining() / kSmallestObject;
}

// The sheet and borders of the generation, in the document's unit, as its template held them.
bool HeaderAccepted(const NativePatternHeader& h) {
    using namespace value_rules;
    return kStoredSheetSize.Accepts(h.m_fSheetWidth) && kStoredSheetSize.Accepts(h.m_fSheetHeight) &&
           kStoredBorder.Accepts(h.m_fBorderTop) && kStoredBorder.Accepts(h.m_fBorderBottom) &&
           kStoredBorder.Accepts(h.m_fBorderLeft) && kStoredBorder.Accepts(h.m_fBorderRight);
}

}  // namespace

namespace native_pattern {

std::vector<uint8_t> ArchiveBytes(const NativePatternHeader& header,
                                  const std::vector<const CToolDatabase*>& tools,
                                  const std::vector<CRenderData>& hits) {
    CArchive ar;
    // The hit count is stored before the tool count, although the tool objects come before the
    // hits.
    ar << static_cast<int32_t>(hits.size()) << static_cast<int32_t>(tools.size()) << header.m_fSheetWidth
       << header.m_fSheetHeight << header.m_nCadBoundary << header.m_nCenterPoint << header.m_bToolHitsColor
       << header.m_bLayerSystem << header.m_fBorderTop << header.m_fBorderBottom << header.m_fBorderLeft
       << header.m_fBorderRight;
    for (const CToolDatabase* tool : tools) ar.WriteObject(tool);
    for (const CRenderData& hit : hits) ar.WriteObject(&hit);
    return ar.TakeBuffer();
}

bool ValuesAccepted(const NativePatternHeader& header, const std::vector<const CToolDatabase*>& tools,
                    const std::vector<CRenderData>& hits) {
    if (!HeaderAccepted(header)) return false;
    for (const CToolDatabase* tool : tools)
        if (!value_rules::ToolAccepted(*tool)) return false;
    // Each hit is judged against the number of tools, so both lists must belong to the same
    // pattern.
    const int toolCount = static_cast<int>(tools.size());
    for (const CRenderData& hit : hits)
        if (!value_rules::HitAccepted(hit, toolCount)) return false;
    return true;
}

// Fills the contents as it goes, so a failure part way leaves the tools and hits read so far in
// them.
bool ReadArchive(std::vector<uint8_t> plain, NativePatternContents& contents) {
    RegisterRecordClasses();
    CArchive ar(std::move(plain));
    try {
        int32_t hitCount = 0, toolCount = 0;
        NativePatternHeader& h = contents.header;
        ar >> hitCount >> toolCount >> h.m_fSheetWidth >> h.m_fSheetHeight >> h.m_nCadBoundary >>
            h.m_nCenterPoint >> h.m_bToolHitsColor >> h.m_bLayerSystem >> h.m_fBorderTop >> h.m_fBorderBottom >>
            h.m_fBorderLeft >> h.m_fBorderRight;
        if (!CountFits(toolCount, ar) || !CountFits(hitCount, ar) || !HeaderAccepted(h)) return false;
        for (int32_t i = 0; i < toolCount; ++i) {
            std::unique_ptr<CToolDatabase> tool = ar.ReadObjectAs<CToolDatabase>();
            if (!tool || !value_rules::ToolAccepted(*tool)) return false;
            contents.tools.AddTail(std::move(tool));
        }
        // The tools have used up bytes since the first check, so the count is tested again before
        // memory is reserved. With 100 bytes after the header 50 hits pass at first; if the tools
        // took 60, only 20 still fit and 50 is refused.
        if (!CountFits(hitCount, ar)) return false;
        contents.hits.reserve(static_cast<size_t>(hitCount));
        for (int32_t i = 0; i < hitCount; ++i) {
            std::unique_ptr<CRenderData> hit = ar.ReadObjectAs<CRenderData>();
            if (!hit || !value_rules::HitAccepted(*hit, toolCount)) return false;
            contents.hits.push_back(std::move(*hit));
        }
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        // Running out of memory counts as a refused file, so the caller gets false instead of an
        // exception.
        return false;
    }
    return true;
}

bool Cipher(bool encipher, const std::filesystem::path& file, const std::filesystem::path& plainFile) {
    FileCipher cipher(build_settings::kPatternPassPhrase);
    // The enciphered file and the plain file keep their places in the parameter list; only their
    // roles as source and destination swap with the direction.
    return encipher ? cipher.Encipher(plainFile, file) : cipher.Decipher(file, plainFile);
}

bool WriteFile(const std::filesystem::path& file, const std::filesystem::path& plainFile,
               const std::vector<uint8_t>& plain) {
    TemporaryFile temporary(plainFile);
    // Enciphering starts only after the plain file was written successfully.
    return temporary.Write(plain, file) && Cipher(true, file, temporary.Path());
}

bool ReadFile(const std::filesystem::path& file, const std::filesystem::path& plainFile,
              NativePatternContents& contents) {
    // Made before the deciphering, so that whatever it leaves at the plain path is removed even
    // when a later step fails.
    TemporaryFile plain(plainFile);
    std::vector<uint8_t> bytes;
    return Cipher(false, file, plain.Path()) && plain.Read(bytes) && ReadArchive(std::move(bytes), contents);
}

}  // namespace native_pattern
