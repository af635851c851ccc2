# quizpack's reading and checking of question files, listed once: the tool builds them natively
# (CMakeLists.txt here) and the page's question studio to WebAssembly (src/hosts/web/wasm).
set(bq_quizpack_dir ${CMAKE_CURRENT_LIST_DIR})
set(QUIZPACK_READING_SOURCES
  ${bq_quizpack_dir}/answer_forms.cpp
  ${bq_quizpack_dir}/bank.cpp
  ${bq_quizpack_dir}/dat_file.cpp
  ${bq_quizpack_dir}/csv_source.cpp
  ${bq_quizpack_dir}/encoding.cpp
  ${bq_quizpack_dir}/gift_reader.cpp
  ${bq_quizpack_dir}/gift_text.cpp
  ${bq_quizpack_dir}/giveaway_index.cpp
  ${bq_quizpack_dir}/giveaways.cpp
  ${bq_quizpack_dir}/import.cpp
  ${bq_quizpack_dir}/import_text.cpp
  ${bq_quizpack_dir}/references.cpp
  ${bq_quizpack_dir}/report.cpp
  ${bq_quizpack_dir}/studio.cpp
  ${bq_quizpack_dir}/word_match.cpp
  ${bq_quizpack_dir}/words.cpp
)
