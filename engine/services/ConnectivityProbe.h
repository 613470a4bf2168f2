#pragma once
// Asks whether the outside can be reached: one plain GET of a configured address with a time-out,
// made off the main thread. The answer runs on the main thread at the first frame after the
// request has ended. No address (the default) means no request at all: the answer is "no
// connection" at the next frame and no socket is opened.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Scene;

class ConnectivityProbe {
public:
    static constexpr double DefaultTimeoutSeconds = 3.0;
    using Callback = std::function<void(bool hasInternet)>;

    static void Send(Scene& scene, const std::string& url, double timeoutSeconds, Callback onDone);

    // Absolute http:// or https:// addresses with a host, printable ASCII, at most 2048 characters.
    static bool IsAllowedUrl(std::string_view url);
    // The request itself, blocking: true unless it ends in a connection or protocol error
    // (a status of 400 or more).
    static bool Get(const std::string& url, double timeoutSeconds);

    static int RequestsInFlight();
    // Blocks until every request in flight has ended and posted its answer.
    static void WaitForRequests();
};

}  // namespace engine
