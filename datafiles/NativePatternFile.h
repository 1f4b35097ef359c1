#pragma once
// Native pattern files (".vlm"): a generated pattern carried out of the
// program for conversion into drawings elsewhere, enciphered as a whole by
// the file container under the native pattern pass phrase. The plain archive
// holds, in order:
//   hit count h, tool count t (int32)
//   sheet width, sheet height (float)        document unit
//   CAD boundary, centre point (int32)
//   tool hits colour, layer system (int32)   this order, the reverse of the preferences'
//   borders top, bottom, left, right (float)
//   t tool objects, then h hit objects
// Its plain side passes through "TempVLMData.d1t" in the data folder, which
// lives only while the file is enciphered. The program writes these files
// and never reads them back; the reader checks them whole.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/OwnedList.h"
#include "records/RenderData.h"
#include "records/ToolDatabase.h"

// The values before the tools: the sheet and borders of the last generation
// and the CAD output preferences.
struct NativePatternHeader {
    float m_fSheetWidth = 0.0f;
    float m_fSheetHeight = 0.0f;
    int32_t m_nCadBoundary = 1;    // 1 with rectangle boundary, 2 without
    int32_t m_nCenterPoint = 1;
    int32_t m_bToolHitsColor = 0;
    int32_t m_bLayerSystem = 0;
    float m_fBorderTop = 0.0f;
    float m_fBorderBottom = 0.0f;
    float m_fBorderLeft = 0.0f;
    float m_fBorderRight = 0.0f;

    bool operator==(const NativePatternHeader&) const = default;
};

struct NativePatternContents {
    NativePatternHeader header;
    OwnedList<CToolDatabase> tools;
    std::vector<CRenderData> hits;
};

namespace native_pattern {

// The plain archive's name in the data folder.
constexpr const char* kPlainFileName = "TempVLMData.d1t";

std::vector<uint8_t> ArchiveBytes(const NativePatternHeader& header,
                                  const std::vector<const CToolDatabase*>& tools,
                                  const std::vector<CRenderData>& hits);

// Whether every number of the header, the tools and the hits lies in its
// range (records/ValueRules.h), as reading checks them: a pattern that
// reading would refuse is not written.
bool ValuesAccepted(const NativePatternHeader& header, const std::vector<const CToolDatabase*>& tools,
                    const std::vector<CRenderData>& hits);

// Reads and checks a whole plain archive: negative counts, counts the bytes
// cannot hold, null or other objects and records cut short fail. Bytes after
// the last hit (the container's padding) are not read. On failure `contents`
// is to be thrown away.
bool ReadArchive(std::vector<uint8_t> plain, NativePatternContents& contents);

// The enciphering step alone: true enciphers the plain archive at
// `plainFile` into `file`, false deciphers `file` into `plainFile`. False
// when the source does not exist or the file container fails.
bool Cipher(bool encipher, const std::filesystem::path& file, const std::filesystem::path& plainFile);

// Writes the plain archive to `plainFile` (owner-only, removed again on every
// path) and enciphers it into `file` in one step. False when the file could
// not be written; an older file then stays as it was.
bool WriteFile(const std::filesystem::path& file, const std::filesystem::path& plainFile,
               const std::vector<uint8_t>& plain);
// Deciphers `file` through `plainFile` (removed again) and reads it.
bool ReadFile(const std::filesystem::path& file, const std::filesystem::path& plainFile,
              NativePatternContents& contents);

}  // namespace native_pattern
