#pragma once
// An ordered list that owns its records, walked the way the outline code
// walks it: a position taken at the head and advanced element by element.

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>

#include "platform/core/Archive.h"

template <class T>
class OwnedList {
public:
    using Container = std::list<std::unique_ptr<T>>;

    // A place in the list; false once it has run past the tail.
    class Position {
    public:
        Position() = default;
        explicit operator bool() const { return m_it != m_end; }

    private:
        friend class OwnedList;
        Position(typename Container::const_iterator it, typename Container::const_iterator end)
            : m_it(it), m_end(end) {}
        typename Container::const_iterator m_it{};
        typename Container::const_iterator m_end{};
    };

    void AddTail(std::unique_ptr<T> item) { m_items.push_back(std::move(item)); }
    void AddHead(std::unique_ptr<T> item) { m_items.push_front(std::move(item)); }

    // Removes and deletes `item`; an item not in the list (or null) is ignored.
    void Remove(const T* item) {
        auto it = std::find_if(m_items.begin(), m_items.end(),
                               [item](const std::unique_ptr<T>& p) { return p.get() == item; });
        if (it != m_items.end()) m_items.erase(it);
    }

    // Removes and deletes, in one pass, every item for which `remove(item)` holds.
    template <class Remove>
    void RemoveIf(Remove remove) {
        m_items.remove_if([&remove](const std::unique_ptr<T>& p) { return remove(*p); });
    }

    // Removes and deletes the last item, if any.
    void RemoveTail() {
        if (!m_items.empty()) m_items.pop_back();
    }

    // Moves the item at index `from` so that it ends at index `to`; the other
    // items keep their order. Both indices must lie within the list.
    void Move(int from, int to) {
        const auto item = std::next(m_items.begin(), from);
        const auto target = std::next(m_items.begin(), to);
        m_items.splice(to > from ? std::next(target) : target, m_items, item);
    }

    // Orders the items by `less` (a strict weak order on the items); items
    // that compare equal keep their order.
    template <class Less>
    void StableSort(Less less) {
        m_items.sort([&less](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
    }

    // Deletes every item, head first.
    void RemoveAll() {
        while (!m_items.empty()) m_items.pop_front();
    }

    Position GetHeadPosition() const { return Position(m_items.cbegin(), m_items.cend()); }
    // Returns the item at `pos` and moves `pos` to the next one.
    T* GetNext(Position& pos) const { return (pos.m_it++)->get(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    typename Container::const_iterator begin() const { return m_items.cbegin(); }
    typename Container::const_iterator end() const { return m_items.cend(); }

    // Archive form: the item count (int32) followed by each item as a tagged object.
    void Write(CArchive& ar) const {
        ar << static_cast<int32_t>(m_items.size());
        for (const auto& item : m_items) ar.WriteObject(item.get());
    }

    // Reads the archive form and appends the items at the tail. A negative
    // count or a null object means a damaged file and fails the read.
    void Read(CArchive& ar) {
        Read(ar, [](const T&) {});
    }
    // As Read; `check` sees each item as it is read and throws to fail the read.
    template <class Check>
    void Read(CArchive& ar, Check&& check) {
        int32_t count = 0;
        ar >> count;
        if (count < 0) throw CArchiveException(CArchiveException::badIndex, "negative object count");
        for (int32_t i = 0; i < count; ++i) {
            std::unique_ptr<T> item = ar.ReadObjectAs<T>();
            if (!item) throw CArchiveException(CArchiveException::badClass, "null object in a list");
            check(*item);
            AddTail(std::move(item));
        }
    }

private:
    Container m_items;
};
