#pragma once
#include <string>

namespace test_support {

// A loopback listener whose queue of one is held full by a connection it never accepts: the
// kernel drops further connection attempts without an answer, as behind a dropped route, so a
// client hangs in its connection phase.
class FullListener {
public:
    FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    ~FullListener();

    // "http://127.0.0.1:PORT/softmain/"
    std::string base_url() const;

private:
    void close_sockets();

    int m_listener;
    int m_filler;
};

}  // namespace test_support
