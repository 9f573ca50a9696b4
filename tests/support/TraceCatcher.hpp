#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/EventSystem.hpp"
#include "core/Listener.hpp"

namespace Vesk::Test
{

struct CaughtTrace
{
    std::string text;
    int level;
};

// Listens to trace messages (type 0) so tests can assert them; nothing else in the engine hears traces.
// The constructor runs one bus update so that the registration is active at once. Traces sent from
// other threads are caught too.
class TraceCatcher
{
public:
    explicit TraceCatcher(EventSystem& bus);
    ~TraceCatcher() { listeners_.Clear(); }

    std::vector<CaughtTrace> Traces() const;
    // Whether a trace with exactly this text (and this level, unless level is 0) was caught.
    bool Contains(const std::string& text, int level = 0) const;
    // How many traces with exactly this text were caught.
    int Count(const std::string& text) const;
    void Clear();

private:
    static void OnTrace(MessageData* message, void* owner);

    mutable std::mutex lock_;
    std::vector<CaughtTrace> traces_;
    ListenerList listeners_{this};
};

} // namespace Vesk::Test
