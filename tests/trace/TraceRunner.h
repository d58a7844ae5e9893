#pragma once

// Runs teplobeh-trace (TEPLOBEH_TRACE_BINARY) as a user would: a clean environment, the given
// locale and no display, with what it writes to standard output and error kept.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace teplobeh::testing {

struct TraceResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A private directory for the runs' output, removed when the tests end.
inline std::string scratchPath(const std::string& name)
{
    struct ScratchDirectory {
        ScratchDirectory()
        {
            char pattern[] = "/tmp/teplobeh-trace-test-XXXXXX";
            if (mkdtemp(pattern) != nullptr)
                path = pattern;
        }
        ~ScratchDirectory()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const ScratchDirectory dir;
    return dir.path + "/" + name;
}

inline TraceResult runTrace(const std::vector<std::string>& args, const std::string& locale = "C")
{
    std::string command = "env -i LC_ALL=" + locale + " '" TEPLOBEH_TRACE_BINARY "'";
    for (const auto& arg : args)
        command += " '" + arg + "'";
    const std::string out = scratchPath("stdout");
    const std::string err = scratchPath("stderr");
    command += " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    TraceResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

} // namespace teplobeh::testing
