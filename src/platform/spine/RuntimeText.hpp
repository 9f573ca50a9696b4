#pragma once

// Texts owned by runtime objects: copied on the heap when an object is built and released by its
// disposal. Private to the skeletal runtime.

#include <cstring>
#include <string_view>

namespace Vesk::SpineText
{

// A heap copy of the text, or nullptr for nullptr. Release with Free.
inline char* Copy(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

inline char* Copy(std::string_view text)
{
    char* copy = new char[text.size() + 1];
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

inline void Free(const char* text)
{
    delete[] text;
}

} // namespace Vesk::SpineText
