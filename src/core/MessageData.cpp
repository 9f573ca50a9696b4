/*
 * A message leaves its sender by one of two paths: Post stores the pointer in a locked queue,
 * while Send delivers and deletes it before returning. The free functions allocate a message and
 * hand it over at once, keeping no pointer.
 */
#include "core/MessageData.hpp"

#include <iostream>

#include "core/BusQueues.hpp"
#include "core/EventSystem.hpp"

namespace Vesk
{

void MessageData::Post()
{
    BusQueues& queues = BusQueues::Get();
    std::lock_guard<std::mutex> guard(queues.lock);
    queues.posted.emplace_back(type, this);
}

void MessageData::Send()
{
    if (EventSystem* bus = EventSystem::Instance())
        bus->SendNow(type, this);
    else
        std::cerr << "EventSystem pointer was not initialized!" << std::endl;
    // Runs with or without a bus, so the message must come from new and the caller must not touch
    // it after Send.
    delete this;
}

void Trace(std::string text, int level) { (new TraceMessageData(std::move(text), level))->Send(); }

void PostTrace(std::string text, int level) { (new TraceMessageData(std::move(text), level))->Post(); }

void SendAudio(int command, const std::string& eventPath, float value, int spare, const std::string& parameterName,
               void* result, glm::vec3 position, const std::string& instanceName)
{
    auto* message = new AudioMessageData;
    message->command = command;
    message->eventPath = eventPath;
    message->value = value;
    message->spare = spare;
    message->parameterName = parameterName;
    message->channel = -1;
    // Send finishes before this function returns, so the pointer may refer to a caller's local
    // variable.
    message->result = result;
    message->position = position;
    message->instanceName = instanceName;
    message->Send();
}

void RequestScene(const Hash_String& scene) { (new SceneMessageData(scene))->Post(); }

} // namespace Vesk
