#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teplobeh {

// One caption of the commentary: a sentence, or part of a long one, and where it is spoken
// in the recording, in samples from its start.
struct Caption {
    std::uint64_t firstSample = 0;
    std::uint64_t lastSample = 0;
    std::string text;  // UTF-8
};

// The captions of the recording in the order spoken, as the recording run wrote them: one
// line per caption, "first sample<TAB>last sample<TAB>text".
class CaptionTrack {
public:
    // Nothing for a table that is not of that form, or whose captions are out of order or
    // overlap: captions that cannot be trusted are better not shown at all.
    static std::optional<CaptionTrack> parse(std::string_view table);

    const std::vector<Caption>& captions() const { return captions_; }

    // The caption to show while `sample` is heard: the last one whose speech has begun,
    // standing through the pause after it until the next begins; none before the first.
    std::optional<std::size_t> captionAt(std::uint64_t sample) const;

private:
    std::vector<Caption> captions_;
};

} // namespace teplobeh
