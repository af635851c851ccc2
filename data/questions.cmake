# The five question files, cat1.dat to cat5.dat, built by quizpack from data/questions/catK.csv.
# A shortened bank (while questions are being written) builds with -DBQ_QUESTIONS_COMPLETE=OFF:
# a level may then be short (the game shows blank questions there)
# and a category may have no source yet (an empty file: all its questions blank).
option(BQ_QUESTIONS_COMPLETE "Refuse a question file with a level of fewer than 40 questions" ON)

set(bq_questions_dir ${CMAKE_CURRENT_LIST_DIR}/questions)
# Globbed so that a source appearing later reconfigures the build.
file(GLOB bq_question_sources CONFIGURE_DEPENDS ${bq_questions_dir}/cat[1-5].csv)
set(bq_short_flag)
if(NOT BQ_QUESTIONS_COMPLETE)
  set(bq_short_flag --allow-short)
endif()

set(bq_question_files)
set(bq_question_names)
foreach(k RANGE 1 5)
  set(src ${bq_questions_dir}/cat${k}.csv)
  set(out ${BQ_GAMEDATA_DIR}/cat${k}.dat)
  if(src IN_LIST bq_question_sources)
    add_custom_command(OUTPUT ${out}
      COMMAND quizpack build ${bq_short_flag} ${src} ${out}
      DEPENDS quizpack ${src}
      COMMENT "Building question file cat${k}.dat")
    list(APPEND bq_question_names cat${k}.csv)
  else()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
      COMMAND ${CMAKE_COMMAND} -E touch ${out}
      COMMENT "No source for cat${k}.dat yet: writing it empty")
  endif()
  list(APPEND bq_question_files ${out})
endforeach()
add_custom_target(question_files ALL DEPENDS ${bq_question_files})

if(bq_question_names)
  # Strict: a give-away, a book written two ways or a chapter cited too often fails the bank.
  add_test(NAME question_bank
    COMMAND ${PROJECT_SOURCE_DIR}/tests/question_bank.sh $<TARGET_FILE:quizpack>
            --bible --strict --min-share 95 ${bq_short_flag} ${bq_question_names}
    WORKING_DIRECTORY ${bq_questions_dir})
  set_tests_properties(question_bank PROPERTIES SKIP_RETURN_CODE 77)
endif()
