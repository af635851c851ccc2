# Run at install time (see install.cmake): fills in each manual page with the version and the
# folders of the prefix installed to, compresses it, and installs it in its section.
find_program(BQ_GZIP gzip REQUIRED)
foreach(page ${BQ_MAN_PAGES})
  set(VERSION ${BQ_VERSION})
  set(DATADIR ${CMAKE_INSTALL_PREFIX}/${BQ_DATADIR})
  set(DOCDIR ${CMAKE_INSTALL_PREFIX}/${BQ_DOCDIR})
  configure_file(${BQ_MAN_SOURCE_DIR}/${page} ${BQ_MAN_WORK_DIR}/${page} @ONLY)
  # -n: no name or time stamp inside, so the package is the same from one build to the next.
  execute_process(COMMAND ${BQ_GZIP} -9 -n -f ${page} WORKING_DIRECTORY ${BQ_MAN_WORK_DIR}
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  file(INSTALL ${BQ_MAN_WORK_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_PREFIX}/${BQ_MANDIR}/man${section})
endforeach()
