#pragma once
// Version tags: the first field of every versioned record, the record's format
// text scrambled with ARACrypt under a key phrase of the build.

#include <initializer_list>
#include <string>

class CArchive;

std::string MakeVersionTag(const std::string& plainText, const std::string& keyPhrase);

// Reads a tag and returns the position in `knownTexts` of the first text it
// unscrambles to. When it matches none, shows `messages` one after another and
// throws CArchiveException(badVersion): the caller treats the file as unreadable.
int ReadVersionTag(CArchive& ar, const std::string& keyPhrase,
                   std::initializer_list<const char*> knownTexts,
                   std::initializer_list<const char*> messages);

// Key phrases of the build: one for the tool, template and material tags,
// one for the hit tag.
const std::string& RecordKeyPhrase();
const std::string& HitKeyPhrase();
