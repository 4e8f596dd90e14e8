#pragma once
// The message loop helpers of code that waits inside the host's loop.

namespace penta::Application {

// Handles one pending message, waiting for one when none is queued. A quit
// message marks the application as terminating and is posted again so that the
// host's own loop sees it too.
void handleMessage();

// Handles every queued message without waiting.
void processMessages();

bool terminated();

} // namespace penta::Application
