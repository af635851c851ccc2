# The game's icon, the book of the title picture, in the sizes a desktop wants (installed by
# cmake/install.cmake), and the 48-pixel one compiled into the game for its window.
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

set(bq_window_icon ${BQ_ICON_DIR}/window_icon.cpp)
add_custom_command(OUTPUT ${bq_window_icon}
  COMMAND convert ${BQ_ICON_DIR}/icon-48.png -depth 8 rgba:${BQ_ICON_DIR}/icon-48.rgba
  COMMAND ${CMAKE_COMMAND} -DRGBA=${BQ_ICON_DIR}/icon-48.rgba -DSIZE=48 -DOUT=${bq_window_icon}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed-icon.cmake
  DEPENDS ${BQ_ICON_DIR}/icon-48.png ${CMAKE_CURRENT_LIST_DIR}/embed-icon.cmake
  COMMENT "Compiling the window's icon")
add_library(bq_window_icon STATIC ${bq_window_icon})
target_include_directories(bq_window_icon PUBLIC ${PROJECT_SOURCE_DIR}/src)
