# The game's sources, listed once for every build: the native libraries (src/CMakeLists.txt and
# its folders) and the page's WebAssembly build (src/hosts/web/wasm) both take them from here.
# A file added to the game goes in one of these lists.
set(bq_src_dir ${CMAKE_CURRENT_LIST_DIR})

# The question record and the code page, shared with quizpack and the page's question studio.
set(BQ_RECORDS_SOURCES
  ${bq_src_dir}/records/question_record.cpp
  ${bq_src_dir}/records/cp437.cpp
)

# Files from outside and files written whole; the plane-picture format.
set(BQ_FILES_SOURCES
  ${bq_src_dir}/files/input_file.cpp
  ${bq_src_dir}/files/output_file.cpp
  ${bq_src_dir}/files/plane_picture.cpp
  ${bq_src_dir}/files/spelled.cpp
)

# The emulated PC, without any host.
set(BQ_PLATFORM_SOURCES
  ${bq_src_dir}/platform/display.cpp
  ${bq_src_dir}/platform/keyboard.cpp
  ${bq_src_dir}/platform/pc_keys.cpp
  ${bq_src_dir}/platform/console.cpp
  ${bq_src_dir}/platform/graphics.cpp
  ${bq_src_dir}/platform/font_data.cpp
  ${bq_src_dir}/platform/screen_text.cpp
)

# The game's routines: its state, the driver, the question bank and turn, the board, the results.
set(BQ_GAME_SOURCES
  ${bq_src_dir}/state/game_state.cpp
  ${bq_src_dir}/state/screen_words.cpp
  ${bq_src_dir}/game/automatic_game.cpp
  ${bq_src_dir}/game/gameboard_game.cpp
  ${bq_src_dir}/game/play.cpp
  ${bq_src_dir}/game/registration.cpp
  ${bq_src_dir}/game/title.cpp
  ${bq_src_dir}/questions/category_file.cpp
  ${bq_src_dir}/questions/question_draw.cpp
  ${bq_src_dir}/questions/question_turn.cpp
  ${bq_src_dir}/questions/scoring.cpp
  ${bq_src_dir}/board/board_keys.cpp
  ${bq_src_dir}/board/board_screen.cpp
  ${bq_src_dir}/board/quit_confirmation.cpp
  ${bq_src_dir}/results/journey_board.cpp
  ${bq_src_dir}/results/journey_race.cpp
  ${bq_src_dir}/results/results.cpp
)
