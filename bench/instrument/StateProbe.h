#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>


namespace teplobeh {
class MainWindow;
}

// Checks at every repaint that the main window's controls show one of its four states, the
// one its cycle session is in, and that the chosen T1 stands at least one temperature step
// above T2. Counts the states seen and keeps the first violations.
class StateProbe {
public:
    void check(const teplobeh::MainWindow& window);

    std::map<std::string, std::int64_t> states;
    std::vector<std::string> violations;
    std::int64_t violationCount = 0;

private:
    void note(const std::string& what);
};
