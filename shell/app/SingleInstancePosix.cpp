#include "shell/app/SingleInstance.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace teplobeh {

namespace {

// How many later starts may wait at once to be heard.
constexpr int kPendingStarts = 8;

// The display this copy shows on, as part of a file name: one running copy per display, so
// that a second seat or a nested server gets a program of its own.
QByteArray displayKey()
{
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QByteArray display = qgetenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    if (display.isEmpty())
        display = QGuiApplication::platformName().toLatin1();
    for (char& c : display) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-';
        if (!plain)
            c = '_';
    }
    return display;
}

// The file the running copy listens at and the lock that keeps two starts from claiming it at
// the same moment; both in the user's private runtime directory, which nobody else can reach.
struct Places {
    QByteArray socket;
    QByteArray lock;
};

bool placesFor(Places& places)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    const QByteArray stem = runtime + "/teplobeh-" + displayKey();
    places.socket = stem + ".socket";
    places.lock = stem + ".lock";
    return places.socket.size() < static_cast<qsizetype>(sizeof(sockaddr_un::sun_path));
}

sockaddr_un addressOf(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return address;
}

// Whether a running copy answers at the socket. The connection alone is the request to come
// to the front: nothing is sent, so nothing from outside is ever read.
bool runningCopyAnswers(const QByteArray& path)
{
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0)
        return false;
    const sockaddr_un address = addressOf(path);
    const bool answered =
        ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return answered;
}

int listenAt(const QByteArray& path)
{
    // A socket file left by a copy that ended without tidying up (the close box ends the
    // process at once) answers nobody; it goes.
    ::unlink(path.constData());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return -1;
    const sockaddr_un address = addressOf(path);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, kPendingStarts) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

// Holds an exclusive lock on a file for as long as it lives.
class FileLock {
public:
    explicit FileLock(const QByteArray& path)
        : fd_(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

} // namespace

std::unique_ptr<SingleInstance> SingleInstance::claim()
{
    std::unique_ptr<SingleInstance> instance(new SingleInstance);
    Places places;
    if (!placesFor(places))
        return instance;
    const FileLock lock(places.lock);
    if (!lock.held())
        return instance;
    if (runningCopyAnswers(places.socket)) {
        instance->first_ = false;
        return instance;
    }
    instance->listener_ = listenAt(places.socket);
    if (instance->listener_ < 0)
        return instance;
    instance->socketPath_ = places.socket;
    instance->requests_ = new QSocketNotifier(instance->listener_, QSocketNotifier::Read, instance.get());
    connect(instance->requests_, &QSocketNotifier::activated, instance.get(), &SingleInstance::acceptRequests);
    return instance;
}

void SingleInstance::acceptRequests()
{
    bool asked = false;
    for (;;) {
        const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            break;
        ::close(peer);
        asked = true;
    }
    if (asked)
        emit frontWanted();
}

SingleInstance::~SingleInstance()
{
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(socketPath_.constData());
    }
}

} // namespace teplobeh
