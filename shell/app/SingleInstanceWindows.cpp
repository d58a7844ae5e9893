#include "shell/app/SingleInstance.h"

#include <windows.h>

namespace teplobeh {

namespace {

// Per session ("Local\"): a second user on the same computer runs a copy of their own.
const wchar_t* const kRunningCopyName = L"Local\\cz.teplobeh.teplobeh.running";
const wchar_t* const kProcessRecordName = L"Local\\cz.teplobeh.teplobeh.process";

struct WindowSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK findVisibleWindow(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process && IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Whether the window's thread takes a message within the time-out. A frozen window (its process
// suspended, its thread hung) takes none, and a call that waits for it to (ShowWindow on a
// minimised one, SendMessage) would wait for good; SendMessageTimeout gives up, and at once for
// a window the system already counts as hung.
bool windowAnswers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                               SingleInstance::answerTimeoutMs, &result) != 0;
}

// What a later start finds of the running copy.
enum class RunningCopy {
    Starting, // no window yet: it is on its way to it, and its window comes up in front
    Answered, // its window answered and was handed the foreground
    Silent,   // its window does not answer: frozen
};

// A program the user has just started may hand the foreground to another; the running copy,
// which the user is not touching, could not take it itself. Nothing here waits for the running
// copy: it is asked within the time-out, and then only posted to.
RunningCopy bringProcessWindowForward(DWORD process)
{
    WindowSearch search{process, nullptr};
    EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return RunningCopy::Starting;
    if (!windowAnswers(search.found))
        return RunningCopy::Silent;
    if (IsIconic(search.found))
        ShowWindowAsync(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
    return RunningCopy::Answered;
}

} // namespace

std::unique_ptr<SingleInstance> SingleInstance::claim()
{
    std::unique_ptr<SingleInstance> instance(new SingleInstance);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kRunningCopyName);
    if (!mutex)
        return instance;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        instance->mutex_ = mutex;
        HANDLE record = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                           sizeof(DWORD), kProcessRecordName);
        if (record) {
            if (void* view = MapViewOfFile(record, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
                *static_cast<DWORD*>(view) = GetCurrentProcessId();
                UnmapViewOfFile(view);
            }
            instance->processRecord_ = record;
        }
        return instance;
    }
    CloseHandle(mutex);
    DWORD process = 0;
    if (HANDLE record = OpenFileMappingW(FILE_MAP_READ, FALSE, kProcessRecordName)) {
        if (const void* view = MapViewOfFile(record, FILE_MAP_READ, 0, 0, sizeof(DWORD))) {
            process = *static_cast<const DWORD*>(view);
            UnmapViewOfFile(view);
        }
        CloseHandle(record);
    }
    // Beside a frozen copy this start runs on its own, holding nothing: the frozen copy keeps
    // the mutex, and its place, for when it carries on.
    instance->first_ = bringProcessWindowForward(process) == RunningCopy::Silent;
    return instance;
}

void SingleInstance::acceptRequests() {}

SingleInstance::~SingleInstance()
{
    if (processRecord_)
        CloseHandle(processRecord_);
    if (mutex_)
        CloseHandle(mutex_);
}

} // namespace teplobeh
