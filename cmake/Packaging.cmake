# Installation, desktop integration and the Debian package; on Windows the resource script,
# the DLLs beside the installed program, the ZIP and the installer.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/Identity.cmake)

# The day version 1.0.0.168 was released; the AppStream release entry and the manual page
# carry it.
set(TEPLOBEH_RELEASE_DATE 2026-12-15)
# One line on what the program is: the package's synopsis and the manual page's name line.
set(TEPLOBEH_SUMMARY "tepelný cyklus ideálního plynu v p–V diagramu")

set(_packaging_dir ${CMAKE_CURRENT_LIST_DIR}/../packaging)
cmake_path(ABSOLUTE_PATH _packaging_dir NORMALIZE)

if(TARGET teplobeh)
  install(TARGETS teplobeh
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})
  # A stripped install (`cmake --install --strip`, and every package) also drops the sections
  # that only name the compiler, as the strip step of Debian's own packages does.
  if(UNIX AND NOT APPLE AND CMAKE_STRIP)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:teplobeh>\"
          RESULT_VARIABLE _strip_result)
        if(NOT _strip_result EQUAL 0)
          message(FATAL_ERROR \"strip failed: \${_strip_result}\")
        endif()
      endif()
    " COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})
  endif()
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

  # Beside the installed program: Qt's libraries, the compiler's run-time libraries, found
  # from what each file imports (cmake/WindowsDeploy.cmake), and the plugins Qt loads by name
  # at run time, which no file imports: the Windows platform plugin, the icon format plugin
  # (the window icon is MAINICON.ico from the Qt resources) and the native Windows style,
  # which QApplication chooses when it finds it (without it, Qt's built-in "Windows" style
  # draws the sliders and buttons as Windows 95 did).
  set(_qt_plugins platforms/qwindows imageformats/qico styles/qwindowsvistastyle)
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

  # The Debian way of documenting a package: the copyright and licences of everything the
  # program carries, and the changelog, both kept in packaging/debian/.
  set(_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${TEPLOBEH_PACKAGE_NAME})
  install(FILES ${_packaging_dir}/debian/copyright
    DESTINATION ${_doc_dir} COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})
  set(_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
  add_custom_command(OUTPUT ${_changelog}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${_packaging_dir}/debian/changelog ${_changelog}
    DEPENDS ${_packaging_dir}/debian/changelog
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
  install(FILES ${_changelog} DESTINATION ${_doc_dir} COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})
  # lintian's verdicts that do not apply to this package, each with its reason.
  install(FILES ${_packaging_dir}/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${TEPLOBEH_PACKAGE_NAME}
    COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})

  # The manual page teplobeh(1), written from the program's own --help and --version.
  find_program(TEPLOBEH_HELP2MAN help2man)
  set(_manual_page ${CMAKE_BINARY_DIR}/packaging/${TEPLOBEH_COMMAND_NAME}.1.gz)
  if(TARGET teplobeh AND TEPLOBEH_HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
    add_custom_command(OUTPUT ${_manual_page}
      COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${TEPLOBEH_HELP2MAN} -DPROGRAM=$<TARGET_FILE:teplobeh>
        -DINCLUDE=${_packaging_dir}/${TEPLOBEH_COMMAND_NAME}.h2m
        "-DSUMMARY=${TEPLOBEH_SUMMARY}" -DDATE=${TEPLOBEH_RELEASE_DATE}
        -DWORK_DIR=${CMAKE_BINARY_DIR}/packaging/manual -DOUTPUT=${_manual_page}
        -P ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
      DEPENDS teplobeh ${_packaging_dir}/${TEPLOBEH_COMMAND_NAME}.h2m
        ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
      COMMENT "Writing the manual page ${TEPLOBEH_COMMAND_NAME}(1) with help2man"
      VERBATIM)
    install(FILES ${_manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
      COMPONENT ${TEPLOBEH_INSTALL_COMPONENT})
  else()
    set(_manual_page)
    message(WARNING "No manual page: help2man not found (scripts/install-deps.sh installs it), "
      "or a cross build, whose program cannot run here")
  endif()
  add_custom_target(teplobeh_documentation ALL DEPENDS ${_changelog} ${_manual_page})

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
# The package's version is the program's with the Debian revision of the changelog's newest
# entry, which must be for this version of the program.
file(STRINGS ${_packaging_dir}/debian/changelog _newest_entry LIMIT_COUNT 1)
if(NOT _newest_entry MATCHES "^${TEPLOBEH_PACKAGE_NAME} \\(([^)-]+)-([^)]+)\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: the first line must read "
    "\"${TEPLOBEH_PACKAGE_NAME} (VERSION-REVISION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog: the newest entry is for ${CMAKE_MATCH_1}, "
    "the program is ${PROJECT_VERSION}; add an entry for it")
endif()
set(TEPLOBEH_DEBIAN_REVISION ${CMAKE_MATCH_2})

set(TEPLOBEH_MAINTAINER "Teploběh <teplobeh@teplobeh.cz>" CACHE STRING
  "Maintainer of the Debian package, as \"Name <address>\"")

set(CPACK_PACKAGE_NAME ${TEPLOBEH_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Teploběh")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${TEPLOBEH_SUMMARY})
# The summary above is its first line; lines of at most 80 columns, as package managers show
# them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Výukový program pro školní fyziku: animuje jeden cyklus ideálního plynu
ve válci s pístem (izotermická expanze, izochorické ochlazení, izotermická
komprese, izochorické ohřátí), kreslí jej do p–V diagramu a na konci ukáže
teplo přijaté od ohřívače, teplo odevzdané chladiči a účinnost. Mluvený
komentář je součástí programu. Všechny texty programu jsou české.")
set(CPACK_PACKAGE_CONTACT ${TEPLOBEH_MAINTAINER})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Teplobeh)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${TEPLOBEH_INSTALL_COMPONENT})
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TEPLOBEH_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TEPLOBEH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: the libraries the program links (libjpeg among them), as dpkg-shlibdeps finds them.
# The X11 platform plugin, which Qt loads at run time, is in libqt6gui6 on Debian 12.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The projector mode uses a private entry of Qt's, which holds only for the Qt version the
# program was built with; the library scan pins that version itself (qt6-base-abi).
# Out of sight of the library scan: the commentary opens libpulse-simple (in libpulse0) when
# it is first played, and without it stays silent; the Wayland platform plugin is in
# qt6-wayland, and without it a Wayland session runs the program through XWayland. The
# fonts are compiled in.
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
