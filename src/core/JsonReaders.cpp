/*
 * Converts JSON values to plain C++ types with fixed rules for range and type. The Read functions
 * all go through ReadMember, which finds the member and hands it to the matching JsonTo function.
 * Those switch on the stored JSON type, because floats, signed and unsigned integers and booleans
 * each need their own treatment, and whatever is left ends in a thrown type error.
 */
#include "core/JsonReaders.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vesk
{
namespace
{

// Truncates toward zero and clamps to [low, high]; NaN reads as 0.
template <class T> T SaturateFloat(double value, double low, double high)
{
    // NaN fails both comparisons below and would reach the final cast, where converting it to an
    // integer is undefined.
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    // The bounds are tested before casting, since an out-of-range cast is undefined. For int, 3e9
    // gives 2147483647 and -2.9 gives -2.
    if (value <= low)
        return static_cast<T>(low);
    if (value >= high)
        return static_cast<T>(high);
    return static_cast<T>(value);
}

// Throws the library's own type error for a value that is not a number or boolean.
[[noreturn]] void ThrowNotANumber(const nlohmann::json& value)
{
    (void)value.get<double>();
    // Keeps the [[noreturn]] promise should get<double> ever return; the callers have no return
    // after this call.
    throw nlohmann::json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(),
                                             &value);
}

template <class Convert, class T>
bool ReadMember(const nlohmann::json& object, const std::string& key, T& out, Convert convert)
{
    const nlohmann::json* member = FindMember(object, key);
    if (!member)
        return false;
    // The conversion finishes before the assignment starts, so a throwing convert leaves out as it
    // was.
    out = convert(*member);
    return true;
}

} // namespace

bool GetSubsection(const nlohmann::json& object, const std::string& key, nlohmann::json& out)
{
    const nlohmann::json* found = FindSubsection(object, key);
    // Copies the whole subtree; callers that only need to look at it can use FindSubsection
    // instead.
    if (found)
        out = *found;
    return found != nullptr;
}


float JsonToFloat(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::number_float:
    {
        const double d = value.get<double>();
        if (std::isnan(d))
            return std::numeric_limits<float>::quiet_NaN();
        // Clamped while still a double, because casting a value beyond float's range is undefined:
        // 1e300 becomes FLT_MAX, and so does infinity.
        return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    }
    case nlohmann::json::value_t::number_integer:
        return static_cast<float>(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return static_cast<float>(value.get<std::uint64_t>());
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1.0f : 0.0f;
    default:
        ThrowNotANumber(value);
    }
}

// Stricter than the number readers: only a JSON boolean is accepted, so 1 throws instead of
// reading as true.
bool JsonToBool(const nlohmann::json& value) { return value.get<bool>(); }

int JsonToInt(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::number_float:
        return SaturateFloat<int>(value.get<double>(), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max());
    case nlohmann::json::value_t::number_integer:
        // Going through uint32 drops the high bits: 4294967297 reads as 1.
        return static_cast<int>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return static_cast<int>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    default:
        ThrowNotANumber(value);
    }
}

unsigned JsonToUnsigned(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::number_float:
        // Negative floats stop at 0, while negative integers wrap in the next case: -1.0 gives 0,
        // but -1 gives 4294967295.
        return SaturateFloat<unsigned>(value.get<double>(), 0.0, std::numeric_limits<unsigned>::max());
    case nlohmann::json::value_t::number_integer:
        return static_cast<std::uint32_t>(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return static_cast<std::uint32_t>(value.get<std::uint64_t>());
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? 1u : 0u;
    default:
        ThrowNotANumber(value);
    }
}

std::vector<int> JsonToIntVector(const nlohmann::json& value)
{
    if (!value.is_array())
        return value.get<std::vector<int>>(); // throws the library's "type must be array" error
    std::vector<int> list;
    list.reserve(value.size());
    // Each element follows JsonToInt's rules, so [2.7, true] gives 2 and 1; one element of another
    // type throws and the whole list is dropped.
    for (const auto& element : value)
        list.push_back(JsonToInt(element));
    return list;
}

bool ReadFloat(const nlohmann::json& object, const std::string& key, float& out)
{
    return ReadMember(object, key, out, JsonToFloat);
}

bool ReadBool(const nlohmann::json& object, const std::string& key, bool& out)
{
    return ReadMember(object, key, out, JsonToBool);
}

bool ReadInt(const nlohmann::json& object, const std::string& key, int& out)
{
    return ReadMember(object, key, out, JsonToInt);
}

bool ReadUnsigned(const nlohmann::json& object, const std::string& key, unsigned& out)
{
    return ReadMember(object, key, out, JsonToUnsigned);
}

bool ReadIntVector(const nlohmann::json& object, const std::string& key, std::vector<int>& out)
{
    return ReadMember(object, key, out, JsonToIntVector);
}

} // namespace Vesk
