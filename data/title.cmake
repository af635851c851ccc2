# The title picture's plane files (blue, green, red, bright), made by planepic from title.png.
set(bq_title_png ${CMAKE_CURRENT_LIST_DIR}/title.png)
set(bq_title_planes)
foreach(plane blue green red bright)
  list(APPEND bq_title_planes ${BQ_GAMEDATA_DIR}/${plane})
endforeach()
add_custom_command(OUTPUT ${bq_title_planes}
  COMMAND planepic split ${bq_title_png} ${BQ_GAMEDATA_DIR}
  DEPENDS planepic ${bq_title_png}
  COMMENT "Splitting the title picture into its planes")
add_custom_target(title_planes ALL DEPENDS ${bq_title_planes})
