# What a Windows user gets: the program installed with its DLLs into a staging folder, that
# folder as <name>.zip (unzip and run), and the NSIS installer <name>-setup.exe.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DOUT_DIR=... -DPACKAGE_NAME=Teplobeh-1.0.0.168-win64
#         -DVERSION=1.0.0.168 -DCOMPONENT=teplobeh -DMAKENSIS=makensis -P WindowsPackages.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR SOURCE_DIR OUT_DIR PACKAGE_NAME VERSION COMPONENT MAKENSIS)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "WindowsPackages: ${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " shown)
    message(FATAL_ERROR "WindowsPackages: '${shown}' failed (${result})")
  endif()
endfunction()

# The program and exactly what it needs, in a fresh folder (the install step deploys the DLLs).
set(stage_root "${OUT_DIR}/stage")
set(stage "${stage_root}/${PACKAGE_NAME}")
file(REMOVE_RECURSE "${stage_root}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --component "${COMPONENT}" --prefix "${stage}")

# The ZIP: one folder named after the package, the program at its top.
set(zip "${OUT_DIR}/${PACKAGE_NAME}.zip")
file(REMOVE "${zip}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${zip}" --format=zip "${PACKAGE_NAME}"
  WORKING_DIRECTORY "${stage_root}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "WindowsPackages: the ZIP could not be written")
endif()
message(STATUS "Written ${zip}")

# The uninstaller removes the installed files one by one, then the folders deepest first,
# so nothing else the installation folder may hold is touched.
file(GLOB_RECURSE files RELATIVE "${stage}" LIST_DIRECTORIES false "${stage}/*")
file(GLOB_RECURSE entries RELATIVE "${stage}" LIST_DIRECTORIES true "${stage}/*")
list(SORT files)
set(nsh "; The installed files, generated from the staging folder.\n")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND nsh "Delete \"$INSTDIR\\${file}\"\n")
endforeach()
set(folders)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${stage}/${entry}")
    list(APPEND folders "${entry}")
  endif()
endforeach()
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" folder "${folder}")
  string(APPEND nsh "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
set(files_nsh "${OUT_DIR}/installed-files.nsh")
file(WRITE "${files_nsh}" "${nsh}")

set(installer "${OUT_DIR}/${PACKAGE_NAME}-setup.exe")
file(REMOVE "${installer}")
run("${MAKENSIS}" -V2 -INPUTCHARSET UTF8
  "-DVERSION=${VERSION}" "-DSTAGE=${stage}" "-DFILES=${files_nsh}"
  "-DICON=${SOURCE_DIR}/resources/MAINICON.ico" "-DOUTFILE=${installer}"
  "${SOURCE_DIR}/packaging/windows/teplobeh.nsi")
message(STATUS "Written ${installer}")
