# Installation, desktop integration and the Debian package; on Windows the resource script,
# the DLLs beside the installed program, the ZIP and the installer.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/Identity.cmake)

# The day version 1.0.0.168 was released; the AppStream release entry carries it.
set(TEPLOBEH_RELEASE_DATE 2026-12-15)

set(_packaging_dir ${CMAKE_CURRENT_LIST_DIR}/../packaging)
cmake_path(ABSOLUTE_PATH _packaging_dir NORMALIZE)

if(TARGET teplobeh)
  install(TARGETS teplobeh
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})
endif()

# --- Windows: icon and version record in the executable, Qt's libraries beside it ----------
if(WIN32 AND TARGET teplobeh)
  if(NOT TEPLOBEH_WINDOWS_RC AND EXISTS ${CMAKE_SOURCE_DIR}/resources/teplobeh.rc)
    set(TEPLOBEH_WINDOWS_RC ${CMAKE_SOURCE_DIR}/resources/teplobeh.rc)
  endif()
  if(TEPLOBEH_WINDOWS_RC)
    target_sources(teplobeh PRIVATE ${TEPLOBEH_WINDOWS_RC})
  else()
    message(WARNING "No Windows resource script: the program will have no icon or version record")
  endif()

  # Beside the installed program: Qt's libraries, the Windows platform plugin, the icon
  # format plugin (the window icon is MAINICON.ico from the Qt resources) and the compiler's
  # run-time libraries, found from what each file imports (cmake/WindowsDeploy.cmake).
  set(_qt_plugins platforms/qwindows imageformats/qico)
  set(_deploy_search_dirs ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(_runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_runtime}
        OUTPUT_VARIABLE _runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${_runtime_path}" AND EXISTS "${_runtime_path}")
        cmake_path(GET _runtime_path PARENT_PATH _runtime_dir)
        list(APPEND _deploy_search_dirs ${_runtime_dir})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _deploy_search_dirs)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
      OUTPUT_VARIABLE _target_machine OUTPUT_STRIP_TRAILING_WHITESPACE)
    find_program(TEPLOBEH_PE_OBJDUMP NAMES ${_target_machine}-objdump objdump REQUIRED)
    find_program(TEPLOBEH_PE_STRIP NAMES ${_target_machine}-strip strip REQUIRED)
    install(CODE "
      execute_process(COMMAND \"${CMAKE_COMMAND}\"
        \"-DPROGRAM=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:teplobeh>\"
        \"-DPLUGIN_DIR=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}\"
        \"-DPLUGINS=${_qt_plugins}\"
        \"-DSEARCH_DIRS=${_deploy_search_dirs}\"
        \"-DOBJDUMP=${TEPLOBEH_PE_OBJDUMP}\" \"-DSTRIP=${TEPLOBEH_PE_STRIP}\"
        -P \"${CMAKE_CURRENT_LIST_DIR}/WindowsDeploy.cmake\"
        RESULT_VARIABLE _deploy_result)
      if(NOT _deploy_result EQUAL 0)
        message(FATAL_ERROR \"Deploying the DLLs beside the program failed\")
      endif()
    " COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})

    # The ZIP and the NSIS installer (cmake/WindowsPackages.cmake).
    find_program(TEPLOBEH_MAKENSIS makensis)
    if(TEPLOBEH_MAKENSIS)
      add_custom_target(teplobeh-windows-packages
        COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DOUT_DIR=${CMAKE_BINARY_DIR}/packages
          -DPACKAGE_NAME=Teplobeh-${PROJECT_VERSION}-win64 -DVERSION=${PROJECT_VERSION}
          -DCOMPONENT=${TEPLOBEH_INSTALL_COMPONENT} -DMAKENSIS=${TEPLOBEH_MAKENSIS}
          -P ${CMAKE_CURRENT_LIST_DIR}/WindowsPackages.cmake
        DEPENDS teplobeh
        COMMENT "Writing the ZIP and the installer into ${CMAKE_BINARY_DIR}/packages"
        VERBATIM USES_TERMINAL)
    else()
      message(STATUS "makensis not found: no target teplobeh-windows-packages")
    endif()
  else()
    message(WARNING "Deploying the DLLs is made for MinGW-w64 (objdump); with ${CMAKE_CXX_COMPILER_ID} the installed program lacks Qt's DLLs")
  endif()
endif()

# --- freedesktop: menu entry, AppStream metadata, icons -------------------------------------
if(UNIX AND NOT APPLE)
  install(FILES ${_packaging_dir}/${TEPLOBEH_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})

  configure_file(${_packaging_dir}/${TEPLOBEH_APP_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/packaging/${TEPLOBEH_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${TEPLOBEH_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})

  # Sizes rendered in resources/icons are installed as they are; each other size is scaled
  # down from the nearest larger rendering (or up from the largest, if none is larger).
  set(_icon_dir ${CMAKE_SOURCE_DIR}/resources/icons)
  set(_rendered_sizes)
  foreach(_size IN LISTS TEPLOBEH_ICON_SIZES)
    if(EXISTS ${_icon_dir}/teplobeh-${_size}.png)
      list(APPEND _rendered_sizes ${_size})
    endif()
  endforeach()

  if(_rendered_sizes)
    add_executable(teplobeh-icon-scale ${_packaging_dir}/IconScale.cpp)
    target_link_libraries(teplobeh-icon-scale PRIVATE Qt6::Gui)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/icons)
    set(_generated_icons)
    foreach(_size IN LISTS TEPLOBEH_ICON_SIZES)
      set(_theme_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
      if(EXISTS ${_icon_dir}/teplobeh-${_size}.png)
        install(FILES ${_icon_dir}/teplobeh-${_size}.png DESTINATION ${_theme_dir}
          RENAME teplobeh.png COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})
      else()
        list(GET _rendered_sizes -1 _source_size)
        foreach(_rendered IN LISTS _rendered_sizes)
          if(_rendered GREATER _size AND _rendered LESS _source_size)
            set(_source_size ${_rendered})
          endif()
        endforeach()
        set(_source ${_icon_dir}/teplobeh-${_source_size}.png)
        set(_out ${CMAKE_BINARY_DIR}/packaging/icons/teplobeh-${_size}.png)
        add_custom_command(OUTPUT ${_out}
          COMMAND teplobeh-icon-scale ${_source} ${_out} ${_size}
          DEPENDS teplobeh-icon-scale ${_source}
          COMMENT "Scaling the application icon to ${_size} px"
          VERBATIM)
        list(APPEND _generated_icons ${_out})
        install(FILES ${_out} DESTINATION ${_theme_dir}
          RENAME teplobeh.png COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})
      endif()
    endforeach()
    add_custom_target(teplobeh_icons ALL DEPENDS ${_generated_icons})
  else()
    message(WARNING "No icon renderings in ${_icon_dir}: the menu entry will have no icon")
  endif()
endif()

# --- Packages ---------------------------------------------------------------------------
set(CPACK_PACKAGE_NAME ${TEPLOBEH_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Teploběh")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Teploběh: tepelný cyklus ideálního plynu v p–V diagramu")
set(CPACK_PACKAGE_DESCRIPTION
  "Výukový program pro školní fyziku: animuje jeden cyklus ideálního plynu ze dvou izoterm a dvou izochor v p–V diagramu a ukáže přijaté a odevzdané teplo a účinnost.")
set(CPACK_PACKAGE_CONTACT "Teploběh <teplobeh@localhost>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Teplobeh)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${TEPLOBEH_INSTALL_COMPONENT})
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Platform plugins are loaded at run time, out of sight of the library scan. Debian 12 carries
# the X11 one in libqt6gui6, which the scan finds; the others come in qt6-qpa-plugins, and the
# Wayland one in qt6-wayland (without it a Wayland session runs the program through XWayland).
# The commentary opens libpulse-simple (in libpulse0) when it is first played, also out of sight
# of the scan; without it the program runs and the commentary stays silent. The fonts are
# compiled in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpulse0, qt6-wayland")

# On Windows a ZIP of the installed program with its DLLs (the deployment runs in CPack's
# staging install too; the target teplobeh-windows-packages also writes the installer);
# elsewhere the Debian package.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
