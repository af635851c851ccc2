# Run at install time (see install.cmake): installs the desktop entry with its Exec naming the
# launcher in the prefix installed to.
file(READ ${BQ_DESKTOP_SOURCE} entry)
set(launcher ${CMAKE_INSTALL_PREFIX}/${BQ_LAUNCHER_DIR}/bible-quiz)
# A path with other characters than these is quoted as the desktop entry's rules want: \, ",
# ` and $ escaped inside the quotes, and every backslash doubled again as in any of its strings.
if(NOT launcher MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\\\\\" launcher "${launcher}")
  foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\\\${special}" launcher "${launcher}")
  endforeach()
  string(REPLACE "%" "%%" launcher "${launcher}")
  set(launcher "\"${launcher}\"")
endif()
string(REPLACE "\nExec=bible-quiz\n" "\nExec=${launcher}\n" filled "${entry}")
if(filled STREQUAL entry)
  message(FATAL_ERROR "${BQ_DESKTOP_SOURCE} has no line Exec=bible-quiz to fill in")
endif()
# The action "Play my own questions..." starts the same launcher.
string(REPLACE "\nExec=bible-quiz --own-questions\n" "\nExec=${launcher} --own-questions\n"
       filled "${filled}")
get_filename_component(name ${BQ_DESKTOP_SOURCE} NAME)
file(WRITE ${BQ_DESKTOP_WORK_DIR}/${name} "${filled}")
file(INSTALL ${BQ_DESKTOP_WORK_DIR}/${name} DESTINATION ${CMAKE_INSTALL_PREFIX}/${BQ_APPLICATIONS_DIR})
