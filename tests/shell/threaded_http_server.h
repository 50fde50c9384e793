#pragma once
// A tiny HTTP server on 127.0.0.1 that runs on a thread of its own. The connectivity probe
// blocks the GUI thread while it waits, so a server living in the GUI thread's event loop
// could never answer it.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qf::test {

class ThreadedHttpServer {
public:
    enum class Answer {
        Ok,        // 200 with a short body
        NotFound,  // 404: still an answer
        Silence,   // reads the request and never answers
    };

    explicit ThreadedHttpServer(Answer answer = Answer::Ok) : answer_(answer) {
        std::promise<quint16> port;
        std::future<quint16> ready = port.get_future();
        thread_ = std::thread([this, port = std::move(port)]() mutable { Run(port); });
        port_ = ready.get();
    }
    ~ThreadedHttpServer() {
        stop_ = true;
        thread_.join();
    }
    ThreadedHttpServer(const ThreadedHttpServer&) = delete;
    ThreadedHttpServer& operator=(const ThreadedHttpServer&) = delete;

    quint16 Port() const { return port_; }
    std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    // The request heads received so far, each up to its blank line.
    std::vector<QByteArray> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    static constexpr int kPollMs = 20;

    void Run(std::promise<quint16>& port) {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port.set_value(server.serverPort());
        std::vector<std::unique_ptr<QTcpSocket>> silent;  // kept open until the end
        while (!stop_) {
            if (!server.waitForNewConnection(kPollMs)) continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray head;
            while (!stop_ && !head.contains("\r\n\r\n")) {
                if (socket->waitForReadyRead(kPollMs)) head += socket->readAll();
                if (socket->state() != QAbstractSocket::ConnectedState) break;
            }
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(head.left(head.indexOf("\r\n\r\n")));
            }
            if (answer_ == Answer::Silence) {
                silent.push_back(std::move(socket));
                continue;
            }
            socket->write(
                answer_ == Answer::Ok
                    ? "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"
                    : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                      "Connection: close\r\n\r\n");
            socket->waitForBytesWritten(1000);
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState) {
                socket->waitForDisconnected(1000);
            }
        }
    }

    const Answer answer_;
    std::atomic<bool> stop_{false};
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    std::vector<QByteArray> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens: connections to it are refused.
inline quint16 RefusingPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The address of a port where nothing listens.
inline std::string RefusingAddress() {
    return "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/";
}

}  // namespace qf::test
