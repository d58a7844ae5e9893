# Puts beside a Windows program exactly the DLLs and Qt plugins it needs, stripped: the named
# plugins (Qt loads them at run time, so no file imports them; each keeps its folder below the
# program, as Qt looks for it there), and every DLL that the program or a deployed file imports
# and that one of the search folders holds, followed recursively. A DLL found in none of them is the system's (KERNEL32,
# USER32, the api-ms-win-* sets, ...) and stays out. Works on the build machine of a cross
# build too, with the MinGW objdump and strip.
#
#   cmake -DPROGRAM=<dir>/teplobeh.exe -DPLUGIN_DIR=<qt>/plugins -DPLUGINS="platforms/qwindows;..."
#         -DSEARCH_DIRS="<qt>/bin;<compiler's run-time folders>" -DOBJDUMP=... -DSTRIP=...
#         -P WindowsDeploy.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM PLUGIN_DIR SEARCH_DIRS OBJDUMP STRIP)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "WindowsDeploy: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "WindowsDeploy: no program ${PROGRAM}")
endif()
cmake_path(GET PROGRAM PARENT_PATH dest)

# Windows matches DLL names without regard to case; so does this lookup.
set(available_names)
foreach(dir IN LISTS SEARCH_DIRS)
  file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll" "${dir}/*.DLL")
  foreach(dll IN LISTS dlls)
    cmake_path(GET dll FILENAME name)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED dll_path_${key})
      set(dll_path_${key} "${dll}")
      list(APPEND available_names "${key}")
    endif()
  endforeach()
endforeach()

# Imported DLL names of a PE file, lower case.
function(imported_dlls file out)
  execute_process(COMMAND "${OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "WindowsDeploy: ${OBJDUMP} -p ${file} failed: ${error}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    list(APPEND names "${name}")
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

set(deployed)          # files written beside the program
set(queue "${PROGRAM}")
foreach(plugin IN LISTS PLUGINS)
  set(source "${PLUGIN_DIR}/${plugin}.dll")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "WindowsDeploy: no plugin ${source}")
  endif()
  cmake_path(GET plugin PARENT_PATH subdir)
  file(COPY "${source}" DESTINATION "${dest}/${subdir}")
  list(APPEND deployed "${dest}/${plugin}.dll")
  list(APPEND queue "${dest}/${plugin}.dll")
endforeach()

set(seen)
set(system_dlls)
while(queue)
  list(POP_FRONT queue file)
  imported_dlls("${file}" names)
  foreach(name IN LISTS names)
    if(name IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${name}")
    if(DEFINED dll_path_${name})
      set(source "${dll_path_${name}}")
      cmake_path(GET source FILENAME file_name)
      file(COPY "${source}" DESTINATION "${dest}")
      list(APPEND deployed "${dest}/${file_name}")
      list(APPEND queue "${dest}/${file_name}")
    else()
      list(APPEND system_dlls "${name}")
    endif()
  endforeach()
endwhile()

foreach(file IN LISTS deployed ITEMS "${PROGRAM}")
  execute_process(COMMAND "${STRIP}" --strip-unneeded "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "WindowsDeploy: ${STRIP} ${file} failed")
  endif()
  file(RELATIVE_PATH shown "${dest}" "${file}")
  message(STATUS "Deployed ${shown}")
endforeach()
list(SORT system_dlls)
list(JOIN system_dlls " " system_dlls)
message(STATUS "Left to the system: ${system_dlls}")
