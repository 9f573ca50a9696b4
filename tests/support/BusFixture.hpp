#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "core/EventSystem.hpp"
#include "support/ProcessState.hpp"
#include "support/TraceCatcher.hpp"

namespace Vesk::Test
{

// A live bus for one test: the process-wide state is reset (ResetProcessState), the bus is initialised,
// and a trace catcher listens. The bus is shut down and destroyed afterwards.
class BusFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProcessState();
        bus = std::make_unique<EventSystem>();
        bus->Init();
        traces = std::make_unique<TraceCatcher>(*bus);
    }

    void TearDown() override
    {
        traces.reset();
        bus->Shutdown();
        bus.reset();
    }

    // One bus update.
    void Deliver() { bus->Update(0.0f); }

    std::unique_ptr<EventSystem> bus;
    std::unique_ptr<TraceCatcher> traces;
};

} // namespace Vesk::Test
