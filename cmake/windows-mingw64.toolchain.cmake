# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (GCC, posix threads).
# Used for the Windows kit (scripts/windows-kit.sh) and for the program (preset "windows").
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_mingw_triplet x86_64-w64-mingw32)
# The posix-thread variants: Qt needs std::thread and std::mutex, which the win32 variants lack.
set(CMAKE_C_COMPILER ${_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw_triplet}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Headers and libraries come from MinGW's root and from the kit; programs run on the build machine.
# The kit's place: $TEPLOBEH_WINDOWS_KIT, else where scripts/windows-kit.sh puts it.
if(DEFINED ENV{TEPLOBEH_WINDOWS_KIT})
  set(_default_kit "$ENV{TEPLOBEH_WINDOWS_KIT}")
else()
  set(_default_kit "$ENV{HOME}/.cache/teplobeh/windows-kit-qt6.4.2")
endif()
set(TEPLOBEH_WINDOWS_KIT "${_default_kit}"
    CACHE PATH "Windows kit: Qt and libjpeg-turbo built for MinGW-w64 (scripts/windows-kit.sh)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TEPLOBEH_WINDOWS_KIT)
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw_triplet} ${TEPLOBEH_WINDOWS_KIT})
list(APPEND CMAKE_PREFIX_PATH ${TEPLOBEH_WINDOWS_KIT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The kit's Qt runs its code generators (moc, rcc, uic) from Debian's Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Its CMake packages")
