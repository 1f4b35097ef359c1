/*
 * Stores objects as a flat run of bytes and rebuilds them from it. Storing appends to m_buffer,
 * while loading moves m_pos forward through it and throws CArchiveException where the bytes run
 * out or make no sense. WriteObject and ReadObject put a class tag before each object and hand
 * over to its Serialize, which may call them again for objects inside it. No index is written for
 * a new class or an object, so both sides must raise m_nMapCount at the same points. A class must
 * be in ClassRegistry before an archive naming it is loaded.
 */
#include "Archive.h"

#include <bit>
#include <cstring>
#include <map>

static_assert(std::endian::native == std::endian::little,
              "the archive writes numbers in the machine's byte order");
static_assert(sizeof(float) == 4 && sizeof(double) == 8);

namespace {

constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;

// Built at the first call, so that Register also works from static initialisers, whatever order
// they run in.
std::map<std::string, const CRuntimeClass*>& Registry() {
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}

}  // namespace

void ClassRegistry::Register(const CRuntimeClass* cls) {
    // The pointer is kept, so the class information must outlive its use here; a second class of
    // the same name replaces the first.
    Registry()[cls->m_lpszClassName] = cls;
}

const CRuntimeClass* ClassRegistry::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(std::vector<uint8_t> bytes) : m_mode(load), m_buffer(std::move(bytes)) {}

void CArchive::Write(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), p, p + size);
}

void CArchive::Read(void* data, size_t size) {
    // Compared with what remains, as m_pos + size could wrap round. It throws before m_pos moves.
    if (size > GetRemaining())
        throw CArchiveException(CArchiveException::endOfFile, "unexpected end of archive");
    // An empty buffer may give a null pointer, which memcpy must not get even for no bytes.
    if (size > 0) std::memcpy(data, m_buffer.data() + m_pos, size);
    m_pos += size;
}

template <class T>
void CArchive::WriteLE(T v) {
    Write(&v, sizeof v);
}

template <class T>
T CArchive::ReadLE() {
    T v;
    Read(&v, sizeof v);
    return v;
}

CArchive& CArchive::operator<<(int32_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(uint32_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(int16_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(uint16_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(uint8_t v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(float v) { WriteLE(v); return *this; }
CArchive& CArchive::operator<<(double v) { WriteLE(v); return *this; }

CArchive& CArchive::operator<<(const std::string& s) {
    const size_t n = s.size();
    // 254 characters take the one-byte length, 255 the 16-bit one (FF FF 00). 65534 already needs
    // the 32-bit one, since 0xFFFE there has a meaning of its own to the reader.
    if (n < 0xFF) {
        *this << static_cast<uint8_t>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(n);
    } else {
        if (n > 0xFFFFFFFEu)
            throw CArchiveException(CArchiveException::badString, "string too long for the archive");
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF)
              << static_cast<uint32_t>(n);
    }
    Write(s.data(), n);
    return *this;
}

CArchive& CArchive::operator>>(int32_t& v) { v = ReadLE<int32_t>(); return *this; }
CArchive& CArchive::operator>>(uint32_t& v) { v = ReadLE<uint32_t>(); return *this; }
CArchive& CArchive::operator>>(int16_t& v) { v = ReadLE<int16_t>(); return *this; }
CArchive& CArchive::operator>>(uint16_t& v) { v = ReadLE<uint16_t>(); return *this; }
CArchive& CArchive::operator>>(uint8_t& v) { v = ReadLE<uint8_t>(); return *this; }
CArchive& CArchive::operator>>(float& v) { v = ReadLE<float>(); return *this; }
CArchive& CArchive::operator>>(double& v) { v = ReadLE<double>(); return *this; }

CArchive& CArchive::operator>>(std::string& s) {
    uint32_t n = ReadLE<uint8_t>();
    if (n == 0xFF) {
        n = ReadLE<uint16_t>();
        if (n == 0xFFFE)  // marks wide-character text, which no file of ours holds
            throw CArchiveException(CArchiveException::badString, "unsupported wide string in archive");
        if (n == 0xFFFF) {
            n = ReadLE<uint32_t>();
            if (n == 0xFFFFFFFFu)
                throw CArchiveException(CArchiveException::badString, "string too long in archive");
        }
    }
    // Checked before the string is filled, so that a damaged length cannot ask for gigabytes of
    // memory.
    if (n > GetRemaining())
        throw CArchiveException(CArchiveException::endOfFile, "unexpected end of archive");
    s.assign(reinterpret_cast<const char*>(m_buffer.data() + m_pos), n);
    m_pos += n;
    return *this;
}

void CArchive::WriteObject(const CObject* obj) {
    // A null takes no index, here or in ReadObject.
    if (!obj) {
        *this << kNullTag;
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    auto it = m_storedClasses.find(cls);
    if (it == m_storedClasses.end()) {
        const std::string name = cls->m_lpszClassName;
        *this << kNewClassTag << cls->m_wSchema << static_cast<uint16_t>(name.size());
        Write(name.data(), name.size());
        // The class takes its index before its first object does. Storing objects of classes A, A
        // and B gives A 1, its objects 2 and 3, B 4 and its object 5; the second A is written as
        // tag 0x8001.
        m_storedClasses.emplace(cls, m_nMapCount++);
    } else if (it->second < kBigObjectTag) {
        *this << static_cast<uint16_t>(kClassTag | it->second);
    } else {
        *this << kBigObjectTag << (kBigClassTag | it->second);
    }
    // Counted before Serialize, because objects written inside this one take the indices after it.
    m_nMapCount++;  // the object itself takes the next index
    const_cast<CObject*>(obj)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClassTag(bool& isNull) {
    isNull = false;
    const uint16_t tag = ReadLE<uint16_t>();
    if (tag == kNullTag) {
        isNull = true;
        return nullptr;
    }
    if (tag == kNewClassTag) {
        const uint16_t schema = ReadLE<uint16_t>();
        const uint16_t len = ReadLE<uint16_t>();
        std::string name(len, '\0');
        Read(name.data(), len);
        const CRuntimeClass* cls = ClassRegistry::Find(name);
        if (!cls)
            throw CArchiveException(CArchiveException::badClass, "unknown class in archive: " + name);
        if (cls->m_wSchema != schema)
            throw CArchiveException(CArchiveException::badSchema, "unexpected schema of class " + name);
        m_loadedClasses.emplace(m_nMapCount++, cls);
        return cls;
    }
    uint32_t index;
    if (tag == kBigObjectTag) {
        const uint32_t big = ReadLE<uint32_t>();
        // Without the top bit the number means an object read earlier, and the archive keeps no
        // list of those.
        if (!(big & kBigClassTag))
            throw CArchiveException(CArchiveException::unsupported, "shared object reference in archive");
        index = big & ~kBigClassTag;
    } else if (tag & kClassTag) {
        index = tag & ~kClassTag;
    } else {
        throw CArchiveException(CArchiveException::unsupported, "shared object reference in archive");
    }
    // Also catches an index that belongs to an object, or 0, which tag 0x8000 gives.
    auto it = m_loadedClasses.find(index);
    if (it == m_loadedClasses.end())
        throw CArchiveException(CArchiveException::badIndex, "bad class index in archive");
    return it->second;
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* expected) {
    bool isNull;
    const CRuntimeClass* cls = ReadClassTag(isNull);
    if (isNull) return nullptr;
    // The very same class is asked for, which the static_cast in ReadObjectAs relies on. The tag
    // has been read by now, so the object cannot be tried again as another class.
    if (expected && cls != expected)
        throw CArchiveException(CArchiveException::badClass,
                                std::string("archive holds ") + cls->m_lpszClassName + " where " +
                                    expected->m_lpszClassName + " was expected");
    m_nMapCount++;
    std::unique_ptr<CObject> obj = cls->m_pfnCreateObject();
    obj->Serialize(*this);
    return obj;
}
