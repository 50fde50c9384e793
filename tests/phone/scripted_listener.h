// A loopback listener of the test's own that answers every connection with fixed bytes and
// then behaves as told: the ADB client's handling of broken, stalled and lost servers is
// tested against it on every platform, so the few socket calls that differ stay in its
// source.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace qf::test {

// What the listener does once the reply is sent.
enum class AfterReply {
    Silent,                // reads whatever comes and answers nothing more
    HangUp,                // ends its side in order, reading on until the peer closes
    Reset,                 // once the peer has sent something, aborts the connection, so the
                           // peer sees a reset
    NeverRead,             // keeps the connection open and reads nothing
    UrgentByteThenSilent,  // sends one out-of-band byte, then as Silent
};

class ScriptedListener {
public:
    // With a `trickle` period, one more byte follows every period while the connection lasts
    // (Silent only).
    ScriptedListener(std::string reply, AfterReply after, std::chrono::milliseconds trickle = {});
    ~ScriptedListener();
    ScriptedListener(const ScriptedListener&) = delete;
    ScriptedListener& operator=(const ScriptedListener&) = delete;

    std::uint16_t port() const { return port_; }
    int connections() const { return connections_; }
    // The first few KiB the listener read, across connections.
    std::string received() const;
    // Waits up to two seconds for the first connection, or for the first bytes read.
    void WaitForConnection() const;
    void WaitForBytes() const;

private:
    void Serve();
    void Converse(std::intptr_t connection);
    // Reads what the client sent within |wait|, if anything; false when it has closed.
    bool ReadFromClient(std::intptr_t connection, std::chrono::milliseconds wait);

    std::string reply_;
    AfterReply after_;
    std::chrono::milliseconds trickle_;
    std::intptr_t listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

}  // namespace qf::test
