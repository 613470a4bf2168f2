/*
 * Checks the connectivity probe against a real socket server on the loopback interface, so no
 * outside network is needed. A probe runs on a worker, and its answer reaches the callback only
 * when a frame is run on the main thread. The tests therefore send, wait for the worker, run one
 * frame and then look at the answer.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/services/ConnectivityProbe.h"
#include "engine/services/MainThreadQueue.h"
#include "support/SceneFixture.h"

using engine::ConnectivityProbe;

namespace {
// A listening socket on 127.0.0.1 at a port of the system's choosing. When answering, a thread
// accepts each connection and replies with the given status; otherwise connections wait in the
// backlog and never get a reply.
class LocalServer {
public:
    LocalServer(bool answers, int status = 200) : _status(status) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        listen(_fd, 8);
        socklen_t len = sizeof(addr);
        // Port 0 let the system choose, so the actual port has to be read back for the URL.
        getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        if (answers) _thread = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        _stop = true;
        // Wakes a Serve thread blocked in accept, which then fails and ends the loop; without that
        // the join below could wait forever.
        shutdown(_fd, SHUT_RDWR);
        close(_fd);
        if (_thread.joinable()) _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/generate_204"; }
    int Requests() const { return _requests; }

private:
    void Serve() {
        while (!_stop) {
            int client = accept(_fd, nullptr, nullptr);
            if (client < 0) return;
            char buffer[2048];
            ssize_t n = recv(client, buffer, sizeof(buffer), 0);
            // rfind from position 0 is a prefix test, so only a GET for the expected path is
            // counted.
            if (n > 0 && std::string(buffer, size_t(n)).rfind("GET /generate_204 ", 0) == 0) ++_requests;
            std::string reply = "HTTP/1.1 " + std::to_string(_status) + " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            // MSG_NOSIGNAL turns a write to a client that has gone into an error instead of a
            // SIGPIPE that would kill the test program.
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }
    int _fd = -1;
    int _port = 0;
    int _status;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

class ConnectivityProbeTest : public SceneFixture {
protected:
    // Sends, waits for the worker, then the answer needs one frame to reach the main thread.
    std::optional<bool> Probe(const std::string& url, double timeout) {
        std::optional<bool> answer;
        ConnectivityProbe::Send(*scene, url, timeout, [&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer.has_value());
        ConnectivityProbe::WaitForRequests();
        // Still empty although the request is finished: the callback must not run on the worker or
        // inside the wait.
        EXPECT_FALSE(answer.has_value());
        Frames(1);
        return answer;
    }
};
}  // namespace

TEST_F(ConnectivityProbeTest, AnAnsweringServerMeansInternet) {
    LocalServer server(true, 200);
    EXPECT_EQ(Probe(server.Url(), 3.0), std::optional<bool>(true));
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(ConnectivityProbeTest, AProtocolErrorMeansNoInternet) {
    LocalServer server(true, 503);
    EXPECT_EQ(Probe(server.Url(), 3.0), std::optional<bool>(false));
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(ConnectivityProbeTest, AServerThatNeverAnswersTimesOut) {
    // The system completes the connection from the backlog, so it is the 0.2 second timeout that
    // ends the wait for a reply.
    LocalServer server(false);
    EXPECT_EQ(Probe(server.Url(), 0.2), std::optional<bool>(false));
}

TEST_F(ConnectivityProbeTest, ARefusedConnectionMeansNoInternet) {
    std::string url;
    {
        // Borrows a port and closes it again, leaving an address where nothing listens.
        LocalServer closed(false);
        url = closed.Url();
    }
    EXPECT_EQ(Probe(url, 1.0), std::optional<bool>(false));
}

TEST_F(ConnectivityProbeTest, NoAddressOrABadOneAnswersNoConnectionAtTheNextFrameWithoutARequest) {
    for (std::string url : {"", "ftp://127.0.0.1/", "file:///etc/passwd", "http://", "http://a b/"}) {
        std::optional<bool> answer;
        ConnectivityProbe::Send(*scene, url, 3.0, [&](bool ok) { answer = ok; });
        // Rejected before any request starts, yet the callback still waits for the next frame, as
        // with a real answer.
        EXPECT_EQ(ConnectivityProbe::RequestsInFlight(), 0) << url;
        EXPECT_FALSE(answer.has_value()) << url;
        Frames(1);
        EXPECT_EQ(answer, std::optional<bool>(false)) << url;
    }
    EXPECT_TRUE(ConnectivityProbe::IsAllowedUrl("https://example.org/x"));
}

TEST_F(ConnectivityProbeTest, AnAnswerAfterTheSceneIsGoneIsDropped) {
    LocalServer server(true, 200);
    bool called = false;
    ConnectivityProbe::Send(*scene, server.Url(), 3.0, [&](bool) { called = true; });
    // Destroyed before the wait, so the finished request finds its scene gone.
    scene.reset();
    ConnectivityProbe::WaitForRequests();
    EXPECT_FALSE(called);
}
