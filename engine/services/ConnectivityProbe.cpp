/*
 * Tests the connection by running one blocking curl request on a detached thread and posting the
 * verdict back through the scene's MainThreadQueue. Send turns away empty or disallowed addresses
 * without starting a thread, yet answers those through the queue too. A process-wide count under a
 * mutex tracks the workers, and WaitForRequests sleeps until it is zero.
 */
#include "engine/services/ConnectivityProbe.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {
struct InFlight {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
};

InFlight& Requests() {
    static InFlight* requests = new InFlight();  // outlives detached workers at exit
    return *requests;
}

// The probe only needs the status; a large page is not worth downloading.
constexpr size_t kMaxBodyBytes = 64 * 1024;

struct Body {
    size_t received = 0;
};

// curl takes a return value other than the size it passed as a write error, so returning 0 aborts
// the transfer. The total is raised first, which lets Get tell this deliberate stop from a real
// failure.
size_t Discard(char*, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    body->received += n;
    return body->received > kMaxBodyBytes ? 0 : n;
}
}  // namespace

bool ConnectivityProbe::IsAllowedUrl(std::string_view url) {
    if (url.size() > 2048) return false;
    std::string_view rest;
    if (url.substr(0, 7) == "http://") rest = url.substr(7);
    else if (url.substr(0, 8) == "https://") rest = url.substr(8);
    else return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
    return std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool ConnectivityProbe::Get(const std::string& url, double timeoutSeconds) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    // At least 1 ms, because curl reads 0 as no time limit; 2.5 seconds gives 2500, and 90 seconds
    // is cut to 60000.
    long timeoutMs = std::clamp(long(timeoutSeconds * 1000.0), 1L, 60000L);
    Body body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for time-outs, which does not suit a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A redirect counts as the answer itself, since its 3xx status passes the check at the end.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Straight to the address: the probe asks about this device's own connection.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // A body cut short by Discard still proves that a server answered.
    bool answered = code == CURLE_OK || (code == CURLE_WRITE_ERROR && body.received > kMaxBodyBytes);
    return answered && status > 0 && status < 400;
}

void ConnectivityProbe::Send(Scene& scene, const std::string& url, double timeoutSeconds, Callback onDone) {
    MainThreadQueue& queue = MainThreadQueue::Of(scene);
    if (url.empty()) {
        queue.Post([onDone = std::move(onDone)] {
            if (onDone) onDone(false);
        });
        return;
    }
    if (!IsAllowedUrl(url)) {
        Log::Warning("ConnectivityProbe.Send: the probe address is not a plain http or https address; no request is made.");
        queue.Post([onDone = std::move(onDone)] {
            if (onDone) onDone(false);
        });
        return;
    }
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    {
        std::lock_guard<std::mutex> lock(Requests().mutex);
        // Counted before the thread exists, so a WaitForRequests right after Send already sees
        // this request.
        ++Requests().count;
    }
    MainThreadQueue::Poster poster = queue.MakePoster();
    std::thread([url, timeoutSeconds, poster, onDone = std::move(onDone)]() mutable {
        bool hasInternet = Get(url, timeoutSeconds);
        poster.Post([onDone = std::move(onDone), hasInternet] {
            if (onDone) onDone(hasInternet);
        });
        // The count drops only after the answer is posted, so a waiter that wakes finds it already
        // handed over.
        InFlight& requests = Requests();
        std::lock_guard<std::mutex> lock(requests.mutex);
        if (--requests.count == 0) requests.idle.notify_all();
    }).detach();
}

int ConnectivityProbe::RequestsInFlight() {
    std::lock_guard<std::mutex> lock(Requests().mutex);
    return Requests().count;
}

void ConnectivityProbe::WaitForRequests() {
    InFlight& requests = Requests();
    std::unique_lock<std::mutex> lock(requests.mutex);
    requests.idle.wait(lock, [&] { return requests.count == 0; });
}

}  // namespace engine
