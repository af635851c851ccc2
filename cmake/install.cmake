# Installing as a Linux desktop game: the programs, the game's files and a launcher that starts
# the game among them, the desktop entry with its icons, the AppStream metadata, the manual
# pages and the documents; and the checks of the desktop files and manual pages.
include(GNUInstallDirs)

set(BQ_APP_ID io.github.bible_quiz.BibleQuiz)
# The game itself, which reads its files from the current folder, is started by the launcher.
set(BQ_GAME_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/bible-quiz)
set(BQ_FILES_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/bible-quiz)
set(BQ_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/bible-quiz)
set(bq_desktop_dir ${PROJECT_SOURCE_DIR}/data/desktop)
set(bq_install_work ${CMAKE_BINARY_DIR}/install-files)

foreach(dir BINDIR LIBEXECDIR DATADIR DATAROOTDIR MANDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the launcher "
                        "finds the game and its files from where it is installed")
  endif()
endforeach()

# The programs.
foreach(tool quizpack planepic bible-quiz-replay)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET bible-quiz)
  install(TARGETS bible-quiz RUNTIME DESTINATION ${BQ_GAME_INSTALL_DIR})
  # Relative paths, so that the installed tree works wherever it is unpacked.
  file(RELATIVE_PATH BQ_BIN_TO_GAME /${CMAKE_INSTALL_BINDIR} /${BQ_GAME_INSTALL_DIR})
  file(RELATIVE_PATH BQ_BIN_TO_FILES /${CMAKE_INSTALL_BINDIR} /${BQ_FILES_INSTALL_DIR})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/bible-quiz.sh.in ${bq_install_work}/bible-quiz @ONLY)
  install(PROGRAMS ${bq_install_work}/bible-quiz DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The game's files, as the build assembles them.
set(bq_game_files)
foreach(name blue green red bright cat1.dat cat2.dat cat3.dat cat4.dat cat5.dat)
  list(APPEND bq_game_files ${BQ_GAMEDATA_DIR}/${name})
endforeach()
install(FILES ${bq_game_files} DESTINATION ${BQ_FILES_INSTALL_DIR})

# Desktop entry, icons (the book of the title picture) and AppStream metadata.
set(bq_icon_sizes 32 48 128 256)
set(bq_icons)
foreach(size ${bq_icon_sizes})
  list(APPEND bq_icons ${bq_install_work}/icons/${BQ_APP_ID}-${size}.png)
endforeach()
add_custom_command(OUTPUT ${bq_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bq_install_work}/icons
  COMMAND sh ${PROJECT_SOURCE_DIR}/data/icons/make-icons.sh ${PROJECT_SOURCE_DIR}/data/title.png
          ${bq_install_work}/icons ${BQ_APP_ID} ${bq_icon_sizes}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/icons/make-icons.sh ${PROJECT_SOURCE_DIR}/data/title.png
  COMMENT "Cutting the icons out of the title picture")
add_custom_target(desktop_icons ALL DEPENDS ${bq_icons})
foreach(size ${bq_icon_sizes})
  install(FILES ${bq_install_work}/icons/${BQ_APP_ID}-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${BQ_APP_ID}.png)
endforeach()
install(FILES ${bq_desktop_dir}/${BQ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${bq_desktop_dir}/${BQ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages: their paths name the prefix installed to, so they are filled in and compressed
# at install time.
set(bq_man_pages bible-quiz.6 quizpack.1 planepic.1 bible-quiz-replay.1)
install(CODE "
  set(BQ_MAN_PAGES \"${bq_man_pages}\")
  set(BQ_MAN_SOURCE_DIR \"${PROJECT_SOURCE_DIR}/docs/man\")
  set(BQ_MAN_WORK_DIR \"${bq_install_work}/man\")
  set(BQ_VERSION \"${PROJECT_VERSION}\")
  set(BQ_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(BQ_DOCDIR \"${BQ_DOC_INSTALL_DIR}\")
  set(BQ_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-man.cmake)

install(FILES
  ${PROJECT_SOURCE_DIR}/docs/copyright
  ${PROJECT_SOURCE_DIR}/docs/question-files.md
  ${PROJECT_SOURCE_DIR}/docs/replay.md
  ${PROJECT_SOURCE_DIR}/docs/planepic.md
  DESTINATION ${BQ_DOC_INSTALL_DIR})

# The checks: the desktop entry and the metadata as the desktop's own tools read them, and the
# manual pages without a warning from groff.
add_test(NAME desktop_entry COMMAND desktop-file-validate ${bq_desktop_dir}/${BQ_APP_ID}.desktop)
add_test(NAME appstream_metadata
  COMMAND appstreamcli validate --no-net ${bq_desktop_dir}/${BQ_APP_ID}.metainfo.xml)
add_test(NAME manual_pages COMMAND ${PROJECT_SOURCE_DIR}/tests/install/man_pages.sh
  ${PROJECT_SOURCE_DIR}/docs/man)

# The README's screenshots come from a replay of docs/screenshots/tour.script (make screenshots):
# the tour must still play to every screen it captures, and show what the pictures show.
add_test(NAME screenshots COMMAND ${PROJECT_SOURCE_DIR}/tests/screenshots_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(screenshots PROPERTIES SKIP_RETURN_CODE 77)
