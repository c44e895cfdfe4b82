#pragma once

// A cpp-httplib server on a free loopback port, run on its own thread for the life of the object.
// It records the path of every request, in order.

#include <httplib.h>

#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

class LoopbackServer {
public:
    httplib::Server server;

    LoopbackServer()
    {
        server.set_logger([this](const httplib::Request &req, const httplib::Response &) {
            std::lock_guard lock(m_mutex);
            m_requests << QString::fromStdString(req.method + " " + req.path);
        });
    }
    ~LoopbackServer() { stop(); }

    // Call after the handlers are set.
    void start()
    {
        m_port = server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    void stop()
    {
        if (m_thread.joinable()) {
            server.stop();
            m_thread.join();
        }
    }
    int port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QStringList requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    void clearRequests()
    {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }

private:
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QStringList m_requests;
};
