/*
 * Collects trace messages from the bus into a list and answers questions about it by exact text.
 * OnTrace appends on whichever thread the message arrives, so the callback and the methods that
 * read or empty the list share one mutex.
 */
#include "support/TraceCatcher.hpp"

#include <algorithm>

namespace Vesk::Test
{

TraceCatcher::TraceCatcher(EventSystem& bus)
{
    listeners_.Listen(MessageType::Trace, &TraceCatcher::OnTrace);
    bus.Update(0.0f);
}

void TraceCatcher::OnTrace(MessageData* message, void* owner)
{
    auto* self = static_cast<TraceCatcher*>(owner);
    auto* trace = static_cast<TraceMessageData*>(message);
    std::lock_guard<std::mutex> guard(self->lock_);
    self->traces_.push_back({trace->text, trace->level});
}

std::vector<CaughtTrace> TraceCatcher::Traces() const
{
    std::lock_guard<std::mutex> guard(lock_);
    // The copy is made while the lock is held, so a test can walk it while further traces arrive.
    return traces_;
}

bool TraceCatcher::Contains(const std::string& text, int level) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return std::any_of(traces_.begin(), traces_.end(), [&](const CaughtTrace& t) {
        return t.text == text && (level == 0 || t.level == level);
    });
}

int TraceCatcher::Count(const std::string& text) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(
        std::count_if(traces_.begin(), traces_.end(), [&](const CaughtTrace& t) { return t.text == text; }));
}

void TraceCatcher::Clear()
{
    std::lock_guard<std::mutex> guard(lock_);
    traces_.clear();
}

} // namespace Vesk::Test
