#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace teplobeh {

// One running copy of the program per user and display. The first start claims the place and
// is told (frontWanted) whenever another start comes; a later start only asks the first one
// to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a later start waits for the running copy to answer that it comes to the front.
    // A copy that lives answers from its event loop within milliseconds; one that has not
    // answered by then is frozen (stopped, hung), and the later start runs on its own.
    static constexpr int answerTimeoutMs = 750;

    // Claims the place of the running copy, or asks the copy that holds it to come to the
    // front. Where the platform gives no way to tell (no private runtime directory), or the
    // copy that holds the place does not answer in time, this start runs on its own and claims
    // nothing: the frozen copy keeps its place, for when it carries on. No step waits without
    // bound.
    static std::unique_ptr<SingleInstance> claim();
    ~SingleInstance() override;

    // False when another copy runs and has been asked to come to the front.
    bool isFirst() const { return first_; }

signals:
    // Another start of the program asked this one to come to the front.
    void frontWanted();

private:
    SingleInstance() = default;
    void acceptRequests();

    bool first_ = true;
#ifdef Q_OS_WIN
    void* mutex_ = nullptr;       // held for the program's life: the place of the running copy
    void* processRecord_ = nullptr; // the running copy's process id, for a later start
#else
    int listener_ = -1;
    QSocketNotifier* requests_ = nullptr;
    QByteArray socketPath_;
    // The lock on the place, held from the claim until this copy's event loop runs and it can
    // answer: a start meanwhile waits for it instead of finding nobody to answer.
    int placeLock_ = -1;
#endif
};

} // namespace teplobeh
