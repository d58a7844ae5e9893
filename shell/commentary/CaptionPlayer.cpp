/*
 * Turns the position heard in a commentary into caption changes. A timer calls catchUp, which asks
 * the commentary for its sample, looks up the caption in the track and passes a new index to show,
 * the one place that emits the signal. The due index is kept apart from the text on screen, so
 * switching captions off does not lose the place.
 */
#include "shell/commentary/CaptionPlayer.h"

#include "resources/EmbeddedResources.h"
#include "shell/commentary/Commentary.h"

#include <QFile>

namespace teplobeh {

namespace {

const char* const kCaptionTable = ":/sounds/captions.tsv";

// Often enough that a caption comes within a frame or two of its first word, seldom enough
// to cost nothing beside a running cycle.
constexpr int kPollMilliseconds = 40;

CaptionTrack narrationCaptions()
{
    initEmbeddedResources();
    QFile table(QString::fromLatin1(kCaptionTable));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = table.readAll();
    return CaptionTrack::parse({bytes.constData(), std::size_t(bytes.size())}).value_or(CaptionTrack{});
}

} // namespace

CaptionPlayer::CaptionPlayer(QObject* parent) : CaptionPlayer(narrationCaptions(), parent) {}

CaptionPlayer::CaptionPlayer(CaptionTrack track, QObject* parent)
    : QObject(parent), track_(std::move(track))
{
    poll_.setInterval(kPollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &CaptionPlayer::catchUp);
}

void CaptionPlayer::follow(const Commentary* commentary)
{
    commentary_ = commentary;
    due_.reset();
    // Without a commentary or a heard sample this calls stop, which clears commentary_, so the
    // test below must come after it.
    catchUp();
    if (commentary_)
        poll_.start();
}

void CaptionPlayer::stop()
{
    commentary_ = nullptr;
    poll_.stop();
    due_.reset();
    show(std::nullopt);
}

void CaptionPlayer::setCaptionsShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    // due_ is kept up while captions are hidden, so the current one returns at once instead of at
    // the next change.
    show(due_);
}

QString CaptionPlayer::currentCaption() const
{
    return shownText_;
}

void CaptionPlayer::catchUp()
{
    const std::optional<std::uint64_t> heard = commentary_ ? commentary_->heardSample() : std::nullopt;
    if (!heard) {
        // Played out, or it never started (no narration to play).
        stop();
        return;
    }
    const std::optional<std::size_t> due = track_.captionAt(*heard);
    if (due == due_)
        return;
    due_ = due;
    show(due_);
}

void CaptionPlayer::show(std::optional<std::size_t> caption)
{
    const QString text = shown_ && caption
        ? QString::fromStdString(track_.captions()[*caption].text) : QString();
    // While captions are hidden each new one gives the same empty text, and no signal goes out.
    if (text == shownText_)
        return;
    shownText_ = text;
    emit captionChanged(text);
}

} // namespace teplobeh
