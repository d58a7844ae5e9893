#include "shell/app/SingleInstance.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string_view>
#include <utility>

namespace teplobeh {

namespace {

// How many later starts may wait at once to be heard.
constexpr int kPendingStarts = 8;

// How long a start waits for the lock on the place. Its holder is a later start asking the
// running copy (at most SingleInstance::answerTimeoutMs), or the first copy on its way from
// its claim to its event loop, where it starts answering: a start a moment after the first
// one (the user clicked twice) waits for it and is then answered. A holder that has not let go
// by then is frozen, and this start runs on its own.
constexpr int kLockTimeoutMs = 10000;
// How often a start waiting for the lock tries it again.
constexpr int kLockRetryMs = 10;

// What the running copy answers each later start with, and all that passes between them: the
// running copy reads nothing from outside, the later start reads these few bytes and no more.
constexpr std::string_view kAnswer = "teplobeh: front\n";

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

// What a later start finds at the socket.
enum class RunningCopy {
    None,     // nobody listens: the place is free (also after a copy that ended untidily)
    Answered, // the running copy answered and comes to the front
    Silent,   // somebody listens but does not answer in time: frozen, or its backlog is full
};

// Asks the copy listening at the socket to come to the front, waiting until the deadline for
// its answer. The connection is the request; the answer is read at most its length and must be
// exactly kAnswer.
RunningCopy askRunningCopy(const QByteArray& path, const QDeadlineTimer& deadline)
{
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (client < 0)
        return RunningCopy::Silent;
    const sockaddr_un address = addressOf(path);
    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        // A full backlog (EAGAIN) means a listener that takes no connections: not free.
        const bool nobody = errno == ENOENT || errno == ECONNREFUSED;
        ::close(client);
        return nobody ? RunningCopy::None : RunningCopy::Silent;
    }
    char answer[kAnswer.size()];
    std::size_t received = 0;
    while (received < kAnswer.size()) {
        pollfd ready{client, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(deadline.remainingTime()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        const ssize_t got = ::recv(client, answer + received, kAnswer.size() - received, MSG_DONTWAIT);
        if (got > 0)
            received += static_cast<std::size_t>(got);
        else if (got == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    ::close(client);
    return std::string_view(answer, received) == kAnswer ? RunningCopy::Answered : RunningCopy::Silent;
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

// An exclusive lock on a file, taken within the deadline or not at all; held until it is
// handed over or the object goes.
class FileLock {
public:
    FileLock(const QByteArray& path, const QDeadlineTimer& deadline)
        : fd_(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
                ::close(fd_);
                fd_ = -1;
            } else {
                ::poll(nullptr, 0, kLockRetryMs);
            }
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
    // The open, locked file, now the caller's to close.
    int release() { return std::exchange(fd_, -1); }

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
    FileLock lock(places.lock, QDeadlineTimer(kLockTimeoutMs));
    if (!lock.held())
        return instance;
    switch (askRunningCopy(places.socket, QDeadlineTimer(answerTimeoutMs))) {
    case RunningCopy::Answered:
        instance->first_ = false;
        return instance;
    case RunningCopy::Silent:
        // The frozen copy keeps its place. It may carry on (a stopped process continued, a
        // machine short of memory catching up), and had this start taken the socket file over,
        // it would then listen at a file nobody finds: two copies each sure to be the only one,
        // and a third at the next start once this one ended and took the file with it. Running
        // unclaimed, as without a runtime directory, leaves the place to the copy that holds it.
        return instance;
    case RunningCopy::None:
        break;
    }
    instance->listener_ = listenAt(places.socket);
    if (instance->listener_ < 0)
        return instance;
    instance->socketPath_ = places.socket;
    instance->requests_ = new QSocketNotifier(instance->listener_, QSocketNotifier::Read, instance.get());
    connect(instance->requests_, &QSocketNotifier::activated, instance.get(), &SingleInstance::acceptRequests);
    // A start meanwhile waits for the lock, not for an answer this copy cannot give before its
    // event loop runs; the lock goes as soon as it runs.
    instance->placeLock_ = lock.release();
    SingleInstance* const claimed = instance.get();
    QTimer::singleShot(0, claimed, [claimed] {
        ::close(claimed->placeLock_);
        claimed->placeLock_ = -1;
    });
    return instance;
}

// Answers each later start that still waits and comes to the front for it. The answer never
// blocks this copy: the peer is non-blocking and its buffer empty, and a peer that has gone
// (EPIPE, no SIGPIPE) is a start that gave up waiting, while this copy was frozen, and runs
// on its own: it does not bring this one to the front.
void SingleInstance::acceptRequests()
{
    bool asked = false;
    for (;;) {
        const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            break;
        if (::send(peer, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
            static_cast<ssize_t>(kAnswer.size()))
            asked = true;
        ::close(peer);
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
    if (placeLock_ >= 0)
        ::close(placeLock_);
}

} // namespace teplobeh
