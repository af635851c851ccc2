# The Debian package, made by CPack from what install.cmake installs: `make package`.
set(BQ_PACKAGE_CONTACT "The Bible Quiz developers <maintainers@users.noreply.c-seed-5c023362.example>"
    CACHE STRING "Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bible-quiz)
set(CPACK_PACKAGE_VENDOR "The Bible Quiz developers")
set(CPACK_PACKAGE_CONTACT "${BQ_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multiple-choice Bible quiz for one to three players")
# The long description; CPack puts the summary before it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A Bible quiz as it played on a colour PC, in a window: a title picture, the
players' names, then questions from five categories at four levels of
difficulty, each with its reference in the King James Version, and a
scoreboard at the end. In the gameboard game each player picks a category
and level on a board, and the players race from Egypt to Canaan after every
question; in the automatic game the computer picks them.

The package has the game with its 800 questions and its tools: quizpack
builds question files from CSV, checks them against the KJV (with the
sword-text-kjv package) and exports them as GIFT (Moodle) or Aiken;
planepic converts the title picture; bible-quiz-replay plays the game from
a script and captures its screens.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/bible-quiz/bible-quiz)
# The libraries the programs link, found by dpkg-shlibdeps (SWORD's among them, for quizpack).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# quizpack's verse checks need the KJV module; everything else works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS sword-text-kjv)
include(CPack)

# The package built into a folder of its own and unpacked: the launcher, the game and its
# files where the launcher looks, the desktop files, and the game started by the launcher.
add_test(NAME debian_package
  COMMAND ${PROJECT_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_BINARY_DIR}
          ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
set_tests_properties(debian_package PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
