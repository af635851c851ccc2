# The Debian packages come from debian/ (make package). Their tests build them from this tree as
# a packager would, then check them as lintian, a second build and a player would. The packages
# are built afresh, with Debian's compiler and flags, whatever this build is: the sanitizers'
# build and clang's leave their tests to the plain one.
if(NOT BUILD_TESTING OR BQ_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()

set(bq_package_dir ${CMAKE_BINARY_DIR}/package-test)
add_test(NAME debian_package_build
  COMMAND ${CMAKE_COMMAND} -E env JOBS=4
          ${PROJECT_SOURCE_DIR}/tests/install/package_build.sh ${PROJECT_SOURCE_DIR} ${bq_package_dir})
# The longest chain of the tests (a package build, then a second one for the comparison): started
# first, so that on a machine of few cores the other tests run beside it rather than after it.
set_tests_properties(debian_package_build PROPERTIES FIXTURES_SETUP debian_packages TIMEOUT 900
  COST 100000)

add_test(NAME debian_package_lintian
  COMMAND ${PROJECT_SOURCE_DIR}/tests/install/lintian.sh ${bq_package_dir})
add_test(NAME debian_package_reproducible
  COMMAND ${CMAKE_COMMAND} -E env JOBS=4
          ${PROJECT_SOURCE_DIR}/tests/install/reproducible.sh ${PROJECT_SOURCE_DIR} ${bq_package_dir})
add_test(NAME debian_package
  COMMAND ${PROJECT_SOURCE_DIR}/tests/install/package_test.sh ${bq_package_dir} ${CMAKE_BINARY_DIR}
          ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
set_tests_properties(debian_package_lintian debian_package_reproducible debian_package PROPERTIES
  FIXTURES_REQUIRED debian_packages SKIP_RETURN_CODE 77 TIMEOUT 900)
set_tests_properties(debian_package_reproducible PROPERTIES COST 90000)
