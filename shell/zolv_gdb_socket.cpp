// The stub's socket: one listening TCP socket on 127.0.0.1 and one client,
// both non-blocking so that the GUI loop never waits on them for long.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include "shell/zolv_gdb_internal.h"

namespace {

bool nonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

int ZolvGdbListen(uint16_t port, std::string& why) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = std::string("cannot make a socket: ") + strerror(errno);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd, 1) != 0 || !nonBlocking(fd)) {
        why = std::string("cannot listen on 127.0.0.1:") + std::to_string(port) + ": " + strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

int ZolvGdbAccept(int listenFd) {
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return -1;
    // Each reply is a small packet the client waits for: without this every
    // one would sit out the delayed-acknowledgement timer.
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

long ZolvGdbReceive(int fd, uint8_t* buffer, size_t size) {
    const ssize_t n = recv(fd, buffer, size, 0);
    if (n > 0) return long(n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return -1;
}

long ZolvGdbSend(int fd, const char* data, size_t size) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n >= 0) return long(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return -1;
}

void ZolvGdbWait(int fdA, int fdB, int ms) {
    pollfd fds[2];
    nfds_t n = 0;
    if (fdA >= 0) fds[n++] = {fdA, POLLIN, 0};
    if (fdB >= 0) fds[n++] = {fdB, POLLIN, 0};
    poll(fds, n, ms);
}

void ZolvGdbClose(int fd) {
    if (fd >= 0) close(fd);
}
