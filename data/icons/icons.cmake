# The game's icon, the book of the title picture, in the sizes a desktop wants (installed by
# cmake/install.cmake).
set(bq_icons)
foreach(size ${BQ_ICON_SIZES})
  list(APPEND bq_icons ${BQ_ICON_DIR}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${bq_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BQ_ICON_DIR}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make-icons.sh ${PROJECT_SOURCE_DIR}/data/title.png
          ${BQ_ICON_DIR} icon ${BQ_ICON_SIZES}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make-icons.sh ${PROJECT_SOURCE_DIR}/data/title.png
  COMMENT "Cutting the icons out of the title picture")
add_custom_target(desktop_icons ALL DEPENDS ${bq_icons})

