/*
 * Hands the host's launch message to the main scene through MessageData, and reports a finished
 * session when the scene starts with an end record stored.
 */
#include "launch/ReceiveMessage.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Input.h"
#include "launch/LaunchMessage.h"
#include "launch/MessageData.h"
#include "launch/SessionEnd.h"

namespace qel {

void ReceiveMessage::Start()
{
    engine::Log::Info("等待传递数据");
    if (MessageData::sendData)
        SessionEnd::Report(*MessageData::sendData);
}

void ReceiveMessage::Update()
{
    if (!sampleMessage.empty() && engine::Input::GetKeyDown(engine::KeyCode::A))
        onReceiveMessage(sampleMessage);
}

void ReceiveMessage::onReceiveMessage(std::string msg)
{
    engine::Log::Error("msg = {}", LaunchMessage::Masked(msg));
    // Stored before the scene is requested so that "Start" can find it, and after the log line,
    // which still needs msg.
    MessageData::receiveData = std::move(msg);
    engine::Runtime::Current().Scenes().LoadScene("Start");
}

} // namespace qel
