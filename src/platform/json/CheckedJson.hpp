#pragma once

// Checked access to the members of JSON objects read from outside files: each accessor gives a member
// of the expected type, or the caller's default when the member is absent, and refuses a member of
// another type or a number that does not fit. The readers of skeleton files and sound banks share
// these and word their refusals their own way.

#include <cmath>
#include <string>

namespace Vesk::CheckedJson
{

// What a member was expected to be.
enum class Expected
{
    Number,
    Boolean,
    String,
    Array,
    Object
};

// Why a member was refused.
enum class Fault
{
    Missing,   // a required member is absent
    WrongType, // the member is not what was expected
    OutOfRange // a number that is not finite or does not fit the type read
};

// Accessors over a reader's rules, a type with these members:
//   using Json = ...;                    the nlohmann json type the reader parses into
//   static constexpr bool nullIsAbsent;  whether a null member means "use the default" (else it is a
//                                        member of the wrong type)
//   static constexpr double largestFloat; the largest magnitude a float member may have
//   [[noreturn]] static void Refuse(Fault, Expected, const char* key, const std::string& where);
// Refuse ends the read (it throws the reader's own failure); `where` is the caller's description of
// the object that holds the member. Member and the *Of functions take any value, the others an object
// (anything else has no members).
template <class Rules>
struct Accessors
{
    using Json = typename Rules::Json;

    // The member, or nullptr when it is absent (or null, under nullIsAbsent).
    static const Json* Member(const Json& object, const char* key)
    {
        if (!object.is_object())
            return nullptr;
        const auto found = object.find(key);
        if (found == object.end() || (Rules::nullIsAbsent && found->is_null()))
            return nullptr;
        return &*found;
    }

    // A value read as a float, named `key` in refusals.
    static float FloatOf(const Json& value, const char* key, const std::string& where)
    {
        if (!value.is_number())
            Rules::Refuse(Fault::WrongType, Expected::Number, key, where);
        const double number = value.template get<double>();
        if (!std::isfinite(number) || std::fabs(number) > Rules::largestFloat)
            Rules::Refuse(Fault::OutOfRange, Expected::Number, key, where);
        return static_cast<float>(number);
    }

    // A value read as an int (its fraction dropped), named `key` in refusals.
    static int IntOf(const Json& value, const char* key, const std::string& where)
    {
        if (!value.is_number())
            Rules::Refuse(Fault::WrongType, Expected::Number, key, where);
        const double number = value.template get<double>();
        if (!std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0)
            Rules::Refuse(Fault::OutOfRange, Expected::Number, key, where);
        return static_cast<int>(number);
    }

    static float Float(const Json& object, const char* key, float fallback, const std::string& where)
    {
        const Json* value = Member(object, key);
        return value ? FloatOf(*value, key, where) : fallback;
    }

    static float RequiredFloat(const Json& object, const char* key, const std::string& where)
    {
        const Json* value = Member(object, key);
        if (!value)
            Rules::Refuse(Fault::Missing, Expected::Number, key, where);
        return FloatOf(*value, key, where);
    }

    static int Int(const Json& object, const char* key, int fallback, const std::string& where)
    {
        const Json* value = Member(object, key);
        return value ? IntOf(*value, key, where) : fallback;
    }

    static bool Bool(const Json& object, const char* key, bool fallback, const std::string& where)
    {
        const Json* value = Member(object, key);
        if (!value)
            return fallback;
        if (!value->is_boolean())
            Rules::Refuse(Fault::WrongType, Expected::Boolean, key, where);
        return value->template get<bool>();
    }

    // The string member, or nullptr when it is absent.
    static const std::string* String(const Json& object, const char* key, const std::string& where)
    {
        const Json* value = Member(object, key);
        if (!value)
            return nullptr;
        if (!value->is_string())
            Rules::Refuse(Fault::WrongType, Expected::String, key, where);
        return &value->template get_ref<const std::string&>();
    }

    static const std::string& RequiredString(const Json& object, const char* key, const std::string& where)
    {
        const std::string* value = String(object, key, where);
        if (!value)
            Rules::Refuse(Fault::Missing, Expected::String, key, where);
        return *value;
    }

    // The array member, or nullptr when it is absent.
    static const Json* Array(const Json& object, const char* key, const std::string& where)
    {
        const Json* value = Member(object, key);
        if (value && !value->is_array())
            Rules::Refuse(Fault::WrongType, Expected::Array, key, where);
        return value;
    }

    // The object member, or nullptr when it is absent.
    static const Json* Object(const Json& object, const char* key, const std::string& where)
    {
        const Json* value = Member(object, key);
        if (value && !value->is_object())
            Rules::Refuse(Fault::WrongType, Expected::Object, key, where);
        return value;
    }
};

} // namespace Vesk::CheckedJson
