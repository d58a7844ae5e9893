/*
 * Reads the tab-separated caption table and finds the caption for a sample. parse checks each line
 * against the one before and gives up the whole table at the first bad one, so the list is sorted
 * by first sample, which the binary search in captionAt relies on. An empty table gives an empty
 * track.
 */
#include "shell/commentary/CaptionTrack.h"

#include <algorithm>
#include <charconv>

namespace teplobeh {

namespace {

std::optional<std::uint64_t> number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be digits: "12x" stops at the x and is refused, as is a number too
    // large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<CaptionTrack> CaptionTrack::parse(std::string_view table)
{
    CaptionTrack track;
    while (!table.empty()) {
        const std::size_t lineEnd = std::min(table.find('\n'), table.size());
        const std::string_view line = table.substr(0, lineEnd);
        table.remove_prefix(std::min(lineEnd + 1, table.size()));
        const std::size_t firstTab = line.find('\t');
        // With no first tab the search starts at npos and finds nothing, so one test covers both
        // tabs.
        const std::size_t secondTab = line.find('\t', firstTab == line.npos ? line.npos : firstTab + 1);
        if (secondTab == line.npos)
            return std::nullopt;
        const auto first = number(line.substr(0, firstTab));
        const auto last = number(line.substr(firstTab + 1, secondTab - firstTab - 1));
        const std::string_view text = line.substr(secondTab + 1);
        if (!first || !last || *last <= *first || text.empty())
            return std::nullopt;
        if (!track.captions_.empty() && *first <= track.captions_.back().lastSample)
            return std::nullopt;
        track.captions_.push_back({*first, *last, std::string(text)});
    }
    return track;
}

std::optional<std::size_t> CaptionTrack::captionAt(std::uint64_t sample) const
{
    const auto after = std::upper_bound(captions_.begin(), captions_.end(), sample,
                                        [](std::uint64_t s, const Caption& c) { return s < c.firstSample; });
    if (after == captions_.begin())
        return std::nullopt;
    // One before the first later start: with starts 0 and 100, sample 99 gives 0 and sample 100
    // gives 1.
    return std::size_t(after - captions_.begin() - 1);
}

} // namespace teplobeh
