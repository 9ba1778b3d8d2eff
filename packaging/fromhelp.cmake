# Fills a man page, and optionally the bash completion, with the options of `vizaro generate`,
# read from the program's own help text, so that both always list the options the program takes.
#
#   cmake -DVIZARO=path/to/vizaro -DPROJECT_VERSION=1.3.0.0 -DEXAMPLES_DIR=/usr/share/... \
#         -DMAN_IN=... -DMAN_OUT=... [-DCOMPLETION_IN=... -DCOMPLETION_OUT=...] -P fromhelp.cmake
#
# The help comes in the language of the environment, so run it under the locale of the page:
#   cmake -E env LANGUAGE= LC_ALL=en_US.UTF-8 cmake ... -P fromhelp.cmake
#
# An option line of the help reads "  --name VALUE   description" (or "  -h, --help ..."); the
# description may go on over the next lines, indented further. A line ending with ":" (" :" in
# French) at the left edge heads a group; a group without option lines (the exit codes) is left
# out.

foreach(var VIZARO PROJECT_VERSION EXAMPLES_DIR MAN_IN MAN_OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "fromhelp.cmake: ${var} is not set")
  endif()
endforeach()
if(DEFINED COMPLETION_OUT AND NOT DEFINED COMPLETION_IN)
  message(FATAL_ERROR "fromhelp.cmake: COMPLETION_OUT is set without COMPLETION_IN")
endif()

execute_process(COMMAND "${VIZARO}" generate --help
  OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "`${VIZARO} generate --help` failed (${status})")
endif()

# CMake lists split on ";" and treat brackets specially: both are set aside while the text is cut
# into lines, and put back in the output.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "[" "@OPEN@" help "${help}")
string(REPLACE "]" "@CLOSE@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

# Text for troff: backslashes and hyphens escaped, a leading dot or quote made harmless.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  # French quotes hold to their words: no line break inside « ... ».
  string(REPLACE "« " "«\\~" text "${text}")
  string(REPLACE " »" "\\~»" text "${text}")
  # Nor does a colon, semicolon, question or exclamation mark go to the next line without the
  # word before it (French puts a space there; English has none, so this does nothing to it).
  string(REPLACE " :" "\\~:" text "${text}")
  string(REPLACE " @SEMICOLON@" "\\~@SEMICOLON@" text "${text}")
  string(REPLACE " ?" "\\~?" text "${text}")
  string(REPLACE " !" "\\~!" text "${text}")
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@OPEN@" "[" text "${text}")
  string(REPLACE "@CLOSE@" "]" text "${text}")
  set(${out} "\\&${text}" PARENT_SCOPE)
endfunction()

set(roff "")
set(all_options "")
set(value_options "")
set(in_options FALSE)
set(entry_open FALSE)
set(pending_heading "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*[^ ]) ?:$")
    # a group heading; the first one ends the introduction. It is written with its first option.
    set(in_options TRUE)
    roff_text(pending_heading "${CMAKE_MATCH_1}")
    set(entry_open FALSE)
  elseif(in_options AND line MATCHES "^  (-[a-z], )?(--[a-z][a-z-]*)( [A-Z]+)? +(.*)$")
    set(short "${CMAKE_MATCH_1}")
    set(long "${CMAKE_MATCH_2}")
    string(STRIP "${CMAKE_MATCH_3}" value)
    set(description "${CMAKE_MATCH_4}")
    list(APPEND all_options "${long}")
    if(NOT value STREQUAL "")
      list(APPEND value_options "${long}")
    endif()
    string(REPLACE "-" "\\-" tag "${short}${long}")
    string(REPLACE ", " "\\fR, \\fB" tag "${tag}")
    set(tag "\\fB${tag}\\fR")
    if(NOT value STREQUAL "")
      string(APPEND tag " \\fI${value}\\fR")
    endif()
    roff_text(text "${description}")
    if(NOT pending_heading STREQUAL "")
      string(APPEND roff ".SS ${pending_heading}\n")
      set(pending_heading "")
    endif()
    string(APPEND roff ".TP\n${tag}\n${text}\n")
    set(entry_open TRUE)
  elseif(entry_open AND line MATCHES "^      +(.*)$")
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND roff "${text}\n")
  else()
    set(entry_open FALSE)
  endif()
endforeach()

if(NOT all_options)
  message(FATAL_ERROR "no option found in `vizaro generate --help`")
endif()

list(JOIN all_options " " GENERATE_OPTIONS)
list(JOIN value_options "|" GENERATE_VALUE_OPTIONS)
set(GENERATE_OPTIONS_ROFF "${roff}")
configure_file("${MAN_IN}" "${MAN_OUT}" @ONLY)
if(DEFINED COMPLETION_OUT)
  configure_file("${COMPLETION_IN}" "${COMPLETION_OUT}" @ONLY)
endif()
