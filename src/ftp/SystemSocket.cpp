#include "ftp/SystemSocket.h"

#include <cerrno>
#include <poll.h>
#include <system_error>

namespace SystemSocket {

bool Poll(int descriptor, short events, int milliseconds)
{
    pollfd watched{descriptor, events, 0};
    int ready;
    do {
        ready = ::poll(&watched, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

QString Reason(int error) { return QString::fromStdString(std::system_category().message(error)); }

}  // namespace SystemSocket
