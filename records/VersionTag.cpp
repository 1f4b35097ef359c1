/*
 * Writes and recognises the scrambled text that opens a record. Both directions run the same
 * ARACrypt transform, so a tag reads back only under the key phrase it was made with.
 */
#include "VersionTag.h"

#include "ARACrypt.h"
#include "BuildSettings.h"
#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"

std::string MakeVersionTag(const std::string& plainText, const std::string& keyPhrase) {
    ARACrypt crypt;
    std::string tag = plainText;
    crypt.TransformString(keyPhrase, tag);
    return tag;
}

int ReadVersionTag(CArchive& ar, const std::string& keyPhrase,
                   std::initializer_list<const char*> knownTexts,
                   std::initializer_list<const char*> messages) {
    std::string tag;
    ar >> tag;
    ARACrypt crypt;
    crypt.TransformString(keyPhrase, tag);
    int index = 0;
    for (const char* text : knownTexts) {
        // The caller learns the format from this position, so the order of its list matters.
        if (tag == text) return index;
        ++index;
    }
    for (const char* message : messages) ShowMessage(message);
    throw CArchiveException(CArchiveException::badVersion, "unknown record version");
}

// Built on the first call and kept until the program ends, so the reference stays valid.
const std::string& RecordKeyPhrase() {
    static const std::string phrase = build_settings::kRecordKeyPhrase;
    return phrase;
}

const std::string& HitKeyPhrase() {
    static const std::string phrase = build_settings::kHitKeyPhrase;
    return phrase;
}
