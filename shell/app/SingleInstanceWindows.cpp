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

// A program the user has just started may hand the foreground to another; the running copy,
// which the user is not touching, could not take it itself.
void bringProcessWindowForward(DWORD process)
{
    WindowSearch search{process, nullptr};
    EnumWindows(findVisibleWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return;
    if (IsIconic(search.found))
        ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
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
    instance->first_ = false;
    if (HANDLE record = OpenFileMappingW(FILE_MAP_READ, FALSE, kProcessRecordName)) {
        if (const void* view = MapViewOfFile(record, FILE_MAP_READ, 0, 0, sizeof(DWORD))) {
            bringProcessWindowForward(*static_cast<const DWORD*>(view));
            UnmapViewOfFile(view);
        }
        CloseHandle(record);
    }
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
