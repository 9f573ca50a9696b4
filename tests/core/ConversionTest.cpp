/*
 * Checks a property that is stored as a word but used as an enum value. LayerConversion joins
 * ToLayer, which turns text into a value, and FromLayer, which turns a value into text, and a
 * Property wraps the pair under the key "DrawLayer". The cases read JSON into such a property and
 * look at the value, the kept text and what is written back, including for an unknown word, a
 * missing key and a number.
 */
#include <gtest/gtest.h>

#include "core/Conversion.hpp"
#include "core/PropertyVariables.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

enum class Layer
{
    Background = 0,
    Midground = 1,
    Foreground = 2,
    HUD = 3
};

// The match is exact, so "hud" is as unknown as a misspelling. An unknown word is no error: it is
// traced and becomes Midground, which lets loading go on.
Layer ToLayer(std::string text)
{
    static const std::map<std::string, Layer> table{
        {"Background", Layer::Background}, {"Midground", Layer::Midground},
        {"Foreground", Layer::Foreground}, {"HUD", Layer::HUD}};
    auto it = table.find(text);
    if (it == table.end())
    {
        Trace("unknown layer " + text, 1);
        return Layer::Midground;
    }
    return it->second;
}

std::string FromLayer(Layer layer)
{
    switch (layer)
    {
    case Layer::Background:
        return "Background";
    case Layer::Midground:
        return "Midground";
    case Layer::Foreground:
        return "Foreground";
    case Layer::HUD:
        return "HUD";
    }
    // Reached only by a value outside the enumerators, for instance one cast from 7; it gives the
    // same fallback as ToLayer.
    return "Midground";
}

using LayerConversion = Conversion<std::string, Layer, ToLayer, FromLayer>;

// Properties are given a pointer to their name, so the string is static and outlives them all.
const std::string* LayerName()
{
    static const std::string name = "DrawLayer";
    return &name;
}

class ConversionTest : public Test::BusFixture
{
};

TEST_F(ConversionTest, ReadsAndWritesTheWord)
{
    Property<LayerConversion> layer(LayerName(), LayerConversion(Layer::Midground));
    EXPECT_TRUE(layer.Deserialize(json{{"DrawLayer", "HUD"}}));
    EXPECT_EQ(layer.value.value, Layer::HUD);
    EXPECT_EQ(layer.value.text, "HUD");
    EXPECT_EQ(layer.Serialize().value, (json{{"DrawLayer", "HUD"}}));
    // A missing key counts as success and leaves the earlier value, HUD, in place.
    EXPECT_TRUE(layer.Deserialize(json::object()));
    EXPECT_EQ(layer.value.value, Layer::HUD);
}

TEST_F(ConversionTest, UnknownWordKeepsItsTextAndTheFallbackValue)
{
    Property<LayerConversion> layer(LayerName(), LayerConversion(Layer::HUD));
    EXPECT_TRUE(layer.Deserialize(json{{"DrawLayer", "Midgorund"}}));
    // The fallback replaces the HUD the property started with; the old value is not kept.
    EXPECT_EQ(layer.value.value, Layer::Midground);
    EXPECT_EQ(traces->Count("unknown layer Midgorund"), 1);
    EXPECT_EQ(layer.Serialize().value, (json{{"DrawLayer", "Midgorund"}})); // written back as read

    // Equal values compare equal whatever their texts, so the difference writer skips it.
    const Property<LayerConversion> proper(LayerName(), LayerConversion(Layer::Midground));
    EXPECT_TRUE(layer.Equals(proper));
    // Both sets use key 0, which pairs the two properties for the comparison.
    PropertyVariables a{{0, &layer}}, b{{0, &proper}};
    EXPECT_TRUE(a.SerializeDiff(b).is_null());
}

TEST_F(ConversionTest, NumberThrows)
{
    Property<LayerConversion> layer(LayerName(), LayerConversion(Layer::HUD));
    try
    {
        layer.Deserialize(json{{"DrawLayer", 3}});
        // Ends the test as failed if the line above did not throw.
        FAIL();
    }
    catch (const json::type_error& error)
    {
        EXPECT_STREQ(error.what(), "[json.exception.type_error.302] type must be string, but is number");
    }
    // The exception comes before anything is stored, so the property still has its initial value.
    EXPECT_EQ(layer.value.value, Layer::HUD);
}

TEST_F(ConversionTest, AssignmentRecomputesTheValueFromTheText)
{
    LayerConversion a(Layer::Background);
    LayerConversion b(std::string("Foreground"));
    a = b;
    EXPECT_EQ(a.value, Layer::Foreground);
    EXPECT_EQ(a.GetString(), "Foreground");
    Property<LayerConversion> p(LayerName(), a), q(LayerName(), LayerConversion(Layer::HUD));
    // The same copy made through the property: p held Foreground from a and takes over HUD.
    p.Assign(q);
    EXPECT_EQ(p.value.value, Layer::HUD);
}

} // namespace
} // namespace Vesk
