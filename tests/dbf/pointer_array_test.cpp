#include "dbf/pointer_array.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int a, b, c;

int CompareInt(const void* slot, const void* key) {
    return **static_cast<int* const*>(slot) == **static_cast<const int* const*>(key) ? 0 : 1;
}

int NeverMatches(const void*, const void*) {
    return 1;
}

}  // namespace

TEST(PointerArray, AddsGrowingOneSlotAtATime) {
    CPointerArray array;
    EXPECT_EQ(array.Add(&a), 0);
    EXPECT_EQ(array.Add(&b), 1);
    EXPECT_EQ(array.Add(&c), 2);
    EXPECT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(array.GetCapacity(), 3u);
    EXPECT_EQ(array.IndexOf(&b), 1);
    EXPECT_EQ(array.GetAt(3), nullptr);
    EXPECT_FALSE(array.RemoveAt(3));
}

TEST(PointerArray, FullArrayThatCannotGrowRefusesAndKeepsItsElements) {
    CPointerArray array;
    array.Add(&a);
    array.SetCanGrow(false);
    EXPECT_EQ(array.Add(&b), -1);
    EXPECT_FALSE(array.InsertAt(0, &b));
    EXPECT_EQ(array.GetCount(), 1u);
    EXPECT_EQ(array.GetAt(0), &a);
}

TEST(PointerArray, InsertAndRemoveKeepOrder) {
    CPointerArray array;
    array.Add(&a);
    array.Add(&c);
    EXPECT_TRUE(array.InsertAt(1, &b));
    EXPECT_FALSE(array.InsertAt(4, &b));
    EXPECT_EQ(array.GetAt(0), &a);
    EXPECT_EQ(array.GetAt(1), &b);
    EXPECT_EQ(array.GetAt(2), &c);

    EXPECT_TRUE(array.Remove(&a));
    EXPECT_EQ(array.GetAt(0), &b);
    EXPECT_EQ(array.GetAt(1), &c);
    int other;
    EXPECT_FALSE(array.Remove(&other));
    EXPECT_EQ(array.GetCount(), 2u);
}

TEST(PointerArray, ShrinkGivesSlotsBackByTheGrowStep) {
    CPointerArray array;
    array.Add(&a);
    array.Add(&b);
    array.Add(&c);
    array.RemoveAt(2);  // count 2, capacity 3
    array.SetShrink(true);
    EXPECT_TRUE(array.RemoveAt(0));
    EXPECT_EQ(array.GetCount(), 1u);
    EXPECT_EQ(array.GetCapacity(), 2u);
    EXPECT_EQ(array.GetAt(0), &b);
}

TEST(PointerArray, FindUsesTheOverrideOnlyWhenACompareFunctionIsSet) {
    CPointerArray array;
    array.Add(&a);
    const int key = a;
    int index = 42;
    EXPECT_EQ(array.Find(&key, &index, CompareInt), nullptr);
    EXPECT_EQ(index, 42);

    array.SetCompare(CompareInt);
    EXPECT_EQ(array.Find(&key, &index), &a);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(array.Find(&key, &index, NeverMatches), nullptr);
    EXPECT_EQ(index, -1);
}
