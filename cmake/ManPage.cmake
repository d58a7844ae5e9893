# Writes the manual page from the program's own --help and --version with help2man, in Czech
# as the program speaks, and compresses it as Debian does (gzip -9n).
#
#   cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=teplobeh.h2m -DSUMMARY=... -DDATE=YYYY-MM-DD
#         -DWORK_DIR=... -DOUTPUT=teplobeh.1.gz -P ManPage.cmake
#
# help2man knows the layout of a help text by its English headings ("Usage:", "Options:") and
# names the sections of the page in English; the program's Czech headings are shown to it as
# the English ones, and the page's headings are then put into Czech.
foreach(_var HELP2MAN PROGRAM INCLUDE SUMMARY DATE WORK_DIR OUTPUT)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "ManPage.cmake: ${_var} is not set")
  endif()
endforeach()

# help2man heading -> the program's heading (help text) or the page's Czech heading.
set(_help_headings "Usage:=Použití:" "Options:=Volby:")
set(_page_headings
  "NAME=JMÉNO" "SYNOPSIS=POUŽITÍ" "DESCRIPTION=POPIS" "OPTIONS=VOLBY")
set(_manual_names "User Commands=Uživatelské příkazy")

# Sets _english and _czech from one "English=Czech" pair of the lists above.
macro(_split_heading pair)
  string(REPLACE "=" ";" _parts "${pair}")
  list(GET _parts 0 _english)
  list(GET _parts 1 _czech)
endmacro()

file(MAKE_DIRECTORY ${WORK_DIR})
get_filename_component(_command ${OUTPUT} NAME)
string(REGEX REPLACE "\\.1\\.gz$" "" _command ${_command})

# The program as help2man runs it: its output with the help text's headings in English.
set(_sed_script "")
foreach(_pair IN LISTS _help_headings)
  _split_heading("${_pair}")
  string(APPEND _sed_script " -e 's/^${_czech}/${_english}/'")
endforeach()
set(_wrapper ${WORK_DIR}/${_command})
file(WRITE ${_wrapper} "#!/bin/sh
out=$(\"${PROGRAM}\" \"$@\") || exit $?
printf '%s\\n' \"$out\" | sed${_sed_script}
")
file(CHMOD ${_wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

# help2man takes its own arguments as bytes and encodes them once more, so the Czech name line
# reaches it through an include file, which it reads as text.
set(_include ${WORK_DIR}/${_command}.h2m)
file(READ ${INCLUDE} _sections)
file(WRITE ${_include} "${_sections}\n[NAME]\n${_command} \\- ${SUMMARY}\n")

# The date help2man would write is replaced below, so the page does not depend on the day
# of the build; SOURCE_DATE_EPOCH keeps help2man's own output steady too.
set(ENV{SOURCE_DATE_EPOCH} 0)
set(ENV{LC_ALL} C.UTF-8)
set(_page ${WORK_DIR}/${_command}.1)
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 --locale=C.UTF-8 --include=${_include}
    --output=${_page} ${_wrapper}
  RESULT_VARIABLE _result
  ERROR_VARIABLE _errors)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "help2man failed (${_result}): ${_errors}")
endif()

file(READ ${_page} _text)
foreach(_pair IN LISTS _page_headings)
  _split_heading("${_pair}")
  string(REPLACE "\n.SH ${_english}\n" "\n.SH ${_czech}\n" _text "${_text}")
endforeach()
# .TH NAME SECTION DATE SOURCE MANUAL: the date of the release, not of the build, and the
# manual's name in Czech.
string(REGEX REPLACE "(\n\\.TH [^ ]+ \"1\" )\"[^\"]*\"" "\\1\"${DATE}\"" _text "${_text}")
foreach(_pair IN LISTS _manual_names)
  _split_heading("${_pair}")
  string(REPLACE "\"${_english}\"\n" "\"${_czech}\"\n" _text "${_text}")
endforeach()
# help2man's comment names the help2man version and the path of the wrapper; neither belongs
# in the page.
string(REGEX REPLACE "^\\.\\\\\" DO NOT MODIFY THIS FILE![^\n]*\n" "" _text "${_text}")
file(WRITE ${_page} "${_text}")

execute_process(COMMAND gzip -9n -c ${_page} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "gzip failed (${_result})")
endif()
