#pragma once

#include <functional>
#include <mutex>

namespace Vesk
{

// One process-wide record of T shared between threads (the main thread and the level-loading task):
// read as a copy with Get, written under its lock with Change. Created on first use, never destroyed.
template <class T> struct SharedRecord
{
    static T Get()
    {
        Storage& storage = TheStorage();
        std::lock_guard<std::mutex> guard(storage.lock);
        return storage.value;
    }

    static void Change(const std::function<void(T&)>& change)
    {
        Storage& storage = TheStorage();
        std::lock_guard<std::mutex> guard(storage.lock);
        change(storage.value);
    }

private:
    struct Storage
    {
        std::mutex lock;
        T value;
    };
    static Storage& TheStorage()
    {
        static Storage* storage = new Storage;
        return *storage;
    }
};

} // namespace Vesk
