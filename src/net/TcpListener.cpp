/*
 * Opens a listening socket and wraps each accepted descriptor in a shared TcpClient.
 */
#include "net/TcpListener.h"

#include <cerrno>

#include <sys/socket.h>

namespace qel {

TcpListener::TcpListener(const EndPoint& wanted)
    : socket(wanted.Family(), SOCK_STREAM, "listening on " + wanted.ToString())
{
    int on = 1;
    // Has to precede bind to take effect; it lets a restarted server bind while old connections
    // linger in TIME_WAIT.
    setsockopt(socket.Descriptor(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(socket.Descriptor(), wanted.Native(), wanted.NativeSize()) != 0 || listen(socket.Descriptor(), SOMAXCONN) != 0)
        ThrowSystemError("cannot listen on " + wanted.ToString());
    // Read back after binding, since wanted still says 0 when the system chose the port.
    local = socket.LocalEndPoint();
}

std::shared_ptr<TcpClient> TcpListener::AcceptTcpClient()
{
    for (;;) {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        int fd = accept4(socket.Descriptor(), reinterpret_cast<sockaddr*>(&address), &size, SOCK_CLOEXEC);
        if (fd >= 0) {
            // Owned at once, so the descriptor is closed if a later step throws.
            SocketHandle accepted(fd);
            const EndPoint remote = EndPoint::FromNative(reinterpret_cast<sockaddr*>(&address), size);
            return std::make_shared<TcpClient>(std::move(accepted), remote);
        }
        if (errno != EINTR)
            ThrowSystemError("cannot accept a connection on " + local.ToString());
    }
}

} // namespace qel
