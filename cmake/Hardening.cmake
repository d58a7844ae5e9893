# The hardening Debian builds its packages with, as `dpkg-buildflags` gives it on Debian 12
# with hardening=+all: fortified C library calls, the strong stack protector, format-string
# checks, read-only relocations bound at start (RELRO, BIND_NOW) and a position-independent
# executable. Applied to every optimised build on Linux: Release, which the package is made
# from, and RelWithDebInfo, the everyday build the tests run. Not to Debug, where
# _FORTIFY_SOURCE does nothing without optimisation, nor to the sanitizer and fuzzing builds
# (TEPLOBEH_SANITIZER_BUILD, TEPLOBEH_FUZZ), whose instrumentation does its own checking.
option(TEPLOBEH_HARDENING "Build with the hardening flags of Debian's packages" ON)

if(TEPLOBEH_HARDENING AND NOT TEPLOBEH_SANITIZER_BUILD AND NOT TEPLOBEH_FUZZ
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  set(_optimised "$<NOT:$<CONFIG:Debug>>")
  add_compile_definitions($<${_optimised}:_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
