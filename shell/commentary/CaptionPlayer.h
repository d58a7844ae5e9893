#pragma once

#include "shell/commentary/CaptionTrack.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace teplobeh {

class Commentary;

// Keeps the captions in step with the commentary as it is heard: while the commentary plays
// it asks, a few times a second, which sample is heard now and says when another caption is
// due. Captions can be switched off and on at any time; they are on at start. While nothing
// plays it does nothing at all.
class CaptionPlayer : public QObject {
    Q_OBJECT
public:
    // The captions of the program's own recording, unless a test hands in others.
    explicit CaptionPlayer(QObject* parent = nullptr);
    CaptionPlayer(CaptionTrack track, QObject* parent = nullptr);

    // Follows `commentary`, which has just been (re)started, from its first caption.
    void follow(const Commentary* commentary);
    // The commentary was stopped: its caption goes.
    void stop();

    bool captionsShown() const { return shown_; }
    void setCaptionsShown(bool shown);
    void toggleCaptions() { setCaptionsShown(!shown_); }

    // The caption on screen now; empty for none.
    QString currentCaption() const;
    const CaptionTrack& track() const { return track_; }

signals:
    // The text to show now, once for each caption as it becomes due; empty: none.
    void captionChanged(const QString& text);

private:
    void catchUp();
    void show(std::optional<std::size_t> caption);

    CaptionTrack track_;
    QTimer poll_;
    const Commentary* commentary_ = nullptr;
    std::optional<std::size_t> due_;
    QString shownText_;
    bool shown_ = true;
};

} // namespace teplobeh
