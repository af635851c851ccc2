# Installing as a Linux desktop game: the programs, the game's files and a launcher that starts
# the game among them, the desktop entry with its icons, the AppStream metadata, the manual
# pages and the documents; and the checks of the desktop files and manual pages.
include(GNUInstallDirs)

set(BQ_APP_ID io.github.bible_quiz.bible_quiz)
# Debian's packages of games put the launcher in games and the game's files in share/games.
set(BQ_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where the launcher bible-quiz goes, relative to the prefix (Debian's games: games)")
set(BQ_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR} CACHE STRING
    "Where the folder of the game's files goes, relative to the prefix (Debian's: share/games)")
# The game itself, which reads its files from the current folder, is started by the launcher.
set(BQ_GAME_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/bible-quiz)
set(BQ_FILES_INSTALL_DIR ${BQ_INSTALL_GAMEDATADIR}/bible-quiz)
set(BQ_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/bible-quiz CACHE STRING
    "Where the tools' documents go, relative to the prefix")
set(BQ_DOC_INSTALL_DIR ${BQ_INSTALL_DOCDIR})
set(bq_desktop_dir ${PROJECT_SOURCE_DIR}/data/desktop)
set(bq_install_work ${CMAKE_BINARY_DIR}/install-files)

foreach(dir CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBEXECDIR CMAKE_INSTALL_DATADIR
    CMAKE_INSTALL_DATAROOTDIR CMAKE_INSTALL_MANDIR BQ_INSTALL_GAMESDIR BQ_INSTALL_GAMEDATADIR
    BQ_INSTALL_DOCDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix: the launcher finds the game "
                        "and its files from where it is installed")
  endif()
endforeach()

# The programs.
foreach(tool quizpack planepic bible-quiz-replay)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET quizpack_kjv)
  install(TARGETS quizpack_kjv LIBRARY DESTINATION ${BQ_KJV_LIBRARY_DIR})
endif()
if(TARGET bible-quiz)
  install(TARGETS bible-quiz RUNTIME DESTINATION ${BQ_GAME_INSTALL_DIR})
  # Relative paths, so that the installed tree works wherever it is unpacked.
  file(RELATIVE_PATH BQ_BIN_TO_GAME /${BQ_INSTALL_GAMESDIR} /${BQ_GAME_INSTALL_DIR})
  file(RELATIVE_PATH BQ_BIN_TO_FILES /${BQ_INSTALL_GAMESDIR} /${BQ_FILES_INSTALL_DIR})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/bible-quiz.sh.in ${bq_install_work}/bible-quiz @ONLY)
  install(PROGRAMS ${bq_install_work}/bible-quiz DESTINATION ${BQ_INSTALL_GAMESDIR})
endif()

# The game's files, as the build assembles them.
set(bq_game_files)
foreach(name blue green red bright cat1.dat cat2.dat cat3.dat cat4.dat cat5.dat)
  list(APPEND bq_game_files ${BQ_GAMEDATA_DIR}/${name})
endforeach()
install(FILES ${bq_game_files} DESTINATION ${BQ_FILES_INSTALL_DIR})

# Desktop entry, icons (the book of the title picture, cut out by data/icons) and AppStream
# metadata.
foreach(size ${BQ_ICON_SIZES})
  install(FILES ${BQ_ICON_DIR}/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${BQ_APP_ID}.png)
endforeach()
# The menu entry starts the launcher by its full path: a desktop's own PATH has neither
# /usr/games for root nor ~/.local/bin everywhere. The path names the prefix installed to, so
# it is filled in at install time.
install(CODE "
  set(BQ_DESKTOP_SOURCE \"${bq_desktop_dir}/${BQ_APP_ID}.desktop\")
  set(BQ_DESKTOP_WORK_DIR \"${bq_install_work}/desktop\")
  set(BQ_LAUNCHER_DIR \"${BQ_INSTALL_GAMESDIR}\")
  set(BQ_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-desktop.cmake)
install(FILES ${bq_desktop_dir}/${BQ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages: their paths name the prefix installed to, so they are filled in and compressed
# at install time.
set(bq_man_pages bible-quiz.6 quizpack.1 planepic.1 bible-quiz-replay.1)
install(CODE "
  set(BQ_MAN_PAGES \"${bq_man_pages}\")
  set(BQ_MAN_SOURCE_DIR \"${PROJECT_SOURCE_DIR}/docs/man\")
  set(BQ_MAN_WORK_DIR \"${bq_install_work}/man\")
  set(BQ_VERSION \"${PROJECT_VERSION}\")
  set(BQ_DATADIR \"${BQ_INSTALL_GAMEDATADIR}\")
  set(BQ_DOCDIR \"${BQ_DOC_INSTALL_DIR}\")
  set(BQ_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-man.cmake)

install(FILES
  ${PROJECT_SOURCE_DIR}/debian/copyright
  ${PROJECT_SOURCE_DIR}/docs/question-files.md
  ${PROJECT_SOURCE_DIR}/docs/replay.md
  ${PROJECT_SOURCE_DIR}/docs/planepic.md
  DESTINATION ${BQ_DOC_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/examples/title.script DESTINATION ${BQ_DOC_INSTALL_DIR}/examples)

# The checks: the desktop entry and the metadata as the desktop's own tools read them, and the
# manual pages without a warning from groff.
add_test(NAME desktop_files COMMAND ${PROJECT_SOURCE_DIR}/tests/install/desktop_files.sh
  ${bq_desktop_dir}/${BQ_APP_ID}.desktop ${bq_desktop_dir}/${BQ_APP_ID}.metainfo.xml
  ${PROJECT_SOURCE_DIR}/README.md)
add_test(NAME manual_pages COMMAND ${PROJECT_SOURCE_DIR}/tests/install/man_pages.sh
  ${PROJECT_SOURCE_DIR}/docs/man)

# The README's screenshots come from a replay of docs/screenshots/tour.script (make screenshots):
# the tour must still play to every screen it captures, and show what the pictures show.
add_test(NAME screenshots COMMAND ${PROJECT_SOURCE_DIR}/tests/screenshots_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(screenshots PROPERTIES SKIP_RETURN_CODE 77)
