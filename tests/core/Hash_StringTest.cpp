/*
 * Pins the 32-bit text hash with fixed values and checks how names compare, order, copy, warn and
 * are read from JSON. Comparison goes by hash alone, so two texts of one hash count as equal, and
 * a warning on the bus is the only sign of it. Tests that look at traces therefore use the bus
 * fixture, while the others run without one.
 */
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Hash_String.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

TEST(Hash_String, WorkedValues)
{
    struct Case
    {
        std::string text;
        std::uint32_t hash;
    };
    // For "a": 0x84222325 xor 0x61 is 0x84222344, and multiplied by 0x84222325 with only the low
    // 32 bits kept this gives 0x82C964D4. Longer texts repeat the step for each char.
    const Case cases[] = {
        {"", 0x84222325u},
        {"a", 0x82C964D4u},
        {"abc", 0x171C5D81u},
        // Bytes above 127 are taken as signed chars: 0xC3 contributes 0xFFFFFFC3.
        {"\xC3\xA9", 0x82E4DAD3u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Hash_String::ComputeHash(c.text), c.hash) << c.text;
        EXPECT_EQ(Hash_String(c.text).Hash(), c.hash) << c.text;
    }
}

TEST(Hash_String, SignExtensionDiffersFromUnsignedBytes)
{
    std::uint32_t unsignedHash = 0x84222325u;
    // The same formula with the bytes widened as unsigned, so 0xC3 leaves the upper 24 bits alone.
    // Texts with bytes up to 127 hash alike both ways.
    for (unsigned char byte : {0xC3, 0xA9})
        unsignedHash = (unsignedHash ^ byte) * 0x84222325u;
    EXPECT_NE(Hash_String("\xC3\xA9").Hash(), unsignedHash);
}

TEST(Hash_String, DefaultIsNotTheEmptyText)
{
    Hash_String none;
    EXPECT_EQ(none.Hash(), 0u);
    EXPECT_TRUE(none.str().empty());
    EXPECT_FALSE(none == Hash_String(""));
}

TEST(Hash_String, ComparesAndOrdersByHash)
{
    Hash_String level("Level");
    EXPECT_TRUE(level == "Level");
    EXPECT_FALSE(level != std::string("Level"));
    EXPECT_TRUE(level != std::string("level"));
    EXPECT_EQ(level.str(), "Level");

    std::map<Hash_String, int> byHash;
    // The map sorts by hash, so walking it gives rising hashes and not alphabetical order.
    for (const char* name : {"Transform", "Sprite", "Behavior", "a", "abc"})
        byHash[name] = 0;
    std::uint32_t previous = 0;
    for (const auto& [name, value] : byHash)
    {
        EXPECT_GE(name.Hash(), previous);
        previous = name.Hash();
    }
}

TEST(Hash_String, CopiesKeepTextAndHash)
{
    Hash_String original("Game_LevelOne");
    Hash_String copy = original;
    Hash_String assigned;
    assigned = original;
    EXPECT_EQ(copy.str(), "Game_LevelOne");
    EXPECT_EQ(assigned.Hash(), original.Hash());
    EXPECT_EQ(&copy.str(), &original.str()); // no new text is made for a copy
}

class Hash_StringTraces : public Test::BusFixture
{
};

// Two texts of one hash, found by a search over short names (the hash is 32 bits, so a birthday search
// over some 200 000 names finds a pair quickly).
std::pair<std::string, std::string> FindCollision()
{
    std::unordered_map<std::uint32_t, std::string> seen;
    // Repeats the formula so that no Hash_String is made during the search. If the class used
    // another one, the pair found here would not compare equal in the test below.
    auto hash = [](const std::string& text) {
        std::uint32_t h = 0x84222325u;
        for (char c : text)
            h = (h ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)))) *
                0x84222325u;
        return h;
    };
    for (int i = 0;; ++i)
    {
        std::string text = "collide_" + std::to_string(i);
        // On a clash emplace() keeps the earlier entry, so the pair comes back with the text met
        // first in front.
        auto [it, inserted] = seen.emplace(hash(text), text);
        if (!inserted)
            return {it->second, text};
    }
}

TEST_F(Hash_StringTraces, CollisionWarnsWithTheNewTextFirst)
{
    const auto [first, second] = FindCollision();
    Hash_String a(first);
    Hash_String b(second);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(b.str(), second); // each name keeps its own text
    const std::string warning = "Collision detected between: " + second + " and: " + first;
    EXPECT_TRUE(traces->Contains(warning, 2));
    Hash_String again(second);
    EXPECT_EQ(traces->Count(warning), 2); // reported every time the second text is hashed
    // The first text stays the one on record for this hash, so making it again adds no warning.
    Hash_String firstAgain(first);
    EXPECT_EQ(traces->Count(warning), 2);
}

TEST_F(Hash_StringTraces, SameTextTwiceReportsNothing)
{
    Hash_String("Level");
    Hash_String("Level");
    EXPECT_TRUE(traces->Traces().empty());
}

TEST(ReadHashString, MissingKeyLeavesValue)
{
    Hash_String out("before");
    // The result tells whether the key was there. On a miss the output keeps its old value, so a
    // caller can set a default beforehand.
    EXPECT_FALSE(ReadHashString(nlohmann::json{{"Other", "x"}}, "Name", out));
    EXPECT_EQ(out.str(), "before");
    EXPECT_TRUE(ReadHashString(nlohmann::json{{"Name", "Olvi"}}, "Name", out));
    EXPECT_TRUE(out == "Olvi");
}

TEST(ReadHashString, NonStringThrowsTypeError)
{
    Hash_String out;
    // Caught by hand because the id and the text of the error are checked too, not only its type.
    try
    {
        ReadHashString(nlohmann::json{{"Name", 3}}, "Name", out);
        FAIL() << "expected a type error";
    }
    catch (const nlohmann::json::type_error& error)
    {
        EXPECT_EQ(error.id, 302);
        EXPECT_STREQ(error.what(), "[json.exception.type_error.302] type must be string, but is number");
    }
}

} // namespace
} // namespace Vesk
