#pragma once

#include <thread>

namespace teplobeh {

// Reads the system's font configuration on a thread of its own while the application and its
// windows are being made. Qt reads it on the first use of a font, on the main thread, and it is
// the largest single step of a start: the XML of the configuration and the caches of every font
// installed. Where Qt's fonts do not come from fontconfig (Windows) there is nothing to read.
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits until the configuration is read; call before the first font is used, so that Qt
    // finds it ready instead of reading it a second time beside the thread.
    void finish();

private:
    std::thread reader_;
};

} // namespace teplobeh
