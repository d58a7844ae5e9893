#pragma once

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

// For measuring only: TEPLOBEH_BENCH_WITHOUT names the program's own fast paths to leave out
// (comma-separated, or "all"), each then leaving the work to Qt with the same pixels:
//   direct-repaint  a tick's changes go through Qt's update() instead of one pass into the
//                   backing store
//   glyphs          read-outs paint as plain QLabels
//   stamps          every curve line and strip of the diagram is drawn by QPainter
//   x11-upload      a tick's pixels reach the screen by Qt's flush
//   x11-embedding   the main window is a child widget of the backdrop, as off X11
//   writable-pages  no memory is asked for ahead of its first write
//   decode-ahead    pictures are decoded on the main thread when first needed
//   ico             the program's icon is read by Qt
// Read once; an unknown name is reported on standard error.
namespace bench_without_detail {
inline constexpr std::string_view kPieces[] = {"direct-repaint", "glyphs",         "stamps",       "x11-upload",
                                               "x11-embedding",  "writable-pages", "decode-ahead", "ico"};
inline constexpr unsigned kAll = (1u << std::size(kPieces)) - 1;

inline unsigned bitOf(std::string_view name)
{
    if (name == "all")
        return kAll;
    for (std::size_t i = 0; i < std::size(kPieces); ++i)
        if (kPieces[i] == name)
            return 1u << i;
    return 0;
}

inline unsigned leftOut()
{
    static const unsigned pieces = [] {
        const char* value = std::getenv("TEPLOBEH_BENCH_WITHOUT");
        const std::string_view list = value ? value : "";
        unsigned bits = 0;
        for (std::size_t start = 0; start < list.size();) {
            std::size_t end = list.find(',', start);
            if (end == std::string_view::npos)
                end = list.size();
            const std::string_view name = list.substr(start, end - start);
            const unsigned bit = bitOf(name);
            if (!bit && !name.empty())
                std::fprintf(stderr, "TEPLOBEH_BENCH_WITHOUT: no piece named %.*s\n", int(name.size()), name.data());
            bits |= bit;
            start = end + 1;
        }
        return bits;
    }();
    return pieces;
}
} // namespace bench_without_detail

// Whether `piece` (one of the names above) is left out of this run.
inline bool benchWithout(const char* piece)
{
    return (bench_without_detail::leftOut() & bench_without_detail::bitOf(piece)) != 0;
}
