#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "outlines/BoxTree.h"
#include "platform/core/CrtRandom.h"

namespace {

using Box = BoxTree::Box;

float Coordinate(float spread) { return spread * static_cast<float>(crt::rand() % 2001 - 1000) / 1000; }

// Boxes of every shape: wide and thin, of no size, alike, nested and far apart.
BoxTree::Entries RandomEntries(size_t count, float spread) {
    BoxTree::Entries entries;
    for (uint32_t i = 0; i < count; ++i) {
        const float x = Coordinate(spread), y = Coordinate(spread);
        const float w = crt::rand() % 5 == 0 ? 0 : Coordinate(spread / 20) + spread / 20;
        const float h = crt::rand() % 7 == 0 ? 0 : Coordinate(spread / 50) + spread / 50;
        entries.push_back({{x, y, x + w, y + h}, i * 3 + 1, 0});
        if (crt::rand() % 10 == 0) entries.push_back({{x, y, x + w, y + h}, i * 3 + 2, 0});
    }
    return entries;
}

}  // namespace

// A search finds exactly the boxes that meet the box sought, edges and
// corners included, each once, and compares no more boxes than the tree holds.
TEST(BoxTree, FindsEveryBoxThatMeetsTheOneSoughtAndNoOther) {
    crt::srand(5);
    for (const size_t count : {0u, 1u, 2u, 7u, 8u, 9u, 64u, 65u, 1000u, 20000u}) {
        SCOPED_TRACE(count);
        const BoxTree::Entries entries = RandomEntries(count, 100);
        const BoxTree tree(entries);
        EXPECT_EQ(tree.Size(), entries.size());
        for (int query = 0; query < 200; ++query) {
            Box sought{Coordinate(110), Coordinate(110), 0, 0};
            sought.maxX = sought.minX + (query % 3 == 0 ? 0 : Coordinate(30) + 30);
            sought.maxY = sought.minY + (query % 4 == 0 ? 0 : Coordinate(30) + 30);
            if (query % 5 == 0 && !entries.empty()) sought = entries[static_cast<size_t>(query) % entries.size()].box;
            std::vector<uint32_t> expected, found;
            for (const BoxTree::Entry& e : entries)
                if (e.box.Meets(sought)) expected.push_back(e.first);
            const uint64_t compared = tree.Search(sought, [&](uint32_t number) { found.push_back(number); });
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "query " << query;
            EXPECT_LE(compared, 2 * entries.size() + 1);
        }
    }
}

// Numbered by their places, the entries keep their boxes: each number found
// names the place whose box meets the box sought.
TEST(BoxTree, NumbersByPlaceNameTheBoxesWhereTheyLie) {
    crt::srand(9);
    const BoxTree::Entries entries = RandomEntries(3000, 50);
    BoxTree tree(entries);
    const auto was = tree.NumberByPlace();
    ASSERT_EQ(was.size(), entries.size());
    for (uint32_t place = 0; place < was.size(); ++place) {
        const auto at = std::find_if(entries.begin(), entries.end(), [&](const BoxTree::Entry& e) { return e.first == was[place]; });
        ASSERT_NE(at, entries.end());
        const Box& box = tree.EntryBox(place);
        EXPECT_TRUE(box.minX == at->box.minX && box.minY == at->box.minY && box.maxX == at->box.maxX &&
                    box.maxY == at->box.maxY);
    }
    const Box sought{-10, -10, 10, 10};
    tree.Search(sought, [&](uint32_t place) { EXPECT_TRUE(tree.EntryBox(place).Meets(sought)); });
}

// Where boxes meet only at signed zeros, and for boxes sought that reach
// to infinity or are no number, a search finds what Meets keeps.
TEST(BoxTree, FindsWhatMeetsKeepsAtSignedZerosInfinitiesAndBoxesOfNoNumber) {
    crt::srand(13);
    const float drawn[] = {-2.0f, -1.0f, -0.0f, 0.0f, 1.0f, 2.0f};
    const float sought[] = {-INFINITY, -1.0f, -0.0f, 0.0f, 1.0f, INFINITY, NAN};
    BoxTree::Entries entries;
    for (uint32_t i = 0; i < 400; ++i) {
        const float x = drawn[crt::rand() % 6], y = drawn[crt::rand() % 6];
        entries.push_back({{x, y, std::max(x, drawn[crt::rand() % 6]), std::max(y, drawn[crt::rand() % 6])}, i, 0});
    }
    const BoxTree tree(entries);
    for (int query = 0; query < 500; ++query) {
        const Box box{sought[crt::rand() % 7], sought[crt::rand() % 7], sought[crt::rand() % 7], sought[crt::rand() % 7]};
        std::vector<uint32_t> expected, found;
        for (const BoxTree::Entry& e : entries)
            if (e.box.Meets(box)) expected.push_back(e.first);
        tree.Search(box, [&](uint32_t number) { found.push_back(number); });
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << "query " << query;
    }
}
