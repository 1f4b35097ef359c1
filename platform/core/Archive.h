#pragma once
// Object archive: the byte format of every data file of the application.
//
// Numbers are little-endian (32-bit integers, IEEE single floats), strings
// carry a length prefix (one byte below 255; 0xFF + 16-bit below 0xFFFE;
// 0xFF 0xFFFF + 32-bit otherwise) and objects a 16-bit tag:
//   0xFFFF, schema (u16), name length (u16), name   first object of a class
//   0x8000 | class index                           later object of that class
//   0x7FFF, 0x80000000 | class index (u32)        the same, for indices >= 0x7FFF
//   0                                             null object
// Classes and objects share one index sequence that starts at 1.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class CArchive;
class CObject;

class CArchiveException : public std::runtime_error {
public:
    // badVersion: a record's version tag matched no format that this build reads.
    // badValue: a field holds a value that the record cannot take.
    enum Cause { endOfFile, badClass, badSchema, badIndex, badString, badVersion, badValue, unsupported };
    CArchiveException(Cause cause, const std::string& what)
        : std::runtime_error(what), m_cause(cause) {}
    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

struct CRuntimeClass {
    const char* m_lpszClassName;
    uint16_t m_wSchema;
    std::unique_ptr<CObject> (*m_pfnCreateObject)();
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual void Serialize(CArchive& ar) = 0;
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass() == cls; }
};

// Declares the class information of a record that the archive can create.
#define VELMORA_DECLARE_SERIAL(ClassName)                                   \
public:                                                                     \
    static const CRuntimeClass classInfo;                                   \
    const CRuntimeClass* GetRuntimeClass() const override { return &classInfo; } \
    static std::unique_ptr<CObject> CreateObject();

#define VELMORA_IMPLEMENT_SERIAL(ClassName, schema)                         \
    std::unique_ptr<CObject> ClassName::CreateObject() { return std::make_unique<ClassName>(); } \
    const CRuntimeClass ClassName::classInfo = {#ClassName, schema, &ClassName::CreateObject};

// Process-wide table of the classes that a loading archive may create by name.
class ClassRegistry {
public:
    static void Register(const CRuntimeClass* cls);
    static const CRuntimeClass* Find(const std::string& name);
};

class CArchive {
public:
    enum Mode { store, load };

    // A storing archive appends to an empty buffer; a loading archive reads
    // the given bytes from the start.
    CArchive();
    explicit CArchive(std::vector<uint8_t> bytes);

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    const std::vector<uint8_t>& GetBuffer() const { return m_buffer; }
    std::vector<uint8_t> TakeBuffer() { return std::move(m_buffer); }
    size_t GetPosition() const { return m_pos; }
    size_t GetRemaining() const { return m_buffer.size() - m_pos; }

    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);  // throws endOfFile when short

    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const std::string& s);

    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(std::string& s);

    // Writes an object with its class tag; null writes the null tag. Every
    // call writes a whole object: objects are never shared between records.
    void WriteObject(const CObject* obj);

    // Reads one object. With `expected`, an object of another class fails
    // with badClass before anything of it is read. A null tag gives null.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass* expected);

    template <class T>
    std::unique_ptr<T> ReadObjectAs() {
        std::unique_ptr<CObject> obj = ReadObject(&T::classInfo);
        return std::unique_ptr<T>(static_cast<T*>(obj.release()));
    }

    // State that all records of this archive share, so that a bound can hold
    // for a whole file and not only for each record: one object of each type,
    // default-constructed at first use, living as long as the archive.
    template <class T>
    T& Shared() {
        std::shared_ptr<void>& slot = m_shared[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    template <class T> void WriteLE(T v);
    template <class T> T ReadLE();
    const CRuntimeClass* ReadClassTag(bool& isNull);

    Mode m_mode;
    std::vector<uint8_t> m_buffer;
    size_t m_pos = 0;
    uint32_t m_nMapCount = 1;  // next index of the shared class/object sequence
    std::unordered_map<const CRuntimeClass*, uint32_t> m_storedClasses;
    std::unordered_map<uint32_t, const CRuntimeClass*> m_loadedClasses;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_shared;
};
